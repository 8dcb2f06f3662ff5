/*
 * Pins the edges of the collision tests, from the plain circle, point and field checks up to those
 * for bullets, shots and areas against whole objects. Most cases come in pairs one pixel or one
 * unit apart, so a change from < to <= fails. Objects are built on the stack by MakeObject and
 * given boxes by SetBox. Object positions are in units of 1024 to the pixel, while box sizes and
 * radii are in pixels. NearestThreatDistance is shared state that bullet tests lower, so the
 * fixture resets it before each test.
 */
#include <gtest/gtest.h>

#include "core/angles.h"
#include "core/globals.h"
#include "core/hit_tests.h"

namespace {

constexpr int32_t P = 1024;

// The reset comes first, as it would undo the fields set after it. Hit points are 1 because a
// bullet with 0 does not hit, and such a test would then pass or fail for the wrong reason.
GameObject MakeObject(int32_t xPx, int32_t yPx, int32_t angle = 512) {
  GameObject o;
  ResetGameObject(&o);
  o.posX = xPx * P;
  o.posY = yPx * P;
  o.angle = angle;
  o.hitPoints = 1;
  return o;
}

// Sizes are half extents from the centre. Equal width and height make a circle, unequal ones a
// rectangle, and a box of 0 by 0 counts as unused.
void SetBox(GameObject& o, int k, int32_t w, int32_t h, int32_t ox = 0, int32_t oy = 0) {
  o.hitHalfWidth[k] = w;
  o.hitHalfHeight[k] = h;
  o.hitOffsetX[k] = ox;
  o.hitOffsetY[k] = oy;
}

class HitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildTrigTables();
    // The field reaches 320 px to each side and 224 px up and down; the limits expected in the
    // field tests are these plus a margin.
    PlayFieldHalfWidth = 320;
    PlayFieldHalfHeight = 224;
    NearestThreatDistance = 640;
  }
};

TEST_F(HitTest, PrimitivesAreStrictAndSafeFarOff) {
  struct Case {
    int32_t x1, y1, x2, y2, r;
    int expected;
  } circles[] = {
      {0, 0, 3, 4, 5, 0},            // exactly touching does not hit
      {0, 0, 3, 4, 6, 1},
      {0, 0, 0, 0, 0, 0},
      {0, 0, 50000, 0, 10, 0},       // a 32-bit sum would wrap negative and hit
      {-40000, -40000, 40000, 40000, 10, 0},
      {0, 0, 50000, 0, 50001, 1},
  };
  // Touching is 3 * 3 + 4 * 4 = 25 against 5 * 5 = 25, which is not less. In the far cases 50000
  // squared is 2500000000, above the 32-bit maximum of 2147483647.
  for (const Case& c : circles) {
    EXPECT_EQ(CircleHitTest(c.x1, c.y1, c.x2, c.y2, c.r), c.expected)
        << c.x2 << "," << c.y2 << " r " << c.r;
  }
  EXPECT_EQ(CircleHitRecordNearest(0, 0, 50000, 0, 10), 0);
  EXPECT_EQ(NearestThreatDistance, 640);

  // point on the edge of the box does not hit
  EXPECT_EQ(PointInBox(10, 0, 0, 0, 10, 5), 0);
  EXPECT_EQ(PointInBox(0, 5, 0, 0, 10, 5), 0);
  EXPECT_EQ(PointInBox(9, 4, 0, 0, 10, 5), 1);
  EXPECT_EQ(PointInBox(-9, -4, 0, 0, 10, 5), 1);

  // the grown field's limits count as inside
  EXPECT_EQ(CircleHitInField(330, 0, 330, 0, 5, 10), 1);
  // The field grows by the last argument: 320 + 10 = 330 across and 224 + 10 = 234 up. The two
  // centres coincide, so only the field check can refuse the hit.
  EXPECT_EQ(CircleHitInField(331, 0, 331, 0, 5, 10), 0);
  EXPECT_EQ(CircleHitInField(0, -234, 0, -234, 5, 10), 1);
  EXPECT_EQ(CircleHitInField(0, -235, 0, -235, 5, 10), 0);
  EXPECT_EQ(BoxHitInField(-330, 0, -330, 0, 5, 5, 10, 2), 1);
  EXPECT_EQ(BoxHitInField(-331, 0, -331, 0, 5, 5, 10, 2), 0);
  // A box has a margin for each direction, so with 10 and 2 the limit is still 330 across but only
  // 224 + 2 = 226 down.
  EXPECT_EQ(BoxHitInField(0, 226, 0, 226, 5, 5, 10, 2), 1);
  EXPECT_EQ(BoxHitInField(0, 227, 0, 227, 5, 5, 10, 2), 0);
}

