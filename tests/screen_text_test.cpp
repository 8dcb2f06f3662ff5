// Text a newcomer can read, on the generated pictures: the game's letters
// keep to the rows the screens give them and are told apart, the replay list
// keeps its rows apart, the weapon select shows each row's label and the
// chosen weapon's name where the layout puts them, the menus write on calm
// ground away from the bands, and the save question's answers stand where
// the result screen's cursor points. Pictures of the screens are kept in
// build/test-artifacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/font.h"
#include "core/globals.h"
#include "core/replay.h"
#include "core/sprite_layout.h"
#include "core/startup.h"
#include "frontend/screens.h"
#include "frontend/title_menu.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/menu_script.h"
#include "tests/test_support.h"
#include "tools/font_sheet.h"

using namespace menutest;

namespace {

bool HaveData() { return testsupport::FileExists(std::string(KORVEN_BUILD_DIR) + "/data/font.bmp"); }

class ScreenText : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveData()) GTEST_SKIP() << "the build made no data folder";
    ASSERT_TRUE(testsupport::StartHeadless());
    TitleScreen = 0;
  }
  void TearDown() override {
    Uninstall();
    ShutDown();
    flow.Restore();
  }
  void Menu(KeyScript& script) {
    TitleScreen = 0;
    AbortGame = 0;
    script.Install();
    RunTitleMenu();
    Uninstall();
  }
  testsupport::SavedFlow flow;
  testsupport::GameFolder folder;
};

uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px[static_cast<size_t>(y) * 640 + x] & 0xFFFFFF; }

// How many of the pixels a reference drawing lit (on black) differ in the
// frame: 0 when the text stands there whole and uncovered.
int Differences(const std::vector<uint32_t>& frame, const std::vector<uint32_t>& reference, int* lit = nullptr) {
  int differ = 0, n = 0;
  for (size_t i = 0; i < reference.size(); ++i) {
    if ((reference[i] & 0xFFFFFF) == 0) continue;
    ++n;
    differ += (frame[i] & 0xFFFFFF) != (reference[i] & 0xFFFFFF);
  }
  if (lit) *lit = n;
  return differ;
}

int Luma(uint32_t p) { return (((p >> 16) & 255) * 299 + ((p >> 8) & 255) * 587 + (p & 255) * 114) / 1000; }

}  // namespace

TEST_F(ScreenText, EveryCharacterKeepsToTheTop14RowsOfItsCellAndIsToldApart) {
  auto glyph = [](const std::string& text) {
    const std::vector<uint32_t> px = Drawn([&] { DrawFontText(100, 100, text.c_str()); });
    // Lit pixels (ink and outline) and, from the second half on, the ink alone.
    std::vector<bool> lit(2 * 24 * 24);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        lit[y * 24 + x] = At(px, 100 + x, 100 + y) != 0;
        lit[24 * 24 + y * 24 + x] = At(px, 100 + x, 100 + y) == datagen::GlyphInk;
      }
    return lit;
  };
  for (int code = 32; code < 128; ++code) {
    const std::vector<bool> lit = glyph(std::string(1, static_cast<char>(code)));
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x)
        if (lit[y * 24 + x]) {
          ASSERT_LT(y, 14) << "character " << code << " reaches below its 14 rows";
          ASSERT_LT(x, 20) << "character " << code << " reaches past its advance";
        }
  }
  // The characters the game draws: every two differ in their ink, the
  // look-alikes by a good many pixels.
  const std::string shown = "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ_{|}~";
  std::vector<std::vector<bool>> glyphs;
  for (char c : shown) glyphs.push_back(glyph(std::string(1, c)));
  auto differ = [&](char a, char b) {
    const auto& ga = glyphs[shown.find(a)];
    const auto& gb = glyphs[shown.find(b)];
    int n = 0;
    for (size_t i = 24 * 24; i < ga.size(); ++i) n += ga[i] != gb[i];
    return n;
  };
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_GT(differ(shown[i], shown[j]), 0) << shown[i] << " and " << shown[j] << " look the same";
  const char* const lookAlikes[] = {"0O", "0D", "DO", "1I", "1L", "5S", "8B", "2Z", "6G", "UV", "_-", ".,", ":;", "7T"};
  for (const char* pair : lookAlikes) EXPECT_GE(differ(pair[0], pair[1]), 8) << pair;
}

