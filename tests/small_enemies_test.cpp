// The small enemies every stage shares, spawned on a headless start and flown
// through the enemy and bullet managers to their cull or their death.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "core/startup.h"
#include "tests/test_support.h"

namespace {

// Positions are fixed-point, 1024 units to the pixel.
constexpr int32_t P = 1024;

// Compares addresses and does not read the record asked about, so it can be called for one the
// manager has already taken out of the list.
bool Contains(const EntityList& list, const GameObject* record) {
  for (const GameObject* r = list.head; r; r = r->next)
    if (r == record) return true;
  return false;
}

using testsupport::DrawsBetween;

// What a flight showed.
struct Flight {
  int frames = 0;          // walks until the record left the list
  bool gone = false;
  bool died = false;       // went through state 3
  bool active = false;     // reached state 2
  int draws = 0;
  std::vector<GameObject> fired;  // copies of the bullets it fired, as spawned
};

// Each test gets its own headless start with fixed globals and a fixed random seed, so frame
// counts and numbers of draws repeat. BossStatus must not be 0 here, as that makes enemies die.
class SmallEnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartHeadless());
    Stage = 1;
    Difficulty = 1;
    GameRank = 0;
    BossStatus = 10;
    BossTimer = 5000;
    DeathTimer = 0;
    InvulnerableTimer = 1 << 30;  // flights go through the player untouched
    BulletCancelTimer = 0;
    ScrollSpeed = 512;
    StageFrame = 0;
    Shield = 0;
    Power = 15;
    PlayFieldHalfWidth = 320;
    PlayFieldHalfHeight = 224;
    PlayerList.Clear();
    Player.hitPoints = 3;
    Player.posX = -240 * P;
    Player.posY = 0;
    Player.hitHalfWidth[0] = Player.hitHalfHeight[0] = 6;
    SeedRandom(1);
  }
  void TearDown() override {
    // The lists and popups are emptied while the game is still up; ShutDown comes last.
    for (EntityList* l : {&EnemyList, &EnemyBulletList, &DebrisList, &FlashList, &ItemList})
      l->Clear();
    PopupList.FreeAll();
    ShutDown();
  }

  GameObject* Spawn(int32_t kind, int32_t xPx, int32_t yPx, int32_t param) {
    GameObject* e = SpawnEnemy(kind, &EnemyList, xPx * P, yPx * P, param);
    // EXPECT, because a fatal gtest check cannot be used in a function that returns a value.
    EXPECT_NE(e, nullptr);
    return e;
  }

  // One frame of the managers that matter here. The bullets an enemy fired
  // in it are the ones still new after the enemy manager.
  void Frame(Flight* flight) {
    // A new bullet shows state 1 only until the bullet manager has run, so the copying has to sit
    // between the two managers. A null flight skips it.
    GlobalEnemyManager.Update();
    if (flight) {
      for (GameObject* b = EnemyBulletList.head; b; b = b->next)
        if (b->state == 1) flight->fired.push_back(*b);
    }
    GlobalEnemyBulletManager.Update();
    ++StageFrame;
  }

  // Runs frames until e has left EnemyList or the limit is reached; in the second case gone stays
  // false and frames ends at limit + 1. The state of e is read only after Contains has found it,
  // and draws covers the whole flight.
  Flight Fly(GameObject* e, int limit, const std::function<void(GameObject*)>& each = nullptr) {
    Flight f;
    const uint32_t start = RandomState();
    for (f.frames = 1; f.frames <= limit; ++f.frames) {
      Frame(&f);
      if (!Contains(EnemyList, e)) {
        f.gone = true;
        break;
      }
      if (e->state == 2) f.active = true;
      if (e->state == 3) f.died = true;
      if (each) each(e);
    }
    f.draws = DrawsBetween(start, RandomState());
    return f;
  }

  testsupport::GameFolder folder{false};
};

