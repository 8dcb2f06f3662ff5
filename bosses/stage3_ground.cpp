// Stage 3's large objects besides the land ship: the deck crates the
// scenery lays on the ship's deck and the debris they leave when shot, the
// ground tanks and ground carriers that hold Band 5 while they roll, and
// the drone the land ship launches, which turns into an enemy once it has
// braked.
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/rules.h"
#include "core/sound.h"
#include "core/spawn.h"
#include "enemies/stage3_enemies.h"
#include "enemies/stage_enemy_common.h"

namespace {

// The state-1 fields every object here starts from.
void StartGroundObject(GameObject* o, int32_t hitPoints, int32_t maxHitPoints, int32_t scale,
                       int32_t scoreValue) {
  o->state = 2;
  o->spawnDelay = 0;
  o->velX = 0;
  o->velY = 0;
  o->itemDrop = 0;
  o->hitPoints = hitPoints;
  o->maxHitPoints = maxHitPoints;
  o->scalePercent = scale;
  o->scoreValue = scoreValue;
  o->scoreMultiplier = 1;
  o->work0 = o->work1 = o->work2 = o->work3 = o->work4 = o->work5 = o->work6 = 0;
}

// The crate's picture by the deck picture that laid it.
int32_t CrateFrame(int32_t param) {
  switch (param) {
    case 12: return 1;
    case 13: case 15: return 3;
    case 14: return 2;
    case 16: return 4;
    case 17: return 5;
    default: return 0;
  }
}

// The ground moves under the deck at 7/8 of the near layer's speed.
void RideWithDeck(GameObject* o) { o->posX -= ScrollSpeed * 7 / 8; }

constexpr int32_t Band5 = 4;

}  // namespace

void BossManager::UpdateKind21Stage3(GameObject* crate) {
  switch (crate->state) {
    case 1: {
      const int32_t param = crate->angle;
      StartGroundObject(crate, 4, 0, 98, 4);
      SetHitBox(crate, 0, 12, 12, 0, 0);
      crate->angle = 512;
      crate->heading = 512;
      // Stage objects drawn plain keep their draw offset in whole px.
      crate->subSpriteOffsetX[0] = 18;
      crate->subSpriteOffsetY[0] = 18;
      crate->animFrame = CrateFrame(param);
      return;
    }
    case 2:
      if (!CountSpawnDelay(crate)) return;
      if (crate->posX <= 328 * Px) crate->scalePercent = 99;  // shootable once on screen
      RideWithDeck(crate);
      return;
    case 3:
      // Shot: it breaks with a crash and leaves its debris.
      PlaySoundEffect(32);
      SpawnBigObject(22, updateList, crate->posX, crate->posY, 512);
      crate->state = 0;
      return;
    default:
      return;
  }
}

void BossManager::UpdateKind22Stage3(GameObject* debris) {
  debris->age += 1;
  if (debris->state == 1) {
    StartGroundObject(debris, 600, 600, 98, 600);
    SetHitBox(debris, 0, 14, 14, 0, 0);
    debris->work0 = 1024;
    debris->subSpriteOffsetX[0] = 32;
    debris->subSpriteOffsetY[0] = 34;
    return;
  }
  if (debris->state != 2 || !CountSpawnDelay(debris)) return;
  // It drifts half a pixel a frame against the ground and falls faster and faster.
  RideWithDeck(debris);
  debris->posX += 512;
  debris->posY += debris->work0;
  if (debris->age % 6 == 0) {
    debris->animFrame += 1;
    if (debris->animFrame > 3) {
      debris->animFrame = 0;
      debris->state = 0;
    }
  }
  debris->work0 += 64;
}

