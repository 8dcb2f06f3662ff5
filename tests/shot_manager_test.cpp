// The shot table's manager and the shot behaviours: contact order, kills,
// areas, impact flashes, the beam in slot 87 and the shot kinds' flight.
#include <gtest/gtest.h>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/rules.h"
#include "playfield/weapons.h"
#include "tests/playfield_support.h"

namespace {

using playfield::AddTarget;
using playfield::CountKind;
using playfield::CountRecords;

ShotTable& T() { return GlobalShotTable; }

// Each test starts in stage 7 on NORMAL with the scroll stopped, so scrolling adds nothing to the
// expected positions. The shot table and target lists are globals; tests with several cases call
// SetUp again midway to begin afresh, so it has to stay repeatable.
class Shots : public ::testing::Test {
 protected:
  void SetUp() override {
    playfield::EnterStage(7);
    ScrollSpeed = 0;
    Difficulty = 1;
    Player.hitPoints = 3;
  }
  // A shot placed and given its first update.
  void Fire(int slot, int kind, int32_t xPx, int32_t yPx, int32_t angle = 0) {
    // Only places the shot; the test runs Update itself. A busy slot makes FireShot return false
    // and fails here, but an ASSERT in a helper leaves only the helper, and the test body runs on.
    ASSERT_TRUE(GlobalShotManager.FireShot(slot, kind, xPx * Px, yPx * Px, angle));
  }
  void Update(int times = 1) {
    for (int i = 0; i < times; ++i) GlobalShotManager.Update();
  }
};

}  // namespace

TEST_F(Shots, FireShotFillsOnlyAFreeSlot) {
  Player.posX = 7 * Px;
  Player.posY = -3 * Px;
  // Angles have 1024 steps to the circle and are stored wrapped: -141 + 1024 = 883.
  EXPECT_TRUE(GlobalShotManager.FireShot(5, 1, 10 * Px, 20 * Px, -141));
  EXPECT_EQ(T().shotState[5], 1);
  EXPECT_EQ(T().shotKind[5], 1);
  EXPECT_EQ(T().shotStartX[5], 10 * Px);
  EXPECT_EQ(T().shotPlayerX[5], 7 * Px);
  EXPECT_EQ(T().shotPlayerY[5], -3 * Px);
  EXPECT_EQ(T().shotAngle[5], 883);
  EXPECT_EQ(T().shotFireAngle[5], 883);
  EXPECT_EQ(T().shotScale[5], 10);
  EXPECT_FALSE(GlobalShotManager.FireShot(5, 4, 0, 0, 0));
  EXPECT_EQ(T().shotKind[5], 1) << "a busy slot is left as it was";
  // 88 and -1 lie just outside the table, whose highest slot is 87.
  EXPECT_FALSE(GlobalShotManager.FireShot(88, 1, 0, 0, 0));
  EXPECT_FALSE(GlobalShotManager.FireShot(-1, 1, 0, 0, 0));
}

// The targets stand on one point, so the list order alone decides which is hit. Only the list
// named by hitList may lose 41 points (1000 to 959).
TEST_F(Shots, AShotHitsTheFirstListInOrderStageObjectsBigEnemiesEnemies) {
  const struct {
    bool stage, big, enemy;
    int hitList;  // 0 stage objects, 1 big enemies, 2 enemies, -1 none
  } cases[] = {{true, true, true, 0}, {false, true, true, 1}, {false, false, true, 2},
               {true, false, true, 0}, {false, false, false, -1}};
  for (const auto& c : cases) {
    SetUp();
    GameObject* targets[3] = {
        c.stage ? AddTarget(&StageObjectList, 0, 0, 1000) : nullptr,
        c.big ? AddTarget(&BigEnemyList, 0, 0, 1000) : nullptr,
        c.enemy ? AddTarget(&EnemyList, 0, 0, 1000) : nullptr};
    Fire(0, 1, 0, 0);
    Update();
    for (int l = 0; l < 3; ++l) {
      if (!targets[l]) continue;
      EXPECT_EQ(targets[l]->hitPoints, l == c.hitList ? 1000 - 41 : 1000)
          << "list " << l << " of case " << c.stage << c.big << c.enemy;
    }
    EXPECT_EQ(T().shotState[0], c.hitList >= 0 ? 5 : 2) << "a hit turns into an impact flash";
    if (c.hitList >= 0) {
      EXPECT_EQ(CountRecords(DebrisList), 4) << "one hit's sparks";
    }
  }
}

