// The stage-2 boss: a body that drops in from above the field and keeps
// about 400 px ahead of the player, with seven parts. A multi-gun drives an
// attack cycle (the body's work5: 1, 2, 3, 1, ...) in which a gun, a missile
// launcher and the core take their turns. Below a third of its hit points
// the core transforms (the body's work6: 1, then 2 and 3): the gun, the
// launcher and the multi-gun die, the arms are shown, the long cannon can be
// shot, and the core comes back in a new shape with a new attack.
#include <iterator>

#include "bosses/boss_lifecycle.h"
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"

namespace {

constexpr int32_t CoreSlot = 1;
constexpr int32_t LongCannonSlot = 3;

constexpr BossBodyConstants Body = {0, 0, 50, 192};  // enters down and to the right

constexpr BossPartEntry Parts[] = {
    {0, 3, -22, 75, 1},   // arm
    {1, 2, 0, 0, 1},      // core
    {2, 4, -48, 75, 1},   // arm
    {3, 5, -3, -4, 1},    // long cannon
    {4, 6, -24, -91, 1},  // gun
    {5, 7, 80, -73, 1},   // missile launcher
    {5, 8, 20, -17, 1},   // multi-gun (the launcher's slot)
};

constexpr BossHitBox Circle48 = {48, 48, 0, 0};

constexpr BossPartConstants Core = {
    24000, {{73, 73, 22, -14}}, 100, 0, 1, 9, {{2, 0, 512, -23, 22}, {0, 4, 512, 62, 72}}};
// The arms are hidden (sub-sprite kind 0) until the transformation.
constexpr BossPartConstants Arm = {
    24000, {Circle48}, 98, 0, 1, 9, {{0, 0, 512, 0, 21}, {0, 1, 512, 0, 77}}};
// Drawn only until the transformation; then it can be shot and pays.
constexpr BossPartConstants LongCannon = {
    12000, {{12, 12, -158, 21}, {12, 12, -126, 21}, {24, 24, -87, 33}}, 98, -12000, 1, 9, {}};
constexpr BossPartConstants Gun = {24000, {Circle48}, 98, 0, 1, 9, {}};

// The body's phase words.
int32_t AttackPhase(const GameObject* body) { return body->work5; }
int32_t Transformation(const GameObject* body) { return body->work6; }

void Fire(BossManager& m, int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t kind,
          int32_t aimed) {
  FireBossBullet(m, x, y, speed, angle, kind, 0, aimed);
}

// A shot held 22 px left of and below the core, moving with it.
void FireAttached(BossManager& m, GameObject* core, int32_t speed, int32_t angle, int32_t kind) {
  SpawnAttachedBullet(m.player, m.enemyBulletList, -22 * Px, 22 * Px, speed, WrapAngle(angle),
                      kind, 1, 0, core);
}

int32_t MoveToward(int32_t value, int32_t target, int32_t step) {
  if (value < target) return value + step > target ? target : value + step;
  if (value > target) return value - step < target ? target : value - step;
  return value;
}

// Hatches open and close one frame every third update.
void StepHatch(GameObject* part, bool open) {
  if (part->age % 3 != 0) return;
  part->animFrame = MoveToward(part->animFrame, open ? 3 : 0, 1);
}

// One burst of four explosions at random offsets, each pair drawn y first.
void Burst(BossManager& m, GameObject* body) {
  struct Spread {
    int32_t xMod, xBase, yMod, yBase, debrisKind, centreKind;
  };
  static constexpr Spread Spreads[4] = {
      {522, -261, 144, -117, 101, 0},
      {522, -261, 144, -117, 102, 1},
      {320, -160, 160, 1, 101, 0},
      {320, -160, 160, 1, 102, 1},
  };
  for (const Spread& s : Spreads) {
    const int32_t ry = Random();
    const int32_t rx = Random();
    SpawnExplosion(m.debrisList, body->posX + (rx % s.xMod + s.xBase) * Px,
                   body->posY + (ry % s.yMod + s.yBase) * Px, 20, 10, s.debrisKind, s.centreKind,
                   2);
  }
}

// --- the core ---------------------------------------------------------------------

// Sub-sprite 0 steps 0..3 every fourth tick, sub-sprite 1 4..7 every second.
void StepCoreFrames(GameObject* core, int32_t tick) {
  if (tick % 4 == 0) core->subSpriteFrame[0] = (core->subSpriteFrame[0] + 1) % 4;
  if (tick % 2 == 0) {
    core->subSpriteFrame[1] += 1;
    if (core->subSpriteFrame[1] > 7) core->subSpriteFrame[1] = 4;
  }
}

// A quarter turn in 16 frames, held for 40, snapped back; then frames 1 to 7
// of the new shape, every fourth frame. Intangible all the while.
void Transform(GameObject* core, GameObject* body) {
  if (core->animFrame == 0) {
    core->angle -= 16;
    if (core->angle <= 256) {
      core->angle = 256;
      core->work0 += 1;
      if (core->work0 > 40) {
        core->angle = 512;
        core->animFrame = 1;
      }
    }
  }
  if (core->animFrame < 1 || core->animFrame > 6) return;
  if (core->age % 4 == 0) core->animFrame += 1;
  if (core->animFrame <= 6) return;
  body->work5 = 1;
  body->work6 = 2;
  core->scalePercent = 100;
  core->animFrame = 7;
  core->subSpriteKind[1] = 2;
  static constexpr BossHitBox NewShape[3] = {{70, 70, 26, 10}, {10, 47, -44, 129},
                                             {12, 23, -63, 162}};
  for (int k = 0; k < 3; ++k) {
    core->hitHalfWidth[k] = NewShape[k].halfWidth;
    core->hitHalfHeight[k] = NewShape[k].halfHeight;
    core->hitOffsetX[k] = NewShape[k].offsetX;
    core->hitOffsetY[k] = NewShape[k].offsetY;
  }
}

// Before the transformation: energy balls in phase 2, the long beam in phase 3.
void AttackUntransformed(BossManager& m, GameObject* core, const GameObject* body) {
  switch (AttackPhase(body)) {
    case 2:
      if (core->age % FireIntervalD(80) == 0) {
        core->work2 += 1;
        if (core->work2 >= 2) {
          if (!HardBranch()) {
            FireAttached(m, core, 3600, 512, 31);
          } else if (core->work2 % 2 == 1) {
            for (const int32_t a : {416, 512, 608}) FireAttached(m, core, 1600, a, 31);
          } else {
            // These volleys also asked for two shots of a kind no bullet
            // behaviour serves and no picture shows; they are left out.
            for (const int32_t a : {464, 560}) FireAttached(m, core, 1600, a, 31);
          }
        }
      }
      core->work1 = 0;
      break;
    case 3:
      core->work1 += 1;
      if (core->work1 == 40) FireAttached(m, core, 4800, 512, 32);
      break;
    default:
      core->work1 = 0;
      core->work2 = 0;
      break;
  }
  // Where the transformed attack's pairs start to open from (s) and by how much.
  core->subSpriteFrame[2] = 0;
  core->subSpriteFrame[3] = 12;
}

void FireTransformedVolley(BossManager& m, const GameObject* core, int32_t volley) {
  const int32_t tx = core->posX + 61 * Px, ty = core->posY;
  const int32_t ux = tx, uy = core->posY - 22 * Px;
  if (HardBranch()) {
    static constexpr int32_t E[4] = {576, 512, 576, 512};
    static constexpr int32_t D[4] = {704, 640, 576, 640};
    Fire(m, tx, core->posY - 11 * Px, 5200, E[volley], 34, 1);
    Fire(m, ux, uy, 5800, D[volley], 33, 1);
    Fire(m, tx, ty, 5800, D[volley] - 256, 33, 1);
    return;
  }
  const int32_t s = core->subSpriteFrame[2];
  if (volley % 2 == 0) {
    for (const int32_t a : {512, 464, 560}) {
      Fire(m, ux, uy, 2400, a - s, 2, 1);
      Fire(m, tx, ty, 2400, a + s, 2, 1);
    }
  } else {
    for (const int32_t a : {488, 536}) {
      Fire(m, ux, uy, 2400, a - s, 2, 1);
      Fire(m, tx, ty, 2400, a + s, 2, 1);
    }
  }
}

// Transformed: quiet for 300 updates, then five volleys and three quiet
// beats per round, at a period that shrinks by one every 60 frames.
void AttackTransformed(BossManager& m, GameObject* core, const GameObject* body) {
  core->work5 += 1;
  if (core->work5 <= 300) {
    core->work4 = 24;
    return;
  }
  const int32_t period = body->partTable[LongCannonSlot] > 0 ? core->work4 * 2 : core->work4;
  if (core->age % FireIntervalB(period) == 0) {
    if (core->work3 < 5) {
      FireTransformedVolley(m, core, core->work3 % 4);
      if (!HardBranch()) {
        // The pairs open and close.
        int32_t& s = core->subSpriteFrame[2];
        int32_t& step = core->subSpriteFrame[3];
        s += step;
        if (s < 1 && step < 0) step = -step;
        if (s > 95 && step > 0) step = -step;
      }
    }
    core->work3 += 1;
    if (core->work3 > 7) core->work3 = 0;
  }
  if (core->age % 60 == 0 && core->work4 > 12) core->work4 -= 1;
}

// --- the multi-gun: it aims and fires from where it was at the update's start ---

int32_t MultiGunBulletKind(const GameObject* gun) {
  return gun->work5 == 1 && HardBranch() ? 4 : 28;
}

void ClearMultiGun(GameObject* gun) {
  gun->work0 = gun->work1 = gun->work2 = gun->work3 = gun->work4 = 0;
}

// Phase 1: a stream turned once round the circle from the aimed direction;
// at the third start the hatch shuts and phase 2 begins. The hatch is work6.
void MultiGunPhase1(BossManager& m, GameObject* gun, GameObject* body, int32_t sx, int32_t sy) {
  const int32_t every = HardBranch() ? 64 : 80;
  if (Transformation(body) == 0 && gun->age % every == 0 && gun->work0 == 0) {
    gun->work0 = 1;
    gun->work2 = 0;
    gun->work3 += 1;
    gun->work5 = gun->work5 == 0 ? 1 : 0;
    gun->work4 = DirectionTo(sx, sy, m.player->posX, m.player->posY);
  }
  if (gun->work3 > 2) {
    if (gun->age % 3 == 0) gun->work6 -= 1;
    if (gun->work6 <= 0) {
      gun->work6 = 0;
      ClearMultiGun(gun);
      body->work5 = 2;
    }
  }
  if (gun->work0 == 1 && gun->work3 >= 1) {
    if (gun->age % 3 == 0 && gun->work6 < 3) gun->work6 += 1;
    if (gun->work6 == 3) {
      const int32_t g = MultiGunBulletKind(gun);
      const int32_t a = gun->work2 + gun->work4;
      if (gun->age % FireIntervalD(4) == 0 && gun->work2 < 1024 && Difficulty != 0) {
        Fire(m, sx, sy, 4000, a, g, 1);
        if (g == 28 && Difficulty == 1) {
          Fire(m, sx, sy, 3200, a - 18, g, 1);
          Fire(m, sx, sy, 3200, a + 18, g, 1);
        }
      }
      gun->work2 += 48;
      if (gun->work2 > 1280) {
        gun->work2 = 0;
        gun->work0 = 0;
      }
    }
  } else if (gun->age % 3 == 0 && gun->work6 > 0) {
    gun->work6 -= 1;
  }
  if (Difficulty != 0) gun->animFrame = gun->work6;  // on EASY the hatch stays shut
}

// Phases 2 and 3, counted in work3: attacks from 181 frames on, phase 3 above
// 400 (no new attacks), back to phase 1 above 720 once idle.
void MultiGunPhases2And3(BossManager& m, GameObject* gun, GameObject* body, int32_t sx,
                         int32_t sy) {
  const int32_t every = HardBranch() ? 80 : 100;
  gun->work3 += 1;
  if (Transformation(body) == 0 && gun->age % every == 0 && gun->work0 == 0) {
    gun->work0 = 1;
    gun->work2 = 0;
    gun->work4 = DirectionTo(sx, sy, m.player->posX, m.player->posY);
    if (gun->work3 <= 180 || AttackPhase(body) == 3) {
      gun->work0 = 0;
    } else {
      gun->work5 = gun->work5 == 0 ? 1 : 0;
    }
  }
  if (gun->work0 <= 0) {
    StepHatch(gun, false);
  } else {
    StepHatch(gun, true);
    if (gun->animFrame == 3) {
      const int32_t g = MultiGunBulletKind(gun);
      const int32_t a = gun->work2 + gun->work4;
      if (gun->age % FireIntervalD(5) == 0 && gun->work2 < 1024) {
        Fire(m, sx, sy, 4000, a, g, 1);
        if (g == 28 && Difficulty <= 1) {
          Fire(m, sx, sy, 3200, a - 10, g, 1);
          Fire(m, sx, sy, 3200, a + 10, g, 1);
        }
      }
      gun->work2 += 24;
      if (gun->work2 > 1280) {
        gun->work2 = 0;
        gun->work0 = 0;
      }
    }
  }
  if (gun->work3 > 400) body->work5 = 3;
  if (gun->work3 > 720 && gun->work0 == 0) {
    ClearMultiGun(gun);
    body->work5 = 1;
  }
}

}  // namespace

