// Stage 4's large objects over water and shore: the transport crossing at
// the WARNING, the ground tank holding band 5, the craft rising out of the
// water with its spray, the launch silos, the ground structure, and in the
// StageObjectList the shore line and the splashes of shots in the water.
#include <algorithm>

#include "bosses/boss_lifecycle.h"
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/sound.h"
#include "core/spawn.h"
#include "enemies/stage_enemy_common.h"

namespace {

// What every stage-4 object starts with; each kind then sets its own.
void StartObject(GameObject* o, int32_t hitPoints, int32_t scalePercent, int32_t scoreValue,
                 int32_t speed) {
  o->spawnDelay = 0;
  o->velX = o->velY = 0;
  o->itemDrop = 0;
  o->animCounter = o->animFrame = o->age = o->collidable = 0;
  o->work0 = o->work1 = o->work2 = o->work3 = o->work4 = o->work5 = 0;
  o->scoreMultiplier = 1;
  o->hitPoints = o->maxHitPoints = hitPoints;
  o->scalePercent = scalePercent;
  o->scoreValue = scoreValue;
  o->speed = speed;
  o->state = 2;
}

void SetSubSprite(GameObject* o, int k, int32_t kind, int32_t frame, int32_t dxPx, int32_t dyPx) {
  o->subSpriteKind[k] = kind;
  o->subSpriteFrame[k] = frame;
  o->subSpriteAngle[k] = 512;
  o->subSpriteOffsetX[k] = dxPx * Px;
  o->subSpriteOffsetY[k] = dyPx * Px;
}

// The small markers and effects: drawn, never shot, never touching.
void StartMarker(GameObject* o) {
  StartObject(o, 600, 98, 0, 0);
  SetHitBox(o, 0, 14, 14, 0, 0);
}

// Stage objects drawn unrotated keep their draw offset in whole px.
void SetDrawOffset(GameObject* o, int32_t xPx, int32_t yPx) {
  o->subSpriteOffsetX[0] = xPx;
  o->subSpriteOffsetY[0] = yPx;
}

// The heavy end of the tank and the craft: six explosions in three pairs.
void ExplodePair(BossManager& m, int32_t x, int32_t y) {
  SpawnExplosion(m.debrisList, x, y, 16, 0, 102, 2, 4);
  SpawnExplosion(m.debrisList, x, y, 16, 0, 3, 2, 8);
}

// A bullet ring of the craft: the direction once plain, then six times
// carrying its own angle turned by a sixth of a turn each.
void FireCraftRing(BossManager& m, int32_t x, int32_t y, int32_t speed, int32_t d) {
  static constexpr int32_t Turns[6] = {0, 170, 342, 512, 682, 854};
  SpawnBullet(m.player, m.enemyBulletList, x, y, speed, d, 33, 0, 1);
  for (const int32_t k : Turns) {
    SpawnBullet(m.player, m.enemyBulletList, x, y, speed, d, 33, 1000 + WrapAngle(d + k), 1);
  }
}

enum CraftPhase : int32_t { Surfacing = 0, Approach = 1, Braking = 2, Charge = 3 };

}  // namespace

void BossManager::UpdateKind10Stage4(GameObject* o) {
  switch (o->state) {
    case 1:
      StartObject(o, 24000, 80, 0, 30);  // behind the play: no box
      o->angle = 512;
      o->heading = 0;
      return;
    case 2:
      break;
    default:
      return;  // no dying of its own: it stays until culled or the stage ends
  }
  if (!ActivateBossObject(o)) return;
  o->velX = CosTable[0] * 30;
  o->posX += o->velX;
  o->age = StepBossCounter(o->age);
  // Its wake on the water.
  if (o->age % 4 == 0) SpawnEnemy(24, enemyList, o->posX - 14 * Px, o->posY + 43 * Px, 0);
}

void BossManager::UpdateKind21Stage4(GameObject* o) {
  if (o->state == 1) {
    StartMarker(o);
  } else if (o->state == 2) {
    const bool active = ActivateBossObject(o);
    o->age = StepBossCounter(o->age);
    if (active) o->posX -= ScrollSpeed;
  }
  // Player shots left of this line splash into the water.
  SceneryState = o->posX;
}