// The five enemies share one point, so the shot has to pass over four of them, wherever they sit
// in the list. 98 against 99 pins the limit: a scale of exactly 98 is out.
TEST_F(Shots, OnlyActiveCollidableTargetsAboveNinetyEightPercentAreShot) {
  GameObject* small = AddTarget(&EnemyList, 0, 0, 1000);
  small->scalePercent = 98;
  GameObject* ghost = AddTarget(&EnemyList, 0, 0, 1000);
  ghost->collidable = 0;
  GameObject* dying = AddTarget(&EnemyList, 0, 0, 1000);
  dying->state = 3;
  GameObject* fresh = AddTarget(&EnemyList, 0, 0, 1000);
  fresh->state = 1;
  GameObject* shootable = AddTarget(&EnemyList, 0, 0, 1000);
  shootable->scalePercent = 99;
  Fire(0, 1, 0, 0);
  Update();
  EXPECT_EQ(small->hitPoints, 1000);
  EXPECT_EQ(ghost->hitPoints, 1000);
  EXPECT_EQ(dying->hitPoints, 1000);
  EXPECT_EQ(fresh->hitPoints, 1000);
  EXPECT_EQ(shootable->hitPoints, 1000 - 41);
  // An area hurts a target that is not collidable, never one at 98 %.
  SetUp();
  small = AddTarget(&EnemyList, 0, 0, 1000);
  small->scalePercent = 98;
  ghost = AddTarget(&EnemyList, 0, 0, 1000);
  ghost->collidable = 0;
  Fire(56, 8, 0, 0);
  // Set by hand before the first update, so the blast runs without needing a contact to start it.
  T().shotState[56] = 4;  // a bomb blast
  Update(2);
  EXPECT_EQ(small->hitPoints, 1000);
  EXPECT_EQ(ghost->hitPoints, 1000 - 50);
}

// The first shot leaves 30 - 41 = -11 and puts the enemy in state 3. A dying target is not hit
// again, so the other two shots in the same pass add no damage, sparks or score.
TEST_F(Shots, ATargetHitBySeveralShotsInOneFrameIsKilledOnce) {
  GameObject* enemy = AddTarget(&EnemyList, 0, 0, 30);
  Fire(0, 1, 0, 0);
  Fire(1, 1, 0, 0);
  Fire(2, 1, 0, 0);
  Score = 0;
  Update();
  EXPECT_EQ(enemy->state, 3);
  EXPECT_EQ(enemy->hitPoints, 30 - 41);
  EXPECT_EQ(Score, 100 * 4) << "one kill at NORMAL's factor 4";
  EXPECT_EQ(T().shotState[0], 5);
  EXPECT_EQ(T().shotState[1], 2) << "the later shots fly on";
  EXPECT_EQ(T().shotState[2], 2);
  EXPECT_EQ(CountRecords(DebrisList), 4);
}

TEST_F(Shots, ABigTargetKilledByAShotIsDestroyedWithItsItems) {
  GameObject* carrier = AddTarget(&BigEnemyList, 0, 0, 10);
  carrier->itemDrop = 1;
  Fire(0, 1, 0, 0);
  Update();
  EXPECT_EQ(carrier->state, 3);
  EXPECT_EQ(CountRecords(ItemList), 7);
}