void BossManager::UpdateBossBodyStage2(GameObject* body) {
  switch (body->state) {
    case 1:
      StartBossBody(*this, body, Body, Parts, static_cast<int>(std::size(Parts)));
      break;
    case 2:
      if (body->work6 == 2) body->work6 = 3;
      if (ActivateBossObject(body)) {
        if (body->work0 == 0) {
          StepBossEntry(body);
          if (body->work0 == 1) body->work5 = 1;  // arrived: the attacks begin
        } else {
          const int32_t right = Transformation(body) > 1 ? 237 : 212;
          const int32_t tx = ClampBossValue(player->posX + 400 * Px, -220 * Px, right * Px);
          const int32_t ty = ClampBossValue(player->posY - 22 * Px, -220 * Px, 220 * Px);
          SteerBossBody(body, tx, ty, 20, 5, false);
        }
        const int32_t h = WrapAngle(body->heading);
        body->velX = CosTable[h] * body->speed;
        body->velY = SinTable[h] * body->speed;
        // The attack phase sets how quickly it follows the player's height.
        switch (AttackPhase(body)) {
          case 1: body->velY /= 3; break;
          case 2: body->velY *= 2; break;
          case 3: body->velY /= 4; break;
          default: break;
        }
        MoveBossBody(body);
        if (body->work0 == 1 && body->posX > 290 * Px) body->posX = 290 * Px;
      }
      CheckBossCore(body, CoreSlot);
      break;
    case 3:
      UpdateBossBodyDeath(*this, body, Burst);
      break;
    case 4:
      UpdateBossBodyWreck(body);
      break;
    default:
      break;
  }
  SpawnBossSmoke(*this, body, LongCannonSlot, -3, -4);
}

