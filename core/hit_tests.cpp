#include "core/hit_tests.h"

#include <cmath>
#include <cstdlib>

#include "core/angles.h"
#include "core/globals.h"

// Every sum of squares is taken in 64 bits: records far off the field would
// overflow 32 bits into a false hit.

namespace {

int64_t SquaredDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int64_t dx = static_cast<int64_t>(x1) - x2;
  const int64_t dy = static_cast<int64_t>(y1) - y2;
  return dx * dx + dy * dy;
}

int64_t Square(int32_t r) { return static_cast<int64_t>(r) * r; }

// Outside the field grown by (bx, by); the limits themselves count as inside.
bool OutsideField(int32_t cx, int32_t cy, int32_t bx, int32_t by) {
  const int64_t w = PlayFieldHalfWidth, h = PlayFieldHalfHeight;
  return cx < -w - bx || cx > w + bx || cy < -h - by || cy > h + by;
}

bool IsCircleBox(const GameObject* o, int k) { return o->hitHalfWidth[k] == o->hitHalfHeight[k]; }

// The centre of a circle box in px: its offset turns with the object.
int32_t CircleCentreX(const GameObject* o, int k) {
  return RotatedOffsetX(o->posX, o->hitOffsetX[k], o->hitOffsetY[k], o->angle) / 1024;
}
int32_t CircleCentreY(const GameObject* o, int k) {
  return RotatedOffsetY(o->posY, o->hitOffsetX[k], o->hitOffsetY[k], o->angle) / 1024;
}

// The centre of a rectangle box in px: its offset does not turn.
int32_t BoxCentreX(const GameObject* o, int k) { return o->posX / 1024 + o->hitOffsetX[k]; }
int32_t BoxCentreY(const GameObject* o, int k) { return o->posY / 1024 + o->hitOffsetY[k]; }

}  // namespace

int CircleHitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r) {
  return SquaredDistance(x1, y1, x2, y2) < Square(r) ? 1 : 0;
}

// Also measures the nearest threat, hit or not: the player's danger aura is
// drawn from it.
int CircleHitRecordNearest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r) {
  const int64_t dsq = SquaredDistance(x1, y1, x2, y2);
  const double root = std::sqrt(static_cast<double>(dsq));
  if (root < static_cast<double>(NearestThreatDistance)) {
    NearestThreatDistance = static_cast<int32_t>(root);
  }
  return dsq < Square(r) ? 1 : 0;
}

int PointInBox(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t halfW, int32_t halfH) {
  const int64_t x = px, y = py;
  return (cx - static_cast<int64_t>(halfW) < x && x < cx + static_cast<int64_t>(halfW) &&
          cy - static_cast<int64_t>(halfH) < y && y < cy + static_cast<int64_t>(halfH))
             ? 1
             : 0;
}

int CircleHitInField(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t r,
                     int32_t boxHalf) {
  if (OutsideField(cx, cy, boxHalf, boxHalf)) return 0;
  return CircleHitTest(px, py, cx, cy, r);
}

int BoxHitInField(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t halfW, int32_t halfH,
                  int32_t boxW, int32_t boxH) {
  if (OutsideField(cx, cy, boxW, boxH)) return 0;
  return PointInBox(px, py, cx, cy, halfW, halfH);
}

// Body contact: a rectangle box tests only the asker's centre, r is not added.
int CircleHitsObject(int32_t x, int32_t y, int32_t r, const GameObject* object) {
  const int32_t qx = x / 1024, qy = y / 1024;
  for (int k = 0; k < 3; ++k) {
    const int32_t w = object->hitHalfWidth[k];
    if (w <= 0) continue;
    int hit;
    if (IsCircleBox(object, k)) {
      hit = CircleHitTest(CircleCentreX(object, k), CircleCentreY(object, k), qx, qy, r + w);
    } else {
      hit = PointInBox(qx, qy, BoxCentreX(object, k), BoxCentreY(object, k), w,
                       object->hitHalfHeight[k]);
    }
    if (hit) return 1;
  }
  return 0;
}

