// The walk the enemy manager and both boss managers share, their dispatch
// tables and the counts and timeline jumps they publish.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "bosses/boss_manager.h"
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "enemies/enemy_manager.h"
#include "enemies/manager_walk.h"

namespace {

// One pixel in position units, so a limit of 440 px is 450560 units and adding 1 is the smallest
// step beyond it.
constexpr int32_t P = 1024;

// Kinds that have no behaviour in any stage: the walk alone acts on them.
constexpr int32_t InertEnemy = 8;
// The dispatch tests below expect no behaviour for 8 among the enemies and 11 among the big
// objects. If either gains one, the tests that use it need another kind.
constexpr int32_t InertBigObject = 11;

int Count(const EntityList& list) {
  int n = 0;
  for (const GameObject* r = list.head; r; r = r->next) ++n;
  return n;
}

// Compares the pointer without reading through it, so it may be asked about a record the walk has
// freed. Ask before adding new records, since an allocation can reuse the address.
bool Contains(const EntityList& list, const GameObject* record) {
  for (const GameObject* r = list.head; r; r = r->next)
    if (r == record) return true;
  return false;
}

// The list owns the record and frees it on removal or Clear. In these tests state 0 means due for
// removal, 1 new, 2 active, 3 dying and 4 a wreck or a part that waits.
GameObject* Add(EntityList& list, int32_t kind, int32_t x, int32_t y, int32_t state) {
  auto* r = new GameObject;
  ResetGameObject(r);
  r->kind = kind;
  r->posX = x;
  r->posY = y;
  r->state = state;
  return list.Append(r);
}

// Gives every test the same starting globals and three managers over the shared lists: enemies
// walks EnemyList, bosses BigEnemyList and stageObjects, a second BossManager, StageObjectList.
// The tests add records, call Update once per walk and read the records and globals back.
class WalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildTrigTables();
    // A fixed seed makes behaviours that draw random numbers repeat from run to run.
    SeedRandom(1);
    Stage = 1;
    Difficulty = 1;
    GameRank = 0;
    // Status 10 with time on the timer keeps the walk from killing everything, which it does at
    // status 0, or at status 9 with the timer at 0.
    BossStatus = 10;
    BossTimer = 5000;
    DeathTimer = 0;
    InvulnerableTimer = 0;
    Shield = 0;
    Power = 15;
    Score = 0;
    // The cull limits are these half sizes plus a margin: with the usual 120 they lie at 440 px
    // across and 344 px down.
    PlayFieldHalfWidth = 320;
    PlayFieldHalfHeight = 224;
    RobotCount = MidBossCount = BigObjectCount = 0;
    MidBossActive = MidBossSeen = MidBossOver = 0;
    TimelineTick = 0;
    BossCoreHp = 0;
    // Clearing the player's list resets Player to its start values, so this has to come before the
    // fields set below.
    PlayerList.Clear();
    Player.hitPoints = 3;
    Player.posX = -240 * P;
    Player.hitHalfWidth[0] = Player.hitHalfHeight[0] = 6;
    enemies.Init(&EnemyList, &BigEnemyList, &EnemyBulletList, &FlashList, &DebrisList, &Player,
                 &ItemList, &PopupList);
    bosses.Init(&BigEnemyList, &StageObjectList, &EnemyList, &EnemyBulletList, &FlashList,
                &DebrisList, &Player, &ItemList, &PopupList);
    stageObjects.Init(&StageObjectList, &StageObjectList, &EnemyList, &EnemyBulletList,
                      &FlashList, &DebrisList, &Player, &ItemList, &PopupList);
  }
  void TearDown() override {
    // The lists are global, so records left behind would be walked in the next test.
    for (EntityList* l : {&BigEnemyList, &StageObjectList, &EnemyList, &EnemyBulletList,
                          &DebrisList, &ItemList, &FlashList})
      l->Clear();
    PopupList.FreeAll();
  }

  // A record that touches the player's hit circle.
  GameObject* Rammer(EntityList& list, int32_t kind, int32_t hp) {
    GameObject* r = Add(list, kind, Player.posX, Player.posY, 2);
    r->hitHalfWidth[0] = r->hitHalfHeight[0] = 10;
    // Contact needs full scale: at 99 the walk lets the record pass over the player.
    r->scalePercent = 100;
    r->collidable = 1;
    r->hitPoints = hp;
    r->scoreValue = 10;
    return r;
  }

  EnemyManager enemies;
  BossManager bosses;
  BossManager stageObjects;
};

