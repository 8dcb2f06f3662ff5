// Stage 2's large objects besides the boss: the mid-boss with its missile pod
// and gun pod, shot down or left alone (one timeline jump either way, the city
// marked hit); the beam sweep that ruins the city and flashes the screen; the
// bombardment whose fire shots set the ground burning; the gunship spawner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "playfield/timeline.h"
#include "tests/big_object_field.h"

namespace {

using bigtest::BigObjectField;

// Base of the tests here: each one spawns an object by kind, steps the game with Frame() and reads
// the object's own fields between frames.
class Stage2Objects : public BigObjectField {
 protected:
  void SetUp() override {
    BigObjectField::SetUp();
    // Set after the base set-up, so nothing done there can overwrite the stage number.
    Stage = 2;
  }
  void TearDown() override {
    BigObjectField::TearDown();
    testsupport::ResetPlayField();
  }
  // As the timeline sends it: from below the field, up and to the right.
  GameObject* SpawnMidBoss() { return Spawn(15, -80, 280, 928); }

  // Bullets of a kind made since `last` (the list's tail before).
  static std::vector<GameObject*> NewBullets(const GameObject* last, int32_t kind) {
    std::vector<GameObject*> out;
    // A null `last` means the list was empty before, so the walk starts at the head and every
    // bullet counts as new.
    for (GameObject* b = last ? last->next : EnemyBulletList.head; b; b = b->next) {
      if (b->kind == kind) out.push_back(b);
    }
    return out;
  }
};

TEST_F(Stage2Objects, MidBossRisesWithItsPodsAndKeepsToTheLowerHalf) {
  GameObject* b = SpawnMidBoss();
  Frame();
  // The mid-boss itself and its two pods, which its first update adds.
  ASSERT_EQ(Count(BigEnemyList), 3);
  GameObject* missilePod = OfKind(BigEnemyList, 16).at(0);
  GameObject* gunPod = OfKind(BigEnemyList, 17).at(0);
  EXPECT_EQ(missilePod->anchorX, 21 * Px);
  EXPECT_EQ(missilePod->anchorY, -19 * Px);
  EXPECT_EQ(gunPod->anchorX, 90 * Px);
  EXPECT_EQ(gunPod->anchorY, -15 * Px);
  EXPECT_EQ(missilePod->scalePercent, 98) << "the pods cannot be hit";
  EXPECT_EQ(b->hitPoints, 10000);
  EXPECT_EQ(b->heading, 928);
  EXPECT_EQ(BandTimers[2], 20);
  EXPECT_EQ(MidBossActive, 8);

  // It rises at speed 20 along its spawn heading until it is within 100 px of
  // the centre line, then follows; the player high up cannot draw it up.
  Player.posY = -200 * Px;
  ASSERT_TRUE(RunUntil([&] { return b->work0 == 1; }, 400));
  const int32_t entryY = b->work1;
  // Y grows downwards, so together with the next check the entry height lies between 90 and 100 px
  // below the centre line.
  EXPECT_LT(std::abs(entryY), 100 * Px);
  EXPECT_GT(entryY, 90 * Px) << "it came up from below";
  int missiles = 0, gunFans = 0;
  for (int i = 0; i < 900; ++i) {
    // Cleared before each frame, so that finding 20 afterwards proves this very frame wrote it
    // again.
    BandTimers[2] = 0;
    const GameObject* last = EnemyBulletList.tail;
    Frame();
    EXPECT_EQ(BandTimers[2], 20);
    // It may climb 60 px above its entry height, with 8 px of slack. With an entry just over 90 px
    // that still leaves it at least 22 px below the centre line, however high the player is.
    EXPECT_GE(b->posY, entryY - 60 * Px - 8 * Px) << "frame " << i;
    // The pods ride on the gun mount.
    EXPECT_EQ(missilePod->posX, b->posX + b->subSpriteOffsetX[0] + missilePod->anchorX);
    EXPECT_EQ(gunPod->posY, b->posY + b->subSpriteOffsetY[0] + gunPod->anchorY);
    const std::vector<GameObject*> fan = NewBullets(last, 23);
    // Most frames bring no shots and are passed over; a frame that brings some must bring the
    // whole fan at once.
    if (!fan.empty()) {
      EXPECT_EQ(fan.size(), 3u) << "a fan of three on NORMAL";
      ++gunFans;
    }
  }
  // Counted once, from the missiles in the enemy list after the 900 frames, not launch by launch.
  for (const GameObject* e = EnemyList.head; e; e = e->next) missiles += e->kind == 20;
  EXPECT_GT(missiles, 0);
  EXPECT_EQ(missiles % 6, 0) << "six missiles per launch";
  EXPECT_GT(gunFans, 10);
}

TEST_F(Stage2Objects, AtHalfLifeTheMissilePodDiesAndTheGunPodAndBarrelTurnOnThePlayer) {
  GameObject* b = SpawnMidBoss();
  ASSERT_TRUE(RunUntil([&] { return b->work0 == 1; }, 400));
  GameObject* missilePod = OfKind(BigEnemyList, 16).at(0);
  GameObject* gunPod = OfKind(BigEnemyList, 17).at(0);
  // Hit points are written directly, so no shot is needed. 5000 and then 4999 straddle the limit
  // and show that the comparison is strict.
  b->hitPoints = 5000;
  Frame();
  EXPECT_EQ(b->work6, 0) << "half of 10000 is not below half";
  b->hitPoints = 4999;
  Frame();
  EXPECT_EQ(b->work6, 1);
  EXPECT_EQ(missilePod->state, 3) << "it dies in that very update";
  for (int i = 0; i < 3 && InList(BigEnemyList, missilePod); ++i) Frame();
  EXPECT_FALSE(InList(BigEnemyList, missilePod));
  EXPECT_EQ(b->partTable[0], 0);
  EXPECT_EQ(b->partTable[1], 1);

  int firstVolleySeriesAt = -1, firstBarrelShotAt = -1, smokes = 0, triggers = 0, shots = 0;
  std::vector<bool> fired;
  for (int i = 0; i < 800; ++i) {
    // Renewed before every frame so the player lasts through all 800 and stays there to be aimed
    // at.
    InvulnerableTimer = 2;
    const GameObject* last = EnemyBulletList.tail;
    const size_t debrisBefore = static_cast<size_t>(Count(DebrisList));
    Frame();
    // What is kept is the mid-boss's fire timer at the first volley, not the loop's frame number,
    // since the limits of 79 and 160 are in the timer's terms.
    if (firstVolleySeriesAt < 0 && gunPod->work1 > 0) {
      firstVolleySeriesAt = b->fireTimer;
      EXPECT_GT(b->fireTimer, 79);
    }
    const std::vector<GameObject*> barrel = NewBullets(last, 35);
    // The barrel's trigger condition worked out again from the state after the frame. Each trigger
    // is noted with whether a shot of kind 35 came, so the pattern of firing and skipping can be
    // checked afterwards.
    if (b->age % FireIntervalB(40) == 0 && b->fireTimer >= 160 && b->work5 > 80) {
      ++triggers;
      fired.push_back(!barrel.empty());
    }
    if (!barrel.empty()) {
      ++shots;
      if (firstBarrelShotAt < 0) firstBarrelShotAt = b->fireTimer;
      EXPECT_EQ(barrel[0]->angle, b->angle);
      // Angles run 1024 to the turn, with 0 to the right and 256 straight down, so 512 to 768 is
      // the quarter from straight left to straight up.
      EXPECT_GE(b->angle, 512);
      EXPECT_LE(b->angle, 768);
      EXPECT_EQ(b->subSpriteOffsetX[2], 8) << "the barrel recoils";
    }
    // Only a net growth of the debris list is seen, so a puff is missed when other debris ends in
    // the same frame. About 133 of the 800 frames qualify, which leaves the limit of 50 well
    // within reach.
    if (StageFrame % 6 == 1 && Count(DebrisList) > static_cast<int>(debrisBefore)) ++smokes;
  }
  EXPECT_GT(firstVolleySeriesAt, 79);
  EXPECT_GE(firstBarrelShotAt, 160);
  EXPECT_GT(smokes, 50) << "the lost pod's mount smokes";
  // Of every seven triggers three fire, one after the other.
  ASSERT_GE(triggers, 7);
  // Only whole groups of seven are checked: with 16 triggers, 0 to 6 and 7 to 13 count and the
  // last two are left out. In a pattern that repeats every seven, any such group holds three
  // shots, wherever in the pattern the first trigger fell.
  for (size_t i = 0; i + 7 <= fired.size(); i += 7) {
    int n = 0;
    for (size_t j = i; j < i + 7; ++j) n += fired[j];
    EXPECT_EQ(n, 3);
  }
  EXPECT_GT(shots, 0);
}

// One way for the section to end. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct SectionEndCase {
  const char* name;
  bool shot;
};

