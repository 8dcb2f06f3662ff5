// The stage-4 boss: a walking robot that wades in from the right and keeps
// ahead of the player. Its body and core drive a four-step boss phase that
// its four guns watch: hidden until the phase calls them, they swing or grow
// out, and shot down while the boss lives they go back into hiding, to come
// out once more when the last phase begins. While the swing-out arm gun
// stands in the first phase the body holds its height, the core keeps its
// hatch shut and one leg splashes in the water; otherwise the legs walk.
#include <algorithm>
#include <iterator>

#include "bosses/boss_lifecycle.h"
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/rules.h"
#include "core/spawn.h"

namespace {

constexpr auto& Fire = FireBossBullet;

// The boss phase in the body's work6; it only rises.
enum BossPhase : int32_t { Entry = 0, Follow = 1, Second = 2, Last = 3 };
// A gun's own phase in its work6.
enum GunPhase : int32_t { Hidden = 0, SwingingOut = 1, Deployed = 2, Aiming = 3 };
// A gun's deployment latch in its work2.
enum Latch : int32_t { Ready = 0, Used = 1, Never = 2 };

constexpr int32_t CoreSlot = 2;
constexpr int32_t ArmGunSlot = 6;  // the swing-out arm gun

constexpr BossBodyConstants Body = {0, 1, 37, 512};

constexpr BossPartEntry Parts[] = {
    {6, 5, 11, -9, 1},   // swing-out arm gun
    {0, 3, -1, 55, 0},   // leg that splashes
    {1, 8, 8, -23, 1},   // shoulder gun
    {2, 2, 0, 0, 1},     // core
    {3, 7, 49, -32, 1},  // shoulder gun
    {4, 4, 14, 55, 0},   // leg
    {5, 6, 28, -9, 1},   // arm gun
};

constexpr BossPartConstants Core = {24000, {{24, 58, 6, 26}}, 98, 0, 1, 9, {}};
constexpr BossPartConstants Leg3 = {24000, {{24, 24, 0, 0}}, 98, 0, 1, 9, {{3, 0, 512, 0, 35}}};
constexpr BossPartConstants Leg4 = {24000, {{24, 24, 0, 0}}, 98, 0, 1, 9, {{4, 0, 512, 0, 35}}};

struct GunForm {
  BossPartConstants part;
  int32_t bobStart, bobStep;
  int32_t startAngle;
  uint8_t triggers;  // bit n: deploys in boss phase n
  bool rearms;       // deploys once more when the last phase begins
  bool grows;        // a shoulder gun: grows from half size, lit when called
  bool slides;       // the arm gun: its barrel slides out; its hit points are never restored
};

constexpr uint8_t In(int phase) { return static_cast<uint8_t>(1u << phase); }

// clang-format off
constexpr GunForm SwingArmGun = {
    {8000, {{15, 15, -83, 5}, {15, 15, -59, 5}}, 98, -8000, 1, 9, {}},
    -4096, 128, 512, In(Follow) | In(Last), true, false, false};
constexpr GunForm ArmGun = {
    {12000, {{16, 16, -70, 14}, {16, 16, -35, 14}}, 98, -12000, 1, 9, {{6, 0, 513, -19, 30}}},
    -4096, 256, 512, In(Last), false, false, true};
constexpr GunForm RearShoulderGun = {
    {8000, {{11, 11, -53, -3}, {11, 11, -31, -3}}, 50, -8000, 1, 9, {}},
    -4096, 256, 256, In(Second) | In(Last), true, true, false};
constexpr GunForm FrontShoulderGun = {
    {8000, {{11, 11, -45, -3}, {11, 11, -23, -3}}, 50, -8000, 1, 9, {}},
    -2048, 64, 128, In(Follow) | In(Last), true, true, false};
// clang-format on

// The arm gun's slide offset (1/1024 px) lives in its second sub-sprite,
// which has no picture.
int32_t& SlideX(GameObject* g) { return g->subSpriteOffsetX[1]; }
int32_t& SlideY(GameObject* g) { return g->subSpriteOffsetY[1]; }

void StartGun(GameObject* g, const GunForm& f) {
  InitBossPart(g, f.part);
  g->work0 = f.bobStart;
  g->work1 = f.bobStep;
  g->angle = f.startAngle;
  if (f.slides) {
    // Retracted until it deploys: sub-sprite 0 at the slide offset less (34, -15) px.
    SlideX(g) = 15 * Px;
    SlideY(g) = 15 * Px;
  }
}

// Before the kind's own swing: re-arming for the last phase, then the
// deployment when the boss phase calls this gun.
void StepDeployment(GameObject* g, const GameObject* body, const GunForm& f) {
  if (f.rearms && body->work6 == Last && g->work6 == Hidden && g->work2 == Used) g->work2 = Ready;
  if ((f.triggers & In(body->work6)) == 0 || g->work6 != Hidden || g->work2 != Ready) return;
  if (!f.slides) g->hitPoints = 8000;
  g->work6 = SwingingOut;
  g->work2 = Used;
  if (f.grows) g->animFrame = 1;
  if (f.slides) {
    g->subSpriteAngle[0] = 513;
    SlideX(g) = 15 * Px;
    SlideY(g) = 15 * Px;
  }
}

// A gun's dying: the part death; then, while the boss lives, back into
// hiding instead of leaving (hit points stay spent until a deployment).
void UpdateGunDeath(BossManager& m, GameObject* g, const GunForm& f) {
  UpdateBossPartDeath(m, g);
  if (g->state != 4 || !HasBody(g) || g->parent->state >= 3) return;
  g->state = 2;
  g->collidable = 1;  // active again at once, so that it follows and can deploy
  g->work6 = Hidden;
  g->animFrame = 0;
  g->angle = f.startAngle;
  g->scalePercent = f.part.scalePercent;
  if (f.rearms && g->parent->work6 == Last) g->work2 = Never;
}

// States 1, 3 and 4 of a gun; true when the gun acts in state 2 this update.
bool GunActs(BossManager& m, GameObject* g, const GunForm& f) {
  switch (g->state) {
    case 1:
      StartGun(g, f);
      return false;
    case 2:
      return ActivateBossObject(g);
    default:
      UpdateGunDeath(m, g, f);
      return false;
  }
}

void WriteSlot(GameObject* g) {
  GameObject* body = g->parent;
  body->partTable[g->partSlot] = 0;
  if (g->scalePercent == 100) body->partTable[g->partSlot] = 1;
}

// Slots above 0 among all 20, with no minimum.
int32_t CountedParts(const GameObject* body) {
  int32_t n = 0;
  for (int i = 0; i < BossPartSlotCount; ++i) n += body->partTable[i] > 0 ? 1 : 0;
  return n;
}

int32_t GunPeriod(const GameObject* body) { return body->work6 == Last ? 1100 : 800; }

int32_t AimFrom(const BossManager& m, const GameObject* g) {
  return DirectionTo(g->posX, g->posY, m.player->posX, m.player->posY);
}

}  // namespace

