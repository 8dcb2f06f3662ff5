// The stage-6 boss: a body with a core, a gun, an arm with a launcher and two
// limbs. The core runs a fixed cycle of 1880 updates and writes the body's
// phase word every update; the phase picks where the body keeps itself and
// what the core, the gun and the arm start. The body stands still while the
// gun attacks. Losing the arm changes the late phase, and a core below a
// quarter of its hit points adds a last one; the arm's wreck rides on the
// body until the boss is beaten. Also the invisible missile controller of
// the twin mid-boss section, which launches torpedoes between the twins.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "bosses/boss_lifecycle.h"
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/rules.h"
#include "core/spawn.h"

namespace {

constexpr auto& Fire = FireBossBullet;

constexpr int32_t CoreSlot = 0;
constexpr int32_t ArmSlot = 2;

constexpr BossBodyConstants Body = {0, 1, 46, 512};

constexpr BossPartEntry Parts[] = {
    {3, 5, 62, -25, 0},  // limb
    {0, 2, 0, 0, 1},     // core
    {4, 6, 58, 77, 0},   // limb, bobbing diagonally
    {2, 4, 0, 0, 1},     // arm with the launcher
    {1, 3, 0, -10, 0},   // gun
};

constexpr BossPartConstants Core = {
    24000, {{16, 25, -23, -15}, {10, 31, 1, 21}, {40, 20, 53, 64}}, 100, 0, 1, 9, {}};
constexpr BossPartConstants Gun = {24000, {{24, 24, 0, 0}}, 98, 0, 1, 9, {{3, 0, 512, 6, 4}}};
constexpr BossPartConstants Arm = {
    12000, {{10, 10, -114, 24}, {15, 15, -78, 24}, {23, 23, -34, 24}}, 100, -12000, 8, 9, {}};
constexpr BossPartConstants Limb = {24000, {{24, 24, 0, 0}}, 98, 0, 1, 9, {}};

// The phase word (body work6), written by the core from its cycle.
enum Phase : int32_t {
  Closing = 0,    // 440 px ahead of the player; nothing starts
  Streams = 1,    // just below the player's height: streams, sweeps, fans
  Shells = 2,     // above the player's height: single shots, crosses, fans, the arm's shells
  Mines = 3,      // the arm is gone: 380 px ahead, mine fans besides
  LastStand = 4,  // and the core is low: straight at the player, mine fans only
};
constexpr int32_t CycleLength = 1880;

int32_t PhaseAt(int32_t h, bool armGone, bool coreLow) {
  if (h >= 181 && h <= 779) return Streams;
  if (h > 930) {
    if (!armGone) return Shells;
    return coreLow ? LastStand : Mines;
  }
  return Closing;
}

// --- the gun's scratch words, in the fields of two undrawn sub-sprites ---------------

int32_t& FanLength(GameObject* g) { return g->subSpriteAngle[1]; }       // A1
int32_t& FanDirection(GameObject* g) { return g->subSpriteOffsetX[1]; }  // X1, +1 or -1
int32_t& SpinDirection(GameObject* g) { return g->subSpriteOffsetX[2]; } // X2, +1 or -1
int32_t& SweepOffset(GameObject* g) { return g->subSpriteOffsetY[2]; }   // Y2

void StartGunFan(GameObject* g) {
  g->work3 = 1;
  g->work4 = 512;
  FanDirection(g) = -FanDirection(g);
  FanLength(g) = 256;
}

// A widening double sweep: two lines opening away from the aim, 96 updates.
void RunGunSweep(BossManager& m, GameObject* g, int32_t px, int32_t py, int32_t aim) {
  if (g->age % FireIntervalD(16) == 0) {
    const int32_t y2 = SweepOffset(g);
    Fire(m, RotatedOffsetX(px, 0, -10, aim), RotatedOffsetY(py, 0, -10, aim), 2000,
         aim + 128 + y2, 34, 1000, 0);
    Fire(m, RotatedOffsetX(px, 0, 10, aim), RotatedOffsetY(py, 0, 10, aim), 2000, aim - 128 - y2,
         34, 1512, 0);
  }
  SweepOffset(g) += 4;
  if (SweepOffset(g) >= 384) g->work2 = 0;
}

// A spinning cross, one full turn in 128 updates.
void RunGunCross(BossManager& m, GameObject* g, int32_t px, int32_t py, int32_t& aim) {
  if (g->age % FireIntervalD(16) == 0) {
    struct Arm {
      int32_t dx, dy, turn;
    };
    static constexpr Arm Arms[4] = {{-10, 0, 0}, {10, 0, 512}, {0, -10, 256}, {0, 10, 768}};
    const int count = HardBranch() ? 4 : 2;
    for (int i = 0; i < count; ++i) {
      const Arm& a = Arms[i];
      Fire(m, RotatedOffsetX(px, a.dx, a.dy, aim), RotatedOffsetY(py, a.dx, a.dy, aim), 2000,
           aim + a.turn, 35, 0, 0);
    }
  }
  aim = WrapAngle(aim + 8 * SpinDirection(g));
  SweepOffset(g) += 8 * SpinDirection(g);
  if (std::abs(SweepOffset(g)) >= 1024) g->work5 = 0;
}

// A rotating fan of fast bullets that carry a shrinking length, 32 updates.
void RunGunFan(BossManager& m, GameObject* g, int32_t px, int32_t py) {
  if (g->age % FireIntervalC(6) == 0) Fire(m, px, py, 5000, g->work4, 33, FanLength(g) + 10016, 0);
  g->work4 = WrapAngle(g->work4 + 32 * FanDirection(g));
  g->work3 += 32;
  if (g->work3 >= 1024) g->work3 = 0;
  FanLength(g) -= 8;
  if (FanLength(g) <= 0) g->work3 = 0;
}

}  // namespace