// The box does 100 points: 50 becomes -50 and 500 becomes 400. It goes through the whole list
// before it stops, so both weak enemies die, and its half size grows once, from 50 to 75, however
// many it touched.
TEST_F(Shots, TheBoxDamagesEveryTargetOfAListGrowsOnceAndStopsIfOneSurvived) {
  GameObject* a = AddTarget(&EnemyList, 0, 0, 50, 8);
  GameObject* b = AddTarget(&EnemyList, 20, 0, 500, 8);
  GameObject* c = AddTarget(&EnemyList, -20, 0, 50, 8);
  Fire(72, 9, 0, 0);
  Update();
  EXPECT_EQ(a->hitPoints, -50);
  EXPECT_EQ(b->hitPoints, 400);
  EXPECT_EQ(c->hitPoints, -50);
  EXPECT_EQ(a->state, 3);
  EXPECT_EQ(c->state, 3);
  EXPECT_EQ(T().shotHalfWidth[72], 75);
  EXPECT_EQ(T().shotHalfHeight[72], 75);
  EXPECT_EQ(T().shotState[72], 5);
  // Through targets that all die it flies on, into the next list too.
  SetUp();
  GameObject* big = AddTarget(&BigEnemyList, 0, 0, 50, 8);
  GameObject* small = AddTarget(&EnemyList, 0, 0, 50, 8);
  Fire(72, 9, 0, 0);
  Update();
  EXPECT_EQ(big->state, 3);
  EXPECT_EQ(small->state, 3);
  EXPECT_EQ(T().shotState[72], 2);
  // Integer division at each step: 50 becomes 75 at the big enemies, then 75 * 150 / 100 = 112 at
  // the enemies.
  EXPECT_EQ(T().shotHalfWidth[72], 50 * 150 / 100 * 150 / 100) << "grown once per list";
}

// Both big enemies drop to 782, since one contact does not end the walk through a list. The enemy
// on the same spot keeps its 1000 because the missile goes no further than that list.
TEST_F(Shots, AMissileHitsEveryTargetItTouchesInTheFirstListThenStops) {
  GameObject* big1 = AddTarget(&BigEnemyList, 0, 0, 1000, 20);
  GameObject* big2 = AddTarget(&BigEnemyList, 5, 0, 1000, 20);
  GameObject* enemy = AddTarget(&EnemyList, 0, 0, 1000, 20);
  Fire(72, 5, 0, 0);
  Update();
  EXPECT_EQ(big1->hitPoints, 1000 - 218);
  EXPECT_EQ(big2->hitPoints, 1000 - 218);
  EXPECT_EQ(enemy->hitPoints, 1000);
  EXPECT_EQ(T().shotState[72], 5);
}

// A kill ends the segment's walk through that list but not the segment itself: the second big
// enemy on the same point goes unhurt, while the enemy in the next list takes 45 (1000 to 955) and
// stops it.
TEST_F(Shots, ALaserSegmentThatKillsGoesOnToTheNextListOnly) {
  playfield::SkipIntro();
  Player.posX = -100 * Px;
  Player.posY = 0;
  Player.angle = 1024;
  // Where a new segment stands after its first update.
  const int32_t x = RotatedOffsetX(Player.posX, -32, 2, 0) + CosTable[0] * 192;
  // The gun's offset from the player, turned by angle 0, plus one step of 192 along it. The
  // position passed to Fire plays no part in where the segment stands.
  const int32_t y = RotatedOffsetY(Player.posY, -32, 2, 0) + SinTable[0] * 192;
  GameObject* big1 = AddTarget(&BigEnemyList, x / Px, y / Px, 10);
  GameObject* big2 = AddTarget(&BigEnemyList, x / Px, y / Px, 1000);
  GameObject* enemy = AddTarget(&EnemyList, x / Px, y / Px, 1000);
  Fire(0, 20, 0, 0);
  Update();
  EXPECT_EQ(T().shotX[0], x);
  EXPECT_EQ(T().shotY[0], y);
  EXPECT_EQ(big1->state, 3);
  EXPECT_EQ(big2->hitPoints, 1000) << "no second big enemy after a kill";
  EXPECT_EQ(enemy->hitPoints, 1000 - 45);
  EXPECT_EQ(T().shotState[0], 5) << "stopped by the enemy that survived";
}

