#include "playfield/player.h"

#include "core/globals.h"
#include "core/input.h"
#include "core/replay.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "playfield/timeline.h"
#include "playfield/weapons.h"

namespace {

// The first 149 updates of a stage are its "START" intro: no input.
constexpr int32_t FirstInputFrame = 150;
constexpr int32_t AimStraight = 1024;
constexpr int32_t TiltLimit = 20;

void CountDown(int32_t& timer) {
  if (timer > 0) timer -= 1;
}

int32_t Relax(int32_t tilt) {
  if (tilt > 0) return tilt - 1;
  if (tilt < 0) return tilt + 1;
  return 0;
}

int32_t Clamp(int32_t value, int32_t lo, int32_t hi) {
  return value < lo ? lo : (value > hi ? hi : value);
}

// Whether a step to `next` stays strictly inside +-(halfSize - 16) px.
bool InsideBound(int32_t next, int32_t halfSize) {
  const int32_t limit = (halfSize - 16) * Px;
  return next > -limit && next < limit;
}

}  // namespace

void UpdatePlayer() {
  UpdateScrollAndTimeline();
  StageFrame += 1;
  UpdateChargeBookkeeping();

  if (StageFrame < FirstInputFrame) {
    Player.angle = AimStraight;
    FireHold = 0;
    return;
  }

  // The position advances in every mode so that recording and playback stay
  // aligned.
  ReplayPosition += 1;
  if (GameMode == 1 || GameMode == 3) {
    CurrentInput = PlaybackReplayByte();
  } else {
    CurrentInput = ReadAndRecordInput();
  }

  bool control = true;
  if (DeathTimer != 0) {
    Player.work0 = 0;  // chargeCounter
    Player.work1 = 0;  // chargeFlash
    Player.work2 = 0;  // chargeAttackTimer
    Player.work3 = 0;  // missileCycle
    ChargeLock = 0;
    DeathTimer += 1;
    if (DeathTimer > 120) {
      LeaveStage = 1;
      Stage = 0;
      GameResult = 1;
    }
    control = false;
  }
  // The first 20 frames after a lost life.
  if (InvulnerableTimer >= 200) control = false;
  if (!control) {
    FireHold = 0;
    return;
  }

  if (InvulnerableTimer >= 51 && InvulnerableTimer <= 199 && HitFlash == 0 &&
      StageFrame % 4 == 0) {
    SpawnFlash(&FlashList, Player.posX + 6 * Px, Player.posY - 6 * Px, 1, 512, 1, 0);
    SpawnFlash(&FlashList, Player.posX, Player.posY, 1, 512, 1, 0);
    SpawnFlash(&FlashList, Player.posX + 6 * Px, Player.posY + 6 * Px, 1, 512, 1, 0);
  }

  // Direction: UP wins over DOWN, RIGHT over LEFT.
  int32_t v = 0;
  if (CurrentInput & ActionDown) v = 1;
  if (CurrentInput & ActionUp) v = -1;
  int32_t h = 0;
  if (CurrentInput & ActionLeft) h = -1;
  if (CurrentInput & ActionRight) h = 1;
  const bool rotated = WeaponChoice.rotation == 1;
  int32_t aimTarget = AimStraight;
  if (v == 1) aimTarget = rotated ? 928 : 1120;
  if (v == -1) aimTarget = rotated ? 1120 : 928;

  // Tilt: tiltX in scalePercent, tiltY in kind.
  int32_t& tiltX = Player.scalePercent;
  int32_t& tiltY = Player.kind;
  bool relaxX = true;
  bool relaxY = true;
  if (v != 0) {
    tiltY += v;
    relaxY = false;
  } else if (h != 0) {
    tiltX += h;
    relaxX = false;
  }
  tiltX = Clamp(tiltX, -TiltLimit, TiltLimit);
  tiltY = Clamp(tiltY, -TiltLimit, TiltLimit);
  if (relaxX) tiltX = Relax(tiltX);
  if (relaxY) tiltY = Relax(tiltY);

  // Movement: a step that would reach the bound is refused, not clamped.
  const int32_t speed = MoveSpeedFactor * 5400 / 100;
  const int32_t d = (h != 0 && v != 0) ? 141 : 100;
  Player.velX = h * speed * 100 / d;
  Player.velY = v * speed * 100 / d;
  if (InsideBound(Player.posX + Player.velX, PlayFieldHalfWidth)) Player.posX += Player.velX;
  if (InsideBound(Player.posY + Player.velY, PlayFieldHalfHeight)) Player.posY += Player.velY;

  // Play timers run only in updates with control.
  for (auto& t : BandTimers) CountDown(t);
  CountDown(MidBossActive);
  CountDown(BulletCancelTimer);
  for (auto& c : ShotCooldowns) CountDown(c);

  UpdateChargeGauge();
  UpdateFireHold();

  // The gun stops turning once SHOT has been held for a while.
  if (FireHold < 16) {
    if (Player.angle < aimTarget) Player.angle += 8;
    else if (Player.angle > aimTarget) Player.angle -= 8;
  }

  FireWeapons(h, v);
  GrowRank(&Player);
}
