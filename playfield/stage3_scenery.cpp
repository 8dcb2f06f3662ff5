// Stage 3's three scenery layers: a far band of hills and dunes, the
// superstructure of the land ship's deck, whose pictures lay out the deck
// crates, and the ground band. Every controller also drives the stage's
// scroll speed.
#include <initializer_list>

#include "core/globals.h"
#include "core/spawn.h"
#include "playfield/stage_controller.h"

namespace {

// Counters of a controller, by what they hold in this stage.
enum Counter {
  Cycle = 0,        // picture cycle of the layer
  NextSpawn = 1,    // layer 0: the ScrollDistance last spawned at; 1 and 2: the ScrollPixels of the next spawn
  SecondCycle = 2,  // layer 0: the animated pictures' base
  DeckStep = 4,     // layer 1: 0..30, three gaps in every cycle
  Spawned11 = 5,    // layer 1: how often pictures 11 and 12 were laid
  Spawned12 = 6,
};

// The scroll speed rule, applied by each of the three controllers: slow at
// the start, full speed after the first 800 steps, half speed for the boss.
void SetStageScroll() {
  if (ScrollDistance <= 799) {
    ScrollSpeed -= 16;
    if (ScrollSpeed <= 1024) ScrollSpeed = 1024;
  } else if (BossMusicCue != 0) {
    ScrollSpeed -= 16;
    if (ScrollSpeed <= 2048) ScrollSpeed = 2048;
  } else {
    ScrollSpeed += 16;
    if (ScrollSpeed > 4096) ScrollSpeed = 4096;
  }
}

void Lay(StageController& sc, int32_t xPx, int32_t yPx, int32_t picture) {
  SpawnScenery(sc.ownList, xPx * Px, yPx * Px, picture);
}

// Layer 0: the far band, and the animated pictures in front of it.
void RunFarBand(StageController& sc) {
  const int32_t d = ScrollDistance;
  if (d == 1) {
    // The opening view; laid again in every frame the scroll lingers at 1.
    static constexpr int32_t Opening[4][2] = {{-160, 2}, {0, 1}, {160, 2}, {320, 3}};
    for (const auto& o : Opening) Lay(sc, o[0], -15, o[1]);
  }
  if (d > 0 && d != sc.counters[NextSpawn] && (d % 120 == 0 || d % 120 == 65)) {
    Lay(sc, 400, -15, 1 + sc.counters[Cycle]);
    sc.counters[Cycle] = (sc.counters[Cycle] + 1) % 4;
    for (const int32_t x : {400, 475}) {
      Lay(sc, x, -10, 30 + sc.counters[SecondCycle]);
      sc.counters[SecondCycle] += 4;
      if (sc.counters[SecondCycle] > 8) sc.counters[SecondCycle] = 0;
    }
    sc.counters[NextSpawn] = d;
  }
}

// Layer 1: the deck superstructure, by scrolled pixels.
void RunDeck(StageController& sc) {
  if (ScrollPixels == 0) {
    Lay(sc, -191, 13, 12);
    Lay(sc, -71, -52, 11);
    Lay(sc, 77, 13, 12);
    Lay(sc, 195, 13, 14);
  }
  if (ScrollPixels <= 0 || ScrollPixels < sc.counters[NextSpawn]) return;
  int32_t* c = sc.counters;
  const int32_t q = c[DeckStep];
  if (q == 16 || q == 18 || q == 20) {
    c[NextSpawn] += 315;
    Lay(sc, 400, -24, 16);
  } else {
    switch (c[Cycle]) {
      case 0:
        c[NextSpawn] += 169;
        c[Spawned11] += 1;
        Lay(sc, 400, -52, 11);
        if (c[Spawned11] % 3 == 0) Lay(sc, 400, -116, 17);
        break;
      case 1:
        c[NextSpawn] += 137;
        c[Spawned12] += 1;
        Lay(sc, 400, 13, 12);
        if (c[Spawned12] % 3 == 2) {
          for (const int32_t y : {-18, -49, -80, -111}) Lay(sc, 400, y, 18);
        }
        break;
      case 2:
        c[NextSpawn] += 137;
        Lay(sc, 400, 13, 13);
        break;
      default:
        c[NextSpawn] += 239;
        Lay(sc, 400, 13, 14);
        break;
    }
  }
  c[Cycle] = c[Cycle] >= 3 ? 0 : c[Cycle] + 1;
  c[DeckStep] = c[DeckStep] >= 30 ? 0 : c[DeckStep] + 1;
}

// Layer 2: the ground band, one picture every 120 px.
void RunGround(StageController& sc) {
  if (ScrollPixels == 0) {
    Lay(sc, -206, 113, 24);
    for (int i = 0; i < 4; ++i) Lay(sc, -85 + 121 * i, 113, 21 + i);
    Lay(sc, 399, 113, 24);
  }
  if (ScrollPixels <= 0 || ScrollPixels < sc.counters[NextSpawn]) return;
  sc.counters[NextSpawn] += 120;
  Lay(sc, 400, 113, 21 + sc.counters[Cycle]);
  sc.counters[Cycle] = (sc.counters[Cycle] + 1) % 4;
}

// The crate grid a deck picture carries: columns x rows from (x0, y0) px.
struct DeckGrid {
  int32_t picture;
  int32_t columns, columnStep;
  int32_t rows, rowStep;
  int32_t x0, y0;
  int32_t crate;  // the crate's variant (its picture)
};

constexpr DeckGrid DeckGrids[] = {
    {11, 3, 30, 6, 21, 49, 46, 11}, {12, 2, 30, 1, 0, 50, 85, 12},  {13, 2, 28, 3, 21, 50, 45, 13},
    {14, 5, 30, 4, 19, 41, 32, 14}, {15, 6, 33, 4, 32, 95, 42, 15}, {16, 12, 20, 4, 30, 36, 33, 16},
    {17, 3, 30, 3, 21, 49, 46, 11}, {18, 2, 30, 1, 0, 50, 85, 12},
};

// Crates are laid only on the early deck; the boss's arrival refuses them too.
void LayCrates(StageController& sc, const SceneryObject* o) {
  if (ScrollDistance >= 1100) return;
  for (const DeckGrid& g : DeckGrids) {
    if (g.picture != o->picture) continue;
    for (int32_t i = 0; i < g.columns; ++i) {
      for (int32_t j = 0; j < g.rows; ++j) {
        SpawnBigObject(21, sc.stageObjectList, o->posX + (g.x0 + i * g.columnStep) * Px,
                       o->posY + (g.y0 + j * g.rowStep) * Px, g.crate);
      }
    }
  }
}

int32_t MarginOf(int32_t picture) { return picture >= 11 && picture <= 20 ? 640 : 480; }

void UpdatePicture(StageController& sc, SceneryObject* o) {
  const int32_t p = o->picture;
  const bool far = p >= 1 && p <= 10;
  const bool deck = p >= 11 && p <= 20;
  const bool ground = p >= 21 && p <= 24;
  const bool animated = p >= 30 && p <= 41;
  if (!far && !deck && !ground && !animated) return;
  o->drawOffsetX = 0;
  o->drawOffsetY = 0;
  if (o->sceneryState == 0) {
    // Shown first where it was laid; it moves from its next update on.
    o->sceneryState = 1;
    if (deck) LayCrates(sc, o);
    return;
  }
  if (animated) StepSceneryAnimation(o, 30 + (p - 30) / 4 * 4);
  if (far || animated) MoveSceneryWithLayer(o, 1, 2);
  if (deck) MoveSceneryWithLayer(o, 7, 8);
  if (ground) MoveSceneryWithLayer(o, 1, 1);
}

}  // namespace

void StageController::UpdateStage3() {
  ClearCountersOnFirstFrame(8);
  SetStageScroll();
  switch (layerIndex) {
    case 0: RunFarBand(*this); break;
    case 1: RunDeck(*this); break;
    case 2: RunGround(*this); break;
    default: break;
  }
  WalkOwnList(UpdatePicture, MarginOf);
}
