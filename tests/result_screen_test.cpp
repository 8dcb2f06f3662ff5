// The result and new-emblem screens driven headless with scripted keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/font.h"
#include "core/globals.h"
#include "core/replay.h"
#include "core/sound.h"
#include "core/startup.h"
#include "frontend/screens.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/menu_script.h"
#include "tests/test_support.h"

using namespace menutest;
namespace fs = std::filesystem;

namespace {

// Runs the result and new-emblem screens to their end under a key script and checks the length,
// pixels, sounds, records and files they leave. A test sets the game's globals, queues keys and
// callbacks on a KeyScript, then calls Result or Emblems, which return only once the screen has
// ended. Callbacks therefore capture pixels while the screen is still running, and the checks on
// them come afterwards. In these scripts Wait and Tap move the script's clock on (a Tap by four
// frames), while Down leaves it, so Now() read after Down is the frame of that press. Set globals
// after StartHeadless, as SetUp does, and before the screen call.
class EndScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartHeadless());
    GameMode = 0;
    GameResult = 1;
    Difficulty = 1;
    Score = 1234;
    // Kept different from Score, so that swapping the two numbers would change the expected
    // picture.
    HighScores[1] = 50000;
    WeaponChoice = {0, 0, 0, 0};
    HitCount = 0;
  }
  // Runs before the members are destroyed, so the shutdown happens while the folder object still
  // exists.
  void TearDown() override {
    Uninstall();
    ShutDown();
    flow.Restore();
  }
  void Result(KeyScript& script) {
    script.Install();
    ShowResultScreen();
    Uninstall();
  }
  void Emblems(KeyScript& script) {
    script.Install();
    ShowNewEmblems();
    Uninstall();
  }

  testsupport::SavedFlow flow;
  testsupport::GameFolder folder;
};

// The result texts, as the screen draws them.
void DrawResultTexts(const char* heading) {
  // Reads Score, Difficulty and HighScores at the moment it draws, so it has to run while they
  // still hold what the screen is showing.
  DrawFontText(228, 80, heading);
  DrawFontText(156, 128, "HI SCORE");
  DrawFontNumber(282, 128, HighScores[Difficulty], 10);
  DrawFontText(156, 152, "SCORE");
  DrawFontNumber(282, 152, Score, 10);
}

// The error_code overloads make a missing folder count as 0 instead of throwing, which the
// failed-save test needs after it removes replay/normal. Every entry counts, whatever its name, so
// a leftover temporary file would show up in the total.
int FilesIn(const char* folder) {
  int n = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) ++n;
  return n;
}

int ReplayFiles() {
  return FilesIn("replay/easy") + FilesIn("replay/normal") + FilesIn("replay/hard") +
         FilesIn("replay/insane");
}

// The prompt picture covers (115, 275, 402, 89).
bool PromptShown(const std::vector<uint32_t>& frame) { return !BlackRegion(frame, 115, 275, 402, 89); }

}  // namespace

// The clock runs 50, 54 after the tap, 150 for the text-only frame, then 160 and 161 on either
// side of the prompt's appearance, and 200 for the press that leaves. Changing one wait shifts all
// the later captures, which the check that Now() is 200 catches.
TEST_F(EndScreens, AGameOverOffersTheSaveFromFrame160WithDoNotSaveSelected) {
  std::vector<uint32_t> before, at160, at161, expectedTexts, cursorDrawn;
  bool musicPlaying = false;
  KeyScript script;
  script.Wait(50).Tap(KeyZ);  // before the prompt: nothing reads it
  script.Wait(96).Then([&] {
    before = platform_test::LastFramePixels();
    expectedTexts = Drawn([] { DrawResultTexts("GAME OVER"); });
    musicPlaying = platform_test::SoundIsPlaying(MusicHandles[0]);
  });
  script.Wait(10).Then([&] { at160 = platform_test::LastFramePixels(); });
  script.Wait(1).Then([&] {
    at161 = platform_test::LastFramePixels();
    platform_test::SaveLastFramePng(testsupport::ArtifactPath("result_screen_game_over.png"));
    cursorDrawn = Drawn([] { DrawFontText(135, 334, ">"); });
  });
  script.Wait(39).Down(KeyZ);
  const int pressedAt = script.Now();
  Result(script);

  ASSERT_EQ(script.Now(), 200);
  EXPECT_EQ(script.FramesSinceInstall(), pressedAt) << "SHOT on the second answer leaves";
  EXPECT_TRUE(musicPlaying) << "the game-over music plays";
  EXPECT_TRUE(before == expectedTexts) << "GAME OVER, HI SCORE and SCORE, nothing else";
  EXPECT_FALSE(PromptShown(at160));
  EXPECT_TRUE(PromptShown(at161));
  // The cursor stands on the second answer (its glyph drawn over the prompt).
  int glyph = 0, same = 0;
  // Only the glyph's non-black pixels are compared, because the prompt picture shows through the
  // rest of the 24 by 24 cell. The minimum of 20 keeps the match from passing on an empty glyph.
  for (int y = 334; y < 358; ++y)
    for (int x = 135; x < 159; ++x)
      if (cursorDrawn[y * 640 + x] != 0) {
        ++glyph;
        same += at161[y * 640 + x] == cursorDrawn[y * 640 + x];
      }
  EXPECT_GT(glyph, 20);
  EXPECT_EQ(same, glyph);
  EXPECT_EQ(ReplayFiles(), 0) << "not saving writes nothing";
}

