// Stage 1's own enemies: the fighter, the gun carrier, the generator of fast
// craft and the craft it sends, the craft that turns toward the player with
// its wide companion, the boss cannon's shell casings and its homing missiles.
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "enemies/stage_enemy_common.h"

namespace {

// The fighter aims at a point 10 px left of the player, within the left half-turn.
int32_t FighterAim(const GameObject* e, const GameObject* player) {
  return Clamp(DirectionTo(e->posX, e->posY, player->posX - 10 * Px, player->posY), 384, 640);
}

void StartFighter(GameObject* e, const GameObject* player) {
  const int32_t param = e->angle;
  StartStageEnemy(e);
  e->hitPoints = 40;
  e->maxHitPoints = 0;
  SetHitBox(e, 0, 48, 14, 0, 0);
  e->scalePercent = 100;
  e->scoreValue = 40;
  e->scoreMultiplier = 1;
  e->itemDrop = 0;
  e->speed = 44;
  e->work0 = e->work1 = e->work2 = e->work3 = e->work4 = e->work5 = 0;
  e->heading = param;
  e->angle = 512;
  // Parameter 512: it comes in at one of three heights around the player's.
  if (param == 512) {
    const int32_t r = Random() % 4;
    e->work0 = 1;
    e->posY = player->posY + (r == 2 ? -95 : r == 3 ? -15 : 65) * Px;
    e->speed = 40;
    e->heading = r == 3 ? 528 : FighterAim(e, player);
  }
  e->animFrame = e->heading >= 544 ? 4 : 0;
}

// Kind 23: sub-sprite 0's frame is the crippled flag (and its picture).
bool CarrierCrippled(const GameObject* e) { return e->subSpriteFrame[0] != 0; }

void StartGunCarrier(GameObject* e) {
  const int32_t param = e->angle;
  StartStageEnemy(e);
  e->hitPoints = 1600;
  e->maxHitPoints = 1600;
  SetHitBox(e, 0, 20, 20, -83, -1);
  SetHitBox(e, 1, 31, 31, -33, 6);
  SetHitBox(e, 2, 35, 35, 46, 4);
  e->scalePercent = 100;
  e->scoreValue = 1600;
  e->scoreMultiplier = 8;
  e->itemDrop = 0;
  e->speed = 20;
  e->work0 = e->work1 = e->work2 = e->work3 = e->work4 = e->work5 = e->work6 = 0;
  e->angle = 512;
  e->heading = param;
  const int32_t frames[3] = {0, 3, 2};
  const int32_t offsetX[3] = {0, 31, -24};
  const int32_t offsetY[3] = {0, -16, 1};
  for (int k = 0; k < 3; ++k) {
    e->subSpriteKind[k] = 23;
    e->subSpriteFrame[k] = frames[k];
    e->subSpriteAngle[k] = 512;
    e->subSpriteOffsetX[k] = offsetX[k] * Px;
    e->subSpriteOffsetY[k] = offsetY[k] * Px;
  }
}

void FireCarrierGun(EnemyManager& m, GameObject* e, int32_t gx, int32_t gy) {
  const int32_t g = e->subSpriteAngle[2];
  const int32_t x1 = RotatedOffsetX(gx, -18, -10, g), y1 = RotatedOffsetY(gy, -18, -10, g);
  const int32_t x2 = RotatedOffsetX(gx, -18, 10, g), y2 = RotatedOffsetY(gy, -18, 10, g);
  if (Difficulty <= 1) {
    if (e->age % FireIntervalB(24) != 0) return;
    e->work3 += 1;
    // Slower and slower volleys, then it falls silent.
    if (e->work3 >= 6 && e->work5 <= 2000) {
      SpawnBullet(m.player, m.enemyBulletList, x1, y1, 3600 - e->work5, WrapAngle(g), 23, 0, 1);
      SpawnBullet(m.player, m.enemyBulletList, x2, y2, 3600 - e->work5, WrapAngle(g), 23, 0, 1);
      e->work5 += 80;
    }
    return;
  }
  if (e->age % FireIntervalA(32) != 0) return;
  e->work3 += 1;
  if (e->work3 < 6) return;
  SpawnBullet(m.player, m.enemyBulletList, x1, y1, 2800, WrapAngle(g), 23, 0, 1);
  SpawnBullet(m.player, m.enemyBulletList, x2, y2, 2800, WrapAngle(g), 23, 0, 1);
  SpawnBullet(m.player, m.enemyBulletList, x1, y1, 2800, WrapAngle(g - 96), 20, 0, 1);
  SpawnBullet(m.player, m.enemyBulletList, x2, y2, 2800, WrapAngle(g + 96), 20, 0, 1);
}

void UpdateActiveGunCarrier(EnemyManager& m, GameObject* e) {
  if (CarrierCrippled(e)) {
    // Sinking away down and to the left, trailing smoke.
    if (StageFrame % 6 == 0) SpawnExplosion(m.debrisList, e->posX, e->posY, 0, 0, 0, 4, 0);
    e->speed = 12;
    e->heading = 320;
    if (e->age % 3 == 0 && e->subSpriteAngle[0] - 1 >= 384) e->subSpriteAngle[0] -= 1;
  } else {
    switch (e->work0) {
      case 0:
        if (e->age % 8 == 0) e->speed -= 1;
        if (e->speed <= 0) {
          e->speed = 0;
          e->work0 = 1;
          e->heading = e->posY <= 0 ? 64 : 960;
        }
        break;
      case 1:
        if (e->age % 6 == 0 && e->speed < 4) e->speed += 1;
        break;
      case 2:
        e->speed -= 1;
        if (e->speed < 0) {
          e->speed = 0;
          e->work0 = 3;
          e->heading = 0;
        }
        break;
      case 3:
        e->speed = SpeedUp(e->speed, 30);
        break;
      default:
        break;
    }
    if (e->age > 600 && e->work0 < 2) e->work0 = 2;
    if (e->hitPoints < e->maxHitPoints / 4) {
      SpawnExplosion(m.debrisList, e->posX, e->posY, 20, 0, 3, 0, 8);
      e->subSpriteFrame[0] += 1;
    }
  }

  MoveAlongHeading(e, e->heading);
  e->age += 1;
  if (e->age % 2 == 0) {
    e->subSpriteFrame[1] += 1;
    if (e->subSpriteFrame[1] > 6) e->subSpriteFrame[1] = 3;
  }
  if (CarrierCrippled(e)) return;

  const int32_t gx = e->posX - 24 * Px;
  const int32_t gy = e->posY + 1 * Px;
  FireCarrierGun(m, e, gx, gy);
  e->subSpriteAngle[2] =
      TurnToward(DirectionTo(gx, gy, m.player->posX, m.player->posY), e->subSpriteAngle[2], 4);
}

}  // namespace

