// The title menu driven headless through its real frame loop with scripted keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/font.h"
#include "core/globals.h"
#include "core/loops.h"
#include "core/replay.h"
#include "core/sound.h"
#include "core/startup.h"
#include "frontend/screens.h"
#include "frontend/title_menu.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "playfield/weapons.h"
#include "tests/menu_script.h"
#include "tests/test_support.h"

using namespace menutest;

namespace {

// The tests work on the game's globals, and Run resets only TitleScreen and AbortGame. Anything
// else, such as QuitRequested, Difficulty or WeaponChoice, keeps its value from the visit before
// unless the menu sets it, so a test with several visits must reset what it checks.
class TitleMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartHeadless());
    TitleScreen = 0;
  }
  void TearDown() override {
    Uninstall();
    // The observers below reach variables of their own test, so none may stay set when another
    // test runs frames.
    FrameStepObserver = nullptr;
    ShutDown();
  }
  // One visit of the menu, as the outer loop makes it.
  void Run(KeyScript& script) {
    TitleScreen = 0;
    AbortGame = 0;
    script.Install();
    RunTitleMenu();
    Uninstall();
  }
  // The count runs on from visit to visit, so a test reads it before and after and compares the
  // difference.
  int Plays(int effect) { return platform_test::SoundPlayCount(SoundHandles[effect]); }

  // As a member it is made before SetUp starts the game and destroyed only after TearDown has shut
  // the game down.
  testsupport::GameFolder folder;
};

// Builds a full-size replay. Bytes 33 to 35 hold the weapons as plain numbers, not digits, and
// fill covers only the 33 bytes before them, which helps to tell files apart. From byte 37 on the
// values step by 7 within 0 to 63, so neighbours always differ and playback that is off by one
// byte does not match.
std::string ReplayBytes(int main, int sub, int charge, uint8_t fill) {
  std::string bytes(ReplayBufferSize, static_cast<char>(fill));
  bytes[33] = static_cast<char>(main);
  bytes[34] = static_cast<char>(sub);
  bytes[35] = static_cast<char>(charge);
  bytes[36] = 0;
  for (size_t i = 37; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7) % 0x40);
  return bytes;
}

// The size is compared first because std::equal takes its length from bytes alone and would read
// past ReplayBuffer if the string were longer.
bool BufferHolds(const std::string& bytes) {
  return bytes.size() == static_cast<size_t>(ReplayBufferSize) &&
         std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const char*>(ReplayBuffer));
}

}  // namespace

TEST_F(TitleMenu, StartsANormalGameOnEachDifficultyWithTheChosenWeapons) {
  struct Case {
    int difficulty, main, sub, charge;
  };
  const Case cases[] = {{0, 1, 2, 3}, {1, 0, 0, 0}, {2, 3, 1, 2}, {3, 2, 3, 1}};
  for (const Case& c : cases) {
    // The weapon screen starts from whatever WeaponChoice holds, so the number of presses is right
    // only from 0.
    WeaponChoice.main = WeaponChoice.sub = WeaponChoice.charge = 0;
    const int opened = Plays(6), moved = Plays(7), confirmed = Plays(14);
    KeyScript script;
    script.Wait(2).Tap(KeyZ);  // START: the level selection opens on NORMAL
    if (c.difficulty == 0) script.Tap(Up);
    else script.Tap(Down, c.difficulty - 1);
    script.Tap(KeyZ);
    script.Tap(Right, c.main).Tap(Down).Tap(Right, c.sub).Tap(Down);
    // Charge 3 takes one LEFT and charge 2 takes two. The modulo makes charge 0 no press at all
    // instead of four, which would change the count of move sounds.
    script.Tap(Left, (4 - c.charge) % 4);  // LEFT from weapon 0 wraps to 3
    script.Tap(KeyZ);
    Run(script);

    // One sound for each press that moves the cursor or changes a weapon; the 2 stands for the
    // DOWNs between the weapon rows. The first case gives 1 + 1 + 2 + 2 + 1 = 7. The three
    // confirmations are START, the level and the weapons.
    const int moves = (c.difficulty == 0 ? 1 : c.difficulty - 1) + c.main + c.sub + 2 + (4 - c.charge) % 4;
    SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
    EXPECT_EQ(script.FramesSinceInstall(), script.Now() - 3) << "the start follows the last press";
    EXPECT_EQ(AbortGame, 0);
    EXPECT_EQ(GameMode, 0);
    EXPECT_EQ(Stage, 1);
    EXPECT_EQ(Difficulty, c.difficulty);
    EXPECT_EQ(WeaponChoice.main, c.main);
    EXPECT_EQ(WeaponChoice.sub, c.sub);
    EXPECT_EQ(WeaponChoice.charge, c.charge);
    EXPECT_EQ(Plays(6) - opened, 1);
    EXPECT_EQ(Plays(7) - moved, moves);
    EXPECT_EQ(Plays(14) - confirmed, 3);
  }
}

