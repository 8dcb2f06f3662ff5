// The stage clock: the horizontal scroll, the spawn clock and the timeline
// of every stage that spawns big objects, enemies and popups as it comes due.
#pragma once

#include <cstdint>

// One row of a stage's timeline. A stage's rows are sorted by time and end
// at the first row of code 0.
//   code 0               end of the stage's list
//   1..99                big object of that kind (BigEnemyList)
//   100..999             enemy of kind code - 100 (EnemyList)
//   N000..N999, N 1..5   the same after taking N000 off, only while band N is
//                        free; while it is busy the row is used up
//   100000..199999       popup of kind code - 100000 (100025 = WARNING)
//   anything else        nothing
// A row is due when time x 8 equals TimelineTick + 640.
struct TimelineEntry {
  int32_t code;
  int32_t pixelX;  // whole px from the play-field centre
  int32_t pixelY;
  int32_t param;   // copied into the spawned object's angle
  int32_t time;
};

constexpr int TimelineStageCount = 7;
constexpr int TimelineRowCount = 300;

// Stage 1 first. Level data, in stage_timelines.cpp.
extern TimelineEntry StageTimeline[TimelineStageCount][TimelineRowCount];

// The tick that the end of a mid-boss section jumps to: rows of time
// 10080 + t then fire t x 8 ticks later.
constexpr int32_t MidBossJumpTick = 80000;
constexpr int32_t WarningPopupCode = 100025;

// Per-stage layer maps' lengths and loops in columns, indexed by Stage - 1.
// The drawing reads the same tables.
extern const int32_t FarLayerMapLength[7];
extern const int32_t FarLayerMapLoop[7];
extern const int32_t NearLayerMapLength[7];
extern const int32_t NearLayerMapLoop[7];
constexpr int32_t NearColumnWidth = 160;
// Far-layer column width in px for a stage 1..7: 160, but 640 in the
// corridor stages 6 and 7.
int32_t FarColumnWidth(int32_t stage);

// First step of every player update: the maximum-shield score trickle, the
// scroll, the spawn clock and the rows that are due.
void UpdateScrollAndTimeline();
