// Stage 1's scenery: the four layer scripts spawn their pictures at the
// frames and places they are written for, and each picture moves, drops its
// cargo and leaves as its kind does.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "core/globals.h"
#include "core/random.h"
#include "core/spawn.h"
#include "playfield/stage_controller.h"
#include "tests/test_support.h"

namespace {

struct Spawned {
  int frame, layer;
  int32_t x, y;  // px
  int32_t picture;
  bool operator<(const Spawned& o) const {
    return std::tie(frame, layer, x, y) < std::tie(o.frame, o.layer, o.x, o.y);
  }
};

class Stage1Scenery : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& list : SceneryList) list.FreeAll();
    Stage = 1;
    StageFrame = 0;
    ScrollSpeed = 512;
    VerticalScrollSpeed = 0;
    NearLayerY = 480;
    for (int16_t k = 0; k < 4; ++k) {
      layers[k].Init(&SceneryList[k], &SceneryList[k == 0 ? 3 : k - 1], &DebrisList, k);
    }
  }
  void TearDown() override {
    for (auto& list : SceneryList) list.FreeAll();
  }

  // One frame of the four controllers, layer 0 first; what each layer's
  // script put into its own list and kept (a picture spawned beyond its
  // margin leaves in the same walk and is never seen).
  std::vector<Spawned> RunFrame(int frame) {
    StageFrame = frame;
    std::vector<Spawned> out;
    for (int k = 0; k < 4; ++k) {
      std::set<const SceneryObject*> before;
      for (const SceneryObject* o = SceneryList[k].head; o; o = o->next) before.insert(o);
      layers[k].UpdateStage1();
      for (const SceneryObject* o = SceneryList[k].head; o; o = o->next) {
        if (before.count(o) || o->picture == 7 || o->picture == 8) continue;
        out.push_back({frame, k, o->posX / Px, o->posY / Px, o->picture});
      }
    }
    return out;
  }

  StageController layers[4]{};
};

using testsupport::DrawsBetween;

// The pictures a script row may choose from; -1 = fixed picture.
struct Expected {
  Spawned s;
  int32_t other;  // the second picture of a random choice, or -1
};

// The frames of a row and the values its counter runs through, written out.
void AddCycle(std::vector<Expected>& out, int layer, int from, int to, int period,
              const std::vector<int>& cycle, int32_t x0, int32_t xStep, int32_t y0, int32_t yStep,
              int32_t picture, int32_t other) {
  size_t i = 0;
  for (int f = from + 1; f < to; ++f) {
    if (f % period != 0) continue;
    const int c = cycle[i % cycle.size()];
    ++i;
    out.push_back({{f, layer, x0 + xStep * c, y0 + yStep * c, picture}, other});
  }
}

}  // namespace

