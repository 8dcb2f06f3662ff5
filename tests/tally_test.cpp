// The stage-end tally: bonuses, the extend rule, the stage-select limit and
// its file, the SHOT skip, and StageEndCounter through a real stage's frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "core/loops.h"
#include "core/record_files.h"
#include "core/sound.h"
#include "core/startup.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "playfield/draw_stage.h"
#include "tests/draw_support.h"

namespace {

// Starts each test on the tally's first frame: boss beaten, counter at 201, Normal difficulty.
// Every DrawStage call then runs one tally frame, and the tests change only the fields they are
// about.
class Tally : public drawtest::Screen {
 protected:
  void SetUp() override {
    drawtest::Screen::SetUp();
    CreateRecordFolders();
    drawtest::PrepareStage(3);
    Difficulty = 1;
    Score = 1000;
    ExtendProgress = 0;
    ExtendsLeft = 3;
    BossStatus = -1;
    BossTimer = 2550;  // 26 time units
    Shield = 2;
    Player.hitPoints = 2;
    StageEndCounter = 201;
    // The limits are global and outlive a test, so they are kept here and put back in TearDown.
    for (int d = 0; d < 4; ++d) savedLimits[d] = StageSelectLimit[d];
  }
  void TearDown() override {
    for (int d = 0; d < 4; ++d) StageSelectLimit[d] = savedLimits[d];  // the tally raises them
    drawtest::Screen::TearDown();
  }
  int32_t savedLimits[4] = {};
  // Tally frames until the counter has passed `last`.
  void RunTo(int32_t last) {
    while (StageEndCounter <= last) DrawStage();
  }
};

// Points paid for each time unit, shield and life, and the score step that earns an extend.
struct Units {
  int32_t time, shield, life, extend;
};
// One row per difficulty d, each column growing with d + 3: the time unit is 1500 * (d + 3), so
// 4500 at 0 and 6000 at 1.
const Units UnitsOf[4] = {{4500, 15000, 30000, 750000},
                          {6000, 20000, 40000, 1000000},
                          {7500, 25000, 50000, 1250000},
                          {9000, 30000, 60000, 1500000}};

TEST_F(Tally, AClearedStagePaysTimeAndShieldBonusesOnceAtItsFirstFrame) {
  for (int d = 0; d < 4; ++d) {
    Difficulty = d;
    Score = 1000;
    ExtendProgress = 0;
    StageEndCounter = 201;
    DrawStage();
    // At difficulty 1 this is 26 * 6000 + 2 * 20000 = 196000. In every row the bonus stays below
    // the extend step, so ExtendProgress ends up holding exactly the bonus.
    const int32_t bonus = 26 * UnitsOf[d].time + 2 * UnitsOf[d].shield;
    EXPECT_EQ(Score, 1000 + bonus) << "difficulty " << d;
    EXPECT_EQ(ExtendProgress, bonus) << "through AddScore";
    EXPECT_EQ(StageEndCounter, 202);
    RunTo(400);
    EXPECT_EQ(Score, 1000 + bonus) << "paid once";
  }
}

// The time, shield and life bonuses go straight into Score here, past AddScore and its extend
// count.
TEST_F(Tally, TheLastStageAddsTheLifeBonusDirectlyWithoutAnExtend) {
  Stage = 7;
  for (int d = 0; d < 4; ++d) {
    Difficulty = d;
    Score = 1000;
    Player.hitPoints = 2;
    ExtendsLeft = 3;
    // One point short of the step: if even one bonus went through AddScore, the progress and the
    // lives checked below would change.
    ExtendProgress = UnitsOf[d].extend - 1;  // any AddScore would extend
    StageEndCounter = 201;
    DrawStage();
    EXPECT_EQ(Score, 1000 + 26 * UnitsOf[d].time + 2 * UnitsOf[d].shield + 2 * UnitsOf[d].life)
        << "difficulty " << d;
    EXPECT_EQ(ExtendProgress, UnitsOf[d].extend - 1);
    EXPECT_EQ(Player.hitPoints, 2);
  }
  // One point below the cap, so any bonus at all would pass it.
  Score = 99999998;
  StageEndCounter = 201;
  DrawStage();
  EXPECT_EQ(Score, 99999999) << "capped";
}

// The counterpart of the last stage: progress 999999 plus the bonus of 196000 crosses the step of
// 1000000, which turns one of the extends left into a life.
TEST_F(Tally, AnEarlierStageCanGiveAnExtendThroughAddScore) {
  ExtendProgress = UnitsOf[1].extend - 1;
  DrawStage();
  EXPECT_EQ(Player.hitPoints, 3);
  EXPECT_EQ(ExtendsLeft, 2);
}

TEST_F(Tally, ATimeOverPaysNothingAndStillRaisesTheLimit) {
  // A zero timer marks the time over. Shield is still 2 from SetUp, so an unchanged score shows
  // that the shield bonus is withheld too.
  BossTimer = 0;
  StageSelectLimit[1] = 1;
  DrawStage();
  EXPECT_EQ(Score, 1000);
  EXPECT_EQ(ExtendProgress, 0);
  EXPECT_EQ(StageSelectLimit[1], 4);
  EXPECT_EQ(testsupport::ReadFile("option/start1.dat"), "4");
  EXPECT_EQ(StageEndCounter, 202);
  RunTo(600);
  EXPECT_EQ(Score, 1000);
}

// In modes 0 and 2 the limit becomes stage + 1 if that is higher than before and not beyond
// lastStage. Stage 3 turns 1 into 4 but leaves 5 alone; stage 6 with a last stage of 6 changes
// nothing.
TEST_F(Tally, TheStageSelectLimitIsRaisedOnceWithinTheGamesStagesAndNotInReplays) {
  struct Case {
    int mode, stage, lastStage, before, after;
  } cases[] = {
      {0, 3, 7, 1, 4}, {2, 3, 6, 1, 4},  // normal play and stage select
      {0, 3, 7, 5, 5},                   // never lowered
      {2, 6, 6, 1, 1},                   // stage select ends at 6: nothing beyond
      {0, 7, 7, 1, 1},                   // after the last stage
      {1, 3, 7, 1, 1}, {3, 3, 7, 1, 1},  // replay and attract demo
  };
  for (const Case& c : cases) {
    // A file left by the case before would look like a write by this one.
    std::remove("option/start1.dat");
    GameMode = c.mode;
    Stage = c.stage;
    LastStage = c.lastStage;
    StageSelectLimit[1] = c.before;
    StageEndCounter = 201;
    DrawStage();
    EXPECT_EQ(StageSelectLimit[1], c.after) << "mode " << c.mode << " stage " << c.stage;
    const bool raised = c.after != c.before;
    EXPECT_EQ(testsupport::FileExists("option/start1.dat"), raised) << "mode " << c.mode;
    if (raised) {
      EXPECT_EQ(testsupport::ReadFile("option/start1.dat"), std::to_string(c.after));
      // With the file gone, a second write during the remaining frames would bring it back.
      std::remove("option/start1.dat");
      RunTo(600);
      EXPECT_FALSE(testsupport::FileExists("option/start1.dat")) << "written once";
    }
  }
}

TEST_F(Tally, AFreshShotSkipsToTheEndAndAShotHeldSincePlayMustBePressedAgain) {
  platform_test::SetKey(KeyBindings[KeyShot], true);  // held since play
  RunTo(229);
  EXPECT_EQ(StageEndCounter, 230) << "no skip while held";
  platform_test::SetKey(KeyBindings[KeyShot], false);
  // One frame with the key up is needed for the tally to see the release; only then does the next
  // press count as fresh.
  DrawStage();
  EXPECT_EQ(StageEndCounter, 231);
  platform_test::SetKey(KeyBindings[KeyShot], true);
  DrawStage();
  EXPECT_EQ(StageEndCounter, 599) << "598, then the frame's own count";
  DrawStage();
  DrawStage();
  EXPECT_EQ(StageEndCounter, 601) << "the stage is left after the third frame from the press";

  // A press before 221 does not count either.
  StageEndCounter = 201;
  platform_test::SetKey(KeyBindings[KeyShot], false);
  // Stops at counter 211, so the press below falls before 221. Since the key then stays down, it
  // counts as held when 221 is reached, and the counter runs on by single steps.
  RunTo(210);
  platform_test::SetKey(KeyBindings[KeyShot], true);
  RunTo(230);
  EXPECT_EQ(StageEndCounter, 231);
}

TEST_F(Tally, ReplaysAndTheDemoSkipFrom221To498OnTheirOwn) {
  for (int mode : {1, 3}) {
    GameMode = mode;
    StageEndCounter = 201;
    std::vector<int32_t> seen;
    // Records the counter before each frame. The frame that starts at 221 sets 498 and adds its
    // own count, so the next entry is 499 and 498 is never seen.
    while (StageEndCounter <= 600) {
      seen.push_back(StageEndCounter);
      DrawStage();
    }
    ASSERT_EQ(seen.size(), 20u + 1 + 102) << "201..220, 221 (made 498), 499..600";
    EXPECT_EQ(seen[20], 221);
    EXPECT_EQ(seen[21], 499);
  }
}

// --- through the frame loop ------------------------------------------------------

struct LoopWatch {
  // Filled by ObserveLoop while the real stage loop runs, and checked once the loop has returned.
  int beatenAt = -1;  // StageFrame at which the boss is beaten
  std::vector<int32_t> counters;      // StageEndCounter after each drawn frame of stage 1
  std::vector<uint64_t> drawCalls;    // draw calls of each of those frames
  // StageEndCounter at each frame start. The checks pair it with counters and drawCalls by index,
  // so every frame start has to be followed by a stage draw.
  std::vector<int32_t> counterBefore;
  uint64_t callsAtStart = 0;
  // 99 means not sampled yet; it must be a value that BossStatus does not take.
  int32_t bossStatusAfterBeaten = 99;
  int32_t musicAfterBeaten = 0;
  bool fileLeftAfter201 = false;
  int litInPlay = -1, litInTally = -1;  // lit pixels of the status panel's band
  int framesOfStage2 = 0;
};
// The observer receives nothing but the step, so it finds its record through this pointer. It must
// be set before the observer is installed and stay valid until the observer is removed.
LoopWatch* Watch = nullptr;

// Runs between the steps of the frame loop. In stage 1 it beats the boss and takes samples; in
// stage 2 it only counts frames and then ends the game.
void ObserveLoop(FrameStep step) {
  LoopWatch& w = *Watch;
  if (Stage == 2) {
    // The reset key is what makes RunStageLoop return, after two full frames have shown that the
    // next stage runs.
    if (step == StepEndFrame && ++w.framesOfStage2 == 2) {
      platform_test::SetKey(KeyBindings[KeyReset], true);
    }
    return;
  }
  if (step == StepFrameStart) {
    InvulnerableTimer = 250;  // nothing may hurt the robot here
    // The wait for BossStatus 10 means no boss is up yet, so beating it here cuts the stage short.
    // The draw of the same frame turns 0 into -1 and starts the counter.
    if (StageFrame == 300 && BossStatus == 10) {
      BossStatus = 0;  // as the dying boss body does
      w.beatenAt = StageFrame;
    }
    w.counterBefore.push_back(StageEndCounter);
    w.callsAtStart = platform_test::DrawCallCount();
  }
  if (step == StepDrawStage) {
    w.counters.push_back(StageEndCounter);
    w.drawCalls.push_back(platform_test::DrawCallCount() - w.callsAtStart);
    // Takes only the first draw after the boss is beaten, as later frames no longer hold 99.
    if (w.beatenAt >= 0 && w.bossStatusAfterBeaten == 99) {
      w.bossStatusAfterBeaten = BossStatus;
      w.musicAfterBeaten = MusicHandles[0];
    }
    const int32_t before = w.counterBefore.back();
    // 200 is the last frame drawn as play, and 250 lies well inside the tally.
    if (before == 200 || before == 250) {
      const std::vector<uint32_t> p = platform_test::DrawScreenPixels();
      int lit = 0;
      // Starts at row 410, the band of the status panel, and masks off the top byte so that only
      // colour counts as lit.
      for (size_t i = 410 * 640; i < p.size(); ++i) lit += (p[i] & 0xFFFFFF) != 0;
      (before == 200 ? w.litInPlay : w.litInTally) = lit;
    }
    // The frame that began at 201 has just written the file. Deleting it now means that any file
    // found later was written again, and |= keeps that finding.
    if (StageEndCounter == 202) std::remove("option/start1.dat");
    if (StageEndCounter > 202) w.fileLeftAfter201 |= testsupport::FileExists("option/start1.dat");
  }
}

TEST(TallyInPlay, StageEndCounterRunsFromTheBeatenBossTo601AndOnlyTheTallyIsDrawnFrom201) {
  testsupport::GameFolder folder(true);
  ASSERT_TRUE(testsupport::StartHeadless());
  LoopWatch watch;
  Watch = &watch;
  FrameStepObserver = ObserveLoop;
  platform_test::CloseWindowAfterFrames(5000);  // a safety net only

  Difficulty = 1;
  GameMode = 0;
  Stage = 1;
  LastStage = 7;
  SetUpGame();
  RunStageLoop();
  FrameStepObserver = nullptr;
  Watch = nullptr;

  ASSERT_GE(watch.beatenAt, 0);
  EXPECT_EQ(watch.bossStatusAfterBeaten, -1);
  EXPECT_EQ(watch.musicAfterBeaten, -1) << "the silent music set";

  // From the frame of the beaten boss: 1, 2, ..., 601, one per drawn frame.
  size_t first = 0;
  while (first < watch.counters.size() && watch.counters[first] == 0) ++first;
  // The counter is 0 until the boss is beaten, so the entries from the first non-zero one on must
  // be exactly 1 to 601.
  ASSERT_EQ(watch.counters.size() - first, 601u);
  for (size_t i = first; i < watch.counters.size(); ++i) {
    ASSERT_EQ(watch.counters[i], static_cast<int32_t>(i - first + 1)) << "frame " << i;
  }
  // A play frame draws the whole field with the status panel; a tally frame
  // only its texts ("STAGE CLEARED" alone up to 209).
  for (size_t i = first; i < watch.counters.size(); ++i) {
    const int32_t before = watch.counterBefore[i];
    if (before > 200 && before < 210) {
      // 13 is the length of "STAGE CLEARED" with its space, one draw call per character.
      EXPECT_EQ(watch.drawCalls[i], 13u) << "counter " << before;
    }
  }
  EXPECT_GT(watch.litInPlay, 10000) << "the status panel at counter 200";
  EXPECT_EQ(watch.litInTally, 0) << "nothing but the tally's texts at counter 250";
  EXPECT_EQ(StageSelectLimit[1], 2);
  EXPECT_FALSE(watch.fileLeftAfter201) << "the limit file is written once, at 201";
  EXPECT_EQ(watch.framesOfStage2, 2) << "the next stage began";
  ShutDown();
}

TEST(TallyInPlay, TheLastStagesTallyWithAllThreeBonusesAsAPicture) {
  testsupport::GameFolder folder(true);
  ASSERT_TRUE(testsupport::StartHeadless());
  drawtest::PrepareStage(7);
  BossStatus = -1;
  BossTimer = 2550;
  Shield = 2;
  Player.hitPoints = 3;
  Score = 4000000;
  StageEndCounter = 201;
  while (StageEndCounter < 260) {
    // The tally draws only its texts, so without clearing, those of earlier frames would stay in
    // the picture.
    ClearDrawScreen();
    DrawStage();
  }
  ScreenFlip();
  EXPECT_TRUE(platform_test::SaveLastFramePng(testsupport::ArtifactPath("tally.png")));
  // 156000 for time, 40000 for shields and 120000 for lives, which makes 4316000.
  EXPECT_EQ(Score, 4000000 + 26 * 6000 + 2 * 20000 + 3 * 40000);
  // Lines of text down to the life bonus at y 242, nothing below.
  const std::vector<uint32_t> p = platform_test::LastFramePixels();
  // Counts the pixels of a row that are not black, so text is found whatever its colour.
  auto litRow = [&p](int y) {
    int n = 0;
    for (int x = 0; x < 640; ++x) n += (p[static_cast<size_t>(y) * 640 + x] & 0xFFFFFF) != 0;
    return n;
  };
  for (int y : {48, 84, 114, 154, 184, 224, 254}) EXPECT_GT(litRow(y), 0) << "row " << y;
  for (int y = 280; y < 480; ++y) ASSERT_EQ(litRow(y), 0) << "row " << y;
  ShutDown();
}

}  // namespace