// --- the six steps -------------------------------------------------------------------

TEST_F(WalkTest, ARecordItsBehaviourEndsLeavesAtOnceACulledOneAWalkLater) {
  // A smoke puff at the end of its life ends itself in this walk.
  GameObject* puff = Add(EnemyList, 9, 0, 0, 3);
  // With work0 at 7, age 31 is past the puff's life, so its behaviour sets it to end in this very
  // walk.
  puff->work0 = 7;
  puff->age = 31;
  // One unit past the limit is culled, while the next record, exactly on the limit in both x and
  // y, stays: the comparison is strict.
  GameObject* culled = Add(EnemyList, InertEnemy, (320 + 120) * P + 1, 0, 2);
  GameObject* edge = Add(EnemyList, InertEnemy, (320 + 120) * P, -(224 + 120) * P, 2);
  enemies.Update();
  EXPECT_FALSE(Contains(EnemyList, puff));
  // The cull only sets state 0 and leaves the freeing to the next walk, so the pointer may still
  // be read here.
  ASSERT_TRUE(Contains(EnemyList, culled));
  EXPECT_EQ(culled->state, 0);
  EXPECT_EQ(edge->state, 2) << "exactly on the limit stays";
  enemies.Update();
  EXPECT_FALSE(Contains(EnemyList, culled));
  EXPECT_TRUE(Contains(EnemyList, edge));
  EXPECT_EQ(Count(EnemyList), 1);
}

TEST_F(WalkTest, CullLimitsOnEverySideAndWhateverTheState) {
  // The limits are 320 + 120 = 440 px in x and 224 + 120 = 344 px in y, tried one unit beyond and
  // exactly on the line, with states 1, 2 and 3.
  struct Case {
    int32_t x, y, state;
    bool culled;
  } cases[] = {
      {-(440 * P) - 1, 0, 2, true}, {-(440 * P), 0, 2, false}, {0, 344 * P + 1, 1, true},
      {0, -(344 * P) - 1, 3, true}, {0, 344 * P, 3, false},    {440 * P + 1, 0, 1, true},
  };
  for (const Case& c : cases) {
    GameObject* r = Add(EnemyList, InertEnemy, c.x, c.y, c.state);
    enemies.Update();
    ASSERT_TRUE(Contains(EnemyList, r));
    EXPECT_EQ(r->state == 0, c.culled) << c.x << "," << c.y << " state " << c.state;
    EnemyList.Clear();
  }
}

TEST_F(WalkTest, TheBeatenBossOrTimeOverKillsEverythingBeforeItCanTouchThePlayer) {
  for (int which = 0; which < 2; ++which) {
    // The first round has a beaten boss with time left, the second a boss still up with no time
    // left; either alone must trigger the kill.
    BossStatus = which == 0 ? 0 : 9;
    BossTimer = which == 0 ? 100 : 0;
    Player.hitPoints = 3;
    // Placed on the player with 50 hit points, it would cost a life and score if contact were
    // tested before the kill.
    GameObject* rammer = Rammer(EnemyList, InertEnemy, 50);
    GameObject* fresh = Add(EnemyList, InertEnemy, 0, 0, 1);
    fresh->collidable = 1;
    GameObject* big = Rammer(BigEnemyList, InertBigObject, 50);
    GameObject* wreck = Add(BigEnemyList, InertBigObject, 0, 0, 4);
    GameObject* stageObject = Add(StageObjectList, InertBigObject, 0, 0, 2);
    bosses.Update(0);
    enemies.Update();
    stageObjects.Update(1);
    // Each manager walks its own list, so these four records cover all three, in states 1 and 2.
    for (GameObject* r : {rammer, fresh, big, stageObject}) {
      EXPECT_EQ(r->state, 3);
      EXPECT_EQ(r->collidable, 0);
    }
    EXPECT_EQ(wreck->state, 4) << "a wreck is left alone";
    EXPECT_EQ(Player.hitPoints, 3) << "dying records never touch the player";
    EXPECT_EQ(Score, 0) << "the walk scores nothing for them";
    BigEnemyList.Clear();
    EnemyList.Clear();
    StageObjectList.Clear();
  }
}

