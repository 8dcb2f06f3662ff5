// Robots: admission while too many are out, the jet robot's sweep and the
// gunner's fire, crippling by an odd parameter, the two-frame death with its
// exact random draws, and every form flown to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "enemy_field.h"

namespace {

using enemytest::EnemyField;
using Behaviour = void (EnemyManager::*)(GameObject*);

class Robots : public EnemyField {};

// bandEntry indexes BandTimers from 0, so 0 is band 1 and 4 is band 5; -1 holds no band. robots is
// the count already out before the one under test asks to enter, so a limit of 2 admits at 1 and
// refuses at 2.
struct AdmissionCase {
  const char* name;
  Behaviour update;
  int32_t stage, tick, midBosses, bandEntry, robots;
  bool admitted;
};

// Calls the update method straight on a new object, with no frame in between, so the admission
// check reads the counters exactly as set here. Each pass rewrites all of them, so no row leans on
// the one before.
TEST_F(Robots, AdmissionLimitsByStageTickMidBossesAndBands) {
  const std::vector<AdmissionCase> cases = {
      // Rule 1: stages other than 2 allow 2 before the mid-boss section ends, 3 after.
      {"stage1 before", &EnemyManager::UpdateKind1, 1, 0, 0, -1, 1, true},
      {"stage1 before full", &EnemyManager::UpdateKind1, 1, 79999, 0, -1, 2, false},
      {"stage1 after", &EnemyManager::UpdateKind2, 1, 80000, 0, -1, 2, true},
      {"stage1 after full", &EnemyManager::UpdateKind2, 1, 80000, 0, -1, 3, false},
      // ... stage 2 the other way round.
      {"stage2 before", &EnemyManager::UpdateKind1, 2, 0, 0, -1, 2, true},
      {"stage2 before full", &EnemyManager::UpdateKind1, 2, 0, 0, -1, 3, false},
      {"stage2 after full", &EnemyManager::UpdateKind2, 2, 80000, 0, -1, 2, false},
      // Rule 2: 2, or 1 while a mid-boss is out.
      {"stage4", &EnemyManager::UpdateKind1Stage4, 4, 0, 0, -1, 1, true},
      {"stage4 full", &EnemyManager::UpdateKind1Stage4, 4, 0, 0, -1, 2, false},
      {"stage4 mid-boss", &EnemyManager::UpdateKind2Stage4, 4, 0, 1, -1, 0, true},
      {"stage4 mid-boss full", &EnemyManager::UpdateKind2Stage4, 4, 0, 1, -1, 1, false},
      // Rule 3: 2 while band 1 or 5 is held, else 4, 3 or 2 by the mid-bosses out.
      {"stage5 band1", &EnemyManager::UpdateKind21Stage5, 5, 0, 0, 0, 1, true},
      {"stage5 band1 full", &EnemyManager::UpdateKind21Stage5, 5, 0, 0, 0, 2, false},
      {"stage5 band5 full", &EnemyManager::UpdateKind22Stage5, 5, 0, 0, 4, 2, false},
      {"stage5 band3 ignored", &EnemyManager::UpdateKind22Stage5, 5, 0, 0, 2, 3, true},
      {"stage5 free", &EnemyManager::UpdateKind21Stage5, 5, 0, 0, -1, 3, true},
      {"stage5 free full", &EnemyManager::UpdateKind21Stage5, 5, 0, 0, -1, 4, false},
      {"stage5 one mid-boss", &EnemyManager::UpdateKind22Stage5, 5, 0, 1, -1, 2, true},
      {"stage5 one mid-boss full", &EnemyManager::UpdateKind22Stage5, 5, 0, 1, -1, 3, false},
      {"stage5 two mid-bosses full", &EnemyManager::UpdateKind21Stage5, 5, 0, 2, -1, 2, false},
      // Rule 4: rule 3 without the bands.
      {"stage6 band ignored", &EnemyManager::UpdateKind21Stage6, 6, 0, 0, 0, 3, true},
      {"stage6 full", &EnemyManager::UpdateKind22Stage6, 6, 0, 0, 4, 4, false},
      {"stage6 one mid-boss full", &EnemyManager::UpdateKind22Stage6, 6, 0, 1, -1, 3, false},
  };
  for (const AdmissionCase& c : cases) {
    EnemyList.Clear();
    Stage = c.stage;
    TimelineTick = c.tick;
    MidBossCount = static_cast<int32_t>(c.midBosses);
    // The timers must all be cleared first, or a row for band 3, which sets no limit, could still
    // be held to 2 robots by a leftover band 1.
    for (int32_t& t : BandTimers) t = 0;
    if (c.bandEntry >= 0) BandTimers[c.bandEntry] = 1;
    RobotCount = c.robots;
    GameObject* e = Spawn(1, 400, 0, 512);
    (manager.*c.update)(e);
    EXPECT_EQ(e->state, c.admitted ? 2 : 0) << c.name;
    // A robot turned away is never initialised.
    EXPECT_EQ(e->hitPoints, c.admitted ? 600 : 0) << c.name;
  }
}

// The third robot meets a count of 2 from the robots ahead of it, is refused, and still raises the
// count to 3. The count stays one too high until the next walk, which reaches 2 from the robots
// left in the list.
TEST_F(Robots, ThirdRobotOfStage1IsRemovedInItsFirstWalkButCounted) {
  Spawn(1, 400, -100, 512);
  Spawn(2, 400, 100, 512);
  Frame();
  ASSERT_EQ(RobotCount, 2);
  GameObject* third = Spawn(1, 400, 0, 512);
  Frame();
  EXPECT_FALSE(InList(third));
  EXPECT_EQ(RobotCount, 3);
  EXPECT_EQ(CountKind(1) + CountKind(2), 2);
  // The next walk counts the two that stay, and the limit admits again later.
  Frame();
  EXPECT_EQ(RobotCount, 2);
}

// The low bit of the parameter decides: 512 gives work5 = 0 and 513 gives work5 = 1. One direct
// update call per robot is enough, since start-up fills these fields in that first call.
TEST_F(Robots, StartUpConstantsAndTheOddParameter) {
  GameObject* even = Spawn(1, 400, 0, 512);
  GameObject* odd = Spawn(2, 400, 0, 513);
  manager.UpdateKind1(even);
  manager.UpdateKind2(odd);
  EXPECT_EQ(even->maxHitPoints, 600);
  EXPECT_EQ(even->scoreValue, 600);
  EXPECT_EQ(even->scoreMultiplier, 8);
  EXPECT_EQ(even->hitHalfWidth[0], 18);
  EXPECT_EQ(even->hitHalfHeight[0], 34);
  EXPECT_EQ(even->work5, 0);
  EXPECT_EQ(even->heading, 512);
  EXPECT_EQ(even->subSpriteKind[1], 1);
  EXPECT_EQ(even->subSpriteFrame[1], 4);
  EXPECT_EQ(odd->work5, 1);
  EXPECT_EQ(odd->heading, 512);  // the gunner starts facing left whatever its parameter
  EXPECT_EQ(odd->subSpriteKind[0], 2);
}

// The raise hands over to the sweep, and the sweep to the lowering, in the
// frame that reaches the limit, so a frame ends one sweep step inside it.
struct SweepCase {
  int32_t difficulty;
  // top and bottom are the limits at which the phase changes, and step is the change of angle per
  // frame. As the limit frame already steps back, difficulty 1 shows 554 and 470 at frame ends,
  // not 555 and 469, and difficulty 2 shows 596 and 428.
  int32_t top, bottom, step;
  std::vector<int32_t> speeds;  // of one shot
};

TEST_F(Robots, JetRobotSweepsItsGunAndChargesOut) {
  const std::vector<SweepCase> cases = {
      {1, 555, 469, 1, {2400}},
      {2, 598, 426, 2, {3200, 3100, 3000}},
      {3, 598, 426, 2, {3200, 3100, 3000}},
  };
  for (const SweepCase& c : cases) {
    // gtest has already run SetUp once for the test; calling it again starts each case on a new
    // field, and the TearDown at the end of the loop body pairs with it. The difficulty is set
    // afterwards so that SetUp cannot overwrite it.
    SetUp();
    Difficulty = c.difficulty;
    GameObject* e = Spawn(1, 400, -60, 512);
    int32_t top = 512, bottom = 512;
    std::vector<int32_t> phases{0};
    std::vector<std::vector<int32_t>> shots;
    int before = BulletCount();
    for (int i = 0; i < 2000 && InList(e); ++i) {
      Frame();
      if (!InList(e)) break;
      top = std::max(top, e->angle);
      bottom = std::min(bottom, e->angle);
      if (phases.back() != e->work0) phases.push_back(e->work0);
      const std::vector<GameObject*> bullets = Bullets();
      // New bullets are those past the old count. This relies on bullets joining at the end of the
      // list and staying there; if one left, the slice would start too late.
      if (static_cast<int>(bullets.size()) > before) {
        std::vector<int32_t> speeds;
        for (size_t k = before; k < bullets.size(); ++k) {
          EXPECT_EQ(bullets[k]->kind, 22);
          EXPECT_GE(bullets[k]->angle, c.bottom);
          EXPECT_LE(bullets[k]->angle, c.top);
          speeds.push_back(bullets[k]->work3);
        }
        shots.push_back(speeds);
        before = static_cast<int>(bullets.size());
      }
    }
    const std::string where = "difficulty " + std::to_string(c.difficulty);
    EXPECT_FALSE(InList(e)) << where << ": charged out and culled";
    EXPECT_EQ(top, c.top - c.step) << where;
    EXPECT_EQ(bottom, c.bottom + c.step) << where;
    EXPECT_EQ(phases, (std::vector<int32_t>{0, 1, 2, 3})) << where;
    // Without this the loop below would pass for a robot that never fired.
    ASSERT_FALSE(shots.empty()) << where;
    for (const auto& s : shots) EXPECT_EQ(s, c.speeds) << where;
    TearDown();
  }
}

// The player stands at y 150 and the gunner starts at -200, so the gun has to turn to aim. The
// allowed angles, 256 to 768, reach 256 to either side of 512, which is facing left.
TEST_F(Robots, GunnerFacesTheLeftHalfAndStopsFiringWhenItBrakes) {
  Player.posY = 150 * Px;
  GameObject* e = Spawn(2, 300, -200, 512);
  int bulletsAtBrake = -1;
  while (InList(e) && StageFrame < 3000) {
    Frame();
    if (!InList(e)) break;
    EXPECT_GE(e->angle, 256);
    EXPECT_LE(e->angle, 768);
    if (e->work0 >= 2 && bulletsAtBrake < 0) bulletsAtBrake = BulletCount();
  }
  EXPECT_FALSE(InList(e));
  // bulletsAtBrake is still -1 if phase 2 was never seen, so this one check proves both that the
  // gunner braked and that it had fired before.
  ASSERT_GT(bulletsAtBrake, 0);
  EXPECT_EQ(BulletCount(), bulletsAtBrake);
  for (GameObject* b : Bullets()) {
    EXPECT_EQ(b->kind, 15);
    EXPECT_EQ(b->work3, 4400);
  }
}

// crippledPhase is work0 right after the gun is lost: 2 for kinds 1 and 2, 3 for kinds 10 and 11.
// The charge is the phase after it. In rows that are not crippled the field is not read.
struct CrippleCase {
  int32_t kind, param;
  bool crippled;
  int32_t crippledPhase;
};

TEST_F(Robots, OddParameterRobotsAndSoldiersLoseTheirGunBelowHalfHitPoints) {
  const std::vector<CrippleCase> cases = {
      {1, 513, true, 2},  {1, 512, false, 1}, {2, 511, true, 2},
      {2, 510, false, 1}, {10, 513, true, 3}, {10, 512, false, 1},
      {11, 511, true, 3}, {11, 510, false, 1},
  };
  for (const CrippleCase& c : cases) {
    SetUp();
    GameObject* e = Spawn(c.kind, 400, 0, c.param);
    ASSERT_TRUE(RunUntil([&] { return e->work0 == 1; }, 200));
    // One point under half: a robot with 600 points is left with 299.
    e->hitPoints = e->maxHitPoints / 2 - 1;
    const int explosionsBefore = static_cast<int>(DebrisOfKind(1).size());
    Frame();
    const std::string where = "kind " + std::to_string(c.kind) + " param " +
                              std::to_string(c.param);
    if (!c.crippled) {
      EXPECT_EQ(e->work0, 1) << where;
      EXPECT_NE(e->subSpriteKind[1], 0) << where;
      TearDown();
      continue;
    }
    EXPECT_EQ(e->work0, c.crippledPhase) << where;
    EXPECT_EQ(e->subSpriteKind[1], 0) << where;
    EXPECT_EQ(e->subSpriteAngle[0], 576) << where;
    EXPECT_EQ(static_cast<int>(DebrisOfKind(1).size()), explosionsBefore + 1) << where;
    // Smoke every fourth frame from now on; no shot starts any more.
    const int bullets = BulletCount();
    const int smokeBefore = static_cast<int>(DebrisOfKind(4).size());
    int frames = 0;
    bool charged = false;
    while (InList(e) && frames < 2000) {
      Frame();
      ++frames;
      if (InList(e) && e->work0 == c.crippledPhase + 1) charged = true;
    }
    EXPECT_TRUE(charged) << where;
    EXPECT_FALSE(InList(e)) << where << ": charged out and culled";
    const int smoke = static_cast<int>(DebrisOfKind(4).size()) - smokeBefore;
    // The four-frame rhythm need not start on the frame after the crippling, so the total may be
    // one off either way: 200 frames allow 49 to 51 pieces of smoke.
    EXPECT_GE(smoke, frames / 4 - 1) << where;
    EXPECT_LE(smoke, frames / 4 + 1) << where;
    // A rifle burst already running may finish: at most two more bullets.
    EXPECT_LE(BulletCount() - bullets, c.kind == 10 ? 2 : 0) << where;
    TearDown();
  }
}

struct DeathCase {
  int32_t kind, spacing;
};

// DestroyEnemy only starts the death. The next frame adds one explosion of kind 1 without touching
// the random generator; the frame after adds the second one and the burst, and takes the object
// off the list.
TEST_F(Robots, DeathTakesTwoFramesAndEndsInABurstOfSixtyDraws) {
  for (const DeathCase& c : {DeathCase{1, 20}, DeathCase{2, 20}, DeathCase{10, 16},
                             DeathCase{11, 16}}) {
    SetUp();
    SeedRandom(777);
    GameObject* e = Spawn(c.kind, 300, 40, 512);
    for (int i = 0; i < 5; ++i) Frame();
    DestroyEnemy(&Player, e, &PopupList);
    const int32_t x = e->posX, y = e->posY;
    const std::string where = "kind " + std::to_string(c.kind);

    uint32_t before = RandomState();
    Frame();
    EXPECT_TRUE(InList(e)) << where;
    EXPECT_EQ(RandomState(), before) << where;
    EXPECT_EQ(DebrisOfKind(1).size(), 1u) << where;

    before = RandomState();
    Frame();
    EXPECT_FALSE(InList(e)) << where;
    // Six explosions draw once each for x and then 6 or 12 times more by turns: 3 * (1 + 6) + 3 *
    // (1 + 12) = 60.
    EXPECT_EQ(DrawsBetween(before, RandomState()), 60) << where;
    EXPECT_EQ(DebrisOfKind(1).size(), 2u) << where;

    // Each explosion's x comes from the draw just before it.
    const std::vector<GameObject*> centres = DebrisOfKind(2);
    ASSERT_EQ(centres.size(), 6u) << where;
    // Rewinds the generator to where the burst began, so the loop below draws the same numbers
    // again and no expected values need writing down for the seed.
    SetRandomState(before);
    // r % 16 runs from 0 to 15, so an offset of 8 spreads the outer rows from -8 to 7 px around x,
    // while the middle row, with offset 0, lands 0 to 15 px on the positive side.
    const int32_t offsets[6] = {8, 8, 0, 0, 8, 8};
    const int32_t rows[6] = {-1, -1, 0, 0, 1, 1};
    for (int k = 0; k < 6; ++k) {
      const int32_t r = Random();
      EXPECT_EQ(centres[k]->posX, x + (r % 16 - offsets[k]) * Px) << where << " call " << k;
      EXPECT_EQ(centres[k]->posY, y + rows[k] * c.spacing * Px) << where << " call " << k;
      for (int skip = 0; skip < (k % 2 == 0 ? 6 : 12); ++skip) Random();
    }
    TearDown();
  }
}

struct FormCase {
  int32_t kind, stage, param, difficulty, yPx;
};

// Every form flies its whole life: in, hold, brake and charge, until culled;
// odd parameters are shot below half their hit points on the way.
TEST_F(Robots, EveryFormRunsToItsEnd) {
  std::vector<FormCase> cases;
  for (int32_t kind : {1, 2}) {
    for (int32_t stage : {1, 2, 4, 7}) {
      cases.push_back({kind, stage, 512, 1, -80});
      cases.push_back({kind, stage, 513, 2, 120});
    }
  }
  for (int32_t kind : {21, 22}) {
    for (int32_t stage : {5, 6}) {
      cases.push_back({kind, stage, 512, 0, -80});
      cases.push_back({kind, stage, 511, 3, 120});
    }
  }
  for (const FormCase& c : cases) {
    SetUp();
    Stage = c.stage;
    Difficulty = c.difficulty;
    Player.posY = 60 * Px;
    GameObject* e = Spawn(c.kind, 420, c.yPx, c.param);
    const std::string where = "kind " + std::to_string(c.kind) + " stage " +
                              std::to_string(c.stage) + " param " + std::to_string(c.param);
    int frames = 0;
    bool charged = false;
    int32_t lastThrusterFrame = 0;
    while (InList(e) && frames < 3000) {
      Frame();
      ++frames;
      if (!InList(e)) break;
      // 250 is under half of the 600 points robots start with, and the low bit picks out the
      // parameters 511 and 513.
      if (frames == 120 && (c.param & 1)) e->hitPoints = 250;
      if (e->work0 == 3) charged = true;
      if (c.kind >= 21) {
        EXPECT_GE(e->subSpriteFrame[0], 0) << where;
        EXPECT_LE(e->subSpriteFrame[0], 3) << where;
        // Keeps the highest frame number seen, not the latest, so the check after the flight can
        // tell that the cycle got as far as 3.
        lastThrusterFrame = std::max(lastThrusterFrame, e->subSpriteFrame[0]);
      }
    }
    EXPECT_FALSE(InList(e)) << where;
    EXPECT_TRUE(charged) << where;
    if (c.kind >= 21) {
      EXPECT_EQ(lastThrusterFrame, 3) << where << ": the thruster cycle ran";
    }
    TearDown();
  }
}

}  // namespace
