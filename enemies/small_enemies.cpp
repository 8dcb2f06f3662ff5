// The small enemies every stage shares: the craft kinds 3, 4, 5, 7, 12, 13 and
// 14, which fly a short script and shoot, and the two intangible puffs (6, the
// exhaust flash stage enemies leave behind; 9, the smoke of the player's
// homing missile). work0 is the phase of every craft.
//
// Random draws are part of the replay format: the puffs draw once per
// (re)start, kind 7 once when it leaves (stages 2 to 7), and every craft in
// its death finale; each draw stands in its own statement.
#include <cstdlib>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"

namespace {

bool Hard() { return Difficulty >= 2; }

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The start-up every craft shares; the hit points are also the base score.
void StartCraft(GameObject* e, int32_t hp, int32_t halfSize) {
  e->state = 2;
  e->spawnDelay = 0;
  e->velX = 0;
  e->velY = 0;
  e->scalePercent = 100;
  e->hitPoints = hp;
  e->scoreValue = hp;
  e->itemDrop = 0;
  e->animCounter = 0;
  e->animFrame = 0;
  e->age = 0;
  e->collidable = 0;
  e->hitHalfWidth[0] = halfSize;
  e->hitHalfHeight[0] = halfSize;
}

// Counts the spawn delay down; true once the craft is in play.
bool Activate(GameObject* e) {
  if (e->collidable == 0) {
    e->spawnDelay -= 1;
    if (e->spawnDelay < 0) e->collidable = 1;
  }
  return e->collidable == 1;
}

void MoveAlong(GameObject* e, int32_t direction) {
  e->velX = CosTable[direction] * e->speed;
  e->velY = SinTable[direction] * e->speed;
  e->posX += e->velX;
  e->posY += e->velY;
}

void AdvanceAge(GameObject* e) { e->age = (e->age + 1) % 65535; }

// Frames 0..3, one step whenever the age is a multiple of n.
void CycleFrames(GameObject* e, int32_t n) {
  if (e->age % n != 0) return;
  e->animFrame += 1;
  if (e->animFrame > 3) e->animFrame = 0;
}

// The engine animation of the heavy and turret craft: it starts at frame 1 in
// a band of speeds and runs through to frame 0 after 3.
void EngineFrames(GameObject* e, bool inBand) {
  if (e->animFrame != 1 && inBand) e->animFrame = 1;
  if (e->animFrame < 1) return;
  e->work6 += 1;
  if (e->work6 % 4 != 0) return;
  e->animFrame += 1;
  if (e->animFrame > 3) {
    e->animFrame = 0;
    e->work6 = 0;
  }
}

void TowardBy1(int32_t& value, int32_t target) {
  if (value < target) value += 1;
  else if (value > target) value -= 1;
}

int32_t AimAtPlayer(const GameObject* e, const GameObject* player) {
  return DirectionTo(e->posX, e->posY, player->posX, player->posY);
}

int32_t PixelDistance(const GameObject* e, const GameObject* player) {
  return Distance(e->posX / Px, e->posY / Px, player->posX / Px, player->posY / Px);
}

// A bullet from a point of the picture (given facing left) turned with the
// craft's angle.
void FireFrom(EnemyManager& m, GameObject* e, int32_t dx, int32_t dy, int32_t speed,
              int32_t direction, int32_t kind, int32_t aimed) {
  SpawnBullet(m.player, m.enemyBulletList, RotatedOffsetX(e->posX, dx, dy, e->angle),
              RotatedOffsetY(e->posY, dx, dy, e->angle), speed, WrapAngle(direction), kind, 0,
              aimed);
}

// Every craft dies in two frames, a small flash in each; true on the second,
// when the caller plays its finale and ends the record.
bool DyingFrame(EnemyManager& m, GameObject* e) {
  SpawnExplosion(m.debrisList, e->posX, e->posY, 0, 0, 0, 1, 0);
  e->collidable += 1;
  return e->collidable >= 2;
}

void DeathBurst(EnemyManager& m, int32_t x, int32_t y) {
  SpawnExplosion(m.debrisList, x, y, 16, 0, 102, 2, 4);
  SpawnExplosion(m.debrisList, x, y, 16, 0, 3, 2, 8);
}

// The big craft: three bursts, every explosion at its own random offset
// within +-spread px (y drawn before x).
void ScatteredDeathBursts(EnemyManager& m, GameObject* e, int32_t spread) {
  for (int i = 0; i < 3; ++i) {
    for (int piece = 0; piece < 2; ++piece) {
      const int32_t dy = Random() % (2 * spread) - spread;
      const int32_t dx = Random() % (2 * spread) - spread;
      const int32_t debrisKind = piece == 0 ? 102 : 3;
      const int32_t count = piece == 0 ? 4 : 8;
      SpawnExplosion(m.debrisList, e->posX + dx * Px, e->posY + dy * Px, 16, 0, debrisKind, 2,
                     count);
    }
  }
}

// The puffs (re)start from any state but dying: also after the cull has set 0.
void StartPuff(GameObject* e) {
  if (e->state == 3) return;
  e->scalePercent = 98;  // neither shot nor touched
  e->collidable = 1;
  e->animFrame = 0;
  e->state = 3;
  e->work0 = 0;
  e->angle = Random() % 1024;
}

}  // namespace

