// Stage 2's large objects besides its boss. The mid-boss rises from below
// with a missile pod and a gun pod, keeps to the lower half ahead of the
// player, rages from half life on and charges off after 2400 frames; its end
// jumps the timeline and marks the city as hit (SceneryState 1). Before the
// boss, a beam emitter sweeps the ground (SceneryState 2, a white flash) and
// a bombardment craft drops fire shots that set the ground burning
// (GroundFirePoint). The gunship spawner sends a gunship on HARD and INSANE.
#include <cstdlib>
#include <initializer_list>

#include "bosses/boss_lifecycle.h"
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/sound.h"
#include "core/spawn.h"

namespace {

constexpr int32_t MissilePodSlot = 0;
constexpr int32_t GunPodSlot = 1;
constexpr int32_t ChargeAge = 2400;

// The mid-boss's sub-sprites: the gun mount, the barrel, and a hidden one
// whose x offset keeps the barrel's recoil in px.
constexpr int Mount = 0;
constexpr int Barrel = 1;
constexpr int Recoil = 2;

constexpr BossPartConstants MidBoss = {
    10000, {{75, 30, 0, 0}, {43, 43, 0, 0}}, 100, 10000, 8, 20,
    {{15, 0, 512, 0, 0}, {15, 4, 512, 0, 0}}};
// The pods ride on the gun mount, drawn only.
constexpr BossPartConstants Pod = {100, {{48, 48, 0, 0}}, 98, 0, 1, 9, {}};
// The beam, the bombardment and the fires: drawn only, never shot or touched.
constexpr BossPartConstants Emitter = {600, {{14, 14, 0, 0}}, 98, 0, 1, 0, {}};
constexpr BossPartConstants BeamSegment = {600, {{14, 14, 0, 0}}, 98, 0, 1, 800, {}};
constexpr BossPartConstants Craft = {600, {{14, 14, 0, 0}}, 98, 0, 1, 30, {{20, 0, 384, 6, 7}}};
constexpr BossPartConstants FireShot = {600, {{14, 14, 0, 0}}, 98, 0, 1, 280, {}};
constexpr BossPartConstants GroundFire = {600, {{14, 14, 0, 0}}, 98, 0, 1, 0, {}};

void Fire(BossManager& m, int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t kind) {
  FireBossBullet(m, x, y, speed, angle, kind, 0, 1);
}

// n bullets spaced `spacing` apart, centred on the angle.
void FireFan(BossManager& m, int32_t x, int32_t y, int32_t n, int32_t centre, int32_t spacing,
             int32_t speed, int32_t kind) {
  for (int32_t i = 0; i < n; ++i) {
    Fire(m, x, y, speed, centre - (n - 1) * spacing / 2 + i * spacing, kind);
  }
}

void MoveAlong(GameObject* r, int32_t heading) {
  const int32_t t = WrapAngle(heading);
  r->velX = CosTable[t] * r->speed;
  r->velY = SinTable[t] * r->speed;
  r->posX += r->velX;
  r->posY += r->velY;
}

// The mid-boss section is over: the city below has been hit.
void EndStage2Section() {
  if (MidBossOver == 0) SceneryState = 1;
  EndMidBossSection();
}

// Both hit boxes sit on the gun mount, which turns with the barrel; the
// barrel sits back by its recoil, which returns 1 px per update.
void PlaceGunMount(GameObject* b) {
  const int32_t mx = RotatedOffsetX(0, 25, -34, b->angle) - 20 * Px;
  const int32_t my = RotatedOffsetY(0, 25, -34, b->angle) + 18 * Px;
  b->subSpriteOffsetX[Mount] = mx;
  b->subSpriteOffsetY[Mount] = my;
  for (int k = 0; k < 2; ++k) {
    b->hitOffsetX[k] = mx / Px;
    b->hitOffsetY[k] = my / Px;
  }
  const int32_t r = b->subSpriteOffsetX[Recoil];
  b->subSpriteOffsetX[Barrel] = RotatedOffsetX(0, r, 0, b->angle);
  b->subSpriteOffsetY[Barrel] = RotatedOffsetY(0, r, 0, b->angle);
  if (r > 0) b->subSpriteOffsetX[Recoil] = r - 1;
}

void StartMidBoss(BossManager& m, GameObject* b) {
  if (SpawnPart(16, m.updateList, 21, -19, 512, b, MissilePodSlot)) {
    b->partTable[MissilePodSlot] = 1;
  }
  if (SpawnPart(17, m.updateList, 90, -15, 512, b, GunPodSlot)) b->partTable[GunPodSlot] = 1;
  const int32_t spawnAngle = b->angle;
  InitBossPart(b, MidBoss);
  b->velX = b->velY = 0;
  b->itemDrop = 0;
  b->age = b->fireTimer = b->collidable = 0;
  b->heading = spawnAngle;  // 928 from the timeline: up and to the right
  b->angle = 512;
  PlaceGunMount(b);
}

void SteerMidBoss(const BossManager& m, GameObject* b) {
  switch (b->work0) {
    case 0:  // rising in along its spawn heading
      if (std::abs(b->posY) < 100 * Px) {
        b->work0 = 1;
        b->work1 = b->posY;
      }
      break;
    case 1: {  // 440 px ahead of the player, never above where it came in
      const GameObject* p = m.player;
      const int32_t tx = ClampBossValue(p->posX + 440 * Px, -220 * Px, 210 * Px);
      int32_t ty = p->posY;
      if (ty < b->work1 - 60 * Px) ty = b->work1 - 60 * Px;
      if (ty > 210 * Px) ty = 210 * Px;
      int32_t wanted = Distance(b->posX / Px, b->posY / Px, tx / Px, ty / Px) / 24 + 6;
      if (p->posY > b->posY) wanted *= 2;
      if (b->age % 2 == 0) {
        if (b->speed < wanted) {
          b->speed += 1;
        } else if (b->speed > wanted) {
          b->speed -= 1;
        }
      }
      b->heading = TurnToward(DirectionTo(b->posX, b->posY, tx, ty), b->heading, 8);
      break;
    }
    case 2:  // stopping, then aiming its charge at the player
      b->speed -= 1;
      if (b->speed <= 0) {
        b->speed = 0;
        b->work0 = 3;
        b->heading = DirectionTo(b->posX, b->posY, m.player->posX, m.player->posY);
      }
      break;
    case 3:  // the charge; the section is over
      if (b->age % 2 == 0 && b->speed < 60) b->speed += 1;
      EndStage2Section();
      break;
    default:
      break;
  }
  if (b->age > ChargeAge && b->work0 < 2) b->work0 = 2;
}

void UpdateActiveMidBoss(BossManager& m, GameObject* b) {
  const int32_t d = DirectionTo(b->posX, b->posY, m.player->posX, m.player->posY);
  SteerMidBoss(m, b);
  // The barrel can point from straight left to straight up.
  const int32_t a = TurnToward(ClampBossValue(d, 512, 768), b->angle, 4);
  MoveAlong(b, b->heading);
  if (b->work0 <= 1 && b->work6 == 1) {
    b->work5 += 1;
    b->angle = a;
  }
  b->subSpriteAngle[Barrel] = b->angle;
  b->age = StepBossCounter(b->age);
  if (b->work6 == 1) b->fireTimer = StepBossCounter(b->fireTimer);

  // In its rage the barrel fires three triggers out of seven.
  if (b->work0 <= 1 && b->fireTimer >= 160 && b->work5 > 80 &&
      b->age % FireIntervalB(40) == 0) {
    b->work2 = 1;
  }
  if (b->work2 > 0) {
    if (b->work4 < 3) {
      Fire(m, RotatedOffsetX(b->posX, -89, 0, b->angle), RotatedOffsetY(b->posY, -89, 0, b->angle),
           HardBranch() ? 4800 : 4500, b->angle, 35);
      b->subSpriteOffsetX[Recoil] = 8;
    }
    b->work4 += 1;
    if (b->work4 > 6) b->work4 = 0;
    b->work2 = 0;
  }
}

// The pods sit on the gun mount: mid-boss position + mount offset + anchor.
void RideOnMount(GameObject* pod) {
  const GameObject* b = pod->parent;
  pod->posX = b->posX + b->subSpriteOffsetX[Mount] + pod->anchorX;
  pod->posY = b->posY + b->subSpriteOffsetY[Mount] + pod->anchorY;
}

void StepHatch(GameObject* pod, bool open) {
  if (pod->age % 3 != 0) return;
  if (open && pod->animFrame < 3) pod->animFrame += 1;
  if (!open && pod->animFrame > 0) pod->animFrame -= 1;
}

void UpdateActiveMissilePod(BossManager& m, GameObject* pod) {
  const int32_t startX = pod->posX, startY = pod->posY;
  RideOnMount(pod);
  pod->age = StepBossCounter(pod->age);
  const GameObject* b = pod->parent;
  if (pod->age % FireIntervalB(200) == 0 && pod->work0 == 0 && b->work0 <= 1) pod->work0 = 1;
  if (pod->work0 > 0 && pod->age % 10 == 0) {
    // Six homing missiles, ten frames apart.
    SpawnEnemy(20, m.enemyList, startX + 22 * Px, startY, 0);
    pod->work0 += 1;
    if (pod->work0 > 6) pod->work0 = 0;
  }
}

void UpdateActiveGunPod(BossManager& m, GameObject* pod) {
  RideOnMount(pod);
  pod->age = StepBossCounter(pod->age);
  const GameObject* b = pod->parent;
  const int32_t mx = pod->posX - 18 * Px, my = pod->posY + 2 * Px;
  const GameObject* p = m.player;

  if (b->work6 == 0) {
    if (pod->age % FireIntervalB(200) == 0 && pod->work0 == 0 && b->work0 <= 1) {
      pod->work0 = 1;
      pod->work2 = DirectionTo(mx, my, p->posX, p->posY);
    }
  } else if (b->fireTimer > 79 && pod->age % FireIntervalB(180) == 0 && pod->work0 == 0 &&
             pod->work1 == 0 && b->work0 <= 1) {
    pod->work1 = 1;  // from half life on: volley series instead of sweeps
  }

  if (pod->work0 >= 1) {
    // A fan whose centre sweeps 360 units, 6 a frame, the other way each time.
    StepHatch(pod, true);
    if (pod->animFrame != 3) return;
    if (pod->age % FireIntervalD(8) == 0) {
      const int32_t c = pod->work2 + pod->work4;
      if (HardBranch()) {
        for (const int32_t speed : {3200, 3100, 3000}) FireFan(m, mx, my, 3, c, 128, speed, 23);
      } else {
        FireFan(m, mx, my, 3, c, 160, 2500, 23);
      }
    }
    pod->work4 += pod->work5;
    if (pod->work4 < -179) {
      pod->work4 = -180;
      pod->work5 = 6;
      pod->work0 = 0;
    } else if (pod->work4 > 179) {
      pod->work4 = 180;
      pod->work5 = -6;
      pod->work0 = 0;
    }
    return;
  }
  if (pod->work1 == 0) {
    StepHatch(pod, false);
    return;
  }
  // Five volleys of two aimed fans, each one bullet wider than the last.
  StepHatch(pod, true);
  if (pod->animFrame != 3 || pod->age % FireIntervalD(16) != 0) return;
  const int32_t g = DirectionTo(mx, my, p->posX, p->posY);
  const int32_t n = pod->work1 + 2;
  FireFan(m, mx, my, n, g, 100, 2600, 20);
  if (HardBranch()) {
    FireFan(m, mx, my, n, g, 80, 3600, 23);
  } else {
    FireFan(m, mx, my, n, g, 80, 2800 + (n - 3) * 100, 4);
  }
  pod->work1 += 1;
  if (pod->work1 > 5) pod->work1 = 0;
}

// The intangible objects of the beam sweep and the bombardment have no death
// of their own: made dying (the boss beaten, the time over) they just go.
bool VanishWhenDying(GameObject* r) {
  if (r->state != 3 && r->state != 4) return false;
  r->state = 0;
  return true;
}

}  // namespace

