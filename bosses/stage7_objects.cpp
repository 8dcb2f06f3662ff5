// Stage 7's large objects and its item carriers. The scenery sends three
// kinds of intangible picture into the stage-object list: one circling
// slowly as it drifts with the scroll, one crossing to the right that blows
// up at a set scroll distance, and one falling in rows at three times the
// scroll. During the final boss fight the timeline sends carriers up from
// below the field, shootable from the start, each dropping an item set.
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/spawn.h"
#include "enemies/stage_enemy_common.h"

namespace {

// The scroll distance at which a kind-23 object explodes where it is.
constexpr int32_t Kind23BlastDistance = 1018;

// What the three stage-object kinds share at start-up: drawn only, never
// shot and never touched.
void StartStageObject(GameObject* o) {
  o->state = 2;
  o->hitPoints = o->maxHitPoints = 600;
  o->spawnDelay = 0;
  SetHitBox(o, 0, 14, 14, 0, 0);
  o->velX = o->velY = 0;
  o->scalePercent = 98;
  o->scoreValue = 0;
  o->itemDrop = 0;
  o->animCounter = o->animFrame = o->collidable = 0;
  o->work0 = o->work1 = o->work2 = o->work3 = o->work4 = o->work5 = 0;
  o->age = 0;
}

// The carriers' differences: what they drop.
void StartRisingCarrier(GameObject* c, int32_t itemDrop) {
  // Nothing new enters once the boss is beaten, not even a carrier the
  // timeline sent in the frame it fell.
  if (BossStatus <= 0) {
    c->state = 0;
    return;
  }
  c->state = 2;
  c->hitPoints = 15;
  c->maxHitPoints = 0;
  c->spawnDelay = 0;
  SetHitBox(c, 0, 48, 11, 0, 0);
  c->velX = c->velY = 0;
  c->scalePercent = 100;  // shootable and harmful from the start
  c->scoreValue = 0;
  c->scoreMultiplier = 1;
  c->itemDrop = itemDrop;
  c->speed = 24;
  c->work0 = c->work1 = c->work2 = c->work3 = c->work4 = c->work5 = 0;
  c->angle = 256;  // the picture turned upward
  c->heading = 768;
}

// It rises 3 px a frame and drifts left four times as fast as the scroll.
void UpdateRisingCarrier(BossManager& m, GameObject* c, int32_t itemDrop) {
  switch (c->state) {
    case 1:
      StartRisingCarrier(c, itemDrop);
      return;
    case 2:
      if (!CountSpawnDelay(c)) return;
      c->velX = CosTable[768] * 24;
      c->velY = SinTable[768] * 24;
      c->posY += c->velY;
      c->posX = c->posX + c->velX - 4 * ScrollSpeed;
      c->age = (c->age + 1) % 65535;
      CycleFrames(c, 4);
      return;
    case 3:
      UpdateSmallDeathBurst(m.debrisList, c);
      return;
    default:
      return;
  }
}

}  // namespace

void BossManager::UpdateKind22Stage7(GameObject* o) {
  if (o->state == 1) {
    StartStageObject(o);
    o->speed = 2;
    o->angle = 512;
    o->heading = 0;
  }
  // In every state, its first update too: the picture turns once in 1024
  // frames while it circles about 10 px every 256.
  o->age += 1;
  o->angle = WrapAngle(o->angle + 1);
  o->heading = WrapAngle(o->heading + 4);
  MoveAlongHeading(o, o->heading);
  o->posX -= ScrollSpeed;
}

void BossManager::UpdateKind23Stage7(GameObject* o) {
  switch (o->state) {
    case 1:
      StartStageObject(o);
      o->speed = 12;
      o->angle = 512;
      o->heading = 0;
      o->work1 = 32;
      return;
    case 2:
    {
      const bool active = CountSpawnDelay(o);
      o->age += 1;
      if (active) MoveAlongHeading(o, o->heading);  // right at 1.5 px a frame
      if (ScrollDistance >= Kind23BlastDistance) {
        o->state = 0;
        SpawnExplosion(debrisList, o->posX, o->posY, 0, 0, 0, 1, 0);
        SpawnExplosion(debrisList, o->posX, o->posY, 16, 0, 102, 2, 4);
        SpawnExplosion(debrisList, o->posX, o->posY, 16, 0, 3, 2, 8);
      }
      return;
    }
    default:
      return;
  }
}

void BossManager::UpdateKind26Stage7(GameObject* o) {
  if (o->state == 1) {
    StartStageObject(o);
    o->speed = 32;
    o->angle = 256;
  }
  // In every state: it falls 4 px a frame and drifts with three times the scroll.
  CountSpawnDelay(o);
  o->age += 1;
  MoveAlongHeading(o, o->angle);
  o->posX -= 3 * ScrollSpeed;
}

void BossManager::UpdateItemCarrierKind24(GameObject* carrier) {
  UpdateRisingCarrier(*this, carrier, 1);  // the big power item in the centre
}

void BossManager::UpdateItemCarrierKind25(GameObject* carrier) {
  UpdateRisingCarrier(*this, carrier, 2);  // the shield item in the centre
}
