// The scroll, the spawn clock and the timeline walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "core/globals.h"
#include "playfield/timeline.h"
#include "tests/playfield_support.h"

namespace {

using playfield::CountKind;
using playfield::CountRecords;

// Stage 1's list replaced by these rows (and its terminator).
void UseRows(std::initializer_list<TimelineEntry> rows) {
  // TimelineCursor is left alone, so the walk goes on at its present row number in the new list.
  // Zeroing the whole list first is what leaves a terminator behind the given rows. Their number
  // is not checked, so it must stay below TimelineRowCount.
  TimelineEntry* list = StageTimeline[0];
  for (int i = 0; i < TimelineRowCount; ++i) list[i] = {0, 0, 0, 0, 0};
  int i = 0;
  for (const TimelineEntry& r : rows) list[i++] = r;
}

// Runs the step until the tick reaches `tick` (the rows due there fire).
void RunToTick(int32_t tick) {
  // At a tick already reached this runs no step, so tests with rows due at tick 0 call the step
  // themselves. The guard ends the loop if the clock stands still; the test can then fail on its
  // expectations instead of hanging.
  for (int guard = 0; TimelineTick < tick && guard < 1000000; ++guard) UpdateScrollAndTimeline();
}

// Starts each test in a fresh stage 1 and keeps a copy of its rows, because StageTimeline is
// global and a changed list would reach later tests in the same process.
class Timeline : public ::testing::Test {
 protected:
  void SetUp() override {
    std::copy(std::begin(StageTimeline[0]), std::end(StageTimeline[0]), saved);
    playfield::EnterStage(1);
  }
  // The tests write their rows over stage 1's; the stage's own come back.
  void TearDown() override { std::copy(std::begin(saved), std::end(saved), StageTimeline[0]); }
  TimelineEntry saved[TimelineRowCount];
};

}  // namespace

// A row of time t is due at tick t x 8 - 640, so time 90 gives 80 and time 91 gives 88. Nothing
// may spawn at tick 79, and both rows of time 90 must at 80.
TEST_F(Timeline, RowsOfEqualTimeFireInOneCallInListOrder) {
  UseRows({{130, 100, 10, 0, 90}, {131, 100, 20, 0, 90}, {132, 100, 30, 0, 91}});
  RunToTick(90 * 8 - 640 - 1);
  EXPECT_EQ(CountRecords(EnemyList), 0);
  RunToTick(90 * 8 - 640);
  EXPECT_EQ(TimelineCursor, 2);
  ASSERT_EQ(CountRecords(EnemyList), 2);
  // Records join at the tail, so the first row's enemy is the head and the list keeps the row
  // order.
  EXPECT_EQ(EnemyList.head->kind, 30);
  EXPECT_EQ(EnemyList.head->posY, 10 * Px);
  EXPECT_EQ(EnemyList.head->next->kind, 31);
  RunToTick(91 * 8 - 640);
  EXPECT_EQ(CountKind(EnemyList, 32), 1);
  EXPECT_EQ(TimelineCursor, 3);
  // The cursor then rests on the terminator.
  RunToTick(2000);
  EXPECT_EQ(TimelineCursor, 3);
}

TEST_F(Timeline, SpawnsGoToTheirListsWithPositionAndParameter) {
  // Time 80 is tick 0, which is still current after one call because a call adds only half a tick.
  // The first number picks the list: 30 stays 30 in BigEnemyList, 120 becomes 20 in EnemyList,
  // 100025 becomes 25 in PopupList.
  UseRows({{30, 380, -120, 512, 80}, {120, 390, -200, 480, 80}, {100025, 380, 120, 0, 80}});
  UpdateScrollAndTimeline();
  ASSERT_EQ(CountRecords(BigEnemyList), 1);
  EXPECT_EQ(BigEnemyList.head->kind, 30);
  EXPECT_EQ(BigEnemyList.head->posX, 380 * Px);
  EXPECT_EQ(BigEnemyList.head->posY, -120 * Px);
  EXPECT_EQ(BigEnemyList.head->angle, 512);
  ASSERT_EQ(CountRecords(EnemyList), 1);
  EXPECT_EQ(EnemyList.head->kind, 20);
  EXPECT_EQ(EnemyList.head->angle, 480);
  ASSERT_NE(PopupList.head, nullptr);
  EXPECT_EQ(PopupList.head->kind, 25);
}

