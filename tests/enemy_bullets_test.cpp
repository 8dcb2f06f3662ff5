// The enemy bullet manager (hits, cancels, vanishing, parents, removal) and
// the flight of the common bullet kinds.
#include <gtest/gtest.h>

#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/spawn.h"
#include "playfield/enemy_bullets.h"

namespace {

// Position units per pixel, so 50 * P is 50 px.
constexpr int32_t P = 1024;

int Count(const EntityList& list) {
  int n = 0;
  for (const GameObject* r = list.head; r; r = r->next) ++n;
  return n;
}

// Compares addresses and never reads through record, so it can be asked about a bullet that the
// manager has already removed.
bool Contains(const EntityList& list, const GameObject* record) {
  for (const GameObject* r = list.head; r; r = r->next)
    if (r == record) return true;
  return false;
}

// Runs an EnemyBulletManager on the game's global lists, with no other manager updating. SetUp
// puts the globals these tests rely on at fixed values, because tests change them freely. The
// player waits at x = -240 px, away from bullets fired near the centre, until a test moves it.
class BulletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before any bullet is fired: velocities and the expected values below are read from
    // these tables.
    BuildTrigTables();
    SeedRandom(1);
    Stage = 1;
    Difficulty = 1;
    GameRank = 0;
    BossStatus = 10;
    DeathTimer = 0;
    InvulnerableTimer = 0;
    BulletCancelTimer = 0;
    Shield = 0;
    Power = 15;
    StageFrame = 0;
    PlayFieldHalfWidth = 320;
    PlayFieldHalfHeight = 224;
    GlobalShotTable.Clear();
    PlayerList.Clear();
    Player.hitPoints = 3;
    Player.posX = -240 * P;
    Player.hitHalfWidth[0] = Player.hitHalfHeight[0] = 6;
    manager.Init(&EnemyBulletList, &DebrisList, &Player, &GlobalShotTable, &ItemList);
  }
  void TearDown() override {
    EnemyBulletList.Clear();
    EnemyList.Clear();
    DebrisList.Clear();
  }

  // An unaimed bullet; speed 800 at NORMAL and rank 0 scales to 1422.
  GameObject* Fire(int32_t kind, int32_t x, int32_t y, int32_t speed, int32_t angle) {
    GameObject* b = SpawnBullet(&Player, &EnemyBulletList, x, y, speed, angle, kind, 0, 0);
    // EXPECT rather than ASSERT, since a gtest ASSERT can't be used in a function that returns a
    // value.
    EXPECT_NE(b, nullptr);
    return b;
  }

  // Updates until the bullet leaves the list; the number of updates, or -1.
  int UpdatesUntilGone(const GameObject* b, int limit) {
    // The count includes the update that removes the bullet, so 1 means gone at the first one.
    for (int n = 1; n <= limit; ++n) {
      manager.Update();
      if (!Contains(EnemyBulletList, b)) return n;
    }
    return -1;
  }

  EnemyBulletManager manager;
};

// --- the common kinds ----------------------------------------------------------------

TEST_F(BulletTest, StraightKindsGoLiveAtOnceAndFlyWithTheirSpawnVelocity) {
  struct Kind {
    int32_t kind, halfSize, lastFrame;
  } kinds[] = {{0, 3, 4}, {10, 3, 4}, {21, 2, 4}, {2, 3, 4}, {3, 5, 4},
               {25, 5, 2}, {6, 10, 2}, {16, 10, 2}};
  for (const Kind& k : kinds) {
    GameObject* b = Fire(k.kind, 0, 0, 800, 512);
    // The starting length of the flash is not fixed here, just that an update takes one off it.
    const int32_t flash = b->itemDrop;
    manager.Update();
    EXPECT_EQ(b->state, 2) << k.kind;
    EXPECT_EQ(b->hitPoints, 8);
    EXPECT_EQ(b->hitHalfWidth[0], k.halfSize) << k.kind;
    EXPECT_EQ(b->hitHalfHeight[0], k.halfSize) << k.kind;
    EXPECT_EQ(b->itemDrop, flash - 1);
    // CosTable[512] = -127: 1422 x -127 / 100 = -1805 per update.
    EXPECT_EQ(b->posX, -1805) << k.kind;
    EXPECT_EQ(b->posY, 0);
    // Starts with update 2, so update n is at index n - 2.
    std::vector<int32_t> frames;
    for (int n = 2; n <= 20; ++n) {
      manager.Update();
      frames.push_back(b->animFrame);
    }
    // The velocity is truncated once and then added whole: 20 steps make -36100, with no fraction
    // carried over.
    EXPECT_EQ(b->posX, -1805 * 20);
    EXPECT_EQ(b->itemDrop, 0) << "the muzzle flash never goes below 0";
    // A step every fifth update, back to frame 1 past the last frame.
    EXPECT_EQ(frames[3 - 1], 1) << k.kind;       // update 4
    EXPECT_EQ(frames[5 - 2], 2) << k.kind;       // update 5
    // With last frame 4 the changes at updates 5, 10, 15 and 20 give 2, 3, 4, 1; with last frame 2
    // they give 2, 1, 2, 1.
    EXPECT_EQ(frames[15 - 2], k.lastFrame == 4 ? 4 : 2) << k.kind;
    EXPECT_EQ(frames[20 - 2], 1) << k.kind;
    EnemyBulletList.Clear();
  }
}

