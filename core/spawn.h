// The spawn functions: each allocates, resets, fills and appends a record.
// A refused spawn returns null; callers check it.
#pragma once

#include <cstdint>

#include "core/records.h"

// Declares how new objects, bullets, items, popups, scenery and replay entries are put into the
// list the caller passes in. Two calls take a parent with dx and dy; the others that have a
// position take x and y. Since most arguments are int32_t and their order differs between
// functions, a swapped pair still compiles, so check a call against its declaration.
GameObject* SpawnBigObject(int32_t kind, EntityList* list, int32_t x, int32_t y, int32_t angle);
GameObject* SpawnBigObjectWithAge(int32_t kind, EntityList* list, int32_t x, int32_t y,
                                  int32_t angle, int32_t age);
GameObject* SpawnPart(int32_t kind, EntityList* list, int32_t dx, int32_t dy, int32_t angle,
                      GameObject* parent, int32_t slot);
GameObject* SpawnEnemy(int32_t kind, EntityList* list, int32_t x, int32_t y, int32_t angle);
GameObject* SpawnEnemyWithHp(int32_t kind, EntityList* list, int32_t x, int32_t y,
                             int32_t angle, int32_t hp);
// Here speed comes before angle and kind follows both, unlike SpawnEnemy, which opens with kind.
GameObject* SpawnBullet(GameObject* player, EntityList* list, int32_t x, int32_t y,
                        int32_t speed, int32_t angle, int32_t kind, int32_t delayCode,
                        int32_t aimed);
GameObject* SpawnAttachedBullet(GameObject* player, EntityList* list, int32_t dx, int32_t dy,
                                int32_t speed, int32_t angle, int32_t kind, int32_t noFlash,
                                int32_t aimed, GameObject* parent);
GameObject* SpawnFlash(EntityList* list, int32_t x, int32_t y, int32_t speed, int32_t angle,
                       int32_t kind, int32_t delay);
// Returns nothing, so a caller gets neither a handle on the pieces nor word of a refused one.
void SpawnExplosion(EntityList* list, int32_t x, int32_t y, int32_t debrisSpeed,
                    int32_t centreSpeed, int32_t debrisKind, int32_t centreKind, int32_t count);
void SpawnHitSparks(EntityList* list, int32_t x, int32_t y, int32_t shotKind, int32_t targetHp);
GameObject* SpawnItem(EntityList* list, int32_t x, int32_t y, int32_t type);
Popup* SpawnPopup(PopupEntityList* list, int32_t x, int32_t y, int32_t kind, int32_t halfW,
                  int32_t halfH);
ReplayEntry* AddReplayEntry(ReplayEntryEntityList* list, const char* name, int32_t index);
SceneryObject* SpawnScenery(SceneryEntityList* list, int32_t x, int32_t y, int32_t picture);
CutsceneActor* SpawnCutsceneActor(CutsceneActorList* list, int32_t x, int32_t y, int32_t param,
                                  int32_t kind);