void BossManager::UpdateBossCoreStage2(GameObject* core) {
  if (core->state == 1) {
    InitBossPart(core, Core);
    return;
  }
  if (core->state != 2) {
    UpdateBossCoreDeath(*this, core);
    StepCoreFrames(core, core->collidable);
    return;
  }
  GameObject* body = core->parent;
  if (body == &RemovedParent) return;  // nothing may be written into the stand-in
  if (Transformation(body) == 0 && core->hitPoints < core->maxHitPoints / 3) {
    SpawnExplosion(debrisList, core->posX, core->posY, 20, 0, 3, 1, 8);
    body->work6 = 1;
    body->work5 = 1;
    core->subSpriteKind[0] = 0;
    core->work3 = 0;
    core->scalePercent = 98;  // shots pass through while it changes
  }
  if (Transformation(body) == 1) Transform(core, body);
  if (!ActivateBossObject(core)) return;
  FollowBossBody(core);
  core->age = StepBossCounter(core->age);
  StepCoreFrames(core, core->age);
  if (core->animFrame == 0) {
    AttackUntransformed(*this, core, body);
  } else if (core->animFrame == 7) {
    AttackTransformed(*this, core, body);
  }
}

// The arms: hidden until the transformation, then shown, bobbing below the body.
void BossManager::UpdateKind3Stage2(GameObject* arm) {
  switch (arm->state) {
    case 1:
      InitBossPart(arm, Arm);
      arm->work0 = -2048;
      arm->work1 = 128;
      arm->work2 = 21 * Px;
      arm->work3 = 77 * Px;
      return;
    case 2:
      break;
    default:
      UpdateBossPartDeath(*this, arm);
      return;
  }
  if (Transformation(arm->parent) > 1 && arm->animFrame == 0) {
    arm->animFrame = 1;
    arm->subSpriteKind[0] = arm->kind;
    arm->subSpriteKind[1] = arm->kind;
  }
  if (!ActivateBossObject(arm)) return;
  StepBossBob(arm);
  FollowBossBody(arm);
  arm->subSpriteOffsetY[0] = arm->work2 + arm->work0;
  arm->subSpriteOffsetY[1] = arm->work3 + 2 * arm->work0;
  arm->age = StepBossCounter(arm->age);
}

