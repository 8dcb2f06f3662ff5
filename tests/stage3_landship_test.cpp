// The stage-3 land ship: it rolls in and keeps its distance along x only,
// its main cannon stays silent until the front turret is destroyed, the
// turret's sight line and heavy beam, the triple and sweeping guns, and the
// wreck that stays on the field drifting with the ground.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/loops.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "tests/big_object_field.h"

namespace {

using bigtest::BigObjectField;

class LandShip : public BigObjectField {
 protected:
  testsupport::KeepGlobals<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t> kept{Stage, Difficulty, BossStatus, BossTimer, SceneryState, ScrollSpeed, Score, BossCoreHp, BulletCancelTimer};
  void SetUp() override {
    BigObjectField::SetUp();
    Stage = 3;
    enemies.Init(&EnemyList, &BigEnemyList, &EnemyBulletList, &FlashList, &DebrisList, &Player,
                 &ItemList, &PopupList);
  }

  // The ship as the timeline sends it, off the right edge, with its parts.
  GameObject* SpawnShip() {
    body = Spawn(1, 500, 82, 512);
    ShipFrame();
    return body;
  }
  GameObject* Part(int32_t kind) const {
    for (GameObject* o = BigEnemyList.head; o; o = o->next) {
      if (o->kind == kind && o->parent == body) return o;
    }
    return nullptr;
  }

  // One frame of the ship: the boss walk, then the enemy walk for the
  // launcher, the frame loop's own boss-timer step; the bullets fired in
  // this frame are collected by kind.
  void ShipFrame() {
    const GameObject* last = EnemyBulletList.tail;
    MainBossManager.Update(0);
    enemies.Update();
    CountDownBossTimer();
    StageFrame += 1;
    fired.clear();
    for (GameObject* b = last ? last->next : EnemyBulletList.head; b; b = b->next) {
      fired[b->kind].push_back(b);
    }
  }

  bool RunShipUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      ShipFrame();
    }
    return done();
  }

  EnemyManager enemies{};
  GameObject* body = nullptr;
  std::map<int32_t, std::vector<GameObject*>> fired;
};

TEST_F(LandShip, ItRollsInAndMovesOnlyAlongTheGround) {
  SpawnShip();
  ASSERT_EQ(BossStatus, 9);
  ASSERT_NE(Part(2), nullptr);
  ASSERT_NE(Part(3), nullptr);
  ASSERT_NE(Part(4), nullptr);
  ASSERT_NE(Part(5), nullptr);
  const GameObject* launcher = EnemyList.head;
  ASSERT_NE(launcher, nullptr);
  EXPECT_EQ(launcher->kind, 21) << "the drone launcher is an enemy on the ship";
  EXPECT_EQ(launcher->parent, body);
  EXPECT_EQ(body->partTable[0], 1);
  EXPECT_EQ(body->partTable[1], 1);
  EXPECT_EQ(body->partTable[4], 0);

  Player.posY = -150 * Px;  // far above: the ship still keeps to the ground
  int entry = 0;
  for (int i = 0; i < 1500; ++i) {
    ShipFrame();
    EXPECT_EQ(body->posY, 82 * Px);
    if (body->work0 == 0) ++entry;
  }
  EXPECT_EQ(entry, 23 * 4) << "it slows by 1 every fourth frame: from 24 to 0 at age 92";
  // Then it keeps 480 px ahead of the player, on the field; with the player
  // high above, its heading turns up and it barely rolls.
  EXPECT_NEAR(body->posX, 220 * Px, 8 * Px);
}

