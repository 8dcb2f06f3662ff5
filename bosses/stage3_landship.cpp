// The stage-3 boss: a land ship rolling along the ground. It moves only
// horizontally, keeping well ahead of the player (closer once its main
// cannon wakes). The main cannon is the core and stays silent until the
// front turret, with its sight line and heavy beam, is destroyed; a triple
// gun and a sweeping gun fire throughout but cannot be hit; a drone launcher
// rides on it as an enemy. Beaten, it stays on the field as a wreck that
// drifts away with the ground.
#include <initializer_list>
#include <iterator>

#include "bosses/boss_lifecycle.h"
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"

namespace {

constexpr int32_t CoreSlot = 0;
constexpr int32_t TurretSlot = 1;

constexpr BossBodyConstants Body = {0, 1, 24, 512};

constexpr BossPartEntry Parts[] = {
    {0, 2, 0, 0, 1},           // main cannon (core)
    {1, 3, -66, -59, 1},       // front turret
    {2, 4, -86, 50, 0},        // triple gun
    {3, 5, -40, 50, 0},        // sweeping gun
    {4, 21, -7, 56, 0, true},  // drone launcher, an enemy
};

constexpr BossHitBox Circle48 = {48, 48, 0, 0};

constexpr BossPartConstants MainCannon = {
    36000, {{133, 52, 0, 95}, {63, 49, 4, 0}, {7, 135, 22, 0}}, 100, 0, 1, 9, {}};
constexpr BossPartConstants FrontTurret = {
    12000, {{17, 17, -24, -50}, {35, 35, 0, 0}, {17, 17, -24, 50}}, 100, -12000, 8, 9, {}};
constexpr BossPartConstants TripleGun = {
    24000, {Circle48}, 98, 0, 1, 9,
    {{4, 0, 512, -18, 0}, {4, 0, 512, 0, 0}, {4, 0, 512, 18, 0}}};
constexpr BossPartConstants SweepingGun = {24000, {Circle48}, 98, 0, 1, 9, {}};

// A part may outlive nothing here, but a removed body is never written.
inline bool BodyPresent(const GameObject* part) {
  return part->parent != nullptr && part->parent != &RemovedParent;
}

void Fire(BossManager& m, int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t kind) {
  FireBossBullet(m, x, y, speed, angle, kind, 0, 1);
}

// --- the main cannon's attack ------------------------------------------------------------

// Five volleys from the steepest angle to the shallowest and back (the other
// way round in odd attacks).
int32_t VolleyTilt(int32_t volley, int32_t attack) {
  const bool odd = attack % 2 != 0;
  switch (volley) {
    case 1: case 5: return odd ? -100 : 0;
    case 2: case 4: return -50;
    case 3: return odd ? 0 : -100;
    default: return 0;
  }
}

}  // namespace

void BossManager::UpdateBossBodyStage3(GameObject* body) {
  switch (body->state) {
    case 1:
      StartBossBody(*this, body, Body, Parts, static_cast<int>(std::size(Parts)));
      break;
    case 2:
      if (ActivateBossObject(body)) {
        if (body->work0 == 0) {
          StepBossEntry(body, 4);
        } else {
          // Once the main cannon is awake the ship closes in.
          const bool close = body->work6 == 1;
          int32_t tx = ClampBossValue(player->posX + (close ? 440 : 480) * Px, -220 * Px, 220 * Px);
          if (close && tx > 180 * Px) tx = 180 * Px;
          const int32_t ty = ClampBossValue(player->posY - 4 * Px, -224 * Px, 224 * Px);
          SteerBossBody(body, tx, ty, 18, 6, false);
        }
        // The heading turns in both axes, but the ship only rolls along x.
        body->velX = CosTable[body->heading] * body->speed;
        body->velY = 0;
        MoveBossBody(body);
      }
      CheckBossCore(body, CoreSlot);
      break;
    case 3:
      // The wreck does not sink: it drifts with the ground.
      UpdateBossBodyDeath(*this, body, Stage1BossBurst, -ScrollSpeed, 0);
      break;
    case 4:
      body->posX -= ScrollSpeed;  // the wreck stays until the stage ends
      break;
    default:
      break;
  }
}