void EnemyManager::UpdateKind20Stage1(GameObject* e) {
  switch (e->state) {
    case 1:
      StartFighter(e, player);
      return;
    case 2: {
      if (!CountSpawnDelay(e)) return;
      if (e->work0 == 2) {
        // Leaving: it veers away from the player's height.
        if (e->age % 4 == 0) e->speed = SpeedUp(e->speed, 60);
        e->heading = TurnToward(1024 - FighterAim(e, player), e->heading, 4);
      }
      if (e->work0 <= 1 &&
          (e->posX < -160 * Px ||
           Distance(e->posX / Px, e->posY / Px, player->posX / Px, player->posY / Px) < 100)) {
        e->work0 = 2;
      }
      MoveAlongHeading(e, e->heading);
      // The age stands still while the fighter is at the right edge.
      if (e->posX <= 312 * Px) e->age += 1;
      if (e->posX <= 300 * Px && e->age % 8 == 0) {
        if (e->heading >= 544) {
          if (e->animFrame > 0) e->animFrame -= 1;
        } else if (e->animFrame < 4) {
          e->animFrame += 1;
        }
      }
      if (e->age % FireIntervalA(60) == 0 && Difficulty != 0 && e->work0 < 2) e->work1 = 1;
      if (e->work1 > 0 && e->age % 4 == 0) {
        SpawnBullet(player, enemyBulletList, e->posX + 4 * Px, e->posY + 12 * Px, 5400, 512, 1, 0,
                    0);
        e->work1 += 1;
        if (e->work1 > 4) e->work1 = 0;
      }
      return;
    }
    case 3:
      UpdateSmallDeathBurst(debrisList, e);
      return;
    default:
      return;
  }
}

void EnemyManager::UpdateKind21Stage1(GameObject* e) {
  UpdateCompanion(*this, e, CompanionPairStage1);
}

