// DrawStage: the one drawing pass of a stage frame, in its fixed order from
// the background to the status display. It also carries state that later
// updates read (the layer layout, the scroll stop, the boss music cue, the
// counters after the boss and the tally's score), so it runs every frame.
#include "playfield/draw_stage.h"

#include "core/globals.h"
#include "playfield/draw_steps.h"

void DrawStage() {
  if (StageEndCounter > 200) {
    RunStageEndTally();  // instead of all drawing
    return;
  }
  RunScrollScript();
  DrawFarLayer();
  if (Stage == 4) {
    for (const SceneryEntityList& list : SceneryList) DrawSceneryList(list);
  }
  if (Stage == 7) DrawStage7Backdrop();
  if (Stage == 5 || Stage == 7) DrawStageObjectsRotated();
  DrawNearLayer();
  if (Stage == 7) {
    DrawSceneryList(SceneryList[0]);
    DrawSceneryList(SceneryList[1]);
  } else if (Stage != 4) {
    for (const SceneryEntityList& list : SceneryList) DrawSceneryList(list);
  }
  DrawSceneryFlash();
  if (Stage == 3 || Stage == 6) DrawStageObjectsPlain();
  DrawBigEnemies();
  if (Stage == 4) DrawStageObjectsPlain();
  if (Stage == 7) DrawSceneryList(SceneryList[2]);
  DrawEnemies();
  DrawDebris();
  DrawShots();
  DrawPlayer();
  DrawEnemyBullets();
  DrawFlashes();
  DrawItems();
  DrawPopups();
  DrawHazardCircle();
  DrawScreenFlash();
  DrawStatusDisplay();
  DrawStartIntro();
  CountStageEnd();
  DrawTimeOver();
}
