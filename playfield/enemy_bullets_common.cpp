// The bullet kinds every stage fires (0 to 29 in three colour sets, 45, 46),
// and the vanishing animation shared by all bullets.
//
// Every behaviour initialises while the state is 1 and goes live when the
// spawn delay runs out (always in the first update: the delay is 0), then
// runs its live part in that same update. No bullet draws random numbers.
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/sound.h"
#include "core/spawn.h"
#include "playfield/bullet_steps.h"

namespace bulletsteps {

void SetBox(GameObject* b, int32_t halfW, int32_t halfH) {
  b->hitHalfWidth[0] = halfW;
  b->hitHalfHeight[0] = halfH;
}

void CountSpawnDelay(GameObject* b, int sound) {
  b->spawnDelay -= 1;
  if (b->spawnDelay < 0) {
    b->state = 2;
    if (sound != NoSound) PlaySoundEffect(sound);
  }
}

void Animate(GameObject* b, int period, int first, int last) {
  EntityList::StepAnimation(b, period);
  if (b->animFrame > last) {
    b->animFrame = first;
    b->animCounter = 0;
  }
}

void StepFrameEvery(GameObject* b, int n, int first, int last) {
  if (b->age % n == 0) b->animFrame += 1;
  if (b->animFrame > last) b->animFrame = first;
}

void AdvanceAge(GameObject* b) { b->age = (b->age + 1) % 65535; }

void Move(GameObject* b) {
  b->posX += b->velX;
  b->posY += b->velY;
}

void SetVelocity(GameObject* b, int32_t speed) {
  b->velX = CosTable[b->angle] * speed / 100;
  b->velY = SinTable[b->angle] * speed / 100;
}

bool HasParent(const GameObject* b) { return b->parent && b->parent != &RemovedParent; }

int32_t ParentPointX(const GameObject* b, int32_t dx, int32_t dy) {
  return RotatedOffsetX(b->parent->posX, dx, dy, b->angle);
}

int32_t ParentPointY(const GameObject* b, int32_t dx, int32_t dy) {
  return RotatedOffsetY(b->parent->posY, dx, dy, b->angle);
}

void DropTrailPiece(EnemyBulletManager& m, const GameObject* b, int32_t kind) {
  SpawnBullet(m.player, m.enemyBulletList, b->posX, b->posY, 0, 512, kind, -2, 0);
}

void UpdateStraight(GameObject* b, const StraightKind& k) {
  if (b->state == 1) {
    SetBox(b, k.halfSize, k.halfSize);
    if (k.box1Half > 0) {
      b->hitHalfWidth[1] = k.box1Half;
      b->hitHalfHeight[1] = k.box1Half;
      b->hitOffsetX[1] = k.box1OffsetX;
    }
    b->hitPoints = 8;
    CountSpawnDelay(b, k.sound);
  }
  if (b->state != 2) return;
  Animate(b, k.period, 1, k.lastFrame);
  Move(b);
}

namespace {

// Kinds 4 and 8 leave fast whatever their spawn speed and brake to a stop.
void InitBraking(GameObject* b) {
  b->work3 = 60;
  SetBox(b, 4, 4);
  b->work0 = 6000;
  b->work1 = 300;
  b->hitPoints = 8;
  CountSpawnDelay(b, 3);
}

}  // namespace

void UpdateReAim(GameObject* b, const GameObject* player, int32_t kindStep) {
  if (b->state == 1) InitBraking(b);
  if (b->state != 2) return;
  Animate(b, 4, 1, 4);
  if (b->work0 <= 0) {
    b->kind += kindStep;
    b->angle = WrapAngle(DirectionTo(b->posX, b->posY, player->posX, player->posY));
    b->state = 1;
    b->work0 = 0;
  } else {
    b->work0 -= b->work1;
  }
  SetVelocity(b, b->work0);
  Move(b);
}

void UpdateSpeedUp(GameObject* b, int32_t step, int sound) {
  if (b->state == 1) {
    SetBox(b, 4, 4);
    b->work0 = 0;
    b->hitPoints = 8;
    CountSpawnDelay(b, sound);
  }
  if (b->state != 2) return;
  Animate(b, 4, 1, 4);
  if (b->work0 < b->speed) b->work0 += step;
  SetVelocity(b, b->work0);
  Move(b);
}

void UpdateBar(GameObject* b, const BarKind& k) {
  if (b->state == 1) {
    SetBox(b, 4, 30);
    b->hitPoints = 8;
    b->work6 = 10;
    CountSpawnDelay(b, 4);
  }
  if (b->state != 2) return;
  const bool hard = Difficulty >= 2;
  SetBox(b, k.halfWidth, b->work6 * k.lengthPercent / 100);
  b->work6 += hard ? k.growHard : k.growEasy;
  const int32_t full = hard ? k.fullHard : k.fullEasy;
  if (b->work6 > full) b->work6 = full;
  Animate(b, 4, 0, 1);
  Move(b);
}

}  // namespace bulletsteps