TEST_F(EndScreens, SavingWritesTheReplayUnderItsName) {
  WeaponChoice = {1, 2, 3, 0};
  Score = 1234560;
  // A varying pattern, so that a shifted or partly written file would not compare equal.
  for (int i = 0; i < ReplayBufferSize; ++i) ReplayBuffer[i] = static_cast<uint8_t>(i * 13);
  const int moved = platform_test::SoundPlayCount(SoundHandles[7]);
  KeyScript script;
  // The presses fall at frames 165, 169 and 173, after the prompt has appeared. The cursor starts
  // on the second answer, so the first UP moves it to saving and plays the sound; the second finds
  // it already at the top.
  script.Wait(165).Tap(Up).Tap(Up).Tap(KeyZ);
  Result(script);
  EXPECT_EQ(platform_test::SoundPlayCount(SoundHandles[7]) - moved, 1) << "a second UP changes nothing";
  const std::string saved = testsupport::ReadFile("replay/normal/normal_123_001234560.rpy");
  ASSERT_EQ(saved.size(), static_cast<size_t>(ReplayBufferSize));
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), reinterpret_cast<const char*>(ReplayBuffer)));
  EXPECT_EQ(ReplayFiles(), 1);
}

TEST_F(EndScreens, AReplayThatCannotBeSavedSaysSo) {
  // Difficulty 1 saves into replay/normal, so removing that folder makes the save fail.
  fs::remove_all("replay/normal");
  std::vector<uint32_t> shown, expected;
  KeyScript script;
  script.Wait(165).Tap(Up).Down(KeyZ);
  const int pressedAt = script.Now();
  script.Wait(1).Then([&] {
    shown = platform_test::LastFramePixels();
    platform_test::SaveLastFramePng(testsupport::ArtifactPath("result_screen_not_saved.png"));
    expected = Drawn([] {
      DrawFontText(160, 314, "REPLAY NOT SAVED");
      DrawResultTexts("GAME OVER");
    });
  });
  Result(script);
  EXPECT_TRUE(shown == expected) << "the notice in place of the prompt";
  // The press is at frame 169, so the notice is captured at 170 and the screen ends at 289.
  EXPECT_EQ(script.FramesSinceInstall(), pressedAt + 120) << "shown for a moment, then the screen ends";
  EXPECT_EQ(ReplayFiles(), 0);
}