// One flight per row. The two stream rows differ only in difficulty: the same craft holds its fire
// on NORMAL and shoots on HARD. bulletKind is compared only where fires is true, so the -1 entries
// are not used.
TEST_F(SmallEnemyTest, EveryKindFliesItsScriptAndLeavesByTheCullOrItsOwnEnd) {
  struct Case {
    const char* what;
    int32_t kind, stage, difficulty, x, y, param;
    bool fires, dies;   // fires on its own; ends itself (the puffs)
    int draws;
    int32_t bulletKind;
  } cases[] = {
      {"dive", 3, 1, 1, 200, -250, 3, false, false, 0, -1},
      {"stream, NORMAL", 3, 2, 1, 350, 0, 200, false, false, 0, -1},
      {"stream, HARD", 3, 2, 2, 350, 0, 200, true, false, 0, 1},
      {"orbiter", 4, 1, 3, 340, -100, 0, false, false, 0, -1},
      {"homing", 5, 1, 1, 340, 50, 512, false, false, 0, -1},
      {"exhaust flash", 6, 1, 1, 0, 0, 0, false, true, 1, -1},
      {"swooper, stage 1", 7, 1, 1, 340, -50, 512, true, false, 0, 0},
      {"swooper, stage 2", 7, 2, 2, 340, -50, 512, true, false, 1, 0},
      {"smoke puff", 9, 5, 1, 0, 0, 0, false, true, 1, -1},
      {"heavy", 12, 1, 1, 340, 0, 200, true, false, 0, 2},
      {"turret, NORMAL", 13, 1, 1, 340, 100, 512, true, false, 0, 21},
      {"turret, INSANE", 13, 1, 3, 340, 100, 512, true, false, 0, 21},
      {"spinner", 14, 1, 0, 340, 0, 7, true, false, 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage = c.stage;
    Difficulty = c.difficulty;
    GameObject* e = Spawn(c.kind, c.x, c.y, c.param);
    const Flight f = Fly(e, 4000);
    EXPECT_TRUE(f.gone) << "still there after " << f.frames << " frames";
    EXPECT_EQ(f.died, c.dies);
    EXPECT_EQ(f.active, !c.dies) << "crafts go active, puffs straight to their end";
    EXPECT_EQ(f.draws, c.draws);
    EXPECT_EQ(!f.fired.empty(), c.fires);
    if (c.fires) {
      EXPECT_EQ(f.fired.front().kind, c.bulletKind);
    }
    // The rows share one start, so leftovers of this flight would still be there in the next.
    EnemyBulletList.Clear();
    DebrisList.Clear();
  }
}

TEST_F(SmallEnemyTest, PuffsLiveTheirCountedFramesAndCannotBeTouched) {
  // With invulnerability off and the puff on the player's own position, a touch would cost a hit
  // point.
  InvulnerableTimer = 0;
  struct Case {
    int32_t kind, stage, frames;
  } cases[] = {{6, 1, 22}, {6, 3, 22}, {6, 4, 11}, {6, 7, 11}, {9, 1, 32}, {9, 6, 32}};
  for (const Case& c : cases) {
    Stage = c.stage;
    GameObject* puff = Spawn(c.kind, Player.posX / P, 0, 0);
    Frame(nullptr);
    EXPECT_EQ(puff->scalePercent, 98);
    EXPECT_EQ(puff->state, 3);
    const Flight f = Fly(puff, 100);
    // One frame ran before Fly, hence the + 1: for kind 6 in stage 1, that one and 21 in Fly make
    // 22.
    EXPECT_EQ(f.frames + 1, c.frames) << "kind " << c.kind << " stage " << c.stage;
    EXPECT_EQ(Player.hitPoints, 3);
  }
}

TEST_F(SmallEnemyTest, APuffBeyondTheCullRestartsAndDrawsEveryWalk) {
  // 500 px lies beyond the field's half width of 320. Each walk puts the puff back to state 0
  // instead of removing it, and so costs one draw again.
  GameObject* puff = Spawn(9, 500, 0, 0);
  for (int n = 0; n < 5; ++n) {
    const uint32_t before = RandomState();
    Frame(nullptr);
    ASSERT_TRUE(Contains(EnemyList, puff));
    EXPECT_EQ(puff->state, 0);
    EXPECT_EQ(DrawsBetween(before, RandomState()), 1);
  }
  EXPECT_EQ(puff->age, 5) << "its age keeps counting through the restarts";
}

TEST_F(SmallEnemyTest, EveryCraftDiesInTwoFramesWithItsDrawsAndKindFourFiresItsRing) {
  struct Case {
    int32_t kind, param, draws;
  } cases[] = {{3, 200, 18}, {4, 0, 18}, {5, 512, 18}, {7, 512, 18},
               {12, 200, 66}, {13, 512, 18}, {14, 1, 66}};
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    GameObject* e = Spawn(c.kind, 300, 0, c.param);
    for (int n = 0; n < 20; ++n) Frame(nullptr);
    ASSERT_TRUE(Contains(EnemyList, e));
    EnemyBulletList.Clear();
    DestroyEnemy(&Player, e, &PopupList);  // as a shot does
    // Saved now, because the record is out of the list by the time the ring is compared.
    const int32_t x = e->posX, y = e->posY;
    // Taken after DestroyEnemy, so only the dying frames count. Both draw checks measure from
    // here: 0 after the first frame, the full number after the second.
    const uint32_t before = RandomState();
    Frame(nullptr);
    ASSERT_TRUE(Contains(EnemyList, e));
    EXPECT_EQ(e->collidable, 1);
    EXPECT_EQ(DrawsBetween(before, RandomState()), 0) << "the first dying frame draws nothing";
    Flight f;
    Frame(&f);
    EXPECT_FALSE(Contains(EnemyList, e)) << "gone after its second dying frame";
    EXPECT_EQ(DrawsBetween(before, RandomState()), c.draws);
    if (c.kind == 4) {
      // Six directions a sixth of 1024 apart, starting half a step round: 85.33, 256, 426.67,
      // 597.33, 768 and 938.67, rounded to the nearest.
      const int32_t ring[6] = {85, 256, 427, 597, 768, 939};
      ASSERT_EQ(f.fired.size(), 6u);
      for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(f.fired[i].kind, 0);
        EXPECT_EQ(f.fired[i].angle, ring[i]);
        EXPECT_EQ(f.fired[i].posX, x);
        EXPECT_EQ(f.fired[i].posY, y - 9 * P);
        EXPECT_EQ(f.fired[i].speed, 1200 * 32 / 18);
      }
    } else {
      EXPECT_TRUE(f.fired.empty());
    }
    DebrisList.Clear();
  }
}

