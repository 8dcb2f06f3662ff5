// A whole game headless and undrawn, stages 1 to 7 through the game's own
// loops in normal play: a robot that fires in bursts, lets its charge go and
// sweeps its height, kept from harm, flies every stage to its end, sits
// through the intermission before stage 5 and beats the final boss, so the
// game ends as a clear. Its replay, played back with the same protection,
// plays the same game stage by stage.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/globals.h"
#include "frontend/cutscenes.h"
#include "platform/PlatformTest.h"
#include "tests/cutscene_support.h"
#include "tests/test_support.h"
#include "tools/replay/replay_check.h"

namespace {

// Fire for 120 frames of every 200 and let the charge go at the end; drift
// up and down slowly so that what comes at other heights is met too, but
// hold the height in stage 7, where the final boss keeps to it.
int32_t Pilot(int64_t) {
  const int32_t f = StageFrame;
  int32_t flags = 0;
  if (f % 200 < 120) flags |= ActionShot;
  if (f % 200 >= 190) flags |= ActionCharge;
  const int32_t phase = Stage == 7 ? 0 : (f / 240) % 4;
  if (phase == 1 && f % 3 == 0) flags |= ActionUp;
  if (phase == 3 && f % 3 == 0) flags |= ActionDown;
  return flags;
}

class WholeGame : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(replaycheck::StartHeadlessGame(false)); }
  void TearDown() override {
    replaycheck::ShutDownGame();
    platform_test::SetRasterize(true);
    flow_.Restore();
  }
  static replaycheck::Options Protected() {
    replaycheck::Options options;
    options.difficulty = 1;
    options.maxFrames = 200000;
    options.onFrame = [](int64_t) { InvulnerableTimer = 2; };
    return options;
  }
  testsupport::GameFolder folder_{true};
  testsupport::SavedFlow flow_;
};

}  // namespace

TEST_F(WholeGame, StagesOneToSevenEndAsAClearAndItsReplayPlaysTheSameGame) {
  const replaycheck::Options options = Protected();
  // The cut scenes each run meets, by the stage that follows them, and their frames.
  std::vector<int32_t> scenes;
  int sceneFrames = 0;
  cutscenetest::SceneWatch watch([&](CutsceneId id, int t, const CutsceneActorList*, const CutsceneActorList*) {
    if (t == 0) scenes.push_back(id == CutsceneId::Intermission ? Stage : -Stage);
    ++sceneFrames;
  });
  const replaycheck::GameRun recorded =
      replaycheck::RecordGame(options, 120, 0, replaycheck::InputScript(Pilot));
  EXPECT_EQ(scenes, std::vector<int32_t>{5}) << "the intermission once, before stage 5";
  EXPECT_EQ(sceneFrames, 3201) << "played whole";
  std::vector<int32_t> stages;
  for (const replaycheck::StageResult& s : recorded.stages) stages.push_back(s.stage);
  EXPECT_EQ(stages, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(recorded.result, 2) << "all stages cleared";
  EXPECT_FALSE(recorded.frameLimit);
  EXPECT_GT(recorded.score, 0);

  scenes.clear();
  sceneFrames = 0;
  const replaycheck::GameRun played = replaycheck::PlayReplay(options);
  EXPECT_EQ(scenes, std::vector<int32_t>{5}) << "a playback shows the intermission too";
  EXPECT_EQ(sceneFrames, 3201);
  ASSERT_EQ(played.stages.size(), recorded.stages.size());
  // (A playback skips each tally by itself, so only the frame counts may differ.)
  for (size_t i = 0; i < recorded.stages.size(); ++i) {
    EXPECT_EQ(played.stages[i].hash, recorded.stages[i].hash) << "stage " << i + 1;
    EXPECT_EQ(played.stages[i].score, recorded.stages[i].score) << "stage " << i + 1;
    EXPECT_EQ(played.stages[i].lives, recorded.stages[i].lives) << "stage " << i + 1;
  }
  EXPECT_EQ(played.result, 2);
  EXPECT_EQ(played.score, recorded.score);
  EXPECT_EQ(played.replayPosition, recorded.replayPosition);
}
