#include "enemies/manager_walk.h"

#include "core/globals.h"
#include "core/hit_tests.h"
#include "core/rules.h"

namespace {

bool OutsideField(const GameObject* r, int32_t margin) {
  if (margin >= NeverCulled) return false;
  const int32_t limitX = (PlayFieldHalfWidth + margin) * Px;
  const int32_t limitY = (PlayFieldHalfHeight + margin) * Px;
  return r->posX < -limitX || r->posX > limitX || r->posY < -limitY || r->posY > limitY;
}

}  // namespace

GameObject* ManagerWalk::Finish(GameObject* r, int32_t margin) const {
  // 1. Everything dies with the boss, and at time over.
  if ((r->state == 1 || r->state == 2) && (BossStatus <= 0 || BossTimer == 0)) {
    r->state = 3;
    r->collidable = 0;
  }

  // 2. Only a record its own behaviour ended leaves in this walk; one that the
  // parent rules or the cull end below gets one more call of its behaviour.
  const bool remove = r->state == 0;

  // 3. Ramming: only a full-size record can touch the player.
  if ((r->state == 1 || r->state == 2) && r->scalePercent == 100 && DeathTimer == 0 &&
      InvulnerableTimer == 0 && r->collidable != 0) {
    const int32_t x = player->posX + player->hitOffsetX[0] * Px;
    const int32_t y = player->posY + player->hitOffsetY[0] * Px;
    if (CircleHitsObject(x, y, player->hitHalfWidth[0], r) == 1) {
      DamagePlayer(player, 1, debrisList);
      if (r->hitPoints <= 100) {
        if (ramKill == KillBigObject)
          DestroyBigObject(player, itemList, r, popupList);
        else
          DestroyEnemy(player, r, popupList);
      }
    }
  }

  // 4. Parts share their parent's fate (a removed parent reads state 0).
  if (r->parent) {
    if (r->parent->state == 0)
      r->state = 0;
    else if (r->parent->state == 3 && r->state < 3)
      r->state = 3;
  }

  // 5. Cull, whatever the state.
  if (OutsideField(r, margin)) {
    r->state = 0;
    r->collidable = 0;
  }

  // 6. Removal, or the decay of the kill multiplier while active.
  if (remove) return list->Remove(r);
  if (r->scoreMultiplier > 1 && r->state == 2 &&
      r->age % (r->maxHitPoints * 10 / 400 + 10) == 0)
    r->scoreMultiplier -= 1;
  return r->next;
}
