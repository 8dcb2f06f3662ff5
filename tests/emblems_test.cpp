// The emblem table of the title menu, drawn from chosen clear records and
// checked against the pictures of data/emb.bmp placed where the screen puts
// them: which cells hold an emblem, where the cell cursor is, and which
// description lines show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/sound.h"
#include "core/startup.h"
#include "frontend/emblems.h"
#include "frontend/screens.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/menu_script.h"
#include "tests/test_support.h"

using namespace menutest;

namespace {

// The table's pictures, cut from the data as the screen cuts them.
struct EmbPictures {
  // The last array is indexed by emblem kind, then difficulty, the reverse of the earned table in
  // the test.
  int sheet, cell, cursor, threshold[4], names[4], levels[4], emblems[4][4];
  EmbPictures() {
    sheet = LoadGraph("data/emb.bmp");
    cell = DerivationGraph(366, 47, 41, 45, sheet);
    cursor = DerivationGraph(366, 1, 45, 45, sheet);
    // The four score plates form a two by two block with a gap of 1 px: 251 + 88 + 1 = 340 across
    // and 159 + 17 + 1 = 177 down.
    const int thresholdAt[4][2] = {{251, 159}, {340, 159}, {251, 177}, {340, 177}};
    for (int i = 0; i < 4; ++i) {
      threshold[i] = DerivationGraph(thresholdAt[i][0], thresholdAt[i][1], 88, 17, sheet);
      names[i] = CutEmblemName(sheet, i);
      levels[i] = CutDifficultyName(sheet, i);
      for (int d = 0; d < 4; ++d) emblems[i][d] = CutEmblem(sheet, i, d);
    }
  }
};

// A table rather than a formula because the inset is uneven: the cells start at 233, 278, 323 and
// 368, so the first emblem sits 6 px in and the others 5.
constexpr int EmblemX[4] = {239, 283, 328, 373};
int CellX(int c) { return 233 + 45 * c; }
int CellY(int d) { return 89 + 53 * d; }

// Runs the real title menu on a headless game. The clear records are global, so they are saved
// before the start and put back afterwards, and the key script is uninstalled before shutdown.
class EmblemTable : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int d = 0; d < 4; ++d) saved[d] = ClearRecords[d];
    ASSERT_TRUE(testsupport::StartHeadless());
  }
  void TearDown() override {
    Uninstall();
    for (int d = 0; d < 4; ++d) ClearRecords[d] = saved[d];
    ShutDown();
    flow.Restore();
  }

  ClearRecord saved[4];
  testsupport::SavedFlow flow;
  testsupport::GameFolder folder;
};

// Where the cursor should stand at one point of the key script, and the frame captured there.
struct Look {
  int column, row;
  std::vector<uint32_t> frame;
};

}  // namespace