TEST_F(WalkTest, BodyContactHurtsThePlayerAndRamsWeakEnemiesToDeath) {
  // Contact costs one life whatever the enemy's strength, but kills the enemy only when it is
  // weak: 100 hit points die, 600 survive. The other rows each change one condition, such as scale
  // 99 or collidable 0, and most of them thereby prevent the contact.
  struct Case {
    const char* what;
    int32_t state, scale, hp, collidable, deathTimer, invulnerable;
    int32_t livesAfter, enemyStateAfter;
  } cases[] = {
      {"soldier rammed", 2, 100, 100, 1, 0, 0, 2, 3},
      {"robot only hurts", 2, 100, 600, 1, 0, 0, 2, 2},
      {"new record touches too", 1, 100, 30, 1, 0, 0, 2, 3},
      {"shootable ground target at 99", 2, 99, 30, 1, 0, 0, 3, 2},
      {"not yet collidable", 2, 100, 30, 0, 0, 0, 3, 2},
      {"player exploding", 2, 100, 30, 1, 5, 0, 3, 2},
      {"player invulnerable", 2, 100, 30, 1, 0, 40, 3, 2},
      {"dying", 3, 100, 30, 1, 0, 0, 3, 3},
  };
  for (const Case& c : cases) {
    Player.hitPoints = 3;
    // Both timers are set again for each case, because a hit in the case before may have started
    // them and would block this contact.
    DeathTimer = c.deathTimer;
    InvulnerableTimer = c.invulnerable;
    Score = 0;
    GameObject* e = Rammer(EnemyList, InertEnemy, c.hp);
    e->state = c.state;
    e->scalePercent = c.scale;
    e->collidable = c.collidable;
    enemies.Update();
    EXPECT_EQ(Player.hitPoints, c.livesAfter) << c.what;
    EXPECT_EQ(e->state, c.enemyStateAfter) << c.what;
    // Leaves out the row that was already dying, which earns no score here.
    if (c.enemyStateAfter == 3 && c.state != 3) {
      EXPECT_EQ(Score, 10 * 4) << c.what << ": scored like a shot-down kill";
      EXPECT_EQ(e->collidable, 0) << c.what;
    }
    EnemyList.Clear();
  }
}

TEST_F(WalkTest, ARemovedParentReadsAsStateZeroWithinTheSameWalk) {
  // The parent ends itself in this walk and is freed before its part is
  // reached; the part must read state 0 (ASan checks that nothing reads the
  // freed parent).
  GameObject* parent = Add(EnemyList, 9, 0, 0, 3);
  // The same values as the expired smoke puff. The parent was added before its part, so it is
  // freed before the part is reached.
  parent->work0 = 7;
  parent->age = 31;
  GameObject* part = Add(EnemyList, InertEnemy, 0, 0, 2);
  part->parent = parent;
  // An inert kind in state 3 has nothing to end it, so it stays dying and in the list while its
  // two children are walked.
  GameObject* dyingParent = Add(EnemyList, InertEnemy, 0, 0, 3);
  GameObject* follower = Add(EnemyList, InertEnemy, 0, 0, 2);
  follower->parent = dyingParent;
  GameObject* wreckPart = Add(EnemyList, InertEnemy, 0, 0, 4);
  wreckPart->parent = dyingParent;

  enemies.Update();
  ASSERT_TRUE(Contains(EnemyList, part));
  // The part takes over the 0 it reads from its parent after its own removal check has passed,
  // which is why it stays in the list for one more walk.
  EXPECT_EQ(part->state, 0) << "set to 0, removed on the next walk";
  EXPECT_EQ(follower->state, 3);
  EXPECT_EQ(wreckPart->state, 4) << "only states below 3 follow a dying parent";
  enemies.Update();
  EXPECT_FALSE(Contains(EnemyList, part));
}