void BossManager::UpdateBossBodyStage6(GameObject* body) {
  switch (body->state) {
    case 1:
      StartBossBody(*this, body, Body, Parts, static_cast<int>(std::size(Parts)));
      break;
    case 2:
      if (ActivateBossObject(body)) {
        const int32_t phase = body->work6;
        if (body->work0 == 0) {
          StepBossEntry(body);
        } else {
          const int32_t ahead = phase == Mines ? 380 : phase == LastStand ? 0 : 440;
          const int32_t lift = phase == Streams ? 1 : phase == Shells ? -27 : 0;
          const int32_t tx = ClampBossValue(player->posX + ahead * Px, -320 * Px, 220 * Px);
          const int32_t ty = ClampBossValue(player->posY + lift * Px, -224 * Px, 224 * Px);
          SteerBossBody(body, tx, ty, 18, 6, body->work5 > 0);  // held while the gun attacks
        }
        body->velX = CosTable[body->heading] * body->speed;
        body->velY = SinTable[body->heading] * body->speed;
        if (phase == LastStand) body->velY /= 2;
        MoveBossBody(body);
      }
      CheckBossCore(body, CoreSlot);
      break;
    case 3:
      UpdateBossBodyDeath(*this, body, Stage1BossBurst);
      break;
    case 4:
      UpdateBossBodyWreck(body);
      break;
    default:
      break;
  }
}

void BossManager::UpdateBossCoreStage6(GameObject* core) {
  if (core->state == 1) {
    InitBossPart(core, Core);
    core->work0 = -2048;
    core->work1 = 128;
    core->work5 = 1;
    return;
  }
  if (core->state != 2) {
    UpdateBossCoreDeath(*this, core);
    return;
  }
  if (!ActivateBossObject(core)) return;
  GameObject* body = core->parent;
  StepBossBob(core);
  const int32_t startX = core->posX, startY = core->posY;
  FollowBossBody(core, core->work0);
  core->age = StepBossCounter(core->age);
  if (core->age % 4 == 0) core->animFrame = (core->animFrame + 1) % 4;

  // The cycle writes the phase every update, from the core's own age.
  const int32_t phase = PhaseAt(core->age % CycleLength, body->partTable[ArmSlot] <= 0,
                                core->hitPoints < core->maxHitPoints / 4);
  body->work6 = phase;

  if (phase == Streams && core->age % FireIntervalD(100) == 0 && core->work2 == 0) core->work2 = 1;
  if ((phase == Shells || phase == Mines) && core->age % FireIntervalD(160) == 0 &&
      core->work3 == 0) {
    core->work3 = 1;
  }
  if (core->work4 == 0 && ((phase == Mines && core->age % FireIntervalD(200) == 0) ||
                           (phase == LastStand && core->age % FireIntervalD(160) == 0))) {
    core->work4 = 1;
    core->work5 = -core->work5;
  }

  if (core->work2 > 0 && core->age % FireIntervalC(12) == 0) {  // a stream of three
    Fire(*this, startX - 43 * Px, startY + 1 * Px, 3000, 512, 38, -1, 1);
    core->work2 += 1;
    if (core->work2 > 3) core->work2 = 0;
  }
  if (core->work3 > 0 && core->age % FireIntervalC(8) == 0) {  // a single shot
    Fire(*this, startX - 39 * Px, startY - 26 * Px, 3000, 512, 36, -1, 1);
    core->work3 += 1;
    if (core->work3 > 1) core->work3 = 0;
  }
  if (core->work4 > 0 && core->age % FireIntervalC(16) == 0) {
    // A fan of three mines, from one side or the other in turn.
    const int32_t step = 89 * (core->work4 - 1);
    const int32_t angle = core->work5 < 1 ? WrapAngle(90 - step) : WrapAngle(935 + step);
    SpawnEnemy(31, enemyList, startX + 16 * Px, startY - 12 * Px, angle);
    core->work4 += 1;
    if (core->work4 > 3) core->work4 = 0;
  }
}

