#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "core/startup.h"
#include "tests/boss_test_support.h"
#include "tests/test_support.h"

using namespace bosstest;

namespace {

class BossLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartHeadless());
    StartStage1(1);
  }
  void TearDown() override { ShutDown(); }

  // Spawns the body and runs frames until the boss has stopped at its place.
  GameObject* BossInPlace() {
    GameObject* body = SpawnStage1Boss();
    for (int i = 0; i < 300; ++i) RunFrame();
    return body;
  }

  testsupport::GameFolder folder{false};
};

TEST_F(BossLifecycle, StartUpSpawnsThePartsBehindTheBodyAndSetsBossStatus9) {
  GameObject* body = SpawnStage1Boss();
  ASSERT_NE(body, nullptr);
  RunFrame();

  EXPECT_EQ(BossStatus, 9);
  EXPECT_EQ(body->state, 2);
  EXPECT_EQ(body->scalePercent, 98);
  EXPECT_EQ(body->hitHalfWidth[0], 0);
  EXPECT_EQ(body->collidable, 0);
  EXPECT_EQ(body->speed, 48);
  EXPECT_EQ(body->angle, 512);
  EXPECT_EQ(body->heading, 512);

  struct Expected {
    int32_t kind, slot, dx, dy, preset, scale, hp, scoreValue, multiplier;
  } const expected[] = {
      {4, 0, 83, 6, 0, 98, 14000, 0, 1},     {5, 1, 92, 50, 0, 98, 14000, 0, 1},
      {6, 2, -33, 4, 1, 100, 11200, -11200, 8}, {7, 3, -12, -46, 0, 98, 14000, 0, 1},
      {2, 4, 70, -41, 1, 100, 14000, 0, 1},  {3, 5, 27, 7, 0, 98, 14000, 0, 1},
      {8, 6, 70, -41, 0, 98, 14000, 0, 1},
  };
  GameObject* part = body->next;
  for (const Expected& e : expected) {
    ASSERT_NE(part, nullptr);
    SCOPED_TRACE(e.kind);
    EXPECT_EQ(part->kind, e.kind);
    EXPECT_EQ(part->parent, body);
    EXPECT_EQ(part->partSlot, e.slot);
    EXPECT_EQ(part->anchorX, e.dx * P);
    EXPECT_EQ(part->anchorY, e.dy * P);
    EXPECT_EQ(body->partTable[e.slot], e.preset);
    // Initialised in the walk that spawned it.
    EXPECT_EQ(part->state, 2);
    EXPECT_EQ(part->scalePercent, e.scale);
    EXPECT_EQ(part->hitPoints, e.hp);
    EXPECT_EQ(part->maxHitPoints, e.hp);
    EXPECT_EQ(part->scoreValue, e.scoreValue);
    // The walk's decay takes one off a multiplier in the frame of its set-up.
    EXPECT_EQ(part->scoreMultiplier, e.multiplier > 1 ? e.multiplier - 1 : 1);
    part = part->next;
  }
  EXPECT_EQ(part, nullptr);
}

TEST_F(BossLifecycle, TheBodyEntersSlowsToAStopThenFollowsThePlayer) {
  GameObject* body = SpawnStage1Boss();
  RunFrame();  // start-up
  RunFrame();  // first active update: still at full entry speed
  EXPECT_EQ(body->collidable, 1);
  EXPECT_EQ(body->speed, 47);  // age 0 is a multiple of 3
  EXPECT_EQ(body->posX, 500 * P - 127 * 47);

  int stoppedAt = -1;
  for (int f = 0; f < 200 && stoppedAt < 0; ++f) {
    RunFrame();
    if (body->work0 == 1) stoppedAt = f;
  }
  ASSERT_GE(stoppedAt, 0);
  EXPECT_EQ(body->speed, 0);
  EXPECT_EQ(body->heading, 0);

  // It settles near (player + 320 px, player - 4 px), with the parts on it,
  // moving across the screen at half its speed.
  for (int f = 0; f < 1200; ++f) RunFrame();
  EXPECT_EQ(body->velX, CosTable[body->heading] * body->speed / 2);
  EXPECT_EQ(body->velY, SinTable[body->heading] * body->speed);
  EXPECT_NEAR(body->posX / P, 80, 12);
  EXPECT_NEAR(body->posY / P, -4, 12);
  const GameObject* core = FindKind(2);
  EXPECT_EQ(core->posX, body->posX + 70 * P);
  EXPECT_EQ(core->posY, body->posY - 41 * P);
}