TEST_F(Shots, AShotLeavingTheScreenStillHitsWhatItOverlaps) {
  GameObject* enemy = AddTarget(&EnemyList, 350, 0, 1000, 30);
  Fire(0, 1, 345, 0);  // 14 px a frame: 359 px, screen x 679
  Update();
  // Contact has to be tested before the shot is freed: 359 px is already past the right limit of
  // 352, yet the hit counts and leaves a flash.
  EXPECT_EQ(enemy->hitPoints, 1000 - 41);
  EXPECT_EQ(T().shotState[0], 5);
  // With nothing there it is freed.
  Fire(1, 1, 345, 100);
  Update();
  EXPECT_EQ(T().shotState[1], 0);
}

TEST_F(Shots, AShellExplodesOnItsFirstContactAndItsBlastHurtsEveryOtherUpdate) {
  constexpr int32_t hp = 100000;
  GameObject* object = AddTarget(&StageObjectList, 0, 0, hp);
  GameObject* big = AddTarget(&BigEnemyList, 0, 0, hp);
  GameObject* enemy = AddTarget(&EnemyList, 0, 0, hp);
  Fire(72, 2, 0, 0);
  // Contact only turns the shell (kind 2) into its blast (kind 3, state 4). The blast touches one
  // target in each of three lists, 3 * 4 = 12 sparks, but takes no hit points yet.
  Update();
  EXPECT_EQ(T().shotKind[72], 3);
  EXPECT_EQ(T().shotState[72], 4);
  EXPECT_EQ(object->hitPoints, hp);
  EXPECT_EQ(big->hitPoints, hp);
  EXPECT_EQ(enemy->hitPoints, hp);
  EXPECT_EQ(CountRecords(DebrisList), 3 * 4) << "the blast's first, harmless area test";
  Update();  // the explosion, age 1: no area
  EXPECT_EQ(CountRecords(DebrisList), 3 * 4 + 5);
  EXPECT_EQ(enemy->hitPoints, hp);
  EXPECT_EQ(T().shotHalfWidth[72], 27);
  Update();  // age 2
  EXPECT_EQ(object->hitPoints, hp - 58);
  EXPECT_EQ(big->hitPoints, hp - 58);
  EXPECT_EQ(enemy->hitPoints, hp - 58);
  // Starts at 1 for the hit at age 2 just checked; the loop adds the nineteen at ages 4 to 40.
  // Twenty hits of 58 make 1160, so the targets outlive the blast.
  int hits = 1;
  for (int i = 0; i < 60 && T().shotState[72] != 0; ++i) {
    const int32_t before = enemy->hitPoints;
    Update();
    if (enemy->hitPoints < before) ++hits;
  }
  EXPECT_EQ(hits, 20) << "ages 2, 4, ..., 40";
  EXPECT_EQ(T().shotAge[72], 41);
  EXPECT_EQ(ChargeLock, 4) << "set while the shell flew";
}

TEST_F(Shots, AnImpactFlashShowsFramesFiveToSevenForFifteenUpdates) {
  AddTarget(&EnemyList, 0, 0, 1000);
  Fire(0, 1, 0, 0);
  std::vector<int> frames;
  for (int i = 0; i < 20 && (i == 0 || T().shotState[0] != 0); ++i) {
    Update();
    if (T().shotState[0] == 5) frames.push_back(T().shotFrame[0]);
  }
  // 4 + 5 + 5 = 14 entries, the first from the update that hit. The fifteenth update frees the
  // slot and so records no frame.
  const std::vector<int> expected = {5, 5, 5, 5, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7};
  EXPECT_EQ(frames, expected);
  EXPECT_EQ(T().shotState[0], 0);
}