void BossManager::UpdateKind22Stage4(GameObject* o) {
  if (o->state == 1) {
    StartMarker(o);
    SetDrawOffset(o, 13, 18);
    return;
  }
  if (o->state != 2) return;
  const bool active = ActivateBossObject(o);
  o->age = StepBossCounter(o->age);
  if (!active) return;
  o->posX -= ScrollSpeed;
  if (o->age % 4 == 0) o->animFrame += 1;
  if (o->animFrame > 5) {
    o->animFrame = 0;
    o->state = 0;
  }
}

void BossManager::UpdateKind23Stage4(GameObject* o) {
  BandTimers[4] = 8;  // no rising craft while a tank is on the shore
  switch (o->state) {
    case 1:
      StartObject(o, 600, 100, 600, 12);
      SetHitBox(o, 0, 80, 13, -5, 22);
      SetHitBox(o, 1, 48, 48, -31, 10);
      o->scoreMultiplier = 8;
      o->angle = 512;
      o->heading = 0;
      return;
    case 2:
      break;
    case 3:
      SpawnExplosion(debrisList, o->posX, o->posY, 0, 0, 0, 1, 0);
      o->collidable += 1;
      if (o->collidable >= 2) {
        const int32_t x = o->posX, y = o->posY;
        SpawnExplosion(debrisList, x - 64 * Px, y + 18 * Px, 16, 0, 102, 2, 4);
        SpawnExplosion(debrisList, x - 48 * Px, y + 18 * Px, 16, 0, 3, 2, 8);
        SpawnExplosion(debrisList, x - 26 * Px, y - 5 * Px, 16, 0, 102, 2, 4);
        SpawnExplosion(debrisList, x, y + 21 * Px, 16, 0, 3, 2, 8);
        SpawnExplosion(debrisList, x + 47 * Px, y + 22 * Px, 16, 0, 102, 2, 4);
        SpawnExplosion(debrisList, x + 47 * Px, y + 22 * Px, 16, 0, 3, 2, 8);
        o->state = 0;
      }
      return;
    default:
      return;
  }
  if (!ActivateBossObject(o)) return;
  const int32_t startX = o->posX, startY = o->posY;
  o->velX = CosTable[WrapAngle(o->heading)] * o->speed;
  o->posX += o->velX;
  o->age = StepBossCounter(o->age);
  if (o->age % 4 == 0) o->animFrame = (o->animFrame + 1) % 4;
  if (o->age % FireIntervalA(40) == 0) {
    SpawnEnemy(20, enemyList, o->posX + 56 * Px, o->posY + 2 * Px, 1);  // rocket
  }
  // Homing missiles only once it has come onto the screen's left side.
  if (startX >= -120 * Px && o->age % FireIntervalA(60) == 0) {
    SpawnEnemy(23, enemyList, startX - 14 * Px, startY + 3 * Px, 544);
  }
}