TEST_F(Timeline, AStoppedScrollStopsEverythingButTheShieldTrickle) {
  // Two steps bring the clock to tick 1 with no fraction, and this row waits for tick 8. A running
  // clock would pass that within the 50 frames below, so an empty EnemyList shows that the stop
  // holds.
  UseRows({{130, 100, 0, 0, 81}});
  UpdateScrollAndTimeline();
  UpdateScrollAndTimeline();
  ScrollSpeed = 0;
  Shield = 3;
  Difficulty = 1;
  const int32_t tick = TimelineTick, fraction = SpawnClockFraction, scroll = ScrollFraction;
  const int32_t score = Score;
  for (int i = 0; i < 50; ++i) UpdateScrollAndTimeline();
  EXPECT_EQ(TimelineTick, tick);
  EXPECT_EQ(SpawnClockFraction, fraction);
  EXPECT_EQ(ScrollFraction, scroll);
  EXPECT_EQ(CountRecords(EnemyList), 0);
  EXPECT_EQ(Score, score + 50 * 80) << "80 a frame at NORMAL";

  // The trickle pays only at full shield, before the boss, without a mid-boss.
  const struct {
    int32_t shield, bossStatus, midBoss, difficulty, points;
  } cases[] = {{3, 10, 0, 0, 60}, {3, 10, 0, 3, 120}, {2, 10, 0, 1, 0},
               {3, 9, 0, 1, 0},   {3, 10, 8, 1, 0}};
  for (const auto& c : cases) {
    Shield = c.shield;
    BossStatus = c.bossStatus;
    MidBossActive = c.midBoss;
    Difficulty = c.difficulty;
    const int32_t before = Score;
    UpdateScrollAndTimeline();
    EXPECT_EQ(Score - before, c.points) << "shield " << c.shield << " boss " << c.bossStatus
                                        << " mid-boss " << c.midBoss;
  }
}

TEST_F(Timeline, ABusyBandUsesUpItsRowAndTheNextRowIsSeenInTheSameCall) {
  // The thousands digit names a band here: 1107 is kind 7 for band 1, 5107 is kind 7 for band 5.
  // Band n has its timer at BandTimers[n - 1].
  UseRows({{1107, 390, -200, 480, 80}, {5107, 390, 200, 544, 80}, {130, 0, 0, 0, 80},
           {1107, 390, -220, 480, 81}});
  BandTimers[0] = 8;
  BandTimers[1] = BandTimers[2] = BandTimers[3] = 0;
  BandTimers[4] = 0;
  UpdateScrollAndTimeline();
  // The busy band's row is passed for good, not retried later. The cursor stops at the fourth row,
  // which is due at tick 8.
  EXPECT_EQ(TimelineCursor, 3);
  EXPECT_EQ(CountKind(EnemyList, 7), 1) << "band 5 was free, band 1 busy";
  EXPECT_EQ(EnemyList.head->posY, 200 * Px);
  EXPECT_EQ(CountKind(EnemyList, 30), 1);
  // Band 1 free again, the other bands busy: only band 1 counts.
  BandTimers[0] = 0;
  BandTimers[1] = BandTimers[2] = BandTimers[3] = BandTimers[4] = 8;
  RunToTick(81 * 8 - 640);
  EXPECT_EQ(CountKind(EnemyList, 7), 2);
}

TEST_F(Timeline, KindZeroSpawnsNothingEvenWithItsBandFree) {
  // The last two digits are the kind, and they are 00 in all rows but the last. The single enemy
  // comes from 131, which shows that the walk did not stall on the rows before it.
  UseRows({{5000, 0, 0, 0, 80}, {1000, 0, 0, 0, 80}, {100, 0, 0, 0, 80}, {1100, 0, 0, 0, 80},
           {7000, 0, 0, 0, 80}, {200000, 0, 0, 0, 80}, {131, 0, 0, 0, 80}});
  UpdateScrollAndTimeline();
  EXPECT_EQ(TimelineCursor, 7);
  EXPECT_EQ(CountRecords(BigEnemyList), 0);
  EXPECT_EQ(CountRecords(EnemyList), 1);
  EXPECT_EQ(PopupList.head, nullptr);
}