TEST_F(Shots, TheBoxsFlashFollowsTheRobotVertically) {
  AddTarget(&EnemyList, 50, 0, 100000, 8);
  Fire(72, 9, 50, 0);
  Update();
  ASSERT_EQ(T().shotState[72], 5);
  const int32_t y = T().shotY[72];
  // Only the player is moved between the two updates, so the flash has to take its 30 px from the
  // player's change in height.
  Player.posY += 30 * Px;
  Update();
  EXPECT_EQ(T().shotY[72], y + 30 * Px);
}

TEST_F(Shots, Slot87HoldsTheChargeBeam) {
  WeaponChoice.charge = 3;
  ComputeChargeTimes();
  playfield::SkipIntro();
  Player.posX = -200 * Px;
  Player.posY = 40 * Px;
  // The charge starts full, so the charge action is needed in the first update only.
  // FullChargeTime is read after the weapon is chosen and ComputeChargeTimes has run.
  Player.work0 = FullChargeTime;
  int beamAt = -1;
  for (int u = 1; u <= 12 && beamAt < 0; ++u) {
    playfield::UpdatePlayerWith(u == 1 ? ActionCharge : 0);
    GlobalShotManager.Update();
    if (T().shotState[87] == 4 && T().shotKind[87] == 28) beamAt = u;
  }
  EXPECT_EQ(beamAt, 5);
  EXPECT_EQ(T().shotKind[72], 27);
  EXPECT_EQ(T().shotX[87], Player.posX + 104 * Px);
  EXPECT_EQ(T().shotY[87], Player.posY - 9 * Px);
  EXPECT_EQ(T().shotHalfWidth[87], 40);
  EXPECT_EQ(T().shotDamage[87], 120);
  // It hurts what lies in front of it at even ages and ends at age 28.
  GameObject* enemy = AddTarget(&EnemyList, -200 + 104 + 40, 40 - 9, 100000);
  int hits = 0;
  while (T().shotState[87] != 0) {
    const int32_t before = enemy->hitPoints;
    GlobalShotManager.Update();
    if (enemy->hitPoints < before) ++hits;
  }
  EXPECT_EQ(T().shotAge[87], 28);
  EXPECT_EQ(hits, 13) << "ages 2, 4, ..., 26";
  EXPECT_GT(CountKind(DebrisList, 7), 0) << "each beam hit leaves a flash of kind 7";
}

TEST_F(Shots, TheMuzzleVanishesWhenTheLastLifeIsLost) {
  Fire(72, 27, 0, 0);
  Update(2);
  EXPECT_EQ(T().shotState[72], 4);
  // Slot 72 holds the muzzle and 87 would hold its beam. Losing the last hit point must free the
  // first and leave the second empty.
  Player.hitPoints = 0;
  Update();
  EXPECT_EQ(T().shotState[72], 0);
  EXPECT_EQ(T().shotState[87], 0);
}

TEST_F(Shots, AGrenadeBurstsAfter35UpdatesIntoItsPellets) {
  const struct {
    int32_t power;
    int pellets;
  } cases[] = {{15, 7}, {45, 9}, {75, 11}, {105, 13}};
  for (const auto& c : cases) {
    SetUp();
    Power = c.power;
    Fire(56, 24, -200, 0);
    int updates = 0;
    while (T().shotKind[56] == 24 && updates < 100) {
      Update();
      ++updates;
    }
    EXPECT_EQ(updates, 35);
    Update();  // the burst places its pellets, which fly in the same pass
    int pellets = 0;
    // Slots 57 to 69 are thirteen, just enough for the largest burst. They lie above the grenade's
    // slot 56, so the same pass reaches them after the burst.
    for (int s = 57; s <= 69; ++s) {
      if (T().shotState[s] == 2 && T().shotKind[s] == 26) ++pellets;
    }
    EXPECT_EQ(pellets, c.pellets) << "Power " << c.power;
    EXPECT_EQ(T().shotState[56], 0);
  }
  // Pellets of an earlier burst still flying leave their directions out.
  SetUp();
  Power = 120;
  // Makes two pellet slots busy. The 36 updates are 35 of flight and the burst; kind 0 left in
  // slots 60 and 68 shows that no pellet was put there, while slot 69 got its own.
  T().shotState[60] = 2;
  T().shotState[68] = 2;
  Fire(56, 24, -200, 0);
  Update(36);
  EXPECT_EQ(T().shotKind[60], 0);
  EXPECT_EQ(T().shotKind[68], 0);
  EXPECT_EQ(T().shotKind[69], 26);
}

