// Stage 1's four scenery layers: sky wreckage drifting past while the view
// climbs, ground pictures streaming in while it is low, and the two craft
// of the opening that shed their falling cargo.
#include <iterator>

#include "core/globals.h"
#include "core/random.h"
#include "core/spawn.h"
#include "playfield/stage_controller.h"

namespace {

// When a script row is due, by StageFrame f.
enum class Due : uint8_t {
  Window,  // from < f < to and f % period == phase
  Frame,   // f == from
  Ground,  // (f < 800 or NearLayerY <= 3), ScrollSpeed == scroll and f % period == phase
};

constexpr int NoCounter = -1;

struct SpawnRow {
  int16_t layer;
  Due due;
  int32_t from, to, period, phase;
  int32_t scroll;
  // Position in px: x + xStep * counter, y + yStep * counter.
  int32_t x, xStep, y, yStep;
  // Picture: picture + pictureStep * (Random() % choices) when choices > 0.
  int32_t picture, choices, pictureStep;
  int8_t counter;
  CounterCycle cycle;
  // Nothing else of this layer spawns in a frame in which this row did.
  bool lastInFrame;
};

constexpr CounterCycle SixSteps = {6, 7};  // 0, 2, 4, 1, 3, 5
constexpr CounterCycle FiveSteps = {6, 5};  // 0, 2, 4, 1, 3
constexpr CounterCycle FourSteps = {4, 5};  // 0, 2, 1, 3
constexpr CounterCycle ThreeSteps = {4, 3};  // 0, 2, 1
constexpr CounterCycle NoCycle = {0, 0};

// The rows of every layer, in the order they spawn within a frame.
// clang-format off
constexpr SpawnRow Script[] = {
    // layer 0: far sky wreckage; near ground rubble while the view is up
    {0, Due::Window, 800, 1500, 120, 0, 0,   -320, 160, -284, 0,   12, 0, 0,  4, SixSteps, false},
    {0, Due::Window, 800, 3200, 50, 0, 0,    -160, 130, 280, 20,   17, 4, 1,  0, SixSteps, false},
    // layer 1
    {1, Due::Window, 800, 1500, 160, 0, 0,   -360, 210, -284, 0,   11, 0, 0,  4, SixSteps, false},
    {1, Due::Frame, 2, 0, 1, 0, 0,           160, 0, -90, 0,       6, 0, 0,   NoCounter, NoCycle, false},
    {1, Due::Frame, 40, 0, 1, 0, 0,          445, 0, -185, 0,      6, 0, 0,   NoCounter, NoCycle, false},
    {1, Due::Frame, 160, 0, 1, 0, 0,         445, 0, -115, 0,      6, 0, 0,   NoCounter, NoCycle, false},
    {1, Due::Window, 800, 3500, 80, 0, 0,    -160, 130, 280, 20,   3, 2, 13,  0, FiveSteps, false},
    // layer 2
    {2, Due::Window, 800, 1500, 200, 0, 0,   -400, 240, -284, 0,   10, 0, 0,  4, SixSteps, false},
    {2, Due::Window, 800, 3500, 120, 0, 0,   -160, 145, 280, 20,   2, 2, 13,  0, FourSteps, true},
    {2, Due::Ground, 0, 0, 100, 0, 512,      520, 0, 150, 0,       21, 0, 0,  NoCounter, NoCycle, false},
    {2, Due::Ground, 0, 0, 100, 44, 512,     540, 0, 130, 0,       22, 0, 0,  NoCounter, NoCycle, false},
    {2, Due::Ground, 0, 0, 100, 0, -512,     -520, 0, 100, 0,      21, 0, 0,  NoCounter, NoCycle, false},
    {2, Due::Ground, 0, 0, 100, 44, -512,    -540, 0, 80, 0,       22, 0, 0,  NoCounter, NoCycle, false},
    // layer 3: the nearest
    {3, Due::Window, 800, 1500, 240, 0, 0,   -440, 280, -284, 0,   9, 0, 0,   4, SixSteps, false},
    {3, Due::Frame, 200, 0, 1, 0, 0,         445, 0, -127, 0,      5, 0, 0,   NoCounter, NoCycle, false},
    {3, Due::Window, 800, 3500, 160, 0, 0,   -80, 160, 280, 20,    1, 2, 12,  0, ThreeSteps, true},
    {3, Due::Ground, 0, 0, 120, 0, 512,      520, 0, 200, 0,       1, 0, 0,   NoCounter, NoCycle, false},
    {3, Due::Ground, 0, 0, 120, 50, 512,     540, 0, 180, 0,       13, 0, 0,  NoCounter, NoCycle, false},
    {3, Due::Ground, 0, 0, 120, 0, -512,     -520, 0, 200, 0,      1, 0, 0,   NoCounter, NoCycle, false},
    {3, Due::Ground, 0, 0, 120, 50, -512,    -540, 0, 180, 0,      13, 0, 0,  NoCounter, NoCycle, false},
};
// clang-format on

bool IsDue(const SpawnRow& row, int32_t f) {
  switch (row.due) {
    case Due::Window:
      return row.from < f && f < row.to && f % row.period == row.phase;
    case Due::Frame:
      return f == row.from;
    case Due::Ground:
      return (f < 800 || NearLayerY <= 3) && ScrollSpeed == row.scroll &&
             f % row.period == row.phase;
  }
  return false;
}

void RunScript(StageController& sc) {
  const int32_t f = StageFrame;
  for (const SpawnRow& row : Script) {
    if (row.layer != sc.layerIndex || !IsDue(row, f)) continue;
    const int32_t c = row.counter == NoCounter ? 0 : sc.counters[row.counter];
    int32_t picture = row.picture;
    if (row.choices > 0) {
      const int32_t r = Random() % row.choices;
      picture += row.pictureStep * r;
    }
    SpawnScenery(sc.ownList, (row.x + row.xStep * c) * Px, (row.y + row.yStep * c) * Px,
                 picture);
    if (row.counter != NoCounter) sc.counters[row.counter] = StepCounterCycle(c, row.cycle);
    if (row.lastInFrame) break;
  }
}

// How a picture moves after its first update.
enum class Motion : uint8_t {
  None,        // not even shown
  Against,     // x and y against the scroll and the vertical camera, factor num / den
  With,        // x and y with them
  Dropper,     // Against, after dropping its cargo picture into the previous layer once
  Falling,     // x with the scroll, y accelerating downward
};

struct PictureRow {
  Motion motion;
  int32_t drawOffsetX, drawOffsetY;
  int32_t num, den;
  int32_t margin;
  int32_t cargo, cargoX, cargoY;  // Dropper: picture and its offset in px
  int32_t gravity;                // Falling: added to the fall speed every update
};

// clang-format off
constexpr PictureRow Pictures[] = {
    {Motion::None, 0, 0, 0, 1, 360, 0, 0, 0, 0},              // 0
    {Motion::Against, 200, 64, 16, 1, 720, 0, 0, 0, 0},       // 1
    {Motion::Against, 124, 61, 12, 1, 720, 0, 0, 0, 0},       // 2
    {Motion::Against, 98, 35, 8, 1, 720, 0, 0, 0, 0},         // 3
    {Motion::Against, 51, 35, 4, 1, 720, 0, 0, 0, 0},         // 4
    {Motion::Dropper, 125, 37, 4, 1, 720, 7, 22, 21, 0},      // 5
    {Motion::Dropper, 125, 37, 2, 1, 720, 8, 22, 16, 0},      // 6
    {Motion::Falling, 27, 29, 4, 1, 360, 0, 0, 0, 16},        // 7
    {Motion::Falling, 27, 29, 2, 1, 360, 0, 0, 0, 8},         // 8
    {Motion::With, 27, 29, 5, 2, 360, 0, 0, 0, 0},            // 9
    {Motion::With, 27, 29, 2, 1, 360, 0, 0, 0, 0},            // 10
    {Motion::With, 27, 29, 3, 2, 360, 0, 0, 0, 0},            // 11
    {Motion::With, 27, 29, 1, 1, 360, 0, 0, 0, 0},            // 12
    {Motion::Against, 200, 64, 16, 1, 720, 0, 0, 0, 0},       // 13
    {Motion::Against, 51, 35, 4, 1, 720, 0, 0, 0, 0},         // 14
    {Motion::Against, 124, 61, 12, 1, 720, 0, 0, 0, 0},       // 15
    {Motion::Against, 98, 35, 8, 1, 720, 0, 0, 0, 0},         // 16
    {Motion::Against, 51, 35, 4, 1, 720, 0, 0, 0, 0},         // 17
    {Motion::Against, 51, 35, 4, 1, 720, 0, 0, 0, 0},         // 18
    {Motion::Against, 51, 35, 4, 1, 720, 0, 0, 0, 0},         // 19
    {Motion::Against, 51, 35, 4, 1, 720, 0, 0, 0, 0},         // 20
    {Motion::Against, 124, 61, 12, 1, 720, 0, 0, 0, 0},       // 21
    {Motion::Against, 124, 61, 12, 1, 720, 0, 0, 0, 0},       // 22
};
// clang-format on

const PictureRow& PictureOf(int32_t picture) {
  if (picture < 0 || picture >= static_cast<int32_t>(std::size(Pictures))) return Pictures[0];
  return Pictures[picture];
}

int32_t MarginOf(int32_t picture) { return PictureOf(picture).margin; }

void UpdatePicture(StageController& sc, SceneryObject* o) {
  const PictureRow& p = PictureOf(o->picture);
  if (p.motion == Motion::None) return;
  o->drawOffsetX = p.drawOffsetX;
  o->drawOffsetY = p.drawOffsetY;
  if (o->sceneryState == 0) {
    // Shown first where it was spawned; it moves from its next update on.
    o->sceneryState = 1;
    o->work0 = 0;
    return;
  }
  switch (p.motion) {
    case Motion::Dropper:
      if (o->work0 == 0 && o->posX <= 120 * Px) {
        SpawnScenery(sc.prevLayerList, o->posX + p.cargoX * Px, o->posY + p.cargoY * Px,
                     p.cargo);
        o->work0 = 1;
      }
      [[fallthrough]];
    case Motion::Against:
      MoveSceneryWithLayer(o, p.num, p.den);
      o->posY -= VerticalScrollSpeed * p.num / p.den;
      break;
    case Motion::With:
      o->posX += ScrollSpeed * p.num / p.den;
      o->posY += VerticalScrollSpeed * p.num / p.den;
      break;
    case Motion::Falling:
      o->posX += ScrollSpeed * p.num / p.den;
      o->posY += o->work0;
      o->work0 += p.gravity;
      break;
    case Motion::None:
      break;
  }
}

}  // namespace

void StageController::UpdateStage1() {
  ClearCountersOnFirstFrame(4);
  RunScript(*this);
  WalkOwnList(UpdatePicture, MarginOf);
}