// Dive or stream craft. A spawn parameter below 100 dives from above and
// pulls out at height 40 x parameter - 244 px; 100 or more streams in toward
// the player and, on HARD and INSANE, fires pairs.
void EnemyManager::UpdateKind3(GameObject* e) {
  if (e->state == 1) {
    StartCraft(e, 30, 17);
    e->speed = 40;
    e->work0 = e->work1 = e->work2 = e->work3 = e->work4 = 0;
    int32_t param = e->angle;
    e->subSpriteKind[0] = 0;
    e->subSpriteFrame[0] = 0;
    e->subSpriteAngle[0] = param;
    e->subSpriteOffsetX[0] = 0;
    e->subSpriteOffsetY[0] = 0;
    if (player->posX >= e->posX) {  // the player is already past: dive from the right
      param = 6;
      e->posX = 380 * Px;
    }
    if (param < 100) {
      e->work5 = (40 * param - 244) * Px;
      e->angle = 384;
      e->speed = 64;
      e->work0 = 0;
    } else {
      if (player->posX >= 200 * Px) e->posY = player->posY;
      e->angle = Clamp(AimAtPlayer(e, player), 384, 640);
      e->speed = 32;
      e->work0 = 3;
      if (Hard()) e->subSpriteKind[0] = 3;  // the gun is shown
    }
  } else if (e->state == 2) {
    if (!Activate(e)) return;
    e->subSpriteAngle[0] = e->angle;
    const int32_t startX = e->posX;
    switch (e->work0) {
      case 0:
        if (e->posY >= e->work5) e->work0 = 1;
        break;
      case 1:
        if (e->angle < 448) {
          if (e->speed > 12) e->speed -= 1;
        } else if (e->speed < 60) {
          e->speed += 1;
        }
        e->angle += 3;
        if (e->angle >= 512) {
          e->angle = 512;
          e->work0 = 2;
        }
        break;
      case 2:
        if (e->speed < 60) e->speed += 1;
        break;
      case 3:
        if (startX <= 260 * Px) e->work0 = 4;
        break;
      case 4:
        if (e->speed > 20) e->speed -= 1;
        if (e->angle < 512) {
          e->angle += 2;
          if (e->angle >= 512) e->work0 = 2;
        } else {
          e->angle -= 2;
          if (e->angle <= 512) e->work0 = 2;
        }
        if (e->work0 == 2) e->angle = 512;
        break;
      default:
        break;
    }
    MoveAlong(e, e->angle);
    e->posX -= ScrollSpeed / 2;
    AdvanceAge(e);
    CycleFrames(e, 4);
    if (e->age % FireIntervalC(12) == 0 && e->work0 == 3 && Hard()) {
      FireFrom(*this, e, 0, -13, 3200, e->angle, 1, 1);
      FireFrom(*this, e, 0, 13, 3200, e->angle, 1, 1);
    }
  } else if (e->state == 3) {
    if (!DyingFrame(*this, e)) return;
    DeathBurst(*this, e->posX, e->posY);
    e->state = 0;
  }
}