void BossManager::UpdateKind24Stage4(GameObject* o) {
  switch (o->state) {
    case 1:
      // At most two crafts up, as the last walk counted them.
      if (BigObjectCount >= 2) {
        o->state = 0;
        return;
      }
      StartObject(o, 360, 98, 360, 30);
      o->maxHitPoints = 0;  // its multiplier stays 1
      SetHitBox(o, 0, 36, 36, 0, 0);
      o->spawnDelay = 8;
      o->angle = 512;
      o->heading = 768;
      SetSubSprite(o, 0, 24, 0, 0, 0);  // turret
      SetSubSprite(o, 1, 24, 4, 0, 0);
      SpawnBigObject(25, stageObjectList, o->posX - 20 * Px, 193 * Px, 512);
      SpawnBigObject(25, stageObjectList, o->posX + 20 * Px, 193 * Px, 512);
      return;
    case 2:
      break;
    case 3: {
      SpawnExplosion(debrisList, o->posX, o->posY, 0, 0, 0, 1, 0);
      o->collidable += 1;
      if (o->collidable < 2) return;
      // Three pairs down its height, each at a random x within 8 px; the
      // middle pair also at a random height, drawn before its x.
      for (const int row : {0, 1, 2}) {
        for (int piece = 0; piece < 2; ++piece) {
          int32_t y = o->posY + (row - 1) * 30 * Px;
          if (row == 1) y = o->posY + (Random() % 16 - 8) * Px;
          const int32_t x = o->posX + (Random() % 16 - 8) * Px;
          if (piece == 0) {
            SpawnExplosion(debrisList, x, y, 16, 0, 102, 2, 4);
          } else {
            SpawnExplosion(debrisList, x, y, 16, 0, 3, 2, 8);
          }
        }
      }
      o->state = 0;
      return;
    }
    default:
      return;
  }

  // The turret and the hit circle turn with the craft.
  const int32_t ox = RotatedOffsetX(0, 2, -23, o->angle);
  const int32_t oy = RotatedOffsetY(0, 2, -23, o->angle);
  o->subSpriteOffsetX[0] = ox - 7 * Px;
  o->subSpriteOffsetY[0] = oy + 14 * Px;
  o->hitOffsetX[0] = o->subSpriteOffsetX[0] / Px + 9;
  o->hitOffsetY[0] = o->subSpriteOffsetY[0] / Px - 7;

  if (o->collidable == 0) {
    o->spawnDelay -= 1;
    if (o->spawnDelay < 0) {
      o->collidable = 1;
      o->scalePercent = 100;  // out of the water: it can be shot
    }
  }
  if (o->collidable != 1) return;

  const int32_t x0 = o->posX, y0 = o->posY;
  const int32_t aim = DirectionTo(x0, y0, player->posX, player->posY);
  switch (o->work0) {
    case Surfacing:
      o->heading = 768;
      if (y0 < 80 * Px) o->speed -= 2;
      if (o->speed < 0) o->work0 = Approach;
      break;
    case Approach: {
      const int32_t tx = Clamp(player->posX + 400 * Px, -220 * Px, 320 * Px);
      const int32_t ty = Clamp(player->posY, -60 * Px, 60 * Px);
      if (o->age % 2 == 0) {
        o->speed = StepToward(o->speed, Distance(x0 / Px, y0 / Px, tx / Px, ty / Px) / 24 + 6);
      }
      o->heading = TurnToward(DirectionTo(x0, y0, tx, ty), o->heading, 8);
      break;
    }
    case Braking:
      o->speed -= 1;
      if (o->speed < 1) {
        o->speed = 0;
        o->work0 = Charge;
        o->heading = aim;
      }
      break;
    case Charge:
      if (o->age % 2 == 0) o->speed = SpeedUp(o->speed, 60);
      break;
    default:
      break;
  }
  // It gives up the approach after 360 updates, or at once while the
  // stage's enemy mid-boss is up.
  if ((o->age > 360 || MidBossCount > 0) && o->work0 == Approach) o->work0 = Braking;

  const int32_t facing = TurnToward(Clamp(aim, 256, 768), o->angle, 4);
  MoveAlongHeading(o, o->heading);
  const bool aiming = o->work0 == Surfacing || o->work0 == Approach;
  if (aiming && o->work2 < 1) o->angle = facing;  // frozen during a volley
  o->subSpriteAngle[1] = o->angle;

  o->age = StepBossCounter(o->age);
  if (o->age % 3 == 0) o->subSpriteFrame[0] ^= 1;

  if (aiming && o->age % FireIntervalD(HardBranch() ? 68 : 55) == 0) o->work2 = 1;
  bool volley = false;
  if (o->work2 > 0 && o->age % 4 == 0) {
    o->work2 += 1;
    volley = true;
    const int32_t mx = MuzzleX(o, -40, 0), my = MuzzleY(o, -40, 0);
    const int32_t a = o->angle;
    FireCraftRing(*this, mx, my, 3000, a);
    if (HardBranch()) {
      FireCraftRing(*this, mx, my, 2400, WrapAngle(a - 24));
      FireCraftRing(*this, mx, my, 2400, WrapAngle(a + 24));
    } else {
      FireCraftRing(*this, mx, my, 2400, WrapAngle(a));
      FireCraftRing(*this, mx, my, 1800, WrapAngle(a));
    }
    if (o->work2 > 1) o->work2 = 0;  // one volley per trigger
  }
  if (aiming && o->age % 150 > 110 && o->age % 12 == 0) {
    const int32_t px = volley ? o->posX : x0, py = volley ? o->posY : y0;
    SpawnEnemy(21, enemyList, px - 14 * Px, py + 3 * Px, 544);  // homing missile
  }
}