TEST_F(LandShip, TheMainCannonIsSilentUntilTheTurretDiesThenFiresFiveAttacksOfWhichTwoAreSilent) {
  for (const int32_t difficulty : {1, 2}) {
    SetUp();
    Difficulty = difficulty;
    SpawnShip();
    GameObject* cannon = Part(2);
    GameObject* turret = Part(3);
    const bool hard = difficulty >= 2;
    const int32_t kind = hard ? 35 : 34;
    const std::string at = "difficulty " + std::to_string(difficulty);
    int shells = 0;
    for (int i = 0; i < 1500; ++i) {
      ShipFrame();
      shells += static_cast<int>(fired[kind].size());
    }
    EXPECT_EQ(shells, 0) << at << ": silent while the turret stands";
    EXPECT_EQ(body->work6, 0) << at;
    // Damage before that still counts toward the boss's end.
    cannon->hitPoints -= 5000;
    ShipFrame();
    EXPECT_EQ(BossCoreHp, 31000) << at;

    const int32_t multiplier = turret->scoreMultiplier;
    const int32_t score = Score;
    ShootDown(turret);
    EXPECT_EQ(Score - score, 6000 * DifficultyTable[difficulty].killScoreFactor * multiplier)
        << at << ": half its 12000 hit points, now that the boss is up";
    ASSERT_TRUE(RunShipUntil([&] { return body->work6 == 1; }, 5)) << at << ": the cannon wakes";

    // Five attacks from the first one's start; the volleys of an attack come
    // FireIntervalD(80 or 120) apart.
    const int32_t period = FireIntervalD(hard ? 840 : 560);
    const int32_t spacing = FireIntervalD(hard ? 120 : 80);
    ASSERT_TRUE(RunShipUntil([&] { return cannon->work1 == 0; }, period + 1)) << at;
    std::vector<std::vector<int32_t>> attacks(5);  // by attack, each volley's first angle
    std::vector<int32_t> volleyAges(5, -1);
    for (int i = 0; i < 5 * period; ++i) {
      const std::vector<GameObject*>& v = fired[kind];
      if (!v.empty()) {
        ASSERT_EQ(v.size(), 3u) << at;
        for (int k = 0; k < 3; ++k) {
          EXPECT_EQ(v[k]->angle, v[0]->angle + 20 * k) << at;
          EXPECT_EQ(v[k]->work3, 4800) << at;
          EXPECT_EQ(v[k]->posY, v[0]->posY) << at;
        }
        const int32_t attack = cannon->work1;
        ASSERT_TRUE(attack >= 0 && attack < 3) << at << ": attacks 4 and 5 of every five are silent";
        if (volleyAges[attack] >= 0) {
          EXPECT_EQ(cannon->age - volleyAges[attack], spacing) << at;
        }
        volleyAges[attack] = cannon->age;
        attacks[attack].push_back(v[0]->angle);
      }
      ShipFrame();
    }
    // The tilt runs steepest to shallowest and back, the other way round in odd attacks.
    const std::vector<int32_t> even = {728, 678, 628, 678, 728};
    const std::vector<int32_t> odd = {628, 678, 728, 678, 628};
    EXPECT_EQ(attacks[0], even) << at;
    EXPECT_EQ(attacks[1], odd) << at;
    EXPECT_EQ(attacks[2], even) << at;
    TearDown();
  }
}

TEST_F(LandShip, TheTurretAimsIntoTheUpperLeftAndFiresItsSightLineThenItsBeam) {
  SpawnShip();
  GameObject* turret = Part(3);
  Player.posY = 200 * Px;  // below and to the left: the aim stops at straight left
  SceneryState = 7;
  struct Attack {
    int sight = 0, beam = 0;
  };
  std::vector<Attack> attacks;
  for (int i = 0; i < 5 * 600 + 50; ++i) {
    ShipFrame();
    if (turret->age % 600 == 100) {
      EXPECT_EQ(SceneryState, 0) << "an attack starts the beam counter again";
      attacks.push_back({});
    }
    for (const int32_t kind : {31, 32}) {
      for (const GameObject* b : fired[kind]) {
        EXPECT_EQ(b->parent, turret);
        EXPECT_EQ(b->work3, 16000);
        ASSERT_FALSE(attacks.empty());
        const int32_t step = turret->work0 - 1;  // the attack frame it was fired in
        if (kind == 31) {
          EXPECT_LT(step, 88);
          EXPECT_EQ(turret->age % 4, 0);
          ++attacks.back().sight;
        } else {
          EXPECT_GE(step, 88);
          EXPECT_LE(step, 300);
          EXPECT_EQ(turret->age % 7, 0);
          ++attacks.back().beam;
        }
      }
    }
    EXPECT_GE(turret->angle, 512);
    EXPECT_LE(turret->angle, 640);
  }
  ASSERT_EQ(attacks.size(), 5u);
  for (int a = 0; a < 4; ++a) {
    EXPECT_GT(attacks[a].sight, 20) << "attack " << a;
    EXPECT_GT(attacks[a].beam, 28) << "attack " << a;
  }
  EXPECT_EQ(attacks[4].sight + attacks[4].beam, 0) << "every fifth attack is a rest";
  EXPECT_EQ(turret->angle, 512);

  Player.posY = -224 * Px;  // up and to the left
  for (int i = 0; i < 400; ++i) ShipFrame();
  EXPECT_GT(turret->angle, 560);
}

