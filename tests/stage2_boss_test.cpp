// The stage-2 boss: its entry from above, the attack cycle the multi-gun
// drives, the transformation below a third of the core's hit points (which
// parts die, which appear, what becomes shootable), the transformed core's
// volleys, and whole fights to its death on every difficulty, twice alike.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "core/startup.h"
#include "core/state_hash.h"
#include "tests/boss_test_support.h"
#include "tests/test_support.h"

using namespace bosstest;

namespace {

const char* const DifficultyNames[4] = {"Easy", "Normal", "Hard", "Insane"};

// As the stage-2 timeline sends it: above the field.
GameObject* SpawnStage2Boss() { return SpawnBigObject(1, &BigEnemyList, 80 * P, -360 * P, 512); }

struct FightLog {
  int arrived = -1;
  int32_t arrivedX = 0, arrivedY = 0;
  std::vector<int32_t> phases;  // the body's attack phase, each time it changes
  int transformStart = -1;
  int transformed = -1;
  int gunsGone = -1;
  int bodyDying = -1;
  int32_t bossTimerAtDeath = 0;
  int bodyGone = -1;
  int32_t rightmostFollowX = -1000 * P;
  std::vector<uint64_t> hashes;
  SpawnTally beforeTransformation, afterTransformation;
};

// A whole fight from the timeline's spawn to the body's removal, the player
// holding SHOT at the centre line.
FightLog Fight(int32_t difficulty) {
  StartStage(2, difficulty);
  FightLog log;
  HoldShot(true);
  GameObject* body = SpawnStage2Boss();
  int32_t phase = -1;
  for (int frame = 1; frame <= 6000; ++frame) {
    // Kept from harm (invulnerable, without the blink and with full control).
    InvulnerableTimer = 2;
    RunPlayFrame(log.transformStart < 0 ? &log.beforeTransformation : &log.afterTransformation);
    if (frame % 50 == 0) log.hashes.push_back(HashGameState());
    if (BigEnemyList.head == nullptr) {
      log.bodyGone = frame;
      break;
    }
    if (body->work5 != phase) {
      phase = body->work5;
      log.phases.push_back(phase);
    }
    if (log.arrived < 0 && body->work0 == 1) {
      log.arrived = frame;
      log.arrivedX = body->posX;
      log.arrivedY = body->posY;
    }
    if (body->work0 == 1 && body->state == 2) {
      log.rightmostFollowX = std::max(log.rightmostFollowX, body->posX);
    }
    if (log.transformStart < 0 && body->work6 == 1) log.transformStart = frame;
    if (log.transformed < 0 && body->work6 >= 2) log.transformed = frame;
    if (log.gunsGone < 0 && log.transformStart > 0 && !FindKind(6) && !FindKind(7) &&
        !FindKind(8)) {
      log.gunsGone = frame;
    }
    if (log.bodyDying < 0 && body->state == 3) {
      log.bodyDying = frame;
      log.bossTimerAtDeath = BossTimer;
    }
  }
  log.hashes.push_back(HashGameState());
  HoldShot(false);
  return log;
}

std::set<int32_t> Kinds(const std::map<int32_t, int>& tally) {
  std::set<int32_t> out;
  for (const auto& [kind, n] : tally) out.insert(kind);
  return out;
}

class Stage2BossFight : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::StartHeadless()); }
  void TearDown() override {
    SetUpGame();
    ShutDown();
    Stage = 0;
  }
  testsupport::GameFolder folder{false};
};

