// Stage 2's four scenery layers: the city streaming in from the right. The
// ground band (layer 0) catches fire inside the stretch the bombardment has
// set burning; the skyline (layers 1 to 3) changes once the mid-boss is over
// (SceneryState 1) and turns to ruins when the beam sweep hits (2).
#include <iterator>

#include "core/globals.h"
#include "core/random.h"
#include "core/spawn.h"
#include "playfield/stage_controller.h"

namespace {

constexpr int32_t RightEdge = 380;  // px, just right of the play field
constexpr int32_t NoFire = -1000 * Px;

// The opening view of the ground band, in the stage's first frame.
struct Placed {
  int32_t x, y, picture;
};
// clang-format off
constexpr Placed OpeningView[] = {
    {-299, -64, 1}, {-196, -64, 2}, {-93, -64, 3}, {10, -64, 1}, {113, -64, 2}, {216, -64, 3},
    {321, -64, 1},
    {-286, -40, 4}, {-165, -40, 5}, {-44, -40, 6}, {77, -40, 7}, {198, -40, 8}, {321, -40, 9},
    {-305, -12, 10}, {-227, -12, 11}, {-149, -12, 12}, {-71, -12, 13},
    {7, -12, 10}, {85, -12, 11}, {163, -12, 12}, {241, -12, 13},
};
// clang-format on

// A picture cycle of the ground band: spawned at the right edge whenever f %
// period is one of two phases, the picture stepping through a range.
struct GroundRow {
  int32_t period, phaseA, phaseB;
  int32_t y, firstPicture, pictures;
  int counter;
};
constexpr GroundRow GroundRows[] = {
    {270, 0, 135, -64, 1, 3, 0},   // far roofs
    {240, 0, 120, -40, 4, 6, 1},   // the band that can burn
    {129, 0, 65, -12, 10, 4, 2},   // near roofs
};

int32_t StepCycle(int32_t& counter, int32_t count) {
  const int32_t c = counter;
  counter = (counter + 1) % count;
  return c;
}

void RunLayer0(StageController& sc, int32_t f) {
  if (f == 1) {
    for (const Placed& p : OpeningView) SpawnScenery(sc.ownList, p.x * Px, p.y * Px, p.picture);
  }
  if (f <= 0) return;
  if (f % 800 == 0 || f % 800 == 320) SpawnScenery(sc.ownList, RightEdge * Px, -49 * Px, 36);
  for (const GroundRow& r : GroundRows) {
    if (f % r.period != r.phaseA && f % r.period != r.phaseB) continue;
    const int32_t picture = r.firstPicture + StepCycle(sc.counters[r.counter], r.pictures);
    SpawnScenery(sc.ownList, RightEdge * Px, r.y * Px, picture);
  }
  // The burning stretch drifts with the ground band.
  for (int32_t& x : GroundFirePoint) {
    x -= ScrollSpeed * 2;
    if (x < NoFire + 1) x = NoFire;
  }
}

void RunLayer1(StageController& sc, int32_t f) {
  if (f <= 0 || (f % 65 != 0 && f % 65 != 38)) return;
  const int32_t base = SceneryState == 1 ? 16 : 14;
  SpawnScenery(sc.ownList, RightEdge * Px, -20 * Px, base + StepCycle(sc.counters[0], 4));
}

// Layers 2 and 3: buildings, in ruins from phase 2 on (random groups, lower).
struct SkylineRow {
  int32_t period;
  int32_t phases[3];
  int32_t intactBase[2];  // phases 0 and 1
  int32_t intactY;
  int32_t ruinBase, ruinY;
  int32_t extraPicture, extraY, extraSign;  // in ruins, at f % period == 0
  int32_t ySign;                            // y = base y + ySign * (rand % 10) (+ yBias)
  int32_t yBias;
};
constexpr SkylineRow Skylines[2] = {
    {50, {0, 30, -1}, {20, 23}, 0, 39, 43, 37, 74, 1, 1, -5},
    {53, {0, 22, 38}, {28, 31}, 115, 55, 92, 38, 128, -1, -1, 0},
};

void RunSkyline(StageController& sc, const SkylineRow& r, int32_t f) {
  if (f <= 0) return;
  const int32_t m = f % r.period;
  if (m != r.phases[0] && m != r.phases[1] && m != r.phases[2]) return;
  int32_t& c = sc.counters[0];
  int32_t base, y;
  if (SceneryState >= 2) {
    base = r.ruinBase + 4 * (Random() % 4);
    y = r.ruinY;
    if (c > 3) c = 0;
    if (m == 0) {
      SpawnScenery(sc.ownList, RightEdge * Px, (r.extraY + r.extraSign * (Random() % 10)) * Px,
                   r.extraPicture);
    }
  } else {
    base = r.intactBase[SceneryState == 1 ? 1 : 0];
    y = r.intactY;
  }
  SpawnScenery(sc.ownList, RightEdge * Px, (y + r.ySign * (Random() % 10) + r.yBias) * Px,
               base + c);
  c += 1;
  if (c > 4) c = 0;
}

// --- picture behaviours ---------------------------------------------------------

enum class Motion : uint8_t {
  None,      // not even shown
  Ground,    // the band that burns
  Plain,     // moves with its layer
  Animated,  // four-frame groups
  Beam,      // the blinking searchlight
  Smoke,     // rises from a ruin and is gone
};

struct PictureRow {
  int32_t first, last;
  Motion motion;
  int32_t num, den;  // factor num / den of the near layer
  int32_t margin;
};

// clang-format off
constexpr PictureRow Pictures[] = {
    {1, 3, Motion::Plain, 15, 10, 480},
    {4, 9, Motion::Ground, 2, 1, 480},
    {75, 78, Motion::Ground, 2, 1, 480},
    {10, 13, Motion::Plain, 25, 10, 480},
    {14, 19, Motion::Plain, 8, 1, 480},
    {20, 27, Motion::Plain, 12, 1, 480},
    {37, 37, Motion::Plain, 12, 1, 600},
    {39, 54, Motion::Animated, 12, 1, 480},
    {28, 35, Motion::Plain, 16, 1, 480},
    {38, 38, Motion::Plain, 16, 1, 600},
    {55, 70, Motion::Animated, 16, 1, 480},
    {36, 36, Motion::Beam, 15, 10, 400},
    {71, 74, Motion::Smoke, 16, 1, 480},
};
// clang-format on
constexpr PictureRow NoPicture = {0, 0, Motion::None, 0, 1, 480};

const PictureRow& PictureOf(int32_t picture) {
  for (const PictureRow& r : Pictures) {
    if (picture >= r.first && picture <= r.last) return r;
  }
  return NoPicture;
}

int32_t MarginOf(int32_t picture) { return PictureOf(picture).margin; }

// Inside the burning stretch (while there is one) a ground picture catches
// fire; a burning one keeps its flames moving.
void BurnGround(SceneryObject* o) {
  const int32_t left = GroundFirePoint[0], right = GroundFirePoint[1];
  if (left >= NoFire + 1 && right >= NoFire + 1 && left <= o->posX && o->posX <= right &&
      o->picture < 10) {
    o->picture = 75 + Random() % 4;
  }
  if (o->picture > 74) {
    o->animTimer += 1;
    if (o->animTimer % 8 == 0) {
      o->picture += 1;
      if (o->picture > 78) o->picture = 75;
    }
  }
}

// The beam of the phase-2 change: buildings standing become ruins, the tall
// ones sinking, the low ones rising into view.
void RuinBuilding(SceneryObject* o) {
  if (SceneryState <= 1) return;
  if (o->picture >= 20 && o->picture <= 27) {
    o->picture = 39 + Random() % 12;
    o->posY += 43 * Px;
  } else if (o->picture >= 28 && o->picture <= 35) {
    o->picture = 55 + Random() % 12;
    o->posY -= 23 * Px;
  }
}

void UpdatePicture(StageController& sc, SceneryObject* o) {
  const PictureRow& p = PictureOf(o->picture);
  if (p.motion == Motion::None) return;
  if (o->sceneryState == 0) {
    // Shown first where it was spawned; it moves from its next update on.
    o->sceneryState = 1;
    if (p.motion == Motion::Beam) {
      o->drawAngle = 512;
      o->work0 = -2;
    }
    if (p.motion == Motion::Ground) BurnGround(o);
    return;
  }
  switch (p.motion) {
    case Motion::Ground:
      MoveSceneryWithLayer(o, p.num, p.den);
      BurnGround(o);
      break;
    case Motion::Plain:
      if (o->picture == 38) {
        // Smoke from the burning ruin, somewhere along its row.
        o->animTimer = (o->animTimer + 1) % 65535;
        if (o->animTimer % 40 == 0) {
          SpawnScenery(sc.ownList, (Random() % 600 - 200) * Px, o->posY, 71);
        }
      }
      MoveSceneryWithLayer(o, p.num, p.den);
      RuinBuilding(o);
      break;
    case Motion::Animated:
      StepSceneryAnimation(o, p.first + (o->picture - p.first) / 4 * 4);
      MoveSceneryWithLayer(o, p.num, p.den);
      break;
    case Motion::Beam:
      // Drawn additively on every other update, swinging 128 either side.
      o->animTimer += 1;
      o->blend = o->animTimer % 2 == 0 ? 196 : 0;
      o->drawAngle += o->work0;
      if (o->drawAngle <= 384 || o->drawAngle >= 640) o->work0 = -o->work0;
      MoveSceneryWithLayer(o, p.num, p.den);
      break;
    case Motion::Smoke:
      o->animTimer += 1;
      if (o->animTimer % 8 == 0) {
        o->picture += 1;
        if (o->picture > 74) {
          o->sceneryState = 0;
          o->picture = 74;
          o->posX = -1200 * Px;  // gone by the margin
        }
      }
      MoveSceneryWithLayer(o, p.num, p.den);
      o->posY -= ScrollSpeed * 2;
      break;
    case Motion::None:
      break;
  }
}

}  // namespace

void StageController::UpdateStage2() {
  ClearCountersOnFirstFrame(4);
  const int32_t f = StageFrame;
  switch (layerIndex) {
    case 0: RunLayer0(*this, f); break;
    case 1: RunLayer1(*this, f); break;
    case 2: RunSkyline(*this, Skylines[0], f); break;
    case 3: RunSkyline(*this, Skylines[1], f); break;
    default: break;
  }
  WalkOwnList(UpdatePicture, MarginOf);
}
