// The stage-7 final boss: a body that rises from below the field, starts the
// boss music itself and, once stopped, keeps 440 px ahead of the player
// while the stage's drift pushes it right. A core whose 1200-frame cycle
// splits each turn between itself (fan volleys and a beam that holds the
// body) and the parts; a gun; a rocking mount carrying the big gun, whose
// attacks depend on the difficulty; and a missile part that wakes when the
// big gun is destroyed. A core that dies with hit points left (time over, or
// rammed) sets the hazard circle that the frame loop grows over the player.
#include <algorithm>
#include <iterator>

#include "bosses/boss_lifecycle.h"
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"

namespace {

constexpr auto& Fire = FireBossBullet;

constexpr int32_t CoreSlot = 0;
constexpr int32_t BigGunSlot = 4;

constexpr BossBodyConstants Body = {0, 1, 24, 832};  // rises up and slightly right

constexpr BossPartEntry Parts[] = {
    {0, 2, 0, 0, 1},     // core
    {1, 3, -92, -60, 1}, // gun
    {2, 4, 27, 10, 0},   // rocking mount of the big gun
    {3, 6, 30, -66, 0},  // missile part, asleep until the big gun is gone
    {4, 5, 0, 0, 1},     // big gun, on the mount's point
};

constexpr BossHitBox Circle48 = {48, 48, 0, 0};

constexpr BossPartConstants Core = {44000,
                                    {{105, 54, 9, -54}, {70, 70, -15, 22}, {42, 42, 50, 70}},
                                    98,
                                    0,
                                    1,
                                    9,
                                    {{2, 0, 512, -52, 45},    // its gun
                                     {3, 0, 512, 156, -24},
                                     {3, 4, 512, 100, 113},
                                     {2, 4, 512, -87, 7}}};  // the beam emitter
constexpr BossPartConstants Gun = {14666, {{22, 22, -26, 0}}, 98, -14666, 1, 9, {}};
constexpr BossPartConstants Mount = {1000, {Circle48}, 98, 0, 1, 9, {}};
constexpr BossPartConstants BigGun = {
    14666, {{30, 30, -150, 0}, {30, 30, -80, 0}, {33, 33, -12, 0}}, 98, -14666, 1, 9, {}};
constexpr BossPartConstants MissilePart = {1000, {Circle48}, 98, 0, 1, 9, {}};

// The body's words as this boss uses them.
enum BodyPhase : int32_t { Entry = 0, Follow = 1 };
int32_t& PartsTurn(GameObject* body) { return body->work5; }  // written by the core
int32_t& Hold(GameObject* body) { return body->work6; }       // -1 start, 1 while the beam holds it
// Where the mount puts the big gun (absolute, 1/1024 px); never drawn.
int32_t& MountPointX(GameObject* body) { return body->subSpriteOffsetX[3]; }
int32_t& MountPointY(GameObject* body) { return body->subSpriteOffsetY[3]; }

// Muzzles in px from the core's position.
constexpr int32_t CoreGunX = -52, CoreGunY = 45;

constexpr int32_t CycleLength = 1200;
constexpr int32_t BeamLength = 280;

// A part's aim: toward the player, kept between 384 and 640 (ahead, never behind).
int32_t AimWithinFront(int32_t direction) { return std::max(std::min(direction, 640), 384); }

// --- the core's volleys ---------------------------------------------------------------

struct VolleyBullet {
  int32_t turn, speed;
};

// EASY and NORMAL: five rows, each wider and slower than the one before.
constexpr VolleyBullet NarrowVolley[] = {
    {0, 2800},
    {-8, 2600}, {8, 2600},
    {-16, 2400}, {0, 2400}, {16, 2400},
    {-24, 2200}, {-8, 2200}, {8, 2200}, {24, 2200},
    {-32, 2000}, {-16, 2000}, {0, 2000}, {16, 2000}, {32, 2000},
};
constexpr VolleyBullet WideVolley[] = {
    {0, 3600},
    {-20, 3200}, {20, 3200},
    {-60, 2800}, {0, 2800}, {60, 2800},
    {-120, 2400}, {-40, 2400}, {40, 2400}, {120, 2400},
    {-200, 2000}, {-100, 2000}, {0, 2000}, {100, 2000}, {200, 2000},
};

// One volley from the core's gun at g; work1 picks the form and then toggles.
void FireCoreVolley(BossManager& m, GameObject* core) {
  const int32_t gx = core->posX + CoreGunX * Px, gy = core->posY + CoreGunY * Px;
  const int32_t g = core->subSpriteAngle[0];
  auto shot = [&](int32_t angle, int32_t speed) {
    Fire(m, RotatedOffsetX(gx, -17, 0, g), RotatedOffsetY(gy, -17, 0, g), speed, angle, 11, 0, 1);
  };
  if (HardBranch()) {
    // Five fans of five; the speeds fall across a fan, or rise on the other volley.
    static constexpr int32_t Fans[5] = {-160, -80, 0, 80, 160};
    static constexpr int32_t Spread[5] = {-18, -9, 0, 9, 18};
    for (const int32_t fan : Fans) {
      for (int i = 0; i < 5; ++i) {
        const int32_t speed = core->work1 == 1 ? 3600 - 200 * i : 2800 + 200 * i;
        shot(g + fan + Spread[i], speed);
      }
    }
  } else if (core->work1 == 1) {
    for (const VolleyBullet& b : NarrowVolley) shot(g + b.turn, b.speed);
  } else {
    for (const VolleyBullet& b : WideVolley) shot(g + b.turn, b.speed);
  }
  core->work1 = core->work1 == 0 ? 1 : 0;
}

// --- deaths of its own ------------------------------------------------------------------

// Two explosions at random points within 120 px, twice.
void FinalBossBurst(BossManager& m, GameObject* body) {
  BossBurstWithin(m, body, 120);
  BossBurstWithin(m, body, 120);
}

// Four shock rings around the wreck instead of one.
void FinalBossRings(BossManager& m, GameObject* body) {
  static constexpr int32_t Corners[4][2] = {{-80, -80}, {80, -80}, {-80, 80}, {80, 80}};
  for (const auto& c : Corners) {
    SpawnFlash(m.flashList, body->posX + c[0] * Px, body->posY + c[1] * Px, 1, 256, 2, 0);
  }
}

// The core's dying updates: it ends the boss and, when it dies with hit
// points left, marks its screen position as the centre of the hazard circle.
void UpdateCoreDying(BossManager& m, GameObject* core) {
  if (core->state != 3) {
    UpdateBossCoreDeath(m, core);  // state 4: waits for the body
    return;
  }
  GameObject* body = HasBody(core) ? core->parent : nullptr;
  if (body) body->partTable[CoreSlot] = 0;
  SpawnExplosion(m.debrisList, core->posX, core->posY, 20, 0, 3, 1, 8);
  if (body && body->state >= 1 && body->state <= 3) body->state = 3;
  if (core->hitPoints > 0) {
    HazardCircle.centreX = ToScreenX(core->posX) / Px;
    HazardCircle.centreY = ToScreenY(core->posY) / Px;
  }
  core->collidable += 1;
  if (core->collidable < 2) return;
  struct Blast {
    int32_t debrisKind, centreKind;
  };
  static constexpr Blast Blasts[4] = {{101, 0}, {102, 1}, {101, 0}, {102, 1}};
  for (const Blast& b : Blasts) {
    const int32_t ry = Random();
    const int32_t rx = Random();
    SpawnExplosion(m.debrisList, core->posX + (rx % 360 - 180) * Px,
                   core->posY + (ry % 360 - 180) * Px, 20, 10, b.debrisKind, b.centreKind, 2);
  }
  core->state = 4;
}

// The big gun's dying updates: the explosions run along its barrel.
void UpdateBigGunDying(BossManager& m, GameObject* gun) {
  if (gun->state == 4) {
    gun->state = 0;
    return;
  }
  if (gun->state != 3) return;
  if (HasBody(gun)) gun->parent->partTable[BigGunSlot] = 0;
  SpawnExplosion(m.debrisList, gun->posX, gun->posY, 20, 0, 3, 1, 8);
  gun->collidable += 1;
  if (gun->collidable < 2) return;
  struct Blast {
    int32_t along, debrisKind, centreKind;
  };
  static constexpr Blast Blasts[5] = {
      {-200, 101, 0}, {-150, 102, 1}, {-100, 101, 0}, {-50, 102, 1}, {0, 101, 0}};
  for (const Blast& b : Blasts) {
    SpawnExplosion(m.debrisList, RotatedOffsetX(gun->posX, b.along, 0, gun->angle),
                   RotatedOffsetY(gun->posY, b.along, 0, gun->angle), 20, 10, b.debrisKind,
                   b.centreKind, 2);
  }
  gun->state = 4;
}

// --- the missile part's attacks --------------------------------------------------------

// Five bursting missiles 3 frames apart, fanned by work4.
void LaunchMissiles(BossManager& m, GameObject* p, int32_t x, int32_t y) {
  if (p->age % 3 != 0) return;
  struct Launcher {
    int32_t dx, dy, turn;
  };
  static constexpr Launcher Launchers[3] = {{48, -33, 960}, {50, -15, 0}, {47, 4, 64}};
  const Launcher& l = Launchers[p->work1 % 3];
  SpawnEnemy(22, m.enemyList, x + l.dx * Px, y + l.dy * Px, WrapAngle(p->work4 + l.turn));
  p->work1 += 1;
  p->work4 += 32;
  if (p->work4 > 16) p->work4 = -16;
  if (p->work1 > 5) p->work1 = 0;
}

// Fans of bullets from three muzzles that open wider with every attack
// until the spread is at its limit; then nothing until the core's turn resets it.
void FireMissilePartFans(BossManager& m, GameObject* p, int32_t x, int32_t y) {
  const int32_t m1x = x - 51 * Px, m1y = y - 15 * Px;
  const int32_t m2x = x - 42 * Px, m2y = y + 10 * Px;
  const int32_t m3x = x - 30 * Px, m3y = y + 36 * Px;
  if (p->age % 8 == 0) {
    if (HardBranch()) {
      if (p->work2 <= 120) {
        const int32_t s = p->work2;
        for (const int32_t t : {332, 452, 572, 692}) {
          Fire(m, m1x, m1y, 3400, t + s, 22, 0, 0);
          Fire(m, m2x, m2y, 3400, t, 22, 0, 0);
          Fire(m, m3x, m3y, 3400, t - s, 22, 0, 0);
        }
        p->work1 += 1;
      }
    } else if (p->work5 < 240) {
      const int32_t s = p->work5;
      for (const int32_t a : {572 + s, 572, 572 - s}) Fire(m, m1x, m1y, 2800, a, 22, 0, 0);
      for (const int32_t a : {512 + s, 512, 512 - s}) Fire(m, m2x, m2y, 2800, a, 22, 0, 0);
      for (const int32_t a : {452 + s, 452, 452 - s}) Fire(m, m3x, m3y, 2800, a, 22, 0, 0);
      p->work1 += 4;
    }
  }
  if (p->work1 > 3) p->work1 = 0;
}

}  // namespace

