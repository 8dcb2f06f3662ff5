// The configuration screens driven headless through the real title menu with
// scripted keys and pad buttons: the sub-menu, the key and pad bindings with
// their swaps and defaults, the rotation file, and all of it read back by a
// second start-up of the program.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/font.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/loops.h"
#include "core/sound.h"
#include "core/startup.h"
#include "frontend/screens.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/menu_script.h"
#include "tests/test_support.h"

using namespace menutest;

namespace {

constexpr int KeyA = 30, KeyJ = 36, KeyK = 37, KeyT = 20, KeyX = 45;
constexpr int PadButton2 = 1 << 5, PadButton4 = 1 << 7;

// Bindings by name, for the expectations.
struct Keys {
  int left, right, up, down, shot, charge, reset;
};
constexpr Keys DefaultKeys = {30, 32, 17, 31, 44, 45, 19};
Keys BoundKeys() {
  return {KeyBindings[KeyLeft], KeyBindings[KeyRight], KeyBindings[KeyUp], KeyBindings[KeyDown],
          KeyBindings[KeyShot], KeyBindings[KeyCharge], KeyBindings[KeyReset]};
}
std::string Describe(const Keys& k) {
  char text[96];
  std::snprintf(text, sizeof text, "LEFT %d RIGHT %d UP %d DOWN %d SHOT %d CHARGE %d RESET %d", k.left,
                k.right, k.up, k.down, k.shot, k.charge, k.reset);
  return text;
}

class ConfigScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartHeadless());
    TitleScreen = 0;
  }
  void TearDown() override {
    Uninstall();
    FrameStepObserver = nullptr;
    SetDefaultKeyBindings();
    SetDefaultPadBindings();
    ShutDown();
    flow.Restore();
  }
  void Run(KeyScript& script) {
    TitleScreen = 0;
    AbortGame = 0;
    script.Install();
    RunTitleMenu();
    Uninstall();
  }
  // From the main screen: CONFIG, then the given row of the sub-menu.
  static KeyScript& OpenConfig(KeyScript& s, int row) {
    return s.Wait(2).Tap(Down, 4).Tap(KeyZ).Tap(Down, row).Tap(KeyZ);
  }
  int Plays(int effect) { return platform_test::SoundPlayCount(SoundHandles[effect]); }

  testsupport::SavedFlow flow;
  testsupport::GameFolder folder;
};

// The glyphs a drawing puts in a box are in the frame there.
bool Shows(const std::vector<uint32_t>& frame, int x, int y, int w, int h, const std::function<void()>& draw) {
  return !frame.empty() && SameRegion(frame, Drawn(draw), x, y, w, h);
}

}  // namespace

TEST_F(ConfigScreens, TheSubMenuLeadsToEachScreenAndBack) {
  std::vector<uint32_t> shown;
  std::vector<int> screens;
  auto note = [&] { screens.push_back(TitleScreen); };
  KeyScript script;
  script.Wait(2).Tap(Down, 4).Tap(KeyZ).Then([&] {
    note();
    shown = platform_test::LastFramePixels();
    platform_test::SaveLastFramePng(testsupport::ArtifactPath("config_menu.png"));
  });
  script.Tap(KeyZ).Then(note).Tap(Up).Tap(KeyZ).Then(note);                  // KEY CONFIG, RETURN
  script.Tap(Down).Tap(KeyZ).Then(note).Tap(Up).Tap(KeyZ).Then(note);        // PAD CONFIG, RETURN
  script.Tap(Down, 2).Tap(KeyZ).Then(note).Tap(KeyZ).Then(note);             // ROTATION, confirmed
  script.Tap(Up).Tap(KeyZ).Then(note);                                        // RETURN
  script.Tap(Down, 4).Tap(KeyZ).Tap(KeyR).Then(note);                         // RESET on the sub-menu
  script.Tap(Escape);
  Run(script);
  const std::vector<int> expected = {4, 8, 4, 9, 4, 7, 4, 0, 0};
  EXPECT_EQ(screens, expected);
  EXPECT_TRUE(shown == Drawn([] {
    DrawFontText(81, 64, "CONFIG");
    const char* rows[4] = {"KEY CONFIG", "PAD CONFIG", "ROTATION", "RETURN"};
    for (int row = 0; row < 4; ++row) DrawFontText(97, 120 + 64 * row, rows[row]);
    DrawFontText(73, 120, ">");
  })) << "the sub-menu's texts on black, the cursor on KEY CONFIG";
}