int BulletHitTest(int32_t x, int32_t y, int32_t r, const GameObject* bullet) {
  if (bullet->hitPoints <= 0) return 0;  // a vanishing bullet hits nothing
  const int32_t w = bullet->hitHalfWidth[0];
  const int32_t h = bullet->hitHalfHeight[0];
  const int32_t qx = x / 1024, qy = y / 1024;

  if (w >= 10000) {  // a laser line reaching left from the bullet
    const int64_t reach = static_cast<int64_t>(h) * 1024;
    return (bullet->posX >= x && bullet->posY - reach <= y && y <= bullet->posY + reach) ? 1 : 0;
  }

  if (w == h) {
    if (CircleHitRecordNearest(CircleCentreX(bullet, 0), CircleCentreY(bullet, 0), qx, qy,
                               r + w)) {
      return 1;
    }
    const int32_t w1 = bullet->hitHalfWidth[1];
    if (w1 > 0) {
      // box 1 counts as a circle of its half width, whatever its height
      return CircleHitRecordNearest(CircleCentreX(bullet, 1), CircleCentreY(bullet, 1), qx, qy,
                                    r + w1);
    }
    return 0;
  }

  // A rectangle: an early reject across its short side, then a circle of its
  // long half size; the box offsets are not used.
  const int32_t bx = bullet->posX / 1024, by = bullet->posY / 1024;
  int32_t radius;
  if (w < h) {
    if (std::llabs(static_cast<int64_t>(bx) - qx) > static_cast<int64_t>(r) + w) return 0;
    radius = r + h;
  } else {
    if (std::llabs(static_cast<int64_t>(by) - qy) > static_cast<int64_t>(r) + h) return 0;
    radius = r + w;
  }
  return CircleHitRecordNearest(bx, by, qx, qy, radius);
}

// The shot's half height serves as its size on both axes; only a tall shot
// has its width tested, across.
int ShotHitsObject(int32_t x, int32_t y, int32_t halfW, int32_t halfH, const GameObject* object) {
  const int32_t qx = x / 1024, qy = y / 1024;
  for (int k = 0; k < 3; ++k) {
    const int32_t w = object->hitHalfWidth[k];
    if (w <= 0) continue;
    const int32_t h = object->hitHalfHeight[k];
    if (halfH > halfW &&
        std::llabs(static_cast<int64_t>(BoxCentreX(object, k)) - qx) >
            static_cast<int64_t>(halfW) + w) {
      continue;
    }
    int hit;
    if (IsCircleBox(object, k)) {
      hit = CircleHitInField(qx, qy, CircleCentreX(object, k), CircleCentreY(object, k),
                             halfH + w, w);
    } else {
      hit = BoxHitInField(qx, qy, BoxCentreX(object, k), BoxCentreY(object, k), halfH + w,
                          halfH + h, w, h);
    }
    if (hit) return 1;
  }
  return 0;
}

int AreaHitsObject(int32_t x, int32_t y, int32_t r, int32_t shotKind, const GameObject* object) {
  if (r <= 0) return 0;
  // The beam (kind 28) tests five points 40 px apart, from 80 px ahead of x.
  const int points = shotKind == 28 ? 5 : 1;
  const int64_t firstX = shotKind == 28 ? static_cast<int64_t>(x) + 80 * 1024 : x;
  const int32_t qy = y / 1024;
  for (int p = 0; p < points; ++p) {
    const int32_t qx = static_cast<int32_t>((firstX - static_cast<int64_t>(p) * 40 * 1024) / 1024);
    for (int k = 0; k < 3; ++k) {
      const int32_t w = object->hitHalfWidth[k];
      if (w <= 0) continue;
      const int32_t h = object->hitHalfHeight[k];
      if (IsCircleBox(object, k)) {
        if (CircleHitInField(qx, qy, CircleCentreX(object, k), CircleCentreY(object, k), r + w,
                             w)) {
          return 1;
        }
      } else {
        const int32_t cx = BoxCentreX(object, k), cy = BoxCentreY(object, k);
        if (BoxHitInField(qx, qy, cx, cy, r * 8 / 10 + w, r * 8 / 10 + h, w, h) ||
            BoxHitInField(qx, qy, cx, cy, r + w, r / 2 + h, w, h) ||
            BoxHitInField(qx, qy, cx, cy, r / 2 + w, r + h, w, h)) {
          return 1;
        }
      }
    }
  }
  return 0;
}