// The whole way, as a player goes: the opening demo skipped, menu, game,
// RESET, the demo again, menu again, Escape.
TEST_F(TitleMenu, AGameStartedFromTheMenuPlaysAndResetLeadsBackToIt) {
  int stageFrames = 0, resetAt = -1;
  // The observer lambda captures nothing, so it reaches this run's counters through static
  // pointers, which are set again on every run.
  static int* frames;
  static int* reset;
  frames = &stageFrames;
  reset = &resetAt;
  FrameStepObserver = [](FrameStep step) {
    if (step != StepUpdatePlayer) return;
    EXPECT_EQ(GameMode, 0);
    EXPECT_EQ(Stage, 1);
    EXPECT_EQ(Difficulty, 2);
    EXPECT_EQ(WeaponChoice.sub, 1);
    // RESET goes down during the 30th player update, and the count must still be 30 at the end, so
    // no further update may follow. The frame stored here is an absolute number, which is why the
    // hook compares it with presented and not with frame.
    if (++*frames == 30) {
      platform_test::SetKey(KeyR, true);
      *reset = platform_test::PresentedFrames();
    }
  };
  int screenAtEscape = -1;
  const int base = platform_test::PresentedFrames();
  platform_test::SetFrameHook([&](int presented) {
    const int frame = presented - base;
    // SHOT skips the demo; START, HARD, the second sub weapon, go.
    static const int taps[][2] = {{3, KeyZ},  {11, KeyZ},  {15, Down}, {19, KeyZ},
                                  {23, Down}, {27, Right}, {31, KeyZ}};
    // Each key is down for a single frame, and the gaps between the taps let the menu see it
    // released before the next press.
    for (const auto& t : taps) {
      if (frame == t[0]) platform_test::SetKey(t[1], true);
      if (frame == t[0] + 1) platform_test::SetKey(t[1], false);
    }
    // After the RESET frame the next pass plays the demo again: SHOT skips
    // it (were it the menu, SHOT would open the level selection).
    if (resetAt > 0) {
      if (presented == resetAt + 2) platform_test::SetKey(KeyR, false);
      if (presented == resetAt + 5) platform_test::SetKey(KeyZ, true);
      if (presented == resetAt + 6) platform_test::SetKey(KeyZ, false);
      if (presented == resetAt + 15) {
        screenAtEscape = TitleScreen;
        platform_test::SetKey(Escape, true);
      }
    }
    // Ends the run if the menu or the game gets stuck, so that the test fails instead of hanging.
    if (frame > 5000) platform_test::CloseWindowNow();
  });
  RunOuterLoop();
  EXPECT_EQ(stageFrames, 30);
  EXPECT_EQ(screenAtEscape, 0) << "the demo took the SHOT press; the menu shows its main screen";
  EXPECT_EQ(CurrentMusicSlot, 0);
  EXPECT_TRUE(platform_test::SoundIsPlaying(MusicHandles[0])) << "the demo's music plays on in the menu";
  EXPECT_EQ(QuitRequested, 1);
  EXPECT_EQ(AbortGame, 1);
  EXPECT_EQ(Stage, 0);
}

TEST_F(TitleMenu, StageSelectOffersOnlyTheStagesTheLimitAllows) {
  struct Case {
    int limit, key, presses, stage;
  };
  const Case cases[] = {
      {0, Right, 3, 1}, {1, Left, 2, 1},  // stage 1 only, whatever LEFT or RIGHT does
      {3, Right, 4, 2}, {3, Left, 1, 3},  // 1..3, wrapping
      {7, Right, 6, 7}, {9, Left, 1, 7},  // never beyond stage 7
  };
  for (const Case& c : cases) {
    // The limit is kept per difficulty, and entry 1 belongs to NORMAL, the level this script
    // confirms. With a limit of 3, four RIGHTs go from 1 through 2, 3 and 1 to 2, and one LEFT
    // goes from 1 to 3.
    StageSelectLimit[1] = c.limit;
    KeyScript script;
    script.Wait(2).Tap(Down).Tap(KeyZ).Tap(KeyZ);  // STAGE SELECT, NORMAL
    script.Tap(c.key, c.presses).Tap(KeyZ).Tap(KeyZ);
    Run(script);
    SCOPED_TRACE("limit " + std::to_string(c.limit));
    EXPECT_EQ(GameMode, 2);
    EXPECT_EQ(Difficulty, 1);
    EXPECT_EQ(Stage, c.stage);
  }
}