TEST_F(SmallEnemyTest, AnOrbiterFiresItsRingAlsoWhenTheBeatenBossKillsIt) {
  Difficulty = 2;
  GameObject* e = Spawn(4, 300, 0, 0);
  for (int n = 0; n < 10; ++n) Frame(nullptr);
  EnemyBulletList.Clear();
  // Boss status 0 kills the craft inside the enemy manager, which takes a walk of its own;
  // DestroyEnemy, called between frames, leaves only the two dying ones.
  BossStatus = 0;
  Flight f = Fly(e, 10);
  EXPECT_TRUE(f.gone);
  EXPECT_EQ(f.frames, 3) << "made dying in one walk, two dying frames after";
  ASSERT_EQ(f.fired.size(), 6u);
  // 2000 * 32 / 17 = 3764 in integers, against 1200 * 32 / 18 = 2133 on NORMAL.
  EXPECT_EQ(f.fired[0].speed, 2000 * 32 / 17) << "faster on HARD";
}

TEST_F(SmallEnemyTest, ADiveCraftSpawnedBehindThePlayerComesFromTheRight) {
  Player.posX = 100 * P;
  // The player at 100 px is past the spawn point at 50, so position and parameter are replaced:
  // the craft starts at 380 px with parameter 6, and 40 * 6 - 244 = -4.
  GameObject* e = Spawn(3, 50, -200, 150);  // a stream parameter, but the player is past
  Frame(nullptr);
  EXPECT_EQ(e->posX, 380 * P);
  EXPECT_EQ(e->work5, -4 * P) << "parameter 6: turning height 40 x 6 - 244 px";
  EXPECT_EQ(e->angle, 384);
  EXPECT_EQ(e->speed, 64);
  EXPECT_EQ(e->work0, 0);

  // A stream craft facing a player at x >= 200 px comes in at the player's height.
  Player.posX = 250 * P;
  Player.posY = 77 * P;
  Difficulty = 3;
  // 340 px is still right of the player at 250, so this one stays a stream craft; its height of
  // -100 gives way to the player's 77. Its angle may lie up to 128 either side of 512, straight
  // left.
  GameObject* s = Spawn(3, 340, -100, 100);
  Frame(nullptr);
  EXPECT_EQ(s->posY, 77 * P);
  EXPECT_EQ(s->work0, 3);
  EXPECT_EQ(s->speed, 32);
  EXPECT_EQ(s->subSpriteKind[0], 3) << "the gun is shown on HARD and INSANE";
  EXPECT_GE(s->angle, 384);
  EXPECT_LE(s->angle, 640);
}

