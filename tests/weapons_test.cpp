// The weapons: what SHOT and CHARGE put into which slots, the charge times,
// the gauge and the charge attacks.
#include "playfield/weapons.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "tests/playfield_support.h"

namespace {

using playfield::UpdatePlayerWith;

// slot -> kind of every busy slot.
std::map<int, int> BusySlots() {
  std::map<int, int> out;
  for (int s = 0; s < ShotSlotCount; ++s) {
    if (GlobalShotTable.shotState[s] != 0) out[s] = GlobalShotTable.shotKind[s];
  }
  return out;
}

std::string Describe(const std::map<int, int>& slots) {
  std::string out;
  for (const auto& [slot, kind] : slots)
    out += std::to_string(slot) + ":" + std::to_string(kind) + " ";
  return out;
}

std::map<int, int> Same(std::initializer_list<int> slots, int kind) {
  std::map<int, int> out;
  for (int s : slots) out[s] = kind;
  return out;
}

class Weapons : public ::testing::Test {
 protected:
  void SetUp() override {
    playfield::EnterStage(7);
    ScrollSpeed = 0;
  }
  void Choose(int main, int sub, int charge, int power) {
    WeaponChoice.main = main;
    WeaponChoice.sub = sub;
    WeaponChoice.charge = charge;
    Power = power;
    ComputeChargeTimes();
    playfield::SkipIntro();
  }
  void FillGauge() { Player.work0 = FullChargeTime; }
};

enum Which { Main, Sub, Charge };

struct BurstCase {
  Which which;
  int weapon, power, updates;
  std::map<int, int> slots;  // what is busy afterwards (the manager does not run)
};

// Main and sub weapons fire together; each row lists only its own slots.
bool InRange(Which which, int slot) {
  if (which == Main) return slot <= 55;
  if (which == Sub) return slot >= 56 && slot <= 71;
  return slot >= 72;
}

}  // namespace

TEST_F(Weapons, WhatABurstPutsIntoWhichSlots) {
  const BurstCase cases[] = {
      // Main 0, straight: one shot every 4 updates into the first free of 0..n-1.
      {Main, 0, 15, 1, {{0, 1}}},
      {Main, 0, 15, 17, Same({0, 1, 2, 3}, 1)},  // n = 4 at Power 15: no fifth
      {Main, 0, 60, 1, {{0, 14}}},
      {Main, 0, 120, 29, Same({0, 1, 2, 3, 4, 5, 6, 7}, 16)},
      // Main 1, laser: a burst of eight segments, one every 3 updates.
      {Main, 1, 15, 1, {{0, 20}}},
      {Main, 1, 15, 22, Same({0, 1, 2, 3, 4, 5, 6, 7}, 20)},
      {Main, 1, 105, 1, {{0, 23}}},
      // Main 2, spread: every 3 updates into the first free of 0..n-1.
      {Main, 2, 15, 1, {{0, 0}}},
      {Main, 2, 30, 13, Same({0, 1, 2, 3, 4}, 0)},  // n = 5
      {Main, 2, 75, 1, {{0, 12}}},
      // Main 3, fan: seven shots down one column of slots.
      {Main, 3, 15, 1, Same({0, 8, 16, 24, 32, 40, 48}, 4)},
      {Main, 3, 45, 13, Same({0, 8, 16, 24, 32, 40, 48, 1, 9, 17, 25, 33, 41, 49}, 17)},
      {Main, 3, 120, 1, Same({0, 8, 16, 24, 32, 40, 48}, 19)},
      // Sub 0, side shots: four at once, groups k, k+4, k+8, k+12 for k in 56..56+L.
      {Sub, 0, 15, 9, Same({56, 60, 64, 68}, 6)},  // L 0: no second group
      {Sub, 0, 45, 9, Same({56, 60, 64, 68, 57, 61, 65, 69}, 6)},
      // Sub 1, bombs into the first free of 56..56+L, every 8 updates.
      {Sub, 1, 15, 9, {{56, 7}}},
      {Sub, 1, 105, 25, Same({56, 57, 58, 59}, 7)},
      // Sub 2, grenade: slot 56 only, while 56..69 are free.
      {Sub, 2, 120, 9, {{56, 24}}},
      // Sub 3, aimed shots into the first free of 56..60+L, every 4 updates.
      {Sub, 3, 15, 21, Same({56, 57, 58, 59, 60}, 10)},
      {Sub, 3, 105, 33, Same({56, 57, 58, 59, 60, 61, 62, 63}, 10)},
  };
  for (const BurstCase& c : cases) {
    SetUp();
    if (c.which == Main)
      Choose(c.weapon, 0, 0, c.power);
    else
      Choose(0, c.weapon, 0, c.power);
    for (int i = 0; i < c.updates; ++i) UpdatePlayerWith(ActionShot);
    std::map<int, int> own;
    for (const auto& [slot, kind] : BusySlots()) {
      if (InRange(c.which, slot)) own[slot] = kind;
    }
    EXPECT_EQ(own, c.slots) << (c.which == Main ? "main " : "sub ") << c.weapon << " at Power "
                            << c.power << " after " << c.updates << ": " << Describe(own);
  }
}

