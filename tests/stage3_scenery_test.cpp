// Stage 3's scenery: the scroll speed the three controllers set between
// them, the opening view and the first-frame counter reset, the far band's
// and the ground's pictures by scroll position, the deck's picture cycle
// with its three gaps, the crate grids the deck pictures lay, and how every
// picture moves and leaves.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/globals.h"
#include "core/loops.h"
#include "core/spawn.h"
#include "playfield/stage_controller.h"
#include "tests/test_support.h"

namespace {

// One scenery picture found new in a layer's list after that layer's update. The position is posX
// and posY divided by Px as integers, so fractions of a pixel are lost and the tests compare whole
// pixels.
struct Laid {
  int layer;
  int32_t x, y;  // px
  int32_t picture;
  bool operator==(const Laid& o) const {
    return std::tie(layer, x, y, picture) == std::tie(o.layer, o.x, o.y, o.picture);
  }
};

// Lets gtest print a Laid in readable form when a comparison of two lists fails.
std::ostream& operator<<(std::ostream& os, const Laid& l) {
  return os << "{layer " << l.layer << " (" << l.x << ", " << l.y << ") picture " << l.picture
            << "}";
}

// Runs the three stage controllers on the real global lists with no stage loop around them. Each
// test sets ScrollPixels and ScrollDistance by hand, which is what lets it name the exact pixel or
// distance at which a picture must appear.
class Stage3Scenery : public ::testing::Test {
 protected:
  testsupport::KeepGlobals<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t> kept{Stage, StageFrame, ScrollSpeed, ScrollPixels, ScrollDistance, BossMusicCue, BossStatus};
  // Table-driven tests also call this between rows to start from an empty field again, so an
  // object pointer taken before such a call must not be used after it. StageFrame starts at 2
  // because frame 1 clears the controllers' counters.
  void SetUp() override {
    EmptyPlayLists(true);
    Stage = 3;
    StageFrame = 2;
    ScrollSpeed = 1024;
    ScrollPixels = 0;
    ScrollDistance = 0;
    BossMusicCue = 0;
    BossStatus = 10;
    // Each controller gets its own list first and then the list of the layer before it, wrapping
    // round: layer 0 is given list 2, layer 1 list 0 and layer 2 list 1.
    for (int16_t k = 0; k < 3; ++k) {
      layers[k].InitStage3(&SceneryList[k], &SceneryList[k == 0 ? 2 : k - 1], &DebrisList, k,
                           &StageObjectList);
    }
  }
  void TearDown() override { EmptyPlayLists(true); }

  // One frame of the three controllers, layer 0 first: what each laid.
  std::vector<Laid> RunFrame() {
    // New pictures are told from old ones by address: the list is noted before the layer's update
    // and walked again after it. The result is therefore grouped by layer, and in list order
    // within a layer.
    std::vector<Laid> out;
    for (int k = 0; k < 3; ++k) {
      std::set<const SceneryObject*> before;
      for (const SceneryObject* o = SceneryList[k].head; o; o = o->next) before.insert(o);
      layers[k].UpdateStage3();
      for (const SceneryObject* o = SceneryList[k].head; o; o = o->next) {
        if (!before.count(o)) out.push_back({k, o->posX / Px, o->posY / Px, o->picture});
      }
    }
    return out;
  }

  static std::vector<GameObject*> Crates() {
    std::vector<GameObject*> out;
    for (GameObject* o = StageObjectList.head; o; o = o->next) out.push_back(o);
    return out;
  }