TEST_F(SmallEnemyTest, TheHeavyCraftFiresOnlyInsideTheFieldAndAtMostThreePairsWhenBackingOff) {
  Difficulty = 3;  // the shortest intervals: the cap on the back-off pairs is what stops it
  Player.posX = -100 * P;
  GameObject* e = Spawn(12, 330, 0, 120);
  int phase0Pairs = 0, phase1Pairs = 0;
  bool turnedAway = false;
  for (int n = 0; n < 4000; ++n) {
    Flight one;
    Frame(&one);
    if (!Contains(EnemyList, e)) break;
    // Looked at before frames without shots are skipped; nothing is fired in this phase, so
    // further down it would go unseen.
    if (e->work0 == 2) turnedAway = true;
    if (one.fired.empty()) continue;
    ASSERT_EQ(one.fired.size(), 2u);
    EXPECT_EQ(one.fired[0].kind, 2);
    EXPECT_EQ(one.fired[0].angle, e->angle);
    EXPECT_EQ(one.fired[0].speed, 2800 * 32 / 16);
    if (e->work0 == 0) {
      ++phase0Pairs;
      // 20 px inside the field's half sizes of 320 and 224.
      EXPECT_LE(std::abs(e->posX), 300 * P);
      EXPECT_LE(std::abs(e->posY), 204 * P);
    } else {
      EXPECT_EQ(e->work0, 1) << "no fire once it turns away";
      ++phase1Pairs;
    }
  }
  EXPECT_FALSE(Contains(EnemyList, e));
  EXPECT_TRUE(turnedAway);
  EXPECT_GT(phase0Pairs, 0);
  EXPECT_EQ(phase1Pairs, 3);
}

TEST_F(SmallEnemyTest, SpinnersTurnByTheirParityAndFireAtRightAnglesToTheirFacing) {
  for (int32_t param : {1, 2}) {
    GameObject* e = Spawn(14, 300, 0, param);
    Frame(nullptr);
    Frame(nullptr);
    // The facing is 512 after the first frame, then turns 10 steps a frame, down for an odd
    // parameter and up for an even one.
    EXPECT_EQ(e->angle, param % 2 ? 502 : 522);
    Frame(nullptr);
    EXPECT_EQ(e->angle, param % 2 ? 492 : 532);
    Flight f = Fly(e, 200);
    ASSERT_GE(f.fired.size(), 2u);
    // Bullets are taken two at a time. WrapAngle turns a difference of -512 into 512, so the order
    // within a pair does not matter.
    for (size_t i = 0; i + 1 < f.fired.size(); i += 2) {
      EXPECT_EQ(f.fired[i].kind, 12);
      EXPECT_EQ(WrapAngle(f.fired[i + 1].angle - f.fired[i].angle), 512) << "opposite";
    }
    EnemyList.Clear();
    EnemyBulletList.Clear();
  }
}

TEST_F(SmallEnemyTest, ASwoopersSweepFiresItsMiddleShotOnlyOnEasyAndNormal) {
  for (int32_t difficulty : {0, 2}) {
    Difficulty = difficulty;
    Player.posX = -240 * P;
    Player.posY = 40 * P;
    GameObject* e = Spawn(7, 340, -60, 512);
    std::vector<int32_t> aims;  // the sweep's aim, read when each shot leaves
    std::vector<int32_t> angles;
    std::vector<int32_t> steps;
    for (int n = 0; n < 600 && Contains(EnemyList, e); ++n) {
      Flight one;
      Frame(&one);
      // Leaves before work5 and work1 are read from a craft that is out of the list; shots from
      // that last frame are not counted.
      if (!Contains(EnemyList, e)) break;
      for (const GameObject& b : one.fired) {
        aims.push_back(e->work5);
        angles.push_back(b.angle);
        // work1 has already moved on when it is read here, and 0 counts as step 6.
        steps.push_back(e->work1 == 0 ? 6 : e->work1);  // after the step that fired
      }
    }
    ASSERT_FALSE(angles.empty()) << difficulty;
    for (size_t i = 0; i < angles.size(); ++i) {
      EXPECT_GE(aims[i], 512);
      EXPECT_LE(aims[i], 640);
      const int32_t offset = angles[i] - aims[i];
      if (difficulty < 2) {
        EXPECT_EQ(offset, 0) << "straight at where the player was";
      } else {
        // Steps 2, 4 and 6 give (2 - 4) * 32 = -64, then 0 and +64.
        EXPECT_EQ(offset, (steps[i] - 4) * 32) << "shots at -64, 0 and +64";
      }
    }
    EnemyList.Clear();
    EnemyBulletList.Clear();
  }
}

}  // namespace