// Orbiting craft: it circles an invisible centre (work4, work5) at radius
// work2 while the centre steers; killed, it leaves a ring of six bullets.
void EnemyManager::UpdateKind4(GameObject* e) {
  if (e->state == 1) {
    StartCraft(e, 48, 14);
    e->speed = 24;
    e->work0 = e->work1 = e->work3 = 0;
    e->work2 = 36;
    e->heading = DirectionTo(0, 0, player->posX, player->posY);  // from the field centre
    e->angle = 512;
    e->subSpriteAngle[0] = 512;  // the orbit angle (never drawn)
    e->work4 = e->posX;
    e->work5 = e->posY;
  } else if (e->state == 2) {
    if (!Activate(e)) return;
    const bool low = e->work5 >= 80 * Px;
    switch (e->work0) {
      case 0:
        e->speed -= 1;
        if (e->speed < 4) e->work0 = 1;
        break;
      case 1: {
        if (e->age % 8 == 0) e->speed += 1;
        int32_t target = e->heading;
        if (e->speed <= 20) target = DirectionTo(e->work4, e->work5, player->posX, player->posY);
        if (low) target = 640;
        if (e->speed > 20) e->work0 = low ? 3 : 2;
        e->heading = TurnToward(target, e->heading, 4);
        break;
      }
      case 2:
        if (e->age % 4 == 0 && e->speed < 20) e->speed += 1;
        break;
      case 3:
        if (e->age % 2 == 0) e->speed -= 1;
        if (e->speed <= 0) {
          e->speed = 0;
          e->heading = 640;
          e->work0 = 2;
        }
        e->heading = TurnToward(640, e->heading, 4);
        break;
      default:
        break;
    }
    const bool even = e->age % 2 == 0;
    if (even && e->work2 < 60) e->work2 += 1;
    e->velX = CosTable[e->heading] * e->speed;
    e->velY = SinTable[e->heading] * e->speed;
    e->work4 += e->velX;
    e->work5 += e->velY;
    e->posX = RotatedOffsetX(e->work4, e->work2, 0, e->subSpriteAngle[0]);
    e->posY = RotatedOffsetY(e->work5, e->work2, 0, e->subSpriteAngle[0]);
    if (even) TowardBy1(e->work3, e->heading < 512 ? -4 : 4);
    e->subSpriteAngle[0] = WrapAngle(e->subSpriteAngle[0] + e->work3);
    AdvanceAge(e);
    CycleFrames(e, 4);
  } else if (e->state == 3) {
    if (!DyingFrame(*this, e)) return;
    static constexpr int32_t Ring[6] = {85, 256, 427, 597, 768, 939};
    const int32_t speed = Hard() ? 2000 : 1200;
    for (int32_t direction : Ring)
      SpawnBullet(player, enemyBulletList, e->posX, e->posY - 9 * Px, speed, direction, 0, 0, 0);
    DeathBurst(*this, e->posX, e->posY);
    e->state = 0;
  }
}

// Homing craft: brakes, swings toward the player's height, then chases.
void EnemyManager::UpdateKind5(GameObject* e) {
  if (e->state == 1) {
    StartCraft(e, 30, 14);
    e->speed = 36;
    e->work0 = e->work1 = e->work2 = e->work3 = e->work4 = e->work5 = 0;
    e->heading = e->angle;  // the spawn parameter
    e->angle = 512;
  } else if (e->state == 2) {
    if (!Activate(e)) return;
    switch (e->work0) {
      case 0:
        e->speed -= 1;
        if (e->speed < 12) e->work0 = 1;
        e->work1 = e->posY > player->posY ? 640 : 384;
        break;
      case 1:
        e->speed += 1;
        if (e->speed > 22) e->work1 = AimAtPlayer(e, player);
        if (e->speed >= 30) e->work0 = 2;
        break;
      case 2:
        e->speed += 2;
        if (e->speed > 40) e->speed = 40;
        if (e->speed < 35) e->work1 = AimAtPlayer(e, player);
        break;
      default:
        break;
    }
    e->heading = TurnToward(e->work1, e->heading, 8);
    MoveAlong(e, e->heading);
    AdvanceAge(e);
    CycleFrames(e, 4);
  } else if (e->state == 3) {
    if (!DyingFrame(*this, e)) return;
    DeathBurst(*this, e->posX, e->posY);
    e->state = 0;
  }
}