  StageController layers[3]{};
};

// Each controller moves the speed by 16, so a frame changes it by 48: 3000 becomes 2952 below
// distance 800, and 1024 becomes 1072 from 800 on. Limits cut the step short, as 4090 stops at
// 4096 and, with the cue set, 2060 stops at 2048. A speed under the lower limit is raised in a
// single frame: 512 goes straight to 1024, and with the cue 1024 goes straight to 2048.
TEST_F(Stage3Scenery, TheThreeControllersSetTheScrollSpeedThreeTimesAFrame) {
  const struct {
    int32_t distance, cue, speed, after;
  } cases[] = {
      {0, 0, 512, 1024},     {799, 0, 1024, 1024}, {799, 0, 3000, 2952}, {800, 0, 1024, 1072},
      {800, 0, 4090, 4096},  {800, 1, 4096, 4048}, {800, 1, 2060, 2048}, {800, 1, 1024, 2048},
      {5000, 0, 2048, 2096},
  };
  for (const auto& c : cases) {
    SetUp();
    ScrollDistance = c.distance;
    BossMusicCue = c.cue;
    ScrollSpeed = c.speed;
    ScrollPixels = 5;
    RunFrame();
    EXPECT_EQ(ScrollSpeed, c.after) << "distance " << c.distance << " cue " << c.cue << " speed "
                                    << c.speed;
  }
  // From 1024 it reaches full speed 64 frames after ScrollDistance 800.
  SetUp();
  ScrollDistance = 800;
  ScrollPixels = 5;
  for (int f = 1; f <= 64; ++f) {
    RunFrame();
    EXPECT_EQ(ScrollSpeed, f < 64 ? 1024 + 48 * f : 4096) << "frame " << f;
  }
}

TEST_F(Stage3Scenery, TheFirstFrameClearsEveryCounterAndLaysTheOpeningView) {
  // A value that is neither zero nor a likely count, so a counter that was not cleared shows up.
  for (StageController& l : layers) {
    for (int32_t& c : l.counters) c = 77;
  }
  // Two separate triggers: StageFrame 1 clears the counters, while ScrollDistance 1 lays the
  // opening view.
  StageFrame = 1;
  ScrollDistance = 1;
  const std::vector<Laid> laid = RunFrame();
  const std::vector<Laid> want = {
      {0, -160, -15, 2}, {0, 0, -15, 1},   {0, 160, -15, 2},  {0, 320, -15, 3},
      {1, -191, 13, 12}, {1, -71, -52, 11}, {1, 77, 13, 12},  {1, 195, 13, 14},
      {2, -206, 113, 24}, {2, -85, 113, 21}, {2, 36, 113, 22}, {2, 157, 113, 23},
      {2, 278, 113, 24}, {2, 399, 113, 24},
  };
  EXPECT_EQ(laid, want);
  for (const StageController& l : layers) {
    for (int i = 0; i < 8; ++i) EXPECT_EQ(l.counters[i], 0) << "layer " << l.layerIndex << " counter " << i;
  }
  // The deck pictures laid their crates in their first update: 2 + 18 + 2 + 20.
  const std::vector<GameObject*> crates = Crates();
  // The order follows the deck pictures 12, 11, 12, 14, so picture 11's eighteen crates are
  // indices 2 to 19, after the first picture's two.
  ASSERT_EQ(crates.size(), 42u);
  // Picture 11 at (-71, -52): three columns of six from (49, 46), columns outer.
  const GameObject* first = crates[2];
  // Crates sit at their picture's position plus an offset, 30 px between columns and 21 px between
  // rows. The last one, index 2 + 17, is column 2 and row 5: x is -71 + 49 + 60 = 38 and y is -52
  // + 46 + 105 = 99.
  EXPECT_EQ(first->posX, (-71 + 49) * Px);
  EXPECT_EQ(first->posY, (-52 + 46) * Px);
  EXPECT_EQ(crates[3]->posY, (-52 + 46 + 21) * Px) << "rows inner";
  EXPECT_EQ(crates[2 + 6]->posX, (-71 + 49 + 30) * Px);
  EXPECT_EQ(crates[2 + 17]->posX, (-71 + 49 + 60) * Px);
  EXPECT_EQ(crates[2 + 17]->posY, (-52 + 46 + 105) * Px);
  // A crate's angle holds the variant of the grid it came from, not a direction.
  for (int i = 2; i < 20; ++i) EXPECT_EQ(crates[i]->angle, 11);

  // Later frames keep the counters.
  layers[1].counters[5] = 9;
  StageFrame = 2;
  ScrollDistance = 2;
  ScrollPixels = 0;
  RunFrame();
  EXPECT_EQ(layers[1].counters[5], 9);
}

// Distance 1 lays the opening view on every frame spent there, but a later distance lays only
// once: the second frame at 65 adds nothing.
TEST_F(Stage3Scenery, TheFarBandLaysByScrollDistanceAndTheOpeningAgainWhileItLingersAtOne) {
  struct Step {
    int32_t distance;
    std::vector<int32_t> pictures;  // layer 0, in order
  };
  const Step steps[] = {
      {1, {2, 1, 2, 3}}, {1, {2, 1, 2, 3}}, {2, {}},          {65, {1, 30, 34}},
      {65, {}},          {66, {}},          {120, {2, 38, 30}}, {185, {3, 34, 38}},
      {240, {4, 30, 34}}, {305, {1, 38, 30}}, {306, {}},
  };
  ScrollPixels = 0;
  for (const Step& s : steps) {
    ScrollDistance = s.distance;
    std::vector<int32_t> got;
    std::vector<int32_t> xs;
    for (const Laid& l : RunFrame()) {
      if (l.layer != 0) continue;
      got.push_back(l.picture);
      xs.push_back(l.x);
    }
    EXPECT_EQ(got, s.pictures) << "distance " << s.distance;
    // The opening view has its own x positions. Later pictures enter beyond the right edge, which
    // is at 320 px from the centre.
    if (s.distance > 1 && !got.empty()) {
      EXPECT_EQ(xs, (std::vector<int32_t>{400, 400, 475})) << "distance " << s.distance;
    }
    ScrollPixels = s.distance * 4;
  }
}

TEST_F(Stage3Scenery, TheDeckCyclesItsPicturesWithThreeGapsInEvery31Steps) {
  // Grids are laid only below distance 1100.
  ScrollDistance = 2000;  // no crates
  ScrollSpeed = 0;
  // The deck's pictures in step order (q = 0..30, then q = 0 again), the
  // distance to the next one, and the extras laid with them.
  struct Step {
    int32_t picture, next;
    std::vector<int32_t> extras;  // y of the extra pictures (17 above an 11, 18s above a 12)
  };
  const std::vector<int32_t> tower = {-18, -49, -80, -111};
  // Two cycles run side by side: pictures 11 to 14 repeat every four steps, while gaps and extras
  // follow q, which repeats every 31. As 31 is not a multiple of four, the second q 0 shows
  // picture 14 instead of 11. Picture 16 takes the place of the usual one at q 16, 18 and 20, and
  // the four-step cycle counts on beneath it.
  const Step steps[] = {
      {11, 169, {}}, {12, 137, {}},    {13, 137, {}}, {14, 239, {}},      // q 0-3
      {11, 169, {}}, {12, 137, tower}, {13, 137, {}}, {14, 239, {}},      // q 4-7
      {11, 169, {-116}}, {12, 137, {}}, {13, 137, {}}, {14, 239, {}},     // q 8-11
      {11, 169, {}}, {12, 137, {}},    {13, 137, {}}, {14, 239, {}},      // q 12-15
      {16, 315, {}}, {12, 137, tower}, {16, 315, {}}, {14, 239, {}},      // q 16-19
      {16, 315, {}}, {12, 137, {}},    {13, 137, {}}, {14, 239, {}},      // q 20-23
      {11, 169, {}}, {12, 137, {}},    {13, 137, {}}, {14, 239, {}},      // q 24-27
      {11, 169, {-116}}, {12, 137, tower}, {13, 137, {}},                  // q 28-30
      {14, 239, {}},                                                       // q 0, counter 0 at 3
  };
  int32_t due = 1;
  size_t k = 0;
  // The 32nd step falls due at scroll 5687, so the limit of 10000 is reached only if a step goes
  // missing.
  for (int32_t px = 1; k < std::size(steps) && px < 10000; ++px) {
    ScrollPixels = px;
    std::vector<Laid> deck;
    for (const Laid& l : RunFrame()) {
      if (l.layer == 1) deck.push_back(l);
    }
    // Nothing may come early and, below, something must come on the due pixel itself, so each
    // width is checked exactly.
    if (px < due) {
      EXPECT_TRUE(deck.empty()) << "scroll " << px;
      continue;
    }
    const Step& s = steps[k];
    const std::string at = "step " + std::to_string(k);
    ASSERT_FALSE(deck.empty()) << at;
    EXPECT_EQ(deck[0].picture, s.picture) << at;
    EXPECT_EQ(deck[0].x, 400) << at;
    EXPECT_EQ(deck[0].y, s.picture == 11 ? -52 : s.picture == 16 ? -24 : 13) << at;
    std::vector<int32_t> extras;
    // The deck picture is laid first and its extras follow it in the list.
    for (size_t i = 1; i < deck.size(); ++i) {
      EXPECT_EQ(deck[i].picture, s.picture == 11 ? 17 : 18) << at;
      extras.push_back(deck[i].y);
    }
    EXPECT_EQ(extras, s.extras) << at;
    // The first picture appears at scroll 1 but its width counts from 0, so the second is due at
    // 169, not 170, and the third at 169 + 137 = 306.
    due = (k == 0 ? 0 : due) + s.next;
    ++k;
  }
  EXPECT_EQ(k, std::size(steps));
}

TEST_F(Stage3Scenery, TheGroundBandLaysAPictureEvery120ScrolledPixels) {
  ScrollSpeed = 0;
  std::vector<std::pair<int32_t, int32_t>> ground;  // (scroll px, picture)
  for (int32_t px = 0; px <= 600; ++px) {
    ScrollPixels = px;
    for (const Laid& l : RunFrame()) {
      if (l.layer == 2 && px > 0) {
        EXPECT_EQ(l.x, 400);
        EXPECT_EQ(l.y, 113);
        ground.push_back({px, l.picture});
      }
    }
  }
  // As on the deck, the first picture comes at 1 and the next at 120, not 121. After picture 24
  // the cycle returns to 21.
  const std::vector<std::pair<int32_t, int32_t>> want = {
      {1, 21}, {120, 22}, {240, 23}, {360, 24}, {480, 21}, {600, 22}};
  EXPECT_EQ(ground, want);
}

// Pictures 17 and 18 lay crates of variants 11 and 12, the variants of the pictures they stand
// above. Pictures 19 and 20 lay none, so their variant of 0 is not compared with anything.
TEST_F(Stage3Scenery, DeckPicturesCarryTheirCrateGridsOnlyBeforeDistance1100) {
  const struct {
    int32_t picture, crates, variant;
  } grids[] = {{11, 18, 11}, {12, 2, 12}, {13, 6, 13}, {14, 20, 14}, {15, 24, 15},
               {16, 48, 16}, {17, 9, 11}, {18, 2, 12},  {19, 0, 0},  {20, 0, 0}};
  for (const auto& g : grids) {
    for (const int32_t distance : {1099, 1100}) {
      SetUp();
      // A negative scroll position keeps the controllers from laying pictures of their own, so the
      // crates counted come only from the picture spawned here.
      ScrollPixels = -5;
      ScrollDistance = distance;
      SpawnScenery(&SceneryList[1], 100 * Px, 0, g.picture);
      RunFrame();
      const std::vector<GameObject*> crates = Crates();
      const std::string at =
          "picture " + std::to_string(g.picture) + " distance " + std::to_string(distance);
      ASSERT_EQ(crates.size(), distance < 1100 ? static_cast<size_t>(g.crates) : 0u) << at;
      for (const GameObject* c : crates) {
        EXPECT_EQ(c->kind, 21) << at;
        EXPECT_EQ(c->angle, g.variant) << at;
      }
    }
  }
  // Once the boss is beaten the spawn refuses them.
  SetUp();
  ScrollPixels = -5;
  // SetUp left the distance at 0, where picture 16 would lay its 48 crates, so the boss status
  // alone explains the empty list.
  BossStatus = 0;
  SpawnScenery(&SceneryList[1], 100 * Px, 0, 16);
  RunFrame();
  EXPECT_TRUE(Crates().empty());
}

// The factor is a share of ScrollSpeed: at 4096 a far picture moves 2048 a frame, a deck picture
// 3584 and a ground picture the full 4096. Pictures 25 and 42 stand still, and their sceneryState
// stays 0.
TEST_F(Stage3Scenery, EachPictureMovesByItsLayersFactorAndLeavesBeyondItsMargin) {
  const struct {
    int32_t picture;
    int32_t num, den;  // 0: never moves
    int32_t margin;
  } rows[] = {
      {1, 1, 2, 480},  {10, 1, 2, 480}, {11, 7, 8, 640}, {19, 7, 8, 640}, {20, 7, 8, 640},
      {21, 1, 1, 480}, {24, 1, 1, 480}, {30, 1, 2, 480}, {41, 1, 2, 480}, {25, 0, 1, 480},
      {42, 0, 1, 480},
  };
  for (const auto& r : rows) {
    SetUp();
    ScrollPixels = -5;
    // Past distance 800 with no cue, the speed is held at its upper limit, so the expected moves
    // can use a constant 4096.
    ScrollDistance = 5000;
    ScrollSpeed = 4096;  // full speed: the controllers keep it there
    const int layer = r.picture <= 10 || r.picture >= 30 ? 0 : r.picture <= 20 ? 1 : 2;
    SceneryObject* o = SpawnScenery(&SceneryList[layer], 0, 0, r.picture);
    RunFrame();
    EXPECT_EQ(o->posX, 0) << "picture " << r.picture << ": drawn first where it was laid";
    EXPECT_EQ(o->sceneryState, r.num == 0 ? 0 : 1) << "picture " << r.picture;
    RunFrame();
    EXPECT_EQ(o->posX, -4096 * r.num / r.den) << "picture " << r.picture;
    // It stays while inside its margin, inclusive, and leaves beyond it.
    o->posX = -r.margin * Px + 4096 * r.num / r.den;
    RunFrame();
    ASSERT_EQ(SceneryList[layer].head, o) << "picture " << r.picture << " at the margin";
    // One unit is enough to cross the limit, and the pictures that never move need this push to
    // leave at all. Once the list is empty, the pointer must not be read again.
    o->posX -= 1;
    RunFrame();
    EXPECT_EQ(SceneryList[layer].head, nullptr) << "picture " << r.picture << " beyond it";
  }
}

// The groups are 30 to 33, 34 to 37 and 38 to 41, and the last picture of a group is followed by
// its first: starting from 36 the order is 37, 34, 35, 36.
TEST_F(Stage3Scenery, TheAnimatedPicturesStepEveryEighthUpdateWithinTheirGroups) {
  const struct {
    int32_t picture;
    std::vector<int32_t> seen;  // picture after every eighth later update
  } rows[] = {{30, {31, 32, 33, 30}}, {36, {37, 34, 35, 36}}, {41, {38, 39, 40, 41}}};
  for (const auto& r : rows) {
    SetUp();
    ScrollPixels = -5;
    ScrollDistance = 5000;
    ScrollSpeed = 0;
    SceneryObject* o = SpawnScenery(&SceneryList[0], 0, 0, r.picture);
    RunFrame();  // the first update: shown
    std::vector<int32_t> seen;
    for (int i = 1; i <= 32; ++i) {
      RunFrame();
      // Samples go by the object's own timer, not by the loop index. Four are expected from 32
      // updates, so a timer running at another pace changes the length of the list as well as its
      // contents.
      if (o->animTimer % 8 == 0) seen.push_back(o->picture);
    }
    EXPECT_EQ(seen, r.seen) << "picture " << r.picture;
  }
}

}  // namespace