TEST_F(ScreenText, TheReplayListKeepsItsTwentyNineRowsApart) {
  for (int i = 0; i < 35; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "replay/normal/normal_%03d_%09d.rpy", (i * 37) % 400, 1000 * i + 7);
    testsupport::WriteFile(name, std::string(ReplayBufferSize, '0'));
  }
  std::vector<uint32_t> shown;
  KeyScript script;
  script.Wait(2).Tap(Down, 2).Tap(KeyZ).Tap(KeyZ);  // REPLAY, NORMAL
  script.Tap(Down, 5).Then([&] {
    shown = platform_test::LastFramePixels();
    platform_test::SaveLastFramePng(testsupport::ArtifactPath("replay_list_full.png"));
  });
  script.Tap(Escape);
  Menu(script);
  ASSERT_EQ(ReplayFileCount, 35);
  ASSERT_FALSE(shown.empty());
  // The rows of pixels that show part of a name, in runs.
  std::vector<std::pair<int, int>> runs;
  for (int y = 0; y < 480; ++y) {
    bool any = false;
    for (int x = 40; x < 640 && !any; ++x) any = At(shown, x, y) != 0;
    if (!any) continue;
    if (!runs.empty() && runs.back().second == y - 1) runs.back().second = y;
    else runs.push_back({y, y});
  }
  ASSERT_EQ(runs.size(), 29u) << "29 names, no two touching";
  for (int i = 0; i < 29; ++i) {
    EXPECT_GE(runs[i].first, 16 * i + 3) << "row " << i;
    EXPECT_LE(runs[i].second, 16 * i + 3 + 13) << "row " << i;
  }
}

TEST_F(ScreenText, TheWeaponSelectShowsEachRowsLabelAndTheChosenWeaponsName) {
  for (int row = 0; row < 3; ++row) {
    for (int choice = 0; choice < 4; ++choice) {
      SCOPED_TRACE("row " + std::to_string(row) + ", weapon " + std::to_string(choice));
      WeaponChoice = {0, 0, 0, 0};
      (row == 0 ? WeaponChoice.main : row == 1 ? WeaponChoice.sub : WeaponChoice.charge) = choice;
      std::vector<std::vector<uint32_t>> frames;
      KeyScript script;
      script.Wait(2).Tap(KeyZ).Tap(KeyZ).Tap(Down, row);  // START, NORMAL, the row
      // Frames at every step of the blinking band and frame.
      for (int f = 0; f < 7; ++f) script.Wait(1).Then([&] { frames.push_back(platform_test::LastFramePixels()); });
      if (choice == 2)
        script.Then([row] {
          platform_test::SaveLastFramePng(testsupport::ArtifactPath("weapon_select_row" + std::to_string(row) + ".png"));
        });
      script.Tap(Escape);
      Menu(script);
      ASSERT_EQ(frames.size(), 7u);

      std::vector<std::vector<uint32_t>> labels;
      for (int k = 0; k < 3; ++k)
        labels.push_back(Drawn([k] { DrawFontText(WeaponLabelX, WeaponLabelY + 105 * k, WeaponRowLabels[k]); }));
      const std::vector<uint32_t> name =
          Drawn([&] { DrawFontText(11 + WeaponNameX, 333 + WeaponNameY, WeaponTexts[row][choice].name); });
      for (const std::vector<uint32_t>& frame : frames) {
        for (int k = 0; k < 3; ++k) {
          int lit = 0;
          EXPECT_EQ(Differences(frame, labels[k], &lit), 0) << "the label of row " << k;
          EXPECT_GT(lit, 100);
        }
        int lit = 0;
        EXPECT_EQ(Differences(frame, name, &lit), 0) << WeaponTexts[row][choice].name << " under the panel";
        EXPECT_GT(lit, 100);
      }
    }
  }
}

// Every line of the main screen, the level selection and the stage select
// stands at least 8 px from the bands of the background and on ground whose
// brightness varies little.
TEST_F(ScreenText, TheMenusWriteOnCalmGroundAwayFromTheBands) {
  testsupport::Bmp back, bands;
  ASSERT_TRUE(testsupport::ReadBmp(std::string(KORVEN_BUILD_DIR) + "/data/tetlebg.bmp", back));
  ASSERT_TRUE(testsupport::ReadBmp(std::string(KORVEN_BUILD_DIR) + "/data/tetlebg2.bmp", bands));
  std::vector<std::vector<uint32_t>> frames;
  KeyScript script;
  auto keep = [&] { frames.push_back(platform_test::LastFramePixels()); };
  script.Wait(3).Then(keep).Tap(KeyZ).Then(keep).Tap(KeyR);  // main, level selection, back
  script.Tap(Down).Tap(KeyZ).Tap(KeyZ).Then(keep).Tap(Escape);  // stage select
  Menu(script);
  ASSERT_EQ(frames.size(), 3u);
  int lines = 0;
  for (size_t f = 0; f < frames.size(); ++f) {
    const std::vector<uint32_t>& px = frames[f];
    // Lines of text: runs of rows holding the game letters' ink.
    int top = -1;
    for (int y = 0; y <= 480; ++y) {
      int x0 = 640, x1 = -1;
      for (int x = 0; y < 480 && x < 640; ++x)
        if (At(px, x, y) == datagen::GlyphInk) x0 = std::min(x0, x), x1 = std::max(x1, x);
      if (x1 >= 0 && top < 0) top = y;
      if (x1 >= 0 || top < 0) continue;
      // The line ended at y - 1: its box across the row's whole ink.
      int left = 640, right = -1;
      for (int yy = top; yy < y; ++yy)
        for (int x = 0; x < 640; ++x)
          if (At(px, x, yy) == datagen::GlyphInk) left = std::min(left, x), right = std::max(right, x);
      ++lines;
      SCOPED_TRACE("screen " + std::to_string(f) + ", the line at y " + std::to_string(top));
      int darkest = 255, brightest = 0, bandRows = 0;
      for (int yy = std::max(0, top - 8); yy < std::min(480, y + 8); ++yy)
        for (int x = std::max(0, left - 3); x <= std::min(639, right + 3); ++x) {
          const bool band = bands.At(x, yy) != 0xFF00FF;
          bandRows += band;
          const int l = Luma(band ? bands.At(x, yy) : back.At(x, yy));
          darkest = std::min(darkest, l);
          brightest = std::max(brightest, l);
        }
      EXPECT_EQ(bandRows, 0) << "a band comes within 8 px";
      EXPECT_LE(brightest - darkest, 24) << "busy ground under the text";
      top = -1;
    }
  }
  EXPECT_GE(lines, 6 + 9 + 5);
}

