// The title menu's working state, shared by the screens that run inside its
// frame loop (main, level, stage and weapon select, replay list here; the
// configuration and emblem screens in their own file).
#pragma once

#include <cstdint>

#include "core/globals.h"
#include "core/sound.h"

// The pictures of the configuration and emblem screens, cut from
// data/rota.bmp and data/emb.bmp when the title menu opens (0 = none).
struct ConfigPictures {
  int32_t rotaSheet = 0;
  int32_t rotationPanel = 0;
  int32_t rotationPointer = 0;
  int32_t embSheet = 0;
  int32_t emblemHeading = 0;
  int32_t emblemTable = 0;
  int32_t emptyCell = 0;
  int32_t cellCursor = 0;
  int32_t emblems[4][4] = {};  // column (emblem kind), row (difficulty)
  int32_t difficultyNames[4] = {};
  int32_t emblemNames[4] = {};
  int32_t descriptions[4] = {};
  int32_t difficultyLabels[4] = {};
  int32_t scoreThresholds[4] = {};
};

// Lives for one call of RunTitleMenu; nothing of it survives the call.
struct TitleMenuState {
  int32_t MenuCursor = 0;      // selected row of the current screen
  int32_t MenuStage = 0;       // stage-select choice minus 1
  int32_t MenuStageCount = 0;  // stages the stage select offers
  int32_t WeaponRow = 0;       // 0 main, 1 sub, 2 charge
  int32_t BlinkAlpha = 240;
  int32_t BlinkStep = -40;
  int16_t EmblemColumn = 0;
  int16_t EmblemRow = 0;
  int32_t HeldKey = 0;         // FirstHeldKey of this frame
  int32_t LastHeldKey = -1;
  bool KeyChanged = false;
  int32_t PadButton = 0;       // lowest held pad button as its bit number 4..11, else 0
  bool StartRequested = false;

  // Pictures, loaded at entry and deleted at exit (0 = none).
  int32_t background1 = 0;
  int32_t background2 = 0;
  int32_t titleLogoSheet = 0;
  int32_t titleLogo = 0;
  int32_t bottomStrip = 0;     // cut from the shared titleback sheet
  int32_t weaponPanel = 0;
  int32_t weaponSheets[3] = {};
  int32_t weaponPictures[3][4] = {};  // row (main, sub, charge), weapon
  int32_t selectSheet = 0;
  int32_t choiceFrame = 0;
  int32_t rowBand = 0;
  ConfigPictures config;
};

// A press: the action is held and its latch clear; firing sets the latch,
// so each press acts once, on the frame it is first seen.
template <class Latch>
bool MenuPress(Latch& latch, int32_t action) {
  if (latch != 0 || (CurrentInput & action) == 0) return false;
  latch = 1;
  return true;
}

// UP and DOWN presses over n rows with wrap-around, each with sound 7; true
// when the cursor moved.
inline bool MoveMenuCursor(int32_t& cursor, int32_t rows) {
  bool moved = false;
  if (MenuPress(MenuLatches.up, ActionUp)) {
    cursor = (cursor + rows - 1) % rows;
    PlaySoundEffect(7);
    moved = true;
  }
  if (MenuPress(MenuLatches.down, ActionDown)) {
    cursor = (cursor + rows + 1) % rows;
    PlaySoundEffect(7);
    moved = true;
  }
  return moved;
}

// The replay list's window over the ReplayEntryList.
extern int32_t ReplayFileCount;
extern int32_t ReplayListTop;
extern int32_t ReplayListRows;

// Screens 4 and 6 to 9 (configuration, emblems, rotation, key and pad
// configuration): one frame of the screen TitleScreen names, after the input
// of the frame has been read and the released latches cleared.
void UpdateConfigScreen(TitleMenuState& menu);
// Screen 6, the emblem table, and its pictures (frontend/emblems.cpp).
void UpdateEmblemScreen(TitleMenuState& menu);
void LoadEmblemPictures(ConfigPictures& pictures);

void LoadConfigPictures(ConfigPictures& pictures);
void DeleteConfigPictures(ConfigPictures& pictures);
