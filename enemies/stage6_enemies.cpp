// Stage 6's own enemies: the sweeping launcher robot (the stage-5 family's
// stage-6 form) and the fast projectiles it launches, the spinning four-gun craft, the craft that brakes and curls
// away firing, and what the stage-6 boss sends: its torpedoes, the slowing
// shells of its arm and the spinning mines of its core.
#include <algorithm>
#include <initializer_list>
#include <cstdlib>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "enemies/stage_enemy_common.h"

namespace {

inline bool HardBranch() { return Difficulty >= 2; }

void Fire(EnemyManager& m, int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t kind,
          int32_t delayCode, int32_t aimed) {
  SpawnBullet(m.player, m.enemyBulletList, x, y, speed, WrapAngle(angle), kind, delayCode, aimed);
}

// The small death burst with its final explosions given by the caller.
template <class FinalExplosions>
void UpdateDeath(EntityList* debrisList, GameObject* e, FinalExplosions final) {
  if (!CountDyingUpdate(debrisList, e)) return;
  final();
  e->state = 0;
}

// --- kind 26, the spinning craft --------------------------------------------------------

void StartSpinningCraft(GameObject* e) {
  const int32_t param = e->angle;
  StartStageEnemy(e);
  e->hitPoints = 120;
  e->maxHitPoints = 0;
  SetHitBox(e, 0, 16, 16, 0, 0);
  e->scalePercent = 100;
  e->scoreValue = 120;
  e->scoreMultiplier = 1;
  e->itemDrop = 0;
  e->speed = 60;
  e->work0 = 0;
  e->work1 = (param & 1) ? 1 : -1;  // the timeline passes 511 and 512
  e->work2 = 0;
  e->heading = 512;
  e->work6 = 1600;
}

void UpdateActiveSpinningCraft(EnemyManager& m, GameObject* e) {
  // Brakes, drifts toward where the player was while spinning up and firing,
  // brakes again and leaves toward where the player is then.
  if (e->work0 == 0) {
    if (e->age % 2 == 0) e->speed -= 2;
    if (e->speed <= 0) {
      e->work0 = 1;
      e->speed = 0;
      e->heading = AimAtPlayer(e, m.player);
    }
  }
  if (e->work0 == 1) {
    if (e->age % 4 == 0) e->speed = SpeedUp(e->speed, 4);
    if (e->age > 200) e->work0 = 2;
  }
  if (e->work0 == 2) {
    if (e->age % 2 == 0) e->speed -= 1;
    if (e->speed <= 0) {
      e->work0 = 3;
      e->speed = 0;
      e->heading = AimAtPlayer(e, m.player);
    }
  }
  if (e->work0 == 3 && e->age % 2 == 0) e->speed += 1;
  if (e->age % 4 == 0) {
    e->animFrame += 1;
    if (e->animFrame > 3) e->animFrame = 0;
  }
  MoveAlongHeading(e, e->heading);
  e->age += 1;
  e->angle = WrapAngle(e->angle + e->work2);
  if (e->work0 != 1) return;
  if (std::abs(e->work2) < 20) e->work2 += e->work1;
  if (e->age % FireIntervalD(10) != 0) return;
  struct Gun {
    int32_t dx, dy, turn;
  };
  static constexpr Gun Guns[4] = {{-20, -20, 128}, {-20, 20, -128}, {20, -20, 384}, {20, 20, -384}};
  for (const Gun& g : Guns) {
    Fire(m, MuzzleX(e, g.dx, g.dy), MuzzleY(e, g.dx, g.dy), e->work6, e->angle + g.turn, 1, 0, 1);
  }
  if (HardBranch()) e->work6 = std::min(e->work6 + 40, 3200);
}

// --- kind 29, the curving craft ---------------------------------------------------------

void UpdateActiveCurvingCraft(EnemyManager& m, GameObject* e) {
  int32_t h = e->heading;
  if (e->work0 == 0) {
    e->speed -= 1;
    if (e->speed <= 0) {
      e->speed = 0;
      e->work0 = 1;
      h = 0;  // it now moves right; its picture keeps facing left
      e->work3 = e->posY < 0 ? 352 : 672;
    }
  }
  if (e->work0 == 1) {
    if (e->speed > 4) h = TurnToward(e->work3, h, 6);
    if (e->age % 2 == 0) e->speed += 1;
  }
  MoveAlongHeading(e, h);
  e->heading = h;
  e->age += 1;
  if (e->work0 != 1 || e->age % FireIntervalB(50) != 0) return;
  const int32_t x = MuzzleX(e, -22, 0), y = MuzzleY(e, -22, 0);
  Fire(m, x, y, 2400, e->angle, 1, 0, 1);
  if (HardBranch()) {
    Fire(m, x, y, 2400, e->angle - 48, 1, 0, 1);
    Fire(m, x, y, 2400, e->angle + 48, 1, 0, 1);
  }
}

// --- kind 31, the spinning mine -----------------------------------------------------------

void UpdateActiveMine(EnemyManager& m, GameObject* e) {
  e->speed = std::max(e->speed - 6, 12);
  MoveAlongHeading(e, e->heading);
  e->age += 1;
  if (e->age % 3 == 0 && e->animFrame < 1) e->animFrame += 1;
  e->angle = WrapAngle(e->angle + e->work1);
  // Two side guns, only once it has grown to full size.
  if (e->age % FireIntervalD(32) != 0 || e->scalePercent < 99) return;
  const int32_t ux = MuzzleX(e, 0, -20), uy = MuzzleY(e, 0, -20);
  const int32_t lx = MuzzleX(e, 0, 20), ly = MuzzleY(e, 0, 20);
  for (const int32_t speed : {1800, 1700, 1600}) {
    Fire(m, ux, uy, speed, e->angle + 256, 2, 0, 0);
    Fire(m, lx, ly, speed, e->angle - 256, 2, 0, 0);
    if (!HardBranch()) break;
  }
}

}  // namespace

