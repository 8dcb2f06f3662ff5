// Stage 7's own enemies, all sent by the final boss: the intangible pieces
// that drift past with the scroll, and the homing missiles that curl up or
// down, lock on and burst into a bullet.
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/spawn.h"
#include "enemies/stage_enemy_common.h"

void EnemyManager::UpdateKind20Stage7(GameObject* e) {
  switch (e->state) {
    case 1:
      StartStageEnemy(e);
      e->hitPoints = 180;
      e->maxHitPoints = 0;
      e->scalePercent = 98;  // neither shot nor touched
      e->scoreValue = 0;
      e->scoreMultiplier = 1;
      e->itemDrop = 0;
      e->speed = 60;
      e->heading = 512;
      return;
    case 2:
      if (!CountSpawnDelay(e)) return;
      e->posX -= ScrollSpeed;
      e->age += 1;
      if (e->posX < -480 * Px) e->state = 0;
      return;
    default:
      // Made dying with the boss, it stays where it is until the lists are emptied.
      return;
  }
}

void EnemyManager::UpdateKind22Stage7(GameObject* e) {
  switch (e->state) {
    case 1: {
      const int32_t param = e->angle;  // the launch direction
      StartStageEnemy(e);
      e->hitPoints = 28;
      e->maxHitPoints = 0;
      SetHitBox(e, 0, 12, 12, 0, 0);
      SetHitBox(e, 1, 12, 12, 0, 0);
      e->scalePercent = 100;
      e->scoreValue = 0;
      e->scoreMultiplier = 1;
      e->itemDrop = 0;
      e->speed = 40;
      e->work0 = 0;
      e->work2 = param < 512 ? 1 : -1;
      e->work1 = 16 * e->work2;
      e->work3 = e->work4 = e->work5 = 0;
      return;
    }
    case 2:
      if (!CountSpawnDelay(e)) return;
      // It curls until it points straight down or up, then locks on the
      // player's position of that moment.
      if (e->work0 == 0) {
        e->angle += e->work1;
        if (e->work2 > 0 ? e->angle > 256 : e->angle < 768) {
          e->work0 = 1;
          e->work3 = AimAtPlayer(e, player);
        }
      }
      if (e->work0 == 1) {
        e->speed = SpeedUp(e->speed, 90);
        e->angle = TurnToward(e->work3, e->angle, 12);
      }
      if (e->age > 72) e->state = 3;
      MoveAlongHeading(e, e->angle);
      e->age += 1;
      if (e->age % 3 == 0 && e->animFrame < 1) e->animFrame += 1;
      return;
    case 3:
      // It bursts into a bullet however it ends: in time, shot down or with the boss.
      e->state = 0;
      SpawnExplosion(debrisList, e->posX, e->posY, 0, 0, 0, 1, 0);
      SpawnBullet(player, enemyBulletList, e->posX, e->posY, 800, WrapAngle(e->angle), 35, -1,
                  0);
      return;
    default:
      return;
  }
}