// Exhaust flash: counts work0 past 10 (every frame in stages 4 to 7, every
// other one before) and flickers its frame.
void EnemyManager::UpdateKind6(GameObject* e) {
  StartPuff(e);
  AdvanceAge(e);
  if (Stage >= 4 || e->age % 2 == 0) e->work0 += 1;
  if (e->work0 > 10) e->state = 0;
  e->animFrame = 13;
  const int32_t d = e->work0 < 9 ? 2 : (e->work0 == 9 ? 3 : 4);
  if (StageFrame % d == 0) e->animFrame = e->work0;
}

// Smoke puff of the homing missile: 32 frames.
void EnemyManager::UpdateKind9(GameObject* e) {
  StartPuff(e);
  AdvanceAge(e);
  if (e->age % 4 == 0) {
    e->work0 += 1;
    if (e->work0 > 7) e->state = 0;
  }
  e->animFrame = 8;
  if (e->age % 2 == 0) e->animFrame = e->work0;
}

// Swooping craft: flies in, stops, hovers in front of the player sweeping it
// with shots, and leaves after 200 frames.
void EnemyManager::UpdateKind7(GameObject* e) {
  if (e->state == 1) {
    StartCraft(e, 40, 0);
    e->hitHalfWidth[0] = 39;
    e->hitHalfHeight[0] = 11;
    e->speed = 28;
    e->work0 = e->work1 = e->work2 = e->work3 = e->work4 = e->work5 = 0;
    e->heading = e->angle;  // the spawn parameter
    e->angle = Stage == 1 ? 512 : 448;
  } else if (e->state == 2) {
    if (!Activate(e)) return;
    int32_t h = e->heading;
    int32_t wanted = h;
    switch (e->work0) {
      case 0:
        if (e->posX < (Stage == 1 ? 120 : 310) * Px) {
          e->work3 += 1;
          if (e->work3 >= 5) e->speed -= 1;
          if (e->speed < 0) {
            e->speed = 0;
            e->work0 = 1;
            e->work3 = 0;
            const int32_t tx = player->posX + 400 * Px < 310 * Px ? player->posX + 400 * Px
                                                                   : 310 * Px;
            h = wanted = DirectionTo(e->posX, e->posY, tx, player->posY);
          }
        }
        break;
      case 1: {
        if (e->angle > 448) e->angle -= 4;
        if (e->angle < 448) e->angle = 448;
        const int32_t tx =
            player->posX + 360 * Px < 310 * Px ? player->posX + 360 * Px : 310 * Px;
        wanted = DirectionTo(e->posX, e->posY, tx, player->posY);
        if (Stage >= 2 && wanted < 512 && e->posY >= 80 * Px) wanted = wanted < 256 ? 0 : 512;
        e->work3 += 1;
        if (e->work3 > 200) {
          e->work0 = 2;
          if (Stage == 1) {
            e->subSpriteAngle[0] = wanted;
          } else {
            const int32_t r = Random();
            e->subSpriteAngle[0] = 540 + r % 120;
          }
        }
        // The craft's x against the player's y: the hover speed has always
        // been taken so, and recorded games rely on it.
        int32_t w = std::abs((e->posX - player->posY) / Px / 8);
        w = Clamp(w, 16, 24);
        if (e->posX > 320 * Px) w = 12;
        if (Stage >= 2) w /= 2;
        if (e->age % 2 == 0) TowardBy1(e->speed, w);
        break;
      }
      case 2:
        wanted = e->subSpriteAngle[0];
        if (e->age % 2 == 0 && e->speed < 40) e->speed += 1;
        break;
      default:
        break;
    }
    e->heading = TurnToward(wanted, h, 4);
    MoveAlong(e, e->heading);
    AdvanceAge(e);
    CycleFrames(e, 3);

    // A sweep of five steps, every fourth frame; the odd steps fire (on EASY
    // and NORMAL only the middle one, straight at the player).
    if (e->work0 == 1 && e->angle == 448 && e->age % FireIntervalD(80) == 0) {
      e->work1 = 1;
      e->work5 = Clamp(AimAtPlayer(e, player), 512, 640);
    }
    if (e->work1 > 0 && e->age % 4 == 0) {
      static constexpr int32_t Offset[5] = {-64, -32, 0, 32, 64};
      if (e->work1 % 2 == 1 && (Hard() || e->work1 == 3))
        SpawnBullet(player, enemyBulletList, RotatedOffsetX(e->posX, -18, -8, e->angle),
                    RotatedOffsetY(e->posY, -18, -8, e->angle), 2800,
                    e->work5 + Offset[e->work1 - 1], 0, 0, 1);
      e->work1 += 1;
      if (e->work1 == 6) e->work1 = 0;
    }
  } else if (e->state == 3) {
    if (!DyingFrame(*this, e)) return;
    DeathBurst(*this, e->posX, e->posY);
    e->state = 0;
  }
}