void BossManager::UpdateKind25Stage4(GameObject* o) {
  if (o->state == 1) {
    StartMarker(o);
    SetDrawOffset(o, 31, 31);
    PlaySoundEffect(39);
    return;
  }
  if (o->state != 2) return;
  const bool active = ActivateBossObject(o);
  o->age = StepBossCounter(o->age);
  if (!active) return;
  o->posX -= ScrollSpeed;
  if (o->age % 8 == 0) o->work0 += 2;
  if (o->work0 > 11) o->state = 0;
  // Frame pairs (0, 1) to (10, 11), each pair flickering every 4 updates.
  o->animFrame = (o->age / 4) % 2 + o->work0;
}

void BossManager::UpdateKind26Stage4(GameObject* o) {
  // work2: the x at which it opens (1/1024 px); work3: what it launches;
  // work1: opened.
  if (o->state == 1) {
    const int32_t param = o->angle;
    StartMarker(o);
    o->work2 = param / 10 * Px;
    o->work3 = param % 10;
    o->angle = 512;
    SetSubSprite(o, 0, 26, 0, 0, 0);  // the hatch
    return;
  }
  if (o->state != 2) return;
  const bool active = ActivateBossObject(o);
  o->age = StepBossCounter(o->age);
  if (active) {
    o->posX -= ScrollSpeed;
    if (o->posX <= o->work2) o->work1 = 1;
    if (o->work1 == 1) {
      // The hatch slides down a pixel an update; half open, it launches.
      o->subSpriteOffsetY[0] = std::min(o->subSpriteOffsetY[0] + Px, 120 * Px);
      if (o->subSpriteOffsetY[0] >= 60 * Px) {
        switch (o->work3) {
          case 0:
            if (o->age % 40 == 0) SpawnEnemy(22, enemyList, o->posX, 280 * Px, 544);
            break;
          case 1:
          case 2:
            if (o->age % 120 == 0 && o->posX >= -80 * Px) {
              SpawnEnemy(o->work3, enemyList, o->posX, 280 * Px, 768);  // a robot
            }
            break;
          default:
            break;
        }
      }
    }
  }
  if (o->posX >= 480 * Px) o->state = 0;
}

void BossManager::UpdateKind27Stage4(GameObject* o) {
  switch (o->state) {
    case 1:
      StartObject(o, 600, 99, 600, 0);  // shot, never touching
      SetHitBox(o, 0, 36, 36, -32, -81);
      o->scoreMultiplier = 8;
      SetSubSprite(o, 0, 27, 0, -27, -145);  // the top
      return;
    case 2:
      ActivateBossObject(o);
      o->age = StepBossCounter(o->age);
      o->posX -= ScrollSpeed * 9 / 8;
      return;
    case 3:
      // Destroyed: it stays in this state until culled; the top slides
      // off, tilts and falls faster and faster.
      o->animFrame = 1;
      o->subSpriteFrame[0] = 1;
      o->age = StepBossCounter(o->age);
      o->posX -= ScrollSpeed * 9 / 8;
      o->collidable += 1;
      if (o->collidable == 1 || (o->collidable < 20 && o->collidable % 4 == 0)) {
        ExplodePair(*this, o->posX - 32 * Px, o->posY - 81 * Px);
      }
      if (o->collidable % 2 == 0) o->subSpriteAngle[0] -= 1;
      o->subSpriteOffsetX[0] -= 512;
      o->subSpriteOffsetY[0] += o->work1;
      o->work1 += 16;
      return;
    default:
      return;
  }
}