TEST_P(Stage2BossFight, CyclesTransformsAndDiesTheSameWayTwice) {
  const int32_t difficulty = GetParam();
  const bool hard = difficulty >= 2;
  const FightLog first = Fight(difficulty);

  // It drops in from above, down and to the right, and stops in the field.
  EXPECT_EQ(first.arrived, 150 - 1);
  EXPECT_GT(first.arrivedY, 0);
  EXPECT_GT(first.arrivedX, 80 * P);
  EXPECT_LE(first.rightmostFollowX, 290 * P) << "never right of 290 px while it follows";
  // The multi-gun's cycle, 1, 2, 3, 1, ... until the transformation; from its
  // end on the boss stays in phase 1.
  ASSERT_GE(first.phases.size(), 5u);
  EXPECT_EQ(first.phases[0], 0);
  for (size_t i = 1; i < first.phases.size(); ++i) {
    EXPECT_GE(first.phases[i], 1);
    EXPECT_LE(first.phases[i], 3);
  }
  EXPECT_EQ(std::vector<int32_t>(first.phases.begin(), first.phases.begin() + 5),
            (std::vector<int32_t>{0, 1, 2, 3, 1}));
  EXPECT_EQ(first.phases.back(), 1);
  // The transformation: the three guns die at once; 56 frames of turning and
  // holding and up to 24 of new frames later the core has its new shape.
  ASSERT_GT(first.transformStart, first.arrived);
  EXPECT_LE(first.gunsGone, first.transformStart + 2);
  EXPECT_GE(first.transformed - first.transformStart, 57);
  EXPECT_LE(first.transformed - first.transformStart, 57 + 24);
  // Its death through the life cycle, before the time ran out.
  ASSERT_GT(first.bodyDying, first.transformed);
  EXPECT_GT(first.bossTimerAtDeath, 0);
  EXPECT_EQ(first.bodyGone, first.bodyDying + 81);
  EXPECT_EQ(BossStatus, 0);
  EXPECT_EQ(EnemyBulletList.head, nullptr) << "cancelled during the death sequence";

  // Before: the multi-gun's streams (kind 28; 4 also on HARD), the gun's
  // volleys (37, or the lobs 30 on HARD), the core's energy balls (31) and
  // long beam (32), the launcher's missiles. After: the core's new volleys
  // (2, or 33 and 34 on HARD) and the long cannon's shells (36). Nothing of a
  // kind no bullet behaviour serves.
  EXPECT_EQ(Kinds(first.beforeTransformation.bullets),
            hard ? (std::set<int32_t>{4, 28, 30, 31, 32}) : (std::set<int32_t>{28, 31, 32, 37}));
  EXPECT_EQ(Kinds(first.beforeTransformation.enemies), std::set<int32_t>{28});
  EXPECT_EQ(first.beforeTransformation.enemies.at(28) % 3, 0) << "three missiles a salvo";
  EXPECT_EQ(Kinds(first.afterTransformation.bullets),
            hard ? (std::set<int32_t>{33, 34, 36}) : (std::set<int32_t>{2, 36}));
  EXPECT_TRUE(first.afterTransformation.enemies.empty());

  const FightLog second = Fight(difficulty);
  EXPECT_EQ(second.bodyGone, first.bodyGone);
  EXPECT_EQ(second.hashes, first.hashes);
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, Stage2BossFight, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           return std::string(DifficultyNames[info.param]);
                         });

class Stage2Boss : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartHeadless());
    StartStage(2, 1);
  }
  void TearDown() override {
    SetUpGame();
    ShutDown();
    Stage = 0;
  }

  GameObject* BossInPlace() {
    GameObject* body = SpawnStage2Boss();
    while (body->work0 == 0) RunFrame();
    return body;
  }

  // Bullets of a kind spawned by one frame.
  static std::vector<GameObject*> NewBullets(int32_t kind, const GameObject* lastBefore) {
    std::vector<GameObject*> out;
    for (GameObject* r = lastBefore ? lastBefore->next : EnemyBulletList.head; r; r = r->next) {
      if (r->kind == kind) out.push_back(r);
    }
    return out;
  }

  testsupport::GameFolder folder{false};
};

struct PhaseRecord {
  int updates = 0;
  int gunSeries = 0;               // volley series the gun started
  std::map<int32_t, int> bullets;  // by kind
  std::set<int> volleySizes28;     // multi-gun frames: bullets of kind 28 per frame
  int missiles = 0;
  int hatchOpen = 0;               // updates with the multi-gun's hatch drawn open
};

