// Stage 5's own enemies: the heavy cruiser under the top or bottom band, the
// sweeping gunner robot the carriers deliver, the craft the fortress's hatches
// launch; and stage 6's cruiser, the second of the pair.
#include <initializer_list>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "enemies/stage_enemy_common.h"

namespace {

void Fire(EnemyManager& m, int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t kind) {
  SpawnBullet(m.player, m.enemyBulletList, x, y, speed, WrapAngle(angle), kind, 0, 1);
}

// The cruisers' death: a big explosion each dying update, then three
// smaller ones along the hull and it is gone.
void UpdateCruiserDeath(EntityList* debrisList, GameObject* e, const int32_t (&points)[3][2]) {
  SpawnExplosion(debrisList, e->posX, e->posY, 20, 0, 3, 0, 8);
  e->collidable += 1;
  if (e->collidable < 2) return;
  for (const auto& p : points) {
    SpawnExplosion(debrisList, e->posX + p[0] * Px, e->posY + p[1] * Px, 20, 10, 102, 1, 2);
  }
  e->state = 0;
}

// --- stage 5, kind 20: the cruiser -------------------------------------------------------

void StartCruiserStage5(GameObject* e) {
  StartStageEnemy(e);
  e->hitPoints = 1500;
  e->maxHitPoints = 0;
  SetHitBox(e, 0, 35, 35, 44, 0);
  SetHitBox(e, 1, 67, 12, 0, 0);
  e->scalePercent = 100;
  e->scoreValue = 0;
  e->scoreMultiplier = 1;
  e->itemDrop = 0;
  e->speed = 16;
  e->work0 = e->work1 = e->work2 = e->work3 = e->work4 = e->work5 = 0;
  e->angle = 512;
  e->heading = 512;
  e->subSpriteKind[0] = 20;
  e->subSpriteFrame[0] = 0;
  e->subSpriteAngle[0] = 512;
  e->subSpriteOffsetX[0] = 99 * Px;
  e->subSpriteOffsetY[0] = 0;
}

// One step of the volley cycle (11 steps, `work2`); `work1` is the half-width
// of the HARD fans, closing by 40 a step.
void FireCruiserVolley(EnemyManager& m, GameObject* e) {
  const int32_t a = e->heading;
  const int32_t step = e->work2;
  if (Difficulty <= 1) {
    if (step == 6) {
      for (const int32_t d : {-10, 0, 10}) Fire(m, e->posX, e->posY, 3200, a + d, 13);
    } else if (step == 7) {
      for (const int32_t d : {-55, -45, -35, 35, 45, 55})
        Fire(m, e->posX, e->posY, 2400, a + d, 13);
    } else if (step == 8) {
      for (const int32_t d : {-100, -90, -80, 80, 90, 100}) {
        Fire(m, e->posX, e->posY, 1800, a + d, 13);
      }
    }
    return;
  }
  const int32_t w = e->work1;
  if (step >= 5 && step <= 9) {
    Fire(m, e->posX, e->posY, 4000, a - w - 24, 13);
    Fire(m, e->posX, e->posY, 4000, a - w + 24, 13);
    if (step <= 8) {
      Fire(m, e->posX, e->posY, 4000, a + w - 24, 13);
      Fire(m, e->posX, e->posY, 4000, a + w + 24, 13);
    }
  }
}

void UpdateActiveCruiserStage5(EnemyManager& m, GameObject* e) {
  // It slows to a crawl, then after 280 updates speeds off to the left.
  if (e->age % 4 == 0) {
    if (e->work0 == 0) {
      if (e->speed - 1 >= 4) e->speed -= 1;
    } else {
      e->speed = SpeedUp(e->speed, 48);
    }
  }
  if (e->age > 280 && e->work0 == 0) {
    e->work0 = 1;
    e->subSpriteFrame[0] = 1;  // the thruster flame starts
  }
  MoveAlongHeading(e, e->angle);
  e->age += 1;
  // The aim follows the player until the cycle's fifth step; leaving, it
  // starts no new cycle.
  if (e->work2 < 5) {
    e->heading = AimAtPlayer(e, m.player);
    e->work1 = 160;
    if (e->work0 == 1) e->work2 = 100;
  }
  e->animFrame = 0;
  if (e->work2 < 100 && e->posX <= 316 * Px && e->age % FireIntervalD(10) == 2) {
    FireCruiserVolley(m, e);
    e->work2 += 1;
    e->work1 -= 40;
    if (e->work2 > 10) e->work2 = 0;
  }
  // The flame plays once, a frame every six counts, on the screen.
  if (e->subSpriteFrame[0] > 0 && e->posX < 356 * Px) {
    e->work6 += 1;
    if (e->work6 % 6 == 0) e->subSpriteFrame[0] += 1;
    if (e->subSpriteFrame[0] > 5) {
      e->subSpriteFrame[0] = 0;
      e->work6 = 0;
    }
  }
}

constexpr int32_t CruiserStage5Wreck[3][2] = {{-42, 0}, {50, -28}, {50, 28}};

// --- stage 6, kind 20: the weaving cruiser -------------------------------------------------

void StartCruiserStage6(GameObject* e) {
  StartStageEnemy(e);
  e->hitPoints = 1500;
  e->maxHitPoints = 0;
  SetHitBox(e, 0, 36, 36, 10, 0);
  SetHitBox(e, 1, 50, 10, 5, -29);
  SetHitBox(e, 2, 50, 10, 5, 29);
  e->scalePercent = 100;
  e->scoreValue = 0;
  e->scoreMultiplier = 1;
  e->itemDrop = 0;
  e->speed = 60;
  e->work0 = 0;
  e->work1 = e->posY;  // its home height
  e->work2 = e->work3 = e->work4 = e->work5 = 0;
  e->angle = 512;
  e->heading = 512;
}

// It holds the band of its home height: upper, middle or lower.
void HoldCruiserBandStage6(const GameObject* e) {
  if (e->work1 <= -74 * Px) {
    BandTimers[1] = 8;
  } else if (e->posY <= 74 * Px) {
    BandTimers[2] = 8;
  } else {
    BandTimers[3] = 8;
  }
}

void UpdateActiveCruiserStage6(EnemyManager& m, GameObject* e) {
  if (e->work0 == 0) {
    if (e->age % 2 == 0) e->speed -= 2;
    if (e->speed <= 0) {
      e->speed = 0;
      e->work0 = 1;
    }
  }
  if (e->work0 == 1) {
    // Weaves between a point near the right edge at its home height and two
    // points a little nearer, above and below it, in a 400-update cycle.
    const int32_t c = e->age % 400;
    int32_t tx = 290 * Px, ty = e->work1;
    if (c >= 101 && c <= 200) {
      tx = 260 * Px;
      ty = e->work1 - 80 * Px;
    } else if (c >= 301) {
      tx = 260 * Px;
      ty = e->work1 + 80 * Px;
    }
    if (e->age % 4 == 0) {
      e->speed =
          StepToward(e->speed, Distance(e->posX / Px, e->posY / Px, tx / Px, ty / Px) / 28 + 4);
    }
    e->heading = TurnToward(DirectionTo(e->posX, e->posY, tx, ty), e->heading, 4);
  }
  if (e->work0 == 2 && e->age % 4 == 0) {
    e->speed -= 1;
    if (e->speed < 0) {
      e->speed = 0;
      e->work0 = 3;
      e->heading = 512;
    }
  }
  if (e->work0 == 3 && e->age % 4 == 0) e->speed += 1;  // off to the left, ever faster
  if ((e->age > 900 || MidBossActive > 0) && e->work0 < 2) e->work0 = 2;
  MoveAlongHeading(e, e->heading);
  e->age += 1;

  if (e->work0 != 1) return;
  const int32_t t = e->age % FireIntervalD(48);
  if (t == 0 || (Difficulty >= 2 && (t == 3 || t == 6))) {
    const int32_t x = e->posX - 52 * Px;
    for (const int32_t dy : {-38, -21, 21, 38}) Fire(m, x, e->posY + dy * Px, 2400, 512, 22);
  }
}

constexpr int32_t CruiserStage6Wreck[3][2] = {{28, 0}, {-28, -28}, {-28, 28}};

// --- stage 5, kind 26: the craft from the distance -----------------------------------------

// Its top speed: the more hatches the fortress has left, the slower.
int32_t CraftTopSpeed(int32_t hatches) {
  if (hatches <= 1) return 22;
  if (hatches > 5) return 12;
  return 24 - 2 * hatches;
}

}  // namespace

