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

  // --- rules every stage's controller shares ---
  // The scripts start from fresh counters in the stage's first frame
  // (StageFrame 1 or less): counters 0 to count - 1 become 0.
  void ClearCountersOnFirstFrame(int count);

  // A picture's behaviour for one update, and the x margin (px) beyond which
  // an object of that picture is removed.
  using SceneryBehaviour = void (*)(StageController& controller, SceneryObject* object);
  using SceneryMargin = int32_t (*)(int32_t picture);

  // One pass over the own list, head to tail: each object's behaviour, then
  // removal when its picture is 0 or its x lies outside -margin..+margin px.
  // Objects spawned into the own list during the pass are reached in it.
  void WalkOwnList(SceneryBehaviour behave, SceneryMargin margin);
};

// A spawn counter that steps by 2 after each use and wraps at two values: it
// runs through the even values, then the odd ones (0, 2, 4, 1, 3 with oddFrom
// 6 and zeroFrom 5).
struct CounterCycle {
  int32_t oddFrom;   // this value becomes 1
  int32_t zeroFrom;  // this value becomes 0
};
int32_t StepCounterCycle(int32_t counter, const CounterCycle& cycle);

// Scenery moving k times as fast as the near layer, k = num / den: x -=
// ScrollSpeed x k (truncating), so it follows the scroll when it reverses.
void MoveSceneryWithLayer(SceneryObject* object, int32_t num, int32_t den);

// Four-frame picture groups of the animated scenery: one step every 8
// updates, wrapping from base + 3 back to base.
void StepSceneryAnimation(SceneryObject* object, int32_t base);