void BossManager::UpdateKind23Stage3(GameObject* tank) {
  BandTimers[Band5] = 8;
  switch (tank->state) {
    case 1:
      StartGroundObject(tank, 15, 15, 99, 15);
      SetHitBox(tank, 0, 48, 11, 0, 0);
      tank->speed = 8;
      tank->angle = 512;
      tank->heading = 512;
      for (int k = 0; k < 2; ++k) {
        tank->subSpriteKind[k] = 23;
        tank->subSpriteFrame[k] = k == 0 ? 0 : 4;
        tank->subSpriteAngle[k] = 512;
        tank->subSpriteOffsetX[k] = 0;
        tank->subSpriteOffsetY[k] = 0;
      }
      return;
    case 2:
      break;
    case 3:
      UpdateSmallDeathBurst(debrisList, tank);
      return;
    default:
      return;
  }
  if (!CountSpawnDelay(tank)) return;
  const int32_t startX = tank->posX, startY = tank->posY;
  // It crawls left at 1 px a frame over the scrolling ground.
  tank->posX = startX + CosTable[tank->heading] * tank->speed - ScrollSpeed;
  // The turret aims only into the upper left.
  const int32_t aim = Clamp(DirectionTo(startX, startY, player->posX, player->posY), 512, 768);
  tank->angle = TurnToward(aim, tank->angle, 4);
  tank->subSpriteAngle[1] = tank->angle;
  tank->age += 1;
  if (tank->age % 4 == 0) {
    tank->subSpriteFrame[0] += 1;
    if (tank->subSpriteFrame[0] > 3) tank->subSpriteFrame[0] = 0;
  }
  if (tank->age % FireIntervalC(50) == 2) {
    SpawnBullet(player, enemyBulletList, RotatedOffsetX(tank->posX, -20, 0, tank->angle),
                RotatedOffsetY(tank->posY, -20, 0, tank->angle), 4000, tank->angle, 1, 0, 1);
  }
}

void BossManager::UpdateKind24Stage3(GameObject* carrier) {
  BandTimers[Band5] = 8;
  switch (carrier->state) {
    case 1:
      StartGroundObject(carrier, 15, 15, 99, 15);
      SetHitBox(carrier, 0, 48, 11, 0, 0);
      carrier->speed = 28;
      carrier->angle = 512;
      carrier->heading = 0;
      return;
    case 2:
      break;
    case 3:
      UpdateSmallDeathBurst(debrisList, carrier);
      return;
    default:
      return;
  }
  if (!CountSpawnDelay(carrier)) return;
  // It drives right against the scroll, dropping off rockets.
  carrier->posX += CosTable[0] * 28 - ScrollSpeed;
  carrier->age += 1;
  if (carrier->age % 4 == 0) {
    carrier->animFrame += 1;
    if (carrier->animFrame > 3) carrier->animFrame = 0;
  }
  if (carrier->age % FireIntervalC(40) == 0) {
    SpawnEnemy(20, enemyList, carrier->posX - 26 * Px, carrier->posY - 13 * Px, 1);
  }
}

void BossManager::UpdateKind25Stage3(GameObject* drone) {
  switch (drone->state) {
    case 1:
      StartGroundObject(drone, 10, 0, 100, 0);
      SetHitBox(drone, 0, 4, 4, -21, 0);
      SetHitBox(drone, 1, 4, 4, -10, 0);
      SetHitBox(drone, 2, 4, 4, 0, 0);
      drone->speed = 48;
      if (drone->angle % 2 != 0) {  // the second variant
        drone->work3 = 1;
        drone->animFrame = 4;
        drone->work5 = 4;
      }
      return;
    case 2:
      break;
    case 3:
      if (drone->collidable == 0 && drone->work3 == 1) {
        FireDroneBurst(player, enemyBulletList, drone->posX, drone->posY, drone->angle);
      }
      UpdateSmallDeathBurst(debrisList, drone);
      return;
    default:
      return;
  }
  if (!CountSpawnDelay(drone)) return;
  // It brakes while it homes in; once slow it goes on as an enemy, carrying
  // its variant and its remaining hit points.
  drone->speed -= 1;
  if (drone->speed < 30) {
    drone->speed = 30;
    drone->state = 0;
    SpawnEnemyWithHp(22, enemyList, drone->posX, drone->posY, drone->angle,
                     drone->work3 * 1000 + drone->hitPoints);
  }
  drone->angle = TurnToward(DirectionTo(drone->posX, drone->posY, player->posX, player->posY),
                            drone->angle, 2);
  MoveAlongHeading(drone, drone->angle);
  drone->age += 1;
  if (drone->age % 2 == 0) {
    drone->work4 += 1;
    if (drone->work4 > 3) drone->work4 = 0;
  }
  drone->animFrame = drone->work4 + drone->work5;
}
