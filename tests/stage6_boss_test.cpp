// The stage-6 boss: the core's fixed cycle and the phase word it writes, the
// gun holding the body, the arm's shells, its destruction and its wreck, the
// last phase, the mine fans, and a whole fight on every difficulty the same
// way twice; and the missile controller of the twin section.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "core/startup.h"
#include "core/state_hash.h"
#include "tests/big_object_field.h"
#include "tests/boss_test_support.h"
#include "tests/test_support.h"

using namespace bosstest;

namespace {

const char* const DifficultyNames[4] = {"Easy", "Normal", "Hard", "Insane"};

constexpr int32_t ArmSlot = 2;

GameObject* SpawnStage6Boss() { return SpawnBigObject(1, &BigEnemyList, 500 * P, 0, 512); }

bool InList(const GameObject* r) {
  for (const GameObject* o = BigEnemyList.head; o; o = o->next) {
    if (o == r) return true;
  }
  return false;
}

class Stage6Boss : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartHeadless());
    StartStage(6, 1);
  }
  void TearDown() override {
    ShutDown();
    flow.Restore();
  }

  // Runs the boss walk until the core's age is `age`.
  static void RunToCoreAge(const GameObject* core, int32_t age) {
    for (int f = 0; f < 10000 && core->age != age; ++f) RunFrame();
    ASSERT_EQ(core->age, age);
  }

  // Shoots a part down and lets it finish dying.
  static void ShootDown(GameObject* part) {
    part->hitPoints = -1;
    DestroyBigObject(&Player, &ItemList, part, &PopupList);
    RunFrame();
    RunFrame();
  }

  testsupport::SavedFlow flow;
  testsupport::GameFolder folder{false};
};

TEST_F(Stage6Boss, TheCoresCycleWritesThePhaseWordEveryUpdate) {
  GameObject* body = SpawnStage6Boss();
  RunFrame();
  GameObject* core = FindKind(2);
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(Count(BigEnemyList), 6) << "the body and its five parts";
  std::map<int32_t, int32_t> phaseAt;  // core age -> the body's phase word after it
  for (int f = 0; f < 2100; ++f) {
    RunFrame();
    phaseAt[core->age] = body->work6;
  }
  // 181 updates of phase 0, 599 of phase 1, 151 of phase 0, 949 late ones.
  const std::map<int32_t, int32_t> expected = {
      {1, 0},    {180, 0},  {181, 1},  {779, 1},  {780, 0},
      {930, 0},  {931, 2},  {1879, 2}, {1880, 0}, {2060, 0}, {2061, 1},
  };
  for (const auto& [age, phase] : expected) EXPECT_EQ(phaseAt[age], phase) << "core age " << age;
  int changes = 0;
  for (auto it = std::next(phaseAt.begin()); it != phaseAt.end(); ++it)
    changes += it->second != std::prev(it)->second;
  EXPECT_EQ(changes, 5);
}