TEST_F(Stage1Scenery, ScriptsSpawnTheirPicturesAtTheirFramesAndPlaces) {
  std::vector<Expected> want;
  const std::vector<int> six = {0, 2, 4, 1, 3, 5};
  // Layer 0: sky wreckage 12 (the sixth, at x 480, is beyond its 360 px
  // margin and gone at once), ground rubble 17 to 20.
  for (const Expected& e : std::vector<Expected>{{{840, 0, -320, -284, 12}, -1},
                                                 {{960, 0, 0, -284, 12}, -1},
                                                 {{1080, 0, 320, -284, 12}, -1},
                                                 {{1200, 0, -160, -284, 12}, -1},
                                                 {{1320, 0, 160, -284, 12}, -1}}) {
    want.push_back(e);
  }
  AddCycle(want, 0, 800, 3200, 50, six, -160, 130, 280, 20, 17, 20);
  // Layer 1.
  want.push_back({{960, 1, -360, -284, 11}, -1});  // right on the margin: it stays
  want.push_back({{1120, 1, 60, -284, 11}, -1});
  want.push_back({{1440, 1, -150, -284, 11}, -1});  // x 480 at 1280 is beyond 360
  want.push_back({{2, 1, 160, -90, 6}, -1});
  want.push_back({{40, 1, 445, -185, 6}, -1});
  want.push_back({{160, 1, 445, -115, 6}, -1});
  AddCycle(want, 1, 800, 3500, 80, {0, 2, 4, 1, 3}, -160, 130, 280, 20, 3, 16);
  // Layer 2: 10 only at 80 (-400 and 560 are beyond 360), ground 2 or 15,
  // and the pictures coming in from the right while the view is low.
  want.push_back({{1200, 2, 80, -284, 10}, -1});
  AddCycle(want, 2, 800, 3500, 120, {0, 2, 1, 3}, -160, 145, 280, 20, 2, 15);
  for (int f = 1; f < 800; ++f) {
    if (f % 100 == 0) want.push_back({{f, 2, 520, 150, 21}, -1});
    if (f % 100 == 44) want.push_back({{f, 2, 540, 130, 22}, -1});
  }
  // Layer 3: 9 only at 120 (-440 and 680 are beyond 360), the craft 5 at
  // frame 200, ground 1 or 13, and the right-hand ground while the view is low.
  want.push_back({{1200, 3, 120, -284, 9}, -1});
  want.push_back({{200, 3, 445, -127, 5}, -1});
  AddCycle(want, 3, 800, 3500, 160, {0, 2, 1}, -80, 160, 280, 20, 1, 13);
  for (int f = 1; f < 800; ++f) {
    if (f % 120 == 0) want.push_back({{f, 3, 520, 200, 1}, -1});
    if (f % 120 == 50) want.push_back({{f, 3, 540, 180, 13}, -1});
  }

  SeedRandom(1);
  const uint32_t start = RandomState();
  std::vector<Spawned> got;
  for (int f = 1; f <= 3600; ++f) {
    for (const Spawned& s : RunFrame(f)) got.push_back(s);
  }
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end(),
            [](const Expected& a, const Expected& b) { return a.s < b.s; });
  for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
    if (got[i].frame != want[i].s.frame || got[i].layer != want[i].s.layer) {
      ADD_FAILURE() << "first difference at " << i << ": got frame " << got[i].frame << " layer "
                    << got[i].layer << ", expected frame " << want[i].s.frame << " layer "
                    << want[i].s.layer;
      break;
    }
  }
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    const Spawned& g = got[i];
    const Expected& w = want[i];
    EXPECT_TRUE(g.frame == w.s.frame && g.layer == w.s.layer && g.x == w.s.x && g.y == w.s.y)
        << "spawn " << i << ": got frame " << g.frame << " layer " << g.layer << " at (" << g.x
        << ", " << g.y << "), expected frame " << w.s.frame << " layer " << w.s.layer << " at ("
        << w.s.x << ", " << w.s.y << ")";
    if (w.other < 0) {
      EXPECT_EQ(g.picture, w.s.picture) << "spawn " << i;
    } else if (w.other == 20) {
      EXPECT_TRUE(g.picture >= 17 && g.picture <= 20) << "picture " << g.picture;
    } else {
      EXPECT_TRUE(g.picture == w.s.picture || g.picture == w.other) << "picture " << g.picture;
    }
  }
  // One draw for every random choice of picture, and no other.
  int choices = 0;
  for (const Expected& w : want) choices += w.other >= 0 ? 1 : 0;
  EXPECT_EQ(DrawsBetween(start, RandomState()), choices);
}

