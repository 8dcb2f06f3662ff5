// The bullet kinds of stages 4 to 7 that are their own: the drifting shot,
// the ball with its two winding companions and their short trail (stage 4);
// the side-pair dropper (stage 5); the shot that flies out, waits and aims,
// and the splitting shots (stage 6); the growing ball, the indestructible
// ball with its stream and the big fading orb (stage 7).
//
// The wave and drift bullets keep a base point, an offset from it and the
// offset's step in subSpriteOffsetX/Y [0], [1] and [2].
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/spawn.h"
#include "playfield/bullet_steps.h"

using namespace bulletsteps;

namespace {

void Indestructible(GameObject* b) { b->subSpriteKind[0] = 1; }

// Flies its base point on by the velocity and the offset by its step.
void MoveAroundBase(GameObject* b) {
  b->subSpriteOffsetX[0] += b->velX;
  b->subSpriteOffsetY[0] += b->velY;
  b->subSpriteOffsetX[1] += b->subSpriteOffsetX[2];
  b->subSpriteOffsetY[1] += b->subSpriteOffsetY[2];
  b->posX = b->subSpriteOffsetX[0] + b->subSpriteOffsetX[1];
  b->posY = b->subSpriteOffsetY[0] + b->subSpriteOffsetY[1];
}

void StartAtBase(GameObject* b) {
  b->subSpriteOffsetX[0] = b->posX;
  b->subSpriteOffsetY[0] = b->posY;
  b->subSpriteOffsetX[1] = b->subSpriteOffsetY[1] = 0;
}

void Fire(EnemyBulletManager& m, const GameObject* b, int32_t speed, int32_t angle, int32_t kind) {
  SpawnBullet(m.player, m.enemyBulletList, b->posX, b->posY, speed, angle, kind, 0, 0);
}

}  // namespace

// --- stage 4 ---------------------------------------------------------------------

// A shot with a second, slower drift along the angle its spawn carried in
// the delay code (a value of 1000 to 9999); without one it flies straight.
void EnemyBulletManager::UpdateKind33Stage4(GameObject* b) {
  if (b->state == 1) {
    SetBox(b, 3, 3);
    b->hitPoints = 8;
    const bool carried = b->subSpriteOffsetX[2] == 1;
    StartAtBase(b);
    // The carried value is an angle; wrapped, a wild one cannot read past the tables.
    const int32_t drift = WrapAngle(b->work0);
    b->subSpriteOffsetX[2] = carried ? CosTable[drift] * b->speed / 1800 : 0;
    b->subSpriteOffsetY[2] = carried ? SinTable[drift] * b->speed / 1800 : 0;
    CountSpawnDelay(b, 3);
  }
  if (b->state != 2) return;
  Animate(b, 4, 1, 4);
  MoveAroundBase(b);
}

