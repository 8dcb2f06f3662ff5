// The enemy mid-boss of stages 3 and 4: the mirrored patrols of the stage-3
// pair, the arm attack and how little it moves meanwhile, the volleys and
// forward shots by difficulty, the brake and charge after 2000 frames, the
// death that cancels every bullet, the stage-3 timeline jump once both are
// gone, and the stage-4 form's band and beam.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/sound.h"
#include "enemy_field.h"

namespace {

using enemytest::EnemyField;

// Runs the mid-boss on stage 3 unless a test sets another stage. Tests that compare several cases
// call SetUp and TearDown themselves in a loop, inside the pair the framework already runs, so
// both methods must stand being called twice in a row.
class EnemyMidBoss : public EnemyField {
 protected:
  testsupport::KeepGlobals<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t> kept{Stage, Difficulty, TimelineTick, MidBossOver, MidBossActive, MidBossSeen, BulletCancelTimer, InvulnerableTimer, Score};
  // Saved in the constructor and not in SetUp: a second SetUp without a TearDown between would
  // otherwise save the 1 written by the first.
  EnemyMidBoss() : savedRingCooldown(SoundCooldownFrames[6]) {}

  void SetUp() override {
    EnemyField::SetUp();
    Stage = 3;
    SoundCooldownFrames[6] = 1;  // a play of sound 6 shows in its cooldown
    SoundCooldowns[6] = 0;
  }
  void TearDown() override {
    SoundCooldownFrames[6] = savedRingCooldown;
    SoundCooldowns[6] = 0;
    EnemyField::TearDown();
  }

  // A mid-boss already patrolling: started, active, in phase 1.
  GameObject* Patrolling(int32_t yPx) {
    // The frame runs the start step first; phase 1 and the collision flag are then set by hand to
    // skip the approach. The sign of yPx picks the patrol, with 0 counted as below.
    GameObject* e = Spawn(15, 200, yPx, 512);
    Frame();
    e->collidable = 1;
    e->work0 = 1;
    return e;
  }

  static int32_t ArmAngle(const GameObject* e) { return e->subSpriteAngle[1]; }

  // Runs frames until the next arm attack has started and ended, counting
  // the bullets the mid-boss fired from the start of the run, by kind.
  struct Cycle {
    int volleyBullets = 0;
    int forwardShots = 0;
    std::vector<GameObject*> firstVolley;
  };
  // Stops at the first frame where work2 is back at 0 after having been above it, or after 600
  // frames with whatever was counted by then.
  Cycle RunArmCycle(GameObject* e) {
    Cycle c;
    bool attacked = false;
    for (int i = 0; i < 600; ++i) {
      // New bullets are looked for behind the old tail, which relies on their being appended and
      // on the old tail still being linked after Frame. With no bullets before the frame, the walk
      // starts at head.
      const GameObject* last = EnemyBulletList.tail;
      Frame();
      std::vector<GameObject*> fresh;
      for (GameObject* b = last ? last->next : EnemyBulletList.head; b; b = b->next) {
        fresh.push_back(b);
      }
      for (GameObject* b : fresh) {
        if (b->kind == 45 || b->kind == 46) {
          ++c.forwardShots;
        } else {
          ++c.volleyBullets;
          // Keeps the whole frame's bullets in list order, forward shots included; the volley test
          // below compares them by index.
          if (c.firstVolley.empty()) c.firstVolley = fresh;
        }
      }
      // work2 is 0 before the attack as well, so without this latch the loop would stop too early.
      if (e->work2 > 0) attacked = true;
      if (attacked && e->work2 == 0) break;
    }
    return c;
  }