TEST_F(Weapons, WhatAChargeAttackPutsIntoWhichSlots) {
  const BurstCase cases[] = {
      // 0: a box every second update from the end of the swing (update 8).
      {Charge, 0, 15, 7, {}},
      {Charge, 0, 15, 12, Same({72, 73, 74}, 9)},
      // 1: a missile every 8 updates into 72..79.
      {Charge, 1, 15, 16, Same({72, 73}, 5)},
      {Charge, 1, 15, 100, Same({72, 73, 74, 75, 76, 77, 78, 79}, 5)},
      // 2: one shell, 8 updates into the attack.
      {Charge, 2, 15, 15, {}},
      {Charge, 2, 15, 16, {{72, 2}}},
      // 3: the beam's muzzle, in the update after the press.
      {Charge, 3, 15, 1, {}},
      {Charge, 3, 15, 2, {{72, 27}}},
  };
  for (const BurstCase& c : cases) {
    SetUp();
    Choose(0, 0, c.weapon, c.power);
    FillGauge();
    for (int i = 0; i < c.updates; ++i) UpdatePlayerWith(ActionCharge);
    EXPECT_EQ(BusySlots(), c.slots)
        << "charge " << c.weapon << " after " << c.updates << ": " << Describe(BusySlots());
  }
}

TEST_F(Weapons, ShotsLeaveFromTheirMuzzlesAtTheirAngles) {
  Choose(3, 0, 0, 15);
  Player.posX = 0;
  Player.posY = 0;
  UpdatePlayerWith(ActionShot);
  const int32_t mx = RotatedOffsetX(0, -37, 4, 0);
  const int32_t my = RotatedOffsetY(0, -37, 4, 0);
  const int32_t angles[7] = {928, 960, 992, 0, 32, 64, 96};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(GlobalShotTable.shotAngle[8 * i], angles[i]) << i;
    EXPECT_EQ(GlobalShotTable.shotX[8 * i], mx);
    EXPECT_EQ(GlobalShotTable.shotY[8 * i], my);
  }
  // Side shots: +8, +12 px at 80, -80, 160, -160.
  EXPECT_EQ(GlobalShotTable.shotX[56], 8 * Px);
  EXPECT_EQ(GlobalShotTable.shotY[56], 12 * Px);
  EXPECT_EQ(GlobalShotTable.shotAngle[56], 80);
  EXPECT_EQ(GlobalShotTable.shotAngle[60], 944);
  EXPECT_EQ(GlobalShotTable.shotAngle[64], 160);
  EXPECT_EQ(GlobalShotTable.shotAngle[68], 864);
  EXPECT_EQ(ShotCooldowns[0], 12);
  EXPECT_EQ(ShotCooldowns[1], 8);
}

TEST_F(Weapons, BombAnglesFollowTheHorizontalInput) {
  const struct {
    int32_t flags, angle;
  } cases[] = {{0, 0},
               {ActionRight, 100},
               {ActionLeft, 924},
               {ActionLeft | ActionUp, 883},
               {ActionRight | ActionDown, 141},
               {ActionDown, 0}};
  for (const auto& c : cases) {
    SetUp();
    Choose(1, 1, 0, 15);
    UpdatePlayerWith(ActionShot | c.flags);
    EXPECT_EQ(GlobalShotTable.shotAngle[56], c.angle) << "flags " << c.flags;
    EXPECT_EQ(GlobalShotTable.shotKind[56], 7);
  }
}

