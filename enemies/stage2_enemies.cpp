// Stage 2's own enemies: the two difficulty selectors, the craft from behind
// with its wide companion, the gunship that holds band 3, the mid-boss pods'
// homing missiles and the boss launcher's missiles that come back from the
// right to fire their volleys.
#include <initializer_list>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "enemies/stage_enemy_common.h"

namespace {

inline bool HardBranch() { return Difficulty >= 2; }

void Fire(EnemyManager& m, int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t kind) {
  SpawnBullet(m.player, m.enemyBulletList, x, y, speed, WrapAngle(angle), kind, 0, 1);
}

// --- kind 24, the gunship -----------------------------------------------------------

// Sub-sprite 1 is the fan gun (frames 1 closed to 4 open), sub-sprite 2 the
// front gun, whose x offset is its recoil.
constexpr int FanGun = 1;
constexpr int FrontGun = 2;

void StartGunship(GameObject* e) {
  StartStageEnemy(e);
  e->hitPoints = 1200;
  e->maxHitPoints = 1200;
  SetHitBox(e, 0, 48, 13, 13, -8);
  SetHitBox(e, 1, 25, 25, 26, -8);
  e->scalePercent = 100;
  e->scoreValue = 1200;
  e->scoreMultiplier = 8;
  e->itemDrop = 0;
  e->speed = 32;
  e->work0 = e->work1 = e->work2 = e->work3 = e->work4 = e->work5 = 0;
  e->angle = 512;
  e->heading = 512;
  const int32_t frames[3] = {5, 1, 0};
  const int32_t offsetX[3] = {0, 66, 0};
  const int32_t offsetY[3] = {0, -12, 0};
  for (int k = 0; k < 3; ++k) {
    e->subSpriteKind[k] = 24;
    e->subSpriteFrame[k] = frames[k];
    e->subSpriteAngle[k] = 512;
    e->subSpriteOffsetX[k] = offsetX[k] * Px;
    e->subSpriteOffsetY[k] = offsetY[k] * Px;
  }
}

void UpdateActiveGunship(EnemyManager& m, GameObject* e) {
  int32_t h = e->heading;
  switch (e->work0) {
    case 0:  // coasting in, braking once it is on its way
      if (e->age > 16) e->speed -= 1;
      if (e->speed < 24) {
        e->work0 = 1;
        e->work3 = 0;
      }
      break;
    case 1: {  // holding 160 px ahead of the player, at its height
      e->work3 += 1;
      if (e->work3 > 360 || MidBossActive > 0) e->work0 = 2;
      const int32_t tx = Clamp(m.player->posX + 160 * Px, -220 * Px, 240 * Px);
      const int32_t ty = m.player->posY;
      if (e->age % 4 == 0) {
        const int32_t dist = Distance(e->posX / Px, e->posY / Px, tx / Px, ty / Px);
        e->speed = StepToward(e->speed, dist / 24 + 6);
      }
      h = TurnToward(DirectionTo(e->posX, e->posY, tx, ty), h, 8);
      break;
    }
    case 2:
      if (e->age % 2 == 0) e->speed -= 1;
      if (e->speed < 1) e->work0 = 3;
      break;
    case 3:  // away to the left
      if (e->age % 2 == 0) e->speed = SpeedUp(e->speed, 40);
      h = 512;
      break;
    default:
      break;
  }

  // The vertical step is doubled.
  e->heading = h;
  const int32_t t = WrapAngle(h);
  e->velX = CosTable[t] * e->speed;
  e->velY = SinTable[t] * e->speed * 2;
  e->posX += e->velX;
  e->posY += e->velY;
  e->age += 1;

  if (e->work4 > 0) e->work4 -= 1;
  const bool holding = e->work0 == 1;
  if (holding && e->age % FireIntervalC(64) == 0) {
    Fire(m, e->posX - 39 * Px, e->posY + 6 * Px, 3600, e->angle, 40);
    e->work4 = 8;
  }
  e->subSpriteOffsetX[FrontGun] = e->work4 * Px;  // the gun recoils and slides back

  if (holding && e->work2 == 0 && e->age % FireIntervalB(110) == 0) e->work2 = 1;
  if (e->work2 >= 1 && e->work2 <= 20) {
    // The fan gun opens, then fires backwards; the shots turn round and come back.
    if (e->age % 3 == 0 && e->subSpriteFrame[FanGun] < 4) e->subSpriteFrame[FanGun] += 1;
    if (e->subSpriteFrame[FanGun] == 4) e->work2 += 1;
    if (e->work2 >= 4 && e->age % 4 == 0) {
      const int32_t speed = HardBranch() ? 3200 : 2000;
      for (const int32_t a : {-120, -40, 40, 120}) {
        Fire(m, e->posX + 60 * Px, e->posY - 15 * Px, speed, a, 4);
      }
    }
  }
  if (e->work2 >= 21 && e->age % 3 == 0) {
    e->subSpriteFrame[FanGun] -= 1;
    if (e->subSpriteFrame[FanGun] <= 1) {
      e->subSpriteFrame[FanGun] = 1;
      e->work2 = 0;  // closed
    }
  }
}

// Eight explosions over the hull, each at a fresh random spot (y drawn first).
void GunshipBurst(EnemyManager& m, const GameObject* e) {
  struct Blast {
    int32_t x, y, debrisSpeed, debrisKind, centreKind, count;
  };
  static constexpr Blast Blasts[8] = {
      {-62, -16, 16, 102, 2, 4}, {-62, -16, 0, 0, 1, 0}, {-16, -39, 0, 0, 1, 0},
      {-16, -39, 16, 3, 2, 8},   {-16, 7, 16, 102, 2, 4}, {-16, 7, 0, 0, 1, 0},
      {32, -16, 0, 0, 1, 0},     {32, -16, 16, 3, 2, 8},
  };
  for (const Blast& b : Blasts) {
    const int32_t r1 = Random();
    const int32_t r2 = Random();
    SpawnExplosion(m.debrisList, e->posX + (b.x + r2 % 32) * Px, e->posY + (b.y + r1 % 32) * Px,
                   b.debrisSpeed, 0, b.debrisKind, b.centreKind, b.count);
  }
}

// --- kind 28, the re-entering missile ------------------------------------------------

// Which of the three heights it comes back at: the launcher passes 894 to 896.
int32_t MissileTrack(int32_t param) { return param == 894 ? 0 : param == 895 ? 1 : 2; }

void FireMissileVolley(EnemyManager& m, GameObject* e) {
  const int32_t x = e->posX - 17 * Px;
  const int32_t y = e->posY;
  const int32_t v = e->work2;
  if (HardBranch()) {
    if (v <= 2) {
      for (const int32_t a : {440, 488, 536, 584}) Fire(m, x, y, 2800, a, 11);
    } else if (v <= 5) {
      for (const int32_t a : {464, 512, 560}) Fire(m, x, y, 2400, a, 11);
    }
    return;
  }
  // A vertical fan: kind 39 reads these speeds unscaled as its rise or fall.
  static constexpr int32_t Counts[6] = {1, 2, 2, 3, 4, 0};
  static constexpr int32_t Speeds[6][4] = {
      {0}, {16, -16}, {32, -32}, {48, 0, -48}, {64, 24, -24, -64}, {}};
  if (v < 0 || v > 5) return;
  for (int i = 0; i < Counts[v]; ++i) Fire(m, x, y, Speeds[v][i], 512, 39);
}

void UpdateActiveReenteringMissile(EnemyManager& m, GameObject* e) {
  int32_t c = e->angle;
  if (e->work0 == 0) {
    static constexpr int32_t Courses[3] = {960, 0, 128};
    c = TurnToward(Courses[e->work1], c, 16);
    if (e->posX > 480 * Px) {
      static constexpr int32_t Heights[3] = {-180, 0, 180};
      e->work0 = 1;
      e->posX = 400 * Px;
      e->speed = 60;
      e->posY = (Heights[e->work1] + Random() % 41 - 20) * Px;
      // Back in heading left: still heading out as it was, it would brake
      // 230 px beyond the right edge, where every volley is refused.
      c = 512;
    }
  }
  // Back in: it brakes in the update it re-entered, then fires while it stands.
  if (e->work0 == 1) {
    e->speed -= 1;
    if (e->speed < 1) {
      e->speed = 0;
      if (e->age % 8 == 0) {
        FireMissileVolley(m, e);
        e->work2 += 1;
      }
      if (e->work2 > 5) {
        e->work0 = 2;
        c = 512;
      }
    }
  } else if (e->work0 == 2) {
    if (e->age % 4 == 0) e->speed = SpeedUp(e->speed, 60);
    c = 512;
  }
  // Too slow to stop in time: it leaves without firing what is left.
  if (e->age > 160 && e->work0 < 2) e->work0 = 2;
  e->angle = c;
  MoveAlongHeading(e, c);
  e->age += 1;
  StepMissileFrames(e);
  if (e->posX < -400 * Px) e->state = 0;
}

}  // namespace