// The emblem table's description of every cell: its letters keep 2 px clear
// of the plate's edge, and neither the difficulty label nor the score
// threshold laid over it covers any of them.
TEST_F(ScreenText, TheEmblemDescriptionsKeepTheirLettersInsideTheirPlateAndUncovered) {
  constexpr uint32_t Ink = 0xE8ECF4;  // the letters of text inside pictures
  const int cut[4][4] = {{1, 197, 188, 56}, {1, 252, 188, 81}, {1, 334, 188, 77}, {1, 412, 188, 94}};
  std::vector<std::vector<uint32_t>> frames;  // row by row, column by column
  KeyScript script;
  script.Wait(2).Tap(Down, 3).Tap(KeyZ);  // EMBLEMS
  for (int d = 0; d < 4; ++d) {
    for (int c = 0; c < 4; ++c) {
      script.Then([&] { frames.push_back(platform_test::LastFramePixels()); });
      if (c < 3) script.Tap(Right);
    }
    script.Tap(Left, 3).Tap(Down);
  }
  script.Tap(Escape);
  Menu(script);
  ASSERT_EQ(frames.size(), 16u);
  const int sheet = LoadGraph("data/emb.bmp");
  ASSERT_GE(sheet, 0);
  for (int c = 0; c < 4; ++c) {
    const int x0 = 226, y0 = c == 0 ? 371 - 15 : 371, w = cut[c][2], h = cut[c][3];
    const int picture = DerivationGraph(cut[c][0], cut[c][1], w, h, sheet);
    const std::vector<uint32_t> alone = Drawn([&] { DrawGraph(x0, y0, picture, TRUE); });
    int letters = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        if (At(alone, x, y) != Ink) continue;
        ++letters;
        ASSERT_TRUE(x >= x0 + 3 && x < x0 + w - 3 && y >= y0 + 3 && y < y0 + h - 3)
            << "description " << c << ": a letter at (" << x - x0 << ", " << y - y0 << ") by the plate's edge";
        for (int d = 0; d < 4; ++d)
          ASSERT_EQ(At(frames[4 * d + c], x, y), Ink)
              << "description " << c << " on row " << d << ": covered at (" << x - x0 << ", " << y - y0 << ")";
      }
    EXPECT_GT(letters, 400) << "description " << c;
  }
}

TEST_F(ScreenText, TheSaveQuestionsAnswersStandWhereTheCursorPoints) {
  GameMode = 0;
  GameResult = 1;
  Score = 1234;
  std::vector<uint32_t> onNo, onYes;
  KeyScript script;
  script.Wait(165).Then([&] { onNo = platform_test::LastFramePixels(); });
  script.Tap(Up).Wait(2).Then([&] {
    onYes = platform_test::LastFramePixels();
    platform_test::SaveLastFramePng(testsupport::ArtifactPath("result_screen_save_question.png"));
  });
  script.Tap(Down).Tap(KeyZ);
  script.Install();
  ShowResultScreen();
  Uninstall();
  ASSERT_FALSE(onNo.empty());
  ASSERT_FALSE(onYes.empty());
  // The rows of the letters' ink left of x 160 (the cursor) and right of it
  // (the answer beside it) are the same rows.
  auto inkRows = [](const std::vector<uint32_t>& px, int x0, int x1, int y0, int y1) {
    std::pair<int, int> rows{-1, -1};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (At(px, x, y) == datagen::GlyphInk) {
          if (rows.first < 0) rows.first = y;
          rows.second = y;
        }
    return rows;
  };
  for (int answer = 0; answer < 2; ++answer) {
    const std::vector<uint32_t>& px = answer == 0 ? onYes : onNo;
    const int y = 314 + 20 * answer;
    const auto cursor = inkRows(px, 135, 158, y - 6, y + 20);
    const auto text = inkRows(px, 160, 220, y - 6, y + 20);
    ASSERT_GE(cursor.first, 0) << "answer " << answer;
    EXPECT_EQ(cursor, text) << "answer " << answer;
  }
}
