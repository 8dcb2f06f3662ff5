// Item carriers: weak craft that fly in small and far away, turn and come
// forward to full size, and only then can be shot; destroyed, they drop a
// set of items (a big power item or a shield in the middle).
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/spawn.h"

namespace {

enum CarrierPhase : int32_t { Approach = 0, TurnAndComeForward = 1, Leave = 2 };

// Where a carrier enters and which way it flies, and what it drops.
struct CarrierForm {
  int32_t startX;     // px; replaces the timeline's x
  int32_t heading;
  int32_t itemDrop;   // 1 big power item, 2 shield item in the centre
  bool fromBehind;    // enters from the left edge
};

constexpr CarrierForm FromBehindPower = {-351, 0, 1, true};
constexpr CarrierForm FromBehindShield = {-351, 0, 2, true};
constexpr CarrierForm FromFrontShield = {351, 512, 2, false};

void Start(GameObject* c, const CarrierForm& form) {
  c->state = 2;
  c->posX = form.startX * Px;
  c->velX = c->velY = 0;
  c->hitHalfWidth[0] = 48;
  c->hitHalfHeight[0] = 11;
  c->scalePercent = 80;  // far away: shots pass it by
  c->hitPoints = 15;
  c->scoreValue = 0;
  c->itemDrop = form.itemDrop;
  c->angle = 512;
  c->heading = form.heading;
  c->speed = 30;
  c->spawnDelay = 0;
  c->age = 0;
  c->animFrame = 0;
  c->collidable = 0;
  c->work0 = c->work1 = c->work2 = c->work3 = c->work4 = c->work5 = 0;
}

void Fly(GameObject* c, const CarrierForm& form) {
  if (c->collidable == 0) {
    c->spawnDelay -= 1;
    if (c->spawnDelay < 0) c->collidable = 1;
  }
  if (c->collidable == 0) return;

  switch (c->work0) {
    case Approach:
      if (form.fromBehind ? c->posX > 81919 : c->posX <= 81920) c->work0 = TurnAndComeForward;
      break;
    case TurnAndComeForward:
      // Brakes and backs off at the reverse limit while it grows to full size.
      if (c->age % 2 == 0) c->speed -= 1;
      if (c->speed < -7) {
        c->speed = -8;
        c->work2 += 1;
      }
      c->scalePercent += 1;
      if (c->scalePercent > 96) c->work3 = 4;
      if (c->scalePercent >= 100) {
        c->scalePercent = 100;
        c->work3 = 8;
      }
      if (c->work2 > 40) c->work0 = Leave;
      break;
    case Leave:
      if (c->age % 2 == 0) c->speed += 1;
      break;
    default:
      break;
  }
  c->velX = CosTable[c->heading] * c->speed;
  c->posX += c->velX;
  c->age = (c->age + 1) % 65535;
  if (c->age % 4 == 0) c->work1 = (c->work1 + 1) % 4;
  c->animFrame = c->work3 + c->work1;
}

void Die(BossManager& m, GameObject* c) {
  SpawnExplosion(m.debrisList, c->posX, c->posY, 0, 0, 0, 1, 0);
  c->collidable += 1;
  if (c->collidable < 2) return;
  SpawnExplosion(m.debrisList, c->posX, c->posY, 16, 0, 102, 2, 4);
  SpawnExplosion(m.debrisList, c->posX, c->posY, 16, 0, 3, 2, 8);
  c->state = 0;
}

void UpdateCarrier(BossManager& m, GameObject* c, const CarrierForm& form) {
  switch (c->state) {
    case 1:
      Start(c, form);
      break;
    case 2:
      Fly(c, form);
      break;
    case 3:
      Die(m, c);
      break;
    default:
      break;
  }
}

}  // namespace

void BossManager::UpdateItemCarrier(GameObject* carrier) {
  switch (carrier->kind) {
    case 30: UpdateItemCarrierKind30(carrier); break;
    case 31: UpdateItemCarrierKind31(carrier); break;
    case 34: UpdateItemCarrierKind34(carrier); break;
    default: break;
  }
}

void BossManager::UpdateItemCarrierKind30(GameObject* carrier) {
  UpdateCarrier(*this, carrier, FromBehindPower);
}

void BossManager::UpdateItemCarrierKind31(GameObject* carrier) {
  UpdateCarrier(*this, carrier, FromBehindShield);
}

void BossManager::UpdateItemCarrierKind34(GameObject* carrier) {
  UpdateCarrier(*this, carrier, FromFrontShield);
}