// Follows a bullet through both halves of its flight: 20 updates of braking, then a change of kind
// that aims it at the player and speeds it up again. The three bases have to behave alike.
TEST_F(BulletTest, ReAimKindBrakesFromItsOwnSpeedThenChasesAsKindSeven) {
  for (int32_t base : {4, 14, 24}) {
    GameObject* b = Fire(base, 100 * P, 0, 3000, 512);
    manager.Update();
    EXPECT_EQ(b->work0, 5700) << "6000 whatever the spawn speed, less one braking step";
    EXPECT_EQ(b->posX, 100 * P - 7239);
    for (int n = 2; n <= 20; ++n) manager.Update();
    EXPECT_EQ(b->work0, 0);
    EXPECT_EQ(b->kind, base);
    // The speeds 5700, 5400 and so on down to 0 are 300 times 19 to 0, and those factors sum to
    // 190. Each 300 of speed moves the bullet 300 x 127 / 100 = 381 units.
    EXPECT_EQ(b->posX, 100 * P - 381 * 190) << "work0 5700 down to 0 in steps of 300";
    manager.Update();
    EXPECT_EQ(b->kind, base + 3);
    EXPECT_EQ(b->state, 1);
    EXPECT_EQ(b->angle, DirectionTo(b->posX, b->posY, Player.posX, Player.posY));
    EXPECT_EQ(b->work3, 60);
    manager.Update();
    EXPECT_EQ(b->state, 2);
    EXPECT_EQ(b->work0, 100);
    EXPECT_EQ(b->speed, 5333) << "the scaled spawn speed";
    // Speed grows by 100 an update from 100. After 52 of these it is 5300, still under 5333, so
    // one more step is taken and it settles at 5400, slightly above the target.
    for (int n = 0; n < 53; ++n) manager.Update();
    EXPECT_EQ(b->work0, 5400);
    manager.Update();
    EXPECT_EQ(b->work0, 5400) << "stops once it reaches the spawn speed";
    EnemyBulletList.Clear();
  }
}

// The bullet brakes first and turns on update 21. On NORMAL the same record flies back; on HARD it
// is replaced by four new bullets.
TEST_F(BulletTest, TurnBackKindReversesOnNormalAndFansOutOnHard) {
  GameObject* b = Fire(8, 100 * P, 0, 3000, 512);
  for (int n = 0; n < 21; ++n) manager.Update();
  EXPECT_EQ(b->kind, 9);
  // The opposite of 512, since a full turn is 1024.
  EXPECT_EQ(b->angle, 0);
  EXPECT_EQ(b->state, 1);
  manager.Update();
  EXPECT_EQ(b->state, 2);
  EXPECT_EQ(b->work0, 100);
  EXPECT_GT(b->velX, 0) << "speeding up the other way";
  EnemyBulletList.Clear();

  Difficulty = 2;
  GameObject* hard = Fire(18, 100 * P, 20 * P, 3000, 512);
  for (int n = 0; n < 20; ++n) manager.Update();
  // Read before update 21, because the record is no longer in the list after it.
  const int32_t x = hard->posX, y = hard->posY;
  manager.Update();
  EXPECT_FALSE(Contains(EnemyBulletList, hard));
  ASSERT_EQ(Count(EnemyBulletList), 4);
  // The four diagonals, in the order the bullets stand in the list.
  const int32_t angles[4] = {128, 384, 896, 640};
  int i = 0;
  for (GameObject* f = EnemyBulletList.head; f; f = f->next, ++i) {
    EXPECT_EQ(f->kind, 19);
    EXPECT_EQ(f->angle, angles[i]);
    EXPECT_EQ(f->speed, 1500 * 32 / 17) << "60 x 25, scaled for HARD";
    EXPECT_EQ(f->state, 2) << "reached and started in the same walk";
    // The starting speed of 100 cancels the division by 100, so the first step is the bare table
    // value.
    EXPECT_EQ(f->posX, x + CosTable[angles[i]]);
    EXPECT_EQ(f->posY, y + SinTable[angles[i]]);
  }
}