TEST_F(ConfigScreens, KeyConfigRebindsShotAndOnlyTheNewKeyFiresInAGame) {
  std::vector<uint32_t> shown;
  KeyScript script;
  OpenConfig(script, 0).Tap(Down, 4).Tap(KeyJ).Then([&] {  // SHOT: J
    shown = platform_test::LastFramePixels();
    platform_test::SaveLastFramePng(testsupport::ArtifactPath("config_keys.png"));
  });
  script.Tap(Down, 4).Tap(KeyJ);           // RETURN, with the new key
  script.Tap(Up).Tap(KeyJ);                // the sub-menu's RETURN
  script.Tap(KeyJ).Tap(KeyJ).Tap(KeyJ);    // START, NORMAL, the weapons: a game
  Run(script);
  ASSERT_EQ(AbortGame, 0);
  ASSERT_EQ(GameMode, 0);
  EXPECT_EQ(Describe(BoundKeys()), Describe({30, 32, 17, 31, KeyJ, 45, 19})) << "nothing had J: no swap";
  EXPECT_TRUE(Shows(shown, 249, 248, 40, 24, [] { DrawKeyName(249, 248, KeyJ); })) << "the SHOT row names J";
  EXPECT_TRUE(Shows(shown, 73, 248, 24, 24, [] { DrawFontText(73, 248, ">"); }));

  // In the game: Z held for 60 updates, then J for 60.
  static int oldKeyShots, newKeyShots;
  oldKeyShots = newKeyShots = 0;
  FrameStepObserver = [](FrameStep step) {
    const int f = StageFrame;
    if (step == StepFrameStart) {
      platform_test::SetKey(KeyZ, f >= 160 && f < 220);
      platform_test::SetKey(KeyJ, f >= 240 && f < 300);
      platform_test::SetKey(KeyR, f >= 300);
    }
    if (step != StepUpdatePlayer) return;
    int fired = 0;
    for (int slot = 0; slot < ShotSlotCount; ++slot) fired += GlobalShotTable.shotState[slot] == 1;
    (f <= 220 ? oldKeyShots : newKeyShots) += fired;
  };
  LastStage = 7;
  SetUpGame();
  RunStageLoop();
  EXPECT_EQ(oldKeyShots, 0) << "Z is no longer SHOT";
  EXPECT_GT(newKeyShots, 5) << "J fires";
}

