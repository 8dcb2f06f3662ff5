// The attract demo through the real outer loop: the title menu left idle
// starts our demo replay after 400 frames, it plays stages 1 to 3 on NORMAL
// (shooting, dodging, taking items, out in the field) and ends after stage 3
// with no end screen, and the title menu comes back. Pictures of the demo in
// each stage are kept as artifacts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/loops.h"
#include "core/startup.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/test_support.h"

namespace {

constexpr int PictureFrame = 2200;  // a frame of each stage, well into its waves

struct StageSeen {
  int32_t stage = 0;
  int32_t mode = 0;
  int32_t next = 0;    // Stage when it ended (the next stage, or 0)
  int32_t result = 0;  // GameResult when it ended
  int32_t lives = 0;
  int64_t frames = 0;
  int presentedAtEnd = 0;
};

struct DemoWatch {
  std::vector<StageSeen> stages;
  int64_t frameInStage = 0;
  int32_t stage = 0;
  int64_t playFrames = 0, cornerFrames = 0;  // frames with control, and of them in a corner
  int32_t powerGained = 0, shieldGained = 0, lastPower = 0, lastShield = 0;
  int32_t hits = 0;
  int64_t shotsFired = 0;  // frames in which a player shot was flying
  bool inMenu = false;
  std::vector<int> demoStarts;  // frames in which the menu started the demo
  std::vector<std::string> pictures;
  bool pictureDue = false;
  std::string pictureName;
};
DemoWatch* Watch = nullptr;

void ObserveFrame(FrameStep step) {
  DemoWatch& w = *Watch;
  if (step == StepFrameStart) {
    if (w.frameInStage == 0) {
      w.stage = Stage;
      w.lastPower = Power;
      w.lastShield = Shield;
    }
    // Drawn from the frame before the picture on, so that it starts on a cleared screen.
    if (w.frameInStage == PictureFrame - 1) platform_test::SetRasterize(true);
    if (w.frameInStage == PictureFrame) {
      w.pictureDue = true;
      w.pictureName = "attract_demo_stage" + std::to_string(w.stage) + ".png";
    }
  } else if (step == StepTimers && StageFrame >= 150 && StageEndCounter == 0) {
    ++w.playFrames;
    const int32_t x = Player.posX / 1024, y = Player.posY / 1024;
    if ((x < -250 || x > 250) && (y < -160 || y > 160)) ++w.cornerFrames;
    if (Power > w.lastPower) w.powerGained += Power - w.lastPower;
    if (Shield > w.lastShield) w.shieldGained += Shield - w.lastShield;
    w.lastPower = Power;
    w.lastShield = Shield;
    for (int i = 0; i < ShotSlotCount; ++i) {
      if (GlobalShotTable.shotState[i] != 0) {
        ++w.shotsFired;
        break;
      }
    }
  } else if (step == StepEndFrame) {
    ++w.frameInStage;
  }
}

void ObserveStageEnd() {
  DemoWatch& w = *Watch;
  StageSeen s;
  s.stage = w.stage;
  s.mode = GameMode;
  s.next = Stage;
  s.result = GameResult;
  s.lives = Player.hitPoints;
  s.frames = w.frameInStage;
  s.presentedAtEnd = platform_test::PresentedFrames();
  w.stages.push_back(s);
  w.frameInStage = 0;
  w.hits = HitCount;
}

// Lit pixels (any channel above 40) in a box of the picture.
int LitPixels(const std::vector<uint32_t>& pixels, int x0, int y0, int x1, int y1) {
  int lit = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * 640 + x];
      if (((p >> 16) & 0xFF) > 40 || ((p >> 8) & 0xFF) > 40 || (p & 0xFF) > 40) ++lit;
    }
  return lit;
}

}  // namespace

TEST(AttractDemo, TheIdleMenuStartsOurDemoWhichPlaysThreeStagesAndReturnsToTheTitle) {
  const testsupport::SavedFlow flow;
  testsupport::GameFolder folder(true);
  const std::string demo = std::string(KORVEN_SOURCE_DIR) + "/tests/replays/demo/mihon.rpy";
  ASSERT_TRUE(testsupport::FileExists(demo));
  std::filesystem::create_directories("option");
  std::filesystem::copy_file(demo, "option/mihon.rpy");
  ASSERT_TRUE(testsupport::StartHeadless());
  platform_test::SetRasterize(false);

  DemoWatch watch;
  Watch = &watch;
  FrameStepObserver = ObserveFrame;
  StageEndObserver = ObserveStageEnd;
  const int startedAt = platform_test::PresentedFrames();
  platform_test::SetFrameHook([&watch](int presented) {
    if (watch.pictureDue) {
      watch.pictureDue = false;
      platform_test::SetRasterize(false);
      const std::string path = testsupport::ArtifactPath(watch.pictureName);
      if (platform_test::SaveLastFramePng(path)) watch.pictures.push_back(watch.pictureName);
      const std::vector<uint32_t> pixels = platform_test::LastFramePixels();
      // The play field shows its scenery and the status panel is drawn.
      EXPECT_GT(LitPixels(pixels, 0, 0, 640, 400), 640 * 400 / 4) << watch.pictureName;
      EXPECT_GT(LitPixels(pixels, 0, 410, 640, 480), 640 * 70 / 8) << watch.pictureName;
    }
    // The main menu sets GameMode 0 in each of its frames, its idle start 3.
    if (GameMode == 0) watch.inMenu = true;
    if (watch.inMenu && GameMode == 3) {
      watch.inMenu = false;
      watch.demoStarts.push_back(presented);
      if (watch.demoStarts.size() == 2) platform_test::CloseWindowNow();
    }
  });
  platform_test::CloseWindowAfterFrames(startedAt + 100000);  // a safety net only
  RunOuterLoop();
  platform_test::SetFrameHook(nullptr);
  FrameStepObserver = nullptr;
  StageEndObserver = nullptr;
  Watch = nullptr;

  // Stages 1, 2 and 3 of the demo, each passed, then the end: no stage 4,
  // no intermission, GameResult 0.
  ASSERT_EQ(watch.stages.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("stage " + std::to_string(i + 1));
    EXPECT_EQ(watch.stages[i].stage, i + 1);
    EXPECT_EQ(watch.stages[i].mode, 3);
    EXPECT_GT(watch.stages[i].lives, 0);
    EXPECT_EQ(watch.stages[i].next, i < 2 ? i + 2 : 0);
  }
  EXPECT_EQ(watch.stages.back().result, 0);
  EXPECT_EQ(Difficulty, 1);

  // Back to the title: the opening demo and the menu again, with no end
  // screen after the demo's last frame (the idle menu starts the demo again
  // as many frames later as it first did from the loop's start).
  ASSERT_EQ(watch.demoStarts.size(), 2u);
  EXPECT_EQ(watch.demoStarts[1] - watch.stages.back().presentedAtEnd, watch.demoStarts[0] - startedAt);

  // Good to watch: it shoots, it dodges, it takes items, it keeps out of the corners.
  EXPECT_GT(watch.shotsFired, watch.playFrames * 9 / 10);
  EXPECT_LE(watch.hits, 2);
  EXPECT_GT(watch.powerGained + watch.shieldGained, 0);
  EXPECT_LT(watch.cornerFrames, watch.playFrames / 20);
  EXPECT_EQ(watch.pictures.size(), 3u);

  ShutDown();
  flow.Restore();
}