class MidBossSectionEnd : public Stage2Objects,
                          public ::testing::WithParamInterface<SectionEndCase> {};

TEST_P(MidBossSectionEnd, JumpsTheTimelineOnceAndMarksTheCityHit) {
  const SectionEndCase& c = GetParam();
  GameObject* b = SpawnMidBoss();
  int jumpedAt = -1, frames = 0;
  int32_t multiplier = 0;
  bool charged = false;
  // `frames` is declared outside the loop so that, after the break, it still holds the frame in
  // which the mid-boss left the list.
  for (frames = 1; frames <= 4000; ++frames) {
    InvulnerableTimer = 2;
    if (c.shot && frames == 300) {
      // Taken before the shot, because the score check at the end needs the multiplier that held
      // at that moment.
      multiplier = b->scoreMultiplier;
      ShootDown(b);
    }
    // Read before the frame, so the change from phase 2 to phase 3 can be caught in the frame that
    // makes it.
    const int32_t phase = b->work0;
    const GameObject* last = EnemyBulletList.tail;
    Frame();
    // This must come before the checks below, which read the mid-boss's fields and hold only while
    // it is in the list.
    if (!InList(BigEnemyList, b)) break;
    if (phase == 2 && b->work0 == 3) {
      // The charge aims at where the player is when it stops, and only speeds up.
      EXPECT_EQ(b->heading, DirectionTo(b->posX, b->posY, Player.posX, Player.posY));
    }
    if (b->work0 == 3) {
      charged = true;
      EXPECT_TRUE(NewBullets(last, 35).empty()) << "nothing fires in the charge";
      Player.posY = (frames % 200 < 100 ? -150 : 150) * Px;  // it no longer follows
    }
    if (jumpedAt < 0 && MidBossOver == 1) {
      jumpedAt = frames;
      EXPECT_EQ(TimelineTick, MidBossJumpTick);
      EXPECT_EQ(SceneryState, 1);
      // Both values are moved on by hand, so a second jump would write over them and fail the
      // checks after the loop.
      TimelineTick = MidBossJumpTick + 5;  // the clock runs on
      SceneryState = 2;                    // and the beam sweep may come
    }
  }
  ASSERT_GT(jumpedAt, 0) << c.name;
  EXPECT_EQ(TimelineTick, MidBossJumpTick + 5) << "one jump";
  EXPECT_EQ(SceneryState, 2) << "set once, with the jump";
  EXPECT_EQ(Count(BigEnemyList), 0) << "the pods went with it";
  EXPECT_EQ(CountKind(FlashList, 2), 0) << "no shock ring in stage 2";
  // Frame 300 is dying update 1, so update 60 falls in frame 359 and update 81 in frame 380; the
  // mid-boss is gone in frame 381.
  if (c.shot) {
    // Shot before the update of frame 300, which is its first dying update.
    EXPECT_EQ(jumpedAt, 300 + 59) << "at its 60th dying update";
    EXPECT_EQ(frames, 300 + 81) << "81 dying updates, then one in state 4";
    EXPECT_EQ(multiplier, 6) << "8 at the start, decaying every 260 frames of age from age 0";
    // The multiplier drops at ages 0 and 260, and next at 520, so it is 8 - 2 = 6 here and the
    // score comes to 10000 * 4 * 6 = 240000.
    EXPECT_EQ(Score, 10000 * 4 * multiplier) << "its own value at NORMAL's factor";
    EXPECT_FALSE(charged);
  } else {
    EXPECT_TRUE(charged);
    EXPECT_GT(jumpedAt, 2400);
    EXPECT_EQ(Score, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, MidBossSectionEnd,
                         ::testing::Values(SectionEndCase{"ShotDown", true},
                                           SectionEndCase{"LeftAlone", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stage2Objects, BeamSweepRuinsTheCityAndFlashesTheScreen) {
  GameObject* e = Spawn(18, 300, 100, 512);
  Frame();
  // The emitter puts itself in its own place and ignores the position and angle it was spawned
  // with.
  EXPECT_EQ(e->posX, 0);
  EXPECT_EQ(e->posY, -240 * Px);
  EXPECT_EQ(e->angle, 896);
  std::vector<int32_t> angles;
  int updates = 0, flashAt = -1, blinks = 0;
  while (InList(BigEnemyList, e) && updates < 400) {
    const int32_t frame = e->animFrame;
    Frame();
    ++updates;
    if (updates <= 40) {
      EXPECT_LE(e->animFrame, 1) << "idle";
      blinks += e->animFrame != frame;
    } else if (InList(BigEnemyList, e)) {
      // The first four updates of the sweep, 41 to 44, may still show an idle picture; from update
      // 45 on it must be a sweeping one.
      EXPECT_GE(e->animFrame, updates > 44 ? 2 : 0) << "sweeping";
    }
    // A segment of this update is already set up, not yet moved.
    for (GameObject* s : OfKind(BigEnemyList, 19)) {
      // A segment is in this condition only in the update that sets it up, so each one is noted
      // once.
      if (s->state == 2 && s->collidable == 0) angles.push_back(s->angle);
    }
    if (flashAt < 0 && SceneryState == 2) {
      flashAt = updates;
      EXPECT_EQ(ScreenFlash, 255);
    }
  }
  EXPECT_EQ(updates, 136) << "40 idle, 96 sweeping";
  EXPECT_EQ(blinks, 20) << "it blinks on every even age while idle";
  EXPECT_EQ(flashAt, 40 + 64);
  // One segment every four of the 96 sweeping updates makes 24. Their angles run from 380, down
  // and to the left, in steps of 16 to 380 - 16 * 23 = 12, almost flat to the right.
  ASSERT_EQ(angles.size(), 24u);
  for (size_t i = 0; i < angles.size(); ++i) EXPECT_EQ(angles[i], 380 - 16 * static_cast<int>(i));
  // The steep segments strike the ground band; the flattest leave the field
  // sideways, which takes them without a flare.
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(CountKind(BigEnemyList, 19), 0);
  const int flares = CountKind(DebrisList, 5);
  EXPECT_GT(flares, 12);
  EXPECT_LT(flares, 24);
  for (const GameObject* d : OfKind(DebrisList, 5)) {
    EXPECT_GE(d->posY, 73 * Px) << "on the ground band, whatever the segment's height";
    EXPECT_LT(d->posY, 105 * Px);
  }
}

TEST_F(Stage2Objects, BeamSegmentFlaresWithTwoDrawsOnlyWhenItStrikes) {
  GameObject* down = Spawn(19, 0, 200, 256);
  Frame();
  // Taken after the first frame, which sets the segment up, so that only the draws of the frame in
  // which it strikes are counted.
  const uint32_t before = RandomState();
  Frame();
  EXPECT_FALSE(InList(BigEnemyList, down));
  EXPECT_EQ(DrawsBetween(before, RandomState()), 2);
  ASSERT_EQ(CountKind(DebrisList, 5), 1);
  const GameObject* flare = OfKind(DebrisList, 5)[0];
  EXPECT_GE(flare->posX, 64 * Px);
  EXPECT_LT(flare->posX, 96 * Px);
  // Flat out to the right: culled beyond the margin, no flare, no draw.
  GameObject* flat = Spawn(19, 300, -200, 12);
  // Taken right after the spawn this time, so the set-up frame also has to pass without a draw.
  const uint32_t start = RandomState();
  for (int i = 0; i < 5 && InList(BigEnemyList, flat); ++i) Frame();
  EXPECT_FALSE(InList(BigEnemyList, flat));
  EXPECT_EQ(DrawsBetween(start, RandomState()), 0);
  EXPECT_EQ(CountKind(DebrisList, 5), 1);
}

TEST_F(Stage2Objects, BombardmentSetsTheGroundBurningAlongItsSweep) {
  GameObject* c = Spawn(20, 100, 100, 512);
  Frame();
  EXPECT_EQ(c->posX, -340 * Px);
  EXPECT_EQ(c->posY, -119 * Px);
  EXPECT_EQ(c->subSpriteAngle[0], 384);
  int blinking = 0, sweeping = 0, fires = 0;
  bool turretGone = false;
  std::vector<int32_t> shotAngles, leftEnds, rightEnds;
  for (int i = 0; i < 800 && InList(BigEnemyList, c); ++i) {
    const int32_t left = GroundFirePoint[0], right = GroundFirePoint[1];
    const int32_t phase = c->work0;
    Frame();
    // Guards every read of the craft after the frame, as it may have left the list in it.
    const bool here = InList(BigEnemyList, c);
    if (here && c->work0 == 3) turretGone = c->subSpriteKind[0] == 0;
    // The phase is read before the frame and the counter after it, so the frame that enters phase
    // 2 is in neither count.
    if (here && phase == 2 && c->work1 < 40) ++blinking;
    if (here && phase == 2 && c->work1 == 40) ++sweeping;
    // Set up in the update that made them, not yet moved.
    for (GameObject* s : OfKind(BigEnemyList, 21)) {
      if (s->state == 2 && s->collidable == 0) shotAngles.push_back(s->angle);
    }
    for (GameObject* f : OfKind(BigEnemyList, 22)) {
      if (f->state == 2 && f->collidable == 0) {
        ++fires;
        EXPECT_EQ(f->posY, -40 * Px);
      }
    }
    // An end is noted only when its value changes, so each list holds the successive positions of
    // that end.
    if (GroundFirePoint[0] != left) leftEnds.push_back(GroundFirePoint[0]);
    if (GroundFirePoint[1] != right) rightEnds.push_back(GroundFirePoint[1]);
  }
  EXPECT_FALSE(InList(BigEnemyList, c)) << "it leaves to the right";
  EXPECT_EQ(blinking, 39);
  EXPECT_EQ(sweeping, 65);
  EXPECT_TRUE(turretGone) << "the turret is spent when the craft leaves";
  // The sweep was counted at 65 frames above, and 65 / 4 gives 16 whole steps.
  ASSERT_GE(shotAngles.size(), 16u) << "one every fourth frame of the sweep";
  for (size_t i = 1; i < shotAngles.size(); ++i) EXPECT_EQ(shotAngles[i], shotAngles[i - 1] - 16);
  for (int i = 0; i < 100; ++i) Frame();
  // Fires are counted only while the craft is in the list, so every shot must have landed by the
  // time it leaves. The 100 frames just run only let the fires burn out.
  EXPECT_EQ(fires, static_cast<int>(shotAngles.size())) << "every shot lights one ground fire";
  EXPECT_EQ(CountKind(BigEnemyList, 22), 0) << "the fires burn out";
  // Shots at 360..374 set the left end; those at 138..374 move the right end on.
  int lefts = 0, rights = 0;
  for (int32_t a : shotAngles) {
    // The range is 15 wide and the shots are 16 apart, so at most one shot of a sweep sets the
    // left end. That shot moves the right end too, as its angle lies in both ranges.
    lefts += a >= 360 && a <= 374;
    rights += a >= 138 && a <= 374;
  }
  EXPECT_EQ(static_cast<int>(leftEnds.size()), lefts);
  EXPECT_EQ(static_cast<int>(rightEnds.size()), rights);
  ASSERT_FALSE(rightEnds.empty());
  for (size_t i = 1; i < rightEnds.size(); ++i) EXPECT_GT(rightEnds[i], rightEnds[i - 1]);
  EXPECT_LT(leftEnds.back(), rightEnds.front());
}

TEST_F(Stage2Objects, FireShotOutsideTheStretchAnglesLightsAFireButNoGround) {
  // 376 lies just above the upper limit of 374 and 137 just below the lower limit of 138; 100 is
  // well outside.
  for (const int32_t angle : {376, 137, 100}) {
    // Each angle gets a fresh play field, so the fire and the ground points of one pass cannot be
    // taken for those of the next.
    SetUp();
    GameObject* s = Spawn(21, 0, -100, angle);
    while (InList(BigEnemyList, s)) Frame();
    EXPECT_EQ(CountKind(BigEnemyList, 22), 1) << angle;
    // Still the value that stands for no burning ground.
    EXPECT_EQ(GroundFirePoint[0], -1000 * Px) << angle;
    EXPECT_EQ(GroundFirePoint[1], -1000 * Px) << angle;
    // The fire drifts with the ground and burns out after 48 updates.
    GameObject* fire = OfKind(BigEnemyList, 22)[0];
    const int32_t landedX = fire->posX;
    int32_t lastAge = 0, lastX = fire->posX;
    while (InList(BigEnemyList, fire)) {
      // Read before the frame, so after the loop it holds the last age at which the fire was still
      // listed. Ages start at 0, so 47 belongs to the 48th update.
      lastAge = fire->age;
      EXPECT_LE(fire->posX, lastX);
      lastX = fire->posX;
      Frame();
    }
    EXPECT_EQ(lastAge, 47) << angle << ": its 48th update is its last";
    EXPECT_EQ(lastX, landedX - 45 * 2 * ScrollSpeed) << "it drifted with the ground";
    TearDown();
  }
}

TEST_F(Stage2Objects, GunshipSpawnerSendsAGunshipOnlyOnHardAndInsane) {
  for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
    SetUp();
    Difficulty = difficulty;
    GameObject* s = Spawn(23, 380, -120, 513);
    Frame();
    // The kind is checked as well, so the same object may still be in the list provided it is no
    // longer a spawner.
    EXPECT_FALSE(InList(BigEnemyList, s) && s->kind == 23);
    EXPECT_EQ(CountKind(BigEnemyList, 23), 0);
    const std::vector<GameObject*> ships = OfKind(BigEnemyList, 32);
    // Difficulty 1 is NORMAL, so 2 and 3 are the two that get a gunship.
    ASSERT_EQ(ships.size(), difficulty >= 2 ? 1u : 0u) << difficulty;
    if (!ships.empty()) {
      EXPECT_EQ(ships[0]->posY, -120 * Px);
      // 513 is odd, and that lowest bit is what arrives in work5; the height of -120 px is handed
      // on as well.
      EXPECT_EQ(ships[0]->work5, 1) << "the odd angle passes on: it breaks off at half life";
    }
    TearDown();
  }
}

}  // namespace