TEST_F(HitTest, CircleAgainstObjectBoxes) {
  GameObject circle = MakeObject(100, 0);
  // Radius 10 plus the tested 6 makes 16: from x 84 the distance to 100 is exactly 16 and misses,
  // from 85 it is 15 and hits.
  SetBox(circle, 0, 10, 10);
  // the rotated offset: at angle 512 an offset of 20 px lies 19 px right
  // (19.84 truncated), at angle 0 it is mirrored
  GameObject turned = MakeObject(0, 0, 512);
  SetBox(turned, 0, 3, 3, 20, 0);
  GameObject mirrored = MakeObject(0, 0, 0);
  SetBox(mirrored, 0, 3, 3, 20, 0);
  // a rectangle's offset does not turn; r is not added to it
  GameObject rect = MakeObject(0, 0, 0);
  // Covers x 10 to 50. The point at 53 is only 3 px outside, less than the radius of 6, and still
  // misses; 11 would miss if the offset were mirrored.
  SetBox(rect, 0, 20, 10, 30, 0);
  // unused box 0, used box 2
  GameObject third = MakeObject(0, 0);
  SetBox(third, 0, 0, 0);
  SetBox(third, 2, 5, 5);
  GameObject none = MakeObject(0, 0);

  struct Case {
    const char* what;
    const GameObject* object;
    int32_t xPx, yPx, r;
    int expected;
  } cases[] = {
      {"circle touching", &circle, 84, 0, 6, 0},
      {"circle overlapping", &circle, 85, 0, 6, 1},
      {"turned offset", &turned, 19 + 3, 0, 1, 1},
      {"turned, mirrored side", &turned, -19, 0, 1, 0},
      {"mirrored offset", &mirrored, -19, 0, 1, 1},
      {"rectangle, centre 3 px outside", &rect, 53, 0, 6, 0},
      {"rectangle, centre inside", &rect, 49, 9, 6, 1},
      {"rectangle offset unturned", &rect, 11, 0, 6, 1},
      {"box 2 used alone", &third, 9, 0, 6, 1},
      {"no box used", &none, 0, 0, 50, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CircleHitsObject(c.xPx * P, c.yPx * P, c.r, c.object), c.expected) << c.what;
  }
  EXPECT_EQ(NearestThreatDistance, 640);  // body contact does not measure threats
}

TEST_F(HitTest, BulletLaserLineAndVanishing) {
  GameObject laser = MakeObject(100, 0);
  // The very wide box makes it a line running left from its position. The other radius, 6, adds
  // nothing here: 5 px off the line hits and one unit more misses.
  SetBox(laser, 0, 10000, 5);
  EXPECT_EQ(BulletHitTest(-300 * P, 5 * P, 6, &laser), 1);  // far left, on the edge
  EXPECT_EQ(BulletHitTest(-300 * P, -5 * P, 6, &laser), 1);
  EXPECT_EQ(BulletHitTest(-300 * P, 5 * P + 1, 6, &laser), 0);
  EXPECT_EQ(BulletHitTest(100 * P, 0, 6, &laser), 1);
  EXPECT_EQ(BulletHitTest(100 * P + 1, 0, 6, &laser), 0);  // 1 unit to its right
  EXPECT_EQ(NearestThreatDistance, 640);

  GameObject vanishing = MakeObject(0, 0);
  SetBox(vanishing, 0, 8, 8);
  vanishing.hitPoints = 0;
  EXPECT_EQ(BulletHitTest(0, 0, 6, &vanishing), 0);
  laser.hitPoints = 0;
  EXPECT_EQ(BulletHitTest(0, 0, 6, &laser), 0);
  EXPECT_EQ(NearestThreatDistance, 640);
}