TEST_F(LandShip, TheTripleAndSweepingGunsCannotBeHitAndFireTheirPatterns) {
  SpawnShip();
  GameObject* triple = Part(4);
  GameObject* sweeper = Part(5);
  EXPECT_EQ(triple->scalePercent, 98);
  EXPECT_EQ(sweeper->scalePercent, 98);
  std::vector<size_t> fans;           // the triple gun's fans, in order
  std::vector<int32_t> sweepAngles;   // the sweeping gun's single shots
  std::vector<size_t> sweepVolleys;   // and its volleys of pattern 2
  for (int i = 0; i < 4 * FireIntervalD(300); ++i) {
    ShipFrame();
    if (!fired[21].empty()) fans.push_back(fired[21].size());
    const std::vector<GameObject*>& s = fired[23];
    if (s.size() == 1) sweepAngles.push_back(s[0]->angle);
    if (s.size() > 1) sweepVolleys.push_back(s.size());
  }
  // Barrels of three, four and three bullets, twice a period.
  ASSERT_GE(fans.size(), 6u);
  for (size_t i = 0; i + 2 < 6; i += 3) {
    EXPECT_EQ(fans[i], 3u);
    EXPECT_EQ(fans[i + 1], 4u);
    EXPECT_EQ(fans[i + 2], 3u);
  }
  // Patterns 0 and 1: eight single shots sweeping 175 units each; pattern 2:
  // six narrowing three-way volleys.
  ASSERT_EQ(sweepAngles.size(), 16u);
  for (int sweep = 0; sweep < 2; ++sweep) {
    const int32_t step = sweep == 0 ? 25 : -25;
    for (int k = 1; k < 8; ++k) {
      EXPECT_EQ(AngleDifference(sweepAngles[sweep * 8 + k], sweepAngles[sweep * 8 + k - 1]), step);
    }
  }
  EXPECT_EQ(sweepVolleys, std::vector<size_t>(6, 3u));
}

TEST_F(LandShip, OnEasyEveryBarrelButTheFirstWaits80Frames) {
  std::vector<int32_t> gaps[2];
  for (const int32_t difficulty : {0, 1}) {
    SetUp();
    Difficulty = difficulty;
    SpawnShip();
    const GameObject* triple = Part(4);
    int32_t last = -1;
    for (int i = 0; i < FireIntervalD(300) && gaps[difficulty].size() < 2; ++i) {
      ShipFrame();
      if (fired[21].empty()) continue;
      if (last >= 0) gaps[difficulty].push_back(triple->age - last);
      last = triple->age;
    }
    TearDown();
  }
  ASSERT_EQ(gaps[0].size(), 2u);
  ASSERT_EQ(gaps[1].size(), 2u);
  for (int k = 0; k < 2; ++k) EXPECT_GE(gaps[0][k], gaps[1][k] + 76) << "barrel " << k + 1;
}

TEST_F(LandShip, ItsWreckStaysOnTheFieldDriftingWithTheGround) {
  SpawnShip();
  for (int i = 0; i < 200; ++i) ShipFrame();
  ScrollSpeed = 2048;
  GameObject* cannon = Part(2);
  ShootDown(Part(3));
  ShootDown(cannon);
  ShipFrame();  // the cannon's first dying update sets the ship dying
  ASSERT_EQ(body->state, 3);
  const int32_t y = body->posY;
  int dying = 0;
  while (body->state != 4 && dying < 100) {
    const int32_t x = body->posX;
    ShipFrame();
    ++dying;
    EXPECT_EQ(BossStatus, 0);
    if (body->state == 3) {
      EXPECT_EQ(body->posX, x - ScrollSpeed) << "it drifts while it dies";
    }
    EXPECT_EQ(body->posY, y) << "and does not sink";
  }
  EXPECT_EQ(dying, 80);
  EXPECT_EQ(cannon->state, 4);
  EXPECT_EQ(cannon->animFrame, 1) << "the wreck picture";
  for (int i = 0; i < 3; ++i) ShipFrame();
  EXPECT_EQ(Count(BigEnemyList), 2) << "only the body and the cannon are left";
  EXPECT_EQ(CountKind(EnemyList, 21), 0) << "the launcher died with the ship";

  // Left alone it slides off with the ground and stays, never culled.
  for (int i = 0; i < 600; ++i) {
    const int32_t bx = body->posX, cx = cannon->posX;
    ShipFrame();
    ASSERT_EQ(body->state, 4);
    ASSERT_EQ(cannon->state, 4);
    EXPECT_EQ(body->posX, bx - ScrollSpeed);
    EXPECT_EQ(cannon->posX, cx - ScrollSpeed);
  }
  EXPECT_LT(body->posX, -(320 + 120) * Px);
  EXPECT_TRUE(InList(BigEnemyList, body));
  EXPECT_TRUE(InList(BigEnemyList, cannon));
}

}  // namespace
