// The platform layer draws most pictures itself, straight into the frame,
// and leaves the rest to SDL's software renderer. Its own drawing must give
// SDL's very pixels: a whole game (every stage, its corridors, bosses and
// bullets) is played twice on the same input, once drawn only through SDL and
// once the layer's way, and a frame in every 997 is drawn and compared byte
// for byte. The rest runs undrawn, so the pictures are decoded when first
// drawn, as the replay checker's no-draw runs leave them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/test_support.h"
#include "tools/replay/replay_check.h"

namespace {

constexpr int64_t Every = 997;

struct Drawn {
  int32_t stage = 0, stageFrame = 0;
  std::vector<uint32_t> pixels;
};

class DrawingMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseHeadlessPlatform();  // no stage pictures left of an earlier test
    ASSERT_TRUE(replaycheck::StartHeadlessGame(false));
  }
  void TearDown() override {
    replaycheck::ShutDownGame();
    platform_test::DrawOnlyThroughSdl(false);
    platform_test::SetRasterize(true);
    flow_.Restore();
  }

  // The frames drawn of a whole game, by the frame count of the game.
  // The layer's own drawing leaves a frame of each stage past its start as a
  // picture to look at.
  static std::map<int64_t, Drawn> PlayAndDraw(bool sdlOnly) {
    platform_test::DrawOnlyThroughSdl(sdlOnly);
    std::map<int64_t, Drawn> frames;
    std::set<int32_t> saved;
    replaycheck::Options options;
    options.difficulty = 1;
    options.maxFrames = 200000;
    options.onFrame = [&frames, &saved, sdlOnly](int64_t frame) {
      InvulnerableTimer = 2;
      if (frame % Every == 0) {
        frames[frame] = Drawn{Stage, StageFrame, platform_test::LastFramePixels()};
        if (!sdlOnly && Stage >= 1 && StageFrame >= 1000 && saved.insert(Stage).second) {
          platform_test::SaveLastFramePng(
              testsupport::ArtifactPath("drawing_match_stage" + std::to_string(Stage) + ".png"));
        }
        platform_test::SetRasterize(false);
      } else if ((frame + 1) % Every == 0) {
        // The clear at the end of an undrawn frame was left out.
        platform_test::SetRasterize(true);
        ClearDrawScreen();
      }
    };
    replaycheck::RecordGame(options, 120, 0, replaycheck::InputScript(testsupport::WholeGamePilot));
    return frames;
  }

  testsupport::GameFolder folder_{true};
  testsupport::SavedFlow flow_;
};

}  // namespace

TEST_F(DrawingMatch, EveryStageDrawnByTheLayerIsPixelForPixelWhatSdlDraws) {
  const uint64_t ownBefore = platform_test::OwnDrawCount();
  const std::map<int64_t, Drawn> reference = PlayAndDraw(true);
  EXPECT_EQ(platform_test::OwnDrawCount(), ownBefore);
  const uint64_t drawnBefore = platform_test::RasterizedDrawCount();
  const std::map<int64_t, Drawn> own = PlayAndDraw(false);
  ASSERT_EQ(own.size(), reference.size());
  // Most draws are the layer's own, or this compares little.
  const uint64_t ownDraws = platform_test::OwnDrawCount() - ownBefore;
  EXPECT_GT(ownDraws, (platform_test::RasterizedDrawCount() - drawnBefore) * 3 / 4);

  std::map<int32_t, int> mostLit;  // of a frame of each stage
  for (const auto& [frame, want] : reference) {
    const auto it = own.find(frame);
    ASSERT_NE(it, own.end()) << "frame " << frame;
    const Drawn& got = it->second;
    ASSERT_EQ(got.stage, want.stage);
    ASSERT_EQ(got.stageFrame, want.stageFrame);
    int differing = 0, lit = 0, first = -1;
    for (size_t i = 0; i < want.pixels.size(); ++i) {
      if (want.pixels[i] != 0) lit += 1;
      if (got.pixels[i] != want.pixels[i]) {
        if (first < 0) first = static_cast<int>(i);
        differing += 1;
      }
    }
    if (want.stage >= 1) mostLit[want.stage] = std::max(mostLit[want.stage], lit);
    EXPECT_EQ(differing, 0) << "stage " << want.stage << " frame " << want.stageFrame << ": first at ("
                            << first % 640 << ", " << first / 640 << ")";
  }
  ASSERT_EQ(mostLit.size(), 7u) << "a frame of every stage";
  for (const auto& [stage, lit] : mostLit) EXPECT_GT(lit, 640 * 480 / 2) << "stage " << stage;
}