  int32_t savedRingCooldown = 0;
};

TEST_F(EnemyMidBoss, ThePairPatrolsMirrorImagePatterns) {
  GameObject* upper = Patrolling(-160);
  GameObject* lower = Patrolling(160);
  EXPECT_EQ(upper->work1, -1);
  EXPECT_EQ(lower->work1, 1);
  GameObject* centre = Spawn(15, 200, 0, 512);
  Frame();
  EXPECT_EQ(centre->work1, 1) << "the centre line counts as below";
  centre->state = 0;
  Frame();

  Player.posY = 50 * Px;
  struct Row {
    int32_t age;
    int32_t upperX, upperY, lowerX, lowerY;  // px; 999 = the player's y
  };
  // Ages come in pairs on both sides of a change of target: 100 and 101, 200 and 201, 300 and 301.
  // The lower craft runs through the same four targets 200 frames ahead of the upper one, so its
  // target at age 101 is the upper one's at age 301.
  const Row rows[] = {
      {0, 320, 999, -100, 999},   {100, 320, 999, -100, 999}, {101, 240, 220, 240, -220},
      {200, 240, 220, 240, -220}, {201, -100, 999, 320, 999}, {300, -100, 999, 320, 999},
      {301, 240, -220, 240, 220}, {399, 240, -220, 240, 220},
  };
  for (const Row& r : rows) {
    for (GameObject* e : {upper, lower}) {
      e->age = r.age;
      // Put back for each row, since the target also depends on where the craft stands relative to
      // the player, as the part below shows.
      e->posX = 200 * Px;
    }
    Frame();
    const std::string at = "age " + std::to_string(r.age);
    auto y = [](int32_t v) { return v == 999 ? Player.posY : v * Px; };
    EXPECT_EQ(upper->work3, r.upperX * Px) << at;
    EXPECT_EQ(upper->work4, y(r.upperY)) << at;
    EXPECT_EQ(lower->work3, r.lowerX * Px) << at;
    EXPECT_EQ(lower->work4, y(r.lowerY)) << at;
  }

  // A player who slips past the front is followed, the lower craft closer.
  for (GameObject* e : {upper, lower}) {
    e->age = 50;
    e->posX = 0;
  }
  // Both craft stand at x 0. The player at -50 px is past -100 but not past -40, so only the lower
  // one gives up its patrol target of -100; its new one is the player's x plus 40 px.
  Player.posX = -50 * Px;
  Frame();
  EXPECT_EQ(lower->work3, -10 * Px) << "past 100 px ahead of the lower one";
  EXPECT_EQ(upper->work3, 320 * Px) << "not past 40 px ahead of the upper one";
  // For the lower craft, 300 px plus those 40 px would give 340, which the field bound cuts to
  // 320.
  Player.posX = 300 * Px;
  for (GameObject* e : {upper, lower}) e->age = 50;
  Frame();
  EXPECT_EQ(upper->work3, 320 * Px) << "clamped to the field";
  EXPECT_EQ(lower->work3, 320 * Px);
}

TEST_F(EnemyMidBoss, StageFourPatrolsAroundThePlayersHeight) {
  Stage = 4;
  Player.posY = 100 * Px;
  GameObject* e = Patrolling(-160);
  // At these ages the stage-3 pair heads for a fixed height of 220 or -220 px; here the target
  // lies 40 px either side of the player, at 140 and 60 px for a player at 100.
  for (const auto& [age, dy] : {std::pair{150, 40}, std::pair{350, -40}}) {
    e->age = age;
    Frame();
    EXPECT_EQ(e->work4, Player.posY + dy * Px) << "age " << age;
  }
  Player.posY = 200 * Px;
  e->age = 150;
  Frame();
  EXPECT_EQ(e->work4, 220 * Px) << "still clamped";
}

TEST_F(EnemyMidBoss, WhileTheArmIsRaisedItBarelyMoves) {
  // The same patrol point and speed, once in the middle of an arm attack and
  // once with the arm down.
  int32_t speeds[2] = {0, 0};
  for (const bool raised : {true, false}) {
    SetUp();
    GameObject* e = Patrolling(-160);
    e->posX = 200 * Px;
    e->posY = -160 * Px;
    e->age = 50;
    e->speed = 12;
    if (raised) {
      // The three fields are set together to land in the middle of an attack with the arm already
      // up. The angle check after the 30 frames shows that the pass measured the arm position it
      // was meant to.
      e->work2 = 35;
      e->work5 = 26;
      e->subSpriteAngle[1] = 768;
    }
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(ArmAngle(e), raised ? 768 : 512);
    speeds[raised ? 0 : 1] = e->speed;
    TearDown();
  }
  EXPECT_LE(speeds[0], 3) << "the wanted speed divided by 16";
  EXPECT_GE(speeds[1], 18) << "toward distance / 24 + 12";
}

TEST_F(EnemyMidBoss, VolleysAndForwardShotsByDifficulty) {
  struct Case {
    int32_t difficulty;
    int bulletsPerVolley;
    bool oneVolleyPerCycle;
    int forwardShots;  // 0: more than five
  };
  const Case cases[] = {{0, 6, true, 5}, {1, 6, false, 5}, {2, 5, false, 0}, {3, 5, false, 0}};
  for (const Case& c : cases) {
    SetUp();
    Difficulty = c.difficulty;
    GameObject* e = Spawn(15, 200, -100, 512);
    RunArmCycle(e);  // the approach and the first arm attack
    const std::string at = "difficulty " + std::to_string(c.difficulty);
    Cycle cycle;
    for (int n = 0; n < 4; ++n) {
      cycle = RunArmCycle(e);
      ASSERT_EQ(static_cast<int>(cycle.firstVolley.size()), c.bulletsPerVolley) << at;
      EXPECT_EQ(cycle.volleyBullets % c.bulletsPerVolley, 0) << at;
      if (c.oneVolleyPerCycle) {
        EXPECT_EQ(cycle.volleyBullets, c.bulletsPerVolley) << at << " cycle " << n;
      } else {
        EXPECT_GT(cycle.volleyBullets, c.bulletsPerVolley) << at << " cycle " << n;
      }
      if (c.forwardShots > 0) {
        EXPECT_EQ(cycle.forwardShots, c.forwardShots) << at;
      } else {
        EXPECT_GE(cycle.forwardShots, 10) << at << ": every fourth frame of the raised arm";
      }
    }
    // The volley clock of the first volley, read from its first bullet's speed.
    const GameObject* b = cycle.firstVolley[0];
    // Speed falls by 10 per clock step: a first bullet at 3000 on difficulty 2 gives (3200 - 3000)
    // / 10 = 20. A speed that is not a whole number of steps, such as 3195, comes out as clock 0
    // here and then fails the speed comparison in the loop.
    const int32_t clock = ((c.difficulty >= 2 ? 3200 : 2500) - b->work3) / 10;
    EXPECT_TRUE(clock >= 0 && clock < 64 && clock % 2 == 0) << at << ": speed " << b->work3;
    struct Shot {
      int32_t kind, speed, angle;
    };
    std::vector<Shot> want;
    if (c.difficulty >= 2) {
      // The fan opens with the clock while its middle bullet stays at 512: clock 20 gives the
      // angles 476, 494, 512, 530 and 548.
      want = {{1, 3200, 496 - clock}, {11, 2400, 504 - clock / 2}, {1, 3200, 512},
              {11, 2400, 520 + clock / 2}, {1, 3200, 528 + clock}};
    } else {
      // On the lower difficulties the clock slows the bullets but leaves the angles alone. The
      // push order must match the firing order, since bullets are compared by index.
      for (int32_t a : {416, 512, 608}) {
        want.push_back({1, 2500, a});
        want.push_back({11, 2300, a});
      }
    }
    for (size_t i = 0; i < want.size(); ++i) {
      const GameObject* s = cycle.firstVolley[i];
      EXPECT_EQ(s->kind, want[i].kind) << at << " bullet " << i;
      EXPECT_EQ(s->work3, want[i].speed - 10 * clock) << at << " bullet " << i;
      EXPECT_EQ(s->angle, want[i].angle) << at << " bullet " << i;
      EXPECT_EQ(s->posX, b->posX) << at << ": one muzzle";
    }
    TearDown();
  }
}

TEST_F(EnemyMidBoss, AfterTwoThousandFramesItBrakesAndChargesThePlayer) {
  GameObject* e = Spawn(15, 200, 100, 512);
  ASSERT_TRUE(RunUntil([&] { return e->work0 == 2; }, 2400));
  EXPECT_GT(e->age, 2000);
  EXPECT_GE(e->work6, 64) << "only once the volleys are done";
  ASSERT_TRUE(RunUntil([&] { return e->work0 == 3; }, 200));
  EXPECT_EQ(e->speed, 0);
  EXPECT_EQ(e->heading, DirectionTo(e->posX, e->posY, Player.posX, Player.posY))
      << "it charges where the player is when it stops";
  const int32_t heading = e->heading;
  ASSERT_TRUE(RunUntil([&] { return e->speed == 60; }, 200));
  EXPECT_EQ(e->heading, heading) << "straight on";
  ASSERT_TRUE(RunUntil([&] { return !InList(e); }, 400)) << "culled beyond the field";
}

TEST_F(EnemyMidBoss, StageThreeJumpsTheTimelineOnceBothAreGoneShotOrLeft) {
  TimelineTick = 1600;
  GameObject* shot = Spawn(15, 400, -160, 480);
  GameObject* left = Spawn(15, 400, 160, 544);
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_EQ(MidBossActive, 8);
  EXPECT_EQ(MidBossSeen, 1);

  shot->hitPoints = -1;
  DestroyEnemy(&Player, shot, &PopupList);
  ASSERT_TRUE(RunUntil([&] { return !InList(shot); }, 5));
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(MidBossOver, 0) << "one is still there";
  EXPECT_EQ(TimelineTick, 1600);

  ASSERT_TRUE(RunUntil([&] { return !InList(left); }, 3000)) << "it charged off the field";
  Frame();
  EXPECT_EQ(MidBossOver, 1);
  EXPECT_EQ(TimelineTick, 80000);
  // A value other than 80000, so that a second jump would show.
  TimelineTick = 80010;
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(TimelineTick, 80010) << "once per stage";
}

TEST_F(EnemyMidBoss, ItsDeathCancelsEveryBulletWithARingAndASound) {
  struct Case {
    int32_t stage;
    int dyingFrames;
    std::vector<int> draws;  // per dying frame
  };
  // On stage 3 the craft stays in the list for two dying frames, on stage 4 for three; the 33
  // draws fall on the second one in both.
  const Case cases[] = {{3, 2, {12, 33}}, {4, 3, {0, 33, 0}}};
  for (const Case& c : cases) {
    SetUp();
    Stage = c.stage;
    GameObject* e = Spawn(15, 100, 0, 512);
    // Killed in the middle of an arm attack.
    ASSERT_TRUE(RunUntil([&] { return e->work2 > 40; }, 400));
    for (int i = 0; i < 5; ++i) SpawnBullet(&Player, &EnemyBulletList, 0, -100 * Px, 800, 512, 1, 0, 0);
    BulletCancelTimer = 0;
    e->hitPoints = -1;
    DestroyEnemy(&Player, e, &PopupList);
    const std::string at = "stage " + std::to_string(c.stage);
    for (int f = 0; f < c.dyingFrames; ++f) {
      ASSERT_TRUE(InList(e)) << at << " dying frame " << f + 1;
      // Cleared before the frame, so that the 20 read afterwards must have been written during it.
      BulletCancelTimer = 0;
      const uint32_t before = RandomState();
      Frame();
      EXPECT_EQ(DrawsBetween(before, RandomState()), c.draws[f]) << at << " dying frame " << f + 1;
      EXPECT_EQ(BulletCancelTimer, 20) << at;
      if (c.stage == 4) {
        EXPECT_EQ(BandTimers[2], 8) << at << ": band 3 while it exists";
      }
    }
    EXPECT_FALSE(InList(e)) << at;
    int rings = 0;
    for (const GameObject* f = FlashList.head; f; f = f->next) rings += f->kind == 2;
    EXPECT_EQ(rings, 1) << at;
    EXPECT_NE(SoundCooldowns[6], 0) << at;
    // The bullet manager lets every bullet vanish while the timer runs.
    EnemyBulletManager bullets{};
    bullets.Init(&EnemyBulletList, &DebrisList, &Player, &GlobalShotTable, &ItemList);
    // The timer still holds 20 from the last dying frame, so one update is enough for the manager
    // to see it running.
    bullets.Update();
    for (const GameObject* b = EnemyBulletList.head; b; b = b->next) {
      EXPECT_GE(b->animFrame, 8) << at;
    }
    TearDown();
  }
}

TEST_F(EnemyMidBoss, RammingItCostsThePlayerALifeAndLeavesItWhole) {
  GameObject* e = Spawn(15, 0, 0, 512);
  Frame();
  Player.posX = e->posX;
  Player.posY = e->posY;
  e->collidable = 1;
  Frame();
  EXPECT_EQ(Player.hitPoints, 2);
  EXPECT_EQ(e->state, 2);
  EXPECT_EQ(e->hitPoints, 9000);
}

TEST_F(EnemyMidBoss, StageFourHoldsBandThreeAndFiresAnAttachedBeam) {
  Stage = 4;
  GameObject* e = Spawn(15, 200, -160, 512);
  for (int i = 0; i < 3; ++i) {
    // Cleared on each pass, so that 8 shows the band is renewed every frame and not just at the
    // start.
    BandTimers[2] = 0;
    Frame();
    EXPECT_EQ(BandTimers[2], 8);
  }
  ASSERT_TRUE(RunUntil([&] { return e->work5 == 26; }, 400));
  std::vector<int32_t> ages;
  for (int i = 0; i < 20; ++i) {
    const GameObject* last = EnemyBulletList.tail;
    Frame();
    for (const GameObject* b = last ? last->next : EnemyBulletList.head; b; b = b->next) {
      EXPECT_EQ(b->kind, 46);
      EXPECT_EQ(b->parent, e) << "the beam moves with the mid-boss";
      ages.push_back(e->age);
    }
  }
  ASSERT_EQ(ages.size(), 10u) << "a segment every second frame";
  for (const int32_t a : ages) EXPECT_EQ(a % 2, 0);
  EXPECT_EQ(MidBossActive, 0) << "stage 4's mid-boss section has no flag";
}

}  // namespace