void BossManager::UpdateBossBodyStage7(GameObject* body) {
  switch (body->state) {
    case 1:
      StartBossBody(*this, body, Body, Parts, static_cast<int>(std::size(Parts)));
      Hold(body) = -1;
      MountPointX(body) = 0;
      MountPointY(body) = 0;
      BossMusicCue = 1;  // no WARNING jingle in this stage: the boss music at once
      break;
    case 2:
      // In its first update the four drifting pieces come along.
      if (body->age % 20 == 0 && Hold(body) == -1) {
        for (const int32_t x : {400, 240, 80, -80}) {
          SpawnEnemy(20, enemyList, x * Px, 193 * Px, 512);
        }
        Hold(body) = 0;
      }
      if (ActivateBossObject(body)) {
        if (body->work0 == Entry) {
          // It rises at full speed up to y 80 px, then brakes every 4 frames.
          if (body->posY <= 80 * Px) StepBossEntry(body, 4);
        } else {
          const int32_t tx = ClampBossValue(player->posX + 440 * Px, -220 * Px, 220 * Px);
          const int32_t ty = ClampBossValue(player->posY - 4 * Px, -224 * Px, 224 * Px);
          SteerBossBody(body, tx, ty, 18, 6, Hold(body) == 1);
        }
        body->velX = CosTable[body->heading] * body->speed;
        body->velY = SinTable[body->heading] * body->speed;
        MoveBossBody(body);
        body->posX = std::min(body->posX + FinalBossDrift, 600 * Px);
      }
      CheckBossCore(body, CoreSlot);
      break;
    case 3:
      UpdateBossBodyDeath(*this, body, FinalBossBurst, 0, 512, 5, FinalBossRings);
      break;
    case 4:
      UpdateBossBodyWreck(body);
      break;
    default:
      break;
  }
}

