// Stage 7's scenery script at chosen scroll distances, through its three
// controllers as the stage makes them: the stage-wide steps (taken three
// times a frame), the large objects, the glow picture and the columns.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/globals.h"
#include "core/loops.h"
#include "core/records.h"
#include "core/spawn.h"
#include "playfield/stage_controller.h"
#include "tests/test_support.h"

namespace {

class Stage7Scenery : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetPlayField();
    Stage = 7;
    StageFrame = 0;
    ScrollSpeed = 512;
    for (int16_t k = 0; k < 3; ++k) {
      layers[k].InitStage4To7(&SceneryList[k], &SceneryList[k == 0 ? 3 : k - 1], &DebrisList, k,
                              &StageObjectList);
    }
  }
  void TearDown() override {
    EmptyPlayLists(true);
    Stage = 1;
    StageFrame = 0;
    ScrollDistance = 0;
    ScrollSpeed = 512;
    SceneryFlash = 0;
    Stage7GlowAlpha = 0;
    Stage7Backdrop = {0, 0, 0, 0};
    FinalBossDrift = 0;
  }

  // One frame of the three controllers, layer 0 first, at distance d.
  void Frame(int32_t d) {
    ScrollDistance = d;
    StageFrame += 1;
    for (StageController& c : layers) c.UpdateStage7();
  }

  static std::vector<const GameObject*> OfKind(int32_t kind) {
    std::vector<const GameObject*> out;
    for (const GameObject* o = StageObjectList.head; o; o = o->next)
      if (o->kind == kind) out.push_back(o);
    return out;
  }

  StageController layers[3]{};
};

// What one frame's stage-wide steps make of the shared words at a distance.
struct Words {
  int32_t speed, glow, flash, red, green, blue, alpha, drift;
};

struct StepCase {
  const char* what;
  int32_t d;
  int32_t frame;  // StageFrame of the step (the backdrop's pictures fade in on multiples of 4)
  Words before, after;
};

// clang-format off
const StepCase StepCases[] = {
    // what                                    d     frame  speed glow flash r   g  b  alpha drift     speed glow flash r  g  b  alpha drift
    {"steady at the start, backdrop off",      500,  10,  {512,   0,   0,   5,  5, 28, 9, 0},   {2048,  0,   0,   0,  0, 0,  0, 0}},
    {"speeding up by 6 a frame",               1500, 10,  {4000,  0,   0,   9,  9, 9,  9, 0},   {4006,  0,   0,   0,  0, 0,  0, 0}},
    {"up to 8192 at most",                     3299, 10,  {8190,  0,   0,   0,  0, 0,  0, 0},   {8192,  0,   0,   0,  0, 0,  0, 0}},
    {"slow through the fight",                 3300, 10,  {8192,  0,   0,   0,  0, 0,  0, 0},   {1024,  0,   0,   0,  0, 0,  0, 0}},
    {"the glow rises by 3",                    3601, 10,  {1024,  10,  0,   0,  0, 0,  0, 0},   {1024,  13,  0,   0,  0, 0,  0, 0}},
    {"the glow stops at 125",                  4299, 10,  {1024,  124, 0,   28, 5, 5,  0, 0},   {1024,  125, 0,   28, 5, 5,  0, 0}},
    {"the flash rises by 3",                   3701, 10,  {1024,  125, 100, 0,  0, 0,  0, 0},   {1024,  125, 103, 0,  0, 0,  0, 0}},
    {"the flash stops at 255",                 3840, 10,  {1024,  125, 254, 0,  0, 0,  0, 0},   {1024,  125, 255, 0,  0, 0,  0, 0}},
    {"red behind the falling flash",           3841, 10,  {1024,  125, 255, 0,  0, 0,  0, 0},   {1024,  125, 252, 28, 5, 5,  0, 0}},
    {"the flash ends at 0",                    4400, 10,  {1024,  125, 1,   28, 5, 5,  0, 0},   {1024,  122, 0,   28, 5, 5,  0, 0}},
    {"the glow falls by 3",                    4300, 10,  {1024,  125, 0,   28, 5, 5,  0, 0},   {1024,  122, 0,   28, 5, 5,  0, 0}},
    {"red turns to dark blue",                 4401, 10,  {1024,  2,   0,   28, 5, 5,  0, 0},   {1024,  0,   0,   25, 5, 8,  0, 0}},
    {"dark blue at last",                      4900, 10,  {1024,  0,   0,   6,  5, 27, 0, 0},   {1024,  0,   0,   5,  5, 28, 0, 0}},
    {"the end: drift and pictures on frame 4k", 5068, 12, {1024,  0,   0,   5,  5, 28, 10, 100}, {1024,  0,   0,   5,  5, 28, 13, 112}},
    {"the pictures only on frame 4k",          5068, 13,  {1024,  0,   0,   5,  5, 28, 10, 100}, {1024,  0,   0,   5,  5, 28, 10, 112}},
    {"the pictures stop at 196",               5068, 12,  {1024,  0,   0,   5,  5, 28, 195, 0}, {1024,  0,   0,   5,  5, 28, 196, 12}},
    {"the scroll almost stops",                5090, 12,  {1024,  0,   0,   5,  5, 28, 196, 0}, {1021,  0,   0,   5,  5, 28, 196, 12}},
    {"at 128",                                 5200, 13,  {129,   0,   0,   5,  5, 28, 196, 0}, {128,   0,   0,   5,  5, 28, 196, 12}},
};
// clang-format on

