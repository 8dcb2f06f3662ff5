// The enemy bullet manager: one walk over the EnemyBulletList per frame.
#include "core/angles.h"
#include "core/globals.h"
#include "core/hit_tests.h"
#include "core/managers.h"
#include "core/rules.h"
#include "playfield/enemy_bullets.h"

int32_t BulletRemovalMargin(int32_t kind, int32_t stage) {
  if ((kind == 30 && stage == 2) || (kind == 33 && stage == 6)) return 240;
  return 128;
}

namespace {

// The behaviour of the bullet's kind (for kinds 30 to 40, of the stage). A cell
// without a behaviour leaves the bullet in state 1 where it was spawned.
void RunBehaviour(EnemyBulletManager& m, GameObject* b) {
  const int32_t kind = b->kind;
  if (kind >= 0 && kind < 30) {
    // Kinds 10..19 and 20..29 repeat 0..9 in other colours.
    switch (kind % 10) {
      case 0: m.UpdateKind0(b); break;
      case 1: m.UpdateKind1(b); break;
      case 2: m.UpdateKind2(b); break;
      case 3: m.UpdateKind3(b); break;
      case 4: m.UpdateKind4(b); break;
      case 5: m.UpdateKind5(b); break;
      case 6: m.UpdateKind6(b); break;
      case 7: case 9: m.UpdateKind7(b); break;
      case 8: m.UpdateKind8(b); break;
      default: break;
    }
    return;
  }
  switch (kind) {
    // 30 to 40: the stages' own kinds; some stages reuse a common one.
    case 30:
      if (Stage == 1) m.UpdateKind30Stage1(b);
      else if (Stage == 3) m.UpdateKind5(b);
      else if (Stage == 6) m.UpdateKind6(b);
      break;
    case 31:
      if (Stage == 6) m.UpdateKind6(b);
      break;
    case 32: case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40:
      break;
    case 45: m.UpdateKind45(b); break;
    case 46: m.UpdateKind46(b); break;
    default:  // 41 to 44 and anything else: no behaviour
      break;
  }
}

bool IsLive(const GameObject* b) { return b->state == 2 && b->animFrame < 8; }

// The five circles of the charge beam, from its point leftward.
bool TouchedByBeam(const ShotTable* shots, const GameObject* b) {
  static constexpr int32_t Radius[5] = {40, 33, 26, 19, 12};
  const int32_t x = shots->shotX[BulletCancelBeamSlot];
  const int32_t y = shots->shotY[BulletCancelBeamSlot];
  for (int i = 0; i < 5; ++i)
    if (BulletHitTest(x - i * 22 * Px, y, Radius[i], b) == 1) return true;
  return false;
}

bool ParentGone(const GameObject* b) {
  if (!b->parent) return false;
  const int32_t s = b->parent->state;  // a removed parent reads state 0
  return s == 0 || s == 3 || s == 5;
}

bool OffScreen(const GameObject* b, int32_t margin) {
  const int32_t x = ToScreenX(b->posX);
  const int32_t y = ToScreenY(b->posY);
  return x < -margin * Px || x > (640 + margin) * Px || y < -margin * Px ||
         y > (448 + margin) * Px;
}

}  // namespace

void EnemyBulletManager::Update() {
  GameObject* b = enemyBulletList->head;
  while (b) {
    if (BulletCancelTimer > 0 && b->animFrame < 8) b->animFrame = 8;

    const int32_t margin = BulletRemovalMargin(b->kind, Stage);
    if (b->animFrame >= 8) {
      b->state = 1;
      UpdateVanishing(b);
    } else {
      RunBehaviour(*this, b);
    }
    b->itemDrop = b->itemDrop - 1 < 0 ? 0 : b->itemDrop - 1;

    const bool indestructible = b->subSpriteKind[0] != 0;
    if (IsLive(b)) {
      if (!indestructible && shotTable->shotKind[BulletCancelBeamSlot] == 28 &&
          shotTable->shotState[BulletCancelBeamSlot] == 4 && TouchedByBeam(shotTable, b))
        b->animFrame = 8;  // vanishes from the next update on
      if (DeathTimer == 0 && InvulnerableTimer == 0 && b->animFrame < 8) {
        const int32_t x = player->posX + player->hitOffsetX[0] * Px;
        const int32_t y = player->posY + player->hitOffsetY[0] * Px;
        if (BulletHitTest(x, y, player->hitHalfWidth[0], b) == 1) {
          DamagePlayer(player, 1, debrisList);
          if (!indestructible) b->state = 0;
        }
      }
    }
    if (IsLive(b) && (ParentGone(b) || OffScreen(b, margin))) b->state = 0;

    b = b->state == 0 ? enemyBulletList->Remove(b) : b->next;
  }
}
