// Stage controllers: each drives one scenery layer of a stage.
#pragma once

#include <cstdint>

#include "core/records.h"

struct StageController {
  SceneryEntityList* ownList;
  SceneryEntityList* prevLayerList;
  EntityList* debrisList;
  EntityList* stageObjectList;  // stages 3 to 7
  int16_t layerIndex;
  int32_t counters[8];

  void Init(SceneryEntityList* sceneryList, SceneryEntityList* previousList,
            EntityList* debris, int16_t layer);
  void InitStage3(SceneryEntityList* sceneryList, SceneryEntityList* previousList,
                  EntityList* debris, int16_t layer, EntityList* stageObjects);
  void InitStage4To7(SceneryEntityList* sceneryList, SceneryEntityList* previousList,
                     EntityList* debris, int16_t layer, EntityList* stageObjects);

  void UpdateStage1();
  void UpdateStage2();
  void UpdateStage3();
  void UpdateStage4();
  void UpdateStage5();
  void UpdateStage6();
  void UpdateStage7();
};
