// The bullet kinds of stages 2 and 3 that are their own: the lobs, the
// energy ball and the laser line of stage 2, the stop-and-go shots and the
// spiral; the land ship's sight line and big shot and the bursting shells of
// stage 3.
#include <cmath>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/sound.h"
#include "core/spawn.h"
#include "playfield/bullet_steps.h"

using namespace bulletsteps;

namespace {

void Indestructible(GameObject* b) { b->subSpriteKind[0] = 1; }

// The flicker of the land ship's shots: frames 1..3, none on even frames.
int32_t FlickerFrame() { return StageFrame % 2 == 0 ? 0 : 1 + (StageFrame / 2) % 3; }

}  // namespace

// --- stage 2 ---------------------------------------------------------------------

// A lob: drifts left at work3 / 8 px per frame and arcs up and over, its
// vertical speed starting at 7.5 px per frame upward. The spawn angle and the
// scaled speed play no part.
void EnemyBulletManager::UpdateKind30Stage2(GameObject* b) {
  if (b->state == 1) {
    SetBox(b, 3, 3);
    b->hitPoints = 8;
    b->work0 = 0;
    b->speed = 60;
    b->work1 = b->work3;
    b->heading = 512;
    CountSpawnDelay(b, 3);
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  StepFrameEvery(b, 3, 1, 4);
  b->speed -= 1;
  b->velX = CosTable[b->heading] * b->work1;
  b->velY = SinTable[768] * b->speed;
  Move(b);
}

// An energy ball held at its parent while it grows, then let go along its
// spawn velocity. Its spin only turns the picture.
void EnemyBulletManager::UpdateKind31Stage2(GameObject* b) {
  if (b->state == 1) {
    SetBox(b, 40, 40);
    b->hitPoints = 8;
    b->work6 = 10;
    b->work0 = 0;
    b->work1 = 0;
    Indestructible(b);
    CountSpawnDelay(b, 4);
  }
  AdvanceAge(b);
  b->animFrame = 0;
  b->angle += 128;
  if (b->angle > 1024) b->angle = 0;
  if (b->state != 2) return;
  if (b->work0 != 0) {
    Move(b);
    return;
  }
  if (!HasParent(b) || b->parent->angle != 512) {
    b->state = 0;
    return;
  }
  SetBox(b, b->work6 * 40 / 100, b->work6 * 40 / 100);
  const int32_t full = Difficulty >= 2 ? 100 : 150;
  b->work6 += 3;
  if (b->work6 >= full) {
    b->work6 = full;
    b->work1 += 1;
    if (b->work1 >= 25) b->work0 = 1;  // let go
  }
  b->posX = b->parent->posX + b->work4;
  b->posY = b->parent->posY + b->work5;
}

// A laser line from its parent across the field: it turns into line (to 512)
// and charges for 50 updates with a 1 px box, then fires as a horizontal line
// reaching left. It ends as soon as its parent turns away or stops firing.
void EnemyBulletManager::UpdateKind32Stage2(GameObject* b) {
  if (b->state == 1) {
    SetBox(b, 1, 1);
    b->hitPoints = 8;
    b->work6 = 100;
    b->work0 = 0;
    b->work1 = 0;
    b->angle = 128;
    Indestructible(b);
    CountSpawnDelay(b, NoSound);
  }
  AdvanceAge(b);
  if (b->state != 2) return;
  if (!HasParent(b) || b->parent->angle != 512 || b->parent->work1 == 0) {
    b->state = 0;
    return;
  }
  if (b->work0 == 0) {
    if (b->angle <= 511) {
      b->angle += 8;
      if (b->angle > 511) b->angle = 512;
    } else {
      b->work1 += 1;
      if (b->work1 >= 50) b->work0 = 1;
    }
    if (b->age % 2 == 0) b->animFrame += 1;
    if (b->animFrame > 1) b->animFrame = 0;
  } else {
    SetBox(b, 10000, 4);  // a line reaching left
    PlaySoundEffect(11);
    if (b->age % 2 == 0) b->animFrame += 1;
    if (b->animFrame > 5) b->animFrame = 2;
  }
  b->posX = b->parent->posX + b->work4;
  b->posY = b->parent->posY + b->work5;
}

namespace {

// Flies 13 updates, stands 13, and so on; on every second phase change a new
// course; from the seventh phase on it flies for good. It uses the unscaled
// speed: rank and difficulty do not change it.
void UpdateStopAndGo(EnemyBulletManager& m, GameObject* b, bool aimed) {
  if (b->state == 1) {
    SetBox(b, 5, 5);
    b->hitPoints = 8;
    b->age = 0;
    b->work0 = b->work1 = b->work2 = b->work4 = b->work5 = 0;
    CountSpawnDelay(b, 3);
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  const GameObject* p = m.player;
  b->work0 += 1;
  if (b->work0 > 12 && b->work1 < 6) {
    b->work1 += 1;
    b->work0 = 0;
    if (b->work1 % 2 == 0) {
      if (aimed) b->angle = DirectionTo(b->posX, b->posY, p->posX, p->posY);
      else if (b->work1 == 6) b->angle = 512;
      else b->angle = p->posY < b->posY ? 704 : 320;  // back, up or down toward the player
    }
  }
  const bool moving = b->work1 % 2 == 0;
  b->work2 = moving ? b->work3 / 100 : 0;
  b->animFrame = moving ? 3 + (b->age / 4) % 4 : 1 + (b->age / 4) % 2;
  b->velX = CosTable[b->angle] * b->work2;
  b->velY = SinTable[b->angle] * b->work2;
  Move(b);
}

}  // namespace

void EnemyBulletManager::UpdateKind33Stage2(GameObject* b) { UpdateStopAndGo(*this, b, false); }
void EnemyBulletManager::UpdateKind34Stage2(GameObject* b) { UpdateStopAndGo(*this, b, true); }

// A widening spiral: every 12 px flown it turns by its turn step, which
// shrinks every fourth turn; it leaves a trail.
void EnemyBulletManager::UpdateKind37Stage2(GameObject* b) {
  if (b->state == 1) {
    SetBox(b, 5, 5);
    b->hitPoints = 8;
    b->work2 = 12;  // turn step
    b->work3 = 0;   // turns made
    b->work5 = 0;   // distance since the last turn, px
    CountSpawnDelay(b, 3);
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  b->animFrame = 0;
  while (b->work5 > 12) {
    b->work5 -= 12;
    b->angle = WrapAngle(b->angle - b->work2);
    b->work3 += 1;
    if (b->work3 % 4 == 0 && b->work2 > 0) b->work2 -= 1;
  }
  DropTrailPiece(*this, b, 38);
  SetVelocity(b, b->speed);
  Move(b);
  const int32_t squares = (b->velX / 1024) * b->velX / 1024 + (b->velY / 1024) * b->velY / 1024;
  b->work5 += static_cast<int32_t>(std::sqrt(static_cast<double>(squares)));
}

// Rises (a positive speed argument) or sinks at work3 / 8 px per frame while
// it drifts left ever faster; the spawners fire them in pairs of opposite sign.
void EnemyBulletManager::UpdateKind39Stage2(GameObject* b) {
  if (b->state == 1) {
    SetBox(b, 3, 3);
    b->hitPoints = 8;
    b->work0 = 0;
    b->speed = 0;
    b->work1 = b->work3;
    b->heading = 512;
    CountSpawnDelay(b, 3);
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  StepFrameEvery(b, 3, 1, 2);
  b->speed += 1;
  b->velX = CosTable[512] * b->speed;
  b->velY = CosTable[b->heading] * b->work1;
  Move(b);
}

// --- stage 3 ---------------------------------------------------------------------

namespace {

// The land ship's shots ride on the turret and turn with it.
void InitTurretShot(GameObject* b) {
  b->angle = HasParent(b) ? b->parent->angle : b->angle;
  b->age = 0;
  b->animFrame = 0;
  b->work0 = 0;
  Indestructible(b);
}

// A streak running out along the parent's aim from its point at (dx, 0).
void RunOutFromTurret(GameObject* b, int32_t dx) {
  b->animFrame = FlickerFrame();
  b->angle = b->parent->angle;
  SetVelocity(b, b->work3);
  b->work1 += 1;
  b->posX = ParentPointX(b, dx, 0) + b->velX * b->work1;
  b->posY = ParentPointY(b, dx, 0) + b->velY * b->work1;
}

// The turret's sight glow (kind 31), which after five updates becomes the
// harmless sight line (kind 39) running out along the aim.
void UpdateTurretSight(GameObject* b) {
  if (b->state == 1) {
    SetBox(b, 5, 5);
    b->hitPoints = 0;
    InitTurretShot(b);
    b->work1 = 0;
    CountSpawnDelay(b, NoSound);
  }
  if (b->state != 2) return;
  if (!HasParent(b)) {
    b->state = 0;
    return;
  }
  AdvanceAge(b);
  if (b->kind == 39) {
    RunOutFromTurret(b, -25);
    return;
  }
  b->animFrame = FlickerFrame();
  b->angle = b->parent->angle;
  b->work1 += 1;
  b->posX = ParentPointX(b, -85, 0);
  b->posY = ParentPointY(b, -85, 0);
  b->work0 += 1;
  if (b->work0 == 5) b->kind = 39;
}

// The turret's heavy beam (kind 32): eight updates at the muzzle, counted in
// the shared SceneryState (its glow shows from the sixth), then as kind 40 it
// runs out along the aim with its 80 px box.
void UpdateTurretBeam(GameObject* b) {
  if (b->state == 1) {
    SetBox(b, 80, 80);
    b->hitPoints = 8;
    b->work6 = 200;
    InitTurretShot(b);
    b->work1 = b->kind == 40 ? 0 : 1;
    CountSpawnDelay(b, 35);
  }
  if (b->state != 2) return;
  if (!HasParent(b)) {
    b->state = 0;
    return;
  }
  AdvanceAge(b);
  if (b->kind == 40) {
    RunOutFromTurret(b, -155);
    return;
  }
  b->animFrame = SceneryState < 6 ? 0 : FlickerFrame();
  b->angle = b->parent->angle;
  b->posX = ParentPointX(b, -125, 0);
  b->posY = ParentPointY(b, -125, 0);
  b->work0 += 1;
  SceneryState += 1;
  if (b->work0 > 7) {
    b->posX = ParentPointX(b, -175, 0);
    b->posY = ParentPointY(b, -175, 0);
    b->kind = 40;
  }
}

}  // namespace

void EnemyBulletManager::UpdateKind31Stage3(GameObject* b) { UpdateTurretSight(b); }
void EnemyBulletManager::UpdateKind39Stage3(GameObject* b) { UpdateTurretSight(b); }
void EnemyBulletManager::UpdateKind32Stage3(GameObject* b) { UpdateTurretBeam(b); }
void EnemyBulletManager::UpdateKind40Stage3(GameObject* b) { UpdateTurretBeam(b); }

namespace {

// Leaves at 6000 whatever its spawn speed and brakes to a stop, 400 per update.
void InitBrakingShell(GameObject* b) {
  b->work3 = 60;
  SetBox(b, 4, 4);
  b->work0 = 6000;
  b->work1 = 400;
  b->hitPoints = 8;
  CountSpawnDelay(b, 13);
}

// Braking: the frame steps (1..2) on every third age, the speed drops by 400
// in every update.
void Brake(GameObject* b) {
  StepFrameEvery(b, 3, 1, 2);
  b->work0 -= 400;
  if (b->work0 <= 0) b->work0 = 0;
}

// Stops after age 40 and bursts into a ring as its frame turns 3.
void UpdateStopAndBurst(EnemyBulletManager& m, GameObject* b, bool fast) {
  if (b->state == 1) InitBrakingShell(b);
  if (b->state != 2) return;
  AdvanceAge(b);
  if (b->age < 40) {
    StepFrameEvery(b, 3, 1, 2);
  } else if (b->work0 > 0) {
    Brake(b);
  } else if (b->age % 3 == 0) {
    b->animFrame += 1;
    if (b->animFrame == 3) {
      GameObject* p = m.player;
      EntityList* list = m.enemyBulletList;
      if (fast) {
        for (int32_t i = 0; i < 4; ++i) {
          SpawnBullet(p, list, b->posX, b->posY, 3600, b->angle + 256 * i + 128, 14, 0, 0);
          SpawnBullet(p, list, b->posX, b->posY, 3600, b->angle + 256 * i, 14, 0, 0);
        }
      } else {
        for (int32_t i = 0; i < 8; ++i)
          SpawnBullet(p, list, b->posX, b->posY, 2200, b->angle + 64 + 128 * i, 3, 0, 0);
      }
    }
    if (b->animFrame > 4) b->state = 0;
  }
  SetVelocity(b, b->work0);
  Move(b);
}

}  // namespace

void EnemyBulletManager::UpdateKind34Stage3(GameObject* b) { UpdateStopAndBurst(*this, b, false); }
void EnemyBulletManager::UpdateKind35Stage3(GameObject* b) { UpdateStopAndBurst(*this, b, true); }

// Rises until it is 120 px above the centre, stops there and bursts into a
// ring of homing shots, but only when it flew almost straight up: at 767,
// 769 or 771 the ring points along the axes, at 768, 770 or 772 between them.
void EnemyBulletManager::UpdateKind36Stage3(GameObject* b) {
  if (b->state == 1) InitBrakingShell(b);
  if (b->state != 2) return;
  AdvanceAge(b);
  if (b->posY > -120 * Px) {
    StepFrameEvery(b, 3, 1, 2);
  } else if (b->work0 > 0) {
    Brake(b);
  } else if (b->age % 3 == 0) {
    b->animFrame += 1;
    if (b->animFrame == 3) {
      const int32_t a = b->angle;
      const int32_t turn = (a == 767 || a == 769 || a == 771) ? 0
                           : (a == 768 || a == 770 || a == 772) ? 64
                                                                : -1;
      for (int32_t off = 0; turn >= 0 && off < 1024; off += 128)
        SpawnBullet(player, enemyBulletList, b->posX, b->posY, 3200, off + turn, 37, 0, 0);
    }
    if (b->animFrame > 4) b->state = 0;
  }
  SetVelocity(b, b->work0);
  Move(b);
}