void BossManager::UpdateBossBodyStage4(GameObject* body) {
  switch (body->state) {
    case 1:
      StartBossBody(*this, body, Body, Parts, static_cast<int>(std::size(Parts)));
      break;
    case 2:
      if (ActivateBossObject(body)) {
        if (body->work0 == 0) {
          StepBossEntry(body);
          if (body->work0 == 1) body->work6 = Follow;  // arrived: the fight begins
        } else {
          const int32_t tx = ClampBossValue(player->posX + 400 * Px, -220 * Px, 280 * Px);
          const int32_t ty = ClampBossValue(player->posY - 4 * Px, -220 * Px, 220 * Px);
          SteerBossBody(body, tx, ty, 18, 6, false);
        }
        body->velX = CosTable[body->heading] * body->speed;
        body->velY = SinTable[body->heading] * body->speed;
        body->posX += body->velX;
        // Walking: it moved up or down. While the swing-out arm gun stands in
        // the first phase it only wades sideways.
        body->work5 = 1;
        if (body->partTable[ArmGunSlot] > 0 && body->work6 == Follow) {
          body->work5 = 0;
        } else {
          body->posY += body->velY;
        }
        if (body->work6 == Entry) body->work5 = 0;
        body->age = StepBossCounter(body->age);
      }
      CheckBossCore(body, CoreSlot);
      break;
    case 3:
      UpdateBossBodyDeath(*this, body, Stage1BossBurst);
      break;
    case 4:
      body->state = 0;
      body->posX -= 512;  // the wreck settles back, not down
      break;
    default:
      break;
  }
}