TEST_F(Weapons, TheSpreadDrawsOnceForEverySlotItTries) {
  Choose(2, 0, 0, 15);  // n = 4
  SeedRandom(1);
  const uint32_t seeded = RandomState();
  auto stateAfterDraws = [](int draws) {
    SeedRandom(1);
    for (int i = 0; i < draws; ++i) Random();
    return RandomState();
  };
  for (int s = 0; s < 4; ++s) GlobalShotTable.shotState[s] = 2;
  SeedRandom(1);
  UpdatePlayerWith(ActionShot);
  EXPECT_EQ(RandomState(), stateAfterDraws(4)) << "four slots tried: four draws, no shot";
  EXPECT_EQ(ShotCooldowns[0], 0);

  GlobalShotTable.shotState[2] = 0;
  SeedRandom(1);
  UpdatePlayerWith(ActionShot);
  EXPECT_EQ(RandomState(), stateAfterDraws(3));
  SeedRandom(1);
  Random();
  Random();
  const int32_t r = Random();
  EXPECT_EQ(GlobalShotTable.shotKind[2], 0);
  EXPECT_EQ(GlobalShotTable.shotAngle[2], WrapAngle(r % 48 - 24));
  EXPECT_EQ(ShotCooldowns[0], 3);

  SeedRandom(1);
  UpdatePlayerWith(ActionShot);
  EXPECT_EQ(RandomState(), seeded) << "no slot is tried while the cooldown runs";
}

TEST_F(Weapons, TheFanNeedsAWholeFreeColumn) {
  Choose(3, 2, 0, 15);
  GlobalShotTable.shotState[8] = 2;   // column 0 blocked
  GlobalShotTable.shotState[49] = 2;  // column 1 blocked
  UpdatePlayerWith(ActionShot);
  EXPECT_EQ(GlobalShotTable.shotKind[2], 4);
  EXPECT_EQ(GlobalShotTable.shotKind[50], 4);
  SetUp();
  Choose(3, 2, 0, 15);
  for (int k = 0; k < 4; ++k) GlobalShotTable.shotState[48 + k] = 2;
  UpdatePlayerWith(ActionShot);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(GlobalShotTable.shotState[k], 0);
  EXPECT_EQ(ShotCooldowns[0], 0) << "nothing placed, so no cooldown";
}

TEST_F(Weapons, ATapStartsAWholeLaserBurst) {
  Choose(1, 2, 0, 15);
  UpdatePlayerWith(ActionShot);
  for (int i = 0; i < 60; ++i) UpdatePlayerWith(0);
  EXPECT_EQ(BusySlots(),
            (std::map<int, int>{
                {0, 20}, {1, 20}, {2, 20}, {3, 20}, {4, 20}, {5, 20}, {6, 20}, {7, 20}, {56, 24}}));
  EXPECT_EQ(LaserBurstStep, 0);
  // A burst runs 16 steps of 3 updates; only then can the next start.
  SetUp();
  Choose(1, 2, 0, 15);
  int steps = 0;
  for (int i = 0; i < 48; ++i) {
    UpdatePlayerWith(ActionShot);
    if (LaserBurstStep == 0) break;
    ++steps;
  }
  EXPECT_EQ(steps, 45) << "the 16th step comes 45 updates after the first";
  UpdatePlayerWith(ActionShot);
  EXPECT_EQ(LaserBurstStep, 1) << "a new burst starts in the next update";
}

TEST(ChargeTimes, ByChargeWeaponScaledByMainThenSub) {
  const struct {
    int charge, main, sub, full, attack;
  } cases[] = {
      {0, 0, 0, 1100, 170},
      {1, 0, 0, 320, 150},
      {2, 0, 0, 260, 40},
      {3, 0, 0, 180, 40},
      {0, 1, 1, 763, 170},
      {0, 3, 3, 320, 170},
      {3, 3, 3, 52, 40},
      {2, 2, 3, 100, 40},
      // Values from a foreign replay header play as weapon 0.
      {255, 48, -1, 1100, 170},
  };
  for (const auto& c : cases) {
    WeaponChoice.charge = c.charge;
    WeaponChoice.main = c.main;
    WeaponChoice.sub = c.sub;
    ComputeChargeTimes();
    EXPECT_EQ(FullChargeTime, c.full) << c.charge << c.main << c.sub;
    EXPECT_EQ(ChargeAttackTime, c.attack) << c.charge << c.main << c.sub;
  }
}

TEST_F(Weapons, TheGaugeFillsInItsChargeTimeOfUpdatesWithControl) {
  for (int charge = 0; charge < 4; ++charge) {
    SetUp();
    Choose(0, 0, charge, 15);
    const int32_t full = FullChargeTime;
    for (int i = 1; i < full; ++i) UpdatePlayerWith(0);
    EXPECT_EQ(Player.work0, full - 1) << "charge " << charge;
    EXPECT_EQ(Player.work1, 0);
    UpdatePlayerWith(0);
    EXPECT_EQ(Player.work0, full) << "charge " << charge;
    EXPECT_EQ(Player.work1, 10) << "the full-gauge glow";
    for (int i = 0; i < 20; ++i) UpdatePlayerWith(0);
    EXPECT_EQ(Player.work0, full);
    EXPECT_EQ(Player.work1, 0);
  }
}

