// Angles (1024 per turn), the trigonometry tables and screen positions.
// Their exact integer results are part of the replay format.
#pragma once

#include <cstdint>

#include "core/records.h"

extern int32_t SinTable[1024];
extern int32_t CosTable[1024];
constexpr double AngleToRadians = 0.006135;

void BuildTrigTables();
int32_t DirectionTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t TurnToward(int32_t target, int32_t current, int32_t maxStep);
int32_t AngleDifference(int32_t a, int32_t b);
int32_t WrapAngle(int32_t a);
int32_t Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);  // px in, px out
int32_t ToScreenX(int32_t x);
int32_t ToScreenY(int32_t y);
int32_t RotatedOffsetX(int32_t x, int32_t dx, int32_t dy, int32_t angle);
int32_t RotatedOffsetY(int32_t y, int32_t dx, int32_t dy, int32_t angle);
int32_t ClampToShotX(const ShotTable* shots, int slot, int32_t x);
int32_t ClampToShotY(const ShotTable* shots, int slot, int32_t y);