TEST_F(EmblemTable, ShowsTheEarnedEmblemsTheSelectedCellAndItsDescription) {
  struct Case {
    const char* name;
    ClearRecord records[4];  // EASY .. INSANE
    bool earned[4][4];       // difficulty, kind
  };
  // How the fields lead to the expected rows: the first gives emblem 0, the next three must all be
  // 1111 for emblem 1, the fifth gives emblem 2 and the sixth emblem 3. So {1, 1111, 1111, 1110,
  // 0, 1} earns 0 and 3.
  const ClearRecord none = {0, 0, 0, 0, 0, 0}, all = {1, 1111, 1111, 1111, 1, 1};
  const Case cases[] = {
      {"none", {none, none, none, none}, {}},
      // NORMAL lacks one charge weapon: no every-weapon emblem there.
      {"some",
       {{1, 1000, 100, 10, 1, 0}, {1, 1111, 1111, 1110, 0, 1}, {1, 1111, 1111, 1111, 0, 0}, none},
       {{true, false, true, false}, {true, false, false, true}, {true, true, false, false}, {}}},
      {"all", {all, all, all, all}, {{true, true, true, true}, {true, true, true, true}, {true, true, true, true},
                                     {true, true, true, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int d = 0; d < 4; ++d) ClearRecords[d] = c.records[d];
    // The cursor at (0, 0), then (2, 1), then pushed past the bottom right
    // corner, where it stops at (3, 3).
    Look looks[3] = {{0, 0, {}}, {2, 1, {}}, {3, 3, {}}};
    // Makes a callback that copies the frame when the script reaches it. It holds a reference, so
    // looks has to outlive the menu run.
    auto look = [](Look& l) { return [&l] { l.frame = platform_test::LastFramePixels(); }; };
    // The play count carries on from one case to the next, so the moves are measured as a
    // difference.
    const int movesBefore = platform_test::SoundPlayCount(SoundHandles[7]);
    int moves = 0, screenAfter = -1;
    KeyScript script;
    script.Wait(2).Tap(Down, 3).Tap(KeyZ).Then(look(looks[0]));
    script.Tap(Right, 2).Tap(Down).Then(look(looks[1]));
    // From (2, 1) just one of the three Right presses and two of the four Down presses can move
    // the cursor; the other four push against the edge, yet all seven sound.
    script.Tap(Right, 3).Tap(Down, 4).Then(look(looks[2]));
    script.Then([&] {
      moves = platform_test::SoundPlayCount(SoundHandles[7]) - movesBefore;
      platform_test::SaveLastFramePng(testsupport::ArtifactPath(std::string("emblems_") + c.name + ".png"));
    });
    // screenAfter starts at -1, so a script that never gets this far fails the check for 0.
    script.Tap(KeyZ).Then([&] { screenAfter = TitleScreen; }).Tap(Escape);
    // The script counts its rows from the main screen, so each case has to start there.
    TitleScreen = 0;
    script.Install();
    RunTitleMenu();
    Uninstall();
    EXPECT_EQ(screenAfter, 0) << "SHOT leads back to the main screen";
    EXPECT_EQ(moves, 3 + 3 + 7) << "three rows down to EMBLEMS, then every move sounds, also at the edges";

    EmbPictures p;
    for (const Look& l : looks) {
      ASSERT_FALSE(l.frame.empty());
      SCOPED_TRACE("cursor " + std::to_string(l.column) + ", " + std::to_string(l.row));
      for (int d = 0; d < 4; ++d)
        for (int k = 0; k < 4; ++k) {
          const int x = EmblemX[k], y = 95 + 53 * d;
          // The reference draws the cell first because the emblem's transparent pixels let it show
          // through. The compared 29 by 34 area lies wholly inside the 41 by 45 cell.
          const bool withEmblem = SameRegion(l.frame, Drawn([&] {
            DrawGraph(CellX(k), CellY(d), p.cell, TRUE);
            DrawGraph(x, y, p.emblems[k][d], TRUE);
          }), x, y, 29, 34);
          // Checked as well as withEmblem, so a wrong or damaged emblem can't pass for an empty
          // cell.
          const bool empty = SameRegion(l.frame, Drawn([&] { DrawGraph(CellX(k), CellY(d), p.cell, TRUE); }), x, y, 29, 34);
          EXPECT_EQ(withEmblem, c.earned[d][k]) << "emblem " << k << " of difficulty " << d;
          EXPECT_EQ(empty, !c.earned[d][k]) << "emblem " << k << " of difficulty " << d;
          // The cursor's top edge over the selected cell only.
          const int cx = CellX(k) - 2, cy = CellY(d);
          // The cursor is 45 px wide against the cell's 41, hence 2 px further left. Three rows
          // are enough and end above the emblem, which starts 6 px down.
          const bool cursor = SameRegion(l.frame, Drawn([&] { DrawGraph(cx, cy, p.cursor, TRUE); }), cx, cy, 45, 3);
          EXPECT_EQ(cursor, k == l.column && d == l.row) << "cell " << k << ", " << d;
        }
      // The description line names the cell's difficulty and emblem.
      const int s = EmblemLineShift(l.column, l.row);
      // The row picks the difficulty name and the column the emblem name; both move by the same
      // shift, which keeps the 3 px gap between them (196 + 66 + 3 = 265).
      EXPECT_TRUE(SameRegion(l.frame, Drawn([&] { DrawGraph(196 + s, 326, p.levels[l.row], TRUE); }), 196 + s, 326, 66, 24));
      EXPECT_TRUE(SameRegion(l.frame, Drawn([&] { DrawGraph(265 + s, 326, p.names[l.column], TRUE); }), 265 + s, 326, 177, 24));
      EXPECT_EQ(SameRegion(l.frame, Drawn([&] { DrawGraph(219, 427, p.threshold[l.row], TRUE); }), 219, 427, 88, 17),
                l.column == 2) << "the score threshold of the row, under the score emblem only";
    }
  }
}