TEST_F(ConfigScreens, KeyRowsSwapKeysTakeAHeldKeyOnceAndDefaultRestoresThemAll) {
  struct Case {
    const char* name;
    std::function<void(KeyScript&)> steps;  // from the key screen, cursor on LEFT
    Keys expected;
    int screenAfter;
  };
  const Case cases[] = {
      // The confirm does nothing on a key row: SHOT's own key is taken, and
      // LEFT's old key moves to SHOT.
      {"SHOT's key on LEFT", [](KeyScript& s) { s.Tap(KeyZ); }, {44, 32, 17, 31, 30, 45, 19}, 8},
      // Held on UP, K is assigned once: moving on to DOWN while it is still
      // held changes nothing there; J pressed with K held then wins, being
      // first in the order the keys are looked at.
      {"a held key",
       [](KeyScript& s) {
         s.Tap(Down, 2).Down(KeyK).Wait(2).Tap(Down).Wait(2).Tap(Up).Down(KeyJ).Wait(2).Release(KeyJ).Release(KeyK).Wait(2);
       },
       {30, 32, KeyJ, 31, 44, 45, 19}, 8},
      // Arrow keys move (UP from the top wraps to RETURN) and are never bound.
      {"arrows", [](KeyScript& s) { s.Tap(Up).Tap(Up).Tap(Down, 2); }, {30, 32, 17, 31, 44, 45, 19}, 8},
      // RESET does nothing here (it would lead to the main screen), so it can
      // be rebound; back on the sub-menu its old key no longer resets.
      {"RESET rebound",
       [](KeyScript& s) { s.Tap(Down, 6).Tap(KeyR).Tap(KeyT).Tap(Down, 2).Tap(KeyX).Tap(KeyR); },
       {30, 32, 17, 31, 44, 45, KeyT}, 4},
      {"DEFAULT",
       [](KeyScript& s) { s.Tap(KeyJ).Tap(Down).Tap(KeyK).Tap(Down, 3).Tap(KeyA).Tap(Down, 3).Tap(KeyX); },
       {30, 32, 17, 31, 44, 45, 19}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetDefaultKeyBindings();
    int screen = -1;
    KeyScript script;
    OpenConfig(script, 0);
    c.steps(script);
    script.Then([&] { screen = TitleScreen; }).Tap(Escape);
    Run(script);
    EXPECT_EQ(Describe(BoundKeys()), Describe(c.expected));
    EXPECT_EQ(screen, c.screenAfter);
  }
}

TEST_F(ConfigScreens, PadConfigSetsShotAndChargeButtonsAndSwapsThem) {
  std::vector<uint32_t> shown;
  int flagsWithButton2 = -1;
  KeyScript script;
  OpenConfig(script, 1);
  auto pad = [](int mask) { return [mask] { platform_test::SetPad(mask); }; };
  script.Then(pad(PadButton4)).Wait(1).Then(pad(0)).Wait(2);   // SHOT: button 4
  script.Tap(Down).Then(pad(PadButton4)).Wait(1).Then(pad(0)).Wait(2);  // CHARGE: 4, SHOT gets 3 back
  script.Then([&] {
    shown = platform_test::LastFramePixels();
    platform_test::SaveLastFramePng(testsupport::ArtifactPath("config_pad.png"));
  });
  // A button held on SHOT is taken in every frame it is held, also on the
  // row the cursor moves to while it is held.
  script.Tap(Up).Then(pad(PadButton2)).Wait(1).Down(Down).Wait(2).Release(Down).Then(pad(0)).Wait(2);
  script.Then([&] {
    EXPECT_EQ(PadBindings[KeyShot], 7) << "CHARGE took button 2, SHOT got its button 4";
    EXPECT_EQ(PadBindings[KeyCharge], 5);
    platform_test::SetPad(PadButton2);
    flagsWithButton2 = ReadInput();
    platform_test::SetPad(0);
  });
  script.Tap(Down).Tap(KeyX);  // DEFAULT, confirmed with CHARGE
  script.Tap(Down).Tap(KeyZ);  // RETURN
  int screen = -1;
  script.Then([&] { screen = TitleScreen; }).Tap(Escape);
  Run(script);
  EXPECT_TRUE(Shows(shown, 249, 120, 44, 56, [] {
    DrawFontNumber(249, 120, 3, 1);
    DrawFontNumber(249, 152, 4, 1);
  })) << "SHOT button 3, CHARGE button 4";
  EXPECT_EQ(flagsWithButton2 & (ActionShot | ActionCharge), ActionCharge);
  EXPECT_EQ(PadBindings[KeyShot], 4) << "DEFAULT: button 1";
  EXPECT_EQ(PadBindings[KeyCharge], 6) << "DEFAULT: button 3";
  EXPECT_EQ(PadBindings[KeyLeft], 1);
  EXPECT_EQ(PadBindings[KeyDown], 0);
  EXPECT_EQ(screen, 4);
}

TEST_F(ConfigScreens, RotationTogglesAndIsWrittenWhenConfirmed) {
  const int sheet = LoadGraph("data/rota.bmp");
  const int panel = DerivationGraph(150, 0, 350, 340, sheet);
  const int pointer = DerivationGraph(0, 0, 150, 340, sheet);
  auto screenWith = [&](int rotation) {
    return Drawn([&] {
      DrawGraph(150, 0, panel, TRUE);
      DrawGraph(153 + 191 * rotation, 0, pointer, TRUE);
    });
  };
  std::vector<uint32_t> off, on, expectedOff, expectedOn;
  std::string writtenOn, afterReset;
  int screenAfter = -1;
  const int moves = Plays(7);
  KeyScript script;
  OpenConfig(script, 2).Then([&] {
    off = platform_test::LastFramePixels();
    expectedOff = screenWith(0);
  });
  script.Tap(Right).Tap(Right).Then([&] {
    on = platform_test::LastFramePixels();
    expectedOn = screenWith(1);
    platform_test::SaveLastFramePng(testsupport::ArtifactPath("config_rotation.png"));
    EXPECT_FALSE(testsupport::FileExists("option/rota.dat")) << "written only when confirmed";
  });
  script.Tap(KeyZ).Then([&] {
    writtenOn = testsupport::ReadFile("option/rota.dat");
    screenAfter = TitleScreen;
  });
  // Back on the sub-menu's first row: ROTATION again, LEFT, then RESET leads
  // to the main screen and writes nothing.
  script.Tap(Down, 2).Tap(KeyZ).Tap(Left).Tap(KeyR).Then([&] {
    afterReset = testsupport::ReadFile("option/rota.dat");
  });
  script.Tap(Escape);
  Run(script);
  EXPECT_TRUE(!off.empty() && off == expectedOff) << "the pointer on the left choice";
  EXPECT_TRUE(!on.empty() && on == expectedOn) << "the pointer on the right choice";
  // Four and two rows down to the screen, RIGHT twice (the second changes
  // nothing but sounds), two rows down again, LEFT.
  EXPECT_EQ(Plays(7) - moves, 6 + 2 + 2 + 1);
  EXPECT_EQ(writtenOn, "1");
  EXPECT_EQ(screenAfter, 4);
  EXPECT_EQ(afterReset, "1");
  EXPECT_EQ(WeaponChoice.rotation, 0) << "the choice holds for this run until the file is read again";
  EXPECT_EQ(TitleScreen, 0);
}

TEST_F(ConfigScreens, BindingsAndRotationSurviveARestart) {
  KeyScript script;
  OpenConfig(script, 0).Tap(Down, 4).Tap(KeyJ).Tap(Down, 4).Tap(KeyJ);  // SHOT: J
  script.Tap(Down).Tap(KeyJ).Tap(Down).Then([] { platform_test::SetPad(PadButton4); }).Wait(1);
  script.Then([] { platform_test::SetPad(0); }).Tap(Down, 2).Tap(KeyJ);  // CHARGE: button 4
  script.Tap(Down, 2).Tap(KeyJ).Tap(Right).Tap(KeyJ);                    // rotation on
  script.Tap(Escape);
  Run(script);
  ASSERT_EQ(QuitRequested, 1);
  ShutDown();
  EXPECT_EQ(testsupport::ReadFile("Option/confKey4.dat"), "36\n");
  EXPECT_EQ(testsupport::ReadFile("Option/confPad1.dat"), "7\n");
  EXPECT_EQ(testsupport::ReadFile("option/rota.dat"), "1");

  // A fresh start: what the program holds before any file is read.
  WeaponChoice.rotation = 0;
  QuitRequested = 0;
  ASSERT_TRUE(testsupport::StartHeadless());
  EXPECT_EQ(Describe(BoundKeys()), Describe({30, 32, 17, 31, KeyJ, 45, 19}));
  EXPECT_EQ(PadBindings[KeyShot], 4);
  EXPECT_EQ(PadBindings[KeyCharge], 7);
  int rotationInMenu = -1;
  KeyScript again;
  again.Wait(3).Tap(KeyJ).Wait(3).Then([&] { rotationInMenu = WeaponChoice.rotation; }).Tap(Escape);
  again.Install();
  RunOuterLoop();  // the opening demo, skipped with the new SHOT key, then the menu
  Uninstall();
  EXPECT_EQ(rotationInMenu, 1);
  EXPECT_EQ(TitleScreen, 0);
  EXPECT_EQ(QuitRequested, 1);
}
