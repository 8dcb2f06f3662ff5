// Stage 7's own enemies, which the final boss sends: the intangible piece
// that drifts out with the scroll, and the homing missile that curls, locks
// on and bursts into a bullet however it ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/rules.h"
#include "enemy_field.h"

namespace {

class Stage7Enemies : public enemytest::EnemyField {
 protected:
  void SetUp() override {
    EnemyField::SetUp();
    Stage = 7;
  }
  void TearDown() override {
    EnemyField::TearDown();
    flow.Restore();
  }
  testsupport::SavedFlow flow;
};

TEST_F(Stage7Enemies, DriftingPieceLeavesWithTheScrollUntouchable) {
  ScrollSpeed = 4096;
  // Below the field, where any culled kind would go at once.
  GameObject* e = Spawn(20, 100, 400, 512);
  Frame();
  ASSERT_TRUE(InList(e));
  EXPECT_EQ(e->scalePercent, 98);
  EXPECT_EQ(e->hitHalfWidth[0], 0);
  Player.posX = e->posX;  // right on top of it: no contact ever
  Player.posY = e->posY;
  int updates = 0;
  int32_t lastX = e->posX;
  while (InList(e) && updates < 1000) {
    Frame();
    ++updates;
    if (!InList(e)) break;
    EXPECT_EQ(e->posX, lastX - 4096);
    lastX = e->posX;
    Player.posX = e->posX;
  }
  EXPECT_FALSE(InList(e));
  // From 100 px at 4 px a frame: first below -480 px after 146 updates.
  EXPECT_EQ(updates, 146);
  EXPECT_EQ(Player.hitPoints, 3);
}

TEST_F(Stage7Enemies, DriftingPieceMadeDyingStaysWhereItIs) {
  GameObject* e = Spawn(20, 0, 0, 512);
  Frame();
  BossStatus = 0;  // the boss is beaten
  for (int i = 0; i < 200; ++i) Frame();
  ASSERT_TRUE(InList(e)) << "only the next stage start empties it";
  EXPECT_EQ(e->state, 3);
  EXPECT_EQ(e->posX, -512);  // the one update before the boss fell
  EXPECT_EQ(DebrisCount(), 0);
}

struct MissileCase {
  int32_t launch;  // the launch angle the missile part gives
  int32_t xPx, yPx;              // where it starts
  int32_t playerXPx, playerYPx;  // where the player waits (the flight stays on screen)
  int32_t curl;                  // +16 toward down, -16 toward up
};

// Runs one missile from its launch to its burst and checks the whole flight.
TEST_F(Stage7Enemies, HomingMissileCurlsLocksOnAndBurstsIntoOneBullet) {
  const std::vector<MissileCase> cases = {
      {0, -280, -180, 300, 200, 16},   {128, -280, -180, 300, 200, 16},
      {896, -280, 180, 300, -200, -16}, {511, 300, -200, -300, 200, 16},
      {512, 300, 200, -300, -200, -16},
  };
  for (const MissileCase& c : cases) {
    SetUp();
    const std::string where = "launch " + std::to_string(c.launch);
    Player.posX = c.playerXPx * Px;
    Player.posY = c.playerYPx * Px;
    GameObject* e = Spawn(22, c.xPx, c.yPx, c.launch);
    bool moved = false;
    Frame();  // start-up
    EXPECT_EQ(e->work2 * 16, c.curl) << where;
    int32_t lockedAim = -1;
    int updates = 0;
    int32_t lastAngle = e->angle;
    while (updates < 200) {
      const int32_t speedBefore = e->speed;
      const int32_t phaseBefore = e->work0;
      Frame();
      ++updates;
      if (!InList(e)) break;
      if (phaseBefore == 0 && e->work0 == 0) {
        EXPECT_EQ(e->angle, lastAngle + c.curl) << where << " update " << updates;
      } else if (phaseBefore == 0) {
        // It locks on the player as it stood at the start of the update, and
        // turns toward that point in the same update.
        lockedAim = e->work3;
        EXPECT_EQ(lockedAim, DirectionTo(e->posX - e->velX, e->posY - e->velY, Player.posX,
                                         Player.posY))
            << where;
        EXPECT_LE(std::abs(AngleDifference(e->angle, lastAngle + c.curl)), 12) << where;
      } else {
        EXPECT_EQ(e->work3, lockedAim) << where;
        EXPECT_LE(std::abs(AngleDifference(e->angle, lastAngle)), 12) << where;
      }
      if (e->work0 == 1) {
        EXPECT_EQ(e->speed, std::min(speedBefore + 1, 90)) << where;
      }
      lastAngle = e->angle;
      if (e->work0 == 1 && !moved) {
        Player.posY += 40 * Px;  // the lock does not follow the player
        moved = true;
      }
    }
    // 74 active updates (it turns dying in the 74th, after 73 of age), then
    // the dying update that bursts.
    EXPECT_EQ(updates, 75) << where;
    EXPECT_GT(lockedAim, -1) << where;
    const std::vector<GameObject*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1u) << where;
    EXPECT_EQ(bullets[0]->kind, 35) << where;
    EXPECT_EQ(bullets[0]->work3, 800) << where;
    EXPECT_EQ(bullets[0]->angle, WrapAngle(lastAngle)) << where;
    EXPECT_EQ(bullets[0]->itemDrop, 0) << where << ": no muzzle flash";
    TearDown();
  }
}

TEST_F(Stage7Enemies, HomingMissileShotDownOrEndedWithTheBossStillBursts) {
  for (const bool byBoss : {false, true}) {
    SetUp();
    GameObject* e = Spawn(22, 100, 0, 0);
    Frame();
    Frame();
    int32_t x = 0, y = 0;
    if (byBoss) {
      BossStatus = 0;
      Frame();  // the walk makes it dying after its update
      ASSERT_EQ(e->state, 3);
    } else {
      e->hitPoints = -1;
      DestroyEnemy(&Player, e, &PopupList);
    }
    x = e->posX;
    y = e->posY;
    Frame();
    ASSERT_FALSE(InList(e)) << (byBoss ? "boss" : "shot");
    const std::vector<GameObject*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(bullets[0]->kind, 35);
    // Dying, it does not move again: the bullet leaves from where it ended.
    EXPECT_EQ(bullets[0]->posX, x);
    EXPECT_EQ(bullets[0]->posY, y);
    EXPECT_EQ(Score, 0) << "it pays nothing";
    TearDown();
  }
}

}  // namespace
