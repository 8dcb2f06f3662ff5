// The player's update: intro, input and playback, movement, tilt, aim,
// the play timers, exhaust sparks and the death sequence.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/replay.h"
#include "core/startup.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "playfield/player.h"
#include "tests/playfield_support.h"
#include "tests/test_support.h"

namespace {

using playfield::UpdatePlayerWith;

class PlayerUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    // EnterStage leaves GameMode at 1, so the flags given to UpdatePlayerWith are played back from
    // the replay buffer. It also puts the player at x -240 px, y 0, where the position checks
    // start.
    playfield::EnterStage(7);
    ScrollSpeed = 0;  // keeps the timeline out of the way
  }
};

}  // namespace

TEST_F(PlayerUpdate, TheIntroTakesNoInputUntilUpdate150) {
  const int32_t start = ReplayPosition;
  CurrentInput = 0;  // what an earlier frame left; the intro must not write it
  // The angle and the fire hold start off their rest values, so the checks for 1024 and 0 below
  // show that the intro itself brings them back.
  Player.angle = 1000;
  FireHold = 5;
  // 149 updates take StageFrame from 0 to 149. The next one counts 150 and is the first to advance
  // ReplayPosition and use the flags.
  for (int i = 0; i < 149; ++i) UpdatePlayerWith(ActionRight | ActionShot);
  EXPECT_EQ(StageFrame, 149);
  EXPECT_EQ(ReplayPosition, start);
  EXPECT_EQ(CurrentInput, 0);
  EXPECT_EQ(Player.angle, 1024);
  EXPECT_EQ(FireHold, 0);
  EXPECT_EQ(Player.posX, -240 * Px);
  UpdatePlayerWith(ActionRight | ActionShot);
  EXPECT_EQ(ReplayPosition, start + 1);
  EXPECT_EQ(CurrentInput, ActionRight | ActionShot);
  EXPECT_EQ(Player.posX, -240 * Px + 5400);
  // The first update with SHOT gives a hold of 9, not 1, and each later one adds 1, so the hold is
  // 15 after seven.
  EXPECT_EQ(FireHold, 9);
}

TEST_F(PlayerUpdate, AStepThatWouldReachTheBoundIsRefused) {
  playfield::SkipIntro();
  // Each axis is refused by itself: of the 200 steps, x takes 145 and y only 55, and x goes on
  // moving after y has stopped.
  for (int i = 0; i < 200; ++i) {
    UpdatePlayerWith(ActionRight | ActionDown);
    ASSERT_LT(Player.posX, 304 * Px);
    ASSERT_LT(Player.posY, 208 * Px);
  }
  // The last positions from which one more step would reach 304 px and 208 px.
  EXPECT_EQ(Player.posX, -240 * Px + 3829 * 145);
  EXPECT_GE(Player.posX + 3829, 304 * Px);
  EXPECT_EQ(Player.posY, 3829 * 55);
  // 200 steps are more than the full width needs at 3829 a step, so both axes end against the
  // opposite bounds.
  for (int i = 0; i < 200; ++i) UpdatePlayerWith(ActionLeft | ActionUp);
  EXPECT_GT(Player.posX, -304 * Px);
  EXPECT_LE(Player.posX - 3829, -304 * Px);
  EXPECT_LE(Player.posY - 3829, -208 * Px);
}

