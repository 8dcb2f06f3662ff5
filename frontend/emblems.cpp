// The emblem rules and the emblem table of the title menu (screen 6): four
// columns of emblem kinds by four rows of difficulties, a cell cursor, and
// the description of the selected cell below the table.
#include "frontend/emblems.h"

#include "core/globals.h"
#include "core/sound.h"
#include "frontend/title_menu.h"
#include "platform/DxLib.h"

namespace {

bool ValidKind(int kind) { return kind >= 0 && kind < EmblemKinds; }
bool ValidDifficulty(int difficulty) { return difficulty >= 0 && difficulty < 4; }

// The description pictures differ in height; each is cut from the left column.
struct Rect {
  int x, y, w, h;
};
constexpr Rect DescriptionCuts[EmblemKinds] = {
    {1, 197, 188, 56}, {1, 252, 188, 81}, {1, 334, 188, 77}, {1, 412, 188, 94}};
constexpr Rect ScoreThresholdCuts[4] = {
    {251, 159, 88, 17}, {340, 159, 88, 17}, {251, 177, 88, 17}, {340, 177, 88, 17}};

// Where the table and its cells go on the screen.
constexpr int CellX = 233, CellY = 89, CellStepX = 45, CellStepY = 53;
constexpr int EmblemX[EmblemKinds] = {239, 283, 328, 373};

}  // namespace

bool EmblemEarned(const ClearRecord& r, int kind) {
  switch (kind) {
    case 0: return r.clear == 1;
    // Every main, sub and charge weapon used in some full clear: each record
    // has a 1 for each of its four weapons.
    case 1: return r.clearMain + r.clearSub + r.clearCharge == 3333;
    case 2: return r.clearSc == 1;
    case 3: return r.clearDm == 1;
    default: return false;
  }
}

int32_t CutEmblem(int32_t embSheet, int kind, int difficulty) {
  if (!ValidKind(kind) || !ValidDifficulty(difficulty)) return 0;
  return DerivationGraph(246 + 30 * kind, 1 + 35 * difficulty, 29, 34, embSheet);
}

int32_t CutDifficultyName(int32_t embSheet, int difficulty) {
  if (!ValidDifficulty(difficulty)) return 0;
  return DerivationGraph(1, 49 + 25 * difficulty, 66, 24, embSheet);
}

int32_t CutEmblemName(int32_t embSheet, int kind) {
  if (!ValidKind(kind)) return 0;
  return DerivationGraph(68, 49 + 25 * kind, 177, 24, embSheet);
}

int EmblemLineShift(int kind, int difficulty) {
  static const int kindShift[EmblemKinds] = {-10, 4, -4, 0};
  const int levelShift = difficulty == 1 ? 12 : difficulty == 2 ? 9 : 0;
  return (ValidKind(kind) ? kindShift[kind] : 0) + levelShift;
}

void LoadEmblemPictures(ConfigPictures& p) {
  p.embSheet = LoadGraph("data/emb.bmp");
  p.emblemHeading = DerivationGraph(1, 149, 107, 28, p.embSheet);
  p.emblemTable = DerivationGraph(190, 197, 202, 228, p.embSheet);
  p.emptyCell = DerivationGraph(366, 47, 41, 45, p.embSheet);
  p.cellCursor = DerivationGraph(366, 1, 45, 45, p.embSheet);
  for (int i = 0; i < 4; ++i) {
    for (int d = 0; d < 4; ++d) p.emblems[i][d] = CutEmblem(p.embSheet, i, d);
    p.difficultyNames[i] = CutDifficultyName(p.embSheet, i);
    p.emblemNames[i] = CutEmblemName(p.embSheet, i);
    const Rect& c = DescriptionCuts[i];
    p.descriptions[i] = DerivationGraph(c.x, c.y, c.w, c.h, p.embSheet);
    p.difficultyLabels[i] = DerivationGraph(251 + 59 * i, 141, 58, 17, p.embSheet);
    const Rect& t = ScoreThresholdCuts[i];
    p.scoreThresholds[i] = DerivationGraph(t.x, t.y, t.w, t.h, p.embSheet);
  }
}

void UpdateEmblemScreen(TitleMenuState& m) {
  // The cursor stops at the edges (no wrap-around) but every press sounds.
  if (MenuPress(MenuLatches.up, ActionUp)) {
    if (m.EmblemRow > 0) m.EmblemRow -= 1;
    PlaySoundEffect(7);
  }
  if (MenuPress(MenuLatches.down, ActionDown)) {
    if (m.EmblemRow < 3) m.EmblemRow += 1;
    PlaySoundEffect(7);
  }
  if (MenuPress(MenuLatches.left, ActionLeft)) {
    if (m.EmblemColumn > 0) m.EmblemColumn -= 1;
    PlaySoundEffect(7);
  }
  if (MenuPress(MenuLatches.right, ActionRight)) {
    if (m.EmblemColumn < 3) m.EmblemColumn += 1;
    PlaySoundEffect(7);
  }
  if (MenuPress(MenuLatches.shot, ActionShot)) {
    PlaySoundEffect(14);
    m.MenuCursor = 0;
    TitleScreen = 0;
  }
  if (m.StartRequested) return;

  const ConfigPictures& p = m.config;
  const int column = m.EmblemColumn, row = m.EmblemRow;
  const int lift = column == 0 ? 15 : 0;  // the shortest description sits higher
  DrawGraph(266, 30, p.emblemHeading, TRUE);
  DrawGraph(220, 77, p.emblemTable, TRUE);
  for (int c = 0; c < EmblemKinds; ++c)
    for (int d = 0; d < 4; ++d) DrawGraph(CellX + CellStepX * c, CellY + CellStepY * d, p.emptyCell, TRUE);
  DrawGraph(CellX - 2 + CellStepX * column, CellY + CellStepY * row, p.cellCursor, TRUE);
  for (int d = 0; d < 4; ++d)
    for (int c = 0; c < EmblemKinds; ++c)
      if (EmblemEarned(ClearRecords[d], c)) DrawGraph(EmblemX[c], 95 + CellStepY * d, p.emblems[c][d], TRUE);

  const int s = EmblemLineShift(column, row);
  DrawGraph(196 + s, 326, p.difficultyNames[row], TRUE);
  DrawGraph(265 + s, 326, p.emblemNames[column], TRUE);
  DrawGraph(226, 371 - lift, p.descriptions[column], TRUE);
  DrawGraph(224, column == 0 ? 390 - lift + 16 : 390, p.difficultyLabels[row], TRUE);
  if (column == 2) DrawGraph(219, 427, p.scoreThresholds[row], TRUE);
}