void EnemyManager::UpdateKind20Stage2(GameObject* e) {
  UpdateHomingMissile(*this, e, HomingMissileStage2Kind20);
}

void EnemyManager::UpdateKind21Stage2(GameObject* e) {
  UpdateCompanion(*this, e, CompanionPairStage2);
}

void EnemyManager::UpdateKind22Stage2(GameObject* e) {
  UpdateCompanionLead(*this, e, CompanionPairStage2);
}

// One update, never drawn: the parameter packs the kind-5 heading (p / 1000),
// the kind-22 height (p % 1000, px) and the kind-22 speed parameter (p % 10).
void EnemyManager::UpdateKind23Stage2(GameObject* e) {
  if (e->state == 0) return;
  if (e->state != 3) {
    e->scalePercent = 98;
    e->state = 3;
  }
  const int32_t p = e->angle;
  if (HardBranch()) {
    // From behind the player, on the selector's side of the field.
    const int32_t height = (p % 1000) * Px;
    SpawnEnemy(22, enemyList, -380 * Px, e->posY <= 0 ? -height : height, p % 10);
  } else {
    SpawnEnemy(5, enemyList, e->posX, e->posY, p / 1000);
  }
  e->state = 0;
}

void EnemyManager::UpdateKind24Stage2(GameObject* e) {
  BandTimers[2] = 8;
  switch (e->state) {
    case 1:
      if (RobotCount >= 2) {
        e->state = 0;  // too many robots: it never appears
        return;
      }
      StartGunship(e);
      return;
    case 2:
      if (CountSpawnDelay(e)) UpdateActiveGunship(*this, e);
      return;
    case 3:
      SpawnExplosion(debrisList, e->posX, e->posY, 0, 0, 0, 1, 0);
      e->collidable += 1;
      if (e->collidable >= 2 && StageFrame % 2 == 0) GunshipBurst(*this, e);
      if (e->collidable > 6) e->state = 0;
      return;
    default:
      return;
  }
}

void EnemyManager::UpdateKind28Stage2(GameObject* e) {
  switch (e->state) {
    case 1: {
      const int32_t param = e->angle;
      StartStageEnemy(e);
      e->hitPoints = 160;
      SetHitBox(e, 0, 12, 12, 0, 0);
      e->scalePercent = 100;
      e->scoreValue = 160;
      e->scoreMultiplier = 1;
      e->itemDrop = 0;
      e->speed = 40;
      e->work0 = e->work2 = 0;
      e->work1 = MissileTrack(param);
      return;
    }
    case 2:
      if (CountSpawnDelay(e)) UpdateActiveReenteringMissile(*this, e);
      return;
    case 3:
      UpdateSmallDeathBurst(debrisList, e);
      return;
    default:
      return;
  }
}

// One update, never drawn: a jet robot on HARD and INSANE, nothing otherwise.
void EnemyManager::UpdateKind29Stage2(GameObject* e) {
  if (e->state == 0) return;
  e->scalePercent = 98;
  e->state = 3;
  if (HardBranch()) SpawnEnemy(1, enemyList, e->posX, e->posY, e->angle);
  e->state = 0;
}