// Each phase of the first cycle has its own guns: the gun's six volleys in
// phase 1, the core's energy balls in phase 2, the launcher's missiles and the
// core's long beam in phase 3; the multi-gun fires in all three but, on EASY,
// not in phase 1.
TEST_F(Stage2Boss, EachPhaseOfTheCycleBringsItsOwnGuns) {
  for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
    SCOPED_TRACE(DifficultyNames[difficulty]);
    StartStage(2, difficulty);
    GameObject* body = BossInPlace();
    const GameObject* multiGun = FindKind(8);
    const GameObject* gun = FindKind(6);
    std::map<int32_t, PhaseRecord> phases;
    int cycles = 0;
    int32_t previous = body->work5;
    for (int f = 0; f < 6000 && cycles < 2; ++f) {
      const GameObject* last = EnemyBulletList.tail;
      const int32_t series = gun->work0;
      const int missilesBefore = CountKind(EnemyList, 28);
      const int32_t phase = body->work5;
      RunFrame();
      PhaseRecord& r = phases[phase];
      ++r.updates;
      for (const GameObject* b = last ? last->next : EnemyBulletList.head; b; b = b->next) {
        r.bullets[b->kind] += 1;
      }
      r.missiles += CountKind(EnemyList, 28) - missilesBefore;
      if (series != 1 && gun->work0 == 1) ++r.gunSeries;
      if (multiGun->animFrame > 0) ++r.hatchOpen;
      if (previous == 3 && body->work5 == 1) ++cycles;
      previous = body->work5;
    }
    ASSERT_EQ(cycles, 2);
    const bool hard = difficulty >= 2;
    PhaseRecord& one = phases[1];
    PhaseRecord& two = phases[2];
    PhaseRecord& three = phases[3];
    // Phase 1: two multi-gun attacks, the third start ends it.
    if (difficulty == 0) {
      EXPECT_EQ(one.bullets.count(28) + one.bullets.count(4), 0u) << "silent on EASY";
      EXPECT_EQ(one.hatchOpen, 0) << "its hatch stays shut";
    } else {
      EXPECT_GT(one.bullets[28] + one.bullets[4], 0);
    }
    // The gun starts its volley series only in phase 1 (on EASY its interval
    // is longer than the phase); one may run on into phase 2.
    if (difficulty > 0) {
      EXPECT_GT(one.gunSeries, 0);
    }
    EXPECT_EQ(two.gunSeries + three.gunSeries, 0);
    const int gunBullets = one.bullets[hard ? 30 : 37] + two.bullets[hard ? 30 : 37];
    EXPECT_EQ(gunBullets % 3, 0) << "volleys of three";
    EXPECT_EQ(three.bullets.count(hard ? 30 : 37), 0u);
    // Phase 2: 400 updates of multi-gun count, attacks from 181 on, and the
    // core's energy balls from its second interval on.
    EXPECT_GE(two.updates, 2 * 400);
    EXPECT_LE(two.updates, 2 * 401);
    EXPECT_GT(two.bullets[31], 0);
    EXPECT_EQ(one.bullets.count(31) + three.bullets.count(31), 0u);
    // Phase 3: no new multi-gun attack; the launcher's missiles and one beam.
    EXPECT_GT(three.missiles, 0);
    EXPECT_EQ(three.missiles % 3, 0);
    EXPECT_EQ(one.missiles + two.missiles, 0);
    EXPECT_EQ(three.bullets[32], 2) << "one long beam a phase 3";
    EXPECT_GE(three.updates, 2 * 320);
  }
}

