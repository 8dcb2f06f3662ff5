// The title menu's working state, shared by the screens that run inside its
// frame loop (main, level, stage and weapon select, replay list here; the
// configuration and emblem screens in their own file).
#pragma once

#include <cstdint>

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
};

// The replay list's window over the ReplayEntryList.
extern int32_t ReplayFileCount;
extern int32_t ReplayListTop;
extern int32_t ReplayListRows;

// Screens 4 and 6 to 9 (configuration, emblems, rotation, key and pad
// configuration): one frame of the screen TitleScreen names, after the input
// of the frame has been read and the released latches cleared.
void UpdateConfigScreen(TitleMenuState& menu);
