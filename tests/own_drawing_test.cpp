// The layer's own drawing of turned and scaled pictures, of blended runs and
// of filled boxes and circles must give SDL's software renderer's very
// pixels. Each scene is drawn twice over the same patterned background, once
// only through SDL and once the layer's way, and the frames are compared byte
// for byte: every angle of a fine sweep and the quarter turns, scales that
// shrink to nothing and that grow, corners off every edge of the screen, and
// each blend mode. Each turned draw is made three times, so the first (turned
// afresh), the second (turned and kept) and the third (drawn from what was
// kept) are all compared.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/test_support.h"

namespace {

constexpr uint32_t Magenta = 0xFF00FF;

struct BlendCase {
  const char* name;
  int mode, param;
};

constexpr BlendCase Blends[] = {
    {"unblended", DX_BLENDMODE_NOBLEND, 255}, {"alpha 128", DX_BLENDMODE_ALPHA, 128},
    {"alpha 255", DX_BLENDMODE_ALPHA, 255},   {"alpha 3", DX_BLENDMODE_ALPHA, 3},
    {"additive 255", DX_BLENDMODE_ADD, 255},  {"additive 77", DX_BLENDMODE_ADD, 77},
};

class OwnDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseHeadlessPlatform();
    ASSERT_EQ(DxLib_Init(), 0);
    SetTransColor(255, 0, 255);
    // A background every blend shows against.
    std::vector<uint32_t> back(640 * 480);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        back[y * 640 + x] = (((x * 3) & 0xFF) << 16) | (((y * 5) & 0xFF) << 8) | ((x ^ y) & 0xFF);
    back[0] = 0x010101;  // never the transparent colour
    testsupport::WriteBmp(folder_.file("back.bmp"), 640, 480, back);
    background_ = LoadGraph(folder_.file("back.bmp").c_str());
    // A sheet of varied colours with transparent holes and black pixels (an
    // additive draw leaves those out).
    std::vector<uint32_t> sheet(64 * 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        uint32_t c = (static_cast<uint32_t>(x * 4) << 16) | (static_cast<uint32_t>(y * 4) << 8) |
                     static_cast<uint32_t>((x * y) & 0xFF);
        if ((x + 2 * y) % 7 == 0) c = Magenta;
        if ((x * 5 + y) % 11 == 0) c = 0;
        sheet[y * 64 + x] = c;
      }
    testsupport::WriteBmp(folder_.file("sheet.bmp"), 64, 64, sheet);
    const int whole = LoadGraph(folder_.file("sheet.bmp").c_str());
    ASSERT_GT(whole, 0);
    ASSERT_GT(background_, 0);
    // Odd and even sizes, a cut inside the sheet and the whole sheet.
    cuts_ = {DerivationGraph(5, 7, 37, 23, whole), DerivationGraph(0, 0, 24, 24, whole), whole,
             DerivationGraph(60, 3, 1, 2, whole)};
  }
  void TearDown() override {
    platform_test::DrawOnlyThroughSdl(false);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
    DxLib_End();
  }

  // The scene drawn over the background, SDL's way or the layer's.
  std::vector<uint32_t> Draw(bool sdlOnly, const std::function<void()>& scene) {
    platform_test::DrawOnlyThroughSdl(sdlOnly);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
    ClearDrawScreen();
    DrawGraph(0, 0, background_, TRUE);
    scene();
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
    std::vector<uint32_t> pixels = platform_test::DrawScreenPixels();
    platform_test::DrawOnlyThroughSdl(false);
    return pixels;
  }

  // Draws the scene both ways; the number of pixels that differ (the first one named).
  int Differing(const std::string& what, const std::function<void()>& scene, bool sceneDraws = true) {
    const std::vector<uint32_t> want = Draw(true, scene);
    const uint64_t ownBefore = platform_test::OwnDrawCount();
    const std::vector<uint32_t> got = Draw(false, scene);
    if (sceneDraws) {
      EXPECT_GT(platform_test::OwnDrawCount() - ownBefore, 1u) << what << ": drawn by the layer itself";
    }
    int differing = 0;
    for (size_t i = 0; i < want.size(); ++i) {
      if (got[i] == want[i]) continue;
      if (differing == 0)
        ADD_FAILURE() << what << ": first at (" << i % 640 << ", " << i / 640 << "), SDL " << std::hex
                      << want[i] << ", the layer " << got[i];
      differing += 1;
    }
    return differing;
  }

  testsupport::GameFolder folder_{false};
  int background_ = -1;
  std::vector<int> cuts_;
};

}  // namespace

TEST_F(OwnDrawing, TurnedAndScaledPicturesAreSdlsPixels) {
  std::vector<double> angles;
  for (int i = 1; i < 126; ++i) angles.push_back(i * 0.05);
  for (double a : {M_PI / 2, M_PI, 3 * M_PI / 2, -M_PI / 2, -0.3, 1e-7, M_PI / 2 + 1e-9, 7.0, 2 * M_PI - 1e-6})
    angles.push_back(a);
  const double scales[] = {1.0, 0.5, 1.5, 2.25, 0.73, 0.02};
  // Corners off every edge of the screen, where SDL's truncation toward
  // zero and its clipping matter.
  const int edges[][2] = {{0, 0}, {-7, 3}, {3, -9}, {639, 479}, {645, 240}, {320, 490}, {-30, -30}, {1, 478}};
  for (const BlendCase& blend : Blends)
    for (double scale : scales)
      for (int cut : cuts_) {
        const std::string what = std::string(blend.name) + ", scale " + std::to_string(scale) + ", cut " +
                                 std::to_string(cut);
        EXPECT_EQ(Differing(what,
                            [&] {
                              SetDrawBlendMode(blend.mode, blend.param);
                              for (size_t i = 0; i < angles.size(); ++i) {
                                const int x = 20 + static_cast<int>(i % 12) * 52;
                                const int y = 20 + static_cast<int>(i / 12) * 42;
                                for (int k = 0; k < 3; ++k) DrawRotaGraph(x + k, y + k, scale, angles[i], cut, TRUE);
                              }
                              for (size_t e = 0; e < std::size(edges); ++e)
                                for (int k = 0; k < 3; ++k)
                                  DrawRotaGraph(edges[e][0], edges[e][1], scale, angles[e * 7 % angles.size()], cut,
                                                TRUE);
                            }),
                  0);
      }
}