void BossManager::UpdateBossCoreStage7(GameObject* core) {
  switch (core->state) {
    case 1:
      InitBossPart(core, Core);
      break;
    case 2: {
      GameObject* body = core->parent;
      if (body->work0 > 0) core->scalePercent = 100;  // tangible once the body has stopped
      if (!ActivateBossObject(core)) break;
      const int32_t startX = core->posX, startY = core->posY;
      FollowBossBody(core);
      const int32_t d = AimWithinFront(
          DirectionTo(startX + CoreGunX * Px, startY + CoreGunY * Px, player->posX, player->posY));
      if (body->work0 > 0) core->subSpriteAngle[0] = TurnToward(d, core->subSpriteAngle[0], 2);
      core->age = StepBossCounter(core->age);

      // The cycle: the core's turn first, the parts' turn after L frames; a
      // running beam keeps the turn with the core. L shrinks once the big gun is gone.
      const int32_t coreTurn = body->partTable[BigGunSlot] > 0 ? 600 : 400;
      PartsTurn(body) = core->work0 == 0 && core->age % CycleLength >= coreTurn ? 1 : 0;

      if (core->work0 == 0 && PartsTurn(body) == 0 && body->work0 == Follow &&
          core->age % 300 == 160) {
        core->work0 = 1;
        Hold(body) = 1;
      }
      if (core->work0 > 0) {
        // 39 updates of warning line, 80 of beam, then the rest of the episode.
        if (core->age % 2 == 0 && core->work0 < 120) {
          SpawnAttachedBullet(player, enemyBulletList, core->subSpriteOffsetX[3],
                              core->subSpriteOffsetY[3], 12000, 512, core->work0 < 40 ? 33 : 34,
                              1, 0, core);
        }
        core->work0 += 1;
        if (core->work0 > BeamLength) {
          core->work0 = 0;
          Hold(body) = 0;
        }
      }
      if (PartsTurn(body) == 0 && core->age % FireIntervalC(90) == 0 && body->work0 == Follow) {
        FireCoreVolley(*this, core);
      }
      break;
    }
    default:
      UpdateCoreDying(*this, core);
      break;
  }
  // The glow at its muzzle and its lights, whatever the state.
  EffectPoint = {core->posX + 120 * Px, core->posY + 20 * Px};
  core->subSpriteFrame[1] = (StageFrame / 2) % 4;
  core->subSpriteFrame[2] = (StageFrame / 2) % 4 + 4;
  core->subSpriteFrame[3] = (StageFrame / 4) % 4 + 4;
}

