// Stage 5's large objects besides the fortress: the large gunship with its
// beam, the relay that becomes a carrier in the stage-object list, the
// carrier that delivers the sweeping gunner robot, and the drifter the
// stage-5 and stage-6 scenery sends across the background.
#include "bosses/boss_lifecycle.h"
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/sound.h"
#include "core/spawn.h"

namespace {

enum GunshipPhase : int32_t { Entering = 0, Fighting = 1, Braking = 2, Leaving = 3 };

// The beam runs from a fixed point below the gunship's nose.
constexpr int32_t BeamMuzzleX = -163, BeamMuzzleY = 70;  // px
constexpr int32_t BeamLength = 280;                      // updates of one beam

// Box k: half width w and half height h (px) centred at (x, y) px.
void SetBox(GameObject* r, int k, int32_t w, int32_t h, int32_t x, int32_t y) {
  r->hitHalfWidth[k] = w;
  r->hitHalfHeight[k] = h;
  r->hitOffsetX[k] = x;
  r->hitOffsetY[k] = y;
}

void MoveAlong(GameObject* r) {
  r->velX = CosTable[WrapAngle(r->heading)] * r->speed;
  r->velY = SinTable[WrapAngle(r->heading)] * r->speed;
  r->posX += r->velX;
  r->posY += r->velY;
}

void StartGunship(GameObject* g) {
  g->hitPoints = 7200;
  SetBox(g, 0, 70, 32, -18, 0);
  SetBox(g, 1, 12, 82, 25, 0);
  SetBox(g, 2, 113, 4, -11, 69);
  g->scalePercent = 100;
  g->scoreValue = 0;
  g->scoreMultiplier = 8;
  g->speed = 32;
  g->angle = 512;
  g->heading = 512;
  g->subSpriteKind[0] = 21;
  g->subSpriteFrame[0] = 0;
  g->subSpriteAngle[0] = 512;
  g->subSpriteOffsetX[0] = 93 * Px;
  g->subSpriteOffsetY[0] = 0;
  g->state = 2;
}

// While fighting it keeps a spot ahead of the player, trading between its
// own place and two points that close in, every 400 updates.
void SteerGunship(BossManager& m, GameObject* g, int32_t x0, int32_t y0) {
  const GameObject* player = m.player;
  const int32_t c = g->age % 400;
  int32_t tx = x0, ty = y0;
  if (c >= 101 && c <= 200) {
    tx = player->posX + 480 * Px;
    ty = player->posY - 25 * Px;
  } else if (c >= 301) {
    tx = player->posX + 360 * Px;
    ty = player->posY - 25 * Px;
  }
  if (x0 - 140 * Px < player->posX) tx = player->posX + 140 * Px;
  tx = ClampBossValue(tx, 0, 320 * Px);
  ty = ClampBossValue(ty, -35 * Px, 40 * Px);
  if (g->age % 3 == 0) {
    const int32_t wanted = Distance(x0 / Px, y0 / Px, tx / Px, ty / Px) / 32 + 4;
    if (g->speed < wanted) {
      g->speed += 1;
    } else if (g->speed > wanted) {
      g->speed -= 1;
    }
  }
  g->heading = TurnToward(DirectionTo(x0, y0, tx, ty), g->heading, 8);
}

void UpdateActiveGunship(BossManager& m, GameObject* g) {
  const int32_t x0 = g->posX, y0 = g->posY;
  switch (g->work0) {
    case Entering:
      if (g->age % 4 == 0) g->speed -= 1;
      if (g->speed < 0) {
        g->speed = 0;
        g->work0 = Fighting;
      }
      break;
    case Fighting:
      SteerGunship(m, g, x0, y0);
      break;
    case Braking:
      if (g->age % 4 == 0) g->speed -= 1;
      if (g->speed < 1) {
        g->speed = 0;
        g->work0 = Leaving;
        g->subSpriteFrame[0] = 1;  // the thruster flame
        g->heading = 512;
      }
      break;
    case Leaving:
      if (g->age % 4 == 0) g->speed += 1;
      if (g->speed >= 48) {
        g->speed = 48;
        g->heading = 512;
      }
      break;
    default:
      break;
  }
  // It leaves after a while, or once the stage nears its fortress.
  if ((g->age > 1600 || ScrollDistance > 440) && g->work0 < Braking) g->work0 = Braking;
  MoveAlong(g);
  g->age += 1;

  if (g->work1 == 0 && g->work0 == Fighting && g->age % 300 == 160) g->work1 = 1;
  g->animFrame = 0;
  if (g->work1 > 0) {
    // A harmless warning line first, then the burning beam, one segment every
    // other update; the segments hang on the gunship.
    if (g->age % 2 == 0) {
      int32_t kind = 0;
      if (g->work1 < 50) {
        kind = 33;
      } else if (g->work1 < Difficulty * 20 + 160) {
        kind = 34;
      }
      // The muzzle is passed in play-field terms, so an off-screen muzzle is refused.
      if (kind != 0) {
        SpawnAttachedBullet(m.player, m.enemyBulletList, g->posX + BeamMuzzleX * Px,
                            g->posY + BeamMuzzleY * Px, 12000, 512, kind, 1, 0, g);
      }
    }
    g->work1 += 1;
    if (g->work1 > BeamLength) g->work1 = 0;
  }
  // Leaving, the flame plays its frames once, six updates each, on the screen.
  if (g->subSpriteFrame[0] > 0 && g->posX < 356 * Px) {
    g->work6 += 1;
    if (g->work6 % 6 == 0) g->subSpriteFrame[0] += 1;
    if (g->subSpriteFrame[0] > 5) {
      g->subSpriteFrame[0] = 0;
      g->work6 = 0;
    }
  }
}

// Three dying updates; every enemy bullet vanishes meanwhile.
void UpdateDyingGunship(BossManager& m, GameObject* g) {
  BulletCancelTimer = 20;
  g->collidable += 1;
  if (g->collidable == 2) {
    SpawnFlash(m.flashList, g->posX, g->posY, 1, 256, 2, 0);
    PlaySoundEffect(6);
    struct Blast {
      int32_t dx, dy, debrisSpeed, centreSpeed, debrisKind, centreKind, count;
    };
    static constexpr Blast Blasts[7] = {
        {-60, 0, 20, 10, 102, 1, 2}, {23, -59, 20, 10, 102, 1, 2}, {23, 59, 20, 10, 102, 1, 2},
        {-77, 69, 16, 0, 102, 2, 4}, {-41, 69, 16, 0, 3, 2, 8},    {0, 0, 0, 0, 0, 1, 0},
        {0, 0, 20, 0, 3, 0, 8},
    };
    for (const Blast& b : Blasts) {
      SpawnExplosion(m.debrisList, g->posX + b.dx * Px, g->posY + b.dy * Px, b.debrisSpeed,
                     b.centreSpeed, b.debrisKind, b.centreKind, b.count);
    }
  }
  if (g->collidable == 3) g->state = 0;
}

// Drifter variants 0 to 2: start speed and top speed.
constexpr int32_t DrifterSpeed[3][2] = {{8, 16}, {12, 24}, {16, 32}};

}  // namespace

