#include "enemies/stage_enemy_common.h"

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/spawn.h"

void StartStageEnemy(GameObject* e) {
  e->state = 2;
  e->spawnDelay = 0;
  e->velX = 0;
  e->velY = 0;
  e->animCounter = 0;
  e->age = 0;
  e->collidable = 0;
}

void SetHitBox(GameObject* e, int k, int32_t w, int32_t h, int32_t x, int32_t y) {
  e->hitHalfWidth[k] = w;
  e->hitHalfHeight[k] = h;
  e->hitOffsetX[k] = x;
  e->hitOffsetY[k] = y;
}

bool CountSpawnDelay(GameObject* e) {
  if (e->collidable == 0) {
    e->spawnDelay -= 1;
    if (e->spawnDelay < 0) e->collidable = 1;
  }
  return e->collidable == 1;
}

// Headings also come straight from spawn parameters; the tables are read
// within range whatever they hold.
void MoveAlongHeading(GameObject* e, int32_t h) {
  const int32_t t = WrapAngle(h);
  e->velX = CosTable[t] * e->speed;
  e->velY = SinTable[t] * e->speed;
  e->posX += e->velX;
  e->posY += e->velY;
}

int32_t StepToward(int32_t speed, int32_t wanted) {
  if (speed < wanted) return speed + 1;
  if (speed > wanted) return speed - 1;
  return speed;
}