// Time 10085 is tick 80040 and 10090 is 80080. The jump sets tick 80000, so 40 ticks at two frames
// each make 80 frames, and the next row takes 80 more.
TEST_F(Timeline, AfterTheJumpTime10085Fires80ScrollingFramesLater) {
  UseRows({{15, 500, 160, 576, 320}, {126, 380, -160, 2, 10085}, {127, 380, 0, 0, 10090}});
  RunToTick(320 * 8 - 640);
  EXPECT_EQ(CountKind(BigEnemyList, 15), 1);
  EXPECT_EQ(TimelineCursor, 1) << "the cursor waits at the second section";
  // 500 frames are only 250 ticks, which cannot carry the clock from 1920 anywhere near 80040.
  for (int i = 0; i < 500; ++i) UpdateScrollAndTimeline();
  EXPECT_EQ(CountRecords(EnemyList), 0) << "never reached by counting";
  while (SpawnClockFraction != 0) UpdateScrollAndTimeline();
  // The mid-boss section ends (as the mid-boss's own update does it).
  TimelineTick = MidBossJumpTick;
  MidBossOver = 1;
  int frames = 0;
  while (CountRecords(EnemyList) == 0 && frames < 1000) {
    UpdateScrollAndTimeline();
    ++frames;
  }
  EXPECT_EQ(frames, 80);
  EXPECT_EQ(TimelineTick, 80040);
  EXPECT_EQ(EnemyList.head->kind, 26);
  for (int i = 0; i < 79; ++i) UpdateScrollAndTimeline();
  EXPECT_EQ(CountKind(EnemyList, 27), 0);
  UpdateScrollAndTimeline();
  EXPECT_EQ(CountKind(EnemyList, 27), 1);
}

// A row fires only when the tick equals its due tick. With half a tick pending, the first step
// after the jump moves the clock from 80000 to 80001 before it looks at the rows, so the row due
// at 80000 never matches. The cursor stays there, and the row due at 80040 is not tried although
// 400 frames take the clock to 80200.
TEST_F(Timeline, ARowAtExactly10080IsMissedOnAnOddFrameAndBlocksTheRest) {
  UseRows({{126, 0, 0, 0, 10080}, {127, 0, 0, 0, 10085}});
  UpdateScrollAndTimeline();  // the clock's fraction now holds half a tick
  ASSERT_EQ(SpawnClockFraction, 512);
  TimelineTick = MidBossJumpTick;
  for (int i = 0; i < 400; ++i) UpdateScrollAndTimeline();
  EXPECT_EQ(TimelineCursor, 0);
  EXPECT_EQ(CountRecords(EnemyList), 0);
}

// Status 0 and -1 both count as beaten. Three rows due at tick 0 are used up under the first, and
// the row due at tick 8 under the second.
TEST_F(Timeline, RowsDueAfterTheBossIsBeatenAreUsedUpWithoutSpawning) {
  UseRows({{30, 380, 0, 512, 80}, {130, 380, 0, 0, 80}, {1107, 380, 0, 0, 80}, {131, 0, 0, 0, 81}});
  BossStatus = 0;
  UpdateScrollAndTimeline();
  EXPECT_EQ(TimelineCursor, 3);
  BossStatus = -1;
  RunToTick(81 * 8 - 640);
  EXPECT_EQ(TimelineCursor, 4);
  EXPECT_EQ(CountRecords(BigEnemyList), 0);
  EXPECT_EQ(CountRecords(EnemyList), 0);
}

TEST_F(Timeline, TheClockTicksEverySecondScrollingFrameWhateverTheScrollsSpeed) {
  UseRows({});
  // Only a speed of 0 would stop the clock; sign and size do not matter. An even number of frames
  // leaves the clock's fraction as it was, so 100 frames give exactly 50 ticks.
  const int32_t speeds[] = {512, 8192, -512, 1};
  for (int32_t speed : speeds) {
    ScrollSpeed = speed;
    const int32_t tick = TimelineTick;
    for (int i = 0; i < 100; ++i) UpdateScrollAndTimeline();
    EXPECT_EQ(TimelineTick - tick, 50) << "speed " << speed;
  }
}

TEST_F(Timeline, ForwardScrollStepsTheFarLayerEveryDivisorPixelsAndWraps) {
  ScrollSpeed = 1024;  // one pixel a frame
  for (int i = 0; i < 10; ++i) UpdateScrollAndTimeline();
  EXPECT_EQ(ScrollPixels, 10);
  EXPECT_EQ(NearLayerX, 10);
  EXPECT_EQ(FarLayerX, 5);
  EXPECT_EQ(ScrollDistance, 5);
  EXPECT_EQ(FarLayerSteps, 5);
  // Stage 1 loops both maps over their whole length (6 columns of 160 px).
  ScrollSpeed = 8 * 1024;
  // 200 frames of 8 px on top of 10 make 1610 px. The near layer has looped once, to 650, while
  // the far layer moves 1 px for every 2 and stands at 805.
  for (int i = 0; i < 200; ++i) UpdateScrollAndTimeline();
  EXPECT_EQ(ScrollPixels, 1610);
  EXPECT_EQ(NearLayerX, 1610 - 960);
  EXPECT_EQ(ScrollDistance, 805);
  EXPECT_EQ(FarLayerX, 805);
  // 30 frames are 240 px and 120 far steps: 805 + 120 = 925. Eight more frames add 32, and a last
  // one adds 4.
  for (int i = 0; i < 30; ++i) UpdateScrollAndTimeline();
  EXPECT_EQ(FarLayerX, 925);
  for (int i = 0; i < 8; ++i) UpdateScrollAndTimeline();
  EXPECT_EQ(FarLayerX, 957);
  UpdateScrollAndTimeline();  // 961: past the 960 px map, back into the loop
  EXPECT_EQ(FarLayerX, 1);
  EXPECT_EQ(ScrollDistance, 961) << "the scroll position itself never wraps";
}

