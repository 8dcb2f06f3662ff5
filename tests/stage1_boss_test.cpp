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

// When each phase of a fight was first seen (frame numbers, -1 = never).
struct FightLog {
  int arrived = -1;        // the body stopped and follows
  int cannonHold = -1;     // the body stands still while the cannon fires
  int cannonGone = -1;
  int smoke = -1;
  int coreEnraged = -1;    // the body's work5: the core is below a third
  int coreAttack = -1;
  int bodyDying = -1;
  int bodyGone = -1;
  int32_t scoreAtEnd = 0;
  int32_t cannonPay = 0;
  std::vector<uint64_t> hashes;
  SpawnTally spawned;
};

int CountDebrisSmoke() {
  int n = 0;
  for (const GameObject* r = DebrisList.head; r; r = r->next) n += (r->kind == 4) ? 1 : 0;
  return n;
}

// A whole fight from the timeline's spawn to the body's removal.
FightLog Fight(int32_t difficulty) {
  StartStage1(difficulty);
  FightLog log;
  HoldShot(true);
  GameObject* body = SpawnStage1Boss();
  const int32_t factor = DifficultyTable[difficulty].killScoreFactor;
  for (int frame = 1; frame <= 4000; ++frame) {
    const int32_t scoreBefore = Score;
    // A player who never dodges is kept from harm (invulnerable, without the
    // blink and with full control), so that the fight runs to its end.
    InvulnerableTimer = 2;
    RunPlayFrame(&log.spawned);
    if (frame % 50 == 0) log.hashes.push_back(HashGameState());
    if (BigEnemyList.head == nullptr) {
      log.bodyGone = frame;
      break;
    }
    if (Score != scoreBefore) {
      // Only the cannon pays; it is still in the list, dying, multiplier kept.
      const GameObject* cannon = FindKind(6);
      EXPECT_NE(cannon, nullptr);
      EXPECT_EQ(log.cannonPay, 0);
      if (cannon) {
        EXPECT_EQ(Score - scoreBefore, 5600 * factor * cannon->scoreMultiplier);
      }
      log.cannonPay = Score - scoreBefore;
    }
    if (log.arrived < 0 && body->work0 == 1) log.arrived = frame;
    if (log.cannonHold < 0 && body->work6 == 1 && body->speed == 0) log.cannonHold = frame;
    if (log.cannonGone < 0 && body->partTable[2] == 0) log.cannonGone = frame;
    if (log.smoke < 0 && CountDebrisSmoke() > 0) log.smoke = frame;
    if (log.coreEnraged < 0 && body->work5 == 1) log.coreEnraged = frame;
    const GameObject* core = FindKind(2);
    if (log.coreAttack < 0 && core && core->work1 == 1) log.coreAttack = frame;
    if (log.bodyDying < 0 && body->state == 3) log.bodyDying = frame;
  }
  log.hashes.push_back(HashGameState());
  log.scoreAtEnd = Score;
  HoldShot(false);
  return log;
}

class Stage1BossFight : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::StartHeadless()); }
  void TearDown() override { ShutDown(); }
  testsupport::GameFolder folder{false};
};

TEST_P(Stage1BossFight, GoesThroughItsPhasesAndDiesTheSameWayTwice) {
  const int32_t difficulty = GetParam();
  const FightLog first = Fight(difficulty);

  // Entry, the cannon's hold, the cannon shot down (smoke from then on),
  // the core's last third and its own attack, the death sequence, the end.
  EXPECT_GT(first.arrived, 100);
  EXPECT_GT(first.cannonHold, first.arrived);
  EXPECT_GT(first.cannonGone, first.cannonHold);
  EXPECT_GE(first.smoke, first.cannonGone);
  EXPECT_LE(first.smoke, first.cannonGone + 6);
  EXPECT_GT(first.coreEnraged, first.cannonGone);
  EXPECT_GE(first.coreAttack, first.coreEnraged + 80);
  EXPECT_GT(first.bodyDying, first.coreAttack);
  EXPECT_EQ(first.bodyGone, first.bodyDying + 81);
  EXPECT_LT(first.bodyGone, 5000);  // well before the time runs out
  EXPECT_EQ(BigEnemyList.head, nullptr);
  EXPECT_EQ(BossStatus, 0);
  EXPECT_EQ(EnemyBulletList.head, nullptr);  // cancelled during the death sequence
  // Only the cannon paid.
  EXPECT_EQ(first.scoreAtEnd, first.cannonPay);

  // Every gun of the boss fired: cannon shells and their casings, the gun's
  // streams, the fans of the pods and the core, the missiles.
  std::map<int32_t, int> bullets = first.spawned.bullets;
  std::map<int32_t, int> enemies = first.spawned.enemies;
  // Ten shells a firing phase and five bullets a gun stream; the last phase
  // or stream is cut short when its part is shot down in the middle of it.
  EXPECT_GE(bullets[5], 10);
  EXPECT_EQ(enemies[27], bullets[5]);
  EXPECT_GE(bullets[12], 5);
  EXPECT_GT(bullets[21], 0);
  EXPECT_GT(enemies[28], 0);
  EXPECT_EQ(bullets.size(), 3u);
  EXPECT_EQ(enemies.size(), 2u);

  const FightLog second = Fight(difficulty);
  EXPECT_EQ(second.bodyGone, first.bodyGone);
  EXPECT_EQ(second.hashes, first.hashes);
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, Stage1BossFight, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           return std::string(DifficultyNames[info.param]);
                         });