// A diagonal moves 3829 on each axis, near 5400 divided by the square root of 2, so the speed is
// about the same in each direction. The factor is a percentage: 5400 * 140 / 100 is 7560. For a
// diagonal, 3829 * 140 / 100 is 5360.6 and 5361 is expected, so an integer division that drops the
// fraction would fail here.
TEST_F(PlayerUpdate, MovementByDirectionAndSpeedFactor) {
  struct Case {
    int32_t flags, factor, velX, velY;
  } const cases[] = {
      {ActionRight, 100, 5400, 0},
      {ActionLeft, 100, -5400, 0},
      {ActionDown | ActionRight, 100, 3829, 3829},
      {ActionUp | ActionLeft, 100, -3829, -3829},
      {ActionRight, 140, 7560, 0},
      {ActionDown | ActionLeft, 140, -5361, 5361},
      {ActionUp | ActionDown | ActionLeft | ActionRight, 100, 3829, -3829},  // UP, RIGHT win
      {0, 100, 0, 0},
  };
  playfield::SkipIntro();
  for (const Case& c : cases) {
    // From 0 a single step leaves the position equal to the velocity, which the posX check below
    // relies on.
    Player.posX = 0;
    Player.posY = 0;
    MoveSpeedFactor = c.factor;
    UpdatePlayerWith(c.flags);
    EXPECT_EQ(Player.velX, c.velX) << "flags " << c.flags << " factor " << c.factor;
    EXPECT_EQ(Player.velY, c.velY) << "flags " << c.flags << " factor " << c.factor;
    EXPECT_EQ(Player.posX, c.velX);
    EXPECT_EQ(MoveSpeedFactor, 100) << "the charge step puts it back after the move";
  }
}

TEST_F(PlayerUpdate, TiltCountsTowardTheHeldDirectionAndRelaxesTheOther) {
  playfield::SkipIntro();
  Player.scalePercent = 5;  // tiltX
  for (int i = 0; i < 3; ++i) UpdatePlayerWith(ActionDown | ActionRight);
  EXPECT_EQ(Player.kind, 3);          // tiltY
  EXPECT_EQ(Player.scalePercent, 2);  // tiltX relaxed
  // With 3 already counted, 30 more updates would give 33, so this shows the limit of 20. The
  // sideways tilt stops at 0 and does not swing to the other side.
  for (int i = 0; i < 30; ++i) UpdatePlayerWith(ActionDown | ActionRight);
  EXPECT_EQ(Player.kind, 20);
  EXPECT_EQ(Player.scalePercent, 0);
  for (int i = 0; i < 25; ++i) UpdatePlayerWith(ActionLeft);
  EXPECT_EQ(Player.scalePercent, -20);
  EXPECT_EQ(Player.kind, 0);
  UpdatePlayerWith(0);
  EXPECT_EQ(Player.scalePercent, -19);
  // A tilt beyond the limit is clamped first, then relaxes one step.
  Player.kind = 40;
  UpdatePlayerWith(ActionRight);
  EXPECT_EQ(Player.kind, 19);
}

// Targets lie 96 to either side of 1024. With rotation 0 the gun turns to 1120 for DOWN and 928
// for UP, and rotation 1 swaps the two. LEFT alone or no direction aims at 1024.
TEST_F(PlayerUpdate, TheGunTurnsEightATowardItsTarget) {
  struct Case {
    int32_t flags, rotation, target;
  } const cases[] = {
      {ActionDown | ActionRight, 0, 1120}, {ActionDown | ActionRight, 1, 928},
      {ActionUp, 0, 928},                  {ActionUp | ActionLeft, 1, 1120},
      {ActionLeft, 0, 1024},               {0, 1, 1024},
  };
  playfield::SkipIntro();
  for (const Case& c : cases) {
    WeaponChoice.rotation = c.rotation;
    Player.angle = 1024;
    UpdatePlayerWith(c.flags);
    EXPECT_EQ(Player.angle, 1024 + (c.target > 1024 ? 8 : c.target < 1024 ? -8 : 0));
    // 96 at 8 an update takes 12 updates. The 21 made in all also show that the gun stops at its
    // target and does not swing past.
    for (int i = 0; i < 20; ++i) UpdatePlayerWith(c.flags);
    EXPECT_EQ(Player.angle, c.target) << "flags " << c.flags << " rotation " << c.rotation;
  }
}

// Seven updates bring the hold from 9 to 15 and the angle to 1024 + 56 = 1080. The eighth makes
// the hold 16, and from then on the angle stays, though DOWN still aims at 1120. The hold itself
// stops at 32. Releasing SHOT drops it below 16 within the same update, so the gun turns again at
// once, to 1088.
TEST_F(PlayerUpdate, TheAimFreezesOnceShotHasBeenHeldLongEnough) {
  playfield::SkipIntro();
  for (int i = 0; i < 7; ++i) UpdatePlayerWith(ActionDown | ActionShot);
  EXPECT_EQ(FireHold, 15);
  EXPECT_EQ(Player.angle, 1024 + 7 * 8);
  for (int i = 0; i < 30; ++i) UpdatePlayerWith(ActionDown | ActionShot);
  EXPECT_EQ(FireHold, 32);
  EXPECT_EQ(Player.angle, 1080) << "held where it was when the hold reached 16";
  UpdatePlayerWith(ActionDown);  // released: 32 -> 8 -> 7
  EXPECT_EQ(FireHold, 7);
  EXPECT_EQ(Player.angle, 1088);
}

