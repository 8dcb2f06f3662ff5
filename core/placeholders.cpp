// Stand-ins for routines that later work replaces: each has the least body
// that keeps the loops running. Remove a stand-in when its real routine lands.
#include "core/managers.h"
#include "frontend/screens.h"

// --- managers ---
void CutsceneManager::Update() {}

// --- screens ---
void PlayIntermission() {}
void PlayEnding() {}