TEST_F(TitleMenu, PracticeRankMovesWhileHeldPowerAndShieldWrapPerPress) {
  std::vector<uint32_t> withMaximum, reference;
  KeyScript script;
  script.Wait(2).Tap(Down).Tap(KeyZ).Tap(KeyZ);
  script.Tap(Down).Hold(Right, 30).Hold(Left, 5);  // RANK 0 -> 30 -> 25
  script.Tap(Down).Tap(Left).Tap(Right, 2);         // POWER 1 -> 8 -> 1 -> 2
  script.Tap(Down).Tap(Left);                       // SHIELD 0 -> 3
  script.Then([&] {
    withMaximum = platform_test::LastFramePixels();
    platform_test::SaveLastFramePng(testsupport::ArtifactPath("title_menu_stage_select.png"));
    reference = Drawn([] { DrawFontText(421, 256, "MAXIMUM"); });
  });
  script.Tap(KeyZ).Tap(KeyZ);
  Run(script);
  EXPECT_EQ(GameMode, 2);
  EXPECT_EQ(MenuRank, 25);
  EXPECT_EQ(MenuPower, 2);
  EXPECT_EQ(MenuShield, 3);
  ASSERT_FALSE(withMaximum.empty());
  // SHIELD 3 reads "MAXIMUM" (its glyphs over the background match a plain
  // drawing wherever the glyph is opaque).
  int glyphPixels = 0, matching = 0;
  // A row is 640 pixels, and a nonzero pixel of the reference belongs to a glyph. Pixels that
  // blend with the menu's background may differ, hence nine tenths and not all. The minimum of 100
  // keeps the ratio from resting on a few pixels.
  for (int y = 256; y < 280; ++y)
    for (int x = 421; x < 565; ++x)
      if (reference[y * 640 + x] != 0) {
        ++glyphPixels;
        matching += withMaximum[y * 640 + x] == reference[y * 640 + x];
      }
  EXPECT_GT(glyphPixels, 100);
  EXPECT_GT(matching, glyphPixels * 9 / 10);

  // SetUpGame turns the menu's choices into game values: rank 25 becomes 50 and power 2 becomes
  // 30, while shield 3 is taken over as it is.
  SetUpGame();  // the practice game takes them
  EXPECT_EQ(GameRank, 50);
  EXPECT_EQ(Power, 30);
  EXPECT_EQ(Shield, 3);
}

// The length is the charge time x 85 / 1100, rounded down: 180 frames give 13.9 and so 13 px, 320
// give 24.7 and so 24 px.
TEST_F(TitleMenu, TheChargeBarShowsTheFullChargeTime) {
  struct Case {
    int main, sub, charge, length;
  };
  // 1100 frames fill 85 px; the beam's 180 frames, 13 px.
  // Main 3 and sub 3 shorten 1100 frames to 1100 x 9/18 x 14/24 = 320: 24 px.
  const Case cases[] = {{0, 0, 0, 85}, {0, 0, 3, 13}, {3, 3, 0, 24}};
  for (const Case& c : cases) {
    WeaponChoice = {c.main, c.sub, c.charge, 0};
    std::vector<uint32_t> frame;
    KeyScript script;
    script.Wait(2).Tap(KeyZ).Tap(KeyZ).Wait(2).Then([&] {
      frame = platform_test::LastFramePixels();
      if (c.charge == 0 && c.main == 0)
        platform_test::SaveLastFramePng(testsupport::ArtifactPath("title_menu_weapon_select.png"));
    });
    script.Tap(KeyZ);
    Run(script);
    ASSERT_FALSE(frame.empty());
    // Only the failure message needs this; the frame with the bar was taken during the run.
    ComputeChargeTimes();
    SCOPED_TRACE("charge time " + std::to_string(FullChargeTime));
    const uint32_t bar = 0xF7CF18;
    // The bar is read along row 241 from x 285. The first pixel after its length must have another
    // colour, or a bar that is too long would pass, and rows 237 and 245 limit its height in the
    // same way.
    for (int x = 285; x < 285 + c.length; ++x) ASSERT_EQ(frame[241 * 640 + x], bar) << "x " << x;
    EXPECT_NE(frame[241 * 640 + 285 + c.length], bar);
    EXPECT_NE(frame[237 * 640 + 290], bar);
    EXPECT_NE(frame[245 * 640 + 290], bar);
  }
}