TEST_F(BulletTest, BarGrowsToItsFullLengthByDifficulty) {
  struct Case {
    int32_t difficulty, fullHalfHeight;
  } cases[] = {{0, 37}, {1, 37}, {2, 45}, {3, 45}};
  for (const Case& c : cases) {
    Difficulty = c.difficulty;
    GameObject* b = Fire(45, 0, 0, 0, 512);
    manager.Update();
    EXPECT_EQ(b->hitHalfHeight[0], 3);
    EXPECT_EQ(b->hitHalfWidth[0], 4);
    EXPECT_EQ(b->work6, c.difficulty >= 2 ? 15 : 12);
    int32_t frames[2] = {0, 0};
    // 60 updates are enough for the bar to reach full length, and the check after the loop reads
    // that final size.
    for (int n = 0; n < 60; ++n) {
      manager.Update();
      // Fatal because animFrame is the index into frames on the next line, which has two entries.
      ASSERT_LE(b->animFrame, 1);
      frames[b->animFrame] += 1;
    }
    EXPECT_EQ(b->hitHalfHeight[0], c.fullHalfHeight) << c.difficulty;
    EXPECT_GT(frames[0], 0);
    EXPECT_GT(frames[1], 0);
    EnemyBulletList.Clear();
  }
}

TEST_F(BulletTest, LaserSegmentRunsOutFromItsParentAndGoesWithIt) {
  GameObject* parent = new GameObject;
  ResetGameObject(parent);
  parent->state = 2;
  parent->posX = 100 * P;
  parent->posY = 50 * P;
  EnemyList.Append(parent);
  // Fired with angle 300 on purpose: the first update has to turn the segment to 512 whatever it
  // was given.
  GameObject* s =
      SpawnAttachedBullet(&Player, &EnemyBulletList, 0, 0, 800, 300, 46, 1, 0, parent);
  ASSERT_NE(s, nullptr);
  manager.Update();
  EXPECT_EQ(s->state, 2);
  EXPECT_EQ(s->angle, 512);
  EXPECT_NE(s->subSpriteKind[0], 0) << "indestructible";
  EXPECT_EQ(s->hitHalfWidth[0], 22);
  EXPECT_EQ(s->hitHalfHeight[0], 4);
  EXPECT_EQ(s->posX, 100 * P - 1016 - 104 * P) << "work3 800: -127 x 8 per update";
  EXPECT_EQ(s->posY, 72 * P);
  parent->posX += 10 * P;
  // The place is worked out from the parent's current position plus the distance run so far, so
  // the parent's 10 px shows up in full along with two steps of 1016.
  manager.Update();
  EXPECT_EQ(s->posX, 110 * P - 2 * 1016 - 104 * P) << "carried along by the parent";

  // The beam cannot cancel it.
  GlobalShotTable.shotKind[BulletCancelBeamSlot] = 28;
  GlobalShotTable.shotState[BulletCancelBeamSlot] = 4;
  GlobalShotTable.shotX[BulletCancelBeamSlot] = s->posX;
  GlobalShotTable.shotY[BulletCancelBeamSlot] = s->posY;
  manager.Update();
  EXPECT_LT(s->animFrame, 8);

  EnemyList.Remove(parent);
  manager.Update();
  EXPECT_EQ(Count(EnemyBulletList), 0) << "a removed parent reads as gone";
}

// --- the manager ---------------------------------------------------------------------------

TEST_F(BulletTest, ABulletOnThePlayerHurtsOnceAndIsSpent) {
  // Speed 0 on the player's own position, so the two overlap at the first update.
  GameObject* b = Fire(3, Player.posX, Player.posY, 0, 0);
  manager.Update();
  EXPECT_EQ(Player.hitPoints, 2);
  EXPECT_EQ(InvulnerableTimer, 220);
  EXPECT_FALSE(Contains(EnemyBulletList, b));

  // Invulnerable or exploding, the player is not tested: bullets pass.
  GameObject* passing = Fire(3, Player.posX, Player.posY, 0, 0);
  manager.Update();
  EXPECT_TRUE(Contains(EnemyBulletList, passing));
  InvulnerableTimer = 0;
  // With InvulnerableTimer back at 0, DeathTimer alone has to keep the player from being tested.
  DeathTimer = 10;
  manager.Update();
  EXPECT_TRUE(Contains(EnemyBulletList, passing));
  EXPECT_EQ(Player.hitPoints, 2);
}

