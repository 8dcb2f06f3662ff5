#include <gtest/gtest.h>

#include <vector>

#include "core/globals.h"
#include "core/input.h"
#include "core/replay.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/test_support.h"

namespace {

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseHeadlessPlatform();
    ASSERT_EQ(DxLib_Init(), 0);
    const int32_t keys[7] = {30, 17, 32, 31, 44, 45, 19};
    for (int i = 0; i < 7; ++i) KeyBindings[i] = keys[i];
    const int32_t pads[6] = {1, 3, 2, 0, 4, 6};
    for (int i = 0; i < 6; ++i) PadBindings[i] = pads[i];
    for (auto& h : KeyHold) h = 0;
    for (auto& h : PadHold) h = 0;
  }
  void TearDown() override { DxLib_End(); }

  static int Sample(std::initializer_list<int> keys, int pad = 0) {
    platform_test::ReleaseAll();
    for (int k : keys) platform_test::SetKey(k, true);
    platform_test::SetPad(pad);
    return ReadInput();
  }
};

}  // namespace

TEST_F(Input, DirectionsAndButtonsFromKeysArrowsAndPad) {
  struct Case {
    std::initializer_list<int> keys;
    int pad;
    int flags;
  };
  const Case cases[] = {
      {{30}, 0, ActionLeft},                      // A
      {{203}, 0, ActionLeft},                     // the left arrow always works
      {{}, PAD_INPUT_LEFT, ActionLeft},
      {{30, 32}, 0, 0},                           // LEFT and RIGHT cancel
      {{30}, PAD_INPUT_RIGHT, 0},                 // also keyboard against pad
      {{17, 208}, 0, 0},                          // UP against the DOWN arrow
      {{17, 30}, 0, ActionUp | ActionLeft},       // a diagonal
      {{44}, 0, ActionShot},
      {{}, PAD_INPUT_1, ActionShot},              // button 1
      {{}, PAD_INPUT_1 << 2, ActionCharge},       // button 3
      {{45, 44}, 0, ActionShot | ActionCharge},
      {{19}, 0, 0},                               // RESET is never an action flag
  };
  for (const Case& c : cases) EXPECT_EQ(Sample(c.keys, c.pad), c.flags);
}

TEST_F(Input, AKeyBoundToTwoActionsSetsBoth) {
  KeyBindings[KeyShot] = 17;  // the UP key
  EXPECT_EQ(Sample({17}), ActionUp | ActionShot);
}

TEST_F(Input, HoldCountersStopAt9999) {
  platform_test::SetKey(44, true);
  platform_test::SetPad(PAD_INPUT_1);
  for (int i = 0; i < 10005; ++i) ReadInput();
  EXPECT_EQ(KeyHold[44], 9999);
  EXPECT_EQ(PadHold[4], 9999);
  platform_test::ReleaseAll();
  ReadInput();
  EXPECT_EQ(KeyHold[44], 0);
  EXPECT_EQ(PadHold[4], 0);
}

TEST_F(Input, BindingsOutsideTheirRangesAreNeverHeld) {
  KeyBindings[KeyShot] = 300;
  KeyBindings[KeyLeft] = -7;
  PadBindings[KeyCharge] = 40;
  PadBindings[KeyUp] = -1;
  platform_test::SetPad(0xFFFF);
  for (int k = 0; k < 256; ++k) platform_test::SetKey(k, k != 203 && k != 205);  // no arrows
  const int flags = ReadInput();
  EXPECT_EQ(flags & (ActionShot | ActionCharge), ActionShot | ActionCharge)
      << "SHOT and CHARGE still come from their valid other binding";
  KeyBindings[KeyShot] = 300;
  PadBindings[KeyShot] = 99;
  platform_test::ReleaseAll();
  EXPECT_EQ(ReadInput(), 0);
}

TEST_F(Input, FirstHeldKeyFollowsItsListOrder) {
  platform_test::SetKey(57, true);  // SPACE
  platform_test::SetKey(28, true);  // RETURN comes first
  EXPECT_EQ(FirstHeldKey(), 28);
  platform_test::ReleaseAll();
  platform_test::SetKey(1, true);    // Escape is not offered
  platform_test::SetKey(203, true);  // nor the arrows
  EXPECT_EQ(FirstHeldKey(), 0);
  platform_test::SetKey(2, true);
  EXPECT_EQ(FirstHeldKey(), 2);
}

TEST_F(Input, MenuLatchFiresOncePerPressAndAHeldButtonAtStartDoesNot) {
  // Start-up samples the latches: SHOT held then.
  platform_test::SetKey(44, true);
  SampleMenuLatches(ReadInput());
  int fired = 0;
  auto frame = [&fired] {
    const int flags = ReadInput();
    ReleaseMenuLatches(flags);
    if (MenuLatches.shot == 0 && (flags & ActionShot)) {
      MenuLatches.shot = 1;
      fired += 1;
    }
  };
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(fired, 0) << "the button held since start-up does not act";
  platform_test::SetKey(44, false);
  frame();
  platform_test::SetKey(44, true);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(fired, 1);
}

TEST_F(Input, RecordingStoresOnlyInNormalPlay) {
  platform_test::SetKey(44, true);
  for (int mode = 0; mode < 4; ++mode) {
    GameMode = mode;
    ReplayPosition = 100 + mode;
    ReplayBuffer[ReplayPosition] = 0x77;
    EXPECT_EQ(ReadAndRecordInput(), ActionShot);
    EXPECT_EQ(ReplayBuffer[ReplayPosition], mode == 0 ? ActionShot : 0x77) << "mode " << mode;
  }
  GameMode = 0;
  ReplayPosition = ReplayBufferSize;  // past the end: nothing is written anywhere
  EXPECT_EQ(ReadAndRecordInput(), ActionShot);
}

// Frames are paced to 17 ms from the end of the one before, by the clock
// the game reads: on the virtual clock to within its read steps, and on the
// real clock never early (a sleep to the deadline, not a count of sleeps).
// The virtual clock is first run weeks ahead of the real one: taking up the
// real clock then must not wait for it.
TEST_F(Input, FramesArePacedTo17MillisecondsOnEitherClock) {
  platform_test::AdvanceClock(2000000000);
  for (const bool virtualClock : {true, false}) {
    platform_test::UseVirtualClock(virtualClock);
    platform_test::SetRasterize(false);
    EndFrame();  // from the end of this one on
    std::vector<long long> ends;
    for (int i = 0; i < (virtualClock ? 100 : 8); ++i) {
      EndFrame();
      ends.push_back(GetNowHiPerformanceCount());
    }
    for (size_t i = 1; i < ends.size(); ++i) {
      // (Read a moment after the frame's own end: a busy machine may hold a
      // read back by a few tens of microseconds, which shortens the next gap.)
      EXPECT_GE(ends[i] - ends[i - 1], virtualClock ? 17000 : 16800) << (virtualClock ? "virtual" : "real")
                                                                     << " frame " << i;
      if (virtualClock) {
        EXPECT_LT(ends[i] - ends[i - 1], 17050) << "frame " << i;
      }
    }
    if (!virtualClock) {
      // A loaded machine may wake the game late now and then, but not by much on the whole.
      EXPECT_LT(ends.back() - ends.front(), 7 * 17000 + 7 * 4000);
    }
  }
  platform_test::UseVirtualClock(true);
  platform_test::SetRasterize(true);
}