void BossManager::UpdateBossCoreStage3(GameObject* core) {
  switch (core->state) {
    case 1:
      InitBossPart(core, MainCannon);
      core->work1 = -1;
      return;
    case 2:
      break;
    case 3: {
      core->posX -= ScrollSpeed;
      if (BodyPresent(core)) core->parent->partTable[core->partSlot] = 0;
      SpawnExplosion(debrisList, core->posX, core->posY, 20, 0, 3, 1, 8);
      core->collidable += 1;
      if (core->collidable >= 2) {
        // Along the barrel, then the wreck picture.
        static constexpr int32_t Barrel[4][2] = {{32, -95}, {81, -21}, {107, 55}, {140, 110}};
        for (const auto& p : Barrel) {
          SpawnExplosion(debrisList, core->posX + p[0] * Px, core->posY + p[1] * Px, 20, 10, 102,
                         2, 2);
        }
        core->state = 4;
        core->animFrame = 1;
      }
      if (BodyPresent(core) && core->parent->state >= 1 && core->parent->state <= 3) {
        core->parent->state = 3;
      }
      return;
    }
    case 4:
      core->posX -= ScrollSpeed;
      return;
    default:
      return;
  }
  if (!ActivateBossObject(core)) return;
  const int32_t startX = core->posX;
  const int32_t startY = core->posY;
  FollowBossBody(core);
  core->age = StepBossCounter(core->age);
  GameObject* body = core->parent;
  if (body->partTable[TurretSlot] > 0) return;  // silent while the turret stands

  body->work6 = 1;
  if (core->age % FireIntervalD(HardBranch() ? 840 : 560) == 0) {
    core->work0 = 1;
    core->work1 += 1;
    if (core->work1 > 4) core->work1 = 0;
  }
  if (core->work0 <= 0 || core->age % FireIntervalD(HardBranch() ? 120 : 80) != 0) return;
  // Of every five attacks the fourth and fifth are silent.
  if (core->work1 < 3) {
    const int32_t w = VolleyTilt(core->work0, core->work1);
    const int32_t kind = HardBranch() ? 35 : 34;
    static constexpr int32_t Muzzles[3] = {22, 60, 98};
    for (int i = 0; i < 3; ++i) {
      Fire(*this, startX + Muzzles[i] * Px, startY + 78 * Px, 4800, w + 728 + 20 * i, kind);
    }
  }
  core->work0 += 1;
  if (core->work0 >= 6) core->work0 = 0;
}

void BossManager::UpdateKind3Stage3(GameObject* turret) {
  switch (turret->state) {
    case 1:
      InitBossPart(turret, FrontTurret);
      return;
    case 2:
      break;
    case 3: {
      const bool last = turret->collidable >= 1;
      UpdateBossPartDeath(debrisList, turret, 55);
      if (last) {
        for (int i = 0; i < 2; ++i) {
          const int32_t r1 = Random();
          const int32_t r2 = Random();
          SpawnExplosion(debrisList, turret->posX + (r2 % 100 - 50) * Px,
                         turret->posY + (r1 % 100 - 50) * Px, 20, 0, 3, 1, 8);
        }
      }
      return;
    }
    default:
      UpdateBossPartDeath(*this, turret);
      return;
  }
  if (!ActivateBossObject(turret)) return;
  FollowBossBody(turret);
  turret->age = StepBossCounter(turret->age);
  GameObject* body = turret->parent;

  // It aims into the left, up to the upper left, and turns slowly while it fires.
  const int32_t aim =
      ClampBossValue(DirectionTo(turret->posX, turret->posY, player->posX, player->posY), 512, 640);
  if (turret->work0 < 10 || body->work5 > 4 || turret->age % 8 == 0) {
    turret->angle = TurnToward(aim, turret->angle, 1);
  }

  if (turret->age % 600 == 100) {
    turret->work0 = 1;
    SceneryState = 0;  // the heavy beam counts it up again
    body->work5 += 1;
    if (body->work5 > 5) body->work5 = 1;
  }
  if (turret->work0 <= 0) return;
  // A sight line, then the heavy beam; every fifth attack is a rest.
  if (body->work5 <= 4) {
    int32_t kind = 0;
    if (turret->work0 < 88 && turret->age % 4 == 0) kind = 31;
    if (turret->work0 >= 88 && turret->work0 <= 300 && turret->age % 7 == 0) kind = 32;
    if (kind != 0) {
      // The beam places itself on the turret; the offset only passes the
      // spawn's screen test.
      SpawnAttachedBullet(player, enemyBulletList, turret->posX, turret->posY, 16000, 512, kind, 1,
                          0, turret);
    }
  }
  turret->work0 += 1;
  if (turret->work0 > 320) turret->work0 = 0;
}