TEST_F(Shots, PlainShotsFlyStraightAndAreFreedOffScreen) {
  const struct {
    int kind, damage, half, speed;
  } cases[] = {{0, 24, 4, 110}, {13, 33, 4, 125}, {1, 41, 4, 115}, {16, 50, 4, 130},
               {4, 10, 3, 120}, {19, 16, 3, 135}, {26, 42, 6, 120}};
  for (const auto& c : cases) {
    SetUp();
    // At 32 of 1024 steps (11.25 degrees) a shot is only about 70 px down when x reaches 352, so
    // it leaves by the right edge.
    Fire(0, c.kind, 0, 0, 32);
    Update();
    EXPECT_EQ(T().shotState[0], 2);
    EXPECT_EQ(T().shotDamage[0], c.damage) << "kind " << c.kind;
    EXPECT_EQ(T().shotHalfWidth[0], c.half);
    EXPECT_EQ(T().shotVelX[0], CosTable[32] * c.speed);
    EXPECT_EQ(T().shotX[0], CosTable[32] * c.speed);
    int frames = 1;
    while (T().shotState[0] != 0 && frames < 200) {
      Update();
      ++frames;
    }
    EXPECT_LT(frames, 200);
    EXPECT_GT(T().shotX[0], 352 * Px) << "freed past 672 px on screen";
  }
}

TEST_F(Shots, AMissileTurnsTowardTheNearestTargetAtMostTwentyFourPerTwoUpdates) {
  Fire(72, 5, -200, 0);
  Update(6);
  EXPECT_EQ(T().shotAngle[72], 0) << "nothing to home in on: straight on";
  EXPECT_EQ(CountKind(EnemyList, 9), 3) << "a smoke puff every second update";
  // The enemy is nearer than the big enemy, although the big ones are looked at first.
  AddTarget(&EnemyList, -100, 200, 1000);
  AddTarget(&BigEnemyList, 100, -150, 1000);
  std::vector<int32_t> angles;
  for (int i = 0; i < 4; ++i) {
    Update();
    angles.push_back(T().shotAngle[72]);
  }
  // Turns come on every second update, hence the repeated value. They go up because the enemy is
  // below; chasing the big enemy above would turn from 0 to 1000 instead.
  EXPECT_EQ(angles, (std::vector<int32_t>{0, 24, 24, 48}));
}

TEST_F(Shots, TheAimedShotPicksTheNearestTargetUpAndAhead) {
  AddTarget(&EnemyList, 0, 50, 1000);      // below: not up and ahead
  GameObject* far = AddTarget(&EnemyList, 200, -120, 1000);
  GameObject* near = AddTarget(&BigEnemyList, 100, -60, 1000);
  Fire(56, 10, 0, 0, 924);
  Update();
  // The aim is taken from the start point, before the first step. This target is about 117 px away
  // against 233 for the far one; the enemy 50 px below is nearer still but does not qualify.
  EXPECT_EQ(T().shotAngle[56], DirectionTo(0, 0, near->posX, near->posY));
  (void)far;
  SetUp();
  AddTarget(&EnemyList, -100, -100, 1000);  // behind
  Fire(56, 10, 0, 0, 924);
  Update();
  EXPECT_EQ(T().shotAngle[56], 924);
}

