// Stage 3's own enemies, all launched by large objects: the ground
// carrier's rockets, the drone launcher riding on the land ship, and the
// drones that have braked and turned into enemies.
#include "enemies/stage3_enemies.h"

#include <initializer_list>

#include "bosses/boss_lifecycle.h"
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "enemies/stage_enemy_common.h"

void FireDroneBurst(GameObject* player, EntityList* bulletList, int32_t x, int32_t y, int32_t a) {
  auto fire = [&](int32_t offset, int32_t speed) {
    SpawnBullet(player, bulletList, x, y, speed, WrapAngle(a + offset), 1, 0, 0);
  };
  if (Difficulty >= 2) {
    fire(-240, 1800);
    fire(-120, 1200);
    fire(0, 1800);
    fire(120, 1200);
    fire(240, 1800);
  } else {
    for (const int32_t offset : {-240, -80, 80, 240}) fire(offset, 1200);
  }
}

namespace {

// The launcher reads and writes its land ship; once the ship is gone it
// only waits for the walk to remove it.
bool ShipPresent(const GameObject* e) { return e->parent && e->parent != &RemovedParent; }

void StartLauncher(GameObject* e) {
  StartStageEnemy(e);
  e->hitPoints = 14000;
  e->maxHitPoints = 14000;
  SetHitBox(e, 0, 48, 48, 0, 0);
  e->scalePercent = 98;  // neither shot nor touched
  e->scoreValue = 0;
  e->itemDrop = 0;
  e->speed = 9;
  e->work0 = e->work1 = e->work2 = e->work3 = e->work4 = e->work5 = 0;
}

// Every 600 frames, from age 450, 120 frames of drone launches; once the
// ship's front turret is gone the drones are of the second variant.
void RunLauncher(EnemyManager& m, GameObject* e) {
  GameObject* ship = e->parent;
  e->posX = ship->posX + e->anchorX;
  e->posY = ship->posY + e->anchorY;
  e->age += 1;
  if (e->age % 600 == 450) {
    e->work2 = 12;
    e->work5 = 0;
    if (ship->partTable[1] == 0) {
      e->work5 = 1;
      e->work2 = Difficulty >= 2 ? 20 : 13;
    }
    e->work0 = 1;
    ship->work4 += 1;
    if (ship->work4 > 4) ship->work4 = 3;
  }
  if (e->work0 <= 0) return;
  if (e->age % FireIntervalD(e->work2) == 0) {
    // The low bit of the angle tells the drone its variant.
    if (ship->work4 >= 1) SpawnBigObject(25, m.bigEnemyList, e->posX, e->posY, 800 + e->work5 + e->work1);
    e->work1 += 50;
    if (e->work1 > 200) e->work1 -= 200;
  }
  e->work0 += 1;
  if (e->work0 > 120) e->work0 = 0;
}

// The drone arrives with 1000 x its variant + its remaining hit points.
void StartEnemyDrone(GameObject* e) {
  const int32_t preset = e->hitPoints;
  StartStageEnemy(e);
  SetHitBox(e, 0, 4, 4, -21, 0);
  SetHitBox(e, 1, 4, 4, -10, 0);
  SetHitBox(e, 2, 4, 4, 0, 0);
  e->scalePercent = 100;
  e->scoreValue = 0;
  e->itemDrop = 0;
  e->speed = 30;
  e->work0 = e->work1 = e->work2 = e->work3 = e->work4 = e->work5 = 0;
  if (preset >= 1000) {
    e->hitPoints = preset - 1000;
    e->work3 = 1;
    e->animFrame = 4;
    e->work5 = 4;
    if (e->hitPoints <= 0) e->state = 3;
  } else {
    e->hitPoints = preset;
  }
}

void RunEnemyDrone(EnemyManager& m, GameObject* e) {
  if (e->work0 == 0) {
    e->speed = SpeedUp(e->speed, 30);
    e->angle = TurnToward(AimAtPlayer(e, m.player), e->angle, 4);
  }
  if (e->work0 == 1 && e->age % 2 == 0) e->speed = SpeedUp(e->speed, 48);
  if (e->age > 120 && e->work0 == 0) e->work0 = 1;
  MoveAlongHeading(e, e->angle);
  e->age += 1;
  if (e->age % 2 == 0) {
    e->work4 += 1;
    if (e->work4 > 3) e->work4 = 0;
  }
  e->animFrame = e->work4 + e->work5;
  // The second variant bursts by itself.
  if (e->work3 == 1 && e->age >= 80) {
    e->state = 3;
    e->collidable = 0;
  }
}

}  // namespace

void EnemyManager::UpdateKind20Stage3(GameObject* enemy) {
  UpdateRisingRocket(*this, enemy, RisingRocketStage3Kind20);
}

void EnemyManager::UpdateKind21Stage3(GameObject* enemy) {
  switch (enemy->state) {
    case 1:
      StartLauncher(enemy);
      return;
    case 2:
      if (CountSpawnDelay(enemy) && ShipPresent(enemy)) RunLauncher(*this, enemy);
      return;
    case 3:
    case 4:
      UpdateBossPartDeath(debrisList, enemy);
      return;
    default:
      return;
  }
}

void EnemyManager::UpdateKind22Stage3(GameObject* enemy) {
  switch (enemy->state) {
    case 1:
      StartEnemyDrone(enemy);
      return;
    case 2:
      if (CountSpawnDelay(enemy)) RunEnemyDrone(*this, enemy);
      return;
    case 3:
      // Shot, burst by itself or made to die with the boss: the second
      // variant's ring, once.
      if (enemy->collidable == 0 && enemy->work3 == 1) {
        FireDroneBurst(player, enemyBulletList, enemy->posX, enemy->posY, enemy->angle);
      }
      UpdateSmallDeathBurst(debrisList, enemy);
      return;
    default:
      return;
  }
}