void BossManager::UpdateBossCoreStage4(GameObject* core) {
  if (core->state == 1) {
    InitBossPart(core, Core);
    core->work0 = -2048;
    core->work1 = 64;
    return;
  }
  if (core->state != 2) {
    UpdateBossCoreDeath(*this, core);
    return;
  }
  if (!ActivateBossObject(core)) return;
  GameObject* body = core->parent;

  // 1. Bob, the start position, follow.
  StepBossBob(core);
  const int32_t startX = core->posX, startY = core->posY;
  FollowBossBody(core, core->work0);
  // 2. Shootable once the entry is over.
  if (body->work6 == Follow) core->scalePercent = 100;
  // 3. The core's hit points move the boss phase on (or time does).
  if ((core->hitPoints < core->maxHitPoints * 2 / 3 || core->age > 1600) && body->work6 < Second) {
    body->work6 = Second;
  }
  if (core->hitPoints < core->maxHitPoints / 3 && body->work6 < Last) body->work6 = Last;
  // 4. The hatch: shut while the swing-out arm gun stands, opening after 400
  // updates otherwise; open, it flickers between its last two pictures.
  if (core->age % 4 == 0) {
    if (body->partTable[ArmGunSlot] == 1) {
      core->animFrame = std::max(core->animFrame - 1, 0);
    } else if (core->age > 400 && core->animFrame < 4) {
      core->animFrame += 1;
    }
  }
  if (core->animFrame > 3) core->animFrame = 4 + (StageFrame / 3) % 2;
  // 5. Age.
  core->age = StepBossCounter(core->age);
  // 6. Stream period.
  int32_t period = body->partTable[ArmGunSlot] != 0 ? 800 : 600;
  if (body->work6 == Last) period = period == 800 ? 1100 : 800;
  // 7. A stream starts only through the open hatch.
  if (core->scalePercent == 100 && core->age % period < 600 && core->animFrame == 5 &&
      core->work3 == 0 && core->age % FireIntervalD(160) == 0) {
    core->work3 = 1;
  }
  // 8. Five bullets from where the core was before this update's move.
  if (core->work3 > 0 && core->animFrame == 5 && core->age % (HardBranch() ? 4 : 16) == 0) {
    Fire(*this, startX - 31 * Px, startY - 11 * Px, 2800, 512, 34, 1, 0);
    core->work3 += 1;
  }
  if (core->work3 > 5) core->work3 = 0;
}

void BossManager::UpdateKind3Stage4(GameObject* leg) {
  switch (leg->state) {
    case 1:
      InitBossPart(leg, Leg3);
      leg->work0 = 2048;
      leg->work1 = 64;
      return;
    case 2:
      break;
    default:
      UpdateBossPartDeath(*this, leg);
      return;
  }
  if (!ActivateBossObject(leg)) return;
  const GameObject* body = leg->parent;
  StepBossBob(leg);
  FollowBossBody(leg, leg->work0);
  leg->age = StepBossCounter(leg->age);
  if (body->work5 != 0) {
    // Walk frames 1 to 4.
    if (leg->age % 2 == 0 && ++leg->subSpriteFrame[0] > 4) leg->subSpriteFrame[0] = 1;
  } else if (leg->kind == 3 && leg->age % 4 == 0) {
    SpawnEnemy(24, enemyList, leg->posX + 35 * Px, leg->posY + 23 * Px, 1);  // a splash
  }
}

