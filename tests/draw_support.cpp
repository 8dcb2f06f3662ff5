/*
 * Gives drawing tests a 640 by 480 headless screen, pictures written as bitmap files, and a known
 * stage to draw. The fixture empties the picture tables before and after a test, so a test sees no
 * handles but its own. A test loads pictures, stores their handles in the tables, calls
 * PrepareStage, adds records with AddObject and then calls DrawFrame. DrawFrame copies the
 * finished frame into pixels, which At and Count read, so it has to run before either of them.
 */
#include "tests/draw_support.h"

#include <algorithm>
#include <iterator>

#include "core/globals.h"
#include "core/sprites.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "playfield/draw_stage.h"
#include "tests/playfield_support.h"

namespace drawtest {

namespace {

// Every picture table back to empty: the tests fill entries of their own.
void EmptyPictureTables() {
  auto empty = [](auto& table) { std::fill(std::begin(table), std::end(table), 0); };
  empty(EnemySprites);
  empty(BigObjectSprites);
  empty(ShotSprites);
  empty(EnemyBulletSprites);
  empty(DebrisSprites);
  empty(PopupSprites);
  empty(ItemSprites);
  empty(FarLayerTiles);
  empty(NearLayerTiles);
  empty(SceneryPictures);
  empty(StageEffectPictures);
  // FlashSprites is two-dimensional, so the fill takes one row at a time.
  for (auto& row : FlashSprites) empty(row);
  empty(PlayerBodyPictures);
  empty(GunArmPictures);
  empty(ChargePictures);
  empty(GlowPictures);
  empty(ShieldIconPictures);
  empty(ShieldBubblePictures);
  empty(HitFlashPictures);
  empty(FontGlyphs);
  empty(CommonSheets);
  empty(StageSheets);
  StartHintPicture = LifeIcon = ShieldPip = BossGaugePanel = BossGaugePanelGlow = 0;
  StatusPanel = StatusPanelGlow = 0;
  LoadedGraphicsStage = 0;
}

}  // namespace

void Screen::SetUp() {
  EmptyPictureTables();
  testsupport::UseHeadlessPlatform();
  // A fatal failure here makes gtest skip the test body, but TearDown still runs.
  ASSERT_EQ(DxLib_Init(), 0);
  SetGraphMode(640, 480, 32, 60);
  SetDrawScreen(DX_SCREEN_BACK);
  // Set before a test loads its pictures: 0xFF00FF is see-through, so don't pick it as a colour to
  // look for.
  SetTransColor(255, 0, 255);
  ClearDrawScreen();
}

void Screen::TearDown() {
  EmptyPictureTables();
  DxLib_End();
  platform_test::Reset();
}

// For an odd width the right half gets the extra column: width 5 gives columns 0 and 1 to left, 2
// to 4 to right. The counter gives each picture its own file.
int32_t Screen::SplitPicture(int width, int height, uint32_t left, uint32_t right) {
  std::vector<uint32_t> p(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) p[static_cast<size_t>(y) * width + x] = x < width / 2 ? left : right;
  }
  const std::string file = folder.file("picture" + std::to_string(pictures_++) + ".bmp");
  testsupport::WriteBmp(file, width, height, p);
  return LoadGraph(file.c_str());
}

int32_t Screen::Picture(int width, int height, uint32_t colour) {
  return SplitPicture(width, height, colour, colour);
}

void Screen::DrawFrame() {
  ClearDrawScreen();
  DrawStage();
  pixels = platform_test::DrawScreenPixels();
}

uint32_t Screen::At(int x, int y) const {
  // Rows are 640 wide, so (3, 2) is index 1283. The mask drops the top byte to compare as
  // 0xRRGGBB; coordinates are not range-checked.
  return pixels[static_cast<size_t>(y) * 640 + x] & 0xFFFFFFu;
}

int Screen::Count(uint32_t colour, int x0, int y0, int x1, int y1) const {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += At(x, y) == colour;
  }
  return n;
}

void PrepareStage(int stage, int32_t stageFrame) {
  // Comes first, so the assignments below have the last word over what entering the stage sets.
  playfield::EnterStage(stage, 2);
  GameMode = 0;
  LastStage = 7;
  StageFrame = stageFrame;
  StageEndCounter = 0;
  BossCoreHp = 0;
  for (auto& list : SceneryList) list.FreeAll();
  HazardCircle = {10000, 10000, 0};
  EffectPoint = {-500 * Px, 0};
  NearestThreatDistance = 640;
  ScreenFlash = SceneryFlash = Stage7GlowAlpha = 0;
  Stage7Backdrop = {0, 0, 0, 0};
  FarLayerX = NearLayerX = 0;
  InvulnerableTimer = HitFlash = DeathTimer = 0;
}

GameObject* AddObject(EntityList* list, int32_t kind, int32_t xPx, int32_t yPx) {
  auto* o = new GameObject{};
  // Resetting comes before the fields below, which would otherwise be overwritten. Angle 512
  // points left.
  ResetGameObject(o);
  o->kind = kind;
  o->posX = xPx * Px;
  o->posY = yPx * Px;
  o->state = 2;
  o->scalePercent = 100;
  o->angle = 512;
  list->Append(o);
  return o;
}

}  // namespace drawtest
