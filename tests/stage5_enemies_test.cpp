// Stage 5's own enemies and stage 6's cruiser: the bands the cruisers hold,
// the stage-5 cruiser's volley cycles and the stage-6 one's weave and exit,
// the sweeping gunner's swing, the craft that grows in and charges, and
// every kind flown to its end on every difficulty.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "enemy_field.h"

namespace {

using enemytest::EnemyField;

class Stage5Enemies : public EnemyField {
 protected:
  void SetUp() override {
    EnemyField::SetUp();
    Stage = 5;
  }
  void TearDown() override {
    EnemyField::TearDown();
    Stage = 1;
    Difficulty = 1;
  }

  // The bullets of one update, in the order they were fired (the enemy walk
  // alone never removes bullets).
  std::vector<GameObject*> FrameBullets() {
    const int before = BulletCount();
    Frame();
    const std::vector<GameObject*> all = Bullets();
    return std::vector<GameObject*>(all.begin() + before, all.end());
  }
};

// --- the stage-5 cruiser -----------------------------------------------------------------

TEST_F(Stage5Enemies, CruiserHoldsTheBandOfItsHalfFromItsFirstUpdate) {
  for (const int32_t y : {-120, 120}) {
    SetUp();
    Spawn(20, 400, y, 512);
    Frame();
    EXPECT_EQ(BandTimers[0], y < 0 ? 8 : 0) << y;
    EXPECT_EQ(BandTimers[4], y < 0 ? 0 : 8) << y;
    TearDown();
  }
}

struct VolleyCase {
  int32_t difficulty;
  std::vector<int> perStep;  // bullets of the firing steps of one cycle
};

// A cycle of eleven volley steps every FireIntervalD(10) frames: three of
// them fire on EASY and NORMAL, five on HARD and INSANE; only at x <= 316 px,
// and once the cruiser turns to leave, the cycle under way is finished and
// no new one begins.
TEST_F(Stage5Enemies, CruiserFiresWholeVolleyCyclesUntilItTurnsToLeave) {
  const std::vector<VolleyCase> cases = {
      {0, {3, 6, 6}}, {1, {3, 6, 6}}, {2, {4, 4, 4, 4, 2}}, {3, {4, 4, 4, 4, 2}}};
  for (const VolleyCase& c : cases) {
    SetUp();
    Difficulty = c.difficulty;
    const int32_t period = FireIntervalD(10);
    GameObject* e = Spawn(20, 340, -60, 512);
    std::vector<int> counts;
    std::vector<int32_t> ages;
    int32_t lastFireAge = -1, turnAge = -1;
    while (InList(e) && e->age < 1200) {
      const std::vector<GameObject*> fired = FrameBullets();
      if (!InList(e)) break;
      if (turnAge < 0 && e->work0 == 1) turnAge = e->age;
      if (fired.empty()) continue;
      EXPECT_LE(e->posX, 316 * Px) << "fired right of 316 px";
      for (const GameObject* b : fired) EXPECT_EQ(b->kind, 13);
      counts.push_back(static_cast<int>(fired.size()));
      ages.push_back(e->age);
      lastFireAge = e->age;
    }
    const std::string where = "difficulty " + std::to_string(c.difficulty);
    ASSERT_FALSE(counts.empty()) << where;
    ASSERT_EQ(counts.size() % c.perStep.size(), 0u) << where << ": a cycle was cut short";
    for (size_t i = 0; i < counts.size(); ++i) {
      EXPECT_EQ(counts[i], c.perStep[i % c.perStep.size()]) << where << " volley " << i;
      EXPECT_EQ(ages[i] % period, 2) << where;
    }
    // Steps of a cycle are one period apart; cycles eleven periods apart.
    EXPECT_EQ(ages[1] - ages[0], period) << where;
    if (counts.size() > c.perStep.size()) {
      EXPECT_EQ(ages[c.perStep.size()] - ages[0], 11 * period) << where;
    }
    ASSERT_GT(turnAge, 280) << where;
    EXPECT_LT(lastFireAge, turnAge + 11 * period) << where << ": a new cycle after the turn";
    EXPECT_GT(lastFireAge, 200) << where;
    TearDown();
  }
}

TEST_F(Stage5Enemies, CruiserAimsItsFansAndFreezesTheAimFromStepFive) {
  Difficulty = 1;
  GameObject* e = Spawn(20, 300, 0, 512);
  Player.posY = 100 * Px;
  std::vector<GameObject*> fan;
  while (fan.empty()) fan = FrameBullets();
  // Step 6: a - 10, a, a + 10 at speed 3200, around the heading frozen at step 5.
  ASSERT_EQ(fan.size(), 3u);
  EXPECT_EQ(fan[1]->angle, e->heading);
  EXPECT_EQ(fan[0]->angle, WrapAngle(e->heading - 10));
  EXPECT_EQ(fan[2]->angle, WrapAngle(e->heading + 10));
  EXPECT_EQ(fan[1]->work3, 3200);
  const int32_t frozen = e->heading;
  Player.posY = -150 * Px;  // the aim no longer follows until the cycle ends
  std::vector<GameObject*> next;
  while (next.empty()) next = FrameBullets();
  ASSERT_EQ(next.size(), 6u);
  EXPECT_EQ(e->heading, frozen);
  EXPECT_EQ(next[0]->angle, WrapAngle(frozen - 55));
  EXPECT_EQ(next[5]->angle, WrapAngle(frozen + 55));
}

TEST_F(Stage5Enemies, ShotDownCruiserBlowsUpAlongItsHullInTwoUpdates) {
  GameObject* e = Spawn(20, 300, 0, 512);
  Frame();
  Frame();
  DestroyEnemy(&Player, e, &PopupList);
  const uint32_t before = RandomState();
  Frame();
  ASSERT_TRUE(InList(e));
  EXPECT_EQ(DrawsBetween(before, RandomState()), 12);
  const uint32_t second = RandomState();
  const int debrisBefore = DebrisCount();
  Frame();
  EXPECT_FALSE(InList(e));
  // One big explosion (12 draws) and three small ones along the hull (3 each).
  EXPECT_EQ(DrawsBetween(second, RandomState()), 21);
  EXPECT_EQ(DebrisCount() - debrisBefore, 5 + 3 * 2);
}

// --- the stage-6 cruiser -----------------------------------------------------------------

struct BandCase {
  int32_t y;
  int band;  // 0-based entry of BandTimers
};

TEST_F(Stage5Enemies, StageSixCruiserHoldsTheBandOfItsHomeHeight) {
  const std::vector<BandCase> cases = {{-74, 1}, {-120, 1}, {-73, 2}, {74, 2}, {75, 3}, {150, 3}};
  for (const BandCase& c : cases) {
    SetUp();
    Stage = 6;
    Spawn(20, 400, c.y, 512);
    Frame();  // start-up: no band yet
    EXPECT_EQ(BandTimers[c.band], 0) << c.y;
    Frame();
    for (int b = 0; b < 5; ++b) EXPECT_EQ(BandTimers[b], b == c.band ? 8 : 0) << c.y << " " << b;
    TearDown();
  }
}

TEST_F(Stage5Enemies, StageSixCruiserWeavesNearTheRightEdgeAndFiresItsFourMuzzles) {
  for (const int32_t difficulty : {1, 2}) {
    SetUp();
    Stage = 6;
    Difficulty = difficulty;
    GameObject* e = Spawn(20, 380, 0, 512);
    const int32_t period = FireIntervalD(48);
    int32_t minY = 0, maxY = 0, minX = 1 << 30;
    std::map<int32_t, int> perPeriod;  // bullets by age / period
    for (int frame = 0; frame < 880; ++frame) {
      const std::vector<GameObject*> fired = FrameBullets();
      if (e->age > 300) {
        minY = std::min(minY, e->posY);
        maxY = std::max(maxY, e->posY);
        minX = std::min(minX, e->posX);
      }
      for (const GameObject* b : fired) {
        EXPECT_EQ(b->kind, 22);
        EXPECT_EQ(b->angle, 512);
        EXPECT_EQ(b->posX, e->posX - 52 * Px);
        perPeriod[e->age / period] += 1;
      }
      if (!fired.empty()) {
        EXPECT_EQ(e->work0, 1) << "fires only while weaving";
        EXPECT_EQ(fired.size(), 4u);
      }
    }
    const std::string where = "difficulty " + std::to_string(difficulty);
    // Up and down around its home (toward points 80 px off), near the edge.
    EXPECT_LT(minY, -30 * Px) << where;
    EXPECT_GT(maxY, 30 * Px) << where;
    EXPECT_GT(minX, 200 * Px) << where;
    // Whole volleys in every period but the first and last of the weave.
    ASSERT_GE(perPeriod.size(), 10u) << where;
    perPeriod.erase(perPeriod.begin());
    perPeriod.erase(std::prev(perPeriod.end()));
    for (const auto& [k, n] : perPeriod)
      EXPECT_EQ(n, difficulty >= 2 ? 12 : 4) << where << " " << k;
    TearDown();
  }
}

TEST_F(Stage5Enemies, StageSixCruiserLeavesAfter900UpdatesOrWhenAMidBossIsUp) {
  for (const bool midBoss : {false, true}) {
    SetUp();
    Stage = 6;
    GameObject* e = Spawn(20, 380, -100, 512);
    int32_t leaveAge = -1, lastHeading = 0;
    while (InList(e) && e->age < 2000) {
      if (midBoss && e->age == 400) MidBossActive = 8;
      Frame();
      if (!InList(e)) break;
      if (leaveAge < 0 && e->work0 >= 2) leaveAge = e->age;
      lastHeading = e->heading;
    }
    EXPECT_EQ(leaveAge, midBoss ? 401 : 902) << midBoss;
    // It brakes, turns left and speeds off until the cull takes it.
    EXPECT_FALSE(InList(e)) << midBoss;
    EXPECT_EQ(lastHeading, 512);
    TearDown();
  }
}

// --- the sweeping gunner robot ---------------------------------------------------------------

// A swing winds the gun out to one side, sweeps back through the aim to the
// other side while firing, and returns; the gun shows the swing up to 90
// units either side (the last step of each end is taken after the gun is set).
TEST_F(Stage5Enemies, GunnerSwingsItsGunToAlternateSidesFiringOnlyWhileSweeping) {
  for (const int32_t difficulty : {1, 3}) {
    SetUp();
    Difficulty = difficulty;
    GameObject* e = Spawn(25, 100, -80, 512);  // above the centre: it winds up low first
    std::vector<int32_t> sweepSteps;           // the step of each sweep as it starts
    int32_t lowest = 0, highest = 0, lastWork2 = 0;
    int volleys = 0;
    while (InList(e) && e->age < 300) {
      const std::vector<GameObject*> fired = FrameBullets();
      if (!InList(e)) break;
      const int32_t swing = e->angle - e->work1;
      lowest = std::min(lowest, swing);
      highest = std::max(highest, swing);
      EXPECT_GE(e->work1, 352);
      EXPECT_LE(e->work1, 672);
      if (!fired.empty()) {
        ++volleys;
        EXPECT_NE(e->work2, 1) << "no fire while winding up";
        ASSERT_EQ(fired.size(), difficulty >= 2 ? 5u : 3u);
        EXPECT_EQ(fired[0]->kind, 3);
      }
      if (lastWork2 == 1 && e->work2 == 2) sweepSteps.push_back(e->subSpriteFrame[3]);
      lastWork2 = e->work2;
    }
    const std::string where = "difficulty " + std::to_string(difficulty);
    EXPECT_EQ(lowest, -90) << where;
    EXPECT_EQ(highest, 90) << where;
    EXPECT_EQ(sweepSteps, (std::vector<int32_t>{6, -6})) << where;
    // Two sweeps of 32 updates each, a volley every FireIntervalD(10) of them.
    EXPECT_NEAR(volleys, 2 * 32 / FireIntervalD(10), 2) << where;
    TearDown();
  }
}

TEST_F(Stage5Enemies, GunnerNeverAimsBehindItselfAndChargesAfterItsHold) {
  GameObject* e = Spawn(25, -200, 0, 512);
  Player.posX = 300 * Px;  // behind the robot, out of its way
  Player.posY = 150 * Px;
  int32_t chargeAge = -1;
  while (InList(e) && e->age < 2000) {
    Frame();
    if (!InList(e) || e->state != 2) continue;
    EXPECT_GE(e->work1, 352);
    EXPECT_LE(e->work1, 672);
    if (chargeAge < 0 && e->work0 == 3) chargeAge = e->age;
  }
  EXPECT_GT(chargeAge, 321);
  EXPECT_FALSE(InList(e)) << "charged out and culled";
}

TEST_F(Stage5Enemies, GunnerIsCountedAsAMidBossYetSetsNoMidBossFlag) {
  Spawn(25, 200, 0, 512);
  Frame();
  EXPECT_EQ(MidBossCount, 1);
  EXPECT_EQ(MidBossActive, 0);
}

TEST_F(Stage5Enemies, ShotDownGunnerBurstsInThreeRowsWithItsOwnDraws) {
  GameObject* e = Spawn(25, 200, 0, 512);
  Frame();
  Frame();
  DestroyEnemy(&Player, e, &PopupList);
  Frame();
  const uint32_t before = RandomState();
  const int debrisBefore = DebrisCount();
  Frame();
  EXPECT_FALSE(InList(e));
  // 8 offsets and three pairs of explosions (6 + 12 draws each).
  EXPECT_EQ(DrawsBetween(before, RandomState()), 8 + 3 * 18);
  EXPECT_EQ(DebrisCount() - debrisBefore, 1 + 3 * (3 + 5));
}

// --- the craft from the distance -------------------------------------------------------------

TEST_F(Stage5Enemies, CraftGrowsInPlaceThenChargesAlongAFixedLineAtItsTopSpeed) {
  struct Case {
    int32_t hatches, topSpeed;
  };
  for (const Case c : {Case{0, 22}, Case{1, 22}, Case{2, 20}, Case{5, 14}, Case{6, 12}}) {
    SetUp();
    Player.posX = -200 * Px;
    Player.posY = 100 * Px;
    GameObject* e = Spawn(26, 150, -100, c.hatches);
    Frame();
    const int32_t x0 = e->posX, y0 = e->posY;
    int grownAt = -1;
    for (int frame = 1; frame <= 140; ++frame) {
      Frame();
      EXPECT_EQ(e->age, 0);
      EXPECT_EQ(e->scoreMultiplier, 1);
      if (grownAt < 0) {
        if (e->scalePercent < 100) {
          EXPECT_EQ(e->posX, x0);
          EXPECT_EQ(e->posY, y0);
        } else {
          grownAt = frame;
          EXPECT_EQ(e->heading, DirectionTo(x0, y0, Player.posX, Player.posY));
          Player.posY = -150 * Px;  // it does not follow the player any more
        }
      }
    }
    EXPECT_EQ(grownAt, 99) << c.hatches;
    EXPECT_EQ(e->speed, c.topSpeed) << c.hatches;
    EXPECT_EQ(e->heading, DirectionTo(x0, y0, -200 * Px, 100 * Px)) << c.hatches;
    TearDown();
  }
}

TEST_F(Stage5Enemies, CraftMadeDyingShrinksAwayWithoutAnExplosion) {
  GameObject* e = Spawn(26, 100, 0, 3);
  Frame();
  for (int i = 0; i < 50; ++i) Frame();
  EXPECT_LT(e->scalePercent, 99);
  // The boss beaten: the walk makes it dying, and it shrinks away in ten updates.
  BossStatus = 0;
  const int debrisBefore = DebrisCount();
  int updates = 0;
  while (InList(e)) {
    Frame();
    ++updates;
  }
  EXPECT_LE(updates, 10);
  EXPECT_EQ(DebrisCount(), debrisBefore) << "no explosion";
}

// --- every kind to its end ---------------------------------------------------------------

struct EndCase {
  int32_t stage, kind, xPx, yPx, param, difficulty;
  bool shoot;
};

TEST_F(Stage5Enemies, EveryKindRunsToItsEnd) {
  std::vector<EndCase> cases;
  for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
    const bool shoot = difficulty % 2 == 1;
    cases.push_back({5, 20, 400, -120, 512, difficulty, shoot});
    cases.push_back({5, 20, 400, 140, 512, difficulty, false});
    cases.push_back({5, 25, 150, -150, 512, difficulty, shoot});
    cases.push_back({5, 25, 150, 150, 512, difficulty, false});
    cases.push_back({5, 26, 100, -150, difficulty, difficulty, false});
    cases.push_back({5, 26, 100, 150, 6, difficulty, shoot});
    cases.push_back({6, 20, 400, -120, 512, difficulty, shoot});
    cases.push_back({6, 20, 400, 100, 512, difficulty, false});
  }
  for (const EndCase& c : cases) {
    SetUp();
    Stage = c.stage;
    Difficulty = c.difficulty;
    GameObject* e = Spawn(c.kind, c.xPx, c.yPx, c.param);
    const std::string where = "stage " + std::to_string(c.stage) + " kind " +
                              std::to_string(c.kind) + " y " + std::to_string(c.yPx) +
                              " difficulty " + std::to_string(c.difficulty);
    int frames = 0;
    while (InList(e) && frames < 4000) {
      if (c.shoot && frames == 120 && e->state == 2) DestroyEnemy(&Player, e, &PopupList);
      Frame();
      ++frames;
    }
    EXPECT_FALSE(InList(e)) << where;
    if (c.shoot) {
      EXPECT_EQ(frames, c.kind == 26 ? 130 : 122) << where;  // the craft shrinks for ten
    }
    TearDown();
  }
}

}  // namespace