TEST_F(WalkTest, PartsInTheBigListFollowABodyCulledBeyondItsMargin) {
  Stage = 1;
  // Active, standing still: the mid-boss (240 px) and its pod (never culled)
  // both run their behaviours and stay in the list until the cull.
  GameObject* body = Add(BigEnemyList, 15, (320 + 240) * P + 1, 0, 2);
  // It stands inside the field and its kind is never culled, so a state of 0 can only have come
  // from the body.
  GameObject* part = Add(BigEnemyList, 17, 200 * P, 0, 2);
  part->parent = body;
  bosses.Update(0);
  EXPECT_EQ(body->state, 0);
  EXPECT_EQ(part->state, 0) << "the body is reached first and culled before its part";
  bosses.Update(0);
  // Both were set to 0 in the first walk, so the second removes them together.
  EXPECT_EQ(Count(BigEnemyList), 0);
}

TEST_F(WalkTest, TheMultiplierDecaysWhileActiveByTheHitPointPeriod) {
  GameObject* e = Add(EnemyList, InertEnemy, 0, 0, 2);
  // The multiplier drops when age is a multiple of the period, and age 0 counts as one, so the
  // first walk already takes 8 to 7.
  e->maxHitPoints = 600;  // period 600 x 10 / 400 + 10 = 25
  e->scoreMultiplier = 8;
  enemies.Update();
  EXPECT_EQ(e->scoreMultiplier, 7) << "age 0: the frame of initialisation";
  // Ages 25 to 150 bring six drops, from 7 to 1; the multiples 175 and 200 then find it at 1 and
  // leave it there.
  for (int age = 1; age <= 200; ++age) {
    e->age = age;
    enemies.Update();
  }
  EXPECT_EQ(e->scoreMultiplier, 1) << "one drop every 25 frames of age, down to 1";
  e->scoreMultiplier = 5;
  // 250 is a multiple of 25, so the state alone is what holds the drop back.
  e->age = 250;
  e->state = 1;
  enemies.Update();
  EXPECT_EQ(e->scoreMultiplier, 5) << "only active records decay";

  GameObject* weak = Add(EnemyList, InertEnemy, 0, 0, 2);
  // 39 x 10 / 400 is 0 in integer division, which leaves the constant 10. Age 20 is therefore a
  // drop and age 25 is not.
  weak->maxHitPoints = 39;  // period 10
  weak->scoreMultiplier = 3;
  weak->age = 20;
  enemies.Update();
  EXPECT_EQ(weak->scoreMultiplier, 2);
  weak->age = 25;
  enemies.Update();
  EXPECT_EQ(weak->scoreMultiplier, 2);
}

// --- the enemy manager's table and counts ----------------------------------------------

TEST_F(WalkTest, EnemyCullMarginsByKindAndStage) {
  struct Cell {
    int32_t kind, stage, margin;
  } exceptions[] = {
      {20, 2, 240}, {20, 7, NeverCulled}, {21, 3, NeverCulled}, {22, 3, 360},
      {25, 1, 320}, {28, 1, 240},         {28, 2, NeverCulled}, {29, 2, NeverCulled},
  };
  // Sweeps kinds beyond the known ones too, so a margin changed by accident in any cell shows up
  // against the default of 120.
  for (int32_t kind = 0; kind <= 40; ++kind) {
    for (int32_t stage = 1; stage <= 7; ++stage) {
      int32_t expected = 120;
      for (const Cell& c : exceptions)
        if (c.kind == kind && c.stage == stage) expected = c.margin;
      EXPECT_EQ(EnemyCullMargin(kind, stage), expected) << "kind " << kind << " stage " << stage;
    }
  }
}