int32_t SpeedUp(int32_t speed, int32_t limit) {
  speed += 1;
  return speed > limit ? limit : speed;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

int32_t AimAtPlayer(const GameObject* e, const GameObject* player) {
  return DirectionTo(e->posX, e->posY, player->posX, player->posY);
}

int32_t MuzzleX(const GameObject* e, int32_t dx, int32_t dy) {
  return RotatedOffsetX(e->posX, dx, dy, e->angle);
}

int32_t MuzzleY(const GameObject* e, int32_t dx, int32_t dy) {
  return RotatedOffsetY(e->posY, dx, dy, e->angle);
}

void CycleFrames(GameObject* e, int32_t every) {
  if (e->age % every != 0) return;
  e->animFrame += 1;
  if (e->animFrame > 3) e->animFrame = 0;
}

void StepMissileFrames(GameObject* e) {
  if (e->animFrame <= 3) {
    e->animFrame += 1;
  } else if (e->age % 2 == 0) {
    e->animFrame += 1;
    if (e->animFrame > 7) e->animFrame = 4;
  }
}

bool CountDyingUpdate(EntityList* debrisList, GameObject* e) {
  SpawnExplosion(debrisList, e->posX, e->posY, 0, 0, 0, 1, 0);
  e->collidable += 1;
  return e->collidable >= 2;
}

void UpdateSmallDeathBurst(EntityList* debrisList, GameObject* e) {
  if (!CountDyingUpdate(debrisList, e)) return;
  SpawnExplosion(debrisList, e->posX, e->posY, 16, 0, 102, 2, 4);
  SpawnExplosion(debrisList, e->posX, e->posY, 16, 0, 3, 2, 8);
  e->state = 0;
}

// --- the homing-missile family ---------------------------------------------------------

const HomingMissileForm HomingMissileStage1Kind28{10, 1, 10, 50, 768, 25, {4, 6, 8, 10}, 160};
const HomingMissileForm HomingMissileStage2Kind20{15, 2, 0, 52, 0, 40, {4, 6, 8, 10}, 200};
const HomingMissileForm HomingMissileStage4Kind21{15, 2, 0, 40, 544, 24, {3, 4, 5, 6}, 160};
const HomingMissileForm HomingMissileStage4Kind23{15, 2, 0, 40, 544, 20, {3, 4, 5, 6}, 200};

namespace {

void StartHomingMissile(GameObject* e, const HomingMissileForm& f) {
  StartStageEnemy(e);
  e->hitPoints = f.hitPoints;
  e->maxHitPoints = 0;
  if (f.boxCount == 1) {
    SetHitBox(e, 0, 5, 5, 0, 0);
  } else {
    SetHitBox(e, 0, 5, 5, -10, 0);
    SetHitBox(e, 1, 5, 5, 0, 0);
  }
  e->scalePercent = 100;
  e->scoreValue = f.scoreValue;
  e->scoreMultiplier = 1;
  e->itemDrop = 0;
  e->speed = f.startSpeed;
  e->angle = f.startAngle;
  e->work0 = e->work1 = e->work2 = 0;
}

}  // namespace

void UpdateHomingMissile(EnemyManager& m, GameObject* e, const HomingMissileForm& f) {
  switch (e->state) {
    case 1:
      StartHomingMissile(e, f);
      return;
    case 2:
      if (!CountSpawnDelay(e)) return;
      if (e->work0 == 0) {
        e->speed -= 1;
        if (e->speed < f.minimumSpeed) e->speed = f.minimumSpeed;
        e->angle = TurnToward(AimAtPlayer(e, m.player), e->angle, f.turnRate[Difficulty]);
      }
      if (e->work0 == 1 && e->age % 4 == 0) e->speed = SpeedUp(e->speed, 60);
      if (e->age > f.switchAge && e->work0 < 1) e->work0 = 1;
      MoveAlongHeading(e, e->angle);
      e->age += 1;
      StepMissileFrames(e);
      return;
    case 3:
      UpdateSmallDeathBurst(m.debrisList, e);
      return;
    default:
      return;
  }
}

// --- the rising-rocket group -------------------------------------------------------------

const RisingRocketForm RisingRocketStage3Kind20{5,  -10, 640, false, {0, 0, 0, 0},
                                               7,  true, true, false, true};
const RisingRocketForm RisingRocketStage4Kind20{5,  -10, 768,  true,  {1, 1, 2, 2},
                                               10, false, false, false, true};
const RisingRocketForm RisingRocketStage4Kind22{11, -18, 768,  true,  {1, 1, 2, 2},
                                               23, false, false, true, false};

void UpdateRisingRocket(EnemyManager& m, GameObject* e, const RisingRocketForm& f) {
  switch (e->state) {
    case 1:
      StartStageEnemy(e);
      e->hitPoints = 15;
      e->maxHitPoints = 0;
      SetHitBox(e, 0, f.boxHalf, f.boxHalf, f.rearBoxX, 0);
      SetHitBox(e, 1, f.boxHalf, f.boxHalf, 0, 0);
      e->scalePercent = 100;
      e->scoreValue = 0;
      e->scoreMultiplier = 1;
      e->itemDrop = 0;
      e->speed = 8;
      e->work0 = e->work1 = e->work2 = 0;
      e->angle = f.startAngle;
      return;
    case 2: {
      if (!CountSpawnDelay(e)) return;
      const int32_t startX = e->posX, startY = e->posY;
      if (f.steers) {
        if (e->work0 == 0) {
          e->speed = SpeedUp(e->speed, 60);
          e->angle = TurnToward(AimAtPlayer(e, m.player), e->angle, f.turnRate[Difficulty]);
        } else if (e->age % 4 == 0) {
          e->speed = SpeedUp(e->speed, 60);
        }
      }
      if (e->age > 200 && e->work0 < 1) e->work0 = 1;
      MoveAlongHeading(e, e->angle);
      if (!f.steers) e->speed = SpeedUp(e->speed, 60);
      if (f.ridesScrollBelow && e->posY >= 264 * Px) e->posX -= ScrollSpeed;
      e->age += 1;
      if (f.missileFrames) {
        StepMissileFrames(e);
      } else {
        CycleFrames(e, 1);
      }
      if (!f.puffOnEvenAge || e->age % 2 == 0) {
        const int32_t fromX = f.puffFromMoved ? e->posX : startX;
        const int32_t fromY = f.puffFromMoved ? e->posY : startY;
        SpawnEnemy(6, m.enemyList, RotatedOffsetX(fromX, f.puffX, 0, e->angle),
                   RotatedOffsetY(fromY, f.puffX, 0, e->angle), e->angle);
      }
      return;
    }
    case 3:
      UpdateSmallDeathBurst(m.debrisList, e);
      return;
    default:
      return;
  }
}

// --- the companion pair -------------------------------------------------------------------

const CompanionPairForm CompanionPairStage1{21,   -11,  -11,  512,  180,  true,
                                            {0, 3, 4, 5}, true, false, false, true};
const CompanionPairForm CompanionPairStage2{21,   11,   -11,   0,     -180, false,
                                            {2, 3, 4, 5}, false, true, true, false};

namespace {

bool PastTurnPoint(const GameObject* e, const CompanionPairForm& f) {
  return f.turnWhenLeftOf ? e->posX < f.turnX * Px : e->posX > f.turnX * Px;
}

}  // namespace

void UpdateCompanionLead(EnemyManager& m, GameObject* e, const CompanionPairForm& f) {
  const bool easy = Difficulty == 0;
  switch (e->state) {
    case 1: {
      const int32_t param = e->angle;
      StartStageEnemy(e);
      e->hitPoints = 20;
      e->maxHitPoints = 0;
      SetHitBox(e, 0, 4, 4, -21, 0);
      SetHitBox(e, 1, 4, 4, -10, 0);
      SetHitBox(e, 2, 4, 4, 0, 0);
      e->scalePercent = 100;
      e->scoreValue = 20;
      e->scoreMultiplier = 1;
      e->itemDrop = 0;
      e->work0 = e->work1 = e->work2 = 0;
      e->speed = param * 6 + 36;
      SpawnEnemy(f.companionKind, m.enemyList, e->posX + f.companionDx * Px,
                 e->posY + f.companionDy * Px, param);
      e->angle = f.facing;
      return;
    }
    case 2:
      if (CountSpawnDelay(e)) {
        const int32_t startX = e->posX, startY = e->posY;
        if (e->work0 == 0 && PastTurnPoint(e, f)) e->work0 = 1;
        if (e->work0 == 1) {
          const int32_t rate = f.turnRate[Difficulty];
          if (rate != 0) e->angle = TurnToward(AimAtPlayer(e, m.player), e->angle, rate);
          if (easy && f.easyTurnSpeedUp && e->age % 2 == 0) e->speed = SpeedUp(e->speed, 120);
        }
        if (e->work0 == 2 && (!easy || f.easyLeaveSpeedUp) && e->age % 4 == 0) {
          e->speed = SpeedUp(e->speed, 60);
        }
        if (e->age > 280 && e->work0 < 2) e->work0 = 2;
        MoveAlongHeading(e, e->angle);
        e->age += 1;
        CycleFrames(e, 2);
        if (e->work0 > 0) {
          // The trail puff leaves from where the craft was at the start of the update.
          SpawnEnemy(6, m.enemyList, RotatedOffsetX(startX, 10, 0, e->angle),
                     RotatedOffsetY(startY, 10, 0, e->angle), e->angle);
        }
      }
      // Every lead craft dies when the boss music starts.
      if (BossMusicCue == 1) e->state = 3;
      return;
    case 3:
      UpdateSmallDeathBurst(m.debrisList, e);
      return;
    default:
      return;
  }
}

void UpdateCompanion(EnemyManager& m, GameObject* e, const CompanionPairForm& f) {
  switch (e->state) {
    case 1: {
      const int32_t param = e->angle;
      StartStageEnemy(e);
      e->hitPoints = 40;
      e->maxHitPoints = 0;
      SetHitBox(e, 0, 103, 13, 0, 0);
      e->scalePercent = 100;
      e->scoreValue = 40;
      e->scoreMultiplier = 1;
      e->itemDrop = 0;
      e->speed = param * 6 + 36;
      e->work0 = e->work1 = e->work2 = 0;
      e->angle = f.facing;
      e->heading = f.facing;
      return;
    }
    case 2:
      if (!CountSpawnDelay(e)) return;
      if (e->work0 == 0 && PastTurnPoint(e, f)) e->work0 = 1;
      if (e->work0 == 1 && (Difficulty != 0 || f.easyCompanionSpeedUp) && e->age % 3 == 0) {
        e->speed = SpeedUp(e->speed, 60);
      }
      MoveAlongHeading(e, e->heading);
      e->age += 1;
      if (f.companionAnimated) CycleFrames(e, 4);
      return;
    case 3:
      UpdateSmallDeathBurst(m.debrisList, e);
      return;
    default:
      return;
  }
}