class Stage1Boss : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartHeadless());
    StartStage1(1);
  }
  void TearDown() override { ShutDown(); }

  GameObject* BossInPlace() {
    GameObject* body = SpawnStage1Boss();
    while (body->work0 == 0) RunFrame();
    return body;
  }

  // Shoots the cannon down and lets it finish dying.
  void DestroyCannon() {
    DestroyBigObject(&Player, &ItemList, FindKind(6), &PopupList);
    for (int i = 0; i < 3; ++i) RunFrame();
    ASSERT_EQ(FindKind(6), nullptr);
  }

  // Bullets of a kind spawned by one frame, with their unscaled speeds.
  std::vector<int32_t> NewBullets(int32_t kind, const GameObject* lastBefore) {
    std::vector<int32_t> speeds;
    for (const GameObject* r = lastBefore ? lastBefore->next : EnemyBulletList.head; r;
         r = r->next) {
      if (r->kind == kind) speeds.push_back(r->work3);
    }
    return speeds;
  }

  testsupport::GameFolder folder{false};
};

TEST_F(Stage1Boss, TheCannonHoldsTheBodyAndFiresTenShellsAPhase) {
  GameObject* body = BossInPlace();
  GameObject* cannon = FindKind(6);
  while (cannon->work0 == 0) RunFrame();
  const int shellsBefore = CountKind(EnemyBulletList, 5);
  int updates = 1;  // the update that began the phase
  int gunStreamsStarted = 0;
  const GameObject* gunPart = FindKind(7);
  while (cannon->work0 != 0) {
    const int32_t gunTimer = gunPart->fireTimer;
    RunFrame();
    ++updates;
    EXPECT_EQ(body->work6, 1);
    if (gunPart->fireTimer == 0 && gunTimer != 0) ++gunStreamsStarted;
  }
  EXPECT_EQ(updates, 110);
  EXPECT_EQ(CountKind(EnemyBulletList, 5) - shellsBefore, 10);
  EXPECT_EQ(gunStreamsStarted, 0);  // no stream while the body is held
  EXPECT_EQ(body->speed, 0);        // it slowed to a stop and stood
  RunFrame();
  EXPECT_EQ(body->work6, 0);  // released in the next update
}

TEST_F(Stage1Boss, TheGunFiresStreamsOfFiveSlowingBullets) {
  BossInPlace();
  DestroyCannon();
  GameObject* gun = FindKind(7);
  const int32_t step = FireIntervalB(8);
  std::vector<int32_t> speeds;
  std::vector<int> frames;
  bool streaming = false;
  for (int f = 0; f < 1000; ++f) {
    const GameObject* last = EnemyBulletList.tail;
    const int32_t gunTimer = gun->fireTimer;
    RunFrame();
    if (gun->fireTimer == 0 && gunTimer != 0) streaming = true;
    if (!streaming) continue;
    for (int32_t s : NewBullets(12, last)) {
      speeds.push_back(s);
      frames.push_back(f);
    }
    if (gun->work0 == 0) break;
  }
  EXPECT_EQ(speeds, (std::vector<int32_t>{3200, 2900, 2600, 2300, 2000}));
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], step);
}