TEST_F(BossLifecycle, ADestroyedCorePutsTheBodyThroughItsDeathSequence) {
  GameObject* body = BossInPlace();
  // A big object and an enemy of kinds without behaviours: they must die
  // with the boss.
  GameObject* other = SpawnBigObject(11, &BigEnemyList, 0, 100 * P, 0);
  other->state = 2;
  GameObject* enemy = SpawnEnemy(8, &EnemyList, 0, -100 * P, 0);
  enemy->state = 2;
  const int32_t scoreBefore = Score;

  GameObject* core = FindKind(2);
  core->hitPoints = -1;
  DestroyBigObject(&Player, &ItemList, core, &PopupList);
  EXPECT_EQ(Score, scoreBefore);  // the core pays nothing

  RunFrame();  // the core's first dying update sets the body dying
  EXPECT_EQ(body->state, 3);
  EXPECT_EQ(body->collidable, 1);
  EXPECT_EQ(BossStatus, 9);

  std::vector<int> draws;
  int ringAt = -1;
  int wreckAt = -1;
  int update = 0;
  while (body->state == 3 && update < 200) {
    const uint32_t before = RandomState();
    const int flashes = Count(FlashList);
    ++update;
    RunFrame();
    draws.push_back(DrawsBetween(before, RandomState()));
    EXPECT_EQ(BossStatus, 0);
    EXPECT_EQ(BulletCancelTimer, 20);
    if (Count(FlashList) > flashes) {
      ringAt = update;
      EXPECT_EQ(FlashList.tail->kind, 2);
      EXPECT_EQ(FlashList.tail->angle, 256);
    }
    if (body->state == 4) wreckAt = update;
    if (update == 1) {
      // Every other object turned to dying in the first frame.
      EXPECT_EQ(other->state, 3);
      GlobalEnemyManager.Update();
      EXPECT_EQ(enemy->state, 3);
      for (GameObject* r = BigEnemyList.head; r; r = r->next) {
        if (r != body && r != core && r != other) {
          EXPECT_GE(r->state, 3);
        }
      }
      // And nothing new may come.
      EXPECT_EQ(SpawnBigObject(30, &BigEnemyList, 0, 0, 0), nullptr);
      EXPECT_EQ(SpawnEnemy(20, &EnemyList, 0, 0, 0), nullptr);
    }
  }
  EXPECT_EQ(ringAt, 59);
  EXPECT_EQ(wreckAt, 80);
  // Every part but the waiting core has gone; the core leaves with the wreck.
  EXPECT_EQ(BigEnemyList.head, body);
  EXPECT_EQ(body->next, other);

  // The body's draws: bursts at counter % 10 == 1 (20 numbers), 52 in the
  // last update. (The parts die in the first three updates and draw too.)
  for (int u = 4; u <= 80; ++u) {
    const int counter = u + 1;
    const int expectedDraws = (u == 80) ? 52 : (counter % 10 == 1 ? 20 : 0);
    EXPECT_EQ(draws[u - 1], expectedDraws) << "update " << u;
  }

  RunFrame();  // state 4: one more update, then removed
  EXPECT_EQ(BigEnemyList.head, other);
  EXPECT_EQ(Score, scoreBefore);
}