// The side spawns of layers 2 and 3 run only while the view is low, from the
// side the scroll comes from, and wait in a frame in which the layer's
// window row has spawned.
TEST_F(Stage1Scenery, GroundComesFromTheSideTheScrollRunsFromOnceTheViewIsDown) {
  struct Case {
    int frame;
    int32_t scroll;
    std::vector<std::tuple<int, int32_t, int32_t, int32_t>> spawns;  // layer, x, y, picture
  };
  const Case cases[] = {
      // The view is up: no side spawns at all.
      {3700, 512, {}},
      {3770, -512, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    ScrollSpeed = c.scroll;
    EXPECT_TRUE(RunFrame(c.frame).empty()) << "frame " << c.frame;
  }
  const Case down[] = {
      {3700, 512, {{2, 520, 150, 21}}},
      {3744, 512, {{2, 540, 130, 22}}},
      {3700, -512, {{2, -520, 100, 21}}},
      {3744, -512, {{2, -540, 80, 22}}},
      {3720, 512, {{3, 520, 200, 1}}},
      {3650, -512, {{3, -540, 180, 13}}},
      {3720, -512, {{3, -520, 200, 1}}},
      // Half-way through the turn of the scroll nothing matches.
      {3700, 256, {}},
  };
  for (const Case& c : down) {
    SetUp();
    NearLayerY = 3;
    ScrollSpeed = c.scroll;
    const std::vector<Spawned> got = RunFrame(c.frame);
    ASSERT_EQ(got.size(), c.spawns.size()) << "frame " << c.frame << " scroll " << c.scroll;
    for (size_t i = 0; i < got.size(); ++i) {
      const auto& [layer, x, y, picture] = c.spawns[i];
      EXPECT_TRUE(got[i].layer == layer && got[i].x == x && got[i].y == y &&
                  got[i].picture == picture)
          << "frame " << c.frame << " scroll " << c.scroll;
    }
  }
  // Frame 3000 is due for the layer-2 window (every 120) and for the side
  // spawn (every 100): only the window's picture comes. The same at 2400
  // for layer 3 (window every 160, side every 120).
  for (const int frame : {3000, 2400}) {
    SetUp();
    NearLayerY = 0;
    const std::vector<Spawned> got = RunFrame(frame);
    const int layer = frame == 3000 ? 2 : 3;
    int fromLayer = 0;
    for (const Spawned& s : got) {
      if (s.layer != layer) continue;
      ++fromLayer;
      EXPECT_EQ(s.y, 280) << "the window's first picture, not the side's";
    }
    EXPECT_EQ(fromLayer, 1) << "frame " << frame;
  }
}

TEST_F(Stage1Scenery, CountersStartAfreshOnlyOnTheFirstFrame) {
  StageController& c = layers[0];
  for (int32_t& v : c.counters) v = 5;
  StageFrame = 1;
  c.UpdateStage1();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c.counters[i], 0) << i;
  for (int i = 4; i < 8; ++i) EXPECT_EQ(c.counters[i], 5) << i;
  for (int32_t& v : c.counters) v = 3;
  StageFrame = 2;
  c.UpdateStage1();
  for (int32_t v : c.counters) EXPECT_EQ(v, 3);

  StageController s3{};
  s3.InitStage3(&SceneryList[0], &SceneryList[2], &DebrisList, 2, &StageObjectList);
  EXPECT_EQ(s3.ownList, &SceneryList[0]);
  EXPECT_EQ(s3.prevLayerList, &SceneryList[2]);
  EXPECT_EQ(s3.stageObjectList, &StageObjectList);
  EXPECT_EQ(s3.layerIndex, 2);
  for (int32_t v : s3.counters) EXPECT_EQ(v, 0);
}

TEST_F(Stage1Scenery, PicturesMoveByTheirFactorFromTheirSecondUpdate) {
  struct Case {
    int32_t picture;
    int32_t offsetX, offsetY;  // draw offset, px
    int32_t dx, dy;            // per update at scroll 512 and camera 256, 1/1024 px
  };
  const Case cases[] = {
      {1, 200, 64, -8192, -4096}, {13, 200, 64, -8192, -4096}, {2, 124, 61, -6144, -3072},
      {15, 124, 61, -6144, -3072}, {21, 124, 61, -6144, -3072}, {22, 124, 61, -6144, -3072},
      {3, 98, 35, -4096, -2048},  {16, 98, 35, -4096, -2048},  {4, 51, 35, -2048, -1024},
      {14, 51, 35, -2048, -1024}, {17, 51, 35, -2048, -1024},  {20, 51, 35, -2048, -1024},
      {9, 27, 29, 1280, 640},     {10, 27, 29, 1024, 512},     {11, 27, 29, 768, 384},
      {12, 27, 29, 512, 256},
  };
  for (const Case& c : cases) {
    SetUp();
    ScrollSpeed = 512;
    VerticalScrollSpeed = 256;
    StageFrame = 5;  // no script row is due
    SceneryObject* o = SpawnScenery(&SceneryList[1], 0, 0, c.picture);
    layers[1].UpdateStage1();
    EXPECT_EQ(o->sceneryState, 1) << "picture " << c.picture;
    EXPECT_EQ(o->posX, 0) << "shown first where it was spawned";
    EXPECT_EQ(o->drawOffsetX, c.offsetX);
    EXPECT_EQ(o->drawOffsetY, c.offsetY);
    layers[1].UpdateStage1();
    EXPECT_EQ(o->posX, c.dx) << "picture " << c.picture;
    EXPECT_EQ(o->posY, c.dy) << "picture " << c.picture;
    // The scroll reversed: the picture turns with it; stopped, it stands.
    ScrollSpeed = -512;
    VerticalScrollSpeed = 0;
    layers[1].UpdateStage1();
    EXPECT_EQ(o->posX, 0) << "picture " << c.picture;
    ScrollSpeed = 0;
    layers[1].UpdateStage1();
    EXPECT_EQ(o->posX, 0);
    EXPECT_EQ(o->posY, c.dy);
  }
}