void BossManager::UpdateKind4Stage3(GameObject* gun) {
  switch (gun->state) {
    case 1:
      InitBossPart(gun, TripleGun);
      return;
    case 2:
      break;
    default:
      UpdateBossPartDeath(*this, gun);
      return;
  }
  if (!ActivateBossObject(gun)) return;
  FollowBossBody(gun);
  gun->age = StepBossCounter(gun->age);
  // Two attacks per period; a start while one runs begins again at the first barrel.
  const int32_t phase = gun->age % FireIntervalD(300);
  if (phase == FireIntervalD(140) || phase == FireIntervalD(230)) gun->work0 = 1;
  if (gun->work0 <= 0) return;

  const int32_t k = (gun->work0 - 1) / 2;
  if (k > 2) return;
  int32_t& frame = gun->subSpriteFrame[k];
  if (gun->work0 % 2 == 1) {
    // Barrel k opens, then fires its fan at the player.
    gun->work5 -= 1;
    if (gun->age % 4 != 0 || gun->work5 > 0) return;
    frame += 1;
    if (frame <= 3) return;
    frame = 3;
    gun->work0 += 1;
    const int32_t x = gun->posX + gun->subSpriteOffsetX[k];
    const int32_t y = gun->posY + gun->subSpriteOffsetY[k];
    const int32_t r = DirectionTo(x, y, player->posX, player->posY);
    switch (k) {
      case 0:
        for (const int32_t d : {-64, 0, 64}) Fire(*this, x, y, 2400, r + d, 21);
        break;
      case 1:
        for (const int32_t d : {-96, -32, 32, 96}) Fire(*this, x, y, 2200, r + d, 21);
        break;
      default:
        for (const int32_t d : {-64, 0, 64}) Fire(*this, x, y, 2000, r + d, 21);
        break;
    }
    return;
  }
  // Barrel k closes; on EASY the next one waits 80 frames before it opens.
  if (gun->age % 4 != 0) return;
  frame -= 1;
  if (frame > 0) return;
  frame = 0;
  gun->work0 = gun->work0 == 6 ? 0 : gun->work0 + 1;
  gun->work5 = Difficulty == 0 ? 80 : 0;
}

void BossManager::UpdateKind5Stage3(GameObject* gun) {
  switch (gun->state) {
    case 1:
      InitBossPart(gun, SweepingGun);
      gun->work4 = -1;
      return;
    case 2:
      break;
    default:
      UpdateBossPartDeath(*this, gun);
      return;
  }
  if (!ActivateBossObject(gun)) return;
  const int32_t startX = gun->posX;
  const int32_t startY = gun->posY;
  FollowBossBody(gun);
  gun->age = StepBossCounter(gun->age);
  if (gun->age % FireIntervalD(300) == 0) gun->work0 = 1;

  switch (gun->work0) {
    case 1: {
      // The gun opens, then picks the next of its three sweeps.
      if (gun->age % 4 != 0) break;
      gun->animFrame += 1;
      if (gun->animFrame <= 3) break;
      gun->animFrame = 3;
      gun->work0 = 2;
      gun->work4 = gun->work4 >= 2 ? 0 : gun->work4 + 1;
      const int32_t d = DirectionTo(startX, startY, player->posX, player->posY);
      static constexpr int32_t Sweeps[3][3] = {{-200, 25, 100}, {200, -25, -100}, {-200, 25, 0}};
      const int32_t* s = Sweeps[gun->work4];
      gun->work1 = s[0];
      gun->work2 = s[1];
      gun->work3 = WrapAngle(d + s[2]);
      gun->work5 = 0;
      break;
    }
    case 2:
      if (gun->age % FireIntervalB(14) != 0) break;
      if (gun->work4 < 2) {
        Fire(*this, startX, startY, 2800, gun->work3 + gun->work1, 23);
      } else if (gun->work1 > 74 || gun->work1 < -74) {
        Fire(*this, startX, startY, 2400, gun->work3 - gun->work1, 23);
        Fire(*this, startX, startY, 2400, gun->work3, 23);
        Fire(*this, startX, startY, 2400, gun->work3 + gun->work1, 23);
      }
      gun->work1 += gun->work2;
      if (gun->work1 == 0) gun->work0 = 3;
      break;
    case 3:
      if (gun->age % 4 != 0) break;
      gun->animFrame -= 1;
      if (gun->animFrame <= 0) {
        gun->animFrame = 0;
        gun->work0 = 0;
      }
      break;
    default:
      break;
  }
}