TEST_F(BulletTest, AnIndestructibleBulletStaysAndHitsAgainAfterTheInvulnerability) {
  GameObject* b = Fire(3, Player.posX, Player.posY, 0, 0);
  // A nonzero value here keeps the bullet in the list after a hit.
  b->subSpriteKind[0] = 1;
  manager.Update();
  EXPECT_EQ(Player.hitPoints, 2);
  ASSERT_TRUE(Contains(EnemyBulletList, b));
  for (int n = 0; n < 5; ++n) manager.Update();
  EXPECT_EQ(Player.hitPoints, 2);
  // The hit set this to 220, far more than the few updates run here, so the test ends the
  // protection itself.
  InvulnerableTimer = 0;
  manager.Update();
  EXPECT_EQ(Player.hitPoints, 1);
  EXPECT_TRUE(Contains(EnemyBulletList, b));
}

TEST_F(BulletTest, ABulletSpawnedDuringTheCancelOnlyVanishes) {
  // Set before firing, so the bullet goes live and is cancelled within the same first update.
  BulletCancelTimer = 5;
  GameObject* b = Fire(0, 0, 0, 800, 512);
  Player.posX = b->posX + b->velX;  // where it would be after its first move
  manager.Update();
  EXPECT_EQ(b->state, 2);
  EXPECT_EQ(b->animFrame, 8);
  EXPECT_EQ(b->hitPoints, 0) << "harmless";
  EXPECT_EQ(b->hitHalfWidth[0], 5);
  EXPECT_EQ(b->scalePercent, 14);
  EXPECT_EQ(b->stepCount, 14);
  EXPECT_EQ(b->posX, -1805) << "drifts on by its last velocity";
  EXPECT_EQ(Player.hitPoints, 3);
  // The timer just starts the vanishing; with it back at 0 the animation still runs to its end.
  // One update has passed already, so 15 remain of the 16.
  BulletCancelTimer = 0;
  EXPECT_EQ(UpdatesUntilGone(b, 100), 15) << "eight frame steps on even ages: 16 updates";
  EXPECT_EQ(Player.hitPoints, 3);
}

TEST_F(BulletTest, TheBeamCancelsWithinItsFiveCirclesBeforeThePlayerIsTested) {
  GlobalShotTable.shotKind[BulletCancelBeamSlot] = 28;
  GlobalShotTable.shotState[BulletCancelBeamSlot] = 4;
  GlobalShotTable.shotX[BulletCancelBeamSlot] = 200 * P;
  GlobalShotTable.shotY[BulletCancelBeamSlot] = 0;
  // A bullet is cancelled when its distance is within a circle's radius plus its own 3 px. The
  // last circle is centred at 112 px with a reach of 15, so 98 is inside and 96 is not; the first
  // reaches 43 px from 200, so 244 is just out.
  struct Case {
    int32_t x;
    bool cancelled;
  } cases[] = {
      {230 * P, true},   // inside the 40 px circle (plus the bullet's 3)
      {98 * P, true},    // 14 px from the last circle of 12 (+3)
      {96 * P, false},   // 16 px from it
      {244 * P, false},  // right of the beam point, 44 px
  };
  for (const Case& c : cases) {
    GameObject* b = Fire(0, c.x, 0, 0, 0);
    // This is what proves the order: were the player tested first, a cancelled bullet would still
    // cost a hit point.
    Player.posX = c.x;  // the player on the same spot is not hit
    manager.Update();
    // Cancelled, it stays to vanish; otherwise it hit the player and is spent.
    ASSERT_EQ(Contains(EnemyBulletList, b), c.cancelled) << c.x / P;
    if (c.cancelled) {
      EXPECT_GE(b->animFrame, 8);
    }
    EXPECT_EQ(Player.hitPoints, c.cancelled ? 3 : 2) << c.x / P;
    // An uncancelled case costs a hit point and starts the invulnerability, which would shield the
    // player in the next case.
    Player.hitPoints = 3;
    InvulnerableTimer = 0;
    EnemyBulletList.Clear();
  }

  // Only the beam: the same slot in another state or kind cancels nothing.
  Player.posX = -240 * P;
  GlobalShotTable.shotState[BulletCancelBeamSlot] = 2;
  GameObject* b = Fire(0, 200 * P, 0, 0, 0);
  manager.Update();
  EXPECT_LT(b->animFrame, 8);
}