TEST_F(Stage6Boss, TheArmsShellsItsWreckAndTheLastPhase) {
  GameObject* body = SpawnStage6Boss();
  RunFrame();
  GameObject* core = FindKind(2);
  GameObject* arm = FindKind(4);
  // Late in the first cycle with the arm: phase 2, the arm level, launching.
  RunToCoreAge(core, 1100);
  EXPECT_EQ(body->work6, 2);
  EXPECT_EQ(arm->angle, 512);
  std::vector<int32_t> recoil;
  std::vector<size_t> launchedAt;
  int shells = 0;
  for (int f = 0; f < 200; ++f) {
    const int32_t startX = arm->posX, startY = arm->posY;
    const GameObject* last = EnemyList.tail;
    RunFrame();
    recoil.push_back(arm->posX - body->posX - arm->anchorX);
    for (const GameObject* r = last ? last->next : EnemyList.head; r; r = r->next) {
      ASSERT_EQ(r->kind, 30);
      ++shells;
      EXPECT_EQ(r->posX, startX - 141 * P);
      EXPECT_EQ(r->posY, startY + 24 * P);
      EXPECT_EQ(r->angle, 512);
      EXPECT_EQ(arm->work5, 8192) << "an 8 px recoil to the right";
      launchedAt.push_back(recoil.size() - 1);
    }
  }
  EXPECT_GE(shells, 200 / FireIntervalC(80));
  EXPECT_LE(shells, 200 / FireIntervalC(80) + 1);
  // The recoil shows from the next update on and runs back at 1 px an update.
  ASSERT_FALSE(launchedAt.empty());
  const size_t at = launchedAt.front();
  ASSERT_LT(at + 8, recoil.size());
  for (int32_t k = 1; k <= 8; ++k) EXPECT_EQ(recoil[at + k], (8 - k) * P) << k;

  // Destroying the arm pays half its hit points times the kill factor and
  // multiplier; its wreck stays on the body, harmless.
  const int32_t scoreBefore = Score;
  const int32_t multiplier = arm->scoreMultiplier;
  ShootDown(arm);
  EXPECT_EQ(Score - scoreBefore, 6000 * DifficultyTable[1].killScoreFactor * multiplier);
  EXPECT_EQ(body->partTable[ArmSlot], 0);
  EXPECT_EQ(arm->state, 4);
  EXPECT_EQ(arm->animFrame, 1);
  EXPECT_EQ(arm->scalePercent, 98);
  EXPECT_EQ(body->work6, 3);
  for (int f = 0; f < 300; ++f) {
    RunFrame();
    ASSERT_TRUE(InList(arm));
    EXPECT_LE(std::abs(arm->posY - body->posY - arm->anchorY), 4 * P);
    EXPECT_EQ(arm->posX, body->posX + arm->anchorX + arm->work5);
  }

  // Phase 3 sends fans of three mines, alternating sides.
  std::vector<int32_t> mineAngles;
  for (int f = 0; f < 600 && mineAngles.size() < 6; ++f) {
    const GameObject* last = EnemyList.tail;
    RunFrame();
    for (const GameObject* r = last ? last->next : EnemyList.head; r; r = r->next) {
      if (r->kind == 31) mineAngles.push_back(r->angle);
    }
  }
  const std::vector<int32_t> sides[2] = {{90, 1, 936}, {935, 0, 89}};
  ASSERT_EQ(mineAngles.size(), 6u);
  const std::vector<int32_t> first(mineAngles.begin(), mineAngles.begin() + 3);
  const std::vector<int32_t> second(mineAngles.begin() + 3, mineAngles.end());
  EXPECT_TRUE((first == sides[0] && second == sides[1]) || (first == sides[1] && second == sides[0]));

  // Below a quarter of the core's hit points, strictly: the last phase, late
  // in the cycle only.
  core->hitPoints = 6000;
  RunFrame();
  EXPECT_EQ(body->work6, 3);
  core->hitPoints = 5999;
  RunFrame();
  EXPECT_EQ(body->work6, 4);
  RunToCoreAge(core, 1880 + 181);
  EXPECT_EQ(body->work6, 1);
  RunToCoreAge(core, 1880 + 931);
  EXPECT_EQ(body->work6, 4);

  // The core pays nothing; the wreck goes in the update BossStatus falls to
  // 0, and with the core gone the body keeps the phase it last wrote.
  const int32_t scoreAtCore = Score;
  const int32_t lastPhase = body->work6;
  core->hitPoints = -1;
  DestroyBigObject(&Player, &ItemList, core, &PopupList);
  EXPECT_EQ(Score, scoreAtCore);
  while (BossStatus != 0) {
    ASSERT_TRUE(InList(arm));
    RunFrame();
  }
  EXPECT_FALSE(InList(arm));
  EXPECT_EQ(body->state, 3);
  EXPECT_EQ(body->work6, lastPhase);
}

TEST_F(Stage6Boss, TheBodyStandsStillWhileTheGunAttacks) {
  GameObject* body = SpawnStage6Boss();
  RunFrame();
  const GameObject* gun = FindKind(3);
  int held = 0, holds = 0, stoodStill = 0;
  int32_t speedAtHold = 0;
  std::set<int32_t> attacksSeenInPhase[5];
  for (int f = 0; f < 1880; ++f) {
    const int32_t x = body->posX, y = body->posY;
    RunFrame();
    if (gun->work2 > 0) attacksSeenInPhase[body->work6].insert(2);  // sweep
    if (gun->work5 > 0) attacksSeenInPhase[body->work6].insert(5);  // cross
    if (gun->work3 > 0) attacksSeenInPhase[body->work6].insert(3);  // fan
    if (body->work5 == 0) {
      held = 0;
      continue;
    }
    if (held++ == 0) {
      ++holds;
      speedAtHold = body->speed;
    }
    // Slowing by 1 every third update, then standing.
    if (held > 3 * speedAtHold + 3) {
      EXPECT_EQ(body->speed, 0) << "frame " << f;
      EXPECT_EQ(body->posX, x);
      EXPECT_EQ(body->posY, y);
      ++stoodStill;
    }
  }
  EXPECT_GT(holds, 2);
  EXPECT_GT(stoodStill, 50);
  // Sweeps and fans while the body keeps low; crosses and fans late.
  EXPECT_EQ(attacksSeenInPhase[1], (std::set<int32_t>{2, 3}));
  EXPECT_EQ(attacksSeenInPhase[2], (std::set<int32_t>{3, 5}));
}

// A fight with the player holding SHOT in place (kept from harm), to the
// body's removal, on every difficulty, the same way twice.
struct Fight6Log {
  int bodyGone = -1;
  int32_t timerLeft = 0;
  std::set<int32_t> phases;
  std::map<int32_t, int> bullets, enemies;
  std::vector<uint64_t> hashes;
};

