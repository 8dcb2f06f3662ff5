/*
 * Moves the stage along: scroll speed and spawn-clock speed gather in 1/1024 units, and whole
 * units become pixel steps and ticks. The far layer takes one step for every ParallaxDivisor
 * pixels of the near one, and both wrap by the loop tables. After the scroll, the clock's tick is
 * compared with the row at TimelineCursor, whose code picks what to spawn. All progress lives in
 * globals.
 */
#include "playfield/timeline.h"

#include <cstdlib>

#include "core/globals.h"
#include "core/rules.h"
#include "core/spawn.h"

const int32_t FarLayerMapLength[7] = {6, 14, 14, 6, 8, 6, 14};
const int32_t FarLayerMapLoop[7] = {6, 2, 2, 6, 8, 6, 0};
const int32_t NearLayerMapLength[7] = {6, 48, 48, 48, 36, 6, 69};
const int32_t NearLayerMapLoop[7] = {6, 4, 4, 6, 0, 6, 0};

int32_t FarColumnWidth(int32_t stage) { return (stage == 6 || stage == 7) ? 640 : 160; }

namespace {

void ScrollForward(int s) {
  ScrollFraction += ScrollSpeed;
  // From a fraction of 0, a speed of 2560 takes two pixel steps and keeps 512 for the next update.
  while (ScrollFraction >= 1024) {
    ScrollPixels += 1;
    NearLayerX += 1;
    if (std::abs(NearLayerX) % ParallaxDivisor == 0) {
      ScrollDistance += 1;
      FarLayerX += 1;
      FarLayerSteps += 1;
    }
    ScrollFraction -= 1024;
  }
  const int32_t farWidth = FarColumnWidth(s + 1);
  // In stage 2 the far map has 14 columns of 160 px and a loop of 2, so at 2240 the layer drops
  // back 320 to 1920.
  if (FarLayerX >= FarLayerMapLength[s] * farWidth) FarLayerX -= FarLayerMapLoop[s] * farWidth;
  if (NearLayerX >= NearLayerMapLength[s] * NearColumnWidth)
    NearLayerX -= NearLayerMapLoop[s] * NearColumnWidth;
}

void ScrollBack(int s) {
  ScrollFraction += ScrollSpeed;
  while (ScrollFraction <= -1024) {
    ScrollPixels -= 1;
    NearLayerX -= 1;
    if (std::abs(NearLayerX) % ParallaxDivisor == 0) {
      ScrollDistance -= 1;
      FarLayerX -= 1;
      FarLayerSteps += 1;  // counts steps in either direction
    }
    ScrollFraction += 1024;
  }
  const int32_t farWidth = FarColumnWidth(s + 1);
  if (FarLayerX <= (FarLayerMapLength[s] - FarLayerMapLoop[s]) * farWidth)
    FarLayerX += FarLayerMapLoop[s] * farWidth;
  if (NearLayerX <= (NearLayerMapLength[s] - NearLayerMapLoop[s]) * NearColumnWidth)
    NearLayerX += NearLayerMapLoop[s] * NearColumnWidth;
  // A map without a loop has nothing before its first column: the layer
  // stops there instead of reading columns below 0.
  if (FarLayerMapLoop[s] == 0 && FarLayerX < 0) FarLayerX = 0;
  if (NearLayerMapLoop[s] == 0 && NearLayerX < 0) NearLayerX = 0;
}

void SpawnFromCode(int32_t code, int32_t x, int32_t y, int32_t param) {
  if (code >= 1000 && code <= 5999) {
    // Code 2105 gives band 2, checks BandTimers[1] and becomes 105, enemy kind 5.
    const int32_t band = code / 1000;
    if (BandTimers[band - 1] != 0) return;  // busy: the row is used up
    code -= band * 1000;
    if (code <= 99) SpawnBigObject(code, &BigEnemyList, x, y, param);
    else SpawnEnemy(code - 100, &EnemyList, x, y, param);
    // Without this return the reduced code would match a range below and spawn a second time.
    return;
  }
  if (code >= 1 && code <= 99) {
    SpawnBigObject(code, &BigEnemyList, x, y, param);
  } else if (code >= 100 && code <= 999) {
    SpawnEnemy(code - 100, &EnemyList, x, y, param);
  } else if (code >= 100000 && code <= 199999) {
    SpawnPopup(&PopupList, x, y, code - 100000, 0, 0);
  }
}

}  // namespace

void UpdateScrollAndTimeline() {
  if (BossStatus >= 10 && MidBossActive == 0 && Shield == 3) {
    AddScore((Difficulty + 3) * 20, &Player);  // 60, 80, 100, 120 by difficulty
  }
  if (ScrollSpeed == 0) return;
  if (Stage < 1 || Stage > TimelineStageCount) return;
  const int s = Stage - 1;

  if (ParallaxDivisor == 0) {
    // The stage's scroll script sets the divisor in the first frame's
    // drawing, before a whole pixel has built up. Until it has, the scroll
    // only gathers its fraction and takes no pixel step.
    if (ScrollFraction > -1024 && ScrollFraction < 1024) ScrollFraction += ScrollSpeed;
  } else if (ScrollSpeed > 0) {
    ScrollForward(s);
  } else {
    ScrollBack(s);
  }

  SpawnClockFraction += SpawnClockSpeed;
  if (SpawnClockFraction >= 1024) {
    TimelineTick += 1;
    // At most one tick passes per update, however large the fraction, so this step cannot jump
    // over a row's tick.
    SpawnClockFraction %= 1024;
  }

  const TimelineEntry* rows = StageTimeline[s];
  while (TimelineCursor >= 0 && TimelineCursor < TimelineRowCount) {
    const TimelineEntry& row = rows[TimelineCursor];
    // Rows that share a time spawn in the same update. A row of time 100 fires at tick 160, as 800
    // equals 160 + 640.
    if (row.code == 0 || row.time * 8 != TimelineTick + 640) break;
    TimelineCursor += 1;
    SpawnFromCode(row.code, row.pixelX * Px, row.pixelY * Px, row.param);
  }
}