TEST_F(BossLifecycle, TimeOverKillsTheBossFromCounterZeroAndPaysNothing) {
  GameObject* body = BossInPlace();
  const int32_t scoreBefore = Score;
  BossTimer = 1;
  RunFrame();  // the timer runs out at the end of this frame
  EXPECT_EQ(BossTimer, 0);
  EXPECT_EQ(body->state, 2);

  int ringAt = -1;
  int endAt = -1;
  int goneAt = -1;
  for (int update = 1; update <= 90; ++update) {
    const int flashes = Count(FlashList);
    RunFrame();
    if (BigEnemyList.head == nullptr) {
      goneAt = update;
      break;
    }
    if (update == 1) {
      // The walk forces the death after the behaviour, with the counter at 0.
      EXPECT_EQ(body->state, 3);
      EXPECT_EQ(body->collidable, 0);
      for (GameObject* r = body->next; r; r = r->next) EXPECT_EQ(r->state, 3);
    }
    if (Count(FlashList) > flashes) ringAt = update;
    if (body->state == 4 && endAt < 0) endAt = update;
    if (update >= 2) {
      EXPECT_EQ(BossStatus, 0);
    }
    EXPECT_EQ(BossTimer, 0);  // what "TIME OVER" and the tally without bonuses read
  }
  // The 60th and 81st updates in state 3 (one update longer than after a
  // destroyed core, which leaves the counter at 1).
  EXPECT_EQ(ringAt, 61);
  EXPECT_EQ(endAt, 82);
  EXPECT_EQ(goneAt, 83);
  EXPECT_EQ(Score, scoreBefore);  // parts dying this way pay nothing
}

TEST_F(BossLifecycle, PartsPayHalfTheirNegativeScoreOnceTheBossHasAppeared) {
  for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
    SCOPED_TRACE(difficulty);
    StartStage1(difficulty);
    BossInPlace();
    ASSERT_EQ(BossStatus, 9);
    GameObject* cannon = FindKind(6);
    GameObject* core = FindKind(2);
    ASSERT_NE(cannon, nullptr);
    const int32_t m = cannon->scoreMultiplier;
    EXPECT_GE(m, 1);
    const int32_t before = Score;
    DestroyBigObject(&Player, &ItemList, cannon, &PopupList);
    const int32_t factor = DifficultyTable[difficulty].killScoreFactor;
    EXPECT_EQ(Score - before, 5600 * factor * m);

    // Its slot is cleared in its first dying update, which shortens the
    // intervals of the others (one live part left: the core).
    RunFrame();
    EXPECT_EQ(FindKind(1)->partTable[2], 0);
    EXPECT_EQ(FindKind(1)->work6, 0);
    RunFrame();
    RunFrame();
    EXPECT_EQ(FindKind(6), nullptr);

    const int32_t afterCannon = Score;
    DestroyBigObject(&Player, &ItemList, core, &PopupList);
    EXPECT_EQ(Score, afterCannon);
  }
}

TEST_F(BossLifecycle, TheMultiplierOfTheCannonDecaysWithItsAge) {
  BossInPlace();
  GameObject* cannon = FindKind(6);
  // 11200 hit points: one step down every 11200 x 10 / 400 + 10 = 290 frames
  // of age, from 7 after the set-up frame.
  const int32_t age = cannon->age;
  EXPECT_EQ(cannon->scoreMultiplier, 7 - age / 290);
}

TEST_F(BossLifecycle, DyingPartsClearTheirSlotAndExplodeInTwoUpdates) {
  BossInPlace();
  GameObject* gun = FindKind(7);
  GameObject* body = FindKind(1);
  // Forced by the walk: dying with collidable 0, two updates, then state 4.
  gun->state = 3;
  gun->collidable = 0;
  body->partTable[3] = 1;
  uint32_t before = RandomState();
  const int debris = Count(DebrisList);
  MainBossManager.UpdateKind7Stage1(gun);
  EXPECT_EQ(body->partTable[3], 0);
  EXPECT_EQ(gun->state, 3);
  EXPECT_EQ(DrawsBetween(before, RandomState()), 12);
  EXPECT_EQ(Count(DebrisList), debris + 5);
  before = RandomState();
  MainBossManager.UpdateKind7Stage1(gun);
  EXPECT_EQ(gun->state, 4);
  EXPECT_EQ(DrawsBetween(before, RandomState()), 24);
  EXPECT_EQ(Count(DebrisList), debris + 5 + 5 + 4 * 2);
  MainBossManager.UpdateKind7Stage1(gun);
  EXPECT_EQ(gun->state, 0);
}

}  // namespace