void BossManager::UpdateKind3Stage7(GameObject* gun) {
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
  if (body->work0 > 0) {
    gun->scalePercent = 100;
    gun->scoreMultiplier = 8;  // again every update: the walk's decay never holds it lower
  }
  if (!ActivateBossObject(gun)) return;
  const int32_t startX = gun->posX, startY = gun->posY;
  FollowBossBody(gun);
  const int32_t d = AimWithinFront(DirectionTo(startX, startY, player->posX, player->posY));
  if (body->work0 > 0) gun->angle = TurnToward(d, gun->angle, 2);
  gun->age = StepBossCounter(gun->age);
  // Three shots every 440 frames, in either turn.
  if (gun->work0 == 0 && body->work0 == Follow && gun->age % 440 == 0) gun->work0 = 1;
  if (gun->work0 > 0) {
    if (gun->age % FireIntervalC(32) == 0) {
      gun->work0 += 1;
      Fire(*this, RotatedOffsetX(gun->posX, -63, 0, gun->angle),
           RotatedOffsetY(gun->posY, -63, 0, gun->angle), 2100, gun->angle, 30, 0, 0);
    }
    if (gun->work0 > 3) gun->work0 = 0;
  }
}

void BossManager::UpdateKind4Stage7(GameObject* mount) {
  switch (mount->state) {
    case 1:
      InitBossPart(mount, Mount);
      mount->work5 = 128;  // the radius of its circle, as a table factor
      mount->angle = mount->heading = 512;
      return;
    case 2:
      break;
    default:
      UpdateBossPartDeath(*this, mount);
      return;
  }
  GameObject* body = mount->parent;
  if (ActivateBossObject(mount)) {
    // A circle of 16 px, one turn in 256 updates, rocking the big gun
    // between -64 and +64.
    mount->heading -= 4;
    if (mount->heading < 0) mount->heading = 1020;
    mount->posX = body->posX + 27 * Px + CosTable[mount->heading] * mount->work5;
    mount->posY = body->posY + 10 * Px + SinTable[mount->heading] * mount->work5;
    mount->angle = mount->heading > 512 ? (1024 - mount->heading) / 4 - 64 : mount->heading / 4 - 64;
    MountPointX(body) = RotatedOffsetX(mount->posX, 0, -45, mount->angle);
    MountPointY(body) = RotatedOffsetY(mount->posY, 0, -45, mount->angle);
    mount->age = StepBossCounter(mount->age);
  }
  if (body->partTable[BigGunSlot] <= 0) mount->state = 3;  // it goes with its gun
}