TEST_F(EndScreens, OutsideNormalPlayTheScreenShows320FramesWithoutAPrompt) {
  struct Case {
    int mode, result;
    const char* heading;
  };
  const Case cases[] = {{1, 1, "GAME OVER"}, {2, 2, " THE END "}, {3, 1, "GAME OVER"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    GameMode = c.mode;
    GameResult = c.result;
    std::vector<uint32_t> shown, expected;
    KeyScript script;
    // Presses at 170, 174 and 178 come when normal play would already take an answer. The capture
    // at frame 232 shows that they changed nothing, and the screen still runs to 320.
    script.Wait(170).Tap(Up).Tap(KeyZ).Tap(KeyZ).Wait(50).Then([&] {
      shown = platform_test::LastFramePixels();
      expected = Drawn([&] { DrawResultTexts(c.heading); });
    });
    Result(script);
    EXPECT_EQ(script.FramesSinceInstall(), 320);
    EXPECT_TRUE(shown == expected);
    EXPECT_EQ(ReplayFiles(), 0);
  }
}

TEST_F(EndScreens, AFullClearInNormalPlayRecordsTheClear) {
  struct Case {
    int mode, result, difficulty;
    WeaponChoiceRecord weapons;
    ClearRecord before;
    int score, hits;
    ClearRecord after;
  };
  // Each weapon word holds one decimal digit per weapon: weapon 0 sets the thousands, 1 the
  // hundreds, 2 the tens and 3 the units. In the second case main weapon 2 turns 1001 into 1011,
  // sub weapon 1 turns 1000 into 1100 and charge 1 turns 1 into 101. The first two cases also
  // straddle the limits on difficulty 0: 5499999 points and six hits earn nothing, 5500000 points
  // and five hits earn both.
  const Case cases[] = {
      // Main weapon 2 is the tens digit; one point short of the score emblem, six hits.
      {0, 2, 0, {2, 0, 3, 0}, {0, 0, 0, 0, 0, 0}, 5499999, 6, {1, 10, 1000, 1, 0, 0}},
      {0, 2, 0, {2, 1, 1, 0}, {1, 1001, 1000, 1, 0, 0}, 5500000, 5, {1, 1011, 1100, 101, 1, 1}},
      {0, 2, 3, {3, 3, 3, 0}, {0, 1110, 1110, 1110, 0, 0}, 10000000, 0, {1, 1111, 1111, 1111, 1, 1}},
      // Nothing changes after a game over, or a clear outside normal play.
      {0, 1, 1, {1, 1, 1, 0}, {0, 0, 0, 0, 0, 0}, 9000000, 0, {0, 0, 0, 0, 0, 0}},
      {2, 2, 1, {1, 1, 1, 0}, {0, 0, 0, 0, 0, 0}, 9000000, 0, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + " mode " + std::to_string(c.mode));
    // Emptied before each case, so any record file found afterwards was written by that case.
    for (const auto& e : fs::directory_iterator("option")) fs::remove(e.path());
    GameMode = c.mode;
    GameResult = c.result;
    Difficulty = c.difficulty;
    WeaponChoice = c.weapons;
    ClearRecords[c.difficulty] = c.before;
    Score = c.score;
    HitCount = c.hits;
    KeyScript script;
    // SHOT at 170 takes the preselected second answer in normal play; in mode 2 there is no prompt
    // to answer.
    script.Wait(170).Tap(KeyZ);
    Result(script);
    const ClearRecord& r = ClearRecords[c.difficulty];
    EXPECT_EQ(r.clear, c.after.clear);
    EXPECT_EQ(r.clearMain, c.after.clearMain);
    EXPECT_EQ(r.clearSub, c.after.clearSub);
    EXPECT_EQ(r.clearCharge, c.after.clearCharge);
    EXPECT_EQ(r.clearSc, c.after.clearSc);
    EXPECT_EQ(r.clearDm, c.after.clearDm);
    const bool written = c.mode == 0 && c.result == 2;
    const std::string d = std::to_string(c.difficulty);
    // The files hold the plain decimal number with nothing after it, so clearMain0.dat reads "10"
    // after the first case.
    const std::pair<const char*, int> files[6] = {
        {"clear", r.clear},     {"clearMain", r.clearMain}, {"clearSub", r.clearSub},
        {"clearCharge", r.clearCharge}, {"clearSc", r.clearSc}, {"clearDm", r.clearDm}};
    for (const auto& [name, value] : files) {
      const std::string path = "option/" + std::string(name) + d + ".dat";
      if (written) EXPECT_EQ(testsupport::ReadFile(path), std::to_string(value)) << path;
      else EXPECT_FALSE(testsupport::FileExists(path)) << path;
    }
  }
}

TEST_F(EndScreens, AClosedWindowEndsTheScreenAndTheClearIsStillRecorded) {
  GameResult = 2;
  WeaponChoice = {3, 0, 0, 0};
  // The limit is an absolute count of presented frames, hence the addition to those already shown.
  // The script is empty, so only the closing window can end the screen at frame 10.
  platform_test::CloseWindowAfterFrames(platform_test::PresentedFrames() + 10);
  KeyScript script;
  Result(script);
  EXPECT_EQ(script.FramesSinceInstall(), 10);
  EXPECT_EQ(WindowClosed, 1);
  EXPECT_EQ(testsupport::ReadFile("option/clear1.dat"), "1");
  EXPECT_EQ(testsupport::ReadFile("option/clearMain1.dat"), "1");
}

namespace {

// Whether the emblem picture of kind k and difficulty d stands at (306, y + 6):
// every pixel it covers (it lies over the emblem frame) is its own.
bool EmblemAt(const std::vector<uint32_t>& frame, int kind, int d, int y) {
  const int sheet = LoadGraph("data/emb.bmp");
  // Kinds are columns 30 pixels apart and difficulties rows 35 apart: kind 2 at difficulty 2 is
  // cut from (306, 71).
  const int emblem = DerivationGraph(246 + 30 * kind, 1 + 35 * d, 29, 34, sheet);
  const std::vector<uint32_t> alone = Drawn([&] { DrawGraph(306, y + 6, emblem, TRUE); });
  DeleteGraph(emblem);
  DeleteGraph(sheet);
  int covered = 0;
  for (int row = y + 6; row < y + 40; ++row)
    for (int col = 306; col < 335; ++col) {
      const uint32_t p = alone[row * 640 + col];
      // A black pixel in the picture drawn alone cannot be told from the empty background, so it
      // is skipped.
      if (p == 0) continue;
      ++covered;
      if (frame[row * 640 + col] != p) return false;
    }
  // Requires a real number of compared pixels, or a picture that failed to load would match any
  // frame.
  return covered > 100;
}

}  // namespace

TEST_F(EndScreens, NewEmblemsAreThoseThisGameGainedAtMostThree) {
  struct Case {
    const char* name;
    int mode;
    ClearRecord before, now;
    std::vector<int> shown;  // kinds in their slots
    int tops[3];
  };
  // Kinds 0 to 3 are the clear, the weapons, the score and no damage. The weapons emblem comes
  // when the last of the three weapon words reaches 1111; going from 1000 to 1100 earns none. The
  // first case gains all four, and the fourth is dropped. The tops depend on how many are shown:
  // 170 for one, 93 and 273 for two.
  const Case cases[] = {
      {"first clear with everything", 0, {0, 1110, 1111, 1111, 0, 0}, {1, 1111, 1111, 1111, 1, 1},
       {0, 1, 2}, {48, 190, 332}},
      {"no damage at last", 0, {1, 1111, 1111, 1111, 1, 0}, {1, 1111, 1111, 1111, 1, 1}, {3}, {170}},
      {"the last weapon and the score", 0, {1, 1111, 1111, 1110, 0, 1}, {1, 1111, 1111, 1111, 1, 1},
       {1, 2}, {93, 273}},
      {"another weapon, no emblem", 0, {1, 1000, 1000, 1000, 1, 1}, {1, 1100, 1000, 1000, 1, 1}, {}, {}},
      {"outside normal play", 2, {0, 0, 0, 0, 0, 0}, {1, 1000, 1000, 1000, 1, 1}, {}, {}},
  };
  int slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameMode = c.mode;
    Difficulty = 2;
    ClearRecordsAtStart[2] = c.before;
    ClearRecords[2] = c.now;
    std::vector<uint32_t> frame;
    KeyScript script;
    script.Wait(40).Then([&] {
      frame = platform_test::LastFramePixels();
      if (c.shown.size() == 3)
        platform_test::SaveLastFramePng(testsupport::ArtifactPath("new_emblems.png"));
    });
    script.Tap(KeyZ);
    Emblems(script);
    if (c.shown.empty()) {
      EXPECT_EQ(script.FramesSinceInstall(), 0) << "no screen";
    } else {
      EXPECT_EQ(script.FramesSinceInstall(), 40) << "SHOT leaves in the frame it is seen";
      EXPECT_EQ(Stage, 0);
      for (size_t j = 0; j < c.shown.size(); ++j)
        EXPECT_TRUE(EmblemAt(frame, c.shown[j], 2, c.tops[j])) << "slot " << j;
      slot += static_cast<int>(c.shown.size());
    }
    // In normal play the starting record catches up even when no screen was shown, as in the case
    // where only clearMain grew.
    if (c.mode == 0) {
      const ClearRecord& a = ClearRecordsAtStart[2];
      EXPECT_TRUE(a.clear == c.now.clear && a.clearMain == c.now.clearMain && a.clearSc == c.now.clearSc &&
                  a.clearDm == c.now.clearDm)
          << "each emblem is announced once";
    }
  }
  // Three, one and two emblems: proof that the slot checks really ran.
  EXPECT_EQ(slot, 6);
}

