// Helpers for the drawing tests: a headless screen with pictures of the
// test's own making, a stage as the drawing pass finds it, and pixel reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"
#include "tests/test_support.h"

namespace drawtest {

// A headless screen without data: every picture table is empty, so a test
// sees only what it puts there.
class Screen : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A picture of one colour (0xRRGGBB), loaded with the transparent colour on.
  int32_t Picture(int width, int height, uint32_t colour);
  // A picture whose left half and right half have their own colours.
  int32_t SplitPicture(int width, int height, uint32_t left, uint32_t right);

  // Clears the draw screen, runs DrawStage once and reads the pixels.
  void DrawFrame();
  uint32_t At(int x, int y) const;
  // Pixels of exactly this colour inside [x0, x1) x [y0, y1).
  int Count(uint32_t colour, int x0 = 0, int y0 = 0, int x1 = 640, int y1 = 480) const;

  std::vector<uint32_t> pixels;
  testsupport::GameFolder folder{false};

 private:
  int pictures_ = 0;
};

// The state a stage's frame finds once its intro is over: lists and shot
// table empty, scroll at its start, no boss, the player at (-240, 0) px alive.
void PrepareStage(int stage, int32_t stageFrame = 200);

// A record appended to a list: active, full scale, at (x, y) px.
GameObject* AddObject(EntityList* list, int32_t kind, int32_t xPx, int32_t yPx);

}  // namespace drawtest