// FarLayerSteps counts steps in both directions: 20 forward and 5 back make 25, while the signed
// ScrollDistance falls to 15. Forty more frames back add 20 steps and end at 45 and -5.
TEST_F(Timeline, ScrollingBackLowersTheDistanceButRaisesTheStepCount) {
  ScrollSpeed = 1024;
  for (int i = 0; i < 40; ++i) UpdateScrollAndTimeline();
  ASSERT_EQ(ScrollDistance, 20);
  ScrollSpeed = -1024;
  for (int i = 0; i < 10; ++i) UpdateScrollAndTimeline();
  EXPECT_EQ(ScrollPixels, 30);
  EXPECT_EQ(ScrollDistance, 15);
  EXPECT_EQ(FarLayerSteps, 25);
  // Stage 1 wraps back past its start into the loop.
  for (int i = 0; i < 40; ++i) UpdateScrollAndTimeline();
  EXPECT_EQ(ScrollPixels, -10);
  EXPECT_EQ(ScrollDistance, -5);
  EXPECT_EQ(FarLayerSteps, 45);
  EXPECT_GT(NearLayerX, 0);
  EXPECT_GT(FarLayerX, 0);
}

TEST_F(Timeline, StageSevensFarLayerNeverWraps) {
  playfield::EnterStage(7);
  UseRows({});
  ScrollSpeed = 8 * 1024;
  int32_t highest = 0;
  for (int i = 0; i < 3000; ++i) {
    UpdateScrollAndTimeline();
    // Comparing with the highest position so far catches a wrap in the frame where it happens.
    ASSERT_GE(FarLayerX, highest) << "frame " << i;
    highest = FarLayerX;
  }
  // The length tables count from 0, so stage 7 is entry 6, but FarColumnWidth takes the stage
  // number itself.
  EXPECT_GT(FarLayerX, FarLayerMapLength[6] * FarColumnWidth(7));
  EXPECT_GT(NearLayerX, NearLayerMapLength[6] * NearColumnWidth);
}

// Guards: the divisor is 0 until the stage's drawing has run once, and a map
// without a loop has no column before its first.
TEST_F(Timeline, WithoutADivisorTheScrollTakesNoPixelStepButKeepsItsFraction) {
  ParallaxDivisor = 0;
  UpdateScrollAndTimeline();
  EXPECT_EQ(ScrollFraction, 512) << "the first frame's half pixel is kept";
  ParallaxDivisor = 2;
  UpdateScrollAndTimeline();
  EXPECT_EQ(ScrollPixels, 1);
  EXPECT_EQ(ScrollFraction, 0);
  // A divisor that never comes: the scroll waits, the clock and rows go on.
  UseRows({{130, 0, 0, 0, 90}});
  ParallaxDivisor = 0;
  ScrollSpeed = -8192;
  for (int i = 0; i < 400; ++i) UpdateScrollAndTimeline();
  EXPECT_EQ(ScrollPixels, 1);
  // 400 frames at -8192 would add up to more than three million. The bound, one pixel plus one
  // frame's speed, shows that the waiting fraction does not pile up.
  EXPECT_GT(ScrollFraction, -1024 - 8192 - 1);
  EXPECT_EQ(CountRecords(EnemyList), 1);
}

TEST_F(Timeline, ScrollingBackInAMapWithoutALoopStopsAtItsFirstColumn) {
  const int stages[] = {5, 7};  // stage 5's near map, both of stage 7's
  for (int stage : stages) {
    playfield::EnterStage(stage, 2);
    ScrollSpeed = 1024;
    // Six pixels forward, then four back in each of 200 frames, carry the scroll far past the
    // start of the map.
    for (int i = 0; i < 6; ++i) UpdateScrollAndTimeline();
    ScrollSpeed = -4096;
    for (int i = 0; i < 200; ++i) {
      UpdateScrollAndTimeline();
      ASSERT_GE(NearLayerX, 0) << "stage " << stage;
      ASSERT_GE(FarLayerX, 0) << "stage " << stage;
    }
    // Only the near layer must end at 0, since stage 5's far map is not among those without a
    // loop.
    EXPECT_EQ(NearLayerX, 0);
    EXPECT_LT(ScrollDistance, 0) << "the scroll position goes on counting";
    EXPECT_LT(ScrollPixels, 0);
  }
}
