// The one scenery layer of stages 4, 5 and 6: their scroll speeds, the
// drifting large objects they send into the StageObjectList, stage 4's shore
// pictures and stage 6's two wrapping rows of ceiling pictures.
#include <algorithm>

#include "core/globals.h"
#include "core/spawn.h"
#include "playfield/stage_controller.h"

namespace {

bool FirstFrame() { return StageFrame <= 1; }

// A drifting object of kind 23 from left of the screen: its height from a
// twelve-step list by the counter, its variant the counter modulo variants.
void SpawnDrifter(StageController& sc, int counter, const int32_t (&heights)[12],
                  int32_t variants) {
  int32_t& c = sc.counters[counter];
  SpawnBigObject(23, sc.stageObjectList, -380 * Px, heights[c] * Px, c % variants);
  c = (c + 1) % 12;
}

// --- stage 4 -----------------------------------------------------------------------

constexpr int32_t ShoreLineStart = 320 * Px;

int32_t Stage4Margin(int32_t) { return 600; }

// Pictures 1 to 5 move a little slower than the near layer they lie under.
void UpdateStage4Picture(StageController&, SceneryObject* o) {
  if (o->picture < 1 || o->picture > 5) return;
  o->drawOffsetX = 0;
  o->drawOffsetY = 0;
  if (o->sceneryState == 0) {
    o->sceneryState = 1;
    return;
  }
  MoveSceneryWithLayer(o, 7, 8);
}

// --- stage 6 -----------------------------------------------------------------------

// Where a wrapping row continues when the stage scrolls back: the x of the
// row's leftmost picture, kept left of the screen within one picture width.
void KeepRowEntry(int32_t& entryX, int32_t lowPx, int32_t step) {
  while (entryX > -360 * Px) entryX -= step * Px;
  while (entryX <= lowPx * Px) entryX += step * Px;
}

// While a row has made no backward spawn its entry x follows its leftmost
// picture; afterwards it only stays in range.
void TrackRow(const SceneryObject* o, int32_t& entryX, int32_t spawnedBack, int32_t lowPx,
              int32_t step) {
  if (o->posX < entryX && spawnedBack == 0) {
    entryX = o->posX;
  } else {
    KeepRowEntry(entryX, lowPx, step);
  }
}

int32_t Stage6Margin(int32_t picture) { return picture == 1 ? 1080 : 540; }

void UpdateStage6Picture(StageController& sc, SceneryObject* o) {
  if (o->picture < 1 || o->picture > 5) return;
  o->drawOffsetX = 0;
  o->drawOffsetY = 0;
  if (o->sceneryState == 0) {
    o->sceneryState = 1;
    return;
  }
  if (o->picture == 1) {
    MoveSceneryWithLayer(o, 33, 64);
    TrackRow(o, Stage6SceneryX[0], sc.counters[5], -1080, 360);
  } else {
    o->picture = 2 + (StageFrame / 8) % 4;  // the lights animate in step
    MoveSceneryWithLayer(o, 19, 32);
    TrackRow(o, Stage6SceneryX[1], sc.counters[7], -540, 160);
  }
}

constexpr int32_t Stage5Heights[12] = {-112, 61, 90, 112, -90, -80, -112, 90, 120, -112, -30, -45};
constexpr int32_t Stage6Heights[12] = {-112, 41, 70, 92, -90, -80, -112, 90, 120, -112, -30, -45};

}  // namespace

void StageController::UpdateStage4() {
  ClearCountersOnFirstFrame(4);
  const int32_t d = ScrollDistance;
  // Water at 1024, then faster over the shore toward the boss.
  if (d < 2800) {
    ScrollSpeed = 1024;
  } else {
    ScrollSpeed = std::min(ScrollSpeed + 16, 2048);
  }
  // Until the shore-line object exists, shots splash left of 320 px.
  if (d < 1200) SceneryState = ShoreLineStart;
  // At 1024 the distance stays 1200 for two frames: two shore-line objects.
  if (d == 1200) SpawnBigObject(21, stageObjectList, ShoreLineStart, 0, 0);
  if (d > 1160 && d != counters[1] && d % 120 == 0) {
    SpawnScenery(ownList, 400 * Px, 123 * Px, 1 + counters[0]);
    counters[0] = (counters[0] + 1) % 4;
    counters[1] = d;
  }
  if (d > 1360 && d != counters[3] && d % 500 == 0) {
    SpawnScenery(ownList, 360 * Px, 97 * Px, 5);
    counters[3] = d;
  }
  WalkOwnList(UpdateStage4Picture, Stage4Margin);
}

void StageController::UpdateStage5() {
  if (FirstFrame()) {
    ScrollSpeed = 1024;
    ClearCountersOnFirstFrame(4);
  }
  const int32_t d = ScrollDistance;
  // Slows to a crawl toward the fortress, and stays slow.
  if (d > 580 && ScrollSpeed > 128) ScrollSpeed -= 1;
  if ((d < 240 || (d > 480 && d < 540)) && StageFrame % 60 == 0) {
    SpawnDrifter(*this, 0, Stage5Heights, 3);
  }
  // No scenery pictures in stage 5: the list is neither filled nor walked.
}

void StageController::UpdateStage6() {
  if (FirstFrame()) {
    ClearCountersOnFirstFrame(8);
    counters[0] = FarLayerSteps + 360;
    counters[2] = FarLayerSteps + 240;
  }
  const int32_t steps = FarLayerSteps;
  // Fast down the corridor; at the boss it scrolls back the way it came.
  if (steps < 2000) {
    ScrollSpeed = 4096;
  } else if (BossMusicCue != 0) {
    ScrollSpeed = std::max(ScrollSpeed - 32, -8192);
  } else {
    ScrollSpeed = std::min(ScrollSpeed + 16, 8192);
  }
  // The rows already in view when the stage starts.
  if (steps == 2) {
    for (const int32_t x : {-381, -11, 359}) SpawnScenery(ownList, x * Px, -32 * Px, 1);
    for (int i = 0; i < 4; ++i) {
      SpawnScenery(ownList, (-117 + 190 * i) * Px, -93 * Px, 2);
      SpawnScenery(ownList, (-117 + 190 * i) * Px, 81 * Px, 2);
    }
  }
  // New pictures enter from the right, or from the left while scrolling back.
  const bool back = ScrollSpeed < 0;
  if (steps > 1 && steps >= counters[0]) {
    SpawnScenery(ownList, back ? Stage6SceneryX[0] : 360 * Px, -32 * Px, 1);
    counters[0] = steps + 360;
    if (back) counters[5] = 1;
  }
  if (steps > 1 && steps >= counters[2]) {
    const int32_t x = back ? Stage6SceneryX[1] : 360 * Px;
    SpawnScenery(ownList, x, -93 * Px, 2);
    SpawnScenery(ownList, x, 81 * Px, 2);
    counters[2] = steps + 160;
    if (back) counters[7] = 1;
  }
  if (counters[5] == 0) Stage6SceneryX[0] = 0;
  if (counters[7] == 0) Stage6SceneryX[1] = 0;
  WalkOwnList(UpdateStage6Picture, Stage6Margin);
  if (steps < 560 && StageFrame % 40 == 0) SpawnDrifter(*this, 4, Stage6Heights, 2);
}