TEST_F(PlayerUpdate, AfterALostLifeTheTimersStandStillFor20Frames) {
  playfield::SkipIntro();
  StageFrame = 660;  // rank would grow at 666 (period 666 at the start values)
  InvulnerableTimer = 220;
  for (auto& c : ShotCooldowns) c = 5;
  BandTimers[2] = 8;
  MidBossActive = 8;
  BulletCancelTimer = 30;
  GameRank = 0;
  const int32_t x = Player.posX;
  int frozen = 0;
  // The update runs before the count goes down, so the timer values 220 to 200 are all played
  // without control, 21 updates in all. StageFrame meanwhile goes from 660 to 681 and passes 666.
  while (InvulnerableTimer >= 200) {
    UpdatePlayerWith(ActionRight | ActionShot);
    InvulnerableTimer -= 1;  // as the frame loop does
    ++frozen;
    EXPECT_EQ(FireHold, 0);
  }
  EXPECT_EQ(frozen, 21);
  EXPECT_EQ(Player.posX, x);
  EXPECT_EQ(ShotCooldowns[0], 5);
  EXPECT_EQ(ShotCooldowns[2], 5);
  EXPECT_EQ(BandTimers[2], 8);
  EXPECT_EQ(MidBossActive, 8);
  EXPECT_EQ(BulletCancelTimer, 30);
  EXPECT_EQ(GameRank, 0) << "no rank growth at frame 666 without control";
  UpdatePlayerWith(ActionRight);
  EXPECT_EQ(Player.posX, x + 5400);
  EXPECT_EQ(ShotCooldowns[1], 4);
  EXPECT_EQ(BandTimers[2], 7);
  EXPECT_EQ(MidBossActive, 7);
  EXPECT_EQ(BulletCancelTimer, 29);
  // The next update counts 1332, which is 2 * 666. Now that control is back, the same multiple
  // raises the rank.
  StageFrame = 1331;
  UpdatePlayerWith(0);
  EXPECT_EQ(GameRank, 1) << "frame 1332 with control";
}

TEST_F(PlayerUpdate, ExhaustSparksWhileRecoveringOnEveryFourthFrame) {
  playfield::SkipIntro();
  StageFrame = 150;  // the next update is frame 151
  InvulnerableTimer = 199;
  HitFlash = 0;
  int sparksAt = -1;
  // The four updates count 151 to 154, and only 152 divides by 4. UpdatePlayer does not lower
  // InvulnerableTimer, so it stays at 199 throughout.
  for (int i = 0; i < 4; ++i) {
    const int before = playfield::CountRecords(FlashList);
    UpdatePlayerWith(0);
    if (playfield::CountRecords(FlashList) == before + 3) sparksAt = StageFrame;
  }
  EXPECT_EQ(sparksAt, 152);
  ASSERT_NE(FlashList.head, nullptr);
  // No flash manager runs in this test, so the spark is still where it was spawned, and without
  // input the player has not moved either.
  EXPECT_EQ(FlashList.head->posX, Player.posX + 6 * Px);
  EXPECT_EQ(FlashList.head->posY, Player.posY - 6 * Px);
  EXPECT_EQ(FlashList.head->kind, 1);
  const struct {
    int32_t invulnerable, hitFlash;
  } none[] = {{50, 0}, {200, 0}, {120, 10}};
  for (const auto& c : none) {
    // The update counts 156, a multiple of 4, so only the timer value or HitFlash can hold the
    // sparks back.
    StageFrame = 155;
    InvulnerableTimer = c.invulnerable;
    HitFlash = c.hitFlash;
    const int before = playfield::CountRecords(FlashList);
    UpdatePlayerWith(0);
    EXPECT_EQ(playfield::CountRecords(FlashList), before) << c.invulnerable << " " << c.hitFlash;
  }
}

