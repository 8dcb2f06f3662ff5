// Stand-ins for routines that later work replaces: each has the least body
// that keeps the loops running. Remove a stand-in when its real routine lands.
#include <cstdint>

#include "core/globals.h"
#include "core/managers.h"
#include "core/sound.h"
#include "frontend/screens.h"
#include "platform/DxLib.h"
#include "playfield/player.h"
#include "playfield/stage_controller.h"
#include "playfield/weapons.h"

// --- play field ---
void StageController::Init(SceneryEntityList* sceneryList, SceneryEntityList* previousList,
                           EntityList* debris, int16_t layer) {
  ownList = sceneryList;
  prevLayerList = previousList;
  debrisList = debris;
  stageObjectList = nullptr;
  layerIndex = layer;
  for (auto& c : counters) c = 0;
}
void StageController::InitStage3(SceneryEntityList* sceneryList, SceneryEntityList* previousList,
                                 EntityList* debris, int16_t layer, EntityList* stageObjects) {
  Init(sceneryList, previousList, debris, layer);
  stageObjectList = stageObjects;
}
void StageController::InitStage4To7(SceneryEntityList* sceneryList,
                                    SceneryEntityList* previousList, EntityList* debris,
                                    int16_t layer, EntityList* stageObjects) {
  Init(sceneryList, previousList, debris, layer);
  stageObjectList = stageObjects;
}
void StageController::UpdateStage1() {}
void StageController::UpdateStage2() {}
void StageController::UpdateStage3() {}
void StageController::UpdateStage4() {}
void StageController::UpdateStage5() {}
void StageController::UpdateStage6() {}
void StageController::UpdateStage7() {}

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
