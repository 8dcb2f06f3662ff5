// The player's weapons and the charge gauge: the weapon steps of the
// player's update, and the charge times the gauge fills to.
#pragma once

#include <cstdint>

// Frames the gauge needs to fill, and frames a charge attack lasts; set by
// ComputeChargeTimes from the weapon choice (read by the HUD and the menu).
extern int32_t FullChargeTime;
extern int32_t ChargeAttackTime;

void ComputeChargeTimes();

// A weapon value from the choice record as a table index: values outside
// 0..3 (a foreign replay header) play as weapon 0.
int32_t WeaponIndex(int32_t value);

// Shots per burst (4..8) and weapon level (0..3) for a Power value.
int32_t ShotCountForPower(int32_t power);
int32_t WeaponLevelForPower(int32_t power);

// The weapon steps of UpdatePlayer, in the order it calls them.
void UpdateChargeBookkeeping();  // every update, with or without control
void UpdateChargeGauge();        // gauge, CHARGE button, charge attack
void UpdateFireHold();           // the SHOT hold counter
// Main and sub weapon fire, then the laser burst; h and v are this update's
// horizontal and vertical input (-1, 0, +1).
void FireWeapons(int32_t h, int32_t v);
