#include "core/angles.h"

#include <climits>
#include <cmath>
#include <cstdlib>

int32_t SinTable[1024];
int32_t CosTable[1024];

// The angle is accumulated by repeated addition, not computed as i x step:
// the tables must hold exactly the integers replays were recorded with.
void BuildTrigTables() {
  double a = 0.0;
  for (int i = 0; i < 1024; ++i) {
    a += 0.006135923151542559;  // 2 pi / 1024
    SinTable[i] = static_cast<int32_t>(std::sin(a) * 128.0);
    CosTable[i] = static_cast<int32_t>(std::cos(a) * 128.0);
  }
}

int32_t DirectionTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  double dx = static_cast<double>(x2) - static_cast<double>(x1);
  const double dy = static_cast<double>(y2) - static_cast<double>(y1);
  if (dx == 0.0) dx = 1.0;  // straight up or down comes out one step off vertical
  int32_t g = static_cast<int32_t>(std::atan(dy / dx) * 162.974661726101);  // 512 / pi
  if (dx < 0.0) {
    g += 512;
  } else if (dy < 0.0) {
    g += 1024;
  }
  return g % 1024;
}

int32_t AngleDifference(int32_t a, int32_t b) {
  int32_t d = a - b;
  if (d > 512) {
    d -= 1024;
  } else if (d < -512) {
    d += 1024;
  }
  return d;
}

int32_t WrapAngle(int32_t a) {
  a %= 1024;
  if (a < 0) a += 1024;
  return a;
}

int32_t TurnToward(int32_t target, int32_t current, int32_t maxStep) {
  int32_t d = AngleDifference(target, current);
  if (d != 0 && std::abs(d) > maxStep) d = d > 0 ? maxStep : -maxStep;
  return WrapAngle(current + d);
}

// Summed in 64 bits: items drift far off screen, and a 32-bit sum of two
// squares overflows into a wrong, even negative, distance.
int32_t Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int64_t dx = static_cast<int64_t>(x1) - x2;
  const int64_t dy = static_cast<int64_t>(y1) - y2;
  const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  if (d >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(d);
}

int32_t ToScreenX(int32_t x) { return x + 320 * 1024; }
int32_t ToScreenY(int32_t y) { return y + 224 * 1024; }

// Offsets are given for the picture facing left (angle 512) and turn with it;
// 8 x a table entry is 1024 x the cosine or sine, so the result stays in 1/1024 px.
int32_t RotatedOffsetX(int32_t x, int32_t dx, int32_t dy, int32_t angle) {
  const int32_t t = WrapAngle(angle);
  return x - 8 * dx * CosTable[t] + 8 * dy * SinTable[t];
}

int32_t RotatedOffsetY(int32_t y, int32_t dx, int32_t dy, int32_t angle) {
  const int32_t t = WrapAngle(angle);
  return y - 8 * dx * SinTable[t] - 8 * dy * CosTable[t];
}

int32_t ClampToShotX(const ShotTable* shots, int slot, int32_t x) {
  const int32_t lo = shots->shotX[slot] - shots->shotHalfWidth[slot] * 1024;
  const int32_t hi = shots->shotX[slot] + shots->shotHalfWidth[slot] * 1024;
  if (x < lo) return lo;
  if (x > hi) return hi;
  return x;
}

int32_t ClampToShotY(const ShotTable* shots, int slot, int32_t y) {
  const int32_t lo = shots->shotY[slot] - shots->shotHalfHeight[slot] * 1024;
  const int32_t hi = shots->shotY[slot] + shots->shotHalfHeight[slot] * 1024;
  if (y < lo) return lo;
  if (y > hi) return hi;
  return y;
}