void BossManager::UpdateKind4Stage2(GameObject* arm) { UpdateKind3Stage2(arm); }

// The long cannon: from the transformation on it sweeps out, fires while it
// sweeps back across 384 units, and returns, every 128 frames, the other way
// each time.
void BossManager::UpdateKind5Stage2(GameObject* cannon) {
  switch (cannon->state) {
    case 1:
      InitBossPart(cannon, LongCannon);
      cannon->work0 = -1024;
      cannon->work1 = 64;
      return;
    case 2:
      break;
    default:
      UpdateBossPartDeath(*this, cannon);
      return;
  }
  const GameObject* body = cannon->parent;
  if (Transformation(body) > 1 && cannon->animFrame == 0) {
    cannon->animFrame = 1;
    cannon->scalePercent = 100;
    if (cannon->maxHitPoints >= 400) cannon->scoreMultiplier = 8;
  }
  if (!ActivateBossObject(cannon)) return;
  StepBossBob(cannon, 1024, -1023);
  cannon->work5 = cannon->work5 > 2 ? cannon->work5 - 2 : 0;  // the recoil, in px
  cannon->posX = body->posX + cannon->anchorX + RotatedOffsetX(0, cannon->work5, 0, cannon->angle);
  cannon->posY = body->posY + cannon->anchorY + RotatedOffsetY(0, cannon->work5, 0, cannon->angle) +
                 cannon->work0;
  cannon->age = StepBossCounter(cannon->age);

  if (cannon->animFrame == 1 && cannon->work2 == 0 && cannon->age % 128 == 0) {
    cannon->work2 = 1;
    cannon->work3 = cannon->work3 == 0 ? 1 : 0;
  }
  const bool up = cannon->work3 == 1;
  switch (cannon->work2) {
    case 1: {
      const int32_t out = up ? 320 : 704;
      cannon->angle = MoveToward(cannon->angle, out, 12);
      if (cannon->angle == out) cannon->work2 = 2;
      break;
    }
    case 2: {
      if (cannon->age % FireIntervalE(17) == 0) {
        Fire(*this, RotatedOffsetX(cannon->posX, -201, 17, cannon->angle),
             RotatedOffsetY(cannon->posY, -201, 17, cannon->angle), 4400, cannon->angle, 36, 0);
        cannon->work5 = 16;
      }
      const int32_t back = up ? 704 : 320;
      cannon->angle = MoveToward(cannon->angle, back, 4);
      if (cannon->angle == back) cannon->work2 = 3;
      break;
    }
    case 3:
      cannon->angle = MoveToward(cannon->angle, 512, 6);
      if (cannon->angle == 512) cannon->work2 = 0;
      break;
    default:
      break;
  }
}