TEST_F(WalkTest, RobotsAndMidBossesAreCountedEvenInTheWalkThatRemovesThem) {
  // What counts depends on stage and kind together: kind 24 is a robot in stage 2 but not in stage
  // 1. Two records are added per case, hence the factor 2 below.
  struct Case {
    int32_t stage, kind;
    int robots, midBosses;
  } cases[] = {
      {1, 1, 1, 0},  {7, 2, 1, 0},  {2, 24, 1, 0}, {1, 24, 0, 0}, {5, 21, 1, 0},
      {6, 22, 1, 0}, {4, 21, 0, 0}, {7, 22, 0, 0}, {1, 15, 0, 1}, {5, 25, 0, 1},
      {6, 25, 0, 1}, {1, 25, 0, 0}, {3, 3, 0, 0},
  };
  for (const Case& c : cases) {
    Stage = c.stage;
    Add(EnemyList, c.kind, 0, 0, 0);  // state 0: removed in this walk
    Add(EnemyList, c.kind, 0, 0, 0);
    enemies.Update();
    EXPECT_EQ(Count(EnemyList), 0);
    EXPECT_EQ(RobotCount, 2 * c.robots) << "stage " << c.stage << " kind " << c.kind;
    EXPECT_EQ(MidBossCount, 2 * c.midBosses) << "stage " << c.stage << " kind " << c.kind;
  }
  // A walk over the empty list brings the counts to 0, so they are made afresh in every walk
  // instead of adding up.
  enemies.Update();
  EXPECT_EQ(RobotCount, 0);
  EXPECT_EQ(MidBossCount, 0);
}

TEST_F(WalkTest, StageThreeJumpsTheTimelineOnceBothEnemyMidBossesAreGone) {
  Stage = 3;
  GameObject* first = Add(EnemyList, 15, 0, 0, 0);
  // State 4 keeps this one in the list through the first walk, while the other, at 0, is removed
  // but still counted.
  GameObject* second = Add(EnemyList, 15, 0, 0, 4);
  TimelineTick = 5000;
  enemies.Update();
  EXPECT_FALSE(Contains(EnemyList, first));
  EXPECT_EQ(MidBossActive, 8);
  EXPECT_EQ(MidBossSeen, 1);
  EXPECT_EQ(MidBossCount, 2);
  EXPECT_EQ(TimelineTick, 5000) << "one is still there";
  second->state = 0;
  // Any value other than 8 would do: it shows that the walk writes the flag again while it still
  // counts a mid-boss.
  MidBossActive = 3;
  enemies.Update();
  EXPECT_EQ(MidBossCount, 1) << "the walk that removes the last one still counts it";
  EXPECT_EQ(MidBossActive, 8);
  EXPECT_EQ(TimelineTick, 5000);
  // The first walk to count none jumps the timeline, because MidBossSeen says there had been one.
  enemies.Update();
  EXPECT_EQ(MidBossOver, 1);
  EXPECT_EQ(TimelineTick, 80000);
  // Moved on by hand, so a second jump back to 80000 would be noticed; MidBossOver prevents it.
  TimelineTick = 80100;
  enemies.Update();
  EXPECT_EQ(TimelineTick, 80100) << "once per stage";

  // Stage 4's mid-boss neither keeps MidBossActive up nor jumps the timeline.
  Stage = 4;
  MidBossActive = MidBossSeen = MidBossOver = 0;
  Add(EnemyList, 15, 0, 0, 0);
  // The first walk removes the record but counts it and the second counts none, the point at which
  // stage 3 would jump.
  enemies.Update();
  enemies.Update();
  EXPECT_EQ(MidBossActive, 0);
  EXPECT_EQ(MidBossOver, 0);
}

// Each cell either has a behaviour or leaves a new record exactly as it was.
// Later work fills the cells marked '-'; update this table as it lands.
struct DispatchRow {
  int32_t kind;
  const char* stages;  // stages 1..7: 'B' behaviour, '-' none yet or never
};

// Puts one new record into the list, runs one walk and calls the cell filled if the record is gone
// or any compared byte has changed. A behaviour that left its new record untouched would read as
// an empty cell.
bool CellHasBehaviour(void (*update)(), EntityList& list, int32_t kind, int32_t stage) {
  static GameObject liveParent;
  ResetGameObject(&liveParent);
  liveParent.state = 2;
  Stage = stage;
  GameObject* r = Add(list, kind, 0, 0, 1);
  r->parent = &liveParent;  // parts read their parent
  // Copied after the parent is set, so what differs later is the walk's doing.
  GameObject before = *r;
  update();
  // The record may have been freed by its behaviour, so this has to be settled before it is read.
  if (!Contains(list, r)) {
    list.Clear();
    return true;
  }
  // The comparison starts at the parent field; whatever is declared before it in GameObject is
  // left out.
  constexpr size_t skip = offsetof(GameObject, parent);
  const bool same = std::memcmp(reinterpret_cast<const char*>(&before) + skip,
                                reinterpret_cast<const char*>(r) + skip,
                                sizeof(GameObject) - skip) == 0;
  // Only the probed list is emptied. Records a behaviour puts into other lists stay there until
  // TearDown.
  list.Clear();
  return !same;
}