// The sweeping robot of stage 5 in its stage-6 form: it launches the fast
// projectiles of kind 27 along its aim.
void EnemyManager::UpdateKind25Stage6(GameObject* e) { UpdateSweepingRobot(*this, e, SweepingRobotStage6); }

void EnemyManager::UpdateKind26Stage6(GameObject* e) {
  // The craft holds the band of the half its spin points to, whatever its state.
  if (e->work1 > 0) {
    BandTimers[4] = 8;
  } else {
    BandTimers[0] = 8;
  }
  switch (e->state) {
    case 1:
      StartSpinningCraft(e);
      return;
    case 2:
      if (CountSpawnDelay(e)) UpdateActiveSpinningCraft(*this, e);
      return;
    case 3:
      UpdateSmallDeathBurst(debrisList, e);
      return;
    default:
      return;
  }
}

void EnemyManager::UpdateKind27Stage6(GameObject* e) {
  switch (e->state) {
    case 1:
      StartStageEnemy(e);
      e->hitPoints = 8;
      e->maxHitPoints = 0;
      SetHitBox(e, 0, 12, 12, 0, 0);
      SetHitBox(e, 1, 12, 12, 0, 0);
      e->scalePercent = 100;
      e->scoreValue = 0;
      e->scoreMultiplier = 1;
      e->itemDrop = 0;
      e->speed = 90;
      return;
    case 2:
      if (!CountSpawnDelay(e)) return;
      MoveAlongHeading(e, e->angle);
      e->age += 1;
      CycleFrames(e, 3);
      return;
    case 3:
      UpdateSmallDeathBurst(debrisList, e);
      return;
    default:
      return;
  }
}

