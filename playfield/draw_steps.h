// The steps of the stage drawing pass, shared by its files; DrawStage
// (draw_stage.cpp) runs them in their fixed order.
#pragma once

#include <cstdint>

#include "core/records.h"

// Whole screen pixels of a position in 1/1024 px (truncated toward zero).
int32_t ScreenPxX(int32_t x);
int32_t ScreenPxY(int32_t y);
// Blend none: mode 0 with value 100.
void BlendNone();
// Drawing helpers that skip an empty entry (0) and keep the transparent colour on.
void DrawPlain(int32_t x, int32_t y, int32_t picture);
// Centred, scale, turned by `radians`.
void DrawCentred(int32_t x, int32_t y, double scale, double radians, int32_t picture);
// The rotation of a picture that faces left, for an angle of 1024 per turn.
double FacingRadians(int32_t angle);

// --- background (draw_background.cpp) ---------------------------------------
void RunScrollScript();                      // step 1
void DrawFarLayer();                         // step 2
void DrawSceneryList(const SceneryEntityList& list);  // steps 3, 7, 12
void DrawStage7Backdrop();                   // step 4
void DrawNearLayer();                        // step 6
void DrawSceneryFlash();                     // step 8

// --- objects (draw_objects.cpp) ---------------------------------------------
void DrawStageObjectsRotated();   // step 5 (stages 5 and 7)
void DrawStageObjectsPlain();     // steps 9 and 11 (stages 3, 4, 6)
void DrawBigEnemies();            // step 10
void DrawEnemies();               // step 13
void DrawDebris();                // step 14
void DrawShots();                 // step 15
void DrawPlayer();                // step 16
void DrawEnemyBullets();          // step 17
void DrawFlashes();               // step 18
void DrawItems();                 // step 19
void DrawPopups();                // step 20
void DrawHazardCircle();          // step 21
void DrawScreenFlash();           // step 22
// Whether the player's body is shown this frame (alive and not blinking out).
bool PlayerBodyShown();

// --- status display and tally (status_display.cpp) ---------------------------
void DrawStatusDisplay();         // step 23
void DrawStartIntro();            // step 24
void CountStageEnd();             // step 25
void DrawTimeOver();              // step 26
void RunStageEndTally();          // every frame with StageEndCounter above 200