// The probe takes a plain function pointer, so its lambda cannot capture the fixture and finds the
// manager here. Each test sets the pointer before use, because the manager it points to ends with
// its test.
EnemyManager* ProbeEnemies = nullptr;
BossManager* ProbeBosses = nullptr;

TEST_F(WalkTest, EnemyDispatchCellsStillEmpty) {
  const DispatchRow rows[] = {
      {1, "BBBBBBB"},  {2, "BBBBBBB"},  {3, "BBBBBBB"},  {4, "BBBBBBB"},  {5, "BBBBBBB"},
      {6, "BBBBBBB"},  {7, "BBBBBBB"},  {8, "-------"},  {9, "BBBBBBB"},  {10, "BBBBBBB"},
      {11, "BBBBBBB"}, {12, "BBBBBBB"}, {13, "BBBBBBB"}, {14, "BBBBBBB"}, {15, "--BB---"},
      {20, "BBBBBBB"}, {21, "BBBBBB-"}, {22, "-BBBBBB"}, {23, "BB-BBB-"}, {24, "BB-BBB-"},
      {25, "B---BB-"}, {26, "B---BB-"}, {27, "B----B-"}, {28, "BB---B-"}, {29, "-B---B-"},
      {30, "-----B-"}, {31, "-----B-"},
  };
  ProbeEnemies = &enemies;
  for (int32_t kind = 0; kind <= 40; ++kind) {
    // A kind without a row must be empty in every stage.
    const char* expected = "-------";
    for (const DispatchRow& row : rows)
      if (row.kind == kind) expected = row.stages;
    for (int32_t stage = 1; stage <= 7; ++stage) {
      const bool has = CellHasBehaviour([] { ProbeEnemies->Update(); }, EnemyList, kind, stage);
      // Stage 1 is character 0, so "--BB---" for kind 15 means stages 3 and 4.
      EXPECT_EQ(has, expected[stage - 1] == 'B') << "kind " << kind << " stage " << stage;
    }
  }
}

// --- the boss manager's differences ------------------------------------------------------

TEST_F(WalkTest, BossCullMarginsByKindAndStage) {
  // Each row gives all seven stages, stage 1 first: kind 7 is never culled in stages 1 and 2 and
  // has a margin of 120 in stage 3.
  constexpr int32_t N = NeverCulled;
  struct Row {
    int32_t kind;
    int32_t margin[7];
  } rows[] = {
      {1, {N, N, N, N, N, N, N}},           {2, {N, N, N, N, N, N, N}},
      {3, {N, N, N, N, N, N, N}},           {4, {N, N, N, N, N, N, N}},
      {5, {N, N, N, N, N, N, N}},           {6, {N, N, N, N, N, N, N}},
      {7, {N, N, 120, N, N, 120, 120}},     {8, {N, N, N, N, N, N, N}},
      {9, {N, N, N, N, N, N, N}},           {10, {120, 120, 120, 120, N, 120, 120}},
      {15, {240, 240, 120, 120, 120, 240, 120}}, {16, {N, N, 120, 120, 120, 240, 120}},
      {17, {N, N, N, N, N, N, N}},          {18, {N, N, N, N, N, N, N}},
      {21, {120, 120, 1200, 120, 240, 120, 120}}, {25, {120, 120, 360, 120, 120, 120, 120}},
      {26, {120, 120, 120, N, 120, 120, 120}},
  };
  for (int32_t kind = 0; kind <= 40; ++kind) {
    for (int32_t stage = 1; stage <= 7; ++stage) {
      int32_t expected = 120;
      for (const Row& row : rows)
        if (row.kind == kind) expected = row.margin[stage - 1];
      EXPECT_EQ(BossCullMargin(kind, stage), expected) << "kind " << kind << " stage " << stage;
    }
  }
}