void BossManager::UpdateKind4Stage4(GameObject* leg) {
  if (leg->state == 1) {
    InitBossPart(leg, Leg4);
    leg->work0 = 2048;
    leg->work1 = 64;
    return;
  }
  UpdateKind3Stage4(leg);  // the same walk, without the splashes
}

void BossManager::UpdateKind5Stage4(GameObject* g) {
  const GunForm& f = SwingArmGun;
  if (!GunActs(*this, g, f)) return;
  GameObject* body = g->parent;
  StepBossBob(g);
  FollowBossBody(g, g->work0);
  StepDeployment(g, body, f);

  switch (g->work6) {
    case SwingingOut:
      g->angle -= 32;
      if (g->angle <= 256) {
        g->angle = 256;
        g->work6 = Deployed;
        g->animFrame = 1;
        g->scalePercent = 100;
        g->scoreMultiplier = 8;
      }
      break;
    case Deployed:
      g->angle = TurnToward(512, g->angle, 4);
      if (g->angle >= 500) g->work6 = Aiming;
      break;
    case Aiming:
      g->angle = TurnToward(ClampBossValue(AimFrom(*this, g), 384, 640), g->angle, 4);
      break;
    default:
      break;
  }
  if (g->scalePercent == 100) body->partTable[g->partSlot] = 1;

  g->age = StepBossCounter(g->age);
  if (g->scalePercent != 100) return;
  if (g->age % GunPeriod(body) < 600 && g->angle >= 384 && g->age % FireIntervalC(160) == 0) {
    g->work3 = 1;
  }
  // A burst of five, six frames apart, along the barrel.
  if (g->work3 > 0 && g->work6 == Aiming && g->age % 6 == 0) {
    Fire(*this, RotatedOffsetX(g->posX, -97, 0, g->angle), RotatedOffsetY(g->posY, -97, 0, g->angle),
         3200, g->angle, 2, 0, 1);
    g->work3 += 1;
    if (g->work3 > 5) g->work3 = 0;
  }
}

void BossManager::UpdateKind6Stage4(GameObject* g) {
  const GunForm& f = ArmGun;
  if (!GunActs(*this, g, f)) return;
  GameObject* body = g->parent;
  StepBossBob(g);
  // A shot pushes it back along its barrel; it returns in 8 updates.
  g->work5 = std::max(g->work5 - 2, 0);
  FollowBossBody(g, g->work0);
  g->posX += RotatedOffsetX(0, g->work5, 0, g->angle);
  g->posY += RotatedOffsetY(0, g->work5, 0, g->angle);
  StepDeployment(g, body, f);

  switch (g->work6) {
    case SwingingOut:
      // The barrel turns over and slides out.
      g->subSpriteAngle[0] = WrapAngle(g->subSpriteAngle[0] + 16);
      if (g->age % 10 == 0) g->subSpriteFrame[0] = std::min(g->subSpriteFrame[0] + 1, 4);
      SlideX(g) = std::max(SlideX(g) - 256, 0);
      SlideY(g) = std::max(SlideY(g) - 256, 0);
      if (g->subSpriteAngle[0] >= 480 && g->subSpriteAngle[0] <= 512) {
        g->work6 = Deployed;
        g->subSpriteFrame[0] = 0;
        g->animFrame = 1;
        g->scalePercent = 100;
        g->scoreMultiplier = 8;
      }
      break;
    case Deployed:
      g->subSpriteFrame[0] = 0;
      g->angle = TurnToward(ClampBossValue(AimFrom(*this, g), 448, 576), g->angle, 1);
      break;
    default:
      break;
  }
  g->subSpriteOffsetX[0] = SlideX(g) - 34 * Px;
  g->subSpriteOffsetY[0] = SlideY(g) + 15 * Px;
  WriteSlot(g);

  g->age = StepBossCounter(g->age);
  const int32_t p = GunPeriod(body);
  if (g->scalePercent != 100 || (g->age % p >= 200 && g->age % p <= 800)) return;
  // Faster the fewer parts are left.
  const int32_t n = CountedParts(body);
  const int32_t every = FireIntervalC(n <= 3 ? 100 : (n == 4 ? 150 : 200));
  if (g->age % every == 0) {
    Fire(*this, RotatedOffsetX(g->posX, -88, 12, g->angle), RotatedOffsetY(g->posY, -88, 12, g->angle),
         3500, g->angle, 35, 0, 1);
    g->work5 = 16;
  }
}