void BossManager::UpdateKind5Stage7(GameObject* gun) {
  switch (gun->state) {
    case 1:
      InitBossPart(gun, BigGun);
      gun->animFrame = Difficulty;  // its picture and its attacks
      gun->angle = 448;
      return;
    case 2:
      break;
    default:
      UpdateBigGunDying(*this, gun);
      return;
  }
  GameObject* body = gun->parent;
  if (body->work0 > 0) {
    gun->scalePercent = 100;
    gun->scoreMultiplier = 8;
  }
  if (!ActivateBossObject(gun)) return;
  const int32_t sx = gun->posX, sy = gun->posY;
  gun->posX = MountPointX(body);
  gun->posY = MountPointY(body);
  const bool partsTurn = PartsTurn(body) == 1;
  // It follows the player only in the parts' turn, else it points ahead.
  const int32_t e = AimWithinFront(partsTurn ? DirectionTo(sx, sy, player->posX, player->posY) : 448);
  if (body->work0 > 0) gun->angle = TurnToward(e, gun->angle, 1);
  gun->age = StepBossCounter(gun->age);
  if (!partsTurn) return;

  const int32_t a = gun->angle;
  const int32_t period = FireIntervalC(160);
  if (gun->animFrame >= 2) {
    // One heavy shot. The muzzle's x and y come from two different points
    // of the barrel; kept so, as the game has always fired it.
    if (gun->age % period == 0) {
      Fire(*this, RotatedOffsetX(sx, -177, 0, a), RotatedOffsetY(sy, -207, 0, a), 11000, a, 31, 0,
           0);
    }
  } else {
    // A stream of ten.
    if (gun->age % period == 0 && gun->work0 == 0) gun->work0 = 1;
    if (gun->work0 > 0 && gun->age % 6 == 0) {
      Fire(*this, RotatedOffsetX(sx, -207, 0, a), RotatedOffsetY(sy, -207, 0, a), 5600, a, 36, 1,
           0);
      gun->work0 += 1;
      if (gun->work0 > 10) gun->work0 = 0;
    }
  }
  if (gun->animFrame % 2 == 1) {
    // A spray of five, half a period after the other attack.
    if (gun->age % period == 80 && gun->work1 == 0) gun->work1 = 1;
    if (gun->work1 > 0 && gun->age % 6 == 0) {
      const int32_t r = Random();
      Fire(*this, RotatedOffsetX(sx, -102, 32, a), RotatedOffsetY(sy, -102, 32, a), 2000,
           a + r % 40 - 20, 12, 0, 0);
      gun->work1 += 1;
      if (gun->work1 > 5) gun->work1 = 0;
    }
  }
}