void BossManager::UpdateKind3Stage6(GameObject* gun) {
  switch (gun->state) {
    case 1:
      InitBossPart(gun, Gun);
      gun->work1 = -128;
      FanDirection(gun) = 1;
      SpinDirection(gun) = 1;
      return;
    case 2:
      break;
    default:
      UpdateBossPartDeath(*this, gun);
      return;
  }
  if (!ActivateBossObject(gun)) return;
  GameObject* body = gun->parent;
  StepBossBob(gun);
  FollowBossBody(gun, gun->work0);
  gun->age = StepBossCounter(gun->age);
  const int32_t px = gun->posX + 6 * Px, py = gun->posY + 4 * Px;
  int32_t aim = gun->subSpriteAngle[0];
  const int32_t phase = body->work6;

  if (phase == Streams) {
    if (gun->age % FireIntervalD(320) == 0 && gun->work2 == 0) {
      gun->work2 = 1;
      SweepOffset(gun) = 0;
    }
    if (gun->age % FireIntervalD(480) == FireIntervalD(80) && gun->work3 == 0) StartGunFan(gun);
    if (gun->work2 < 1) {
      aim = TurnToward(DirectionTo(px, py, player->posX, player->posY), aim, 8);
    }
  } else if (phase == Shells || phase == Mines) {
    if (gun->age % FireIntervalD(320) == 0 && gun->work5 == 0) {
      gun->work5 = 1;
      SpinDirection(gun) = -SpinDirection(gun);
      SweepOffset(gun) = 0;
    }
    if (gun->age % FireIntervalD(640) == FireIntervalD(80) && gun->work3 == 0) StartGunFan(gun);
    if (gun->work5 < 1) aim = TurnToward(512, aim, 8);
  }

  // Any running attack holds the body still.
  body->work5 = 0;
  if (gun->work2 > 0) {
    body->work5 = 1;
    RunGunSweep(*this, gun, px, py, aim);
  }
  if (gun->work5 > 0) {
    body->work5 = 1;
    RunGunCross(*this, gun, px, py, aim);
  }
  if (gun->work3 > 0) {
    body->work5 = 1;
    RunGunFan(*this, gun, px, py);
  }
  gun->subSpriteAngle[0] = aim;
}