TEST_F(WalkTest, BossDispatchCellsStillEmpty) {
  // The cells wired so far; every other big-object behaviour comes with later work.
  const DispatchRow rows[] = {
      {1, "BBBBBBB"}, {2, "BBBBBBB"}, {3, "BBBBBBB"}, {4, "BBBBBBB"},
      {5, "BBBBBBB"}, {6, "BB-BBBB"}, {7, "BB-BB--"}, {8, "BB-BB--"},
      {9, "----B--"}, {10, "---BB--"}, {15, "BB---B-"}, {16, "BB---B-"},
      {17, "BB---B-"}, {18, "BB-----"}, {19, "-B-----"}, {20, "-B-----"},
      {21, "-BBBB--"}, {22, "-BBBB-B"}, {23, "-BBBBBB"}, {24, "--BBB-B"},
      {25, "--BB--B"}, {26, "---B--B"}, {27, "---B---"},
      {30, "BBBBBBB"}, {31, "BBBBBBB"}, {32, "BBBBBBB"}, {33, "BBBBBBB"},
      {34, "BBBBBBB"}, {35, "BBBBBBB"},
  };
  ProbeBosses = &bosses;
  for (int32_t kind = 0; kind <= 40; ++kind) {
    const char* expected = "-------";
    for (const DispatchRow& row : rows)
      if (row.kind == kind) expected = row.stages;
    for (int32_t stage = 1; stage <= 7; ++stage) {
      const bool has =
          CellHasBehaviour([] { ProbeBosses->Update(0); }, BigEnemyList, kind, stage);
      EXPECT_EQ(has, expected[stage - 1] == 'B') << "kind " << kind << " stage " << stage;
    }
  }
}

TEST_F(WalkTest, RammingABigObjectDropsItsItemsAndOnlyAWeakOneDies) {
  // 100 hit points is the most a rammed object can have and still die; the part below has 101 and
  // survives the same contact.
  GameObject* carrier = Rammer(BigEnemyList, InertBigObject, 100);
  carrier->itemDrop = 2;
  bosses.Update(0);
  EXPECT_EQ(Player.hitPoints, 2);
  EXPECT_EQ(carrier->state, 3);
  EXPECT_EQ(Count(ItemList), 7) << "DestroyBigObject drops the item set";
  EXPECT_GT(Score, 0);

  BigEnemyList.Clear();
  ItemList.Clear();
  // Without this the invulnerability from the first ram could block the second, and the life count
  // would not reach 1.
  InvulnerableTimer = 0;
  GameObject* part = Rammer(BigEnemyList, InertBigObject, 101);
  part->itemDrop = 1;
  bosses.Update(0);
  EXPECT_EQ(Player.hitPoints, 1);
  EXPECT_EQ(part->state, 2);
  // The part has an item set as well, but drops nothing because it was not destroyed.
  EXPECT_EQ(Count(ItemList), 0);

  // The stage-object pass rams the same way.
  InvulnerableTimer = 0;
  GameObject* crate = Rammer(StageObjectList, InertBigObject, 50);
  crate->itemDrop = 1;
  stageObjects.Update(1);
  EXPECT_EQ(crate->state, 3);
  EXPECT_EQ(Count(ItemList), 7);
}

TEST_F(WalkTest, TheCoreGaugeAndTheMidBossFlagFollowTheWalk) {
  Stage = 2;
  // A core that has died waits in state 4 while its body is still up.
  GameObject body;
  ResetGameObject(&body);
  // A live parent matters here: the core would follow a parent that reads as state 0 and be
  // removed with it.
  body.state = 2;
  GameObject* core = Add(BigEnemyList, 2, 0, 0, 4);
  core->parent = &body;
  core->hitPoints = 12345;
  Add(BigEnemyList, 15, 0, 0, 4);
  bosses.Update(0);
  EXPECT_EQ(BossCoreHp, 12345);
  EXPECT_EQ(MidBossActive, 8) << "a big mid-boss in any stage keeps the flag up";
  EXPECT_EQ(MidBossSeen, 0) << "seen only in stage 6";
  // The gauge takes over a negative value as it is. Running the stage-object pass first shows that
  // the change comes from the main pass.
  core->hitPoints = -3;
  stageObjects.Update(1);
  EXPECT_EQ(BossCoreHp, 12345) << "the stage-object pass has no core";
  bosses.Update(0);
  EXPECT_EQ(BossCoreHp, -3);
}