void BossManager::UpdateKind7Stage4(GameObject* g) {
  const GunForm& f = RearShoulderGun;
  if (!GunActs(*this, g, f)) return;
  GameObject* body = g->parent;
  StepBossBob(g);
  FollowBossBody(g, g->work0);
  StepDeployment(g, body, f);

  if (g->work6 == SwingingOut) {
    g->angle = WrapAngle(g->angle - 16);
    if (g->angle >= 497 && g->angle <= 512) {
      g->angle = 512;
      g->work6 = Deployed;
    }
  }
  if (g->work6 == SwingingOut || g->work6 == Deployed) {
    g->scalePercent = std::min(g->scalePercent + 2, 100);
    if (g->scalePercent == 100) g->scoreMultiplier = 8;  // held while it stands
  }
  WriteSlot(g);

  g->age = StepBossCounter(g->age);
  const int32_t phaseAge = g->age % GunPeriod(body);
  if (g->scalePercent == 100 && phaseAge > 200 && phaseAge < 800 &&
      g->age % FireIntervalC(300) == 0 && g->work3 == 0) {
    g->work3 = 1;
  }
  // Seven shots: four spaced, then three in a row.
  if (g->work3 > 0 && g->age % FireIntervalC(32) == 0 && g->scalePercent == 100) {
    const int32_t m = ++g->work3;
    if ((m <= 12 && m % 3 == 0) || (m >= 13 && m <= 15)) {
      Fire(*this, g->posX - 65 * Px, g->posY - 4 * Px, 2500, 512, 31, 0, 1);
    }
  }
  if (g->work3 > 15) g->work3 = 0;
}

void BossManager::UpdateKind8Stage4(GameObject* g) {
  const GunForm& f = FrontShoulderGun;
  if (!GunActs(*this, g, f)) return;
  GameObject* body = g->parent;
  StepBossBob(g);
  FollowBossBody(g, g->work0);
  StepDeployment(g, body, f);

  if (g->work6 == SwingingOut) {
    g->angle = WrapAngle(g->angle - 16);
    if (g->angle >= 513 && g->angle <= 640) {
      g->angle = 640;
      g->work6 = Deployed;
    }
  } else if (g->work6 == Deployed && body->work6 > Follow) {
    g->angle = std::max(WrapAngle(g->angle - 16), 512);  // it lowers its aim
  }
  if (g->work6 == SwingingOut || g->work6 == Deployed) {
    g->scalePercent = std::min(g->scalePercent + 2, 100);
    if (g->scalePercent == 100) g->scoreMultiplier = 8;
  }
  WriteSlot(g);

  g->age = StepBossCounter(g->age);
  const int32_t phaseAge = g->age % GunPeriod(body);
  // Only while it holds still at 640 or 512.
  if (g->scalePercent == 100 && g->angle % 128 == 0 && phaseAge > 180 && phaseAge < 780 &&
      g->age % FireIntervalC(220) == 0 && g->work3 == 0) {
    g->work3 = 1;
  }
  if (g->scalePercent == 100 && g->work3 > 0 &&
      g->age % FireIntervalD(HardBranch() ? 56 : 48) == 0) {
    Fire(*this, RotatedOffsetX(g->posX, -60, -5, g->angle), RotatedOffsetY(g->posY, -60, -5, g->angle),
         2500, g->angle + g->work4, 30, 0, 1);
    g->work4 ^= 1;
    if (++g->work3 > 3) g->work3 = 0;
  }
}