void BossManager::UpdateKind6Stage7(GameObject* p) {
  switch (p->state) {
    case 1:
      InitBossPart(p, MissilePart);
      p->age = 0;
      p->fireTimer = 0;
      p->work2 = 15;
      return;
    case 2:
      break;
    default:
      UpdateBossPartDeath(*this, p);
      return;
  }
  GameObject* body = p->parent;
  const bool awake = p->work0 == 1;
  if (ActivateBossObject(p)) {
    FollowBossBody(p);
    const int32_t x = p->posX, y = p->posY;
    p->age = StepBossCounter(p->age);
    if (awake) p->fireTimer = StepBossCounter(p->fireTimer);
    // The spreads close again in the core's turn.
    if (PartsTurn(body) == 0) {
      p->work2 = 15;
      p->work5 = 0;
    }
    const int32_t startEvery = FireIntervalD(HardBranch() ? 51 : 24);
    if (PartsTurn(body) == 1 && p->fireTimer >= 160 && p->age % startEvery == 0 && p->work1 == 0) {
      p->work1 = 1;
      p->work2 += 5;
      p->work5 += 6;
      p->work3 += 1;
      if (p->work3 > 8) {
        p->work3 = 0;
        p->work4 = -16;
      }
    }
    if (p->work1 > 0) {
      switch (p->work3) {
        case 5: case 8:  // a pause
          p->work1 = 0;
          break;
        case 6: case 7:
          LaunchMissiles(*this, p, x, y);
          break;
        default:
          FireMissilePartFans(*this, p, x, y);
          break;
      }
    }
    // A ring around itself, whatever the turn.
    if (p->age % FireIntervalC(160) == 0 && p->fireTimer >= 160) {
      for (int32_t a = 0; a < 1024; a += 32) {
        Fire(*this, x, y - 3 * Px, 1800, a, 3, 0, 0);
        if (HardBranch()) Fire(*this, x, y - 3 * Px, 1200, a + 16, 3, 0, 0);
      }
    }
  }
  if (body->partTable[BigGunSlot] <= 0 && p->work0 == 0) {
    // The big gun has just gone: it opens and wakes.
    SpawnExplosion(debrisList, p->posX, p->posY, 20, 0, 3, 1, 8);
    struct Blast {
      int32_t dx, dy, debrisKind, centreKind;
    };
    static constexpr Blast Blasts[4] = {
        {-24, -24, 101, 0}, {24, -24, 102, 1}, {-24, 24, 101, 0}, {24, 24, 102, 1}};
    for (const Blast& b : Blasts) {
      SpawnExplosion(debrisList, p->posX + b.dx * Px, p->posY + b.dy * Px, 20, 10, b.debrisKind,
                     b.centreKind, 2);
    }
    p->animFrame = 1;
    p->work0 = 1;
  }
}