TEST_F(TitleMenu, TheScreensLookAsTheyShould) {
  std::vector<uint32_t> mainFrame, levelFrame, practiceLevelFrame;
  KeyScript script;
  script.Wait(3).Then([&] {
    mainFrame = platform_test::LastFramePixels();
    platform_test::SaveLastFramePng(testsupport::ArtifactPath("title_menu_main.png"));
  });
  script.Tap(KeyZ).Then([&] {
    levelFrame = platform_test::LastFramePixels();
    platform_test::SaveLastFramePng(testsupport::ArtifactPath("title_menu_level.png"));
  });
  script.Tap(KeyR);  // back to the main screen
  script.Tap(Down).Tap(KeyZ).Then([&] { practiceLevelFrame = platform_test::LastFramePixels(); });
  script.Tap(Escape);
  Run(script);
  ASSERT_FALSE(mainFrame.empty());
  ASSERT_FALSE(practiceLevelFrame.empty());
  // Something is drawn where the logo, the rows and the bottom strip go.
  EXPECT_FALSE(SameRegion(mainFrame, levelFrame, 140, 5, 360, 150)) << "the logo is on the main screen only";
  EXPECT_FALSE(SameRegion(mainFrame, levelFrame, 160, 447, 320, 22)) << "so is the bottom strip";
  // The practice path has no high scores: its level screen differs from the
  // normal one on the HI SCORE lines only.
  EXPECT_FALSE(SameRegion(levelFrame, practiceLevelFrame, 146, 144, 160, 24));
  // The HI SCORE lines begin at y 144, so this compares everything above them.
  EXPECT_TRUE(SameRegion(levelFrame, practiceLevelFrame, 0, 0, 640, 144));
}

TEST_F(TitleMenu, ResetHeldCancelsAStartInTheSameFrame) {
  int titleScreenAfter = -1, modeAfter = -1;
  KeyScript script;
  script.Wait(2).Tap(KeyZ).Tap(KeyZ);  // START, NORMAL: the weapon select
  // Both keys go down before the same frame, so the menu sees SHOT and RESET together. The screen
  // is read while RESET is still held, to catch the cancelled start before Escape ends the visit.
  script.Down(KeyZ).Down(KeyR).Wait(1).Release(KeyZ).Wait(1).Then([&] {
    titleScreenAfter = TitleScreen;
    modeAfter = GameMode;
  });
  script.Release(KeyR).Wait(5).Tap(Escape);
  Run(script);
  EXPECT_EQ(titleScreenAfter, 0) << "the start is cancelled and the main screen shows";
  EXPECT_EQ(modeAfter, 0);
  EXPECT_EQ(AbortGame, 1) << "the menu ran on until Escape";
  EXPECT_EQ(QuitRequested, 1);
}

TEST_F(TitleMenu, EscapeQuitAndAClosedWindowEndTheProgram) {
  // Escape leaves after the frame's frame end.
  KeyScript escape;
  escape.Wait(5).Down(Escape);
  Run(escape);
  EXPECT_EQ(escape.FramesSinceInstall(), 5);
  EXPECT_EQ(AbortGame, 1);
  EXPECT_EQ(QuitRequested, 1);
  EXPECT_EQ(Stage, 0);

  // QUIT leaves in the frame of the press, without its frame end.
  AbortGame = QuitRequested = 0;
  // A nonzero stage makes sure that the 0 expected below comes from QUIT and is not left over from
  // the Escape visit.
  Stage = 1;
  KeyScript quit;
  // UP on START wraps to QUIT, the last row.
  quit.Wait(2).Tap(Up).Down(KeyZ);
  // Taken right after the key goes down, with no wait behind it, so an equal frame count below
  // means that no frame was presented after the press.
  const int pressedAt = quit.Now();
  Run(quit);
  EXPECT_EQ(quit.FramesSinceInstall(), pressedAt);
  EXPECT_EQ(AbortGame, 1);
  EXPECT_EQ(QuitRequested, 1);
  EXPECT_EQ(Stage, 0);

  AbortGame = QuitRequested = 0;
  KeyScript close;
  close.Wait(3);
  // The argument is an absolute count of presented frames, hence the present count plus 3.
  platform_test::CloseWindowAfterFrames(platform_test::PresentedFrames() + 3);
  Run(close);
  EXPECT_EQ(close.FramesSinceInstall(), 3);
  EXPECT_EQ(WindowClosed, 1);
  EXPECT_EQ(QuitRequested, 1);
}

