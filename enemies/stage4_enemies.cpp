// Stage 4's own enemies, all launched by the stage's large objects: the
// ground tank's rising rocket and homing missile, the rising craft's homing
// missile, the silo's rocket from below the field, and the splash left by
// the walking robot's legs and the transport.
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "enemies/stage_enemy_common.h"

void EnemyManager::UpdateKind20Stage4(GameObject* enemy) {
  UpdateRisingRocket(*this, enemy, RisingRocketStage4Kind20);
}

void EnemyManager::UpdateKind21Stage4(GameObject* enemy) {
  UpdateHomingMissile(*this, enemy, HomingMissileStage4Kind21);
}

void EnemyManager::UpdateKind22Stage4(GameObject* enemy) {
  UpdateRisingRocket(*this, enemy, RisingRocketStage4Kind22);
}

void EnemyManager::UpdateKind23Stage4(GameObject* enemy) {
  UpdateHomingMissile(*this, enemy, HomingMissileStage4Kind23);
}

// The splash: 30 updates of a flickering picture riding with the scroll,
// neither shot nor touched. The legs of the walking robot pass parameter 1
// (frames 5 to 9), the transport 0 (frames 0 to 4).
void EnemyManager::UpdateKind24Stage4(GameObject* enemy) {
  if (enemy->state == 0) return;
  if (enemy->state != 3) {
    const int32_t param = enemy->angle;
    enemy->scalePercent = 98;
    enemy->collidable = 1;
    enemy->animFrame = 0;
    enemy->state = 3;
    enemy->work0 = param != 0 ? 5 : 0;
    enemy->work1 = 0;
    enemy->angle = Random() % 1024;  // the picture's rotation
  }
  enemy->age += 1;
  if (enemy->age % 6 == 0) {
    enemy->work1 += 1;
    if (enemy->work1 > 4) enemy->state = 0;
  }
  enemy->animFrame = enemy->age % 2 == 0 ? enemy->work0 + enemy->work1 : 10;
  enemy->posX -= ScrollSpeed;
}
