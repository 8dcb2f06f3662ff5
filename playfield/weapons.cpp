/*
 * Runs the player's weapons and charge gauge on globals and a few fields of Player. Bookkeeping
 * counts the attack timer down, the gauge step fills or spends the charge, the hold counter
 * follows, and firing reads the results of all three. Main shots use slots 0 to 55, sub shots 56
 * to 71 and charge shots 72 to 87, so they do not compete for slots; ShotCooldowns 0, 1 and 2
 * belong to them in that order. Outside the laser burst a cooldown starts only once a free slot
 * was found, so a blocked weapon tries again.
 */
#include "playfield/weapons.h"

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/sound.h"

int32_t FullChargeTime = 1100;
int32_t ChargeAttackTime = 170;

namespace {

// Player fields used by the charge.
int32_t& ChargeState() { return Player.heading; }
int32_t& ChargeCounter() { return Player.work0; }
int32_t& ChargeFlash() { return Player.work1; }
int32_t& ChargeAttackTimer() { return Player.work2; }
int32_t& MissileCycle() { return Player.work3; }

// An attack starts at 128 or 0, both below rest, so the gauge stops filling and the weapons stop
// firing as soon as it begins.
constexpr int32_t ChargeAtRest = 129;

ShotTable& Shots() { return *GlobalShotManager.shotTable; }

bool Fire(int slot, int32_t kind, int32_t x, int32_t y, int32_t angle) {
  return GlobalShotManager.FireShot(slot, kind, x, y, angle);
}

// The first slot of first..last that takes the shot; -1 when all are busy.
int FireIntoFirstFree(int first, int last, int32_t kind, int32_t x, int32_t y, int32_t angle) {
  for (int slot = first; slot <= last; ++slot) {
    if (Fire(slot, kind, x, y, angle)) return slot;
  }
  return -1;
}

bool SlotsFree(int first, int step, int count) {
  for (int i = 0; i < count; ++i) {
    if (!GlobalShotManager.IsSlotFree(first + step * i)) return false;
  }
  return true;
}

// Runs once per update while the attack timer is above 0 and ChargeState is 0. Each step takes one
// from the counter, which started at ChargeAttackTime like the timer, so the gauge empties as the
// attack ends.
void RunChargeAttackStep() {
  const int32_t x = Player.posX;
  const int32_t y = Player.posY;
  switch (WeaponIndex(WeaponChoice.charge)) {
    case 0:
      ChargeLock = 4;
      ChargeCounter() -= 1;
      if (ShotCooldowns[2] == 0 &&
          FireIntoFirstFree(72, 87, 9, x + 107 * Px, y - 31 * Px, 0) >= 0) {
        ShotCooldowns[2] = 2;
      }
      break;
    case 1: {
      static const int32_t missileOffsets[4] = {-16, 0, 16, 0};
      ChargeLock = 4;
      ChargeCounter() -= 1;
      if (ShotCooldowns[2] == 0) {
        const int32_t m = missileOffsets[MissileCycle() & 3];
        if (FireIntoFirstFree(72, 79, 5, x + 39 * Px, y + (-31 + m) * Px, 0) >= 0) {
          MissileCycle() = (MissileCycle() + 1) % 4;
          ShotCooldowns[2] = 8;
        }
      }
      break;
    }
    case 2:
      ChargeCounter() -= 1;
      // The timer stands at 32 of 40 on the ninth step only, so this attack has a single try; with
      // no free slot then, it passes without a shot.
      if (ChargeAttackTimer() == ChargeAttackTime - 8 &&
          FireIntoFirstFree(72, 87, 2, x + 61 * Px, y - 30 * Px, 0) >= 0) {
        ShotCooldowns[2] = 4;
      }
      break;
    default:  // 3
      ChargeCounter() -= 1;
      MoveSpeedFactor = 140;
      if (ChargeAttackTimer() == ChargeAttackTime - 1 &&
          FireIntoFirstFree(72, 86, 27, x + 78 * Px, y - 9 * Px, 0) >= 0) {
        ShotCooldowns[2] = 4;
      }
      break;
  }
}

void FireMainWeapon(int32_t aim, int32_t n, int32_t level) {
  const int32_t x = Player.posX;
  const int32_t y = Player.posY;
  switch (WeaponIndex(WeaponChoice.main)) {
    case 0: {
      if (ShotCooldowns[0] != 0) break;
      static const int32_t kinds[4] = {1, 14, 15, 16};
      const int32_t mx = RotatedOffsetX(x, -41, 2, aim);
      const int32_t my = RotatedOffsetY(y, -41, 2, aim);
      if (FireIntoFirstFree(0, n - 1, kinds[level], mx, my, aim) >= 0) ShotCooldowns[0] = 4;
      break;
    }
    case 1:
      // A burst starts whenever none runs, whatever the cooldown; the burst
      // step lays its segments.
      if (LaserBurstStep == 0) {
        LaserBurstStep = 1;
        LaserBurstKind = 20 + level;
      }
      break;
    case 2: {
      if (ShotCooldowns[0] != 0) break;
      static const int32_t kinds[4] = {0, 11, 12, 13};
      const int32_t mx = RotatedOffsetX(x, -45, 1, aim);
      const int32_t my = RotatedOffsetY(y, -45, 1, aim);
      for (int slot = 0; slot < n; ++slot) {
        // One draw for every slot tried, placed or not.
        const int32_t r = Random();
        if (Fire(slot, kinds[level], mx, my, WrapAngle(aim + r % 48 - 24))) {
          ShotCooldowns[0] = 3;
          break;
        }
      }
      break;
    }
    default: {  // 3: a fan of seven, one column of slots k, k+8, ..., k+48
      if (ShotCooldowns[0] != 0) break;
      static const int32_t kinds[4] = {4, 17, 18, 19};
      const int32_t mx = RotatedOffsetX(x, -37, 4, aim);
      const int32_t my = RotatedOffsetY(y, -37, 4, aim);
      for (int k = 0; k < n; ++k) {
        // The whole column must be free, so a fan goes out complete or not at all. As n is at most
        // 8, the last slot is 7 + 48 = 55.
        if (!SlotsFree(k, 8, 7)) continue;
        for (int i = 0; i < 7; ++i) Fire(k + 8 * i, kinds[level], mx, my, aim - 96 + 32 * i);
        ShotCooldowns[0] = 12;
        break;
      }
      break;
    }
  }
}

void FireSubWeapon(int32_t h, int32_t v, int32_t level) {
  if (ShotCooldowns[1] != 0) return;
  const int32_t x = Player.posX;
  const int32_t y = Player.posY;
  switch (WeaponIndex(WeaponChoice.sub)) {
    case 0:
      // Columns start at 56 to 59 and step by 4, so volleys share no slot and a higher level
      // allows more of them in flight.
      for (int k = 56; k <= 56 + level; ++k) {
        if (!SlotsFree(k, 4, 4)) continue;
        const int32_t sx = x + 8 * Px;
        const int32_t sy = y + 12 * Px;
        Fire(k, 6, sx, sy, 80);
        Fire(k + 4, 6, sx, sy, -80);
        Fire(k + 8, 6, sx, sy, 160);
        Fire(k + 12, 6, sx, sy, -160);
        ShotCooldowns[1] = 8;
        break;
      }
      break;
    case 1: {
      const int32_t d = (v != 0) ? 141 : 100;
      if (FireIntoFirstFree(56, 56 + level, 7, x + 21 * Px, y - 13 * Px, h * d) >= 0) {
        ShotCooldowns[1] = 8;
      }
      break;
    }
    case 2:
      if (SlotsFree(56, 1, 14)) {
        Fire(56, 24, x + 21 * Px, y - 13 * Px, 0);
        ShotCooldowns[1] = 4;
      }
      break;
    default:  // 3
      if (FireIntoFirstFree(56, 60 + level, 10, x + 18 * Px, y - 23 * Px, 924) >= 0) {
        ShotCooldowns[1] = 4;
      }
      break;
  }
}

// Steps 1 to 8 lay segments in slots 0 to 7, and steps 9 to 16 are a pause; each step sets a
// cooldown of 3. A segment whose slot is busy is lost, because the step advances whatever Fire
// returns.
void UpdateLaserBurst(int32_t aim) {
  if (LaserBurstStep < 1 || ShotCooldowns[0] != 0) return;
  if (LaserBurstStep <= 8) {
    Fire(LaserBurstStep - 1, LaserBurstKind, RotatedOffsetX(Player.posX, -41, 2, aim),
         RotatedOffsetY(Player.posY, -41, 2, aim), aim);
  }
  ShotCooldowns[0] = 3;
  LaserBurstStep += 1;
  if (LaserBurstStep > 16) LaserBurstStep = 0;
}

}  // namespace