// The gun: six volleys of three from its hatch, in phase 1.
void BossManager::UpdateKind6Stage2(GameObject* gun) {
  switch (gun->state) {
    case 1:
      InitBossPart(gun, Gun);
      return;
    case 2:
      break;
    default:
      UpdateBossPartDeath(*this, gun);
      return;
  }
  const GameObject* body = gun->parent;
  if (ActivateBossObject(gun)) {
    FollowBossBody(gun);
    gun->age = StepBossCounter(gun->age);
    if (AttackPhase(body) == 1 && Transformation(body) == 0 &&
        gun->age % FireIntervalA(100) == 0) {
      gun->work0 = 1;
      gun->work1 = 18;
    }
    StepHatch(gun, gun->work0 > 0);
    if (gun->animFrame == 3 && gun->age % FireIntervalD(12) == 0 && gun->work0 > 0 &&
        gun->work0 < 7) {
      const int32_t x = gun->posX, y = gun->posY, w = gun->work1;
      if (HardBranch()) {
        // Lobs, the farther the faster.
        Fire(*this, x - 4 * Px, y + 19 * Px, 3 * w, 512, 30, 1);
        Fire(*this, x + 4 * Px, y + 15 * Px, 2 * w, 512, 30, 1);
        Fire(*this, x + 12 * Px, y + 10 * Px, w, 512, 30, 1);
      } else {
        Fire(*this, x - 4 * Px, y + 19 * Px, 3300, w + 610, 37, 1);
        Fire(*this, x + 4 * Px, y + 15 * Px, 3300, w + 680, 37, 1);
        Fire(*this, x + 12 * Px, y + 10 * Px, 3300, w + 750, 37, 1);
      }
      gun->work1 -= 2;
      gun->work0 += 1;
      if (gun->work0 >= 7) gun->work0 = 0;
    }
  }
  if (Transformation(body) != 0) gun->state = 3;
}

