// Stage 4's own enemies, and the rising-rocket family they share with stage
// 3's carrier rocket: every rocket flown to its end on the difficulties where
// it turns differently, the silo rocket riding the scroll below the field,
// the two homing missiles, and the splash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "enemy_field.h"

namespace {

using enemytest::EnemyField;

class Stage4Enemies : public EnemyField {
 protected:
  testsupport::KeepGlobals<int32_t, int32_t, int32_t, int32_t> kept{Stage, Difficulty, ScrollSpeed, InvulnerableTimer};
  void SetUp() override {
    EnemyField::SetUp();
    Stage = 4;
  }

  // The exhaust puffs spawned in the last frame: a puff ages in the update of its spawn.
  std::vector<GameObject*> NewPuffs() const {
    std::vector<GameObject*> out;
    for (GameObject* r = EnemyList.head; r; r = r->next) {
      if (r->kind == 6 && r->age == 1) out.push_back(r);
    }
    return out;
  }
};

struct RocketCase {
  int32_t stage, kind;
  int32_t startAngle;
  int32_t box, rearBoxX;
  int32_t turn[4];         // largest turn per update while steering, by difficulty; 0 none
  int32_t puffX;
  bool puffFromMoved;      // the puff point is taken after the move
  bool puffEveryUpdate;
};

TEST_F(Stage4Enemies, RisingRocketsFlyToTheirEndByForm) {
  const RocketCase cases[] = {
      {3, 20, 640, 5, -10, {0, 0, 0, 0}, 7, true, false},
      {4, 20, 768, 5, -10, {1, 1, 2, 2}, 10, false, true},
      {4, 22, 768, 11, -18, {1, 1, 2, 2}, 23, false, true},
  };
  for (const RocketCase& c : cases) {
    for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
      SetUp();
      Stage = c.stage;
      Difficulty = difficulty;
      ScrollSpeed = 0;  // the silo rocket's ride is its own test
      Player.posX = -200 * Px;
      Player.posY = 150 * Px;
      GameObject* e = Spawn(c.kind, 100, 100, 1);
      Frame();
      const std::string at = "stage " + std::to_string(c.stage) + " kind " +
                             std::to_string(c.kind) + " difficulty " + std::to_string(difficulty);
      ASSERT_EQ(e->state, 2) << at;
      EXPECT_EQ(e->angle, c.startAngle) << at;
      EXPECT_EQ(e->hitPoints, 15) << at;
      EXPECT_EQ(e->scoreValue, 0) << at;
      EXPECT_EQ(e->hitHalfWidth[0], c.box) << at;
      EXPECT_EQ(e->hitOffsetX[0], c.rearBoxX) << at;
      EXPECT_EQ(e->hitHalfWidth[1], c.box) << at;
      EXPECT_EQ(e->speed, 8) << at;

      int maxTurn = 0, updates = 0;
      bool puffRight = true;
      while (InList(e) && updates < 1000) {
        const int32_t angle = e->angle, x = e->posX, y = e->posY, speed = e->speed;
        Frame();
        ++updates;
        if (!InList(e)) break;
        const int turn = std::abs(AngleDifference(e->angle, angle));
        maxTurn = std::max(maxTurn, turn);
        if (e->age <= 200 && c.turn[difficulty] > 0) {
          EXPECT_LE(speed, e->speed) << at;
        }
        // One puff per update (stage 3: on even ages), at the table's point.
        const std::vector<GameObject*> puffs = NewPuffs();
        const bool due = c.puffEveryUpdate || e->age % 2 == 0;
        EXPECT_EQ(puffs.size(), due ? 1u : 0u) << at << " age " << e->age;
        if (due && !puffs.empty()) {
          const GameObject* p = puffs.back();
          const int32_t fx = c.puffFromMoved ? e->posX : x, fy = c.puffFromMoved ? e->posY : y;
          puffRight = puffRight && p->posX == RotatedOffsetX(fx, c.puffX, 0, e->angle) &&
                      p->posY == RotatedOffsetY(fy, c.puffX, 0, e->angle);
        }
      }
      EXPECT_FALSE(InList(e)) << at << ": culled beyond the field";
      EXPECT_TRUE(puffRight) << at;
      EXPECT_EQ(maxTurn, c.turn[difficulty]) << at;
      TearDown();
    }
  }
}