int32_t WeaponIndex(int32_t value) { return (value >= 0 && value <= 3) ? value : 0; }

int32_t ShotCountForPower(int32_t power) {
  if (power < 30) return 4;
  if (power < 60) return 5;
  if (power < 90) return 6;
  if (power < 120) return 7;
  return 8;
}

// The steps at 45, 75 and 105 fall between those of the shot count at 30, 60, 90 and 120, so Power
// 50 gives five shots at level 1.
int32_t WeaponLevelForPower(int32_t power) {
  if (power < 45) return 0;
  if (power < 75) return 1;
  if (power < 105) return 2;
  return 3;
}

// The charge weapon sets the base time, then the main and sub weapons shorten it in turn,
// truncating after each. Charge 1, main 2 and sub 3 give 320 * 12 / 18 = 213, then 213 * 14 / 24 =
// 124.
void ComputeChargeTimes() {
  static const int32_t fullTimes[4] = {1100, 320, 260, 180};
  static const int32_t attackTimes[4] = {170, 150, 40, 40};
  static const int32_t mainFactors[4] = {18, 15, 12, 9};   // eighteenths
  static const int32_t subFactors[4] = {24, 20, 17, 14};   // twenty-fourths
  const int32_t charge = WeaponIndex(WeaponChoice.charge);
  FullChargeTime = fullTimes[charge];
  ChargeAttackTime = attackTimes[charge];
  FullChargeTime = FullChargeTime * mainFactors[WeaponIndex(WeaponChoice.main)] / 18;
  FullChargeTime = FullChargeTime * subFactors[WeaponIndex(WeaponChoice.sub)] / 24;
}