void EnemyManager::UpdateKind20Stage5(GameObject* e) {
  if (e->posY < 0) {
    BandTimers[0] = 8;
  } else {
    BandTimers[4] = 8;
  }
  switch (e->state) {
    case 1:
      StartCruiserStage5(e);
      return;
    case 2:
      if (CountSpawnDelay(e)) UpdateActiveCruiserStage5(*this, e);
      return;
    case 3:
      UpdateCruiserDeath(debrisList, e, CruiserStage5Wreck);
      return;
    default:
      return;
  }
}

void EnemyManager::UpdateKind20Stage6(GameObject* e) {
  switch (e->state) {
    case 1:
      StartCruiserStage6(e);
      return;
    case 2:
      HoldCruiserBandStage6(e);
      if (CountSpawnDelay(e)) UpdateActiveCruiserStage6(*this, e);
      return;
    case 3:
      UpdateCruiserDeath(debrisList, e, CruiserStage6Wreck);
      return;
    default:
      return;
  }
}

void EnemyManager::UpdateKind25Stage5(GameObject* e) {
  UpdateSweepingRobot(*this, e, SweepingRobotStage5);
}

// Its age stays 0 throughout: it grows in where it was launched, then
// charges along the line to where the player was when it was grown.
void EnemyManager::UpdateKind26Stage5(GameObject* e) {
  switch (e->state) {
    case 1: {
      const int32_t hatches = e->angle;
      StartStageEnemy(e);
      e->hitPoints = 60;
      e->maxHitPoints = 0;
      SetHitBox(e, 0, 34, 6, 0, 0);
      e->scalePercent = 1;
      e->scoreValue = 0;
      e->scoreMultiplier = 1;
      e->itemDrop = 0;
      e->speed = 0;
      e->work0 = e->work1 = e->work2 = 0;
      e->work5 = hatches;
      e->work4 = CraftTopSpeed(hatches);
      e->angle = 512;
      e->heading = 512;
      return;
    }
    case 2:
      if (!CountSpawnDelay(e)) return;
      if (e->work0 == 0) {
        e->scalePercent += 1;
        if (e->scalePercent >= 100) {
          e->scalePercent = 100;
          e->work0 = 1;
          e->speed = 0;
          e->heading = AimAtPlayer(e, player);
        }
      }
      if (e->work0 == 1) e->speed = SpeedUp(e->speed, e->work4);
      if (StageFrame % 4 == 0) {
        e->animFrame += 1;
        if (e->animFrame > 1) e->animFrame = 0;
      }
      MoveAlongHeading(e, e->heading);
      return;
    case 3:
      // It shrinks away without an explosion.
      e->scalePercent -= 10;
      if (e->scalePercent <= 0) {
        e->scalePercent = 0;
        e->state = 0;
      }
      return;
    default:
      return;
  }
}
