// The status display on the pixels of a headless frame: the score and boss
// time digits, the boss and charge gauges, lives, shield pips and the
// MAXIMUM animation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/font.h"
#include "core/globals.h"
#include "core/sound.h"
#include "core/sprites.h"
#include "platform/DxLib.h"
#include "playfield/weapons.h"
#include "tests/draw_support.h"

namespace {

// Glyph c of the test's font: one solid colour per character code.
uint32_t GlyphColour(int c) { return (static_cast<uint32_t>(c + 1) << 16) | 0xC832u; }

// Replaces the game's font with a sheet of plain colours, so that a test can read text back from
// single pixels of the drawn frame.
class StatusDisplay : public drawtest::Screen {
 protected:
  void SetUp() override {
    drawtest::Screen::SetUp();
    const int w = 16 * 24, h = 8 * 24;
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      // The sheet has 16 cells of 24 px in a row, in character order. '0' is code 48, so it fills
      // row 3, column 0 with 0x31C832.
      for (int x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = GlyphColour((y / 24) * 16 + x / 24);
    }
    const std::string sheet = folder.file("font.bmp");
    testsupport::WriteBmp(sheet, w, h, p);
    ASSERT_EQ(LoadDivGraph(sheet.c_str(), 128, 16, 8, 24, 24, FontGlyphs), 0);
    drawtest::PrepareStage(1);
    // With 14000 as the full value and a gauge of 100 px, one pixel stands for 140 hit points.
    BossCoreMaxHp[1] = 14000;
  }

  // The digits DrawFontNumber left in a field of places starting at x ("" for an empty place).
  std::string Field(int x, int y, int places) const {
    std::string s;
    for (int k = 0; k < places; ++k) {
      // Places are 20 px apart but glyphs are 24 px wide, so neighbours overlap by 4 px. Offset 12
      // is the middle of a glyph, which no neighbour reaches.
      const uint32_t c = At(x + 20 * k + 12, y + 12);
      // A colour that matches no digit reads as a space, so a blank place keeps its position in
      // the string.
      char out = ' ';
      for (int d = 0; d < 10; ++d) {
        if (c == GlyphColour('0' + d)) out = static_cast<char>('0' + d);
      }
      s += out;
    }
    return s;
  }
  // The counted band is 7 rows high (6 to 12), so the pixel count divided by 7 is the width in
  // columns.
  int GaugeWidth() const { return Count(0xFF6A6A, 448, 6, 640, 13) / 7; }
};

TEST_F(StatusDisplay, ScoreAndBossTimeDigits) {
  Score = 12345678;
  BossStatus = 9;
  BossTimer = 2550;
  DrawFrame();
  EXPECT_EQ(Field(200, 0, 11), "   12345678");
  EXPECT_EQ(Field(523, 24, 4), "  26") << "BossTimer / 100 + 1";

  // The formula alone would give 0 / 100 + 1 = 1, so zero needs its own case.
  BossTimer = 0;
  DrawFrame();
  EXPECT_EQ(Field(523, 24, 4), "   0") << "a run-out timer shows 0";

  BossStatus = 10;  // no boss yet: no gauge and no time
  // Time and hit points are set high on purpose: only BossStatus can be the reason that nothing
  // shows.
  BossTimer = 5000;
  BossCoreHp = 14000;
  DrawFrame();
  EXPECT_EQ(Field(523, 24, 4), "    ");
  EXPECT_EQ(GaugeWidth(), 0);
}

// The width is hit points / 140 rounded down, but at least 1 while any are left: 7139 gives 50,
// 139 gives 1 instead of 0, and -60 gives 0.
TEST_F(StatusDisplay, BossGaugeWidthFollowsTheCoreAndKeepsOnePixelWhileItLives) {
  BossStatus = 9;
  struct Case {
    int32_t hp;
    int width;
  } cases[] = {{14000, 100}, {7000, 50}, {7139, 50}, {280, 2}, {140, 1},
               {139, 1}, {1, 1}, {0, 0}, {-60, 0}};
  for (const Case& c : cases) {
    BossCoreHp = c.hp;
    DrawFrame();
    EXPECT_EQ(GaugeWidth(), c.width) << "hit points " << c.hp;
    if (c.width > 0) {
      EXPECT_EQ(At(514 + c.width - 1, 9), 0xFF6A6Au) << "from x 514";
    }
  }
  BossStatus = -1;  // beaten: still shown, empty
  BossCoreHp = 0;
  DrawFrame();
  EXPECT_EQ(GaugeWidth(), 0);
}

// The width is counter * 205 / divisor, rounded down and capped at 205. The divisor is
// FullChargeTime, or ChargeAttackTime while the attack timer runs: 550 of 1100 and 85 of 170 both
// give 102. When full or attacking, the gauge is dim on even frames.
TEST_F(StatusDisplay, ChargeGaugeFillsToItsDivisorAndBlinksWhenFullOrAttacking) {
  FullChargeTime = 1100;
  ChargeAttackTime = 170;
  const uint32_t green = 0x7FFF7F, dim = 0x3C3C45;
  struct Case {
    int32_t counter, attackTimer, frame;
    int width;
    uint32_t colour;
  } cases[] = {
      {0, 0, 200, 0, green},       {550, 0, 200, 102, green},   {1099, 0, 200, 204, green},
      {1100, 0, 201, 205, green},  {1100, 0, 202, 205, dim},    // full: blinks every frame
      {85, 40, 201, 102, green},   {85, 40, 202, 102, dim},     // attack: out of 170
      {2000, 0, 201, 205, green},  // never wider than the gauge
  };
  for (const Case& c : cases) {
    Player.work0 = c.counter;
    Player.work2 = c.attackTimer;
    StageFrame = c.frame;
    DrawFrame();
    EXPECT_EQ(Count(c.colour, 370, 460, 640, 461), c.width)
        << "counter " << c.counter << " attack " << c.attackTimer << " frame " << c.frame;
    EXPECT_EQ(At(379 + 205, 460), 0u) << "the gauge ends at 584";
  }
}

TEST_F(StatusDisplay, LivesAndShieldPips) {
  LifeIcon = Picture(17, 16, 0x20C0F0);
  ShieldPip = Picture(43, 9, 0xF0C020);
  Player.hitPoints = 3;
  Shield = 2;
  DrawFrame();
  for (int i = 0; i < 4; ++i) {
    // Icons are 17 px wide but 14 px apart, so they overlap. The last column is sampled because
    // the missing fourth icon's pixel, x 107, then lies clear of the third, which ends at 93.
    EXPECT_EQ(At(49 + 14 * i + 16, 460) == 0x20C0F0u, i < 3) << "life icon " << i;
    EXPECT_EQ(At(242 + 49 * i + 20, 463) == 0xF0C020u, i < 2) << "shield pip " << i;
  }
}

TEST_F(StatusDisplay, TheMaximumAnimationRunsOnEvenFramesAndFreezesWhileABossIsUp) {
  std::vector<uint32_t> colours;
  for (int i = 0; i < 20; ++i) {
    // Colours repeat after 15 entries, but the frames met below, 19, 0 and 1, get the factors 5, 1
    // and 2 and stay distinct.
    colours.push_back(0x101010u * static_cast<uint32_t>(i % 15 + 1) + 0x000040u);
    PopupSprites[4 + i] = Picture(10, 10, colours.back());
  }
  Shield = 3;
  StageFrame = 300;
  // Starting at 18 on an even frame takes the animation over its end: frame 300 moves it to 19 and
  // frame 302 wraps it to 0.
  MaxShieldIconFrame = 18;
  std::vector<int32_t> frames;
  for (int f = 0; f < 6; ++f) {
    DrawFrame();
    frames.push_back(MaxShieldIconFrame);
    // The index is read after the draw, so this also fixes the order: the animation steps first,
    // then its picture is drawn.
    EXPECT_EQ(At(240, 460), colours[MaxShieldIconFrame]) << "entry 4 + frame at (237, 457)";
    StageFrame += 1;
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{19, 19, 0, 0, 1, 1}));

