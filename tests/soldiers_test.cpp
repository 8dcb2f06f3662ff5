// Soldiers: the zone flight's slow-down and straight flight, the hover speed,
// where the rifle and spread soldiers fire, a burst that outlives the gun,
// and every form flown to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "enemy_field.h"

namespace {

using enemytest::EnemyField;

class Soldiers : public EnemyField {
 protected:
  // A soldier past its start-up, hovering (phase 1) at (x, y) px.
  GameObject* Hovering(int32_t kind, int32_t xPx, int32_t yPx) {
    GameObject* e = Spawn(kind, xPx, yPx, 512);
    Frame();
    e->work0 = 1;
    e->speed = 0;
    return e;
  }
  void Pin(GameObject* e, int32_t xPx, int32_t yPx) {
    e->posX = xPx * Px;
    e->posY = yPx * Px;
  }
};

TEST_F(Soldiers, ZoneFlightSlowsFromItsFirstActiveFrameTo51FramesAStop) {
  GameObject* e = Spawn(10, 400, 100, 512);
  Frame();  // start-up
  ASSERT_EQ(e->speed, 50);
  for (int i = 0; i < 50; ++i) Frame();
  EXPECT_EQ(e->work0, 0);
  EXPECT_EQ(e->speed, 0);
  Frame();
  EXPECT_EQ(e->work0, 1);
  EXPECT_EQ(e->speed, 0);
}

TEST_F(Soldiers, ZoneFlightAboveTheBandFliesStraightUntilItEnters) {
  GameObject* e = Spawn(11, 420, -215, 512);
  Frame();
  int frames = 0;
  while (e->posX >= 120 * Px && frames < 100) {
    const int32_t x = e->posX;
    Frame();
    ++frames;
    ASSERT_EQ(e->speed, 50);
    EXPECT_EQ(e->posY, -215 * Px);
    EXPECT_EQ(e->posX, x + CosTable[512] * 50);
  }
  EXPECT_GT(frames, 40);
  Frame();
  EXPECT_EQ(e->speed, 49);  // inside the zone now: slowing
}

struct HoverCase {
  int32_t xPx, playerY, wanted;
};

TEST_F(Soldiers, HoverSpeedIs12FarRightElseAtLeast36) {
  const std::vector<HoverCase> cases = {
      {330, 0, 12},   // right of x = 320
      {200, 0, 36},   // |200 - 0| / 8 = 25, raised to 36
      {300, -100, 50},
      {100, 150, 36},
  };
  for (const HoverCase& c : cases) {
    SetUp();
    Player.posY = c.playerY * Px;
    GameObject* e = Hovering(10, c.xPx, 0);
    e->speed = 30;
    for (int i = 0; i < 120; ++i) {
      Pin(e, c.xPx, 0);
      Frame();
    }
    EXPECT_EQ(e->speed, c.wanted) << "x " << c.xPx;
    TearDown();
  }
}

struct FireCase {
  int32_t kind, xPx, difficulty;
  size_t perVolley;  // 0 = no fire at all
};

TEST_F(Soldiers, ZoneFormsFireOnlyRightOfX160) {
  const std::vector<FireCase> cases = {
      {10, 100, 1, 0}, {11, 100, 1, 0}, {10, 200, 1, 1}, {11, 200, 1, 3}, {11, 200, 2, 5},
  };
  for (const FireCase& c : cases) {
    SetUp();
    Difficulty = c.difficulty;
    GameObject* e = Hovering(c.kind, c.xPx, 0);
    std::vector<std::vector<GameObject*>> volleys;
    for (int i = 0; i < 150; ++i) {
      Pin(e, c.xPx, 0);
      const size_t before = Bullets().size();
      Frame();
      const std::vector<GameObject*> all = Bullets();
      if (all.size() > before) volleys.emplace_back(all.begin() + before, all.end());
    }
    const std::string where = "kind " + std::to_string(c.kind) + " x " + std::to_string(c.xPx);
    if (c.perVolley == 0) {
      EXPECT_TRUE(volleys.empty()) << where;
      TearDown();
      continue;
    }
    ASSERT_FALSE(volleys.empty()) << where;
    for (const auto& v : volleys) {
      ASSERT_EQ(v.size(), c.perVolley) << where;
      if (c.kind == 10) {
        EXPECT_EQ(v[0]->kind, 1) << where;
        EXPECT_EQ(v[0]->work3, 3400) << where;
        continue;
      }
      const int32_t a = v[1]->angle;
      EXPECT_EQ(v[0]->angle, WrapAngle(a - 80)) << where;
      EXPECT_EQ(v[2]->angle, WrapAngle(a + 80)) << where;
      for (int k = 0; k < 3; ++k) EXPECT_EQ(v[k]->work3, 2400) << where;
      if (c.perVolley == 5) {
        EXPECT_EQ(v[3]->angle, WrapAngle(a - 40)) << where;
        EXPECT_EQ(v[4]->angle, WrapAngle(a + 40)) << where;
        EXPECT_EQ(v[3]->work3, 1200) << where;
        EXPECT_EQ(v[4]->work3, 1200) << where;
      }
    }
    // Rifle: bursts of three, two frames apart.
    if (c.kind == 10) {
      EXPECT_EQ(volleys.size() % 3, 0u) << where;
    }
    TearDown();
  }
}

TEST_F(Soldiers, ABurstRunningWhenTheGunIsLostStillEnds) {
  GameObject* e = Spawn(10, 200, 0, 513);  // odd: can be crippled
  Frame();
  e->work0 = 1;
  e->speed = 0;
  const int before = BulletCount();
  for (int i = 0; i < 300 && BulletCount() == before; ++i) {
    Pin(e, 200, 0);
    Frame();
  }
  ASSERT_EQ(BulletCount(), before + 1);  // the first bullet of the burst is out
  ASSERT_EQ(e->work2, 2);
  e->hitPoints = 40;
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(e->subSpriteKind[1], 0);
  EXPECT_GE(e->work0, 3);
  EXPECT_EQ(BulletCount(), before + 3);
}

struct RamCase {
  int32_t kind, stage;
  bool dies;
};

// Soldiers (100 or 80 hit points) die by ramming the player; a robot (600)
// survives it. Either way the player is hit once.
TEST_F(Soldiers, RammingThePlayerKillsSoldiersButNotRobots) {
  for (const RamCase& c : {RamCase{10, 1, true}, RamCase{23, 6, true}, RamCase{1, 1, false}}) {
    SetUp();
    Stage = c.stage;
    Power = 60;
    GameObject* e = Spawn(c.kind, 0, 0, 512);
    Frame();  // start-up
    Frame();  // the box now follows the body
    e->speed = 0;
    Player.posX = e->posX + e->hitOffsetX[0] * Px;
    Player.posY = e->posY + e->hitOffsetY[0] * Px;
    Frame();
    const std::string where = "kind " + std::to_string(c.kind);
    EXPECT_EQ(Player.hitPoints, 2) << where;
    EXPECT_EQ(e->state, c.dies ? 3 : 2) << where;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(InList(e), !c.dies) << where;
    TearDown();
  }
}

struct SoldierFormCase {
  int32_t kind, stage, param, difficulty, xPx, yPx;
};

// In, hover, and out to the left; odd parameters are shot below half their
// hit points on the way and charge instead.
TEST_F(Soldiers, EveryFormRunsToItsEnd) {
  std::vector<SoldierFormCase> cases;
  for (int32_t kind : {10, 11}) {
    for (int32_t stage : {1, 4, 7}) {
      cases.push_back({kind, stage, 512, 1, 420, 0});
      cases.push_back({kind, stage, 513, 2, 420, -150});
      cases.push_back({kind, stage, 384, 3, 200, -260});  // from above the field
    }
  }
  for (int32_t kind : {23, 24}) {
    for (int32_t stage : {5, 6}) {
      cases.push_back({kind, stage, 512, 0, 420, 60});
      cases.push_back({kind, stage, 511, 3, 420, -120});
    }
  }
  for (const SoldierFormCase& c : cases) {
    SetUp();
    Stage = c.stage;
    Difficulty = c.difficulty;
    GameObject* e = Spawn(c.kind, c.xPx, c.yPx, c.param);
    const std::string where = "kind " + std::to_string(c.kind) + " stage " +
                              std::to_string(c.stage) + " param " + std::to_string(c.param);
    int frames = 0;
    int32_t lastPhase = 0;
    int32_t lastThrusterFrame = 0;
    while (InList(e) && frames < 3000) {
      Frame();
      ++frames;
      if (!InList(e)) break;
      if (frames == 100 && (c.param & 1)) e->hitPoints = e->maxHitPoints / 2 - 1;
      lastPhase = e->work0;
      if (c.kind >= 23) {
        EXPECT_GE(e->subSpriteFrame[0], 0) << where;
        EXPECT_LE(e->subSpriteFrame[0], 3) << where;
        lastThrusterFrame = std::max(lastThrusterFrame, e->subSpriteFrame[0]);
      }
    }
    EXPECT_FALSE(InList(e)) << where;
    EXPECT_EQ(lastPhase, (c.param & 1) ? 4 : 2) << where;
    if (c.kind >= 23) {
      EXPECT_EQ(lastThrusterFrame, 3) << where << ": the thruster cycle ran";
    }
    TearDown();
  }
}

}  // namespace