void UpdateChargeBookkeeping() {
  if (ChargeFlash() > 0) ChargeFlash() -= 1;
  // The timer holds its value while ChargeState is still winding down, so the attack keeps its
  // full length.
  if (ChargeState() <= 0) {
    if (ChargeAttackTimer() == 1) ChargeCounter() = 0;
    if (ChargeAttackTimer() > 0) ChargeAttackTimer() -= 1;
  }
  if (ChargeLock > 0) ChargeLock -= 1;
}

void UpdateChargeGauge() {
  if (ChargeLock == 0 && ChargeState() >= ChargeAtRest) {
    MissileCycle() = 0;
    const int32_t before = ChargeCounter();
    ChargeCounter() += 1;
    // The counter is then held at FullChargeTime, so this crossing and its sound come once per
    // fill.
    if (ChargeCounter() >= FullChargeTime && before < FullChargeTime) {
      ChargeFlash() = 10;
      PlaySoundEffect(10);
    }
    if (ChargeCounter() > FullChargeTime) ChargeCounter() = FullChargeTime;
  }

  const bool chargeHeld = (CurrentInput & ActionCharge) != 0;
  // Even a press that does nothing sets the latch, so holding CHARGE until the gauge fills starts
  // no attack; the button must be released first.
  if (!chargeHeld) ChargeButtonLatch = 0;
  if (chargeHeld && ChargeButtonLatch == 0) {
    ShotTable& shots = Shots();
    if (ChargeAttackTimer() == 0 && ChargeCounter() >= FullChargeTime) {
      ChargeState() = (WeaponIndex(WeaponChoice.charge) == 3) ? 0 : 128;
      ChargeAttackTimer() = ChargeAttackTime;
      ChargeCounter() = ChargeAttackTime;
    } else if (shots.shotState[72] == 3) {
      // A second press detonates the shell still flying in slot 72.
      shots.shotKind[72] += 1;
      shots.shotState[72] = 4;
      shots.shotAge[72] = 0;
      shots.shotScale[72] = 5;
      shots.shotFrame[72] = 0;
      shots.shotDamage[72] = 0;
      PlaySoundEffect(9);
    }
  }
  if (chargeHeld) ChargeButtonLatch = 1;

  // Reset ahead of the attack step below, which raises it to 140 again on each step of weapon 3.
  MoveSpeedFactor = 100;

  if (ChargeAttackTimer() > 0) {
    // From 128 the wind-up takes eight updates, and the eighth already runs the first attack step.
    // Weapon 3 starts at 0 and attacks at once.
    if (ChargeState() > 0) ChargeState() -= 16;
    if (ChargeState() <= 0) {
      ChargeState() = 0;
      RunChargeAttackStep();
    }
  } else if (ChargeState() < ChargeAtRest) {
    if (WeaponIndex(WeaponChoice.charge) == 3) {
      ChargeState() = ChargeAtRest;
    } else {
      ChargeState() += 16;
      if (ChargeState() > ChargeAtRest) ChargeState() = ChargeAtRest;
    }
  }
}

void UpdateFireHold() {
  if (CurrentInput & ActionShot) {
    // A one-update tap gives 9, then 7 on release and one less each update, so FireHold stays
    // above 0 for eight updates in all.
    if (FireHold < 8) FireHold = 8;
    FireHold += 1;
    if (FireHold > 32) FireHold = 32;
  } else {
    if (FireHold > 8) FireHold = 8;
    FireHold -= 1;
    if (FireHold < 0) FireHold = 0;
  }
}

void FireWeapons(int32_t h, int32_t v) {
  const int32_t aim = WrapAngle(Player.angle);
  if (FireHold > 0 && ChargeAttackTimer() == 0 && ChargeState() >= ChargeAtRest) {
    const int32_t n = ShotCountForPower(Power);
    const int32_t level = WeaponLevelForPower(Power);
    FireMainWeapon(aim, n, level);
    FireSubWeapon(h, v, level);
  }
  // Kept outside the condition so that a burst already begun runs to its end after SHOT is
  // released or a charge attack starts.
  UpdateLaserBurst(aim);
}