void BossManager::UpdateMidBossStage2(GameObject* b) {
  BandTimers[2] = 20;
  switch (b->state) {
    case 1:
      StartMidBoss(*this, b);
      break;
    case 2:
      PlaceGunMount(b);
      // The rage from half life on: the missile pod dies, the barrel aims.
      if (b->work6 == 0 && b->hitPoints < b->maxHitPoints / 2) b->work6 = 1;
      if (ActivateBossObject(b)) UpdateActiveMidBoss(*this, b);
      break;
    case 3:
      UpdateMidBossDeath(*this, b, 20, 512, false);  // no shock ring here
      if (b->collidable == 60) EndStage2Section();
      break;
    case 4:
      UpdateMidBossWreck(b);
      break;
    default:
      break;
  }
  SpawnMidBossSmoke(*this, b);
}

void BossManager::UpdateKind16Stage2(GameObject* pod) {
  switch (pod->state) {
    case 1:
      InitBossPart(pod, Pod);
      break;
    case 2:
      if (ActivateBossObject(pod)) UpdateActiveMissilePod(*this, pod);
      break;
    default:
      UpdateBossPartDeath(*this, pod);
      return;
  }
  if (pod->parent->work6 == 1) pod->state = 3;  // it dies when the mid-boss rages
}

void BossManager::UpdateKind17Stage2(GameObject* pod) {
  switch (pod->state) {
    case 1:
      InitBossPart(pod, Pod);
      pod->work4 = 180;
      pod->work5 = -6;
      return;
    case 2:
      if (ActivateBossObject(pod)) UpdateActiveGunPod(*this, pod);
      return;
    default:
      UpdateBossPartDeath(*this, pod);
      return;
  }
}