TEST_F(Stage4Enemies, TheStageFourRocketsStopTurningAfterAge200AndSpeedUpEveryFourth) {
  GameObject* r = Spawn(20, 0, 0, 1);
  Frame();
  r->angle = 0;  // facing away from the player
  r->age = 199;
  r->speed = 30;
  int turning = 0;
  for (int i = 0; i < 8; ++i) {
    const int32_t angle = r->angle;
    Frame();
    turning += r->angle != angle;
  }
  EXPECT_EQ(turning, 3) << "ages 199, 200 and 201 still turn";
  EXPECT_EQ(r->work0, 1);
  EXPECT_EQ(r->speed, 30 + 3 + 1) << "every update while steering, then every fourth age";

  // The carrier's rocket of stage 3 speeds up after every move and never turns.
  Stage = 3;
  GameObject* e = Spawn(20, 0, 100, 1);
  Frame();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(e->speed, 8 + 30);
  EXPECT_EQ(e->angle, 640);
}

TEST_F(Stage4Enemies, TheSiloRocketRidesTheScrollOnlyWhileBelowTheField) {
  ScrollSpeed = 1024;
  Player.posX = 0;
  Player.posY = -10000 * Px;
  GameObject* e = Spawn(22, 0, 280, 1);  // launched below the field
  Frame();
  int below = 0, above = 0;
  for (int i = 0; i < 60 && InList(e); ++i) {
    const int32_t x = e->posX;
    Frame();
    const bool stillBelow = e->posY >= 264 * Px;
    (stillBelow ? below : above) += 1;
    // Besides its own step (its velocity) it moves with the ground.
    EXPECT_EQ(e->posX - x - e->velX, stillBelow ? -ScrollSpeed : 0) << "y " << e->posY / Px;
  }
  EXPECT_GT(below, 0);
  EXPECT_GT(above, 0);
}

TEST_F(Stage4Enemies, TheHomingMissilesOfTankAndCraft) {
  struct Case {
    int32_t kind, minimumSpeed, switchAge;
  };
  for (const Case& c : {Case{21, 24, 160}, Case{23, 20, 200}}) {
    SetUp();
    InvulnerableTimer = 100000;  // it homes in on the player without hitting it
    GameObject* e = Spawn(c.kind, 200, 0, 1);
    Frame();
    EXPECT_EQ(e->angle, 544) << "kind " << c.kind;
    EXPECT_EQ(e->speed, 40) << "kind " << c.kind;
    EXPECT_EQ(e->hitPoints, 15);
    int32_t slowest = 40;
    while (InList(e) && e->work0 == 0) {
      Frame();
      slowest = std::min(slowest, e->speed);
    }
    EXPECT_EQ(slowest, c.minimumSpeed) << "kind " << c.kind;
    // The update that finds its age past the switch age ends the homing.
    EXPECT_EQ(e->age, c.switchAge + 2) << "kind " << c.kind;
    ASSERT_TRUE(RunUntil([&] { return !InList(e); }, 2000)) << "kind " << c.kind;
    TearDown();
  }
}

TEST_F(Stage4Enemies, ASplashDrawsOnceFlickersAndEndsAfterThirtyUpdates) {
  ScrollSpeed = 1024;
  for (const int32_t param : {1, 0}) {
    GameObject* e = Spawn(24, 0, 150, param);
    const uint32_t before = RandomState();
    Frame();
    EXPECT_EQ(DrawsBetween(before, RandomState()), 1) << "param " << param;
    EXPECT_EQ(e->scalePercent, 98);
    EXPECT_EQ(e->state, 3);
    const int32_t base = param != 0 ? 5 : 0;
    int updates = 1;
    while (InList(e)) {
      const int32_t x = e->posX;
      const uint32_t r = RandomState();
      const int32_t age = e->age + 1;
      Frame();
      ++updates;
      EXPECT_EQ(RandomState(), r) << "no draw after the first update";
      if (!InList(e)) break;
      EXPECT_EQ(e->posX, x - ScrollSpeed);
      EXPECT_EQ(e->animFrame, age % 2 == 0 ? base + e->work1 : 10) << "age " << age;
      EXPECT_LE(e->work1, 4);
    }
    EXPECT_EQ(updates, 30) << "param " << param;
  }
  // Never touching the player.
  GameObject* e = Spawn(24, -240, 0, 1);
  Frame();
  EXPECT_EQ(Player.hitPoints, 3);
  EXPECT_TRUE(InList(e));
}

}  // namespace
