// The title menu: main screen, level, stage and weapon select, the replay
// list, the attract-demo start and the ways out of the program.
#include <algorithm>

#include "core/font.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/replay.h"
#include "core/sound.h"
#include "core/sprites.h"
#include "frontend/screens.h"
#include "frontend/title_menu.h"
#include "platform/DxLib.h"
#include "playfield/weapons.h"

// Runs the title menu as one frame loop that calls one screen function per frame, picked by the
// global TitleScreen. A screen hands over by writing TitleScreen and resetting the shared
// MenuCursor, and the new screen first runs in the next frame. Choices collect in globals (Stage,
// GameMode, Difficulty, WeaponChoice), and StartRequested ends the loop once the frame is
// finished. MenuPress depends on CurrentInput and the latches, so input must be read and released
// latches cleared before any screen runs.
int32_t ReplayFileCount = 0;
// Index of the replay shown in the window's top row; a file's row is its index minus this.
int32_t ReplayListTop = 0;
int32_t ReplayListRows = 0;

namespace {

constexpr int MainRows = 6;
const char* const MainTexts[MainRows] = {"START", "STAGE SELECT", "REPLAY", "EMBLEMS", "CONFIG", "QUIT"};
const char* const LevelTexts[4] = {"EASY", "NORMAL", "HARD", "INSANE"};
constexpr int StageSelectRows = 5;
const char* const StageSelectTexts[StageSelectRows] = {"STAGE", "RANK", "POWER", "SHIELD", "RETURN"};
constexpr int32_t ReplayWindowRows = 29;
// StageFrame is raised before the comparison, so the demo starts on the 400th idle frame.
constexpr int32_t IdleFramesBeforeDemo = 399;  // the demo starts once the idle count passes this

void LoadPictures(TitleMenuState& m) {
  m.background1 = LoadGraph("data/tetlebg.bmp");
  m.background2 = LoadGraph("data/tetlebg2.bmp");
  m.titleLogoSheet = LoadGraph("data/titlelogo.bmp");
  m.titleLogo = DerivationGraph(1, 1, 360, 150, m.titleLogoSheet);
  m.bottomStrip = DerivationGraph(0, 0, 320, 22, LoadedCommonSheet("data/titleback.bmp"));
  m.weaponPanel = LoadGraph("data/select.bmp");
  static const char* const weaponFiles[3] = {"data/weapon_main.bmp", "data/weapon_sub.bmp",
                                             "data/weapon_charge.bmp"};
  for (int row = 0; row < 3; ++row) {
    m.weaponSheets[row] = LoadGraph(weaponFiles[row]);
    // The four pictures are stacked 131 pixels apart and are 130 high, so n = 2 is cut from y =
    // 263.
    for (int n = 0; n < 4; ++n)
      m.weaponPictures[row][n] = DerivationGraph(1, 131 * n + 1, 619, 130, m.weaponSheets[row]);
  }
  m.selectSheet = LoadGraph("data/select_2.bmp");
  m.choiceFrame = DerivationGraph(0, 0, 152, 41, m.selectSheet);
  m.rowBand = DerivationGraph(0, 42, 630, 82, m.selectSheet);
  LoadConfigPictures(m.config);
}

// Takes the handle by reference and zeroes it, so a repeated call does nothing. The test also
// skips the -1 that LoadGraph returns on failure.
void Delete(int32_t& handle) {
  if (handle > 0) DeleteGraph(handle);
  handle = 0;
}

void DeletePictures(TitleMenuState& m) {
  Delete(m.background1);
  Delete(m.background2);
  Delete(m.titleLogo);
  Delete(m.titleLogoSheet);
  Delete(m.bottomStrip);  // the shared sheet itself stays
  Delete(m.weaponPanel);
  for (int row = 0; row < 3; ++row) {
    for (int32_t& picture : m.weaponPictures[row]) Delete(picture);
    Delete(m.weaponSheets[row]);
  }
  Delete(m.choiceFrame);
  Delete(m.rowBand);
  Delete(m.selectSheet);
  DeleteConfigPictures(m.config);
}

// The lowest held pad button among bits 4..11, as its bit number, else 0.
int32_t LowestPadButton(int pad) {
  // Bits 0 to 3 are the pad's directions, which is why 0 is free to mean no button. With bits 5
  // and 6 both held the result is 5.
  for (int bit = 4; bit <= 11; ++bit)
    if (pad & (1 << bit)) return bit;
  return 0;
}

// Screen 0. True when QUIT leaves the menu at once.
bool MainScreen(TitleMenuState& m) {
  m.MenuStage = 0;
  m.MenuStageCount = 0;
  StageFrame += 1;  // the idle count
  if (MoveMenuCursor(m.MenuCursor, MainRows)) StageFrame = 0;
  // Reset in every frame on this screen, so the demo start and the menu choice below must set
  // their mode after this line.
  GameMode = 0;
  if (StageFrame > IdleFramesBeforeDemo) {
    Difficulty = 1;
    Stage = 1;
    m.StartRequested = true;
    GameMode = 3;
    LoadReplayFile(DemoReplayPath);  // a missing or short file plays its '0' fill
  }
  if (MenuPress(MenuLatches.shot, ActionShot)) {
    PlaySoundEffect(14);
    switch (m.MenuCursor) {
      case 0:
      case 1:
      case 2:
        Stage = 1;
        // START gives mode 0, STAGE SELECT 2 and REPLAY 1; LevelScreen branches on this to pick
        // the next screen.
        GameMode = m.MenuCursor == 0 ? 0 : m.MenuCursor == 1 ? 2 : 1;
        m.MenuCursor = 1;  // the level selection opens on NORMAL
        TitleScreen = 1;
        break;
      case 3:
        m.MenuCursor = 1;
        m.EmblemColumn = 0;
        m.EmblemRow = 0;
        TitleScreen = 6;
        break;
      case 4:
        m.MenuCursor = 0;
        TitleScreen = 4;
        break;
      default:  // QUIT
        m.StartRequested = true;
        AbortGame = 1;
        QuitRequested = 1;
        Stage = 0;
        // Makes the loop break before its RESET check, which would otherwise be able to clear
        // StartRequested and put Stage back to 1.
        return true;
    }
    StageFrame = 0;
  }
  for (int row = 0; row < MainRows; ++row) DrawFontText(203, 242 + 32 * row, MainTexts[row]);
  DrawFontText(180, 242 + 32 * m.MenuCursor, ">");
  DrawGraph(160, 447, m.bottomStrip, TRUE);
  return false;
}

// Screen 1.
void LevelScreen(TitleMenuState& m) {
  MoveMenuCursor(m.MenuCursor, 4);
  // Difficulty follows the cursor in every frame, so it already holds the choice when SHOT resets
  // the cursor below.
  Difficulty = m.MenuCursor;
  if (MenuPress(MenuLatches.shot, ActionShot)) {
    PlaySoundEffect(14);
    Stage = 1;
    m.MenuCursor = 0;
    if (GameMode == 0) {
      m.WeaponRow = 0;
      TitleScreen = 3;
    } else if (GameMode == 1) {
      // The list is built once, on entry, for the chosen difficulty. Cursor and window top go back
      // to 0 with it, so they never refer to rows of an earlier list.
      ReplayFileCount = ListReplayFiles(Difficulty);
      ReplayListRows = 0;
      ReplayListTop = 0;
      TitleScreen = 5;
    } else {
      TitleScreen = 2;
    }
  }
  if (m.StartRequested) return;
  DrawFontText(81, 64, "LEVEL SELECTION");
  for (int level = 0; level < 4; ++level) {
    const int y = 120 + 64 * level;
    DrawFontText(97, y, LevelTexts[level]);
    if (GameMode != 2) {  // practice sets no high score
      DrawFontText(146, y + 24, "HI SCORE");
      DrawFontNumber(273, y + 35, HighScores[level], 10);
    }
  }
  DrawFontText(73, 120 + 64 * m.MenuCursor, ">");
}

// Screen 2.
void StageSelectScreen(TitleMenuState& m) {
  const int32_t limit = StageSelectLimit[Difficulty];
  // At least one stage is offered, which keeps the modulo below from dividing by zero. With
  // LastStage at 7, a limit of 0 gives 1 and a limit of 9 gives 7.
  m.MenuStageCount = limit > 0 ? std::min(limit, LastStage) : 1;
  const int32_t count = m.MenuStageCount;
  MoveMenuCursor(m.MenuCursor, StageSelectRows);
  switch (m.MenuCursor) {
    case 0:
      if (MenuPress(MenuLatches.left, ActionLeft)) {
        // Adding count keeps the left operand from going negative: with 7 stages, LEFT from 0
        // gives 6.
        m.MenuStage = (m.MenuStage + count - 1) % count;
        PlaySoundEffect(7);
      }
      if (MenuPress(MenuLatches.right, ActionRight)) {
        m.MenuStage = (m.MenuStage + count + 1) % count;
        PlaySoundEffect(7);
      }
      break;
    case 1:  // held: one step in every frame
      // Bypasses the latches and clamps instead of wrapping, so a held key sweeps the whole 0 to
      // 100 range in 100 frames.
      if (CurrentInput & ActionLeft) MenuRank = std::max(MenuRank - 1, 0);
      if (CurrentInput & ActionRight) MenuRank = std::min(MenuRank + 1, 100);
      break;
    case 2:
      // The decrement sits behind the && and runs only on a fresh press. Power wraps within 1 to
      // 8, so LEFT from 1 gives 8.
      if (MenuPress(MenuLatches.left, ActionLeft) && --MenuPower < 1) MenuPower = 8;
      if (MenuPress(MenuLatches.right, ActionRight) && ++MenuPower > 8) MenuPower = 1;
      break;
    case 3:
      if (MenuPress(MenuLatches.left, ActionLeft) && --MenuShield < 0) MenuShield = 3;
      if (MenuPress(MenuLatches.right, ActionRight) && ++MenuShield > 3) MenuShield = 0;
      break;
    default:
      break;
  }
  if (MenuPress(MenuLatches.shot, ActionShot)) {
    PlaySoundEffect(14);
    if (m.MenuCursor < 4) {
      Stage = m.MenuStage + 1;
      GameMode = 2;
      m.MenuCursor = 0;
      m.WeaponRow = 0;
      TitleScreen = 3;
    } else {
      m.MenuCursor = 0;
      TitleScreen = 0;
    }
  }
  if (m.StartRequested) return;
  for (int row = 0; row < StageSelectRows; ++row)
    DrawFontText(172, 160 + 32 * row, StageSelectTexts[row]);
  DrawFontNumber(240, 160, m.MenuStage + 1, 10);
  DrawFontNumber(240, 192, MenuRank, 10);
  DrawFontNumber(240, 224, MenuPower, 10);
  if (MenuShield == 3) DrawFontText(421, 256, "MAXIMUM");
  else DrawFontNumber(240, 256, MenuShield, 10);
  DrawFontText(148, 160 + 32 * m.MenuCursor, ">");
}

// Screen 3.
void WeaponSelectScreen(TitleMenuState& m) {
  // Pointers into WeaponChoice: LEFT and RIGHT change the global at once, and SHOT has nothing
  // left to copy.
  int32_t* const choices[3] = {&WeaponChoice.main, &WeaponChoice.sub, &WeaponChoice.charge};
  ComputeChargeTimes();
  // Alpha moves by 40 per frame between 240 and 0 and turns at each end, so a full blink takes 12
  // frames.
  m.BlinkAlpha += m.BlinkStep;
  if (m.BlinkAlpha < 1) {
    m.BlinkAlpha = 0;
    m.BlinkStep = 40;
  } else if (m.BlinkAlpha > 239) {
    m.BlinkAlpha = 240;
    m.BlinkStep = -40;
  }
  DrawGraph(0, 0, m.weaponPanel, TRUE);
  // Multiplying before dividing keeps the fraction until the end: 1100 gives the full 85 pixels,
  // 550 gives 42.
  DrawBox(285, 238, 285 + FullChargeTime * 85 / 1100, 245, GetColor(247, 207, 24), TRUE);

  auto drawChoiceFrame = [&](int row) {
    DrawGraph(154 * WeaponIndex(*choices[row]) + 13, 105 * row + 51, m.choiceFrame, TRUE);
  };
  static const int bandY[3] = {16, 121, 226};
  // Only the selected row's band and frame blink. The mode must be set back afterwards, or the
  // other frames and later drawing would fade too.
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, m.BlinkAlpha);
  DrawGraph(5, bandY[m.WeaponRow], m.rowBand, TRUE);
  drawChoiceFrame(m.WeaponRow);
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  for (int row = 0; row < 3; ++row)
    if (row != m.WeaponRow) drawChoiceFrame(row);