void EnemyManager::UpdateKind28Stage6(GameObject* e) {
  switch (e->state) {
    case 1:
      StartStageEnemy(e);
      e->hitPoints = 150;
      e->maxHitPoints = 0;
      SetHitBox(e, 0, 40, 8, 0, 0);
      e->scalePercent = 100;
      e->scoreValue = 0;
      e->scoreMultiplier = 1;
      e->itemDrop = 0;
      e->speed = 50;
      e->work0 = e->work1 = e->work2 = e->work3 = e->work4 = e->work5 = 0;
      e->angle = e->heading = 512;
      return;
    case 2:
      if (!CountSpawnDelay(e)) return;
      MoveAlongHeading(e, e->angle);
      e->age += 1;
      if (e->age % 2 == 0) {
        e->animFrame += 1;
        if (e->animFrame > 3) e->animFrame = 0;
        e->speed += 1;
      }
      return;
    case 3:
      // Three pairs of explosions along the long hull, tail last.
      UpdateDeath(debrisList, e, [&] {
        for (const int32_t dx : {-30, 0, 30}) {
          SpawnExplosion(debrisList, e->posX + dx * Px, e->posY, 16, 0, 102, 2, 4);
          SpawnExplosion(debrisList, e->posX + dx * Px, e->posY, 16, 0, 3, 2, 8);
        }
      });
      return;
    default:
      return;
  }
}

void EnemyManager::UpdateKind29Stage6(GameObject* e) {
  switch (e->state) {
    case 1:
      StartStageEnemy(e);
      e->hitPoints = 80;
      e->maxHitPoints = 0;
      SetHitBox(e, 0, 25, 25, 0, 0);
      e->scalePercent = 100;
      e->scoreValue = 80;
      e->scoreMultiplier = 1;
      e->itemDrop = 0;
      e->speed = 48;
      e->work0 = e->work1 = e->work2 = e->work3 = 0;
      e->angle = e->heading = 512;
      return;
    case 2:
      if (CountSpawnDelay(e)) UpdateActiveCurvingCraft(*this, e);
      return;
    case 3:
      UpdateSmallDeathBurst(debrisList, e);
      return;
    default:
      return;
  }
}

void EnemyManager::UpdateKind30Stage6(GameObject* e) {
  switch (e->state) {
    case 1:
      StartStageEnemy(e);
      e->hitPoints = 8;
      e->maxHitPoints = 0;
      SetHitBox(e, 0, 12, 12, 0, 0);
      SetHitBox(e, 1, 12, 12, 0, 0);
      e->scalePercent = 100;
      e->scoreValue = 0;
      e->scoreMultiplier = 1;
      e->itemDrop = 0;
      e->speed = 90;
      return;
    case 2:
      if (!CountSpawnDelay(e)) return;
      MoveAlongHeading(e, e->angle);
      e->age += 1;
      if (e->age % 3 == 0 && e->animFrame < 1) e->animFrame += 1;
      e->speed -= 3;
      if (e->speed <= 0) e->state = 3;
      return;
    case 3:
      // It bursts into a bullet, also when shot down.
      e->state = 0;
      SpawnExplosion(debrisList, e->posX, e->posY, 0, 0, 0, 1, 0);
      Fire(*this, e->posX, e->posY, 4800, 512, 32, -1, 0);
      return;
    default:
      return;
  }
}

void EnemyManager::UpdateKind31Stage6(GameObject* e) {
  switch (e->state) {
    case 1: {
      const int32_t param = e->angle;
      StartStageEnemy(e);
      e->hitPoints = 200;
      e->maxHitPoints = 0;
      SetHitBox(e, 0, 16, 16, 0, 0);
      e->scalePercent = 10;
      e->scoreValue = 0;
      e->scoreMultiplier = 1;
      e->itemDrop = 0;
      e->speed = 72;
      e->work0 = 0;
      e->work1 = (param & 1) ? 4 : -4;
      e->heading = param;  // the core passes a direction
      return;
    }
    case 2: {
      const bool active = CountSpawnDelay(e);
      // It grows in; until its scale passes 98 no shot touches it.
      e->scalePercent = std::min(e->scalePercent + 4, 100);
      if (active) UpdateActiveMine(*this, e);
      return;
    }
    case 3:
      UpdateSmallDeathBurst(debrisList, e);
      return;
    default:
      return;
  }
}