void BossManager::UpdateKind21Stage5(GameObject* g) {
  BandTimers[2] = 8;  // band 3 stays busy while it lives
  switch (g->state) {
    case 1:
      StartGunship(g);
      return;
    case 2:
      if (ActivateBossObject(g)) UpdateActiveGunship(*this, g);
      return;
    case 3:
      UpdateDyingGunship(*this, g);
      return;
    default:
      return;
  }
}

// The carrier flies in from behind the left edge, stops, turns toward the
// centre line, and once near it grows toward full size, brakes and drops
// its robot; it is gone before it could be shot.
void BossManager::UpdateKind22Stage5(GameObject* c) {
  switch (c->state) {
    case 1:
      c->hitPoints = 600;
      SetBox(c, 0, 14, 14, 0, 0);
      c->scalePercent = 80;
      c->scoreValue = 0;
      c->speed = 30;
      c->angle = 512;
      c->heading = 0;
      c->state = 2;
      return;
    case 2:
      break;
    default:
      return;
  }
  if (!ActivateBossObject(c)) return;
  if (c->work0 == 0 && c->posX > -60 * Px) c->work0 = 1;
  if (c->work0 == 1) {
    c->speed -= 1;
    if (c->speed < 1) {
      c->speed = 0;
      c->work0 = 2;
    }
  }
  if (c->work0 == 2) {
    c->speed += 1;
    if (c->speed > 15) {
      c->speed = 16;
      c->work0 = 3;
    }
    c->heading = c->posY < 0 ? 128 : 896;
  }
  if (c->work0 == 3 && c->posY > -150 * Px && c->posY < 150 * Px) {
    if (c->age % 2 == 0) c->scalePercent += 1;
    if (c->scalePercent > 89) c->animFrame = 1;
    if (c->scalePercent >= 96 && c->speed >= 1) {
      c->speed -= 1;
      c->scalePercent = 96;
      if (c->speed < 1) {
        SpawnEnemy(25, enemyList, c->posX - 9 * Px, c->posY + 12 * Px, 512);
        c->speed = 0;
      }
    } else if (c->speed < 1 && c->scalePercent > 97) {
      c->state = 0;
    }
  }
  MoveAlong(c);
  c->age += 1;
}

// One behaviour in stages 5 and 6: it drifts right behind the action,
// speeding up once past the centre, until the cull takes it.
void BossManager::UpdateKind23Stage5(GameObject* d) {
  switch (d->state) {
    case 1: {
      // Only the scenery controllers send it, with a variant of 0 to 2.
      const int32_t variant = ClampBossValue(d->angle, 0, 2);
      d->hitPoints = 600;
      SetBox(d, 0, 14, 14, 0, 0);
      d->scalePercent = 98;
      d->scoreValue = 0;
      d->animFrame = variant;
      d->angle = 512;
      d->heading = 0;
      d->speed = DrifterSpeed[variant][0];
      d->work1 = DrifterSpeed[variant][1];
      d->state = 2;
      return;
    }
    case 2: {
      const bool active = ActivateBossObject(d);
      d->age += 1;
      if (d->age % (16 - 4 * d->animFrame) == 0 && d->speed < d->work1 && d->posX > 0) {
        d->speed += 1;
      }
      if (active) MoveAlong(d);
      return;
    }
    default:
      return;
  }
}

// The relay lives one update: it hands its place to a carrier in the
// stage-object list, where the background's objects are drawn.
void BossManager::UpdateKind24Stage5(GameObject* r) {
  if (r->state != 1) return;
  SpawnBigObject(22, stageObjectList, r->posX, r->posY, r->angle);
  r->scalePercent = 98;
  r->state = 0;
}