// The beam emitter: above the field, idle for 40 frames, then it sweeps a
// stream of segments across the ground for 96 and is gone.
void BossManager::UpdateKind18Stage2(GameObject* e) {
  if (VanishWhenDying(e)) return;
  if (e->state == 1) {
    InitBossPart(e, Emitter);
    e->posX = 0;
    e->posY = -240 * Px;
    e->angle = 896;
    e->heading = 512;
    return;
  }
  if (e->state != 2 || !ActivateBossObject(e)) return;
  if (e->age > 39) e->work0 = 1;
  if (e->work0 == 1) {
    if (e->age % 4 == 0) {
      e->animFrame += 1;
      if (e->animFrame > 5) e->animFrame = 2;
    }
    e->angle -= 4;
    if (e->age % 4 == 0) SpawnBigObject(19, updateList, e->posX, e->posY, WrapAngle(e->angle - 512));
    PlaySoundEffect(11);  // its cooldown spaces it out
  } else if (e->age % 2 == 0) {
    e->animFrame = e->animFrame == 0 ? 1 : 0;
  }
  e->age = StepBossCounter(e->age);
  if (e->angle <= 640 && SceneryState < 2) {
    SceneryState = 2;  // the city burns
    ScreenFlash = 255;
  }
  if (e->angle <= 512) e->state = 0;
}