TEST_F(TitleMenu, FourHundredIdleFramesStartTheDemoAndAMoveRestartsTheCount) {
  const std::string demo = ReplayBytes(2, 1, 3, '7');
  testsupport::WriteFile("option/mihon.rpy", demo);
  // Anything but NORMAL will do: the 1 expected below must then come from the start of the demo.
  Difficulty = 3;
  KeyScript idle;
  Run(idle);
  EXPECT_EQ(idle.FramesSinceInstall(), 400);
  EXPECT_EQ(GameMode, 3);
  EXPECT_EQ(Difficulty, 1);
  EXPECT_EQ(Stage, 1);
  EXPECT_TRUE(BufferHolds(demo));

  KeyScript moved;
  moved.Wait(100).Tap(Down);  // seen in frame 101, which counts from 0 again
  Run(moved);
  // The press is seen in frame 101 and 400 idle frames follow it: 101 + 400 = 501.
  EXPECT_EQ(moved.FramesSinceInstall(), 501);
  EXPECT_EQ(GameMode, 3);
}

// Weapon bytes a foreign or short demo file gives never index past a table.
TEST_F(TitleMenu, AMissingOrShortDemoFilePlaysWithSafeWeapons) {
  struct Case {
    const char* name;
    std::string contents;  // empty: no file
    int main, sub, charge;
  };
  std::string shortFile(35, '\0');
  shortFile[33] = 2;
  shortFile[34] = 1;  // the charge byte is missing and reads as '0'
  std::string foreign(40, '\0');
  // 7 and -3 lie outside the weapons 0 to 3 and become 0, while the valid charge 3 is kept. The
  // same rule turns the padding '0', whose value is 48, into weapon 0.
  foreign[33] = 7;
  foreign[34] = -3;
  foreign[35] = 3;
  const Case cases[] = {{"missing", "", 0, 0, 0}, {"short", shortFile, 2, 1, 0}, {"foreign", foreign, 0, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder lasts for the whole test, so the file of the case before has to go. Removing a
    // file that does not exist is no error.
    std::filesystem::remove("option/mihon.rpy");
    if (!c.contents.empty()) testsupport::WriteFile("option/mihon.rpy", c.contents);
    KeyScript idle;
    Run(idle);
    ASSERT_EQ(GameMode, 3);
    EXPECT_EQ(ReplayBuffer[ReplayBufferSize - 1], '0');
    SetUpGame();
    EXPECT_EQ(WeaponChoice.main, c.main);
    EXPECT_EQ(WeaponChoice.sub, c.sub);
    EXPECT_EQ(WeaponChoice.charge, c.charge);
  }
}

namespace {

// Draws what the replay list should look like, for a comparison of whole frames: at most 29 names,
// 16 px apart. The cursor is an index into names, so its row is cursor - top; with top 1 and
// cursor 29 that is row 28, at y 451.
void DrawList(const std::vector<std::string>& names, int top, int cursor) {
  for (int i = top; i < static_cast<int>(names.size()) && i < top + 29; ++i)
    DrawFontText(40, 16 * (i - top) + 3, names[i].c_str());
  DrawFontText(16, 16 * (cursor - top) + 3, ">");
}

}  // namespace

TEST_F(TitleMenu, TheReplayListShowsTheSavedFilesInOrderAndPlaysTheChosenOne) {
  // Written out of order: the list is in name order.
  const std::vector<std::string> names = {"hard_000_000100000.rpy", "hard_123_000050000.rpy",
                                          "hard_321_001000000.rpy"};
  const std::string files[3] = {ReplayBytes(0, 0, 0, 'a'), ReplayBytes(1, 2, 3, 'b'),
                                ReplayBytes(3, 2, 1, 'c')};
  // By name the order is 000, 123, 321, but by the last number the 123 file would come first, so
  // the picture tells the two orders apart.
  for (int i : {2, 0, 1}) testsupport::WriteFile("replay/hard/" + names[i], files[i]);
  // A file of another difficulty, which must not be listed; the count of 3 below checks it.
  testsupport::WriteFile("replay/normal/normal_000_000000001.rpy", files[0]);

  std::vector<uint32_t> shown, expected;
  KeyScript script;
  script.Wait(2).Tap(Down, 2).Tap(KeyZ).Tap(Down).Tap(KeyZ);  // REPLAY, HARD
  script.Tap(Down, 2).Then([&] {
    shown = platform_test::LastFramePixels();
    platform_test::SaveLastFramePng(testsupport::ArtifactPath("title_menu_replay_list.png"));
    expected = Drawn([&] { DrawList(names, 0, 2); });
  });
  script.Tap(KeyZ);
  Run(script);
  EXPECT_EQ(ReplayFileCount, 3);
  EXPECT_TRUE(shown == expected) << "the three names in order, the cursor on the third";
  EXPECT_EQ(GameMode, 1);
  EXPECT_EQ(Difficulty, 2);
  EXPECT_EQ(Stage, 1);
  EXPECT_TRUE(BufferHolds(files[2]));

  // The game plays the file: its weapons, then its bytes as the input.
  static const std::string* played = &files[2];
  static int checked;
  checked = 0;  // the test may run again in the same process
  FrameStepObserver = [](FrameStep step) {
    if (step != StepUpdatePlayer || StageFrame < 150) return;
    ASSERT_EQ(CurrentInput, static_cast<int8_t>((*played)[ReplayPosition])) << "at " << ReplayPosition;
    // RESET after 60 matching frames ends RunStageLoop, which would otherwise play on through the
    // replay.
    if (++checked == 60) platform_test::SetKey(KeyR, true);
  };
  LastStage = 7;
  SetUpGame();
  EXPECT_EQ(WeaponChoice.main, 3);
  EXPECT_EQ(WeaponChoice.sub, 2);
  EXPECT_EQ(WeaponChoice.charge, 1);
  RunStageLoop();
  EXPECT_EQ(checked, 60);
}

TEST_F(TitleMenu, TheReplayListScrollsWithTheCursor) {
  std::vector<std::string> names;
  for (int i = 0; i < 30; ++i) {
    char name[32];
    // The leading zeros make name order equal to number order, so names already stands in the
    // order the list should show.
    std::snprintf(name, sizeof name, "easy_000_%09d.rpy", i);
    names.push_back(name);
    testsupport::WriteFile(std::string("replay/easy/") + name, "x");
  }
  struct Look {
    int top, cursor;
    std::vector<uint32_t> shown, expected;
  };
  // Each entry gives the first name shown and the cursor's index. Of 30 names 29 fit, so index 28
  // still shows with top 0 and only index 29 needs top 1.
  Look looks[4] = {{1, 29, {}, {}}, {0, 0, {}, {}}, {0, 28, {}, {}}, {1, 29, {}, {}}};
  // Makes a callback that fills one Look. It holds references, so looks and names must live until
  // Run has returned.
  auto look = [&](Look& l) {
    return [&l, &names] {
      l.shown = platform_test::LastFramePixels();
      l.expected = Drawn([&] { DrawList(names, l.top, l.cursor); });
    };
  };
  KeyScript script;
  script.Wait(2).Tap(Down, 2).Tap(KeyZ).Tap(Up).Tap(KeyZ);  // REPLAY, EASY
  script.Tap(Up).Then(look(looks[0]));                       // wraps to the last name
  script.Tap(Down).Then(look(looks[1]));                     // and back to the first
  script.Tap(Down, 28).Then(look(looks[2]));
  script.Tap(Down).Then(look(looks[3]));                     // row 29 scrolls by one
  script.Tap(Escape);
  Run(script);
  ASSERT_EQ(ReplayFileCount, 30);
  for (const Look& l : looks) {
    EXPECT_TRUE(!l.shown.empty() && l.shown == l.expected) << "top " << l.top << " cursor " << l.cursor;
  }
}

TEST_F(TitleMenu, AnEmptyReplayFolderShowsNothingAndShotGoesBack) {
  std::vector<uint32_t> shown, expected;
  int screenAfter = -1;
  KeyScript script;
  // The level choice opens on NORMAL, for which this test has written no file.
  script.Wait(2).Tap(Down, 2).Tap(KeyZ).Tap(KeyZ).Then([&] {
    shown = platform_test::LastFramePixels();
    expected = Drawn([] { DrawFontText(16, 3, "NOTHING"); });
  });
  script.Tap(KeyZ).Then([&] { screenAfter = TitleScreen; });
  script.Tap(Escape);
  Run(script);
  EXPECT_EQ(ReplayFileCount, 0);
  EXPECT_TRUE(shown == expected);
  EXPECT_EQ(screenAfter, 0);
  EXPECT_EQ(GameMode, 0);
}