TEST_F(EndScreens, TheEmblemScreenIgnoresShotForItsFirstNineteenFramesAndEndsAt800) {
  // Showing the emblems brings the starting record level with the current one, so the gain must be
  // set up again before each run or no screen would open.
  auto gain = [] {
    ClearRecordsAtStart[1] = {};
    ClearRecords[1] = {1, 1000, 1000, 1000, 0, 0};
  };
  gain();
  KeyScript early;
  // The key is released at frame 20 so that the one at 22 counts as a new press.
  early.Wait(5).Tap(KeyZ).Wait(10).Down(KeyZ).Wait(1).Release(KeyZ).Wait(2).Down(KeyZ);
  ASSERT_EQ(early.Now(), 22);  // presses seen in frames 5 and 19 are ignored
  Emblems(early);
  EXPECT_EQ(early.FramesSinceInstall(), 22);

  gain();
  KeyScript held;  // a SHOT held from before must be let go and pressed again
  held.Down(KeyZ).Wait(60).Release(KeyZ).Wait(5).Down(KeyZ);
  Emblems(held);
  EXPECT_EQ(held.FramesSinceInstall(), 65);

  gain();
  KeyScript idle;
  Emblems(idle);
  EXPECT_EQ(idle.FramesSinceInstall(), 800);
}
