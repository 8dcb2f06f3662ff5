// The background steps of the drawing pass: each stage's scroll script run
// headless over its whole map (divisor, columns, where the scroll stops),
// the stage-1 camera, the corridor of stages 6 and 7 and the scenery blends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "core/globals.h"
#include "core/sprites.h"
#include "core/startup.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "playfield/draw_stage.h"
#include "playfield/stage_maps.h"
#include "playfield/timeline.h"
#include "tests/draw_support.h"
#include "tests/playfield_support.h"

namespace {

struct MapRun {
  int stage;
  int frames;      // enough to pass the whole map and its loop
  int pictureAt;   // the frame saved as a picture
  int32_t stopAt;  // NearLayerX at which the scroll stops; -1 never
};

const MapRun Runs[] = {
    {1, 8000, 3900, -1},     {2, 16000, 2400, -1},     {3, 18500, 2400, -1},
    {4, 16000, 2400, -1},    {5, 11000, 2400, 5120},   {6, 16000, 2400, -1},
    {7, 21200, 2400, 10400},
};

void PrintTo(const MapRun& run, std::ostream* os) { *os << "stage " << run.stage; }

class StageMapRun : public ::testing::TestWithParam<MapRun> {};

// The columns in view of a layer at position x: all inside the map table,
// each a column id of the layer or the map's end.
bool ColumnsInMap(int stage, int32_t x, int32_t width, int count, bool far) {
  for (int u = 0; u < count; ++u) {
    const int32_t c = x / width + u;
    const int32_t i = far ? WrapFarColumn(stage, c) : WrapNearColumn(stage, c);
    if (i < 0) return false;
    const int32_t id = far ? FarLayerMap[stage - 1][i] : NearLayerMap[stage - 1][i];
    if (id != MapEnd && (id < 0 || id >= (far ? FarLayerColumnCount : NearLayerColumnCount))) {
      return false;
    }
  }
  return true;
}

TEST_P(StageMapRun, TheScrollScriptKeepsItsDivisorAndColumnsAndStopsWhereTheMapEnds) {
  const MapRun run = GetParam();
  testsupport::GameFolder folder(true);
  ASSERT_TRUE(testsupport::StartHeadless());
  drawtest::PrepareStage(run.stage, 0);
  LoadStageGraphics(run.stage);
  ParallaxDivisor = 0;  // as the stage start leaves it: the first drawing sets it
  platform_test::SetRasterize(false);

  const int32_t farWidth = FarColumnWidth(run.stage);
  const int farCount = farWidth == 640 ? 2 : 5;
  int stepsWithoutDivisor = 0, columnsOutside = 0, stopFrame = -1, nearWraps = 0, farWraps = 0;
  int32_t stopX = -1;
  for (int frame = 1; frame <= run.frames; ++frame) {
    const int32_t nearBefore = NearLayerX, farBefore = FarLayerX, divisor = ParallaxDivisor;
    playfield::UpdatePlayerWith(0);
    ASSERT_EQ(StageFrame, frame);
    if (NearLayerX != nearBefore && divisor == 0) ++stepsWithoutDivisor;
    nearWraps += std::abs(NearLayerX - nearBefore) > 1;
    farWraps += std::abs(FarLayerX - farBefore) > 1;
    // Only the layers matter here; what the timeline spawns goes at once.
    BigEnemyList.Clear();
    EnemyList.Clear();
    PopupList.FreeAll();

    if (!ColumnsInMap(run.stage, NearLayerX, 160, 5, false) ||
        !ColumnsInMap(run.stage, FarLayerX, farWidth, farCount, true)) {
      ++columnsOutside;
    }
    const bool picture = frame == run.pictureAt || (run.stage == 7 && frame == 17000);
    if (picture) {
      platform_test::SetRasterize(true);
      ClearDrawScreen();
    }
    DrawStage();
    if (picture) {
      ScreenFlip();
      const std::string name = "stage" + std::to_string(run.stage) + "_background" +
                               (frame == run.pictureAt ? "" : "_late") + ".png";
      EXPECT_TRUE(platform_test::SaveLastFramePng(testsupport::ArtifactPath(name)));
      platform_test::SetRasterize(false);
    }
    ASSERT_NE(ParallaxDivisor, 0);
    if (run.stage == 1) {
      const int32_t expected = frame <= 3800 ? 512 : std::max(512 - 8 * (frame - 3800), -512);
      ASSERT_EQ(ScrollSpeed, expected) << "frame " << frame << ": the stage scrolls back";
    } else if (ScrollSpeed == 0 && stopFrame < 0) {
      stopFrame = frame;
      stopX = NearLayerX;
    }
  }
  EXPECT_EQ(stepsWithoutDivisor, 0);
  EXPECT_EQ(columnsOutside, 0);
  if (run.stopAt < 0) {
    EXPECT_EQ(stopFrame, -1) << "a repeating map never ends";
    if (run.stage != 1) {
      EXPECT_GT(nearWraps + farWraps, 0) << "the run passed a loop";
    }
  } else {
    EXPECT_EQ(stopX, run.stopAt) << "the column of 10000 came into view";
    EXPECT_EQ(NearLayerX, run.stopAt) << "and the scroll stayed stopped";
    EXPECT_EQ(ScrollSpeed, 0);
  }
  ShutDown();
}

INSTANTIATE_TEST_SUITE_P(AllStages, StageMapRun, ::testing::ValuesIn(Runs),
                         [](const ::testing::TestParamInfo<MapRun>& info) {
                           return "Stage" + std::to_string(info.param.stage);
                         });

// --- single frames on the test's own pictures -----------------------------------

class Background : public drawtest::Screen {};

TEST_F(Background, TheStageOneCameraSlidesUpRaisesTheNearLayerAndComesToRest) {
  drawtest::PrepareStage(1, 0);
  struct Mark {
    int frame;
    int32_t farY, nearY;
  };
  const Mark marks[] = {{1, -220, 480}, {799, -220, 480}, {3299, -1, 480}, {3823, -1700, -11},
                        {4200, -1700, -11}};
  int next = 0;
  for (int frame = 1; frame <= 4200; ++frame) {
    StageFrame = frame;
    DrawStage();
    if (frame == marks[next].frame) {
      if (marks[next].farY != -1) {
        EXPECT_EQ(FarLayerY, marks[next].farY) << "frame " << frame;
      }
      EXPECT_EQ(NearLayerY, marks[next].nearY) << "frame " << frame;
      ++next;
    }
    if (frame >= 3823) {
      ASSERT_EQ(VerticalScrollSpeed, 0) << "frame " << frame;
    }
  }
  EXPECT_EQ(next, 5);
}

TEST_F(Background, TheEndOfAMapStopsTheScrollAsSoonAsItIsInView) {
  struct Case {
    int stage;
    int32_t farX, nearX;
    bool stops;
  } cases[] = {
      {5, 0, 5119, false}, {5, 0, 5120, true},     // near column 36 in the fifth place
      {7, 8319, 0, false}, {7, 8320, 0, true},     // far column 14 as the second corridor column
      {7, 0, 10399, false}, {7, 0, 10400, true},   // near column 69
  };
  for (const Case& c : cases) {
    drawtest::PrepareStage(c.stage);
    FarLayerX = c.farX;
    NearLayerX = c.nearX;
    ScrollSpeed = 512;
    DrawFrame();
    EXPECT_EQ(ScrollSpeed == 0, c.stops) << "stage " << c.stage << " far " << c.farX << " near " << c.nearX;
  }
}

// Stage 6 at FarLayerX 160: the first corridor column spans -160..480, the
// second 480..1120 on the middle band, and both fan out from x 320 toward
// the top and the bottom.
TEST_F(Background, TheCorridorFansOutFromTheCentreLine) {
  drawtest::PrepareStage(6);
  const int heights[5] = {138, 63, 46, 63, 138};
  uint32_t left[5], right[5];
  for (int i = 0; i < 5; ++i) {
    left[i] = static_cast<uint32_t>(0x30 + 0x20 * i) << 16;
    right[i] = static_cast<uint32_t>(0x30 + 0x20 * i) << 8;
    FarLayerTiles[1 + i] = SplitPicture(640, heights[i], left[i], right[i]);
  }
  FarLayerX = 160;
  DrawFrame();
  // Middle band, drawn plain at its column's left edge.
  EXPECT_EQ(At(150, 220), left[2]);
  EXPECT_EQ(At(170, 220), right[2]);
  EXPECT_EQ(At(475, 220), right[2]);
  EXPECT_EQ(At(485, 220), left[2]) << "the second column starts at 480";
  // Near the ceiling and the floor the columns' shared edge lies at 480 + 120.
  EXPECT_EQ(At(540, 1), right[0]);
  EXPECT_EQ(At(595, 1), right[0]);
  EXPECT_EQ(At(605, 1), left[0]);
  EXPECT_EQ(At(595, 446), right[4]);
  EXPECT_EQ(At(605, 446), left[4]);
  // The strips between: the far ceiling at y 140 and the far floor at y 300.
  EXPECT_EQ(At(495, 140), right[1]);
  EXPECT_EQ(At(475, 300), right[3]);
}

TEST_F(Background, SceneryIsDrawnOpaqueAtBlend255AdditiveBelowAndNotAtAllAt0) {
  drawtest::PrepareStage(2);
  SceneryPictures[1] = Picture(20, 20, 0xC86432);
  struct Item {
    int32_t state, blend, angle, x, y;
  } items[] = {
      {1, 255, -1, 100, 100},  // plain, top-left at the position minus the offset
      {1, 128, -1, 200, 100},  // additive
      {1, 0, -1, 300, 100},    // hidden
      {2, 255, -1, 400, 100},  // not in state 1
      {1, 255, 512, 500, 100}, // centred, unturned
  };
  for (const Item& i : items) {
    auto* o = new SceneryObject{};
    ResetSceneryObject(o);
    o->sceneryState = i.state;
    o->blend = i.blend;
    o->drawAngle = i.angle;
    o->posX = (i.x - 320) * Px;
    o->posY = (i.y - 224) * Px;
    o->drawOffsetX = 5;
    o->drawOffsetY = 5;
    o->picture = 1;
    SceneryList[1].Append(o);
  }
  DrawFrame();
  EXPECT_EQ(Count(0xC86432, 90, 90, 130, 130), 400);
  EXPECT_EQ(At(95, 95), 0xC86432u) << "at the position minus (5, 5)";
  const uint32_t added = At(200, 105);
  EXPECT_NEAR(static_cast<int>(added >> 16), 100, 1) << "200 x 128 / 255 over black";
  EXPECT_NEAR(static_cast<int>((added >> 8) & 0xFF), 50, 1);
  EXPECT_EQ(Count(0, 290, 90, 330, 130), 1600) << "blend 0";
  EXPECT_EQ(Count(0, 390, 90, 430, 130), 1600) << "state 2";
  EXPECT_EQ(At(491, 91), 0xC86432u) << "centred on (500, 100)";
  EXPECT_EQ(At(489, 89), 0u);
}

}  // namespace