using namespace bulletsteps;

void EnemyBulletManager::UpdateVanishing(GameObject* b) {
  if (b->state == 1) {
    b->state = 2;
    SetBox(b, 5, 5);
    b->scalePercent = 14;  // the vanish sprite's draw offsets
    b->stepCount = 14;
    b->hitPoints = 0;
  }
  AdvanceAge(b);
  if (b->age % 2 == 0) b->animFrame += 1;
  if (b->animFrame > 15) b->state = 0;
  Move(b);
}

// {box half size, sound, animation period, last frame, no box 1}
void EnemyBulletManager::UpdateKind0(GameObject* b) { UpdateStraight(b, {3, 3, 4, 4, 0, 0}); }
void EnemyBulletManager::UpdateKind1(GameObject* b) { UpdateStraight(b, {2, 3, 4, 4, 0, 0}); }
void EnemyBulletManager::UpdateKind2(GameObject* b) { UpdateStraight(b, {3, 3, 4, 4, 0, 0}); }
void EnemyBulletManager::UpdateKind3(GameObject* b) { UpdateStraight(b, {5, 3, 4, 4, 0, 0}); }
void EnemyBulletManager::UpdateKind5(GameObject* b) { UpdateStraight(b, {5, 13, 4, 2, 0, 0}); }
void EnemyBulletManager::UpdateKind6(GameObject* b) { UpdateStraight(b, {10, 13, 4, 2, 0, 0}); }

// Brakes, then turns into the speed-up kind three rows on, aimed at the player.
void EnemyBulletManager::UpdateKind4(GameObject* b) { UpdateReAim(b, player, 3); }

// Accelerates by 100 per update up to its scaled speed.
void EnemyBulletManager::UpdateKind7(GameObject* b) { UpdateSpeedUp(b, 100, 3); }

// Brakes, then turns back as the speed-up kind one row on; on HARD and INSANE
// it bursts into four of them fanning out backwards instead.
void EnemyBulletManager::UpdateKind8(GameObject* b) {
  if (b->state == 1) InitBraking(b);
  if (b->state != 2) return;
  Animate(b, 4, 1, 4);
  if (b->work0 <= 0) {
    b->kind += 1;
    b->angle = WrapAngle(b->angle + 512);
    b->state = 1;
    b->work0 = 0;
    if (Difficulty >= 2) {
      b->state = 0;
      static constexpr int32_t Fan[4] = {128, 384, -128, -384};
      for (int32_t turn : Fan)
        SpawnBullet(player, enemyBulletList, b->posX, b->posY, b->work3 * 25, b->angle + turn,
                    b->kind, -1, 0);
    }
  } else {
    b->work0 -= b->work1;
  }
  SetVelocity(b, b->work0);
  Move(b);
}

// A bar that grows to its full length while it flies, longer and faster on
// HARD and INSANE.
void EnemyBulletManager::UpdateKind45(GameObject* b) { UpdateBar(b, {4, 30, 2, 5, 125, 150}); }

// A laser segment running out from a fixed point of its parent, carried along
// by it; it cannot be cancelled by the beam and goes with its parent.
void EnemyBulletManager::UpdateKind46(GameObject* b) {
  if (b->state == 1) {
    SetBox(b, 22, 4);
    b->hitPoints = 8;
    b->work6 = 100;
    b->angle = 512;
    b->age = 0;
    b->animFrame = 0;
    b->work0 = 0;
    b->work1 = 0;
    b->subSpriteKind[0] = 1;
    CountSpawnDelay(b, 34);
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  if (b->age % 3 == 0) b->animFrame += 1;
  if (b->animFrame > 0) b->animFrame = 1 + (StageFrame / 2) % 2;  // flicker
  if (!HasParent(b)) {
    b->state = 0;
    return;
  }
  SetVelocity(b, b->work3);
  b->work1 += 1;
  b->posX = b->parent->posX + b->velX * b->work1 - 104 * Px;
  b->posY = b->parent->posY + b->velY * b->work1 + 22 * Px;
}