TEST_F(Stage2Boss, TheTransformationTriggersOnceBelowAThirdAndChangesWhatCanBeHit) {
  GameObject* body = BossInPlace();
  GameObject* core = FindKind(2);
  GameObject* cannon = FindKind(5);
  std::vector<GameObject*> arms = {FindKind(3), FindKind(4)};
  EXPECT_EQ(cannon->scalePercent, 98) << "the long cannon cannot be hit before";
  EXPECT_EQ(arms[0]->subSpriteKind[0], 0) << "the arms are hidden";
  core->hitPoints = 8000;  // 24000 / 3: not below
  RunFrame();
  EXPECT_EQ(body->work6, 0);
  core->hitPoints = 7999;
  RunFrame();
  EXPECT_EQ(body->work6, 1);
  EXPECT_EQ(core->scalePercent, 98) << "shots pass through while it transforms";
  EXPECT_EQ(core->subSpriteKind[0], 0);
  for (int32_t kind : {6, 7, 8}) EXPECT_EQ(FindKind(kind)->state, 3) << kind;
  RunFrame();
  RunFrame();
  for (int32_t kind : {6, 7, 8}) EXPECT_EQ(FindKind(kind), nullptr) << kind;
  // A quarter turn in 16 frames (the trigger's included), held for 40 more,
  // snapped back.
  EXPECT_EQ(core->angle, 512 - 3 * 16);
  for (int i = 0; i < 13; ++i) RunFrame();
  EXPECT_EQ(core->angle, 256);
  int held = 0;
  while (core->animFrame == 0 && held < 100) {
    EXPECT_EQ(core->angle, 256);
    RunFrame();
    ++held;
  }
  EXPECT_EQ(held, 40);
  EXPECT_EQ(core->angle, 512);
  int frames = 0;
  while (body->work6 == 1 && frames < 40) {
    EXPECT_EQ(core->scalePercent, 98);
    RunFrame();
    ++frames;
  }
  EXPECT_LE(frames, 24);
  EXPECT_EQ(body->work6, 2);
  EXPECT_EQ(core->animFrame, 7);
  EXPECT_EQ(core->scalePercent, 100);
  EXPECT_EQ(core->subSpriteKind[1], 2);
  EXPECT_EQ(core->hitHalfWidth[0], 70);
  EXPECT_EQ(core->hitOffsetY[1], 129);
  EXPECT_EQ(core->hitHalfHeight[2], 23);
  EXPECT_EQ(body->work5, 1);
  RunFrame();
  EXPECT_EQ(body->work6, 3) << "the body turns 2 into 3";
  // The arms are shown and the long cannon can be shot, for a multiplier.
  for (const GameObject* arm : arms) {
    EXPECT_EQ(arm->animFrame, 1);
    EXPECT_EQ(arm->subSpriteKind[0], arm->kind);
    EXPECT_EQ(arm->subSpriteKind[1], arm->kind);
  }
  EXPECT_EQ(cannon->scalePercent, 100);
  EXPECT_EQ(cannon->scoreMultiplier, 8);
  // Shot down, it pays half its 12000 hit points as a boss part, and the
  // body smokes from then on.
  const int32_t multiplier = cannon->scoreMultiplier;
  const int32_t scoreBefore = Score;
  cannon->hitPoints = -1;
  DestroyBigObject(&Player, &ItemList, cannon, &PopupList);
  EXPECT_EQ(Score - scoreBefore, 6000 * 4 * multiplier);
  RunFrame();  // its first dying update clears its slot, after the body's
  int puffs = 0;
  for (int f = 0; f < 60; ++f) {
    const GameObject* last = DebrisList.tail;
    RunFrame();
    for (const GameObject* r = last ? last->next : DebrisList.head; r; r = r->next) {
      if (r->kind != 4) continue;
      ++puffs;
      EXPECT_EQ(r->posX, body->posX - 3 * P);
      EXPECT_EQ(r->posY, body->posY - 4 * P);
    }
  }
  EXPECT_EQ(puffs, 10);
  // Once is enough: lower hit points do not start it again.
  core->hitPoints = 100;
  RunFrame();
  EXPECT_EQ(body->work6, 3);
  EXPECT_EQ(core->animFrame, 7);
}

// Transformed, the core is quiet for 300 updates; then its rounds of five
// volleys come twice as often once the long cannon is gone.
TEST_F(Stage2Boss, TheTransformedCoreWaitsThenFiresTwiceAsOftenWithoutTheCannon) {
  auto volleysIn600Frames = [this](bool destroyCannon, std::vector<int>* sizes) {
    StartStage(2, 1);
    GameObject* body = BossInPlace();
    GameObject* core = FindKind(2);
    core->hitPoints = 7999;
    while (body->work6 < 2) RunFrame();
    if (destroyCannon) {
      GameObject* cannon = FindKind(5);
      cannon->hitPoints = -1;
      DestroyBigObject(&Player, &ItemList, cannon, &PopupList);
    }
    int quiet = 0;
    while (true) {
      const GameObject* last = EnemyBulletList.tail;
      RunFrame();
      if (!NewBullets(2, last).empty()) break;
      ++quiet;
    }
    EXPECT_GT(core->work5, 300) << "quiet for 300 updates";
    EXPECT_LE(core->work5, 300 + FireIntervalB(48));
    EXPECT_GE(quiet, 300);
    int volleys = 1;
    for (int f = 0; f < 600; ++f) {
      const GameObject* last = EnemyBulletList.tail;
      RunFrame();
      const std::vector<GameObject*> v = NewBullets(2, last);
      if (v.empty()) continue;
      ++volleys;
      if (sizes) sizes->push_back(static_cast<int>(v.size()));
    }
    return volleys;
  };
  std::vector<int> sizes;
  const int withCannon = volleysIn600Frames(false, &sizes);
  const int without = volleysIn600Frames(true, nullptr);
  EXPECT_GE(withCannon, 8);
  EXPECT_NEAR(without, 2 * withCannon, 3);
  // Rounds of 6, 4, 6, 4, 6 (the first one counted before).
  ASSERT_GE(sizes.size(), 7u);
  const std::vector<int> rounds = {4, 6, 4, 6, 6, 4, 6};
  EXPECT_EQ(std::vector<int>(sizes.begin(), sizes.begin() + 7), rounds);
}

}  // namespace