// A beam segment, 100 px a frame; it flares where it strikes the ground band.
void BossManager::UpdateKind19Stage2(GameObject* s) {
  if (VanishWhenDying(s)) return;
  if (s->state == 1) {
    InitBossPart(s, BeamSegment);
    return;
  }
  if (s->state != 2 || !ActivateBossObject(s)) return;
  MoveAlong(s, s->angle);
  s->age = StepBossCounter(s->age);
  if (s->posY <= 224 * Px) return;
  s->state = 0;
  const int32_t r1 = Random();
  const int32_t r2 = Random();
  SpawnExplosion(debrisList, s->posX + (r2 % 32 + 64) * Px, (r1 % 32 + 73) * Px, 0, 0, 0, 5, 0);
}

// The bombardment craft: in from the left, it stops, blinks its turret, then
// sweeps it back drawing a fire shot every fourth frame, and leaves right.
void BossManager::UpdateKind20Stage2(GameObject* c) {
  if (VanishWhenDying(c)) return;
  if (c->state == 1) {
    InitBossPart(c, Craft);
    c->posX = -340 * Px;
    c->posY = -119 * Px;
    c->angle = 512;
    c->heading = 0;
    return;
  }
  if (c->state != 2 || !ActivateBossObject(c)) return;
  const int32_t startX = c->posX, startY = c->posY;
  switch (c->work0) {
    case 0:
      if (c->posX > -60 * Px) c->work0 = 1;
      break;
    case 1:
      c->speed -= 1;
      if (c->speed <= 0) c->work0 = 2;
      break;
    case 2: {
      c->work1 += 1;
      if (c->work1 < 40) {
        if (c->age % 2 == 0) c->subSpriteFrame[0] = c->subSpriteFrame[0] == 0 ? 1 : 0;
        break;
      }
      c->work1 = 40;
      int32_t e = c->subSpriteAngle[0] - 4;
      if (e < 128) {
        e = 128;
        c->subSpriteKind[0] = 0;  // the turret is spent
        c->work0 = 3;
      }
      c->subSpriteAngle[0] = e;
      c->subSpriteFrame[0] = (e > 224 && e < 288)   ? 4
                             : (e > 192 && e < 320) ? 3
                             : (e > 132 && e < 380) ? 2
                                                    : 1;
      if (c->age % 4 == 0) {
        SpawnBigObjectWithAge(21, updateList, startX + 6 * Px, startY + 7 * Px, WrapAngle(e),
                              c->work2);
        c->work2 = c->work2 == 0 ? 10 : 0;  // start ages alternate
      }
      break;
    }
    case 3:
      if (c->speed < 60) c->speed += 1;
      break;
    default:
      break;
  }
  MoveAlong(c, 0);
  c->age = StepBossCounter(c->age);
}