TEST_F(WalkTest, BigObjectCountIsPublishedByTheMainPassOnly) {
  struct Case {
    int32_t stage, kind;
    int counted;
  } cases[] = {
      {4, 24, 1}, {6, 15, 1}, {6, 16, 1}, {3, 24, 0}, {5, 15, 0}, {4, 15, 0}, {6, 24, 0},
  };
  for (const Case& c : cases) {
    Stage = c.stage;
    MidBossOver = 1;  // keep the stage-6 jump out of this test
    // One record leaves in this walk and one stays, and both are counted.
    Add(BigEnemyList, c.kind, 0, 0, 0);
    Add(BigEnemyList, c.kind, 0, 0, 4);
    bosses.Update(0);
    EXPECT_EQ(BigObjectCount, 2 * c.counted) << "stage " << c.stage << " kind " << c.kind;
    BigEnemyList.Clear();
    // One record instead of two, so a count published by this pass would read 1 where 2 is
    // expected for the counted kinds.
    Add(StageObjectList, c.kind, 0, 0, 4);
    stageObjects.Update(1);
    EXPECT_EQ(BigObjectCount, 2 * c.counted) << "pass 1 leaves it";
    StageObjectList.Clear();
  }
}

TEST_F(WalkTest, StageSixJumpsTheTimelineOnceBothTwinsAreGone) {
  Stage = 6;
  TimelineTick = 7000;
  GameObject* upper = Add(BigEnemyList, 15, 0, 0, 1);  // new twins: they start up and stay
  GameObject* lower = Add(BigEnemyList, 16, 0, 0, 1);
  bosses.Update(0);
  EXPECT_EQ(MidBossSeen, 1);
  EXPECT_EQ(MidBossActive, 8);
  EXPECT_EQ(BigObjectCount, 2);
  // From here a twin takes two walks to drop out of the count: the first removes it and still
  // counts it, the second no longer finds it.
  upper->state = 0;
  bosses.Update(0);
  EXPECT_EQ(BigObjectCount, 2) << "the walk that removes a twin still counts it";
  // The stage-object pass also checks for the end of the section, and must not jump while the
  // stored count is 2.
  stageObjects.Update(1);
  EXPECT_EQ(TimelineTick, 7000);
  bosses.Update(0);
  EXPECT_EQ(BigObjectCount, 1);
  EXPECT_EQ(TimelineTick, 7000) << "one twin left";
  lower->state = 0;
  bosses.Update(0);
  EXPECT_EQ(TimelineTick, 7000);
  // This walk counts no twin while MidBossSeen is 1, so it ends the section and jumps the
  // timeline.
  bosses.Update(0);
  EXPECT_EQ(BigObjectCount, 0);
  EXPECT_EQ(MidBossOver, 1);
  EXPECT_EQ(TimelineTick, 80000);
  TimelineTick = 80020;
  // Both passes run again, since either could end the section; MidBossOver stops them both.
  bosses.Update(0);
  stageObjects.Update(1);
  EXPECT_EQ(TimelineTick, 80020) << "once per stage";
}

TEST_F(WalkTest, TheStageObjectPassCanEndTheTwinSectionOnTheMainPassCount) {
  // MidBossSeen is set by the twins of the main pass; pass 1 reads the count
  // pass 0 stored and ends the section as well when pass 0 had not.
  Stage = 6;
  // Set by hand, as no twin is walked here. With the stored count at 0 and MidBossOver still 0
  // from SetUp, everything the jump needs is in place.
  MidBossSeen = 1;
  BigObjectCount = 0;
  stageObjects.Update(1);
  EXPECT_EQ(MidBossOver, 1);
  EXPECT_EQ(TimelineTick, 80000);
}

}  // namespace
