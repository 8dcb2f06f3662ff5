// Flashes: the exhaust sparks behind the robot and the shock ring of a
// boss or mid-boss death.
#include <cstdint>

#include "core/angles.h"
#include "core/managers.h"

void FlashManager::UpdateSpark(GameObject* flash) {
  if (flash->state == 1) {
    flash->velX = 0;
    flash->velY = 0;
    flash->angle = 512;
    flash->hitOffsetX[0] = 11;
    flash->hitOffsetY[0] = 11;
    flash->work0 = flash->work1 = flash->work2 = flash->work3 = flash->work4 = flash->work5 = 0;
    flash->speed = 40;
    flash->animFrame = 0;
    flash->state = 2;
  }
  if (flash->state == 2) {
    flash->velX = CosTable[flash->angle & 1023] * flash->speed;
    flash->velY = SinTable[flash->angle & 1023] * flash->speed;
    flash->posX += flash->velX;
    flash->posY += flash->velY;
    flash->age = (flash->age + 1) % 65535;
    if (flash->age % 4 == 0) flash->animFrame += 1;
    if (flash->animFrame > 7) flash->state = 0;  // 8 pictures, 4 frames each
  }
}

void FlashManager::UpdateShockRing(GameObject* flash) {
  flash->age = (flash->age + 1) % 65535;
  flash->animFrame = 0;
  if (flash->age > 50) {
    flash->state = 0;
  } else if (flash->age >= 46) {
    flash->animFrame = 3;
  } else if (flash->age >= 41) {
    flash->animFrame = 2;
  } else if (flash->age >= 36) {
    flash->animFrame = 1;
  }
  if (flash->work0 < 40) flash->work0 += 1;
  const int32_t size = flash->work0 * 45 / 10;
  flash->hitHalfWidth[0] = size;
  flash->hitHalfHeight[0] = size;
}

void FlashManager::Update() {
  GameObject* flash = flashList->head;
  while (flash) {
    switch (flash->kind) {
      case 1: UpdateSpark(flash); break;
      case 2: UpdateShockRing(flash); break;
      default: break;
    }
    if (flash->state == 0) {
      flash = flashList->Remove(flash);
    } else {
      flash = flash->next;
    }
  }
}