// The missile launcher: in phase 3 it opens and launches three missiles that
// come back from the right at three heights.
void BossManager::UpdateKind7Stage2(GameObject* launcher) {
  switch (launcher->state) {
    case 1:
      InitBossPart(launcher, Gun);
      return;
    case 2:
      break;
    default:
      UpdateBossPartDeath(*this, launcher);
      return;
  }
  const GameObject* body = launcher->parent;
  if (ActivateBossObject(launcher)) {
    const int32_t sx = launcher->posX, sy = launcher->posY;
    FollowBossBody(launcher);
    launcher->age = StepBossCounter(launcher->age);
    launcher->work1 = AttackPhase(body) > 2 ? launcher->work1 + 1 : 0;
    if (AttackPhase(body) == 3 && Transformation(body) == 0 &&
        launcher->age % FireIntervalD(140) == 0) {
      launcher->work0 = launcher->work1 > 180 ? 0 : 1;
    }
    StepHatch(launcher, launcher->work0 > 0);
    if (launcher->animFrame == 3 && launcher->work0 > 0) {
      const int32_t w = launcher->work0;
      if (w == 9 || w == 13 || w == 17) {
        SpawnEnemy(28, enemyList, sx - 14 * Px, sy + 3 * Px, 894 + (w - 9) / 4);
      }
      launcher->work0 += 1;
      if (launcher->work0 > 28) launcher->work0 = 0;
    }
  }
  if (Transformation(body) != 0) launcher->state = 3;
}

void BossManager::UpdateKind8Stage2(GameObject* gun) {
  switch (gun->state) {
    case 1:
      InitBossPart(gun, Gun);
      return;
    case 2:
      break;
    default:
      UpdateBossPartDeath(*this, gun);
      return;
  }
  GameObject* body = gun->parent;
  if (body == &RemovedParent) return;  // nothing may be written into the stand-in
  if (ActivateBossObject(gun)) {
    const int32_t sx = gun->posX, sy = gun->posY;
    FollowBossBody(gun);
    gun->age = StepBossCounter(gun->age);
    const int32_t phase = AttackPhase(body);
    if (phase == 1) {
      MultiGunPhase1(*this, gun, body, sx, sy);
    } else if (phase == 2 || phase == 3) {
      MultiGunPhases2And3(*this, gun, body, sx, sy);
    }
  }
  if (Transformation(body) != 0) gun->state = 3;
}
