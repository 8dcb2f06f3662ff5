// Stage 3's own enemies: the drone launcher riding on the land ship, its
// launch periods and intervals and its death with the ship, and the enemy
// drone a braked drone turns into, by the hit points and variant it brings.
// (The carrier's rocket is flown with its family in the stage-4 tests.)
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "enemy_field.h"

namespace {

using enemytest::EnemyField;

class Stage3Enemies : public EnemyField {
 protected:
  testsupport::KeepGlobals<int32_t, int32_t, int32_t, int32_t> kept{Stage, Difficulty, InvulnerableTimer, Score};
  void SetUp() override {
    EnemyField::SetUp();
    Stage = 3;
  }

  // A stand-in for the land ship in the BigEnemyList, front turret standing.
  GameObject* Ship() {
    GameObject* ship = SpawnBigObject(1, &BigEnemyList, 200 * Px, 82 * Px, 512);
    ship->state = 2;
    ship->partTable[1] = 1;
    return ship;
  }

  GameObject* Launcher(GameObject* ship) {
    GameObject* l = SpawnPart(21, &EnemyList, -7, 56, 512, ship, 4);
    ship->partTable[4] = 0;
    return l;
  }

  // Every drone launched in the last frame: the launcher only appends.
  std::vector<GameObject*> Drones() const {
    std::vector<GameObject*> out;
    for (GameObject* r = BigEnemyList.head; r; r = r->next) {
      if (r->kind == 25) out.push_back(r);
    }
    return out;
  }
};

TEST_F(Stage3Enemies, TheLauncherRidesTheShipAndLaunchesForOneHundredTwentyFramesEvery600) {
  for (const int32_t difficulty : {1, 2}) {
    SetUp();
    Difficulty = difficulty;
    GameObject* ship = Ship();
    GameObject* l = Launcher(ship);
    Frame();
    EXPECT_EQ(l->scalePercent, 98) << "neither shot nor touched";
    EXPECT_EQ(l->hitPoints, 14000);

    // Two periods: the first with the turret standing, the second without.
    struct Launch {
      int32_t age, angle;
    };
    std::vector<Launch> launches[2];
    int32_t shipWork4[2] = {0, 0};
    for (int i = 0; i < 1200; ++i) {
      if (l->age == 1000) ship->partTable[1] = 0;  // the front turret is destroyed
      ship->posX -= 512;                           // the ship rolls; the launcher follows
      const size_t before = Drones().size();
      Frame();
      ASSERT_EQ(l->posX, ship->posX - 7 * Px);
      ASSERT_EQ(l->posY, ship->posY + 56 * Px);
      const std::vector<GameObject*> drones = Drones();
      for (size_t k = before; k < drones.size(); ++k) {
        launches[l->age < 1000 ? 0 : 1].push_back({l->age, drones[k]->angle});
      }
      if (l->age == 451 || l->age == 1051) shipWork4[l->age / 1000] = ship->work4;
    }
    const std::string at = "difficulty " + std::to_string(difficulty);
    const int32_t intervals[2] = {FireIntervalD(12), FireIntervalD(difficulty >= 2 ? 20 : 13)};
    int32_t n = 0;  // the angle offset runs on across the periods
    for (int p = 0; p < 2; ++p) {
      ASSERT_GE(launches[p].size(), 2u) << at << " period " << p;
      const int32_t from = 450 + 600 * p;
      for (size_t k = 0; k < launches[p].size(); ++k) {
        const Launch& d = launches[p][k];
        EXPECT_GE(d.age, from) << at;
        EXPECT_LT(d.age, from + 120) << at << ": 120 frames of launches";
        if (k > 0) {
          EXPECT_EQ(d.age - launches[p][k - 1].age, intervals[p]) << at;
        }
        // Angles 800 + 0, 50, ... 200, 50, ...; odd once the turret is gone.
        const int32_t offset = n < 5 ? 50 * n : 50 + 50 * ((n - 5) % 4);
        EXPECT_EQ(d.angle, 800 + p + offset) << at << " launch " << n;
        ++n;
      }
    }
    EXPECT_EQ(shipWork4[0], 1);
    EXPECT_EQ(shipWork4[1], 2);
    TearDown();
  }
}

TEST_F(Stage3Enemies, TheLauncherIsNeverCulledAndDiesWithTheShip) {
  GameObject* ship = Ship();
  GameObject* l = Launcher(ship);
  Frame();
  ship->posX = 900 * Px;  // far beyond any cull limit
  for (int i = 0; i < 5; ++i) Frame();
  ASSERT_TRUE(InList(l));
  ship->posX = 0;
  Frame();
  ship->state = 3;  // the ship's death sequence
  Frame();
  EXPECT_EQ(l->state, 3) << "it dies with its parent";
  Frame();
  EXPECT_EQ(l->state, 4) << "made dying by its parent, it explodes in one update";
  EXPECT_EQ(ship->partTable[4], 0);
  Frame();
  EXPECT_FALSE(InList(l));
}

struct DroneCase {
  int32_t preset;
  int32_t hitPoints, variant, firstFrame;
  bool dyingAtOnce;
};

TEST_F(Stage3Enemies, AnEnemyDroneTakesTheHitPointsAndVariantItIsGiven) {
  const DroneCase cases[] = {
      {10, 10, 0, 0, false}, {1010, 10, 1, 4, false}, {7, 7, 0, 0, false},
      {1000, 0, 1, 4, true}, {0, 0, 0, 0, false},
  };
  for (const DroneCase& c : cases) {
    SetUp();
    GameObject* e = SpawnEnemyWithHp(22, &EnemyList, 100 * Px, 0, 512, c.preset);
    Frame();
    const std::string at = "preset " + std::to_string(c.preset);
    EXPECT_EQ(e->hitPoints, c.hitPoints) << at;
    EXPECT_EQ(e->work3, c.variant) << at;
    EXPECT_EQ(e->animFrame, c.firstFrame) << at;
    EXPECT_EQ(e->state, c.dyingAtOnce ? 3 : 2) << at;
    if (c.dyingAtOnce) {
      // A second-variant drone with nothing left bursts into its ring in its second update.
      Frame();
      EXPECT_EQ(BulletCount(), 4) << at;
    }
    TearDown();
  }
}

TEST_F(Stage3Enemies, TheSecondVariantBurstsAtAge80IntoItsRingTheFirstFliesOn) {
  struct Case {
    int32_t difficulty;
    std::vector<std::pair<int32_t, int32_t>> ring;  // (offset from the facing, speed)
  };
  const Case cases[] = {
      {1, {{-240, 1200}, {-80, 1200}, {80, 1200}, {240, 1200}}},
      {3, {{-240, 1800}, {-120, 1200}, {0, 1800}, {120, 1200}, {240, 1800}}},
  };
  for (const Case& c : cases) {
    SetUp();
    Difficulty = c.difficulty;
    InvulnerableTimer = 100000;  // they home in on the player without ramming it
    Player.posY = 150 * Px;
    GameObject* second = SpawnEnemyWithHp(22, &EnemyList, 100 * Px, -100 * Px, 512, 1010);
    GameObject* first = SpawnEnemyWithHp(22, &EnemyList, 100 * Px, 100 * Px, 512, 10);
    Frame();
    while (InList(second) && second->state == 2) Frame();
    const std::string at = "difficulty " + std::to_string(c.difficulty);
    EXPECT_EQ(second->age, 80) << at;
    const int32_t facing = second->angle;
    ASSERT_EQ(BulletCount(), 0) << at << ": the ring comes in the first dying update";
    Frame();
    const std::vector<GameObject*> ring = Bullets();
    ASSERT_EQ(ring.size(), c.ring.size()) << at;
    for (size_t i = 0; i < ring.size(); ++i) {
      EXPECT_EQ(ring[i]->kind, 1) << at;
      EXPECT_EQ(ring[i]->angle, WrapAngle(facing + c.ring[i].first)) << at << " bullet " << i;
      EXPECT_EQ(ring[i]->work3, c.ring[i].second) << at << " bullet " << i;
    }
    Frame();
    EXPECT_FALSE(InList(second)) << at;
    EXPECT_EQ(BulletCount(), static_cast<int>(c.ring.size())) << at << ": only once";

    // The first variant turns into its climb after 120 updates and speeds up to 48.
    ASSERT_TRUE(InList(first)) << at;
    ASSERT_TRUE(RunUntil([&] { return first->work0 == 1; }, 200)) << at;
    EXPECT_EQ(first->age, 122) << at;
    ASSERT_TRUE(RunUntil([&] { return first->speed == 48; }, 100)) << at;
    ASSERT_TRUE(RunUntil([&] { return !InList(first); }, 400)) << at << ": culled";
    EXPECT_EQ(BulletCount(), static_cast<int>(c.ring.size())) << at << ": no ring from it";
    TearDown();
  }
}

TEST_F(Stage3Enemies, AShotDroneOfTheSecondVariantFiresItsRingOnceTheFirstNone) {
  for (const int32_t preset : {1010, 10}) {
    SetUp();
    GameObject* e = SpawnEnemyWithHp(22, &EnemyList, 100 * Px, 0, 512, preset);
    Frame();
    Frame();
    e->hitPoints = -1;
    DestroyEnemy(&Player, e, &PopupList);
    ASSERT_TRUE(RunUntil([&] { return !InList(e); }, 5));
    EXPECT_EQ(BulletCount(), preset >= 1000 ? 4 : 0) << "preset " << preset;
    TearDown();
  }
}

}  // namespace