Fight6Log Fight6(int32_t difficulty) {
  GameMode = 0;
  WeaponChoice = {0, 0, 0, 0};
  StartStage(6, difficulty);
  Power = 120;  // as a player who has gathered the items of six stages
  Fight6Log log;
  HoldShot(true);
  GameObject* body = SpawnStage6Boss();
  SpawnTally tally;
  for (int frame = 1; frame <= 6000; ++frame) {
    InvulnerableTimer = 2;
    RunPlayFrame(&tally);
    if (frame % 50 == 0) log.hashes.push_back(HashGameState());
    if (BigEnemyList.head == nullptr) {
      log.bodyGone = frame;
      break;
    }
    if (body->state == 2) {
      log.phases.insert(body->work6);
      log.timerLeft = BossTimer;
    }
  }
  log.hashes.push_back(HashGameState());
  log.bullets = tally.bullets;
  log.enemies = tally.enemies;
  HoldShot(false);
  return log;
}

class Stage6BossFight : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::StartHeadless()); }
  void TearDown() override {
    ShutDown();
    flow.Restore();
  }
  testsupport::SavedFlow flow;
  testsupport::GameFolder folder{false};
};

TEST_P(Stage6BossFight, RunsToItsEndTheSameWayTwice) {
  const int32_t difficulty = GetParam();
  const Fight6Log first = Fight6(difficulty);
  ASSERT_GT(first.bodyGone, 0) << "the body went through its death sequence";
  EXPECT_GT(first.timerLeft, 0) << "beaten, not timed out";
  EXPECT_EQ(BossStatus, 0);
  // Into the late part of its cycle, where the arm, once lost, changes it.
  EXPECT_TRUE(first.phases.count(0) && first.phases.count(1) && first.phases.count(2))
      << "it fought its cycle";
  // The core's streams and the gun's sweeps and fans fire in phase 1.
  EXPECT_GT(first.bullets.at(38), 0);
  EXPECT_GT(first.bullets.at(34), 0);
  EXPECT_GT(first.bullets.at(33), 0);
  const Fight6Log second = Fight6(difficulty);
  EXPECT_EQ(second.bodyGone, first.bodyGone);
  EXPECT_EQ(second.hashes, first.hashes);
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, Stage6BossFight, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           return std::string(DifficultyNames[info.param]);
                         });

// --- the missile controller ---------------------------------------------------------------

class MissileController : public bigtest::BigObjectField {
 protected:
  void SetUp() override {
    BigObjectField::SetUp();
    Stage = 6;
  }
  void TearDown() override {
    BigObjectField::TearDown();
    flow.Restore();
  }
  testsupport::SavedFlow flow;
};

TEST_F(MissileController, LaunchesAtThePlayersHeightKeptOffTheTwinsSides) {
  struct Case {
    int32_t upper, lower;  // band timers of the twins
    int32_t playerYPx, launchYPx, period;
  } const cases[] = {
      {8, 8, -200, -60, 160}, {8, 8, 200, 60, 160},   {8, 8, 20, 20, 160},
      {8, 0, 200, 200, 80},   {8, 0, -300, -60, 80},  {0, 8, -200, -200, 80},
      {0, 8, 300, 60, 80},    {0, 0, 300, 224, 80},   {0, 0, -300, -224, 80},
  };
  for (const Case& c : cases) {
    SetUp();
    const std::string where = "bands " + std::to_string(c.upper) + "/" +
                              std::to_string(c.lower) + " player " + std::to_string(c.playerYPx);
    GameObject* controller = Spawn(17, 0, 0, 512);
    Player.posY = c.playerYPx * Px;
    std::vector<int32_t> launchAges;
    for (int f = 0; f < 800; ++f) {
      BandTimers[0] = c.upper;
      BandTimers[4] = c.lower;
      const GameObject* last = EnemyList.tail;
      Frame();
      for (const GameObject* r = last ? last->next : EnemyList.head; r; r = r->next) {
        EXPECT_EQ(r->kind, 28) << where;
        EXPECT_EQ(r->posX, 380 * Px) << where;
        EXPECT_EQ(r->posY, c.launchYPx * Px) << where;
        launchAges.push_back(controller->age);
      }
    }
    EXPECT_EQ(controller->scalePercent, 98) << where << ": never seen, never hit";
    ASSERT_GE(launchAges.size(), 2u) << where;
    for (size_t i = 0; i < launchAges.size(); ++i)
      EXPECT_EQ(launchAges[i] % FireIntervalC(c.period), 0) << where;
    EXPECT_EQ(launchAges[1] - launchAges[0], FireIntervalC(c.period)) << where;
    TearDown();
  }
}

TEST_F(MissileController, LeavesOnceTheSectionIsOver) {
  GameObject* controller = Spawn(17, 0, 0, 512);
  for (int f = 0; f < 10; ++f) Frame();
  MidBossOver = 1;
  Frame();
  EXPECT_FALSE(InList(BigEnemyList, controller));
}

}  // namespace
