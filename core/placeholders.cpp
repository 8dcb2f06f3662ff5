// Stand-ins for routines that later work replaces: each has the least body
// that keeps the loops running. Remove a stand-in when its real routine lands.
#include <cstdint>

#include "core/globals.h"
#include "core/managers.h"
#include "core/sound.h"
#include "frontend/screens.h"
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
// Until the title menu exists, a normal game starts at once.
void RunTitleMenu() {
  GameMode = 0;
  Stage = 1;
}
void ShowResultScreen() {}
void ShowNewEmblems() {}
void PlayIntermission() {}
void PlayEnding() {}