// A ball that sends two wave bullets off 40 px ahead of it as it goes live;
// they wind around its line in opposite phase.
void EnemyBulletManager::UpdateKind35Stage4(GameObject* b) {
  if (b->state == 1) {
    SetBox(b, 20, 20);
    b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
    b->hitPoints = 8;
    CountSpawnDelay(b, 36);
    if (b->state == 2) {
      const int32_t x = RotatedOffsetX(b->posX, -40, 0, b->angle);
      const int32_t y = RotatedOffsetY(b->posY, -40, 0, b->angle);
      for (int32_t kind : {36, 37})
        SpawnBullet(player, enemyBulletList, x, y, b->work3, b->angle, kind, -2, 0);
    }
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  Animate(b, 2, 1, 4);
  Move(b);
}

namespace {

// Swings across its flight (the swing speed work5 runs between -21600 and
// 21600 by work4 an update) and leaves a short trail every third update.
void UpdateWave(EnemyBulletManager& m, GameObject* b, int32_t swingStep, int32_t swing) {
  if (b->state == 1) {
    SetBox(b, 4, 4);
    b->hitPoints = 8;
    StartAtBase(b);
    b->subSpriteOffsetX[2] = b->subSpriteOffsetY[2] = 0;
    b->work4 = swingStep;
    b->work5 = swing;
    CountSpawnDelay(b, NoSound);
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  Animate(b, 2, 1, 2);
  const int32_t across = WrapAngle(b->angle + 256);
  b->subSpriteOffsetX[2] = CosTable[across] * b->work5 / 100;
  b->subSpriteOffsetY[2] = SinTable[across] * b->work5 / 100;
  b->work5 += b->work4;
  if (b->work5 < -21599 || b->work5 > 21599) b->work4 = -b->work4;
  MoveAroundBase(b);
  if (b->age % 3 == 0) DropTrailPiece(m, b, 38);
}

}  // namespace

// The pair in opposite phase.
void EnemyBulletManager::UpdateKind36Stage4(GameObject* b) { UpdateWave(*this, b, -3600, 21600); }
void EnemyBulletManager::UpdateKind37Stage4(GameObject* b) { UpdateWave(*this, b, 3600, -21600); }

// The wave bullets' short trail: three frames, harmless.
void EnemyBulletManager::UpdateKind38Stage4(GameObject* b) {
  if (b->state == 1) {
    CountSpawnDelay(b, NoSound);
    SetBox(b, 4, 4);
    b->age = 0;
    b->work0 = b->work1 = b->work2 = b->work3 = b->work4 = 0;
    b->animFrame = 1;
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  if (b->age % 2 == 0) b->animFrame += 1;
  if (b->animFrame > 2) b->state = 0;
}

// --- stage 5 ---------------------------------------------------------------------

// Drops a pair of braking shots to its sides on every fourth update: five pairs.
void EnemyBulletManager::UpdateKind30Stage5(GameObject* b) {
  if (b->state == 1) {
    SetBox(b, 5, 5);
    b->hitPoints = 8;
    b->work1 = 0;
    CountSpawnDelay(b, 13);
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  Animate(b, 4, 1, 2);
  Move(b);
  if (b->age % 4 == 0 && b->work1 <= 4) {
    Fire(*this, b, 3200, b->angle + 256, 31);
    Fire(*this, b, 3200, b->angle + 768, 31);
    b->work1 += 1;
  }
}

// --- stage 6 ---------------------------------------------------------------------

// Flies out at 8 px a frame whatever its spawn speed, grows from 30 px on
// (harmful only once full grown), stands at 60 px for the waiting time its
// spawn carried, then aims at the player and goes. Removed 240 px off screen.
void EnemyBulletManager::UpdateKind33Stage6(GameObject* b) {
  if (b->state == 1) {
    SetBox(b, 6, 6);
    b->hitPoints = 0;
    b->animFrame = 3;
    b->work3 = b->work0;  // the waiting time
    b->work0 = b->work1 = b->work2 = 0;
    b->velX = CosTable[b->angle] * 64;
    b->velY = SinTable[b->angle] * 64;
    b->work6 = 10;
    CountSpawnDelay(b, 4);
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  if (b->work0 == 1) {  // released
    StepFrameEvery(b, 4, 0, 2);
    Move(b);
    return;
  }
  if (b->work1 > 30719) {
    StepFrameEvery(b, 4, 0, 2);
    b->work6 += 5;
    if (b->work6 >= 100) {
      b->work6 = 100;
      b->hitPoints = 8;
    }
  }
  if (b->work1 > 61439) {  // standing
    b->work2 += 1;
    if (b->work2 <= b->work3 || b->work6 < 100) return;
    b->work0 = 1;
    b->animFrame = 0;
    b->angle = DirectionTo(b->posX, b->posY, player->posX, player->posY);
    const int32_t divisor = Difficulty >= 2 ? 125 : 150;
    b->velX = CosTable[b->angle] * b->speed / divisor;
    b->velY = SinTable[b->angle] * b->speed / divisor;
    return;
  }
  const int64_t vx = b->velX, vy = b->velY;
  b->work1 += static_cast<int32_t>(std::sqrt(static_cast<double>(vx * vx + vy * vy)));
  Move(b);
}

namespace {

// Flies 25 updates, then splits where it is.
void UpdateSplitting(EnemyBulletManager& m, GameObject* b, void (*split)(EnemyBulletManager&,
                                                                         const GameObject*)) {
  if (b->state == 1) {
    SetBox(b, 5, 5);
    b->hitPoints = 8;
    b->work0 -= 256;
    b->work1 = 0;
    CountSpawnDelay(b, 3);
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  Animate(b, 4, 1, 2);
  Move(b);
  b->work1 += 1;
  if (b->work1 == 25) {
    split(m, b);
    b->state = 0;
  }
}

// A fan turned by the carried value less 256: three on EASY and NORMAL, four
// slower ones on HARD and INSANE.
void SplitStage6Fan(EnemyBulletManager& m, const GameObject* b) {
  const int32_t a = b->angle + b->work0;
  if (Difficulty < 2) {
    for (int32_t off : {120, 0, -120}) Fire(m, b, 1800, a + off, 2);
    return;
  }
  for (int32_t i = 0; i < 4; ++i) Fire(m, b, 1600, a + 120 - 80 * i, 2);
}

// Three along the flight, and on EASY and NORMAL two slower ones between them.
void SplitStage6Spread(EnemyBulletManager& m, const GameObject* b) {
  for (int32_t off : {-100, 0, 100}) Fire(m, b, 1600, b->angle + off, 22);
  if (Difficulty < 2)
    for (int32_t off : {-50, 50}) Fire(m, b, 1200, b->angle + off, 20);
}

}  // namespace

void EnemyBulletManager::UpdateKind34Stage6(GameObject* b) {
  UpdateSplitting(*this, b, SplitStage6Fan);
}
void EnemyBulletManager::UpdateKind35Stage6(GameObject* b) {
  UpdateSplitting(*this, b, SplitStage6Spread);
}

// --- stage 7 ---------------------------------------------------------------------

// Spins for 20 updates, then shrinks to half and grows into a ball.
void EnemyBulletManager::UpdateKind30Stage7(GameObject* b) {
  if (b->state == 1) {
    SetBox(b, 18, 18);
    b->hitPoints = 8;
    b->work6 = 100;
    b->work1 = 0;
    b->work2 = 0;
    CountSpawnDelay(b, 4);
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  if (b->age % 3 == 0) {
    b->work1 += 1;
    if (b->work1 > 3) b->work1 = 0;
  }
  if (b->age > 20) {
    if (b->work2 == 0) {
      b->work6 = 50;
      b->work2 = 4;  // the ball's frames
    }
    b->work6 += 2;
    if (b->work6 > 100) b->work6 = 100;
    SetBox(b, b->work6 * 36 / 100, b->work6 * 36 / 100);
  }
  b->animFrame = b->work1 + b->work2;
  Move(b);
}

// An indestructible ball at its unscaled speed, leaving a stream that hurts.
void EnemyBulletManager::UpdateKind31Stage7(GameObject* b) {
  if (b->state == 1) {
    SetBox(b, 21, 21);
    b->hitPoints = 8;
    b->speed = b->work3;
    SetVelocity(b, b->work3);
    b->work0 = 0;
    Indestructible(b);
    CountSpawnDelay(b, 33);
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  StepFrameEvery(b, 3, 1, 4);
  SpawnBullet(player, enemyBulletList, b->posX, b->posY, 0, b->angle, 32, -2, 0);
  Move(b);
}

// A piece of the stream: from rest along the ball's angle, faster and faster,
// shrinking away.
void EnemyBulletManager::UpdateKind32Stage7(GameObject* b) {
  if (b->state == 1) {
    SetBox(b, 21, 21);
    b->hitPoints = 8;
    b->age = 0;
    b->work0 = b->work1 = b->work2 = b->work3 = b->work4 = 0;
    b->work6 = 100;
    Indestructible(b);
    CountSpawnDelay(b, NoSound);
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  StepFrameEvery(b, 3, 0, 3);
  b->work6 -= 1;
  if (b->work6 <= 5) {
    b->state = 0;
    return;
  }
  SetBox(b, b->work6 * 21 / 100, b->work6 * 21 / 100);
  b->work3 += 67;
  SetVelocity(b, b->work3);
  Move(b);
}

// A big orb growing from half size that slows to a stop after age 27 and
// fades; fading past frame 3 it no longer hurts.
void EnemyBulletManager::UpdateKind36Stage7(GameObject* b) {
  if (b->state == 1) {
    SetBox(b, 36, 36);
    b->hitPoints = 8;
    b->speed = b->work3;
    b->work0 = 0;
    b->work6 = 50;
    Indestructible(b);
    CountSpawnDelay(b, 38);
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  if (b->age % 3 == 0) {
    b->animFrame += 1;
    if (b->work0 == 2) {
      if (b->animFrame > 7) {
        b->animFrame = 7;
        b->state = 0;
      }
    } else if (b->animFrame > 2) {
      b->animFrame = 0;
    }
  }
  if (b->animFrame > 3) b->hitPoints = 0;
  if (b->age > 27 && b->work0 == 0) b->work0 = 1;
  if (b->work0 == 1) {
    b->work3 -= 200;
    if (b->work3 < 0) {
      b->work3 = 0;
      b->work0 = 2;
    }
  }
  SetVelocity(b, b->work3);
  Move(b);
  b->work6 += 1;
  if (b->work6 > 100) b->work6 = 100;
  SetBox(b, b->work6 * 36 / 100, b->work6 * 36 / 100);
}