  if (m.StartRequested) return;
  if (MenuPress(MenuLatches.up, ActionUp)) {
    if (--m.WeaponRow < 0) m.WeaponRow = 2;
    PlaySoundEffect(7);
  }
  if (MenuPress(MenuLatches.down, ActionDown)) {
    if (++m.WeaponRow > 2) m.WeaponRow = 0;
    PlaySoundEffect(7);
  }
  // Bound after UP and DOWN are handled, so LEFT or RIGHT in the same frame acts on the newly
  // selected row. The frames above were drawn before this input and show the change one frame
  // later.
  int32_t& choice = *choices[m.WeaponRow];
  if (MenuPress(MenuLatches.left, ActionLeft)) {
    if (--choice < 0) choice = 3;
    PlaySoundEffect(7);
  }
  if (MenuPress(MenuLatches.right, ActionRight)) {
    if (++choice > 3) choice = 0;
    PlaySoundEffect(7);
  }
  DrawGraph(11, 333, m.weaponPictures[m.WeaponRow][WeaponIndex(choice)], TRUE);
  if (MenuPress(MenuLatches.shot, ActionShot)) {
    PlaySoundEffect(14);
    m.StartRequested = true;  // with the current Stage, GameMode, Difficulty and WeaponChoice
  }
}

// Screen 5 (replay playback).
void ReplayListScreen(TitleMenuState& m) {
  ReplayListRows = ReplayWindowRows;
  if (ReplayFileCount > 0) {
    MoveMenuCursor(m.MenuCursor, ReplayFileCount);
    // Scrolls just far enough to keep the cursor visible: moving to 29 sets the top to 1, and
    // wrapping from 0 to 39 in a list of 40 sets it to 11.
    if (m.MenuCursor >= ReplayListTop + ReplayWindowRows)
      ReplayListTop = m.MenuCursor - (ReplayWindowRows - 1);
    else if (m.MenuCursor < ReplayListTop)
      ReplayListTop = m.MenuCursor;
  }
  for (ReplayEntry* e = ReplayEntryList.head; e != nullptr; e = e->next) {
    // Stopping here relies on the list being linked in ascending index order; a later entry with a
    // smaller index would not be drawn.
    if (e->index >= ReplayListTop + ReplayWindowRows) break;
    if (e->index >= ReplayListTop) DrawFontText(40, 16 * (e->index - ReplayListTop) + 3, e->fileName);
  }
  if (MenuPress(MenuLatches.shot, ActionShot)) {
    if (ReplayFileCount > 0) {
      // Entries are matched by index, not by position. If none matches, the press has no effect
      // and the list stays open. GameMode is still 1 from the main screen.
      ReplayEntry* chosen = ReplayEntryList.head;
      while (chosen != nullptr && chosen->index != m.MenuCursor) chosen = chosen->next;
      if (chosen != nullptr) {
        Stage = 1;
        m.StartRequested = true;
        LoadReplayFile(ReplayEntryPath(Difficulty, chosen->fileName));
      }
    } else {
      // With no replays to choose from, SHOT serves as the way back to the main screen.
      Stage = 1;
      m.StartRequested = false;
      GameMode = 0;
      m.MenuCursor = 0;
      TitleScreen = 0;
    }
  }
  if (ReplayFileCount > 0) DrawFontText(16, 16 * (m.MenuCursor - ReplayListTop) + 3, ">");
  else DrawFontText(16, 3, "NOTHING");
}

}  // namespace