TEST_F(HitTest, BulletCirclesAndRectanglesMeasureTheThreat) {
  GameObject round = MakeObject(50, 0);
  // The radii add up to 4 + 6 = 10, so a distance of 50 misses and the later 9 hits.
  SetBox(round, 0, 4, 4);
  EXPECT_EQ(BulletHitTest(0, 0, 6, &round), 0);
  EXPECT_EQ(NearestThreatDistance, 50);  // lowered, hit or not
  EXPECT_EQ(BulletHitTest(-100 * P, 0, 6, &round), 0);
  EXPECT_EQ(NearestThreatDistance, 50);  // never raised
  EXPECT_EQ(BulletHitTest(41 * P, 0, 6, &round), 1);
  EXPECT_EQ(NearestThreatDistance, 9);

  // box 1 is a circle of its half width, whatever its height
  GameObject twoBoxes = MakeObject(0, 0);
  SetBox(twoBoxes, 0, 2, 2);
  SetBox(twoBoxes, 1, 8, 1);
  // Box 1 reaches 8 + 6 = 14 and box 0 only 2 + 6 = 8, so the hit at 13 can come from box 1 alone.
  EXPECT_EQ(BulletHitTest(0, 13 * P, 6, &twoBoxes), 1);
  EXPECT_EQ(BulletHitTest(0, 14 * P, 6, &twoBoxes), 0);

  struct Case {
    const char* what;
    int32_t w, h, xPx, yPx;
    int expected;
    int32_t nearestAfter;
  } rects[] = {
      {"tall, rejected across", 2, 20, 9, 0, 0, 640},
      {"tall, inside across", 2, 20, 7, 0, 1, 7},
      {"tall, along within r + h", 2, 20, 0, 25, 1, 25},
      {"tall, along at r + h", 2, 20, 0, 26, 0, 26},
      {"wide, rejected across", 20, 2, 0, 9, 0, 640},
      {"wide, along within r + w", 20, 2, 25, 0, 1, 25},
  };
  // The short side is checked first, against 2 + 6 = 8: at 9 the bullet is dropped unmeasured and
  // the distance stays 640. Past that check the long side is measured even on a miss, so 26 misses
  // at 20 + 6 = 26 yet lowers the distance to 26.
  for (const Case& c : rects) {
    // Reset for each case, since the distance only ever falls and an earlier case would hide a
    // later one.
    NearestThreatDistance = 640;
    GameObject b = MakeObject(0, 0);
    SetBox(b, 0, c.w, c.h, 100, 100);  // a rectangle's offsets are not used
    EXPECT_EQ(BulletHitTest(c.xPx * P, c.yPx * P, 6, &b), c.expected) << c.what;
    EXPECT_EQ(NearestThreatDistance, c.nearestAfter) << c.what;
  }
}

