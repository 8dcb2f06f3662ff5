// The steps the enemy manager and both boss managers apply to every record
// right after its behaviour: forced death, the removal decision, body contact
// with the player, the parent rules, the cull, and removal or multiplier decay.
#pragma once

#include <cstdint>

#include "core/records.h"

// A cull margin that keeps the record whatever its position.
constexpr int32_t NeverCulled = 10000;
constexpr int32_t DefaultCullMargin = 120;

// What the walk needs of the manager that runs it.
struct ManagerWalk {
  enum RamKill { KillEnemy, KillBigObject };

  EntityList* list;            // the list walked; removals come from it
  EntityList* debrisList;      // passed to DamagePlayer
  GameObject* player;
  PopupEntityList* popupList;  // passed to the destroy rule of a ramming kill
  EntityList* itemList;        // big objects: where a ramming kill drops the items
  RamKill ramKill;

  // Runs the six steps on a record whose behaviour has just returned, with the
  // cull margin of its dispatch cell (px). Returns the record the walk goes on
  // with: the one after it, whether or not it was removed.
  GameObject* Finish(GameObject* record, int32_t margin) const;
};