void EnemyManager::UpdateKind23Stage1(GameObject* e) {
  // Whatever its state, an intact carrier holds the band of its half of the field.
  if (CarrierCrippled(e)) {
    e->subSpriteKind[1] = 0;
    e->subSpriteKind[2] = 0;
  } else {
    if (e->posY < 0) BandTimers[0] = 20;
    if (e->posY > 0) BandTimers[4] = 20;
  }
  switch (e->state) {
    case 1:
      StartGunCarrier(e);
      return;
    case 2:
      if (CountSpawnDelay(e)) UpdateActiveGunCarrier(*this, e);
      return;
    case 3:
      SpawnExplosion(debrisList, e->posX, e->posY, 20, 0, 3, 0, 8);
      e->collidable += 1;
      if (e->collidable < 2) return;
      SpawnExplosion(debrisList, e->posX - 48 * Px, e->posY - 48 * Px, 20, 10, 102, 1, 2);
      SpawnExplosion(debrisList, e->posX + 48 * Px, e->posY - 48 * Px, 20, 10, 102, 1, 2);
      SpawnExplosion(debrisList, e->posX - 48 * Px, e->posY + 48 * Px, 20, 10, 102, 1, 2);
      SpawnExplosion(debrisList, e->posX + 48 * Px, e->posY + 48 * Px, 20, 10, 102, 1, 2);
      e->state = 0;
      return;
    default:
      return;
  }
}

// Pinned to the field's centre, out of reach (scale 98), it sends one craft
// from below and one from the right every interval for 500 updates.
void EnemyManager::UpdateKind24Stage1(GameObject* e) {
  switch (e->state) {
    case 1:
      StartStageEnemy(e);
      e->hitPoints = 60;
      e->maxHitPoints = 0;
      SetHitBox(e, 0, 14, 14, 0, 0);
      e->scalePercent = 98;
      e->scoreValue = 0;
      e->scoreMultiplier = 1;
      e->itemDrop = 0;
      e->speed = 20;
      e->angle = 512;
      e->heading = 512;
      return;
    case 2:
      e->posX = 0;
      e->posY = 0;
      if (!CountSpawnDelay(e)) return;
      e->age += 1;
      if (e->age > 500) e->state = 0;
      if (e->age % FireIntervalA(20) == 0) {
        const int32_t r1 = Random();
        SpawnEnemy(25, enemyList, (r1 % 640 - 320) * Px, 288 * Px, 640);
        const int32_t r2 = Random();
        SpawnEnemy(25, enemyList, 384 * Px, (r2 % 448 - 224) * Px, 640);
      }
      return;
    default:
      return;  // it has no death of its own
  }
}

void EnemyManager::UpdateKind25Stage1(GameObject* e) {
  switch (e->state) {
    case 1:
      StartStageEnemy(e);
      e->hitPoints = 30;
      e->maxHitPoints = 0;
      SetHitBox(e, 0, 8, 8, -34, 0);
      SetHitBox(e, 1, 8, 8, -17, 0);
      SetHitBox(e, 2, 8, 8, 0, 0);
      e->scalePercent = 100;
      e->scoreValue = 30;
      e->scoreMultiplier = 1;
      e->itemDrop = 0;
      e->speed = 80;
      e->angle = 640;
      e->heading = 640;
      return;
    case 2:
      if (!CountSpawnDelay(e)) return;
      MoveAlongHeading(e, e->angle);
      e->age += 1;
      CycleFrames(e, 2);
      return;
    case 3:
      UpdateSmallDeathBurst(debrisList, e);
      return;
    default:
      return;
  }
}

void EnemyManager::UpdateKind26Stage1(GameObject* e) {
  UpdateCompanionLead(*this, e, CompanionPairStage1);
}

// A shell casing: falls and drifts right, never shot, never touching, and
// leaves by the cull. A casing the cull has set to 0 stays 0 so that it goes.
void EnemyManager::UpdateKind27Stage1(GameObject* e) {
  if (e->state == 0) return;
  if (e->state != 3) {
    e->animFrame = 0;
    e->angle = 512;
    e->scalePercent = 98;
    e->collidable = 1;
    e->state = 3;
    e->work0 = 0;
  }
  e->age += 1;
  e->posX += 4 * Px;
  e->posY += e->work0;
  e->work0 += 160;
}

void EnemyManager::UpdateKind28Stage1(GameObject* e) {
  UpdateHomingMissile(*this, e, HomingMissileStage1Kind28);
}
