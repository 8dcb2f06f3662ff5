#include <gtest/gtest.h>

#include "core/angles.h"

namespace {

class AnglesTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildTrigTables(); }
};

TEST_F(AnglesTest, TrigTableEntriesHoldTheValueOneStepAhead) {
  EXPECT_EQ(SinTable[255], 128);
  EXPECT_EQ(CosTable[255], 0);
  EXPECT_EQ(CosTable[511], -128);
  EXPECT_EQ(CosTable[512], -127);
  EXPECT_EQ(SinTable[1023], 0);
  EXPECT_EQ(CosTable[1023], 128);
  // truncation toward zero, not rounding: entry 0 is for angle 1
  EXPECT_EQ(SinTable[0], 0);
  EXPECT_EQ(CosTable[0], 127);
  for (int i = 0; i < 1024; ++i) {
    ASSERT_LE(SinTable[i], 128);
    ASSERT_GE(SinTable[i], -128);
  }
}

TEST_F(AnglesTest, DirectionToExamples) {
  struct Case {
    int32_t x2, y2, expected;
  } cases[] = {
      {0, 0, 0},       // dx counts as 1, dy 0
      {-1, 0, 512},    // straight left
      {1, 0, 0},       // straight right
      {0, -5120, 769}, // 5 px up in 1/1024 px
      {0, 5120, 255},  // 5 px down
      {0, -5, 801},    // small dy: the 1 of dx shows
      {-3, 4, 361},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DirectionTo(0, 0, c.x2, c.y2), c.expected) << c.x2 << "," << c.y2;
  }
  // positions far apart in 1/1024 px do not overflow the difference
  EXPECT_EQ(DirectionTo(-2000000000, 0, 2000000000, 0), 0);
  EXPECT_EQ(DirectionTo(2000000000, 0, -2000000000, 0), 512);
}

TEST_F(AnglesTest, TurnDifferenceAndWrap) {
  EXPECT_EQ(TurnToward(10, 1000, 8), 1008);  // the short way through 0
  EXPECT_EQ(TurnToward(10, 1000, 100), 10);
  EXPECT_EQ(TurnToward(1000, 10, 8), 2);
  EXPECT_EQ(TurnToward(500, 500, 0), 500);
  EXPECT_EQ(AngleDifference(0, 512), -512);
  EXPECT_EQ(AngleDifference(512, 0), 512);
  EXPECT_EQ(AngleDifference(1023, 0), -1);
  EXPECT_EQ(AngleDifference(0, 1023), 1);
  EXPECT_EQ(WrapAngle(-1), 1023);
  EXPECT_EQ(WrapAngle(2048), 0);
  EXPECT_EQ(WrapAngle(-2049), 1023);
  EXPECT_EQ(WrapAngle(1023), 1023);
}

TEST_F(AnglesTest, DistanceIsWholePixelsAndSafeFarOff) {
  EXPECT_EQ(Distance(0, 0, 3, 4), 5);
  EXPECT_EQ(Distance(10, 10, 10, 10), 0);
  EXPECT_EQ(Distance(0, 0, 1, 1), 1);  // 1.414 truncates
  // beyond 46340 px a 32-bit sum of squares overflows
  EXPECT_EQ(Distance(0, 0, 60000, 80000), 100000);
  EXPECT_EQ(Distance(-50000, 0, 50000, 0), 100000);
}

TEST_F(AnglesTest, ScreenPositionsAndRotatedOffsets) {
  EXPECT_EQ(ToScreenX(0), 320 * 1024);
  EXPECT_EQ(ToScreenY(0), 224 * 1024);
  EXPECT_EQ(ToScreenX(-1024 + 1) / 1024, 319);  // rounding toward zero
  EXPECT_EQ(RotatedOffsetX(0, 10, 0, 512), 10160);  // CosTable[512] is -127
  EXPECT_EQ(RotatedOffsetX(0, 10, 0, 0), -10160);
  EXPECT_EQ(RotatedOffsetX(5000, 0, 0, 300), 5000);
  EXPECT_EQ(RotatedOffsetY(0, 0, 10, 512), 10160);
  // the angle is wrapped before the tables are read
  EXPECT_EQ(RotatedOffsetX(0, 10, 0, 512 + 2048), 10160);
  // a quarter turn down (255 = straight down in the tables): dx maps onto -y
  EXPECT_EQ(RotatedOffsetY(0, 10, 0, 255), -10240);
  EXPECT_EQ(RotatedOffsetX(0, 0, 10, 255), 10240);
}

TEST_F(AnglesTest, ClampToShotBox) {
  static ShotTable shots;
  shots.Clear();
  shots.shotX[5] = 100 * 1024;
  shots.shotY[5] = -50 * 1024;
  shots.shotHalfWidth[5] = 10;
  shots.shotHalfHeight[5] = 4;
  EXPECT_EQ(ClampToShotX(&shots, 5, 0), 90 * 1024);
  EXPECT_EQ(ClampToShotX(&shots, 5, 200 * 1024), 110 * 1024);
  EXPECT_EQ(ClampToShotX(&shots, 5, 105 * 1024), 105 * 1024);
  EXPECT_EQ(ClampToShotY(&shots, 5, 0), -46 * 1024);
  EXPECT_EQ(ClampToShotY(&shots, 5, -60 * 1024), -54 * 1024);
}

}  // namespace