TEST_F(HitTest, ShotAgainstObject) {
  struct Case {
    const char* what;
    int32_t shotX, shotY, shotW, shotH;  // px
    int32_t w, h;                        // target box 0
    int32_t targetX, targetY;            // px
    int expected;
  } cases[] = {
      {"circle inside the field", 0, 0, 20, 20, 10, 10, 10, 0, 1},
      {"circle centre on the grown field edge", 330, 0, 20, 20, 10, 10, 330, 0, 1},
      {"circle centre beyond the grown field", 331, 0, 20, 20, 10, 10, 331, 0, 0},
      {"rectangle beyond the grown field", 0, 231, 20, 20, 10, 6, 0, 231, 0},
      {"rectangle on the grown field edge", 0, 230, 20, 20, 10, 6, 0, 230, 1},
      {"wide shot: only its half height counts", 0, 0, 40, 4, 10, 10, 14, 0, 0},
      {"wide shot, within half height + radius", 0, 0, 40, 4, 10, 10, 13, 0, 1},
      {"tall shot, beside it", 0, 0, 4, 40, 10, 30, 15, 0, 0},
      {"tall shot, within its width", 0, 0, 4, 40, 10, 30, 14, 0, 1},
      {"tall shot reaching far along", 0, 0, 4, 40, 10, 30, 0, 69, 1},
      {"no box used", 0, 0, 20, 20, 0, 0, 0, 0, 0},
  };
  // Shot sizes are half extents too. The wide shot against a circle misses at 4 + 10 = 14, while
  // the tall shot against a rectangle still hits at that sum. The field grows by the target's own
  // size: 320 + 10 = 330 across, 224 + 6 = 230 down.
  for (const Case& c : cases) {
    GameObject o = MakeObject(c.targetX, c.targetY);
    SetBox(o, 0, c.w, c.h);
    EXPECT_EQ(ShotHitsObject(c.shotX * P, c.shotY * P, c.shotW, c.shotH, &o), c.expected)
        << c.what;
  }
}

TEST_F(HitTest, AreaAgainstObject) {
  GameObject left = MakeObject(-80, 0);
  SetBox(left, 0, 5, 5);
  EXPECT_EQ(AreaHitsObject(0, 0, 10, 28, &left), 1);  // the beam's last point
  EXPECT_EQ(AreaHitsObject(0, 0, 10, 27, &left), 0);  // any other kind: one point
  EXPECT_EQ(AreaHitsObject(0, 0, 0, 28, &left), 0);   // no radius, no hit
  GameObject right = MakeObject(80, 0);
  SetBox(right, 0, 5, 5);
  EXPECT_EQ(AreaHitsObject(0, 0, 10, 28, &right), 1);
  // The radii reach 10 + 5 = 15 px, less than the gap of 20, so an object can sit between two
  // points of the beam unharmed.
  GameObject between = MakeObject(60, 0);  // 20 px from the nearest points
  SetBox(between, 0, 5, 5);
  EXPECT_EQ(AreaHitsObject(0, 0, 10, 28, &between), 0);
  GameObject outside = MakeObject(340, 0);  // beyond the field by more than its size
  SetBox(outside, 0, 5, 5);
  // The centres coincide, but 340 lies beyond 320 + 5 = 325, so the field check refuses the hit.
  EXPECT_EQ(AreaHitsObject(340 * P, 0, 10, 0, &outside), 0);

  // a rectangle 20 x 10 against r 10: three boxes (28, 18), (30, 15), (25, 20)
  struct Case {
    int32_t xPx, yPx;
    int expected;
  } rect[] = {
      {27, 17, 1}, {29, 0, 1}, {29, 14, 1}, {0, 19, 1}, {24, 19, 1},
      {30, 0, 0},  {29, 16, 0}, {0, 20, 0},  {26, 19, 0},
  };
  GameObject box = MakeObject(0, 0);
  SetBox(box, 0, 20, 10);
  // Being inside one of the three boxes is enough, and edges do not count. (29, 14) hits through
  // the second box; (29, 16) is too far across for the first and third and too far down for the
  // second.
  for (const Case& c : rect) {
    EXPECT_EQ(AreaHitsObject(c.xPx * P, c.yPx * P, 10, 0, &box), c.expected)
        << c.xPx << "," << c.yPx;
  }
}

}  // namespace