  for (int32_t boss : {9, -1}) {
    BossStatus = boss;
    const int32_t before = MaxShieldIconFrame;
    // Four frames hold two even ones, so a running animation would have moved by 2.
    for (int f = 0; f < 4; ++f, ++StageFrame) DrawFrame();
    EXPECT_EQ(MaxShieldIconFrame, before) << "BossStatus " << boss;
  }
  BossStatus = 10;
  // BossStatus is back at 10, which leaves MidBossActive as the only cause of the freeze.
  MidBossActive = 8;
  const int32_t before = MaxShieldIconFrame;
  for (int f = 0; f < 4; ++f, ++StageFrame) DrawFrame();
  EXPECT_EQ(MaxShieldIconFrame, before) << "frozen during the mid-boss";
}

// Stage 2's far tiles cover the screen; the intro hides them, then opens slits.
TEST_F(StatusDisplay, TheStartIntroCoversThePlayFieldAndOpensItThroughWideningSlits) {
  drawtest::PrepareStage(2, 0);
  FarLayerTiles[1] = FarLayerTiles[2] = Picture(160, 480, 0x406080);
  struct Case {
    int32_t frame;
    int covered;  // of each 16 px slit, the columns still black
  } cases[] = {{1, 16}, {100, 16}, {149, 16}, {150, 16}, {151, 15}, {158, 8}, {165, 1}, {166, 0}};
  // From frame 150 to 166 the black part is 166 - frame columns, counted from the left of each
  // slit. At 158, columns 0 to 7 are black and 8 to 15 show the tiles.
  for (const Case& c : cases) {
    StageFrame = c.frame;
    DrawFrame();
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(At(160 + x, 300) == 0x406080u, x >= c.covered) << "frame " << c.frame << " x " << x;
    }
  }
  // "START" over the black, shown through the slits of the first 15 frames.
  StageFrame = 100;
  DrawFrame();
  EXPECT_EQ(At(269 + 12, 230 + 12), GlyphColour('S'));
  // At frame 4 each bar is 16 - 4 = 12 px wide. The 'S' covers x 269 to 292, so both samples lie
  // inside it and only the bar tells them apart.
  StageFrame = 4;
  DrawFrame();
  EXPECT_EQ(At(280, 242), 0u) << "under the bar of 272..283";
  EXPECT_EQ(At(285, 242), GlyphColour('S')) << "through the slit of 284..287";
}

TEST_F(StatusDisplay, AfterTheBossTheMusicStopsOnceAndTheCountStandsWhileThePlayerDies) {
  BossStatus = 0;
  DrawFrame();
  EXPECT_EQ(BossStatus, -1);
  EXPECT_EQ(StageEndCounter, 1);
  EXPECT_EQ(MusicHandles[0], -1) << "the silent set";
  // A running DeathTimer holds the counter without resetting it: after ten held frames it goes on
  // from 1 to 2.
  DeathTimer = 5;
  for (int f = 0; f < 10; ++f) DrawFrame();
  EXPECT_EQ(StageEndCounter, 1);
  DeathTimer = 0;
  DrawFrame();
  EXPECT_EQ(StageEndCounter, 2);
}

}  // namespace