TEST_F(Shots, SideShotsSpreadStopAndRaceStraightAhead) {
  Fire(56, 6, 0, 0, 80);
  int stoppedAt = -1;
  for (int u = 1; u <= 30; ++u) {
    Update();
    EXPECT_EQ(T().shotAngle[56], 0);
    // Keeps only the first update with both speeds at zero, since the shot moves again later. The
    // firing angle 80 shows in the motion alone, not in shotAngle.
    if (stoppedAt < 0 && T().shotVelX[56] == 0 && T().shotVelY[56] == 0) stoppedAt = u;
  }
  EXPECT_EQ(stoppedAt, 16);
  EXPECT_GT(T().shotVelX[56], 0);
  EXPECT_EQ(T().shotVelY[56], 0) << "straight ahead after the stop";
  EXPECT_GT(T().shotY[56], 0) << "spread downward at angle 80 first";
}

TEST_F(Shots, TheBombFallsWhateverItsFiringAngle) {
  Fire(56, 7, 0, 0, 883);
  Fire(57, 7, 0, 0, 100);
  Update(10);
  EXPECT_EQ(T().shotX[56], T().shotX[57]);
  EXPECT_EQ(T().shotY[56], T().shotY[57]);
  EXPECT_GT(T().shotY[56], 0);
  EXPECT_EQ(T().shotAngle[56], 40);
  // Put where the bomb is now, so the next update makes contact and turns it into its blast, kind
  // 8 in state 4.
  AddTarget(&EnemyList, T().shotX[56] / Px, T().shotY[56] / Px, 1000);
  Update();
  EXPECT_EQ(T().shotKind[56], 8);
  EXPECT_EQ(T().shotState[56], 4);
}

TEST_F(Shots, LaserSegmentsTurnWithTheGunUntilTheEighthIsPlaced) {
  Player.angle = 1024;
  for (int s = 0; s < 7; ++s) {
    Fire(s, 20, 0, 0);
    Update(3);
  }
  Player.angle = 1120;  // the gun turns down
  Update();
  // A segment's angle is the player's less 1024: 1120 gives 96. Until slot 7 is filled, segments
  // fired long before follow the gun too.
  for (int s = 0; s < 7; ++s) EXPECT_EQ(T().shotAngle[s], 96) << "slot " << s;
  // Slot 7 in place: it keeps its own angle, and the segments out beyond it
  // take that angle, however the gun turns.
  Player.angle = 1024;
  Fire(7, 20, 0, 0);
  // One update at the old angle lets slot 7 take angle 0 before the gun turns.
  Update();
  Player.angle = 1120;
  Update(2);
  // (the oldest segments have flown off the screen by now)
  for (int s = 2; s < 8; ++s) {
    ASSERT_EQ(T().shotState[s], 2) << "slot " << s;
    EXPECT_EQ(T().shotAngle[s], 0) << "slot " << s;
  }
  const int32_t a = 0;
  // Three updates since slot 7 was fired make three steps of 192. The gun's offset is turned by
  // the segment's own angle 0, not by the gun's 96.
  EXPECT_EQ(T().shotY[7], RotatedOffsetY(Player.posY, -32, 2, a) + SinTable[a] * 3 * 192);
}

TEST_F(Shots, ShotsGoingDownIntoTheWaterSplashOnceInStageFour) {
  playfield::EnterStage(4);
  ScrollSpeed = 0;
  SceneryState = 320 * Px;  // the shore line, held by the stage's scenery
  // Angle 256 is straight down, and x 0 is left of the shore at 320 px. The splash stands at 208
  // px, not at the height of the shot, which starts lower.
  Fire(0, 1, 0, 215, 256);
  Update();
  ASSERT_EQ(CountKind(StageObjectList, 22), 1);
  EXPECT_EQ(StageObjectList.head->posY, 208 * Px);
  Update(3);
  EXPECT_EQ(CountKind(StageObjectList, 22), 1) << "once per shot";
  // Right of the shore, or going up: no splash.
  SetUp();
  playfield::EnterStage(4);
  ScrollSpeed = 0;
  SceneryState = -100 * Px;
  Fire(1, 1, 0, 215, 256);
  // Each shot fails one condition: the first goes down but is right of the shore at -100 px, the
  // second is left of it but goes up (768).
  Fire(2, 1, -200, 250, 768);
  Update();
  EXPECT_EQ(CountKind(StageObjectList, 22), 0);
}