TEST_F(PlayerUpdate, TheDeathSequenceEndsTheGameInTheUpdateThatCounts121) {
  playfield::SkipIntro();
  // These start above 0 so that the check below shows the death sequence clearing them. Their
  // bitwise OR is 0 only if every one of them is 0.
  Player.work0 = 50;  // chargeCounter
  Player.work1 = 3;   // chargeFlash
  Player.work2 = 7;   // chargeAttackTimer
  Player.work3 = 2;   // missileCycle
  ChargeLock = 4;
  DeathTimer = 1;
  const int32_t x = Player.posX;
  const int32_t position = ReplayPosition;
  // DeathTimer starts at 1, so 119 updates bring it to 120 with the stage still running. The next
  // makes it 121 and ends the game.
  for (int i = 1; i <= 119; ++i) UpdatePlayerWith(ActionRight | ActionShot);
  EXPECT_EQ(DeathTimer, 120);
  EXPECT_EQ(LeaveStage, 0);
  EXPECT_EQ(Player.posX, x);
  EXPECT_EQ(FireHold, 0);
  EXPECT_EQ(Player.work0 | Player.work1 | Player.work2 | Player.work3 | ChargeLock, 0);
  EXPECT_EQ(ReplayPosition, position + 119) << "input is still read in every update";
  UpdatePlayerWith(0);
  EXPECT_EQ(DeathTimer, 121);
  EXPECT_EQ(LeaveStage, 1);
  EXPECT_EQ(Stage, 0);
  EXPECT_EQ(GameResult, 1);
}

TEST_F(PlayerUpdate, PlaybackReadsOnlyTheActionBitsOfAnyByte) {
  playfield::SkipIntro();
  Player.posX = 0;
  UpdatePlayerWith(0xC4);  // RIGHT with the two bits no flag uses
  EXPECT_EQ(Player.posX, 5400);
  EXPECT_EQ(Player.posY, 0);
  EXPECT_EQ(FireHold, 0);
  // Past the end of the buffer playback reads no input.
  ReplayPosition = ReplayBufferSize + 10;
  // Called directly, since there is no buffer byte to feed at this position.
  UpdatePlayer();
  EXPECT_EQ(CurrentInput, 0);
  EXPECT_EQ(Player.posX, 5400);
}

// Normal play reads the devices and records each update's flags from byte 37.
TEST(PlayerInput, NormalPlayRecordsTheFlagsItPlaysWith) {
  testsupport::GameFolder folder(false);
  ASSERT_TRUE(testsupport::StartHeadless());
  playfield::EnterStage(7);
  ScrollSpeed = 0;
  GameMode = 0;
  // The position advances before the byte is written, so the first recorded update lands at 37.
  ASSERT_EQ(ReplayPosition, 36);
  platform_test::SetKey(KeyBindings[KeyRight], true);
  platform_test::SetKey(KeyBindings[KeyShot], true);
  // The 149 intro updates record nothing. Only the 150th does, so the position moves by one.
  for (int i = 0; i < 150; ++i) UpdatePlayer();
  EXPECT_EQ(ReplayPosition, 37);
  EXPECT_EQ(ReplayBuffer[37], ActionRight | ActionShot);
  EXPECT_EQ(Player.posX, -240 * Px + 5400);
  platform_test::SetKey(KeyBindings[KeyRight], false);
  platform_test::SetKey(KeyBindings[KeyUp], true);
  UpdatePlayer();
  EXPECT_EQ(ReplayBuffer[38], ActionUp | ActionShot);
  EXPECT_EQ(Player.posY, -5400);
  // Stage select advances the position but writes nothing.
  GameMode = 2;
  // A marker that no key held here would produce, so a write to this byte would show. UP is still
  // held, and the player moves another 5400.
  ReplayBuffer[39] = 0x7F;
  UpdatePlayer();
  EXPECT_EQ(ReplayPosition, 39);
  EXPECT_EQ(ReplayBuffer[39], 0x7F);
  EXPECT_EQ(Player.posY, -2 * 5400);
  ShutDown();
}