// Heavy craft: closes in firing pairs until near the player or out of time
// (work4, the spawn parameter), backs off with a last burst, and turns away.
void EnemyManager::UpdateKind12(GameObject* e) {
  if (e->state == 1) {
    const int32_t timeLimit = e->angle;
    StartCraft(e, 240, 35);
    e->speed = 48;
    e->work0 = e->work1 = e->work2 = e->work3 = 0;
    e->work4 = timeLimit;
    e->work5 = 0;  // pairs fired while backing off
    e->angle = e->heading = AimAtPlayer(e, player);
  } else if (e->state == 2) {
    if (!Activate(e)) return;
    const int32_t aim = AimAtPlayer(e, player);
    switch (e->work0) {
      case 0:
        if (e->speed > 12) e->speed -= 1;
        e->angle = TurnToward(aim, e->angle, 4);
        e->heading = TurnToward(aim, e->heading, 2);
        if (PixelDistance(e, player) < 120 || e->age >= e->work4) e->work0 = 1;
        break;
      case 1:
        if (e->age % 2 == 0 && e->speed > -4) e->speed -= 1;
        e->work3 += 1;
        if (e->work3 > 48) e->work0 = 2;
        e->angle = TurnToward(aim, e->angle, 4);
        e->heading = TurnToward(aim, e->heading, 4);
        e->work2 = e->angle;
        break;
      case 2:
        if (e->speed < 40) e->speed += 1;
        e->angle = TurnToward(e->work2 + 512, e->angle, 4);
        e->heading = TurnToward(e->work2 + 512, e->heading, 4);
        break;
      default:
        break;
    }
    MoveAlong(e, e->heading);
    AdvanceAge(e);
    AdvanceAge(e);
    EngineFrames(e, e->speed > 15 && e->speed < 30);

    const int32_t speed = Hard() ? 2800 : 2400;
    bool pair = false;
    if (e->work0 == 0) {
      pair = e->age % FireIntervalA(24) == 0 && std::abs(e->posX) <= 300 * Px &&
             std::abs(e->posY) <= 204 * Px;
    } else if (e->work0 == 1 && e->age % FireIntervalA(9) == 0) {
      e->work5 += 1;
      pair = std::abs(e->posX) <= 310 * Px && std::abs(e->posY) <= 214 * Px && e->work5 < 4;
    }
    if (pair) {
      FireFrom(*this, e, -41, -34, speed, e->angle, 2, 1);
      FireFrom(*this, e, -41, 34, speed, e->angle, 2, 1);
    }
  } else if (e->state == 3) {
    if (!DyingFrame(*this, e)) return;
    ScatteredDeathBursts(*this, e, 40);
    e->state = 0;
  }
}