// The pods' fans and the core's volleys differ by difficulty branch.
TEST_F(Stage1Boss, FanSizesFollowTheDifficultyBranch) {
  struct Case {
    int32_t difficulty;
    int podVolley;              // kind-21 bullets per frame of a pod spread
    int coreFan;                // per frame of a core fan
    std::set<int> coreFrames;   // fan, straight burst, or both in one frame
  } const cases[] = {
      {0, 6, 4, {4, 10, 14}},
      {1, 6, 4, {4, 10, 14}},
      {2, 18, 8, {8, 10, 18}},
      {3, 18, 8, {8, 10, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    StartStage1(c.difficulty);
    GameObject* body = BossInPlace();
    std::set<int> seen;
    for (int f = 0; f < 1500; ++f) {
      const GameObject* last = EnemyBulletList.tail;
      RunFrame();
      const int n = static_cast<int>(NewBullets(21, last).size());
      if (n) seen.insert(n);
    }
    EXPECT_EQ(seen, std::set<int>{c.podVolley});

    GameObject* core = FindKind(2);
    GameObject* pods = FindKind(8);
    core->hitPoints = 4000;
    RunFrame();
    ASSERT_EQ(body->work5, 1);
    while (pods->work1 != 0) RunFrame();  // a spread under way runs out
    seen.clear();
    int attacks = 0;
    int straightBursts = 0;
    for (int f = 0; f < 1500; ++f) {
      const GameObject* last = EnemyBulletList.tail;
      const int32_t wasAttacking = core->work1;
      RunFrame();
      if (core->work1 == 1 && wasAttacking == 0) ++attacks;
      const std::vector<int32_t> speeds = NewBullets(21, last);
      if (speeds.empty()) continue;
      seen.insert(static_cast<int>(speeds.size()));
      if (speeds.size() == 10 || speeds.size() == 14 || (speeds.size() == 18 && c.difficulty >= 2))
        ++straightBursts;
    }
    EXPECT_TRUE(seen.count(c.coreFan));
    for (int n : seen) EXPECT_TRUE(c.coreFrames.count(n)) << n;
    EXPECT_GT(attacks, 0);
    EXPECT_GE(straightBursts, attacks - 1);  // one straight burst an attack
    EXPECT_LE(straightBursts, attacks);
    EXPECT_EQ(pods->work1, 0);  // no pod spread once the core is enraged
  }
}

TEST_F(Stage1Boss, TheCoreTurnsBelowAThirdInIntegerThirds) {
  GameObject* body = BossInPlace();
  GameObject* core = FindKind(2);
  core->hitPoints = 4666;  // 14000 / 3 = 4666: not below
  RunFrame();
  EXPECT_EQ(body->work5, 0);
  core->hitPoints = 4665;
  RunFrame();
  EXPECT_EQ(body->work5, 1);
  EXPECT_EQ(core->work0, 1);
  int updates = 1;
  while (core->work1 == 0) {
    RunFrame();
    ++updates;
  }
  // Not before 80 updates, then at the next multiple of 100 x live parts.
  EXPECT_GE(updates, 80);
  EXPECT_LT(updates, 80 + 200 + 1);
  EXPECT_EQ(core->fireTimer, 0);
}

TEST_F(Stage1Boss, APodSpreadUnderWayRunsOutButNoNewOneStartsWhileSalvosGoOn) {
  GameObject* body = BossInPlace();
  GameObject* pods = FindKind(8);
  while (pods->work1 == 0) RunFrame();
  int spreadUpdates = 1;  // the update that started it
  FindKind(2)->hitPoints = 100;
  do {
    RunFrame();
    ++spreadUpdates;
    ASSERT_EQ(body->work5, 1);
  } while (pods->work1 != 0);
  EXPECT_EQ(spreadUpdates, 61);
  const int missiles = CountKind(EnemyList, 28);
  for (int f = 0; f < 2000 && body->state == 2; ++f) {
    RunFrame();
    EXPECT_EQ(pods->work1, 0);
  }
  EXPECT_GT(CountKind(EnemyList, 28), missiles);
}

TEST_F(Stage1Boss, LosingTheCannonShortensTheOthersIntervalsAndStartsTheSmoke) {
  struct Periods {
    int salvo = -1, core = -1, gun = -1;
  };
  // Frames between successive starts, once two have been seen.
  auto measure = [this](bool cannonGone) {
    StartStage1(1);
    BossInPlace();
    if (cannonGone) DestroyCannon();
    FindKind(2)->hitPoints = 100;  // the core attacks too
    GameObject* pods = FindKind(8);
    GameObject* core = FindKind(2);
    GameObject* gun = FindKind(7);
    Periods p;
    int lastSalvo = -1, lastCore = -1, lastGun = -1;
    for (int f = 0; f < 2000; ++f) {
      const int32_t gunTimer = gun->fireTimer;
      RunFrame();
      if (pods->age == 0) {
        if (lastSalvo >= 0 && p.salvo < 0) p.salvo = f - lastSalvo;
        lastSalvo = f;
      }
      if (core->work1 == 1 && core->fireTimer == 0) {
        if (lastCore >= 0 && p.core < 0) p.core = f - lastCore;
        lastCore = f;
      }
      if (gun->fireTimer == 0 && gunTimer != 0) {
        if (lastGun >= 0 && p.gun < 0) p.gun = f - lastGun;
        lastGun = f;
      }
    }
    return p;
  };
  const Periods withCannon = measure(false);
  const Periods without = measure(true);
  EXPECT_EQ(withCannon.salvo, FireIntervalB(350));
  EXPECT_EQ(without.salvo, FireIntervalB(240));
  EXPECT_EQ(withCannon.core, 200);
  EXPECT_EQ(without.core, 100);
  EXPECT_EQ(without.gun, FireIntervalB(150));

  // Smoke at (+7, +8) px from the body every sixth StageFrame.
  const GameObject* body = FindKind(1);
  int puffs = 0;
  for (int f = 0; f < 60; ++f) {
    const GameObject* last = DebrisList.tail;
    RunFrame();
    for (const GameObject* r = last ? last->next : DebrisList.head; r; r = r->next) {
      if (r->kind != 4) continue;
      ++puffs;
      EXPECT_EQ(StageFrame % 6, 0);
      EXPECT_EQ(r->posX, body->posX + 7 * P);
      EXPECT_EQ(r->posY, body->posY + 8 * P);
    }
  }
  EXPECT_EQ(puffs, 10);
}

}  // namespace
