// Stage 7's three scenery layers, staged by the scroll distance: the scroll
// speed, the white flash, the red and then dark blue backdrop, the glows, the
// drift that pushes the final boss away at the end, the stage's large
// objects, a glow picture, and the columns that stream past in two stretches
// of the stage (layers 0 and 1 behind the big enemies, layer 2 in front).
#include <algorithm>

#include "core/globals.h"
#include "core/spawn.h"
#include "playfield/stage_controller.h"

namespace {

// Counters of a controller, by what they hold in this stage.
enum Counter {
  ColumnRow = 0,      // the row of the next column, stepping by 2
  ColumnPicture = 1,  // the next column's picture within its group
  FallingNext = 2,    // layer 0: the distance of the next step of the falling rows
  FallingStep = 3,    // layer 0: 0..7, a row of three, then five empty steps
  GlowMade = 4,       // layer 0: picture 1 is made once
  CirclingNext = 5,   // layer 0: the distance of the next circling object
  CirclingY = 6,      // layer 0: its y in px, -112 and -1 in turn
  CrossingMade = 7,   // layer 0: the crossing object is made once
};

// The stage-wide steps; each of the three controllers runs them, so each
// applies three times a frame.
void RunStageWideSteps(int32_t d) {
  ColourRecord& back = Stage7Backdrop;
  // The scroll: steady, then speeding up, slow through the boss fight, and
  // almost stopping at the end.
  if (d < 1000) {
    back = {0, 0, 0, 0};
    ScrollSpeed = 2048;
  } else if (d <= 3299) {
    back = {0, 0, 0, 0};
    ScrollSpeed = std::min(ScrollSpeed + 2, 8192);
  } else if (d <= 5089) {
    ScrollSpeed = 1024;
  } else {
    ScrollSpeed = std::max(ScrollSpeed - 1, 128);
  }
  // The glows at the player and at the boss's muzzle.
  if (d >= 3601 && d <= 4299) {
    Stage7GlowAlpha = std::min(Stage7GlowAlpha + 1, 125);
  } else if (d >= 4300) {
    Stage7GlowAlpha = std::max(Stage7GlowAlpha - 1, 0);
  }
  // The end: the backdrop's pictures fade in and the boss is pushed away.
  if (d > 5067) {
    if (StageFrame % 4 == 0 && back.alpha < 196) back.alpha += 1;
    FinalBossDrift += 4;
  }
  // The white flash, the red backdrop behind it, then dark blue.
  if (d > 4400) {
    back.r = std::max(back.r - 1, 5);
    back.g = 5;
    back.b = std::min(back.b + 1, 28);
  } else if (d >= 3841) {
    back.r = 28;
    back.g = 5;
    back.b = 5;
    SceneryFlash = std::max(SceneryFlash - 1, 0);
  } else if (d >= 3701) {
    SceneryFlash = std::min(SceneryFlash + 1, 255);
  }
}

// Layer 0's large objects, into the stage-object list.
void SpawnLargeObjects(StageController& sc, int32_t d) {
  int32_t* c = sc.counters;
  if (d > 400 && d < 2600 && d >= c[CirclingNext]) {
    SpawnBigObject(22, sc.stageObjectList, 380 * Px, c[CirclingY] * Px, 512);
    c[CirclingNext] = d + 360;
    c[CirclingY] += 111;
    if (c[CirclingY] > 50) c[CirclingY] = -112;
  }
  if (d == 630 && c[CrossingMade] == 0) {
    c[CrossingMade] = 1;
    SpawnBigObject(23, sc.stageObjectList, -380 * Px, 75 * Px, 2);
  }
  if (d > 4440 && d < 5067 && d >= c[FallingNext]) {
    // One object per step: a row of three across the top, then five empty steps.
    if (c[FallingStep] < 3) {
      SpawnBigObject(26, sc.stageObjectList, (100 * c[FallingStep] - 50) * Px, -280 * Px, 256);
    }
    c[FallingNext] = d + 15;
    c[FallingStep] += 1;
    if (c[FallingStep] > 7) c[FallingStep] = 0;
  }
}

// The streaming columns of each layer.
struct ColumnLayer {
  int32_t period;       // StageFrame % period == 0
  int32_t step, offset; // y = row x step - offset, px
  int32_t firstBase, secondBase;  // the pictures of the two stretches
  CounterCycle rows;
  int32_t lastPicture;  // the picture counter runs 0..lastPicture
};

constexpr ColumnLayer Columns[3] = {
    {15, 120, 200, 10, 19, {4, 5}, 2},  // rows 0, 2, 1, 3
    {20, 105, 210, 7, 16, {6, 5}, 2},   // rows 0, 2, 4, 1, 3
    {25, 70, 220, 4, 13, {6, 7}, 1},    // rows 0, 2, 4, 1, 3, 5
};

// The counters run on their frames outside the stretches too, so a
// stretch's first column comes wherever the cycle stands.
void SpawnColumns(StageController& sc, int32_t d) {
  if (sc.layerIndex < 0 || sc.layerIndex > 2) return;
  const ColumnLayer& l = Columns[sc.layerIndex];
  if (StageFrame % l.period != 0) return;
  int32_t* c = sc.counters;
  const int32_t y = c[ColumnRow] * l.step - l.offset;
  if (d > 3900 && d < 4300) {
    SpawnScenery(sc.ownList, 400 * Px, y * Px, l.firstBase + c[ColumnPicture]);
  } else if (d > 4440 && d < 5067) {
    SpawnScenery(sc.ownList, 400 * Px, y * Px, l.secondBase + c[ColumnPicture]);
  }
  c[ColumnRow] = StepCounterCycle(c[ColumnRow], l.rows);
  c[ColumnPicture] = c[ColumnPicture] >= l.lastPicture ? 0 : c[ColumnPicture] + 1;
}

// The speed factor of a column picture (16 the nearest, 8 the farthest), or 0.
int32_t ColumnFactor(int32_t picture) {
  switch (picture) {
    case 4: case 5: case 13: case 14:
      return 16;
    case 7: case 8: case 9: case 16: case 17: case 18:
      return 12;
    case 10: case 11: case 12: case 19: case 20: case 21:
      return 8;
    default:
      return 0;
  }
}

int32_t MarginOf(int32_t) { return 800; }

void UpdatePicture(StageController&, SceneryObject* o) {
  if (o->picture == 1) {
    // The glow picture, drawn additive; it is taken away behind the flash.
    o->drawOffsetX = o->drawOffsetY = 0;
    if (o->sceneryState == 0) {
      o->sceneryState = 1;
      o->blend = 224;
      return;
    }
    MoveSceneryWithLayer(o, 1, 1);
    if (ScrollDistance >= 3840) o->posX = -1000 * Px;
    return;
  }
  const int32_t k = ColumnFactor(o->picture);
  if (k == 0) return;
  // A column's picture hangs from its top; the columns rise slightly as they pass.
  o->drawOffsetX = 39;
  o->drawOffsetY = k == 16 ? 201 : k == 12 ? 101 : 58;
  o->blend = 255;
  o->drawAngle = -1;
  if (o->sceneryState == 0) {
    o->sceneryState = 1;
    return;
  }
  MoveSceneryWithLayer(o, k, 1);
  o->posY -= ScrollSpeed * k / 16;
}

}  // namespace

void StageController::UpdateStage7() {
  if (StageFrame <= 1) {
    ClearCountersOnFirstFrame(8);
    counters[CirclingY] = -112;
  }
  const int32_t d = ScrollDistance;
  RunStageWideSteps(d);
  if (layerIndex == 0) {
    SpawnLargeObjects(*this, d);
    if (d == 3380 && counters[GlowMade] == 0) {
      SpawnScenery(ownList, 305 * Px, -224 * Px, 1);
      counters[GlowMade] = 1;
    }
  }
  SpawnColumns(*this, d);
  WalkOwnList(UpdatePicture, MarginOf);
}
