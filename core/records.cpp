/*
 * Resets records to their defaults, tears down lists and gives the managers their pointers. Each
 * EntityList enters itself in one shared registry when constructed and leaves it when destroyed.
 * Remove and Clear walk that registry to point the children of deleted records at RemovedParent,
 * because a child may sit in a different list from its parent. The manager Init methods only store
 * the pointers they are given.
 */
#include "core/records.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "core/managers.h"

// Children of deleted records share this one record, so reading through their parent pointer stays
// valid and finds state 0.
GameObject RemovedParent{};

namespace {

// Every live GameObject list, so that removing a record can find the parts
// that still name it as their parent, wherever they are kept.
std::vector<EntityList*>& AllGameObjectLists() {
  // Being local to the function, the vector is built on first use, so global lists in other files
  // can register in whatever order they are constructed. It is also destroyed after them.
  static std::vector<EntityList*> lists;
  return lists;
}

void ResetRemovedParent() {
  ResetGameObject(&RemovedParent);
  RemovedParent.state = 0;
}

// Replaces each parent pointer for which isGone is true, in linked records and in each list's
// workRecord, which is not part of the chain. The predicate should only compare addresses, since
// Clear calls this after the records are freed.
template <class Pred>
void RedirectParents(Pred isGone) {
  ResetRemovedParent();
  for (EntityList* list : AllGameObjectLists()) {
    for (GameObject* r = list->head; r; r = r->next) {
      if (r->parent && isGone(r->parent)) r->parent = &RemovedParent;
    }
    if (list->workRecord.parent && isGone(list->workRecord.parent))
      list->workRecord.parent = &RemovedParent;
  }
}

}  // namespace

// This zeroes the next and parent pointers too, so calling it on a record that is still linked
// would cut the list.
void ResetGameObject(GameObject* record) {
  std::memset(record, 0, sizeof *record);
  record->scoreMultiplier = 1;
}

void ResetPopup(Popup* record) { std::memset(record, 0, sizeof *record); }

void ResetSceneryObject(SceneryObject* record) {
  std::memset(record, 0, sizeof *record);
  record->blend = 255;
  record->drawAngle = -1;
}

void ResetCutsceneActor(CutsceneActor* record) {
  std::memset(record, 0, sizeof *record);
  record->alpha = 255;
}

void ResetReplayEntry(ReplayEntry* record) { std::memset(record, 0, sizeof *record); }

// The list must be empty before it is registered, because RedirectParents follows the head of
// every registered list.
EntityList::EntityList() {
  ResetGameObject(&workRecord);
  Init();
  AllGameObjectLists().push_back(this);
}

EntityList::~EntityList() {
  Clear();
  auto& lists = AllGameObjectLists();
  // Without this, a later Remove on another list would walk a list that no longer exists.
  lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
}

// Drops the pointers without deleting anything; Clear is the method that frees the records.
void EntityList::Init() { head = tail = nullptr; }

// A loop that removes while walking has to continue from the returned pointer, since record is
// deleted here. Only direct children are redirected; their own children keep their parents.
GameObject* EntityList::Remove(GameObject* record) {
  GameObject* following = Unlink(record);
  RedirectParents([record](const GameObject* p) { return p == record; });
  delete record;
  return following;
}

void EntityList::Clear() {
  ResetGameObject(&workRecord);
  if (head) {
    // Collecting the addresses before freeing allows one pass over all lists for the whole group:
    // clearing 50 records takes one walk instead of 50.
    std::unordered_set<const GameObject*> gone;
    for (GameObject* r = head; r; r = r->next) gone.insert(r);
    FreeAll();
    RedirectParents([&gone](const GameObject* p) { return gone.count(p) != 0; });
  }
  head = tail = nullptr;
}

// A frame lasts period + 1 calls: with period 3 the counter goes 1, 2, 3, and the fourth call
// advances the frame and returns it to 0. animFrame is not wrapped here.
void EntityList::StepAnimation(GameObject* record, int period) {
  record->animCounter += 1;
  if (record->animCounter > period) {
    record->animFrame += 1;
    record->animCounter = 0;
  }
}

void CutsceneActorList::Clear() {
  ResetCutsceneActor(&workRecord);
  FreeAll();
}

void CutsceneActorList::Destroy() { Clear(); }

// Clearing the raw bytes is valid only while ShotTable stays a plain record, without virtual
// functions or members that need constructing.
void ShotTable::Clear() { std::memset(this, 0, sizeof *this); }

// --- manager initialisers: store the pointers in field order -------------------------

void BossManager::Init(EntityList* update, EntityList* stageObjects, EntityList* enemies,
                       EntityList* enemyBullets, EntityList* flashes, EntityList* debris,
                       GameObject* playerRecord, EntityList* items, PopupEntityList* popups) {
  // Most parameters share one type, so swapped arguments still compile; callers must keep the
  // declared order.
  updateList = update;
  stageObjectList = stageObjects;
  enemyList = enemies;
  enemyBulletList = enemyBullets;
  flashList = flashes;
  debrisList = debris;
  player = playerRecord;
  itemList = items;
  popupList = popups;
}

void EnemyManager::Init(EntityList* enemies, EntityList* bigEnemies, EntityList* enemyBullets,
                        EntityList* flashes, EntityList* debris, GameObject* playerRecord,
                        EntityList* items, PopupEntityList* popups) {
  enemyList = enemies;
  bigEnemyList = bigEnemies;
  enemyBulletList = enemyBullets;
  flashList = flashes;
  debrisList = debris;
  player = playerRecord;
  itemList = items;
  popupList = popups;
}

void EnemyBulletManager::Init(EntityList* enemyBullets, EntityList* debris,
                              GameObject* playerRecord, ShotTable* shots, EntityList* items) {
  enemyBulletList = enemyBullets;
  debrisList = debris;
  player = playerRecord;
  shotTable = shots;
  itemList = items;
}

// The big enemy list comes first here, while EnemyManager::Init takes it second, after the enemy
// list.
void ShotManager::Init(EntityList* bigEnemies, EntityList* stageObjects, EntityList* enemies,
                       EntityList* enemyBullets, EntityList* flashes, EntityList* debris,
                       GameObject* playerRecord, ShotTable* shots, EntityList* items,
                       PopupEntityList* popups) {
  bigEnemyList = bigEnemies;
  stageObjectList = stageObjects;
  enemyList = enemies;
  enemyBulletList = enemyBullets;
  flashList = flashes;
  debrisList = debris;
  player = playerRecord;
  shotTable = shots;
  itemList = items;
  popupList = popups;
}

void ItemManager::Init(EntityList* items, PopupEntityList* popups, GameObject* playerRecord) {
  itemList = items;
  popupList = popups;
  player = playerRecord;
}

// Same layout as the item manager: three pointers stored in order.
void FlashManager::Init(EntityList* flashes, EntityList* debris, GameObject* playerRecord) {
  flashList = flashes;
  debrisList = debris;
  player = playerRecord;
}

void PopupManager::Init(PopupEntityList* popups) { popupList = popups; }
// groundFactor is left alone, so calling this again does not reset it.
void DebrisManager::Init(EntityList* debris) { debrisList = debris; }
void CutsceneManager::Init(CutsceneActorList* actors) { actorList = actors; }
