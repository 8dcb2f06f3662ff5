/*
 * Drives the game's stage loop headless and checks the order of a frame's steps, the run of stages
 * and the ways a game ends. The fixture installs ObserveStep as the frame-step observer; it
 * records the step in the fixture's Watch and then calls the test's onStep, which changes globals
 * or keys between two steps. PlayGame carries one game from set-up through the stage loop to the
 * end screens, after which the test compares what was recorded. All of this runs on global state,
 * so Current has to be set before the observer is installed and stay set until it is taken out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/loops.h"
#include "core/random.h"
#include "core/startup.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/test_support.h"

namespace {

// Everything a test wants to see of the frames of a game.
struct Watch {
  std::vector<FrameStep> steps;
  std::vector<int> stagesEntered;  // Stage at the first frame of each stage
  // Works as a latch, not a counter: -1 once this frame's stage entry is recorded, 0 again after
  // StepEndFrame.
  int frameInStage = 0;
  std::function<void(FrameStep)> onStep;
};
// ObserveStep reaches the running test's Watch through this pointer and dereferences it unchecked.
Watch* Current = nullptr;

void ObserveStep(FrameStep step) {
  Watch& w = *Current;
  w.steps.push_back(step);
  if (step == StepFrameStart) {
    if (StageFrame == 0 && w.frameInStage != -1) {
      w.stagesEntered.push_back(Stage);
      w.frameInStage = -1;
    }
  }
  if (step == StepEndFrame) w.frameInStage = 0;
  // Runs last, so the test's hook finds its own step already in steps and may change globals
  // before the loop goes on.
  if (w.onStep) w.onStep(step);
}

class Loops : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failure here returns before the observer is installed; gtest then skips the test body but
    // still runs TearDown.
    ASSERT_TRUE(testsupport::StartHeadless());
    Current = &watch;
    FrameStepObserver = ObserveStep;
  }
  void TearDown() override {
    // The observer goes first, so that no step can reach ObserveStep once Current is null.
    FrameStepObserver = nullptr;
    Current = nullptr;
    platform_test::SetFrameHook(nullptr);
    ShutDown();
  }

  // One game from set-up to its end, as the outer loop runs it.
  void PlayGame(int mode, int firstStage) {
    GameMode = mode;
    Stage = firstStage;
    LastStage = (mode == 2) ? 6 : 7;
    SetUpGame();
    // The key-tapping hook is installed after this returns, so its SHOT presses reach the end
    // screens and not the stages.
    RunStageLoop();
    // The end screens wait for the player: SHOT tapped every other frame
    // declines the replay and closes the emblem screen.
    platform_test::SetFrameHook(
        [](int frame) { platform_test::SetKey(KeyBindings[KeyShot], frame % 2 == 1); });
    EndGame();
    platform_test::SetFrameHook(nullptr);
    // The last hooked frame may have been odd and left SHOT down, which would carry over into the
    // next PlayGame of the same test.
    platform_test::SetKey(KeyBindings[KeyShot], false);
  }

  // As a member it is built before SetUp and destroyed after TearDown, so it still exists while
  // ShutDown runs.
  testsupport::GameFolder folder{false};
  Watch watch;
};

// Frames count from 0 over the whole recording, across stages. A frame that was never reached
// gives an empty vector, so check for that before calling back().
std::vector<FrameStep> StepsOfFrame(const std::vector<FrameStep>& all, int frame) {
  std::vector<FrameStep> out;
  int n = -1;
  for (FrameStep s : all) {
    if (s == StepFrameStart) ++n;
    if (n == frame) out.push_back(s);
    if (n > frame) break;
  }
  return out;
}

}  // namespace

TEST_F(Loops, AFrameRunsItsStepsInOrderAndResetAbandonsTheGame) {
  int frames = 0;
  watch.onStep = [&](FrameStep s) {
    // RESET goes down inside the fifth StepEndFrame; frames staying at 5 shows that no sixth frame
    // was run.
    if (s == StepEndFrame && ++frames == 5) platform_test::SetKey(KeyBindings[KeyReset], true);
  };
  PlayGame(0, 1);
  const std::vector<FrameStep> expected = {StepFrameStart, StepUpdatePlayer, StepManagers,
                                           StepControllers, StepBossCue, StepTimers,
                                           StepDrawStage, StepEndFrame};
  EXPECT_EQ(StepsOfFrame(watch.steps, 0), expected);
  EXPECT_EQ(StepsOfFrame(watch.steps, 4), expected);
  EXPECT_EQ(frames, 5) << "RESET ends the stage in the frame it is seen";
  EXPECT_EQ(Stage, 0);
  EXPECT_EQ(GameResult, 0);
  EXPECT_EQ(watch.stagesEntered, std::vector<int>{1});
}

TEST_F(Loops, TheFrameInWhichTheGameEndsIsNotDrawnButEnds) {
  int frames = 0;
  watch.onStep = [&](FrameStep s) {
    // frames counts finished frames, so 3 means the fourth frame, which StepsOfFrame calls frame
    // 3.
    if (s == StepUpdatePlayer && frames == 3) {  // as the death sequence does
      Stage = 0;
      GameResult = 1;
      LeaveStage = 1;
    }
    if (s == StepEndFrame) ++frames;
  };
  PlayGame(0, 1);
  const std::vector<FrameStep> last = StepsOfFrame(watch.steps, 3);
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(std::count(last.begin(), last.end(), StepDrawStage), 0);
  EXPECT_EQ(last.back(), StepEndFrame);
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(GameResult, 1);
}

TEST_F(Loops, DuringTheTallyOnlyTheDrawingAndTheFrameEndRun) {
  int frames = 0;
  watch.onStep = [&](FrameStep s) {
    if (s == StepFrameStart) {
      EXPECT_EQ(NearestThreatDistance, 640) << "put back in every frame";
      // Set anew in every frame: above 0, so the tally is on, yet not above 600, which would pass
      // the stage.
      StageEndCounter = 300;
    }
    // Spoils the value after the frame-start check, so that the next frame's 640 proves it was put
    // back.
    if (s == StepDrawStage) NearestThreatDistance = 5;
    if (s == StepEndFrame && ++frames == 3) platform_test::SetKey(KeyBindings[KeyReset], true);
  };
  PlayGame(0, 1);
  for (int f = 0; f < 3; ++f) {
    EXPECT_EQ(StepsOfFrame(watch.steps, f),
              (std::vector<FrameStep>{StepFrameStart, StepDrawStage, StepEndFrame}));
  }
}

// Passing every stage at once: StageEndCounter above 600 in its first frame.
TEST_F(Loops, StagesFollowEachOtherUntilTheGameIsWonOrTheDemoEnds) {
  watch.onStep = [](FrameStep s) {
    if (s == StepFrameStart) StageEndCounter = 601;
  };
  struct Case {
    int mode, first;
    std::vector<int> stages;
    int result;
  };
  const Case cases[] = {
      {0, 1, {1, 2, 3, 4, 5, 6, 7}, 2},
      {3, 1, {1, 2, 3}, 0},       // the attract demo plays three stages
      {2, 3, {3, 4, 5, 6}, 2},    // stage select ends after stage 6
      {2, 7, {7}, 2},             // unless it began at 7
  };
  for (const Case& c : cases) {
    // One Watch serves all four games, so the stages of the previous case have to be dropped
    // first.
    watch.stagesEntered.clear();
    PlayGame(c.mode, c.first);
    EXPECT_EQ(watch.stagesEntered, c.stages) << "mode " << c.mode << " from stage " << c.first;
    EXPECT_EQ(GameResult, c.result) << "mode " << c.mode;
    EXPECT_EQ(Stage, 0);
  }
}

TEST_F(Loops, TheGeneratorIsReseededAtStagesOneAndFiveOnly) {
  std::vector<uint32_t> stateAtStageStart;
  watch.onStep = [&](FrameStep s) {
    if (s == StepFrameStart) {
      // Read before the Random() call below, so this is the state the loop left at the stage's
      // start.
      if (StageFrame == 0) stateAtStageStart.push_back(RandomState());
      StageFrame = 1;  // the stand-in player update may not count
      Random();  // something draws every frame
      StageEndCounter = 601;
    }
  };
  SetRandomState(777);
  PlayGame(2, 2);  // stage select from stage 2: no reseed until stage 5
  // Stages 2 to 6 give five entries, so index 3 is stage 5 and index 4 is stage 6.
  ASSERT_EQ(stateAtStageStart.size(), 5u);
  EXPECT_NE(stateAtStageStart[0], 1u);
  EXPECT_EQ(stateAtStageStart[3], 1u) << "stage 5 starts from the seed";
  EXPECT_NE(stateAtStageStart[4], 1u);
}

TEST_F(Loops, AShotHeldWhenAPlaybackStageStartsMustBePressedAgainToAbandon) {
  platform_test::SetKey(KeyBindings[KeyShot], true);
  int frames = 0;
  int abandonedAt = -1;
  watch.onStep = [&](FrameStep s) {
    if (s != StepEndFrame) return;
    ++frames;
    // SHOT is held through frame 10, released at its end and pressed again at the end of frame 12,
    // where the game must stop.
    if (frames == 10) platform_test::SetKey(KeyBindings[KeyShot], false);
    if (frames == 12) platform_test::SetKey(KeyBindings[KeyShot], true);
    // Ends the run by RESET if the second press did not, so a failure shows as a wrong abandonedAt
    // instead of an endless loop.
    if (frames > 30) platform_test::SetKey(KeyBindings[KeyReset], true);
    abandonedAt = frames;
  };
  PlayGame(1, 1);
  EXPECT_EQ(abandonedAt, 12);
  EXPECT_EQ(GameResult, 0);
}

// The timers step of the real frame loop, one case a frame: each case is set
// just before the step (after the boss cue) and read just after it.
TEST_F(Loops, TheBossTimerCountsOnlyWhileABossIsUpAndTheStageGoesOn) {
  struct Case {
    int32_t bossStatus, stageEndCounter, before, after;
  };
  const Case cases[] = {
      {9, 0, 5000, 4999}, {1, 0, 100, 99},  // a boss is up
      {9, 0, 1, 0},       {9, 0, 0, 0},     // down to 0 and no further
      {10, 0, 5000, 5000},                  // not yet
      {0, 0, 100, 100},   {-1, 0, 100, 100},  // beaten
      {9, 1, 100, 100},                       // the stage is ending
  };
  size_t next = 0;
  std::vector<int32_t> after;
  watch.onStep = [&](FrameStep s) {
    // The bound on next keeps later steps from reading past the table once the last case is done.
    if (s == StepBossCue && next < std::size(cases)) {
      BossStatus = cases[next].bossStatus;
      StageEndCounter = cases[next].stageEndCounter;
      BossTimer = cases[next].before;
    }
    if (s == StepTimers && next < std::size(cases)) {
      after.push_back(BossTimer);
      // StageEndCounter must also return to 0: while it is set, a frame skips the boss cue and
      // timers steps, and the next case would never be loaded.
      BossStatus = 10;  // nothing for the drawing to act on
      StageEndCounter = 0;
      if (++next == std::size(cases)) platform_test::SetKey(KeyBindings[KeyReset], true);
    }
  };
  PlayGame(0, 1);
  ASSERT_EQ(after.size(), std::size(cases));
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], cases[i].after) << "case " << i;
}

TEST_F(Loops, TheHazardCircleGrowsToItsCapAndStrikesAPlayerInsideItEveryFrame) {
  // The player at its start, (-240, 0) px: screen (80, 224).
  struct Case {
    const char* what;
    int32_t centreX, centreY, radius, radiusAfter;
    bool hits;
    int32_t invulnerable = 0, lives = 3, playerX = -240 * Px;
  };
  // The radius grows by 16 up to 2400 before the test for a hit, and a distance equal to the
  // radius misses: from x 80, a centre at 96 is 16 away and misses, one at 95 is 15 away and hits.
  // In the last case, rounding -10.5 down to -11 would give 15 and a hit.
  const Case cases[] = {
      {"no circle", 10000, 10000, 50, 50, false},
      {"grows over the player", 80, 224, 0, 16, true},
      {"strikes whatever the invulnerability", 80, 224, 16, 32, true, 150},
      {"the rim is outside", 96, 224, 0, 16, false},
      {"just inside the rim", 95, 224, 0, 16, true},
      {"far away", 600, 20, 0, 16, false},
      {"reaches its cap", 600, 20, 2390, 2400, true},
      {"stays at its cap", 600, 20, 2400, 2400, true},
      {"a player without lives is left alone", 80, 224, 0, 16, false, 0, 0},
      // Screen x -10.5 px counts as -10 (toward zero), 16 px from the centre.
      {"positions round toward zero", -26, 224, 0, 16, false, 0, 3, -330 * Px - 512},
  };
  size_t next = 0;
  struct Seen {
    int32_t radius, hits;
  };
  std::vector<Seen> seen;
  int32_t hitsBefore = 0;
  watch.onStep = [&](FrameStep s) {
    if (s == StepBossCue && next < std::size(cases)) {
      const Case& c = cases[next];
      HazardCircle = {c.centreX, c.centreY, c.radius};
      InvulnerableTimer = c.invulnerable;
      Player.hitPoints = c.lives;
      Player.posX = c.playerX;
      Player.posY = 0;
      // Shield and DeathTimer start from 0 in each case, so an earlier strike cannot alter how
      // this one lands.
      Shield = 0;
      DeathTimer = 0;
      hitsBefore = HitCount;
    }
    if (s == StepTimers && next < std::size(cases)) {
      seen.push_back({HazardCircle.radius, HitCount - hitsBefore});
      // A centre of 10000 switches the circle off, as the first case shows, and the player gets
      // lives and place back before the frame is drawn.
      HazardCircle = {10000, 10000, 0};
      Player.hitPoints = 3;
      DeathTimer = 0;
      Player.posX = -240 * Px;
      if (++next == std::size(cases)) platform_test::SetKey(KeyBindings[KeyReset], true);
    }
  };
  PlayGame(0, 1);
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(seen[i].radius, cases[i].radiusAfter);
    EXPECT_EQ(seen[i].hits, cases[i].hits ? 1 : 0);
  }
}

TEST(Program, AClosedWindowEndsTheProgramAndWritesTheBindingFiles) {
  // WinMain does its own start-up, so this test does without the Loops fixture and puts the saved
  // state back itself at the end.
  const testsupport::SavedFlow flow;
  testsupport::GameFolder folder(false);
  testsupport::UseHeadlessPlatform();
  // The closed window is what makes WinMain return; no key is pressed in this test.
  platform_test::CloseWindowAfterFrames(40);
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
  EXPECT_EQ(platform_test::LastMessageBoxCaption(), "SCREEN MODE");
  const char* const expected[9][2] = {
      {"Option/confKey0.dat", "30\n"}, {"Option/confKey1.dat", "32\n"},
      {"Option/confKey2.dat", "17\n"}, {"Option/confKey3.dat", "31\n"},
      {"Option/confKey4.dat", "44\n"}, {"Option/confKey5.dat", "45\n"},
      {"Option/confKey6.dat", "19\n"}, {"Option/confPad0.dat", "4\n"},
      {"Option/confPad1.dat", "6\n"}};
  for (const auto& e : expected) EXPECT_EQ(testsupport::ReadFile(e[0]), e[1]) << e[0];
  EXPECT_FALSE(testsupport::FileExists("option/score1.dat")) << "an unfinished game writes no score";
  flow.Restore();
}