// Turret craft: turns toward the player firing fans, then flies off along the
// last heading.
void EnemyManager::UpdateKind13(GameObject* e) {
  if (e->state == 1) {
    StartCraft(e, 100, 16);
    e->speed = 16;
    e->work0 = e->work1 = e->work2 = e->work3 = 0;
    e->work4 = 52;  // fire interval base
  } else if (e->state == 2) {
    if (!Activate(e)) return;
    int32_t wanted;
    if (e->work0 == 0) {
      wanted = AimAtPlayer(e, player);
      if (e->age % 4 == 0 && e->speed < 20) e->speed += 1;
      e->work2 = e->angle;
      if (e->age > 130 || PixelDistance(e, player) < 120) e->work0 = 1;
    } else {
      wanted = e->work2;
      if (e->age % 4 == 0 && e->speed < 32) e->speed += 1;
    }
    e->angle = TurnToward(wanted, e->angle, 3);
    MoveAlong(e, e->angle);
    AdvanceAge(e);
    EngineFrames(e, (e->speed > 15 && e->speed < 20) || (e->speed > 21 && e->speed < 30));

    if (e->work0 == 0 && e->age % FireIntervalD(e->work4) == 0) {
      if (Hard()) {
        FireFrom(*this, e, -22, 0, 2100, e->angle - 30, 21, 1);
        FireFrom(*this, e, -22, 0, 2100, e->angle, 21, 1);
        FireFrom(*this, e, -22, 0, 2100, e->angle + 30, 21, 1);
        FireFrom(*this, e, -22, 0, 1800, e->angle - 15, 20, 1);
        FireFrom(*this, e, -22, 0, 1800, e->angle + 15, 20, 1);
      } else {
        FireFrom(*this, e, -22, 0, 2100, e->angle - 15, 21, 1);
        FireFrom(*this, e, -22, 0, 2100, e->angle, 21, 1);
        FireFrom(*this, e, -22, 0, 2100, e->angle + 15, 21, 1);
      }
    }
  } else if (e->state == 3) {
    if (!DyingFrame(*this, e)) return;
    DeathBurst(*this, e->posX, e->posY);
    e->state = 0;
  }
}

// Spinner: drifts in, brakes left of x = 80 px firing sideways pairs, then
// heads for where the player was. Odd spawn parameters spin one way, even
// ones the other.
void EnemyManager::UpdateKind14(GameObject* e) {
  if (e->state == 1) {
    const int32_t param = e->angle;
    StartCraft(e, 70, 15);
    for (int k = 1; k <= 2; ++k) {
      e->hitHalfWidth[k] = 11;
      e->hitHalfHeight[k] = 11;
    }
    e->hitOffsetY[1] = 30;
    e->hitOffsetY[2] = -30;
    e->speed = 16;
    e->work0 = e->work1 = e->work2 = 0;
    e->work3 = param % 2 != 0 ? -10 : 10;
    e->angle = e->heading = 512;
  } else if (e->state == 2) {
    if (!Activate(e)) return;
    int32_t wanted;
    if (e->work0 == 0) {
      if (e->posX <= 80 * Px && e->age % 4 == 0) e->speed -= 1;
      if (e->speed <= 0) {
        e->speed = 0;
        e->work0 = 1;
        e->work2 = AimAtPlayer(e, player);
      }
      wanted = 512;
    } else {
      wanted = e->work2;
      if (e->age % 4 == 0) {
        e->speed += 1;
        if (e->speed > 16) e->speed = 16;
      }
    }
    e->heading = TurnToward(wanted, e->heading, 3);
    MoveAlong(e, e->heading);
    AdvanceAge(e);
    e->angle = WrapAngle(e->angle + e->work3);

    if (e->work0 == 0 && e->age % FireIntervalC(8) == 2) {
      FireFrom(*this, e, 0, -52, 2300, e->angle + 256, 12, 1);
      FireFrom(*this, e, 0, 52, 2300, e->angle + 768, 12, 1);
    }
  } else if (e->state == 3) {
    if (!DyingFrame(*this, e)) return;
    ScatteredDeathBursts(*this, e, 28);
    e->state = 0;
  }
}