TEST_F(Stage1Scenery, EachPictureLeavesBeyondItsOwnMargin) {
  struct Case {
    int32_t picture;
    int32_t margin;
  };
  const Case cases[] = {{1, 720}, {2, 720}, {5, 720}, {6, 720}, {7, 360},
                        {9, 360}, {12, 360}, {23, 360}, {40, 360}};
  ScrollSpeed = 0;
  StageFrame = 5;
  for (const Case& c : cases) {
    SceneryObject* in = SpawnScenery(&SceneryList[2], c.margin * Px, 0, c.picture);
    SceneryObject* inLeft = SpawnScenery(&SceneryList[2], -c.margin * Px, 0, c.picture);
    SpawnScenery(&SceneryList[2], c.margin * Px + 1, 0, c.picture);
    SpawnScenery(&SceneryList[2], -c.margin * Px - 1, 0, c.picture);
    layers[2].UpdateStage1();
    int n = 0;
    for (const SceneryObject* o = SceneryList[2].head; o; o = o->next) ++n;
    EXPECT_EQ(n, 2) << "picture " << c.picture;
    EXPECT_EQ(SceneryList[2].head, in);
    EXPECT_EQ(SceneryList[2].tail, inLeft);
    if (c.picture > 22) {
      EXPECT_EQ(in->sceneryState, 0) << "an unknown picture is never shown";
    }
    SceneryList[2].FreeAll();
  }
  // Picture 0 leaves wherever it is.
  SpawnScenery(&SceneryList[2], 0, 0, 0);
  layers[2].UpdateStage1();
  EXPECT_EQ(SceneryList[2].head, nullptr);
}

TEST_F(Stage1Scenery, TheOpeningCraftDropTheirCargoOnceIntoThePreviousLayer) {
  struct Case {
    int layer;
    int32_t picture, cargo;
    int32_t cargoDx, cargoDy;
    int32_t factor;
  };
  const Case cases[] = {{3, 5, 7, 22, 21, 4}, {1, 6, 8, 22, 16, 2}};
  for (const Case& c : cases) {
    SetUp();
    StageFrame = 5;
    ScrollSpeed = 512;
    SceneryEntityList& own = SceneryList[c.layer];
    SceneryEntityList& prev = SceneryList[c.layer - 1];
    // Spawned already left of 120 px: the drop waits for its second update.
    SceneryObject* craft = SpawnScenery(&own, 100 * Px, -50 * Px, c.picture);
    layers[c.layer].UpdateStage1();
    EXPECT_EQ(prev.head, nullptr);
    layers[c.layer].UpdateStage1();
    ASSERT_NE(prev.head, nullptr);
    EXPECT_EQ(prev.head->picture, c.cargo);
    EXPECT_EQ(prev.head->posX, (100 + c.cargoDx) * Px) << "dropped from where it stood";
    EXPECT_EQ(prev.head->posY, (-50 + c.cargoDy) * Px);
    EXPECT_EQ(craft->posX, 100 * Px - 512 * c.factor);
    for (int i = 0; i < 5; ++i) layers[c.layer].UpdateStage1();
    int drops = 0;
    for (const SceneryObject* o = prev.head; o; o = o->next) ++drops;
    EXPECT_EQ(drops, 1) << "one drop per craft";
  }
  // A craft right of 120 px carries its cargo on.
  SetUp();
  StageFrame = 5;
  SpawnScenery(&SceneryList[3], 300 * Px, 0, 5);
  for (int i = 0; i < 3; ++i) layers[3].UpdateStage1();
  EXPECT_EQ(SceneryList[2].head, nullptr);
}

TEST_F(Stage1Scenery, FallingCargoFallsFasterAndLeavesOnlySideways) {
  StageFrame = 5;
  ScrollSpeed = 512;
  SceneryObject* cargo = SpawnScenery(&SceneryList[2], 0, 0, 7);
  int updates = 0;
  int32_t lastY = 0;
  while (updates < 400) {
    lastY = cargo->posY;
    layers[2].UpdateStage1();
    ++updates;
    if (SceneryList[2].head == nullptr) break;
    if (updates == 4) {
      EXPECT_EQ(cargo->posY, 16 + 32) << "falls 0, 16, 32 ... 1/1024 px per update";
    }
  }
  // x grows by 4 x 512 from the second update on and passes 360 px at the 182nd.
  EXPECT_EQ(updates, 182);
  EXPECT_GT(lastY, 224 * Px) << "below the field, but only the x margin removes it";
}
