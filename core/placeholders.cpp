// Stand-ins for routines that later work replaces: each has the least body
// that keeps the loops running. Remove a stand-in when its real routine lands.
#include <cstdint>

#include "core/globals.h"
#include "core/managers.h"
#include "core/sound.h"
#include "frontend/screens.h"
#include "frontend/title_menu.h"
#include "platform/DxLib.h"
#include "playfield/player.h"
#include "playfield/weapons.h"

// --- managers ---
void CutsceneManager::Update() {}

// --- screens ---
// The logo screen ends by setting up sound and loading the effects.
void ShowLogos() {
  SelectMidiMode(DX_MIDIMODE_DM);
  InitSoundMem(FALSE);
  LoadSoundEffects();
}
void PlayOpeningDemo() {}
// Until the configuration and emblem screens exist, their entries lead back
// to the main screen, the cursor on the row that opened them.
void UpdateConfigScreen(TitleMenuState& menu) {
  menu.MenuCursor = (TitleScreen == 6) ? 3 : 4;
  TitleScreen = 0;
}
void PlayIntermission() {}
void PlayEnding() {}
