// The screens that close a game: the result with the replay save prompt and
// the clear records, then the emblems this game earned.
#include "core/font.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/record_files.h"
#include "core/replay.h"
#include "core/rules.h"
#include "core/sound.h"
#include "frontend/emblems.h"
#include "frontend/screens.h"
#include "platform/DxLib.h"

namespace {

constexpr int32_t PromptFrom = 160;        // the save prompt appears at this frame
constexpr int32_t ResultFramesElsewhere = 320;
constexpr int32_t NotSavedFrames = 120;     // how long a failed save is shown
constexpr int32_t EmblemShotLockFrames = 20;
constexpr int32_t EmblemFramesMax = 800;

template <class Latch>
bool Press(Latch& latch, int32_t action) {
  if (latch != 0 || (CurrentInput & action) == 0) return false;
  latch = 1;
  return true;
}

void Delete(int32_t handle) {
  if (handle > 0) DeleteGraph(handle);
}

void DrawResult() {
  DrawFontText(228, 80, GameResult == 2 ? " THE END " : "GAME OVER");
  DrawFontText(156, 128, "HI SCORE");
  DrawFontNumber(282, 128, HighScores[Difficulty], 10);
  DrawFontText(156, 152, "SCORE");
  DrawFontNumber(282, 152, Score, 10);
}

// After a full clear in normal play: the clear and its weapons, score and
// hits go into the difficulty's records, and its six files are rewritten.
void RecordClear() {
  ClearRecord& r = ClearRecords[Difficulty];
  r.clear = 1;
  r.clearMain = WithWeaponDigitSet(r.clearMain, WeaponChoice.main);
  r.clearSub = WithWeaponDigitSet(r.clearSub, WeaponChoice.sub);
  r.clearCharge = WithWeaponDigitSet(r.clearCharge, WeaponChoice.charge);
  if (Score >= DifficultyTable[Difficulty].scoreEmblemThreshold) r.clearSc = 1;
  if (HitCount <= 5) r.clearDm = 1;
  WriteClearRecordFiles(Difficulty);
}

}  // namespace

void ShowResultScreen() {
  const int32_t promptSheet = LoadGraph("data/titlelogo.bmp");
  const int32_t prompt = DerivationGraph(0, 179, 402, 89, promptSheet);
  LoadMusicSet(10);
  PlayMusicSlot(0);
  MenuLatches.shot = 1;

  int32_t frame = 0;
  int16_t cursor = 1;        // 0 save, 1 do not save
  int32_t notSavedLeft = 0;  // frames the failed-save notice still shows
  for (;;) {
    DrawResult();
    frame += 1;
    if (EndFrame() < 0) break;
    if (WindowClosed == 1) {
      AbortGame = 1;
      Stage = 0;
      break;
    }
    if (frame < PromptFrom) continue;
    if (GameMode != 0) {
      if (frame >= ResultFramesElsewhere) break;
      continue;
    }
    if (notSavedLeft > 0) {
      // The player asked for the replay and did not get it: say so before
      // the screen ends, instead of leaving as if it had been saved.
      if (--notSavedLeft == 0) break;
      DrawFontText(160, 314, "REPLAY NOT SAVED");
      continue;
    }
    CurrentInput = ReadInput();
    if (!(CurrentInput & ActionShot)) MenuLatches.shot = 0;
    if (!(CurrentInput & ActionUp)) MenuLatches.up = 0;
    if (!(CurrentInput & ActionDown)) MenuLatches.down = 0;
    if (Press(MenuLatches.up, ActionUp) && cursor == 1) {
      cursor = 0;
      PlaySoundEffect(7);
    }
    if (Press(MenuLatches.down, ActionDown) && cursor == 0) {
      cursor = 1;
      PlaySoundEffect(7);
    }
    if (Press(MenuLatches.shot, ActionShot)) {
      if (cursor == 1 || SaveReplay()) break;
      notSavedLeft = NotSavedFrames;
      DrawFontText(160, 314, "REPLAY NOT SAVED");
      continue;
    }
    DrawGraph(115, 275, prompt, TRUE);
    DrawFontText(135, 314 + 20 * cursor, ">");
  }

  if (GameResult == 2 && GameMode == 0) RecordClear();
  Delete(prompt);
  Delete(promptSheet);
}

void ShowNewEmblems() {
  if (GameMode != 0) return;
  const int d = Difficulty;
  const ClearRecord& before = ClearRecordsAtStart[d];
  const ClearRecord& now = ClearRecords[d];

  // Kinds in their order: 0 cleared, 1 every weapon, 2 score, 3 no damage.
  int kinds[EmblemKinds];
  int count = 0;
  for (int k = 0; k < EmblemKinds; ++k)
    if (!EmblemEarned(before, k) && EmblemEarned(now, k)) kinds[count++] = k;
  ClearRecordsAtStart[d] = now;  // each emblem is announced once
  if (count > 3) count = 3;      // the screen has room for three
  if (count == 0) return;
  static const int tops[4] = {0, 170, 93, 48};
  static const int spacings[4] = {0, 0, 180, 142};
  const int top = tops[count];
  const int spacing = spacings[count];

  const int32_t sheet = LoadGraph("data/emb.bmp");
  const int32_t heading = count == 1 ? DerivationGraph(1, 1, 215, 23, sheet)
                                     : DerivationGraph(1, 25, 215, 23, sheet);
  const int32_t emblemFrame = DerivationGraph(109, 149, 141, 47, sheet);
  const int32_t difficultyName = CutDifficultyName(sheet, d);
  int32_t emblems[EmblemKinds];
  int32_t emblemNames[EmblemKinds];
  for (int k = 0; k < EmblemKinds; ++k) {
    emblems[k] = CutEmblem(sheet, k, d);
    emblemNames[k] = CutEmblemName(sheet, k);
  }

  MenuLatches.shot = 1;
  int32_t frame = 0;
  for (;;) {
    frame += 1;
    if (EndFrame() < 0) break;
    if (WindowClosed == 1) {
      AbortGame = 1;
      Stage = 0;
      break;
    }
    CurrentInput = ReadInput();
    if (!(CurrentInput & ActionShot)) MenuLatches.shot = 0;
    if (frame < EmblemShotLockFrames) MenuLatches.shot = 1;
    if (Press(MenuLatches.shot, ActionShot)) {
      Stage = 0;
      break;
    }
    if (frame >= EmblemFramesMax) break;
    DrawGraph(213, 16, heading, TRUE);
    for (int j = 0; j < count; ++j) {
      const int k = kinds[j];
      const int y = top + spacing * j;
      const int s = EmblemLineShift(k, d);
      DrawGraph(250, y, emblemFrame, TRUE);
      DrawGraph(306, y + 6, emblems[k], TRUE);
      DrawGraph(198 + s, y + 51, difficultyName, TRUE);
      DrawGraph(265 + s, y + 51, emblemNames[k], TRUE);
    }
  }

  Delete(heading);
  Delete(emblemFrame);
  Delete(difficultyName);
  for (int k = 0; k < EmblemKinds; ++k) {
    Delete(emblems[k]);
    Delete(emblemNames[k]);
  }
  Delete(sheet);
}