TEST_F(Stage7Scenery, TheStageWideStepsApplyThreeTimesAFrame) {
  for (const StepCase& c : StepCases) {
    SCOPED_TRACE(c.what);
    StageFrame = c.frame - 1;
    ScrollSpeed = c.before.speed;
    Stage7GlowAlpha = c.before.glow;
    SceneryFlash = c.before.flash;
    Stage7Backdrop = {c.before.red, c.before.green, c.before.blue, c.before.alpha};
    FinalBossDrift = c.before.drift;
    Frame(c.d);
    const Words now = {ScrollSpeed,      Stage7GlowAlpha,  SceneryFlash,     Stage7Backdrop.r,
                       Stage7Backdrop.g, Stage7Backdrop.b, Stage7Backdrop.alpha, FinalBossDrift};
    EXPECT_EQ(now.speed, c.after.speed);
    EXPECT_EQ(now.glow, c.after.glow);
    EXPECT_EQ(now.flash, c.after.flash);
    EXPECT_EQ(now.red, c.after.red);
    EXPECT_EQ(now.green, c.after.green);
    EXPECT_EQ(now.blue, c.after.blue);
    EXPECT_EQ(now.alpha, c.after.alpha);
    EXPECT_EQ(now.drift, c.after.drift);
    EmptyPlayLists(true);
  }
}

// From the stage's first frame on, with the distance growing one step a
// frame: the circling objects every 360 steps at alternate heights, the
// crossing object and the glow picture once each however long the distance
// lingers on their step.
TEST_F(Stage7Scenery, CirclingCrossingAndGlowPictureComeOnTheirStepsOnce) {
  Frame(0);
  for (int32_t d = 1; d <= 3400; ++d) {
    const int repeats = (d == 630 || d == 3380) ? 6 : 1;
    for (int i = 0; i < repeats; ++i) Frame(d);
  }
  const std::vector<const GameObject*> circling = OfKind(22);
  ASSERT_EQ(circling.size(), 7u) << "at 401, 761, ..., 2561; none from 2600";
  for (size_t i = 0; i < circling.size(); ++i) {
    EXPECT_EQ(circling[i]->posX, 380 * Px);
    EXPECT_EQ(circling[i]->posY, (i % 2 == 0 ? -112 : -1) * Px) << "object " << i;
    EXPECT_EQ(circling[i]->angle, 512);
  }
  const std::vector<const GameObject*> crossing = OfKind(23);
  ASSERT_EQ(crossing.size(), 1u);
  EXPECT_EQ(crossing[0]->posX, -380 * Px);
  EXPECT_EQ(crossing[0]->posY, 75 * Px);
  int glowPictures = 0;
  for (const SceneryObject* o = SceneryList[0].head; o; o = o->next) {
    if (o->picture != 1) continue;
    ++glowPictures;
    EXPECT_EQ(o->blend, 224) << "drawn additive";
  }
  EXPECT_EQ(glowPictures, 1);
  // The glow picture goes once the distance reaches 3840.
  Frame(3839);
  Frame(3840);
  for (const SceneryObject* o = SceneryList[0].head; o; o = o->next) EXPECT_NE(o->picture, 1);
}

// One object per step of 15: three across the top at x -50, 50 and 150,
// then five empty steps, as long as the distance is within its stretch.
TEST_F(Stage7Scenery, FallingObjectsComeInRowsOfThreeThenFiveEmptySteps) {
  Frame(4000);
  std::vector<std::pair<int32_t, int32_t>> made;  // distance, x px
  for (int32_t d = 4400; d <= 5100; ++d) {
    const size_t before = OfKind(26).size();
    Frame(d);
    const std::vector<const GameObject*> now = OfKind(26);
    for (size_t i = before; i < now.size(); ++i) {
      made.push_back({d, now[i]->posX / Px});
      EXPECT_EQ(now[i]->posY, -280 * Px);
      EXPECT_EQ(now[i]->angle, 256);
    }
  }
  std::vector<std::pair<int32_t, int32_t>> expected;
  for (int32_t step = 0; 4441 + 15 * step < 5067; ++step) {
    if (step % 8 < 3) expected.push_back({4441 + 15 * step, 100 * (step % 8) - 50});
  }
  EXPECT_EQ(made, expected);
}

