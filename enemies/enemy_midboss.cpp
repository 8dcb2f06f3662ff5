// The enemy mid-boss of stages 3 and 4 (kind 15): a heavy craft with a
// swinging arm and a gun at its end. It approaches, patrols four points in
// front of the player firing fanned volleys, raises its arm for a forward
// stream every 200 frames, and after 2000 frames brakes and charges. Stage 3
// sends a mirrored pair (above and below the centre line); stage 4's form
// holds Band 3, patrols around the player's height and fires a beam.
#include <initializer_list>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/rules.h"
#include "core/sound.h"
#include "core/spawn.h"
#include "enemies/stage_enemy_common.h"

namespace {

struct MidBossForm {
  int32_t gunFrame;        // sub-sprite 2's frame
  bool patrolNearPlayer;   // the patrol's fixed heights become the player's y -/+ 40 px
  bool triggerResetsCount; // the arm trigger clears the forward-shot count
  bool beam;               // the forward shot is an attached beam, every second frame
  int32_t volleyInterval;  // FireIntervalD of the volleys
  bool blastEveryDyingFrame;  // else the blast comes once, on the second dying frame
  int32_t dyingFrames;     // state 0 in this dying frame
};

constexpr MidBossForm Stage3Form{2, false, true, false, 16, true, 2};
constexpr MidBossForm Stage4Form{4, true, false, true, 12, false, 3};

constexpr int32_t MidBossHitPoints = 9000;
constexpr int32_t ArmDown = 512;
constexpr int32_t ArmUp = 768;
constexpr int32_t GunReach = 26;  // px the gun slides out while the arm is up
constexpr int32_t VolleyClockFull = 64;

// Field names for what the mid-boss keeps in its record.
int32_t& Phase(GameObject* e) { return e->work0; }
int32_t& PatrolSide(GameObject* e) { return e->work1; }
int32_t& ArmAttack(GameObject* e) { return e->work2; }
int32_t& GunSlide(GameObject* e) { return e->work5; }
int32_t& VolleyClock(GameObject* e) { return e->work6; }
int32_t& ArmAngle(GameObject* e) { return e->subSpriteAngle[1]; }
int32_t& GunAngle(GameObject* e) { return e->subSpriteAngle[2]; }

void StartMidBoss(GameObject* e, const MidBossForm& f) {
  const int32_t param = e->angle;
  StartStageEnemy(e);
  e->hitPoints = MidBossHitPoints;
  e->maxHitPoints = MidBossHitPoints;
  SetHitBox(e, 0, 85, 40, 0, 0);
  e->scalePercent = 100;
  e->scoreValue = MidBossHitPoints;
  e->scoreMultiplier = 8;
  e->itemDrop = 0;
  e->animFrame = 0;
  e->speed = 0;
  e->work0 = 0;
  e->work1 = e->posY < 0 ? -1 : 1;
  e->work2 = e->work3 = e->work4 = e->work5 = e->work6 = 0;
  e->heading = param;
  e->angle = 512;
  struct Sprite {
    int32_t frame, x, y;
  };
  const Sprite sprites[4] = {{0, 0, 0}, {1, 30, 45}, {f.gunFrame, 0, 0}, {3, 36, 35}};
  for (int k = 0; k < 4; ++k) {
    e->subSpriteKind[k] = 15;
    e->subSpriteFrame[k] = sprites[k].frame;
    e->subSpriteAngle[k] = 512;
    e->subSpriteOffsetX[k] = sprites[k].x * Px;
    e->subSpriteOffsetY[k] = sprites[k].y * Px;
  }
}

// The gun hangs at the arm's end, slid out by the gun slide.
void PlaceArm(GameObject* e) {
  e->subSpriteOffsetX[1] = 30 * Px;
  e->subSpriteOffsetY[1] = 45 * Px;
  const int32_t gx = RotatedOffsetX(0, -20, 50, ArmAngle(e));
  const int32_t gy = RotatedOffsetY(0, -20, 50, ArmAngle(e));
  e->subSpriteOffsetX[2] = gx + (30 - (GunSlide(e) + 20)) * Px;
  e->subSpriteOffsetY[2] = gy + 45 * Px;
}

// The patrol point of this frame: four corners of a 400-frame cycle, the
// lower side's the mirror image of the upper side's.
void PatrolTarget(GameObject* e, const GameObject* player, const MidBossForm& f) {
  const int32_t p = e->age % 400;
  const bool lower = PatrolSide(e) == 1;
  const int32_t high = f.patrolNearPlayer ? player->posY - 40 * Px : -220 * Px;
  const int32_t low = f.patrolNearPlayer ? player->posY + 40 * Px : 220 * Px;
  int32_t x, y;
  if (p <= 100) {
    x = (lower ? -100 : 320) * Px;
    y = player->posY;
  } else if (p <= 200) {
    x = 240 * Px;
    y = lower ? high : low;
  } else if (p <= 300) {
    x = (lower ? 320 : -100) * Px;
    y = player->posY;
  } else {
    x = 240 * Px;
    y = lower ? low : high;
  }
  // A player who slips past its front is followed, the lower craft closer.
  const int32_t g = (lower ? 40 : 100) * Px;
  if (player->posX > e->posX - (140 * Px - g)) x = player->posX + g;
  e->work3 = Clamp(x, -220 * Px, 320 * Px);
  e->work4 = Clamp(y, -220 * Px, 220 * Px);
}

// Steering by phase; returns this frame's direction of travel.
int32_t SteerMidBoss(GameObject* e, const GameObject* player, const MidBossForm& f) {
  int32_t h = e->heading;
  switch (Phase(e)) {
    case 0:
      if (e->age % 2 == 0) e->speed = SpeedUp(e->speed, 24);
      h = TurnToward(AimAtPlayer(e, player), e->heading, 4);
      break;
    case 1: {
      PatrolTarget(e, player, f);
      int32_t wanted = Distance(e->posX / Px, e->posY / Px, e->work3 / Px, e->work4 / Px) / 24 + 12;
      if (ArmAngle(e) >= ArmUp) wanted /= 16;  // it barely moves while it fires forward
      if (e->age % 3 == 0) e->speed = StepToward(e->speed, wanted);
      h = TurnToward(DirectionTo(e->posX, e->posY, e->work3, e->work4), e->heading, 8);
      break;
    }
    case 2:
      if (e->age % 2 == 0) e->speed -= 1;
      if (e->speed < 1) {
        e->speed = 0;
        Phase(e) = 3;
        h = AimAtPlayer(e, player);
        e->heading = h;
      }
      break;
    case 3:
      if (e->age % 2 == 0) e->speed = SpeedUp(e->speed, 60);
      break;
    default:
      break;
  }
  return h;
}

void FireForward(EnemyManager& m, GameObject* e, const MidBossForm& f) {
  const int32_t gx = e->posX + e->subSpriteOffsetX[2];
  const int32_t gy = e->posY + e->subSpriteOffsetY[2];
  if (f.beam) {
    // The muzzle in play-field coordinates: the spawn's screen test looks at it.
    SpawnAttachedBullet(m.player, m.enemyBulletList, gx - 52 * Px, gy - 4 * Px, 12000, 512, 46, 1,
                        0, e);
    return;
  }
  const bool hard = Difficulty >= 2;
  if (hard || e->animCounter < 5) {
    SpawnBullet(m.player, m.enemyBulletList, gx - 64 * Px, gy - 3 * Px, hard ? 4400 : 3900,
                WrapAngle(512), 45, 1, 0);
  }
  e->animCounter += 1;
}

// The arm rises, the gun slides out and fires forward, for 99 frames.
void RunArmAttack(EnemyManager& m, GameObject* e, const MidBossForm& f) {
  ArmAngle(e) += 8;
  GunAngle(e) += 16;  // the gun turns twice as fast as the arm
  if (ArmAngle(e) >= ArmUp) {
    ArmAngle(e) = ArmUp;
    GunAngle(e) = 0;
    GunSlide(e) += 2;
    if (GunSlide(e) > GunReach) {
      GunSlide(e) = GunReach;
      if (e->age % (f.beam ? 2 : 4) == 0) FireForward(m, e, f);
    }
  }
  if (ArmAngle(e) == ArmUp) VolleyClock(e) = 0;
  ArmAttack(e) += 1;
  if (ArmAttack(e) == 100) {
    ArmAttack(e) = 0;
    e->animFrame = 0;
  }
}

void FireVolley(EnemyManager& m, GameObject* e) {
  const int32_t x = e->posX - 80 * Px;
  const int32_t y = e->posY + 30 * Px;
  const int32_t t = VolleyClock(e);
  auto fire = [&](int32_t speed, int32_t angle, int32_t kind) {
    SpawnBullet(m.player, m.enemyBulletList, x, y, speed, WrapAngle(angle), kind, 0, 0);
  };
  if (Difficulty >= 2) {
    fire(3200 - 10 * t, 496 - t, 1);
    fire(2400 - 10 * t, 504 - t / 2, 11);
    fire(3200 - 10 * t, 512, 1);
    fire(2400 - 10 * t, 520 + t / 2, 11);
    fire(3200 - 10 * t, 528 + t, 1);
    return;
  }
  // EASY: one volley per arm cycle.
  if (Difficulty == 0) {
    if (e->animFrame != 0) return;
    e->animFrame = 1;
  }
  for (const int32_t angle : {416, 512, 608}) {
    fire(2500 - 10 * t, angle, 1);
    fire(2300 - 10 * t, angle, 11);
  }
}

// The gun slides in, the arm comes down; with the arm down the volley clock
// runs and the volleys come while it is below full.
void LowerArm(EnemyManager& m, GameObject* e, const MidBossForm& f) {
  GunSlide(e) -= 2;
  if (GunSlide(e) >= 0) return;
  GunSlide(e) = 0;
  ArmAngle(e) -= 8;
  GunAngle(e) = WrapAngle(GunAngle(e) - 16);
  if (ArmAngle(e) > ArmDown) return;
  ArmAngle(e) = ArmDown;
  GunAngle(e) = ArmDown;
  if (e->age % FireIntervalD(f.volleyInterval) == 0 && VolleyClock(e) < VolleyClockFull &&
      Phase(e) <= 1) {
    FireVolley(m, e);
  }
  VolleyClock(e) += 2;
}

void UpdateActiveMidBoss(EnemyManager& m, GameObject* e, const MidBossForm& f) {
  // 1. The arm and the gun at its end.
  PlaceArm(e);
  // 2. The spawn delay.
  if (!CountSpawnDelay(e)) return;
  // 3. Steering by phase.
  const int32_t h = SteerMidBoss(e, m.player, f);
  // 4. Phase changes: the patrol ends after 2000 frames, once the volleys are done.
  if (Phase(e) == 0 && e->age > 40) Phase(e) = 1;
  if (Phase(e) == 1 && e->age > 2000 && VolleyClock(e) >= VolleyClockFull) Phase(e) = 2;
  // 5. The move.
  MoveAlongHeading(e, h);
  e->heading = h;
  e->age = (e->age + 1) % 65535;
  // 6. The arm attack starts every 200 frames of the patrol.
  if (Phase(e) == 1 && e->age % 200 == 0 && VolleyClock(e) >= VolleyClockFull &&
      ArmAttack(e) == 0) {
    ArmAttack(e) = 1;
    if (f.triggerResetsCount) e->animCounter = 0;
  }
  // 7. Arm up, 8. arm down.
  if (ArmAttack(e) >= 1) RunArmAttack(m, e, f);
  if (ArmAttack(e) == 0) LowerArm(m, e, f);
}

// The death cancels every enemy bullet while it runs; on its second frame
// the shock ring, the blast and five explosions around the hull.
void UpdateDyingEnemyMidBoss(EnemyManager& m, GameObject* e, const MidBossForm& f) {
  BulletCancelTimer = 20;
  if (f.blastEveryDyingFrame) {
    SpawnExplosion(m.debrisList, e->posX, e->posY, 0, 0, 0, 1, 0);
    SpawnExplosion(m.debrisList, e->posX, e->posY, 20, 0, 3, 0, 8);
  }
  e->collidable += 1;
  if (e->collidable == 2) {
    SpawnFlash(m.flashList, e->posX, e->posY, 1, 256, 2, 0);
    PlaySoundEffect(6);
    static constexpr int32_t Wide[3][2] = {{-60, 0}, {60, -30}, {60, 30}};
    for (const auto& p : Wide) {
      SpawnExplosion(m.debrisList, e->posX + p[0] * Px, e->posY + p[1] * Px, 20, 10, 102, 1, 2);
    }
    for (const int32_t dy : {-20, 20}) {
      SpawnExplosion(m.debrisList, e->posX - 60 * Px, e->posY + dy * Px, 16, 0, 102, 2, 4);
    }
    if (!f.blastEveryDyingFrame) {
      SpawnExplosion(m.debrisList, e->posX, e->posY, 0, 0, 0, 1, 0);
      SpawnExplosion(m.debrisList, e->posX, e->posY, 20, 0, 3, 0, 8);
    }
  }
  if (e->collidable >= f.dyingFrames) e->state = 0;
}

void UpdateMidBoss(EnemyManager& m, GameObject* e, const MidBossForm& f) {
  switch (e->state) {
    case 1:
      StartMidBoss(e, f);
      return;
    case 2:
      UpdateActiveMidBoss(m, e, f);
      return;
    case 3:
      UpdateDyingEnemyMidBoss(m, e, f);
      return;
    default:
      return;
  }
}

}  // namespace

void EnemyManager::UpdateKind15Stage3(GameObject* enemy) { UpdateMidBoss(*this, enemy, Stage3Form); }

void EnemyManager::UpdateKind15Stage4(GameObject* enemy) {
  BandTimers[2] = 8;  // Band 3, in every state
  UpdateMidBoss(*this, enemy, Stage4Form);
}