TEST_F(OwnDrawing, BlendedPicturesBoxesAndCirclesAreSdlsPixels) {
  for (const BlendCase& blend : Blends) {
    EXPECT_EQ(Differing(std::string(blend.name) + " pictures",
                        [&] {
                          SetDrawBlendMode(blend.mode, blend.param);
                          // Runs of every length, the four-at-a-time ones and the rest.
                          for (int i = 0; i < 40; ++i) DrawGraph(-20 + i * 17, (i * 37) % 470 - 5, cuts_[i % 4], TRUE);
                          DrawRotaGraph(320, 240, 1.0, 0.0, cuts_[2], TRUE);
                        }),
              0);
    EXPECT_EQ(Differing(std::string(blend.name) + " boxes and circles",
                        [&] {
                          SetDrawBlendMode(blend.mode, blend.param);
                          DrawBox(0, 0, 640, 480, GetColor(255, 255, 255), TRUE);
                          DrawBox(-50, 100, 90, 2000, GetColor(200, 30, 90), TRUE);
                          DrawBox(600, -3, 700, 7, GetColor(1, 254, 128), TRUE);
                          DrawBox(13, 17, 14, 18, GetColor(255, 0, 0), TRUE);
                          DrawCircle(300, 200, 55, GetColor(255, 0, 0), TRUE);
                          DrawCircle(630, 470, 40, GetColor(10, 200, 255), TRUE);
                          DrawCircle(320, 240, 2400, GetColor(3, 4, 5), TRUE);
                          DrawCircle(100, 400, 30, GetColor(255, 255, 0), FALSE);
                          DrawBox(400, 300, 500, 380, GetColor(0, 255, 0), FALSE);
                        }),
              0);
  }
  // A clear over everything, then one box: both the layer's own.
  EXPECT_EQ(Differing("a clear", [&] {
              ClearDrawScreen();
              DrawBox(10, 10, 20, 20, GetColor(9, 9, 9), TRUE);
            }),
            0);
}

// A clear is put off while opaque pictures cover the rows from their left
// edge (a stage's background drawn over it): whatever comes first that does
// not extend that cover, or the frame's being shown or read, clears the rest.
TEST_F(OwnDrawing, AClearPutOffUnderOpaqueTilesGivesSdlsPixels) {
  std::vector<uint32_t> tile(100 * 60);
  for (size_t i = 0; i < tile.size(); ++i) tile[i] = 0x204060 + static_cast<uint32_t>(i % 97) * 0x010203;
  testsupport::WriteBmp(folder_.file("tile.bmp"), 100, 60, tile);
  const int opaque = LoadGraph(folder_.file("tile.bmp").c_str());
  ASSERT_GT(opaque, 0);
  // Columns from off the left edge, top to bottom, with the tile at column
  // gapColumn and row gapRow left out (-1: none).
  auto tiles = [opaque](int gapColumn, int gapRow) {
    for (int c = 0; c < 7; ++c)
      for (int r = 0; r < 9; ++r)
        if (c != gapColumn || r != gapRow) DrawGraph(-30 + c * 100, -20 + r * 60, opaque, TRUE);
  };
  const std::pair<const char*, std::function<void()>> scenes[] = {
      {"covered whole, then a sprite", [&] { tiles(-1, -1); DrawRotaGraph(300, 200, 1.0, 0.4, cuts_[0], TRUE); }},
      {"a tile left out", [&] { tiles(3, 4); }},
      {"the first tile off the left edge", [&] { DrawGraph(50, 0, opaque, TRUE); tiles(-1, -1); }},
      {"a blended tile", [&] {
         SetDrawBlendMode(DX_BLENDMODE_ALPHA, 100);
         DrawGraph(-30, -20, opaque, TRUE);
         SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
         tiles(2, 2);
       }},
      {"then a draw left to SDL", [&] {
         DrawGraph(-30, -20, opaque, TRUE);
         DrawRotaGraph(200, 200, 1.0, 0.3, cuts_[0], TRUE, TRUE);  // mirrored
       }},
      {"nothing drawn after it", [] {}},
  };
  for (const auto& [what, scene] : scenes) {
    EXPECT_EQ(Differing(
                  what,
                  [&] {
                    ClearDrawScreen();
                    scene();
                  },
                  std::string(what) != "nothing drawn after it"),
              0);
    // The same scene shown: the presented frame is what SDL shows.
    std::vector<uint32_t> shown[2];
    for (int way = 0; way < 2; ++way) {
      platform_test::DrawOnlyThroughSdl(way == 0);
      DrawGraph(0, 0, background_, TRUE);
      ClearDrawScreen();
      scene();
      ScreenFlip();
      shown[way] = platform_test::LastFramePixels();
    }
    platform_test::DrawOnlyThroughSdl(false);
    EXPECT_TRUE(shown[0] == shown[1]) << what << ": shown";
  }
}