// Each layer's column counters step on the layer's frames whatever the
// distance, so the first column of a stretch comes wherever they stand.
TEST_F(Stage7Scenery, ColumnsStreamInTheirStretchesFromWhereverTheirCyclesStand) {
  struct Layer {
    int32_t period, step, offset, firstBase, secondBase;
    std::vector<int32_t> rows;
    int32_t pictures;
  };
  const Layer expected[3] = {
      {15, 120, 200, 10, 19, {0, 2, 1, 3}, 3},
      {20, 105, 210, 7, 16, {0, 2, 4, 1, 3}, 3},
      {25, 70, 220, 4, 13, {0, 2, 4, 1, 3, 5}, 2},
  };
  struct Made {
    int32_t frame, picture, y;
    bool operator==(const Made&) const = default;
  };
  std::array<std::vector<Made>, 3> made;
  auto distanceAt = [](int32_t f) { return f <= 300 ? 3500 : f <= 900 ? 4000 : 4600; };
  for (int32_t f = 1; f <= 1500; ++f) {
    std::array<const SceneryObject*, 3> tails{};
    for (int k = 0; k < 3; ++k) tails[k] = SceneryList[k].tail;
    Frame(distanceAt(f));
    for (int k = 0; k < 3; ++k) {
      for (const SceneryObject* o = tails[k] ? tails[k]->next : SceneryList[k].head; o;
           o = o->next) {
        if (o->picture != 1) made[k].push_back({f, o->picture, o->posY / Px});
      }
    }
  }
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const Layer& l = expected[k];
    std::vector<Made> want;
    int32_t i = 0;  // the layer's frames so far
    for (int32_t f = 1; f <= 1500; ++f) {
      if (f % l.period != 0) continue;
      const int32_t d = distanceAt(f);
      const int32_t base = d == 4000 ? l.firstBase : d == 4600 ? l.secondBase : -1;
      const int32_t row = l.rows[i % l.rows.size()];
      if (base >= 0) want.push_back({f, base + i % l.pictures, row * l.step - l.offset});
      ++i;
    }
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(made[k], want);
    for (const SceneryObject* o = SceneryList[k].head; o; o = o->next) EXPECT_EQ(o->posX % Px, 0);
  }
}

// A column is shown first where it was made, then passes at its layer's
// factor, rising by a sixteenth of that; the glow picture passes with the
// near layer. Every picture goes once it is 800 px beyond the centre.
TEST_F(Stage7Scenery, PicturesPassAtTheirFactorAndLeaveBeyondEightHundredPixels) {
  struct Case {
    int32_t picture, factor, offsetX, offsetY, blend;
  };
  const Case cases[] = {{4, 16, 39, 201, 255}, {14, 16, 39, 201, 255}, {8, 12, 39, 101, 255},
                        {18, 12, 39, 101, 255}, {10, 8, 39, 58, 255},  {21, 8, 39, 58, 255},
                        {1, 1, 0, 0, 224}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    SceneryList[2].FreeAll();
    SceneryObject* o = SpawnScenery(&SceneryList[2], 400 * Px, -10 * Px, c.picture);
    // Layer 2 alone, off its column frames, where nothing else is made.
    ScrollDistance = 3500;
    StageFrame = 2;
    layers[2].UpdateStage7();
    ASSERT_EQ(ScrollSpeed, 1024);
    EXPECT_EQ(o->sceneryState, 1);
    EXPECT_EQ(o->posX, 400 * Px) << "shown first where it was made";
    EXPECT_EQ(o->drawOffsetX, c.offsetX);
    EXPECT_EQ(o->drawOffsetY, c.offsetY);
    EXPECT_EQ(o->blend, c.blend);
    EXPECT_EQ(o->drawAngle, -1) << "drawn unrotated from its corner";
    StageFrame = 3;
    layers[2].UpdateStage7();
    EXPECT_EQ(o->posX, 400 * Px - 1024 * c.factor);
    EXPECT_EQ(o->posY, -10 * Px - (c.picture == 1 ? 0 : 1024 * c.factor / 16));
    // Far enough past the left edge it is gone.
    o->posX = -800 * Px + 1024 * c.factor;
    StageFrame = 4;
    layers[2].UpdateStage7();
    ASSERT_EQ(SceneryList[2].head, o) << "still at -800 px";
    StageFrame = 6;
    layers[2].UpdateStage7();
    EXPECT_EQ(SceneryList[2].head, nullptr);
  }
}

}  // namespace
