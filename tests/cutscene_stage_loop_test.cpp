// Where the game's loops play the cut scenes: the intermission between
// stages 4 and 5 in every mode that gets there, the ending after a full
// clear in normal play only. Each stage is passed in its first frame, as
// the end of its tally would pass it.
#include <gtest/gtest.h>

#include <string>

#include "core/globals.h"
#include "core/loops.h"
#include "core/startup.h"
#include "frontend/cutscenes.h"
#include "platform/PlatformTest.h"
#include "tests/cutscene_support.h"
#include "tests/test_support.h"

namespace {

struct Game {
  std::string events;  // stages as they start, I and E as the scenes start
  int intermissionFrames = 0, endingFrames = 0;
  int gameOverAt = 0;  // the stage in which the last life is lost, or 0
  bool inStage = false;
};
Game* Current = nullptr;

void Add(Game& g, const std::string& event) { g.events += (g.events.empty() ? "" : " ") + event; }

void ObserveStep(FrameStep step) {
  Game& g = *Current;
  if (step == StepFrameStart) {
    if (!g.inStage) Add(g, std::to_string(Stage));
    g.inStage = true;
    if (Stage != g.gameOverAt) StageEndCounter = 601;
  } else if (step == StepUpdatePlayer && Stage == g.gameOverAt) {
    // As the death sequence of the last life ends the game.
    Stage = 0;
    GameResult = 1;
    LeaveStage = 1;
  }
}

void ObserveStageEnd() { Current->inStage = false; }

class CutsceneStageLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartHeadless());
    platform_test::SetRasterize(false);
    FrameStepObserver = ObserveStep;
    StageEndObserver = ObserveStageEnd;
  }
  void TearDown() override {
    FrameStepObserver = nullptr;
    StageEndObserver = nullptr;
    Current = nullptr;
    platform_test::SetFrameHook(nullptr);
    platform_test::ReleaseAll();
    platform_test::SetRasterize(true);
    ShutDown();
    flow.Restore();
  }

  // One game as the outer loop plays it, SHOT held from its start: through
  // the stages, the scenes and 5200 frames of the end screens, then tapped
  // to get past what waits for a press.
  void Play(Game& game, int mode, int firstStage) {
    Current = &game;
    cutscenetest::SceneWatch watch([&game](CutsceneId id, int t, const CutsceneActorList*, const CutsceneActorList*) {
      const bool intermission = id == CutsceneId::Intermission;
      if (t == 0) Add(game, intermission ? "I" : "E");
      (intermission ? game.intermissionFrames : game.endingFrames) += 1;
    });
    platform_test::SetKey(KeyBindings[KeyShot], true);
    GameMode = mode;
    Stage = firstStage;
    LastStage = mode == 2 ? 6 : 7;
    SetUpGame();
    RunStageLoop();
    const int base = platform_test::PresentedFrames();
    platform_test::SetFrameHook([base](int frame) {
      const int n = frame - base;
      if (n >= 5200) platform_test::SetKey(KeyBindings[KeyShot], n % 2 == 1);
    });
    EndGame();
    platform_test::SetFrameHook(nullptr);
    platform_test::ReleaseAll();
  }

  testsupport::SavedFlow flow;
  testsupport::GameFolder folder{false};
};

}  // namespace

TEST_F(CutsceneStageLoop, TheIntermissionFollowsStageFourInEveryModeButTheDemoAndTheEndingOnlyANormalClear) {
  struct Case {
    const char* name;
    int mode, first, gameOverAt;
    const char* events;
    int result;
  };
  const Case cases[] = {
      {"normal play", 0, 1, 0, "1 2 3 4 I 5 6 7 E", 2},
      {"playback", 1, 1, 0, "1 2 3 4 I 5 6 7", 2},
      {"stage select", 2, 3, 0, "3 4 I 5 6", 2},
      {"stage select from stage 5", 2, 5, 0, "5 6", 2},
      {"attract demo", 3, 1, 0, "1 2 3", 0},
      {"normal play, game over in stage 6", 0, 1, 6, "1 2 3 4 I 5 6", 1},
      {"normal play, game over in stage 4", 0, 1, 4, "1 2 3 4", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    game.gameOverAt = c.gameOverAt;
    Play(game, c.mode, c.first);
    EXPECT_EQ(game.events, c.events);
    EXPECT_EQ(GameResult, c.result);
    // Played whole: SHOT held from the stage skips neither.
    const std::string events = c.events;
    EXPECT_EQ(game.intermissionFrames, events.find('I') != std::string::npos ? 3201 : 0);
    EXPECT_EQ(game.endingFrames, events.find('E') != std::string::npos ? 5101 : 0);
  }
}

TEST_F(CutsceneStageLoop, AWindowClosedDuringASceneEndsTheGameThere) {
  struct Case {
    const char* name;
    bool inEnding;
    const char* events;
  };
  for (const Case& c : {Case{"in the intermission", false, "1 2 3 4 I"}, Case{"in the ending", true, "1 2 3 4 I 5 6 7 E"}}) {
    SCOPED_TRACE(c.name);
    Game game;
    Current = &game;
    int closeAt = -1;  // the frames presented when the window closes
    cutscenetest::SceneWatch watch([&](CutsceneId id, int t, const CutsceneActorList*, const CutsceneActorList*) {
      if (t == 0) Add(game, id == CutsceneId::Intermission ? "I" : "E");
      if (t == 100 && (id == CutsceneId::Ending) == c.inEnding) {
        closeAt = platform_test::PresentedFrames() + 1;
        platform_test::CloseWindowAfterFrames(closeAt);
      }
    });
    GameMode = 0;
    Stage = 1;
    LastStage = 7;
    WindowClosed = 0;
    SetUpGame();
    RunStageLoop();
    EndGame();
    EXPECT_EQ(game.events, c.events);
    EXPECT_EQ(WindowClosed, 1);
    EXPECT_EQ(platform_test::PresentedFrames(), closeAt) << "nothing after the scene: no stage, no result screen";
    // A closed window stays closed: the next case starts a new program.
    flow.Restore();
    ShutDown();
    ASSERT_TRUE(testsupport::StartHeadless());
    platform_test::SetRasterize(false);
  }
}