// Such a bullet never leaves state 1, and in that state it doesn't hurt the player, though both
// are on the same spot. A cancel still removes it, in the same 16 updates as a live one.
TEST_F(BulletTest, AKindWithoutBehaviourWaitsWhereItWasSpawnedUntilCancelled) {
  GameObject* b = Fire(31, 50 * P, 10 * P, 800, 512);
  Player.posX = 50 * P;
  Player.posY = 10 * P;
  for (int n = 0; n < 10; ++n) manager.Update();
  EXPECT_EQ(b->state, 1);
  EXPECT_EQ(b->posX, 50 * P);
  EXPECT_EQ(Player.hitPoints, 3);
  BulletCancelTimer = 1;
  EXPECT_EQ(UpdatesUntilGone(b, 100), 16);
}

TEST_F(BulletTest, LiveBulletsLeaveBeyondTheirMarginOrWhenTheirParentGoes) {
  // The wide margin depends on both arguments together: 30 gets 240 with 2 but not with 1, and 33
  // gets it with 6 but not with 2.
  EXPECT_EQ(BulletRemovalMargin(0, 2), 128);
  EXPECT_EQ(BulletRemovalMargin(30, 1), 128);
  EXPECT_EQ(BulletRemovalMargin(30, 2), 240);
  EXPECT_EQ(BulletRemovalMargin(33, 6), 240);
  EXPECT_EQ(BulletRemovalMargin(33, 2), 128);

  struct Place {
    int32_t x, y;
    bool removed;
  } places[] = {
      {(320 + 128) * P, 0, false},   {(320 + 128) * P + 1, 0, true},
      {-(320 + 128) * P, 0, false},  {-(320 + 128) * P - 1, 0, true},
      {0, (224 + 128) * P + 1, true}, {0, -(224 + 128) * P, false},
  };
  // The limit itself still counts as inside: 448 px from the centre stays, one unit more is
  // removed. The same holds for 352 px vertically.
  for (const Place& p : places) {
    GameObject* b = Fire(0, 0, 0, 0, 0);
    // Placed after firing and with speed 0, so the update tests exactly this position.
    b->posX = p.x;
    b->posY = p.y;
    manager.Update();
    EXPECT_EQ(!Contains(EnemyBulletList, b), p.removed) << p.x << "," << p.y;
    EnemyBulletList.Clear();
  }

  GameObject* parent = new GameObject;
  ResetGameObject(parent);
  parent->state = 2;
  EnemyList.Append(parent);
  const int32_t parentStates[] = {2, 4, 5, 3};
  // The bullet sits at the parent's side well inside the field, so the parent's state alone
  // decides: 3 and 5 take it along, 2 and 4 leave it.
  for (int32_t s : parentStates) {
    parent->state = s;
    GameObject* b =
        SpawnAttachedBullet(&Player, &EnemyBulletList, 0, 0, 0, 0, 0, 1, 0, parent);
    manager.Update();
    EXPECT_EQ(!Contains(EnemyBulletList, b), s == 3 || s == 5) << "parent state " << s;
    EnemyBulletList.Clear();
  }
  // The loop ended on state 3, which would remove the new bullet by itself. Live again, the parent
  // gets one update with it, so its removal from the list is the cause tested.
  parent->state = 2;
  GameObject* orphan = SpawnAttachedBullet(&Player, &EnemyBulletList, 0, 0, 0, 0, 0, 1, 0, parent);
  manager.Update();
  EnemyList.Remove(parent);
  manager.Update();
  EXPECT_FALSE(Contains(EnemyBulletList, orphan));
}

TEST_F(BulletTest, VanishingBulletsAreNeitherCulledNorTiedToTheirParent) {
  GameObject* b = Fire(0, 0, 0, 0, 0);
  b->animFrame = 8;
  // Beyond the 448 px limit, where a live bullet would be removed at once. Frame 8 marks this one
  // as already vanishing.
  b->posX = 500 * P;
  manager.Update();
  EXPECT_TRUE(Contains(EnemyBulletList, b)) << "it finishes its animation first";
}

}  // namespace