// A fire shot: it flies until it reaches the ground, lights a ground fire and,
// in its next update, marks the burning stretch for the scenery.
void BossManager::UpdateKind21Stage2(GameObject* f) {
  if (VanishWhenDying(f)) return;
  if (f->state == 1) {
    InitBossPart(f, FireShot);
    f->age = 0;
    return;
  }
  if (f->state != 2 || !ActivateBossObject(f)) return;
  f->age = StepBossCounter(f->age);
  if (f->work0 == 1) {
    f->state = 0;
    const int32_t a = f->angle;
    if (a >= 360 && a <= 374) GroundFirePoint[0] = f->posX - 48 * Px;
    if (a >= 138 && a <= 374) GroundFirePoint[1] = f->posX - 34 * Px;
    return;
  }
  const int32_t startX = f->posX;
  MoveAlong(f, f->angle);
  if (f->posY < -22 * Px) return;
  f->posX = startX + f->velX + 12 * Px;
  f->posY = -22 * Px;
  f->work0 = 1;
  SpawnBigObject(22, updateList, f->posX, -40 * Px, 512);
}

// A ground fire: it burns through its twelve frames, drifting with the ground.
void BossManager::UpdateKind22Stage2(GameObject* g) {
  if (VanishWhenDying(g)) return;
  g->age = StepBossCounter(g->age);
  if (g->state == 1) {
    InitBossPart(g, GroundFire);
    return;
  }
  if (g->state != 2 || !ActivateBossObject(g)) return;
  g->posX -= 2 * ScrollSpeed;
  if (g->age % 4 == 0) g->animFrame += 1;
  if (g->animFrame >= 12) {
    g->animFrame = 11;
    g->state = 0;
  }
}

// Sent with band codes; on EASY and NORMAL it leaves nothing behind.
void BossManager::UpdateKind23Stage2(GameObject* s) {
  if (s->state == 0) return;
  s->scalePercent = 98;
  if (HardBranch()) SpawnBigObject(32, updateList, s->posX, s->posY, s->angle);
  s->state = 0;
}
