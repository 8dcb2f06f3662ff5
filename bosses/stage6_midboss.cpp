// Stage 6's mid-boss section: twin craft, one above and one below the
// centre line, each holding its spawn band. They fly in from the right, keep
// ahead of the player at their own height, fire a turret and a hatch, and
// leave to the left after 2400 updates. A twin is not a boss: no parts, no
// BossStatus, and its death cancels bullets for 4 frames at a time. When
// neither is left the boss manager ends the section.
#include <initializer_list>

#include "bosses/boss_lifecycle.h"
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/rules.h"
#include "core/spawn.h"

namespace {

// What tells the lower twin from the upper: the lower one is the upper one
// mirrored across the centre line, with its own gun.
struct TwinForm {
  int32_t kind;
  int32_t band;          // index into BandTimers
  int32_t side;          // -1 above the centre line, +1 below: mirrors the y offsets
  int32_t aheadPx;       // how far ahead of the player it keeps
  int32_t aimLo, aimHi;  // the turret's range, from straight left toward the centre line
  int32_t burstEvery;    // age between gun bursts
  int32_t hatchSweep;    // the hatch's sweep: start -128 x this, step 4 x this
};
constexpr TwinForm Upper{15, 0, -1, 380, 384, 512, 240, 1};
constexpr TwinForm Lower{16, 4, 1, 400, 512, 640, 200, -1};

constexpr int32_t TwinHitPoints = 10000;
constexpr int32_t TwinGiveUpAge = 2400;
constexpr int32_t TwinCancelFrames = 4;

void Fire(BossManager& m, int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t kind) {
  FireBossBullet(m, x, y, speed, angle, kind, 0, 0);
}

void SetBox(GameObject* r, int k, int32_t halfW, int32_t halfH, int32_t x, int32_t y) {
  r->hitHalfWidth[k] = halfW;
  r->hitHalfHeight[k] = halfH;
  r->hitOffsetX[k] = x;
  r->hitOffsetY[k] = y;
}

void SetSubSprite(GameObject* r, int k, int32_t kind, int32_t frame, int32_t dxPx, int32_t dyPx) {
  r->subSpriteKind[k] = kind;
  r->subSpriteFrame[k] = frame;
  r->subSpriteAngle[k] = 512;
  r->subSpriteOffsetX[k] = dxPx * Px;
  r->subSpriteOffsetY[k] = dyPx * Px;
}

void StartTwin(GameObject* t, const TwinForm& f) {
  const int32_t s = -f.side;  // the upper twin's offsets as given, the lower's mirrored
  t->hitPoints = t->maxHitPoints = TwinHitPoints;
  t->scalePercent = 100;
  t->scoreValue = TwinHitPoints;
  t->scoreMultiplier = 8;
  t->speed = 30;
  t->angle = t->heading = 512;
  t->work0 = t->work1 = t->work2 = t->work3 = t->work4 = t->work5 = 0;
  if (f.kind == Upper.kind) t->work6 = 0;  // the lower twin has no use for it
  t->itemDrop = 0;
  t->spawnDelay = 0;
  t->velX = t->velY = 0;
  t->age = t->fireTimer = t->collidable = 0;
  t->animCounter = t->animFrame = 0;
  SetBox(t, 0, 75, 75, 68, -5 * s);
  SetBox(t, 1, 185, 17, 12, -63 * s);
  SetBox(t, 2, 120, 15, 81, -35 * s);
  // The turret and the hatch face the centre line.
  SetSubSprite(t, 0, f.kind, 1, 12, 3 * s);     // gun turret
  SetSubSprite(t, 1, f.kind, 0, 0, 0);          // the hull
  SetSubSprite(t, 2, f.kind, 2, 126, 46 * s);   // hatch, closed
  t->state = 2;
}

// Entering, fighting, braking, leaving: the twin only ever moves across.
void MoveTwin(const BossManager& m, GameObject* t, const TwinForm& f) {
  const int32_t x0 = t->posX, y0 = t->posY;
  switch (t->work0) {
    case 0:  // it brakes once it is well inside the field
      if (x0 < 190 * Px) {
        if (t->age % 3 == 0) t->speed -= 1;
        if (t->speed < 1) {
          t->speed = 0;
          t->work0 = 1;
          t->heading = 0;
        }
      }
      break;
    case 1: {
      const int32_t tx = ClampBossValue(m.player->posX + f.aheadPx * Px, -220 * Px, 190 * Px);
      const int32_t ty = t->posY;
      if (t->age % 3 == 0) {
        const int32_t dist = Distance(x0 / Px, y0 / Px, tx / Px, ty / Px);
        const int32_t wanted = dist / 20 + 5;
        t->speed += t->speed < wanted ? 1 : (t->speed > wanted ? -1 : 0);
      }
      t->heading = TurnToward(DirectionTo(x0, y0, tx, ty), t->heading, 8);
      break;
    }
    case 2:
      if (t->age % 4 == 0) t->speed -= 1;
      if (t->speed < 1) {
        t->speed = 0;
        t->heading = 512;
        t->work0 = 3;
      }
      break;
    case 3:  // off to the left at up to 5 px a frame
      if (t->age % 4 == 0 && t->speed < 40) t->speed += 1;
      break;
    default:
      break;
  }
  if (t->age > TwinGiveUpAge && t->work0 < 2) t->work0 = 2;
  t->velX = CosTable[t->heading] * t->speed;
  t->posX += t->velX;
}

// The upper twin's gun: on EASY and NORMAL a double fan every third step of
// the burst, on HARD and INSANE alternating fans of three and four.
void FireUpperGun(BossManager& m, GameObject* t, int32_t mx, int32_t my, int32_t g) {
  if (HardBranch()) {
    if (t->work6 == 0) {
      for (const int32_t a : {g - 96, g, g + 96}) Fire(m, mx, my, 2000, a, 30);
    } else {
      for (const int32_t a : {g - 144, g - 48, g + 48, g + 144}) Fire(m, mx, my, 2000, a, 30);
    }
  } else if (t->work5 == 0) {
    struct Shot {
      int32_t turn, speed;
    };
    static constexpr Shot Shots[9] = {{-64, 2800},  {0, 3200},   {64, 2800},
                                      {-160, 1600}, {-96, 2000}, {-32, 1600},
                                      {32, 1600},   {96, 2000},  {160, 1600}};
    for (const Shot& s : Shots) Fire(m, mx, my, s.speed, g + s.turn, 30);
  }
  t->work6 ^= 1;
  t->work5 = (t->work5 + 1) % 3;
}

// The lower twin's gun: three bullets whose spread closes over the burst.
void FireLowerGun(BossManager& m, const GameObject* t, int32_t mx, int32_t my, int32_t g) {
  const int32_t s = HardBranch() ? t->work5 : t->work5 * 3 / 2;
  for (const int32_t a : {g - s, g, g + s}) Fire(m, mx, my, 2000, a, 31);
}

void RunGunBurst(BossManager& m, GameObject* t, const TwinForm& f, int32_t gx, int32_t gy) {
  const int32_t g = t->subSpriteAngle[0];
  if (t->age % FireIntervalD(24) == 0) {
    const int32_t mx = RotatedOffsetX(gx, -76, 0, g), my = RotatedOffsetY(gy, -76, 0, g);
    if (f.kind == Upper.kind) {
      FireUpperGun(m, t, mx, my, g);
    } else {
      FireLowerGun(m, t, mx, my, g);
    }
  }
  if (f.kind == Lower.kind) {
    t->work5 -= 2;
    if (t->work5 < 1) t->work1 = 161;
  }
  t->work1 += 1;
  if (t->work1 > 160) t->work1 = 0;
}

// The hatch opens, sweeps three-bullet lines across 256 angle units around
// the aim it took when it started, and closes again.
void RunHatch(BossManager& m, GameObject* t, const TwinForm& f, int32_t hx, int32_t hy) {
  int32_t& frame = t->subSpriteFrame[2];
  if (t->work2 < 1) {
    if (t->age % 4 == 0 && frame > 2) frame -= 1;
    return;
  }
  if (t->age % 4 == 0) frame += 1;
  if (frame > 4) {
    frame = 5;  // open
    if (t->age % FireIntervalB(14) == 0) {
      for (const int32_t speed : {2000, 2100, 2200}) {
        Fire(m, hx - 13 * Px, hy, speed, t->work3 + t->work4, 13);
      }
    }
    t->work4 += 4 * f.hatchSweep;
    if (t->work4 * f.hatchSweep > 127) t->work2 = 121;
  }
  t->work2 += 1;
  if (t->work2 > 120) t->work2 = 0;
}

void UpdateTwin(BossManager& m, GameObject* t, const TwinForm& f) {
  // The band is held whatever the state.
  BandTimers[f.band] = 8;
  switch (t->state) {
    case 1:
      StartTwin(t, f);
      return;
    case 2:
      break;
    case 3:
      UpdateMidBossDeath(m, t, TwinCancelFrames, 512 * f.side);
      return;
    case 4:
      t->state = 0;
      t->posY += 512 * f.side;
      return;
    default:
      return;
  }
  if (!ActivateBossObject(t)) return;
  MoveTwin(m, t, f);
  const int32_t gx = t->posX + t->subSpriteOffsetX[0], gy = t->posY + t->subSpriteOffsetY[0];
  const int32_t hx = t->posX + t->subSpriteOffsetX[2], hy = t->posY + t->subSpriteOffsetY[2];
  t->age = StepBossCounter(t->age);

  // The turret turns one unit an update; the lower one holds still in a burst.
  if (f.kind == Upper.kind || t->work1 < 1) {
    const int32_t d =
        ClampBossValue(DirectionTo(gx, gy, m.player->posX, m.player->posY), f.aimLo, f.aimHi);
    t->subSpriteAngle[0] = TurnToward(d, t->subSpriteAngle[0], 1);
  }
  if (t->work0 == 1) {
    if (t->age % f.burstEvery == 0) {
      t->work1 = 1;
      if (f.kind == Lower.kind) t->work5 = 160;
    }
    if (t->age % 160 == 0) {
      t->work2 = 1;
      t->work3 = DirectionTo(hx, hy, m.player->posX, m.player->posY);
      t->work4 = -128 * f.hatchSweep;
    }
  }
  if (t->work1 > 0) RunGunBurst(m, t, f, gx, gy);
  RunHatch(m, t, f, hx, hy);
}

}  // namespace

void BossManager::UpdateMidBossStage6Upper(GameObject* twin) { UpdateTwin(*this, twin, Upper); }

void BossManager::UpdateMidBossStage6Lower(GameObject* twin) { UpdateTwin(*this, twin, Lower); }
