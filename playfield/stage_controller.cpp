// The stage controller record and the rules every stage's controllers share.
// The stage scripts themselves live in one file per stage.
#include "playfield/stage_controller.h"

#include "core/globals.h"

// Leaves stageObjectList null and all eight counters at 0; the variants for stages 3 to 7 set that
// list afterwards, so their call to this has to come first.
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

void StageController::ClearCountersOnFirstFrame(int count) {
  if (StageFrame > 1) return;
  for (int i = 0; i < count && i < 8; ++i) counters[i] = 0;
}

// The next link is read only after the behaviour has run, so an object linked in behind the
// current one is still visited. The margin is looked up then too, so it belongs to the picture the
// behaviour left behind.
void StageController::WalkOwnList(SceneryBehaviour behave, SceneryMargin margin) {
  SceneryObject* o = ownList->head;
  while (o) {
    behave(*this, o);
    const int32_t limit = margin(o->picture) * Px;
    if (o->picture == 0 || o->posX < -limit || o->posX > limit) {
      o = ownList->Remove(o);
    } else {
      o = o->next;
    }
  }
}

// Both wraps test for equality, so a counter has to meet the values exactly: with oddFrom 6 and
// zeroFrom 5, 4 becomes 1 and 3 becomes 0, but a counter of 7 would climb on by 2 without
// wrapping.
int32_t StepCounterCycle(int32_t counter, const CounterCycle& cycle) {
  counter += 2;
  if (counter == cycle.oddFrom) return 1;
  if (counter == cycle.zeroFrom) return 0;
  return counter;
}

void MoveSceneryWithLayer(SceneryObject* object, int32_t num, int32_t den) {
  object->posX -= ScrollSpeed * num / den;
}

void StepSceneryAnimation(SceneryObject* object, int32_t base) {
  object->animTimer = (object->animTimer + 1) % 65535;
  if (object->animTimer % 8 != 0) return;
  object->picture += 1;
  if (object->picture > base + 3) object->picture = base;
}