TEST_F(Weapons, AHeldChargeStartsOneAttackAndTheNextNeedsANewPress) {
  Choose(0, 0, 2, 15);
  FillGauge();
  for (int i = 0; i < 400; ++i) UpdatePlayerWith(ActionCharge);
  EXPECT_EQ(Player.work2, 0) << "the attack is over";
  EXPECT_EQ(Player.heading, 129);
  // Full again, still held: nothing starts.
  FillGauge();
  UpdatePlayerWith(ActionCharge);
  EXPECT_EQ(Player.work2, 0);
  UpdatePlayerWith(0);
  UpdatePlayerWith(ActionCharge);
  EXPECT_EQ(Player.work2, ChargeAttackTime);
  EXPECT_EQ(Player.heading, 128 - 16);
}

TEST_F(Weapons, DuringAnAttackNeitherGunFiresNorTheGaugeFills) {
  Choose(0, 0, 0, 15);
  FillGauge();
  UpdatePlayerWith(ActionCharge | ActionShot);
  for (int i = 0; i < 100; ++i) {
    UpdatePlayerWith(ActionShot);
    ASSERT_EQ(GlobalShotTable.shotState[0], 0) << i;
    ASSERT_EQ(GlobalShotTable.shotState[56], 0) << i;
  }
  // Boxes came every second update from update 8; the counter runs down.
  EXPECT_EQ(Player.work0, ChargeAttackTime - (101 - 7));
}

TEST_F(Weapons, ASecondPressSetsOffTheShellInSlot72Only) {
  Choose(0, 0, 2, 15);
  FillGauge();
  for (int i = 0; i < 16; ++i) UpdatePlayerWith(ActionCharge);
  ASSERT_EQ(GlobalShotTable.shotKind[72], 2);
  GlobalShotTable.shotState[72] = 3;  // as the shell's first update leaves it
  UpdatePlayerWith(0);
  UpdatePlayerWith(ActionCharge);
  EXPECT_EQ(GlobalShotTable.shotKind[72], 3);
  EXPECT_EQ(GlobalShotTable.shotState[72], 4);
  EXPECT_EQ(GlobalShotTable.shotScale[72], 5);
  EXPECT_EQ(GlobalShotTable.shotDamage[72], 0);
  // A shell that had to go into 73 cannot be set off.
  SetUp();
  Choose(0, 0, 2, 15);
  GlobalShotTable.shotState[72] = 2;
  GlobalShotTable.shotKind[72] = 9;
  FillGauge();
  for (int i = 0; i < 16; ++i) UpdatePlayerWith(ActionCharge);
  ASSERT_EQ(GlobalShotTable.shotKind[73], 2);
  GlobalShotTable.shotState[73] = 3;
  UpdatePlayerWith(0);
  UpdatePlayerWith(ActionCharge);
  EXPECT_EQ(GlobalShotTable.shotState[73], 3);
  EXPECT_EQ(GlobalShotTable.shotKind[73], 2);
}

TEST_F(Weapons, TheBeamAttackSpeedsTheRobotUpForItsWholeLength) {
  Choose(0, 0, 3, 15);
  FillGauge();
  Player.posX = -200 * Px;
  std::vector<int32_t> steps;
  UpdatePlayerWith(ActionCharge | ActionRight);
  steps.push_back(Player.velX);
  EXPECT_EQ(Player.heading, 0) << "no swing for the beam";
  for (int i = 0; i < 45; ++i) {
    UpdatePlayerWith(ActionRight);
    steps.push_back(Player.velX);
  }
  EXPECT_EQ(steps[0], 5400) << "the press update still moves at 100 %";
  for (int u = 1; u <= 40; ++u) EXPECT_EQ(steps[u], 7560) << "update " << u + 1;
  EXPECT_EQ(steps[41], 5400);
  EXPECT_EQ(Player.heading, 129) << "back at rest at once";
  EXPECT_EQ(Player.work0, 5) << "no charge lock: the gauge refills from the update after";
}

TEST_F(Weapons, WeaponValuesOutsideTheTablesPlayAsWeaponZero) {
  Choose(48, -1, 255, 15);
  EXPECT_EQ(FullChargeTime, 1100);
  for (int i = 0; i < 20; ++i) UpdatePlayerWith(ActionShot);
  EXPECT_EQ(GlobalShotTable.shotKind[0], 1);
  EXPECT_EQ(GlobalShotTable.shotKind[56], 6);
  FillGauge();
  for (int i = 0; i < 10; ++i) UpdatePlayerWith(ActionCharge);
  EXPECT_EQ(GlobalShotTable.shotKind[72], 9);
}
