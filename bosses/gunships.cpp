// Gunships: mid-size gun craft that hold a spawn band while they live, so
// the timeline's band-gated waves wait for them. Kind 32 comes in small
// and far away and sweeps a fan; kind 33 hovers ahead and alternates heavy
// shots and volleys; kind 35 is a ground gun platform that drifts with the
// scroll.
#include <initializer_list>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"

namespace {

// The phase lives in work0, apart from state, which UpdateShip reads as 1 start, 2 flying and 3
// dying. Kind 32 begins in Entry and kind 33 in Approach; both go on to Hover, Brake and Dash, and
// Dash has no way out. Kind 35 uses Approach, Hover and Brake, and for it Brake is the departure
// with the scroll.
enum GunshipPhase : int32_t { Approach = 0, Hover = 1, Brake = 2, Dash = 3, Entry = 4 };

constexpr int GunSprite = 1;  // sub-sprite 1 is the gun of kinds 32 and 33

// Difficulties 0 and 1 share the lighter patterns.
inline bool HardBranch() { return Difficulty >= 2; }
inline int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Wrapping the angle here lets a fan add its offsets to a base angle without minding the range.
void Fire(BossManager& m, int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t kind) {
  SpawnBullet(m.player, m.enemyBulletList, x, y, speed, WrapAngle(angle), kind, 0, 1);
}

// A smoke puff: a centre of kind 4 and no debris.
void Puff(BossManager& m, int32_t x, int32_t y) { SpawnExplosion(m.debrisList, x, y, 0, 0, 0, 4, 0); }
void Flare(BossManager& m, int32_t x, int32_t y) { SpawnExplosion(m.debrisList, x, y, 0, 0, 0, 1, 0); }

// Kind 32 keeps its frame base and the sweep in the spare sub-sprite slots,
// which are never drawn.
int32_t& FrameBase(GameObject* g) { return g->subSpriteFrame[2]; }
// Signed offset at which the firing half of the sweep ends, -96 or 96.
int32_t& SweepTarget(GameObject* g) { return g->subSpriteAngle[2]; }
int32_t& SweepStep(GameObject* g) { return g->subSpriteFrame[3]; }
// Added to the tracked angle in work1 to give the angle of craft and gun; it eases back to 0
// between sweeps.
int32_t& SweepOffset(GameObject* g) { return g->subSpriteAngle[3]; }

// Both collidable and spawnDelay start at 0, so the first Activate call takes the delay to -1 and
// lets the craft fly at once.
void StartCommon(GameObject* g, int32_t hp) {
  g->velX = g->velY = 0;
  g->age = 0;
  g->collidable = 0;
  g->spawnDelay = 0;
  g->itemDrop = 0;
  g->hitPoints = g->maxHitPoints = hp;
  g->scoreValue = hp;
}

void SetSubSprite(GameObject* g, int k, int32_t kind, int32_t frame, int32_t angle) {
  g->subSpriteKind[k] = kind;
  g->subSpriteFrame[k] = frame;
  g->subSpriteAngle[k] = angle;
}

void Start32(GameObject* g) {
  StartCommon(g, 1000);
  // The parameter arrives in angle, so its parity must be read before the next line replaces it.
  // Testing against 0 also catches negative odd values, where % gives -1.
  g->work5 = g->angle % 2 != 0 ? 1 : 0;  // an odd parameter: it breaks off when hurt
  g->angle = 512;
  g->scoreMultiplier = 1;
  g->scalePercent = 80;
  g->hitHalfWidth[0] = 16;
  g->hitHalfHeight[0] = 40;
  g->speed = 48;
  g->heading = 512;
  g->work0 = Entry;
  g->work1 = 512;
  g->work2 = 0;
  g->work3 = g->posY;
  // Picks the side of the first sweep, so a craft in the upper half swings the opposite way to one
  // in the lower half.
  g->work4 = g->posY < 0 ? 1 : 0;
  SetSubSprite(g, 0, 32, 0, 512);
  SetSubSprite(g, GunSprite, 32, 4, 512);
  FrameBase(g) = 0;
  SweepTarget(g) = 0;
  SweepStep(g) = 0;
  SweepOffset(g) = 0;
  g->state = 2;
}

void Start33(GameObject* g) {
  StartCommon(g, 1000);
  g->work5 = g->angle % 2 != 0 ? 1 : 0;
  g->angle = 512;
  g->scoreMultiplier = 8;
  g->scalePercent = 100;
  g->hitHalfWidth[0] = 16;
  g->hitHalfHeight[0] = 40;
  g->hitOffsetX[0] = 4;
  g->hitOffsetY[0] = 2;
  g->hitHalfWidth[1] = 18;
  g->hitHalfHeight[1] = 18;
  g->speed = 0;
  g->heading = 512;
  g->work0 = Approach;
  g->work2 = 0;
  g->work3 = g->posY;
  // Attack33 flips this before each burst, so starting from 0 makes the first one heavy.
  g->work4 = 0;
  SetSubSprite(g, 0, 33, 0, 512);
  SetSubSprite(g, GunSprite, 33, 4, 512);
  g->state = 2;
}

void Start35(GameObject* g) {
  StartCommon(g, 640);
  g->angle = 512;
  g->scoreMultiplier = 8;
  g->scalePercent = 100;
  g->hitHalfWidth[0] = 16;
  g->hitHalfHeight[0] = 47;
  g->hitOffsetX[0] = 11;
  g->hitOffsetY[0] = 5;
  g->speed = -12;
  g->heading = 0;
  g->work0 = Approach;
  g->work1 = 512;
  g->work2 = 0;
  g->work4 = 0;
  // For this kind work4 and work5 are the gun's bob and its step, not the alternation and
  // break-off flags of kinds 32 and 33. work6 is 1 while it holds its place.
  g->work5 = 256;
  g->work6 = 0;
  SetSubSprite(g, 0, 35, 0, 512);
  g->subSpriteOffsetX[0] = 11 * Px;
  g->subSpriteOffsetY[0] = -18 * Px;
  g->state = 2;
}

bool Activate(GameObject* g) {
  if (g->collidable == 0) {
    g->spawnDelay -= 1;
    if (g->spawnDelay < 0) g->collidable = 1;
  }
  // Tests for exactly 1 because Die counts collidable further up.
  return g->collidable == 1;
}

// Kind 32's entry: it slows, backs off a little and grows to full size;
// only then is its gun shown and its multiplier raised.
void StepEntry(GameObject* g) {
  g->heading = 512;
  if (g->age % 2 == 0) g->speed -= 1;
  // Speed falls from 48 by 1 on even ages and reaches 0 at age 94. From there the craft backs off
  // and grows 1 percent an update, from 80 to 100 in 20 updates, so the entry ends at age 113.
  if (g->speed < 1) {
    if (g->speed >= -7) g->speed -= 1;
    g->scalePercent += 1;
    if (g->scalePercent > 96) FrameBase(g) = 2;
    if (g->scalePercent >= 100) {
      g->scalePercent = 100;
      g->scoreMultiplier = 8;
      FrameBase(g) = 4;
      g->subSpriteKind[0] = 32;
      g->subSpriteKind[GunSprite] = 32;
      g->work0 = Approach;
    }
  }
  // Base 4 marks full size. Until then both sub-sprites are hidden, undoing what Start32 set.
  if (FrameBase(g) < 4) {
    g->subSpriteKind[0] = 0;
    g->subSpriteKind[GunSprite] = 0;
  }
}

// Kinds 32 and 33: approach, hover ahead of the player, brake, and dash at
// where the player was.
void Steer(BossManager& m, GameObject* g, int32_t aim) {
  const bool k32 = g->kind == 32;
  switch (g->work0) {
    case Approach:
      g->heading = TurnToward(aim, g->heading, 4);
      if (g->age % 2 == 0 && g->speed < 24) g->speed += 1;
      break;
    case Hover: {
      // The goal is 400 px ahead of the player but inside -220 to 320 px: a player at -200 px
      // gives 200, one at 0 gives 320. The height may stray at most 60 px from work3.
      const int32_t tx = Clamp(m.player->posX + 400 * Px, -220 * Px, 320 * Px);
      const int32_t ty = Clamp(m.player->posY, g->work3 - 60 * Px, g->work3 + 60 * Px);
      g->heading = TurnToward(DirectionTo(g->posX, g->posY, tx, ty), g->heading, 8);
      const int32_t dist = Distance(g->posX / Px, g->posY / Px, tx / Px, ty / Px);
      // Speed follows distance: 180 px away, kind 32 wants 19 and kind 33 wants 13. The constant
      // term keeps the craft moving even at its goal.
      const int32_t want = k32 ? dist / 18 + 9 : dist / 24 + 6;
      if (g->age % (k32 ? 3 : 2) == 0) {
        if (g->speed < want) {
          g->speed += 1;
        } else if (g->speed > want) {
          g->speed -= 1;
        }
      }
      break;
    }
    case Brake:
      if (!k32 || g->age % 2 == 0) g->speed -= 1;
      if (g->speed < 1) {
        g->speed = 0;
        g->work0 = Dash;
        // The heading is fixed here and Dash never turns it, so the player can step out of the
        // line.
        g->heading = aim;
      }
      break;
    case Dash:
      if (g->age % 2 == 0 && g->speed < 60) g->speed += 1;
      // Eases the tilt given to a hurt craft back by 2 an update: 576 to 512 takes 32 updates.
      if (g->subSpriteAngle[0] > 512) {
        g->subSpriteAngle[0] -= 2;
        if (g->subSpriteAngle[0] < 512) g->subSpriteAngle[0] = 512;
      }
      break;
    case Entry:
      StepEntry(g);
      break;
    default:
      break;
  }
  // Kind 32 leaves its entry well past age 80, so it passes through Approach to Hover within one
  // call. Taking work3 anew ties the hover height to where the craft is now, not to where it
  // spawned.
  if (g->age > 80 && g->work0 == Approach) {
    g->work0 = Hover;
    g->work3 = g->posY;
  }
  if (g->age > 560 && g->work0 == Hover) g->work0 = Brake;
  // Setting Brake below makes this test fail from then on, so the break-off happens once. With
  // 1000 hit points it takes 499 or less.
  if (g->work5 == 1 && (g->work0 == Approach || g->work0 == Hover) &&
      g->hitPoints < g->maxHitPoints / 2) {
    // Hurt badly, it loses its gun and makes a run for it.
    g->work0 = Brake;
    g->subSpriteKind[GunSprite] = 0;
    // Only kind 33 gives its gun a hit box of its own.
    if (!k32) g->hitHalfWidth[1] = g->hitHalfHeight[1] = 0;
    Flare(m, g->posX, g->posY);
    g->subSpriteAngle[0] = 576;
  }
}

void Attack32(BossManager& m, GameObject* g) {
  const bool gunShown = g->subSpriteKind[GunSprite] != 0;
  int32_t& offset = SweepOffset(g);
  // Hover starts at about age 113 and ends past 560, so an unhurt craft sweeps at ages 200, 300,
  // 400 and 500. With work4 at 0 the offset swings to 96 in 8 updates, sweeps to -96 in 32 while
  // firing and returns to 0 in 12, well before the next start.
  if (g->work0 == Hover && g->work2 == 0 && g->age % 100 == 0) {
    // Swing out to one side, then sweep across to the other while firing.
    g->work2 = 1;
    SweepTarget(g) = g->work4 == 0 ? -96 : 96;
    SweepStep(g) = g->work4 == 0 ? 12 : -12;
    g->work4 = 1 - g->work4;
  }
  const int32_t target = SweepTarget(g);
  switch (g->work2) {
    case 1:
      // Without the gun the sweep freezes where it is.
      if (!gunShown) break;
      offset += SweepStep(g);
      if ((offset < 0 ? -offset : offset) >= (target < 0 ? -target : target)) {
        SweepStep(g) = target < 0 ? -6 : 6;
        g->work2 = 2;
      }
      break;
    case 2: {
      if (!gunShown) break;
      const int32_t step = SweepStep(g);
      if (g->age % FireIntervalD(10) == 0) {
        const int32_t a = g->angle;
        const int32_t x = RotatedOffsetX(g->posX, -44, -1, a);
        const int32_t y = RotatedOffsetY(g->posY, -44, -1, a);
        // With a step of -6 the hard fan covers a - 3 to a + 9, its fastest bullet on the side the
        // sweep is heading for.
        const int32_t s = step < 0 ? 1 : -1;  // the fan leans against the sweep
        if (HardBranch()) {
          Fire(m, x, y, 3400, a - s * 3, 3);
          Fire(m, x, y, 3200, a, 3);
          Fire(m, x, y, 3000, a + s * 3, 3);
          Fire(m, x, y, 2800, a + s * 6, 3);
          Fire(m, x, y, 2600, a + s * 9, 3);
        } else {
          Fire(m, x, y, 2600, a - s * 3, 3);
          Fire(m, x, y, 2500, a, 3);
          Fire(m, x, y, 2400, a + s * 3, 3);
        }
      }
      offset += step;
      if (step < 0 ? offset <= target : offset >= target) g->work2 = 0;
      break;
    }
    default:
      // Stops at exactly 0 instead of stepping past it and trembling around it.
      if (offset > 0) {
        offset = offset > 8 ? offset - 8 : 0;
      } else if (offset < 0) {
        offset = offset < -8 ? offset + 8 : 0;
      }
      break;
  }
}

void Attack33(BossManager& m, GameObject* g) {
  const bool gunShown = g->subSpriteKind[GunSprite] != 0;
  if ((g->work0 == Approach || g->work0 == Hover) && gunShown &&
      g->age % FireIntervalB(50) == 0) {
    g->work2 = 1;
    g->work4 = 1 - g->work4;  // the first burst is the heavy one
  }
  // Only the start of a burst checks phase and gun, so one under way runs on into Brake. Left to
  // run, the heavy burst counts 1, 3, 5, 7 for three shots and the light one 1 to 6 for five
  // volleys, one every fourth age.
  if (g->work2 < 1 || g->age % 4 != 0) return;
  const int32_t a = g->angle;
  if (g->work4 == 1) {
    g->work2 += 2;
    Fire(m, RotatedOffsetX(g->posX, -89, 0, a), RotatedOffsetY(g->posY, -89, 0, a), 4800, a, 5);
  } else {
    g->work2 += 1;
    const int32_t x = RotatedOffsetX(g->posX, -79, 15, a);
    const int32_t y = RotatedOffsetY(g->posY, -79, 15, a);
    if (HardBranch()) {
      for (const int32_t d : {-16, -8, 0, 8, 16}) Fire(m, x, y, 2400, a + d, 1);
    } else {
      for (const int32_t s : {2400, 2200, 2000}) Fire(m, x, y, s, a, 1);
    }
  }
  if (g->work2 > 5) g->work2 = 0;
}

void Fly32Or33(BossManager& m, GameObject* g) {
  const bool k32 = g->kind == 32;
  // The exhaust and the hull box turn with the craft.
  const int32_t ex = RotatedOffsetX(0, k32 ? 23 : 24, k32 ? -10 : -8, g->angle);
  const int32_t ey = RotatedOffsetY(0, k32 ? 23 : 24, k32 ? -10 : -8, g->angle);
  g->subSpriteOffsetX[0] = ex - 8 * Px;
  g->subSpriteOffsetY[0] = ey + 23 * Px;
  g->hitOffsetX[0] = (ex - 8 * Px) / Px + 9;
  g->hitOffsetY[0] = (ey + 23 * Px) / Px - 7;
  // An empty gun slot means the gun was lost, except in kind 32's entry, where it is merely
  // hidden.
  if (StageFrame % 4 == 0 && g->subSpriteKind[GunSprite] == 0 && !(k32 && g->work0 == Entry)) {
    const int32_t sa = g->subSpriteAngle[0];
    Puff(m, RotatedOffsetX(g->posX, k32 ? 23 : 24, k32 ? -10 : -8, sa),
         RotatedOffsetY(g->posY, k32 ? 23 : 24, k32 ? -10 : -8, sa));
  }
  if (!Activate(g)) return;

  // Must be wrapped, since Brake copies it into heading, which indexes the cosine and sine tables.
  const int32_t aim = WrapAngle(DirectionTo(g->posX, g->posY, m.player->posX, m.player->posY));
  Steer(m, g, aim);
  if (k32) {
    // Tracking pauses during a sweep so that the sweep keeps its centre. The limits 352 and 672
    // plus an offset of up to 96 keep the final angle within 256 to 768 without wrapping.
    if ((g->work0 == Approach || g->work0 == Hover) && g->work2 == 0) {
      g->work1 = TurnToward(Clamp(aim, 352, 672), g->work1, 4);
    }
  } else if (g->work0 == Approach || g->work0 == Hover) {
    g->angle = TurnToward(Clamp(aim, 384, 640), g->angle, 4);
  }
  g->velX = CosTable[g->heading] * g->speed;
  g->velY = SinTable[g->heading] * g->speed;
  g->posX += g->velX;
  g->posY += g->velY;
  if (k32) {
    g->angle = g->work1 + SweepOffset(g);
    g->subSpriteAngle[GunSprite] = g->angle;
  } else {
    g->subSpriteAngle[GunSprite] = g->angle;
    g->hitOffsetX[1] = RotatedOffsetX(0, -52, 5, g->angle) / Px;
    g->hitOffsetY[1] = RotatedOffsetY(0, -52, 5, g->angle) / Px;
  }
  // Stepped before the attacks, so their modulo tests first see age 1 and nothing fires on the
  // first update.
  g->age = (g->age + 1) % 65535;
  if (g->age % 2 == 0) g->subSpriteFrame[0] = 1 - g->subSpriteFrame[0];
  if (k32) {
    g->animFrame = (g->age / 2) % 2 + FrameBase(g);
    Attack32(m, g);
  } else {
    Attack33(m, g);
  }
}

// Kind 35: comes in with the ground, backs up to 290 px and holds there
// firing until its time is up, a mid-boss turns up or the scroll speeds up.
void Fly35(BossManager& m, GameObject* g) {
  if (!Activate(g)) return;
  switch (g->work0) {
    case Approach:
      if (g->posX <= 240 * Px) g->work0 = Hover;
      break;
    case Hover:
      if (g->work6 == 0) {
        g->speed = 24;
        // One unit short of 290 px at 1024 units to the px. Once work6 is set, the scroll below no
        // longer carries the craft.
        if (g->posX > 296959) {
          g->work6 = 1;
          g->speed = 0;
        }
      }
      if (g->age > 480 || MidBossCount > 0 || ScrollSpeed > 1024) {
        g->work6 = 0;
        g->work0 = Brake;
      }
      break;
    default:
      g->speed = -12;
      break;
  }
  g->posX += CosTable[0] * g->speed;
  if (g->work6 == 0) g->posX -= ScrollSpeed;

  // Limits the gun to between 512, straight left, and 708; a player outside that arc is aimed at
  // from the nearer end.
  const int32_t aim =
      Clamp(WrapAngle(DirectionTo(g->posX, g->posY, m.player->posX, m.player->posY)), 512, 708);
  // The bob runs between 1024 and -1024, 1 px each way, in steps of 256, so a period is 16
  // updates.
  g->work4 += g->work5;
  if (g->work4 >= 1024) g->work5 = -256;
  if (g->work4 < -1023) g->work5 = 256;
  g->subSpriteOffsetY[0] = g->work4 - 18 * Px;

  g->age = (g->age + 1) % 65535;
  if (g->speed == -12) {
    if (g->age % 6 == 0) g->animFrame = g->animFrame == 0 ? 7 : g->animFrame - 1;
  } else if (g->age % (g->speed == 24 ? 5 : 10) == 0) {
    g->animFrame = g->animFrame == 7 ? 0 : g->animFrame + 1;
  }

  // The gun turns only between bursts, so every round of a burst uses the same angle.
  if (g->work0 == Hover && g->work2 == 0) {
    g->work1 = TurnToward(aim, g->work1, 4);
    g->subSpriteAngle[0] = g->work1;
    if (g->age % FireIntervalC(80) == 0) g->work2 = 1;
  }
  if (g->work2 > 0 && g->age % FireIntervalD(10) == 0) {
    const int32_t gun = g->work1;
    // The gun's pivot as set in Start35, without the bob.
    const int32_t cx = g->posX + 11 * Px;
    const int32_t cy = g->posY - 18 * Px;
    const int32_t x = RotatedOffsetX(cx, -60, 0, gun);
    const int32_t y = RotatedOffsetY(cy, -60, 0, gun);
    // The hard burst is four rounds of three bullets, work2 going from 1 to 5; the other is a
    // single round of five with the two inner bullets slower.
    if (HardBranch()) {
      for (const int32_t d : {-48, 0, 48}) Fire(m, x, y, 2500, gun + d, 23);
      g->work2 += 1;
      if (g->work2 > 4) g->work2 = 0;
    } else {
      Fire(m, x, y, 2600, gun - 60, 23);
      Fire(m, x, y, 2600, gun, 23);
      Fire(m, x, y, 2600, gun + 60, 23);
      Fire(m, x, y, 2000, gun - 30, 23);
      Fire(m, x, y, 2000, gun + 30, 23);
      g->work2 = 0;
    }
  }
}

// Two updates of explosions, the second a spread of six with debris.
void Die(BossManager& m, GameObject* g) {
  const int32_t x = g->posX, y = g->posY;
  Flare(m, x, y);
  if (g->kind == 33) {
    Flare(m, x - 70 * Px, y);
    SpawnExplosion(m.debrisList, x + 30 * Px, y, 16, 0, 102, 2, 4);
    SpawnExplosion(m.debrisList, x - 30 * Px, y, 16, 0, 102, 2, 4);
  }
  // Here collidable serves as the death counter, and the big spread waits until it reaches 2.
  g->collidable += 1;
  if (g->collidable < 2) return;
  struct Piece {
    int32_t dy;      // px; 0 = a random height
    int32_t debrisKind, count;
  };
  // Three heights, each with 4 pieces of debris kind 102 and 8 of kind 3, 36 in all.
  static constexpr Piece Pieces[6] = {{-30, 102, 4}, {-30, 3, 8}, {0, 102, 4},
                                      {0, 3, 8},     {30, 102, 4}, {30, 3, 8}};
  for (const Piece& p : Pieces) {
    int32_t dy = p.dy;
    if (dy == 0) {
      const int32_t ry = Random();
      dy = ry % 16 - 8;
    }
    const int32_t rx = Random();
    const int32_t dx = rx % 16 - 8;
    SpawnExplosion(m.debrisList, x + dx * Px, y + dy * Px, 16, 0, p.debrisKind, 2, p.count);
  }
  g->state = 0;
}

// Every frame the craft exists, whatever its state, it keeps its band busy.
void HoldBand(const GameObject* g) {
  // Kind 32 holds band 1 above the middle and band 5 below it, so it changes bands when it
  // crosses. Bands count from 1, the timers from 0.
  int band = 5;
  if (g->kind == 32) band = g->posY < 0 ? 1 : 5;
  if (g->kind == 33) band = 3;
  BandTimers[band - 1] = 8;
}

void UpdateShip(BossManager& m, GameObject* g) {
  HoldBand(g);
  switch (g->state) {
    case 1:
      if (g->kind == 32) Start32(g);
      else if (g->kind == 33) Start33(g);
      else Start35(g);
      break;
    case 2:
      if (g->kind == 35) Fly35(m, g);
      else Fly32Or33(m, g);
      break;
    case 3:
      Die(m, g);
      break;
    default:
      break;
  }
}

}  // namespace

void BossManager::UpdateGunship(GameObject* ship) {
  switch (ship->kind) {
    case 32: UpdateGunshipKind32(ship); break;
    case 33: UpdateGunshipKind33(ship); break;
    case 35: UpdateGunshipKind35(ship); break;
    default: break;
  }
}

// The three entry points are alike because UpdateShip branches on the ship's own kind.
void BossManager::UpdateGunshipKind32(GameObject* ship) { UpdateShip(*this, ship); }
void BossManager::UpdateGunshipKind33(GameObject* ship) { UpdateShip(*this, ship); }
void BossManager::UpdateGunshipKind35(GameObject* ship) { UpdateShip(*this, ship); }