// TitleScreen is not set on entry, so the menu opens on whichever screen the global already names,
// with a fresh TitleMenuState.
void RunTitleMenu() {
  GameResult = 0;
  MenuLatches.shot = 1;  // a SHOT still held from the previous screen confirms nothing
  LoadStageGraphics(0);
  TitleMenuState m;
  LastStage = 7;
  LoadPictures(m);
  PlaySoundEffect(6);
  StageFrame = 0;

  for (;;) {
    m.PadButton = LowestPadButton(GetJoypadInputState(DX_INPUT_PAD1));
    m.HeldKey = FirstHeldKey();
    // Must be compared before LastHeldKey is overwritten on the next line, or a change would never
    // be seen.
    m.KeyChanged = m.HeldKey != m.LastHeldKey;
    m.LastHeldKey = m.HeldKey;

    if (TitleScreen < 4) {
      DrawGraph(0, 0, m.background1, TRUE);
      DrawGraph(0, 0, m.background2, TRUE);
    }
    if (TitleScreen == 0) DrawGraph(140, 5, m.titleLogo, TRUE);

    CurrentInput = ReadInput();
    ReleaseMenuLatches(CurrentInput);

    bool quit = false;
    switch (TitleScreen) {
      case 0: quit = MainScreen(m); break;
      case 1: LevelScreen(m); break;
      case 2: StageSelectScreen(m); break;
      case 3: WeaponSelectScreen(m); break;
      case 5: ReplayListScreen(m); break;
      // Takes screens 4 and 6 to 9, which UpdateConfigScreen tells apart by TitleScreen itself.
      default: UpdateConfigScreen(m); break;
    }
    if (quit) break;  // QUIT: no drawing, no frame end

    if (EndFrame() < 0) break;
    if (CheckHitKey(KEY_INPUT_ESCAPE) || WindowClosed == 1) {
      AbortGame = 1;
      QuitRequested = 1;
      Stage = 0;
      break;
    }
    // RESET held (not pressed) cancels a start requested in this frame; the
    // key and pad screens leave it alone so that it can be rebound there.
    if (TitleScreen != 8 && TitleScreen != 9 && CheckHitKey(KeyBindings[KeyReset])) {
      Stage = 1;
      m.StartRequested = false;
      GameMode = 0;
      // On the main screen the cursor is left alone, so holding RESET there does not pin it to the
      // first row.
      if (TitleScreen != 0) {
        m.MenuCursor = 0;
        TitleScreen = 0;
      }
    }
    // Written in every completed frame, so these playfield values are in place whenever a start
    // request ends the loop.
    FarLayerX = 0;
    NearLayerX = 0;
    ScrollFraction = 0;
    TimelineTick = 0;
    SpawnClockFraction = 0;
    BossStatus = 10;
    // Tested last, so that RESET can still cancel and the frame in which the start was requested
    // is finished normally.
    if (m.StartRequested) break;
  }

  // Every exit from the loop, QUIT included, passes through here, so the pictures are released on
  // each path.
  DeletePictures(m);
  StageFrame = 0;
}