void BossManager::UpdateKind4Stage6(GameObject* arm) {
  GameObject* body = HasBody(arm) ? arm->parent : nullptr;
  // The arm bobs 4 px and rides on the body, also as a wreck; work5 is its
  // recoil to the right.
  auto follow = [&] {
    arm->posX = arm->parent->posX + arm->anchorX + arm->work5;
    arm->posY = arm->parent->posY + arm->anchorY + arm->work0;
  };
  auto bobAndFollow = [&] {
    StepBossBob(arm, 4096, -4095);
    follow();
  };
  switch (arm->state) {
    case 1:
      InitBossPart(arm, Arm);
      arm->work1 = -256;
      arm->angle = 384;
      return;
    case 2: {
      arm->work5 = std::max(arm->work5 - 1024, 0);
      if (!ActivateBossObject(arm)) return;
      StepBossBob(arm, 4096, -4095);
      const int32_t startX = arm->posX, startY = arm->posY;
      follow();
      arm->age = StepBossCounter(arm->age);
      if (body != nullptr && body->work6 == Shells) {
        // It swings level and launches a slowing shell every 80 frames.
        arm->angle = std::min(arm->angle + 8, 512);
        if (arm->angle == 512 && arm->age % FireIntervalC(80) == 0) {
          SpawnEnemy(30, enemyList, startX - 141 * Px, startY + 24 * Px, 512);
          arm->work5 = 8192;
        }
      } else {
        arm->angle = std::max(arm->angle - 4, 384);
      }
      return;
    }
    case 3:
      bobAndFollow();
      if (body != nullptr) body->partTable[ArmSlot] = 0;
      SpawnExplosion(debrisList, arm->posX - 20 * Px, arm->posY, 20, 0, 3, 0, 8);
      arm->collidable += 1;
      arm->animFrame = 1;     // the wreck
      arm->scalePercent = 98;  // no longer shot or touched
      if (arm->collidable >= 2) {
        SpawnExplosion(debrisList, arm->posX - 50 * Px, arm->posY, 20, 10, 102, 2, 2);
        SpawnExplosion(debrisList, arm->posX - 80 * Px, arm->posY, 20, 10, 102, 2, 2);
        arm->state = 4;
      }
      return;
    case 4:
      bobAndFollow();
      if (BossStatus == 0) arm->state = 0;
      return;
    default:
      return;
  }
}

void BossManager::UpdateKind5Stage6(GameObject* limb) {
  switch (limb->state) {
    case 1:
      InitBossPart(limb, Limb);
      return;
    case 2:
      if (!ActivateBossObject(limb)) return;
      FollowBossBody(limb);
      limb->age = StepBossCounter(limb->age);
      if (limb->age % 4 == 0) limb->animFrame = (limb->animFrame + 1) % 4;
      return;
    default:
      UpdateBossPartDeath(*this, limb);
      return;
  }
}

void BossManager::UpdateKind6Stage6(GameObject* limb) {
  switch (limb->state) {
    case 1:
      InitBossPart(limb, Limb);
      limb->work0 = 2048;
      limb->work1 = 64;
      return;
    case 2:
      if (!ActivateBossObject(limb)) return;
      StepBossBob(limb);  // diagonally: half as far across as up and down
      limb->posX = limb->parent->posX + limb->anchorX + limb->work0 / 2;
      limb->posY = limb->parent->posY + limb->anchorY + limb->work0;
      limb->age = StepBossCounter(limb->age);
      return;
    default:
      UpdateBossPartDeath(*this, limb);
      return;
  }
}

void BossManager::UpdateKind17Stage6(GameObject* c) {
  switch (c->state) {
    case 1:
      c->hitPoints = c->maxHitPoints = 600;
      c->hitHalfWidth[0] = c->hitHalfHeight[0] = 14;
      c->hitOffsetX[0] = c->hitOffsetY[0] = 0;
      c->scalePercent = 98;  // never seen, never hit
      c->scoreValue = 0;
      c->scoreMultiplier = 1;
      c->subSpriteOffsetX[0] = 13;  // the draw offset, px
      c->subSpriteOffsetY[0] = 18;
      c->spawnDelay = 0;
      c->velX = c->velY = 0;
      c->age = c->collidable = 0;
      c->state = 2;
      return;
    case 2: {
      const bool active = ActivateBossObject(c);
      c->age = StepBossCounter(c->age);
      // Torpedoes at the player's height, but never within 60 px of a twin's
      // side while that twin holds its band; twice as often once one is gone.
      const int32_t low = BandTimers[0] > 0 ? -60 : -224;
      const int32_t high = BandTimers[4] > 0 ? 60 : 224;
      const int32_t y = ClampBossValue(player->posY, low * Px, high * Px);
      const int32_t period = BandTimers[0] > 0 && BandTimers[4] > 0 ? 160 : 80;
      if (active && c->age % FireIntervalC(period) == 0) {
        SpawnEnemy(28, enemyList, 380 * Px, y, 1);
      }
      if (MidBossOver == 1) c->state = 0;
      return;
    }
    default:
      return;
  }
}
