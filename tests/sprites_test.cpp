// The cut table, the sprite loaders and the generated data folder, through the
// real platform layer (headless).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/font.h"
#include "core/sound.h"
#include "core/sprite_layout.h"
#include "core/sprites.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/test_support.h"

namespace {

using T = SpriteTableId;

using testsupport::Bmp;
using testsupport::ReadBmp;

// Returns the first match, or nullptr when the entry has no cut. The stage is part of the key
// because one entry can be cut differently per stage: far tile 5 comes from one sheet in stage 1
// and from another in stage 7. Stage 0 stands for the common pictures.
const SpriteCut* FindCut(T table, int index, int stage) {
  for (const SpriteCut& c : SpriteCuts())
    if (c.table == table && c.index == index && c.stage == stage) return &c;
  return nullptr;
}

// The loaded handle of a table entry, read through the same tables the drawing uses.
int32_t Loaded(T table, int index) {
  // The index is not checked here, so it has to come from a cut or an empty entry of the layout.
  // Tables with a single picture ignore it, and T::None gives 0, the value of an empty entry.
  switch (table) {
    case T::Enemy: return EnemySprites[index];
    case T::BigObject: return BigObjectSprites[index];
    case T::Shot: return ShotSprites[index];
    case T::EnemyBullet: return EnemyBulletSprites[index];
    case T::Debris: return DebrisSprites[index];
    case T::Popup: return PopupSprites[index];
    case T::Item: return ItemSprites[index];
    // Flash entries are numbered 8 to a row, unlike the sprite tables with 16: index 15 is row 1,
    // column 7.
    case T::Flash: return FlashSprites[index / 8][index % 8];
    case T::FarTile: return FarLayerTiles[index];
    case T::NearTile: return NearLayerTiles[index];
    case T::Scenery: return SceneryPictures[index];
    case T::StageEffect: return StageEffectPictures[index];
    case T::PlayerBody: return PlayerBodyPictures[index];
    case T::GunArm: return GunArmPictures[index];
    case T::Charge: return ChargePictures[index];
    case T::Glow: return GlowPictures[index];
    case T::StartHint: return StartHintPicture;
    case T::ShieldIcon: return ShieldIconPictures[index];
    case T::ShieldBubble: return ShieldBubblePictures[index];
    case T::HitFlash: return HitFlashPictures[index];
    case T::LifeIcon: return LifeIcon;
    case T::ShieldPip: return ShieldPip;
    case T::BossGaugePanel: return BossGaugePanel;
    case T::BossGaugePanelGlow: return BossGaugePanelGlow;
    case T::None: break;
  }
  return 0;
}

// GetGraphSize returns 0 for a handle that exists and an error otherwise; the sizes are not wanted
// here.
bool Alive(int32_t handle) { return GetGraphSize(handle, nullptr, nullptr) == 0; }

// Every stage entry FreeStageGraphics owns, as (table, flat index) handles.
std::vector<int32_t*> StageEntries() {
  // Collects addresses, not handles, so a test can read the same entries again after a release and
  // see them turn to 0.
  std::vector<int32_t*> v;
  for (auto& h : StageSheets) v.push_back(&h);
  for (auto& h : StageEffectPictures) v.push_back(&h);
  // Tile and scenery numbering starts at 1 here; entry 0 is left out of the list.
  for (int i = 1; i < FarLayerTileCount; ++i) v.push_back(&FarLayerTiles[i]);
  for (int i = 1; i < NearLayerTileCount; ++i) v.push_back(&NearLayerTiles[i]);
  for (int i = 1; i < SceneryPictureCount; ++i) v.push_back(&SceneryPictures[i]);
  // Only some rows of these shared tables belong to a stage: big objects 0 to 29, enemies 20 to
  // 39, enemy bullets 30 to 44 and debris 5 and 6. The other rows hold common pictures that must
  // survive a stage change, so these limits have to match what FreeStageGraphics clears.
  for (int i = 0; i < 30 * 16; ++i) v.push_back(&BigObjectSprites[i]);
  for (int i = 20 * 16; i < 40 * 16; ++i) v.push_back(&EnemySprites[i]);
  for (int i = 30 * 16; i < 45 * 16; ++i) v.push_back(&EnemyBulletSprites[i]);
  for (int i = 5 * 16; i < 7 * 16; ++i) v.push_back(&DebrisSprites[i]);
  return v;
}

// --- the cut table ---------------------------------------------------------------

TEST(SpriteLayout, EveryCutLiesInsideItsSheet) {
  // A cut may end exactly at the sheet's right or bottom edge, since x + w is the first column
  // after it.
  const auto& sheets = SpriteSheets();
  for (const SpriteCut& c : SpriteCuts()) {
    const SheetInfo& s = sheets[c.sheet];
    EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.w > 0 && c.h > 0 && c.x + c.w <= s.width && c.y + c.h <= s.height)
        << s.file << " entry " << c.index;
  }
}

TEST(SpriteLayout, PackedCellsNeverOverlap) {
  const auto& cuts = SpriteCuts();
  for (size_t i = 0; i < cuts.size(); ++i) {
    const SpriteCut& a = cuts[i];
    // Repeated cuts share a cell on purpose, and T::None cuts fill no table, so neither takes
    // part.
    if (a.repeat || a.table == T::None) continue;
    // Looking only at earlier cuts visits each pair once. The stage is not compared, so cuts of
    // different stages on one sheet must keep apart as well.
    for (size_t j = 0; j < i; ++j) {
      const SpriteCut& b = cuts[j];
      if (b.repeat || b.sheet != a.sheet || b.table == T::None) continue;
      // Two given rectangles of effect.bmp share a row; every other pair is apart.
      if (a.table == T::Popup && b.table == T::Popup) continue;
      // Touching edges do not count as overlap: for a at x 0 and b at x 32, both 32 wide, b.x <
      // a.x + a.w is 32 < 32 and fails.
      const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      EXPECT_FALSE(overlap) << SpriteSheets()[a.sheet].file << " entries " << b.index << " and " << a.index;
    }
  }
}

// One expected rectangle in sheet pixels. The index is flat, row * 16 + frame for the sprite
// tables and row * 8 + frame for flashes.
struct GivenCut {
  const char* file;
  T table;
  int index, stage, x, y, w, h;
};

TEST(SpriteLayout, RectanglesTheDrawingDependsOnAreWhereTheyMustBe) {
  // The layout can be rearranged elsewhere, but these cells must stay put. The full poses sit
  // evenly around the level one: x 15, 263 and 511 across, y 1, 205 and 409 down. A sheet may
  // serve two stages, as haikei6_1.bmp does for 6 and 7, so the stage column names the loading
  // step and not the sheet.
  const GivenCut given[] = {
      {"data/jiki.bmp", T::PlayerBody, PoseLevel, 0, 263, 205, 123, 101},
      {"data/jiki.bmp", T::PlayerBody, PoseUpFull, 0, 263, 1, 123, 101},
      {"data/jiki.bmp", T::PlayerBody, PoseDownFull, 0, 263, 409, 123, 101},
      {"data/jiki.bmp", T::PlayerBody, PoseRightFull, 0, 511, 205, 123, 101},
      {"data/jiki.bmp", T::PlayerBody, PoseLeftFull, 0, 15, 205, 123, 101},
      {"data/jiki.bmp", T::GunArm, 3, 0, 139, 471, 123, 39},
      {"data/jiki.bmp", T::Charge, 2, 0, 441, 434, 193, 27},
      {"data/jiki.bmp", T::Glow, 0, 0, 23, 370, 104, 104},
      {"data/jiki.bmp", T::Glow, 4, 0, 1, 453, 21, 21},
      {"data/jiki.bmp", T::StartHint, 0, 0, 0, 475, 100, 35},
      {"data/jiki.bmp", T::ShieldIcon, 1, 0, 123, 20, 20, 18},
      {"data/jiki.bmp", T::ShieldBubble, 1, 0, 62, 1, 60, 60},
      {"data/shield_damage.bmp", T::HitFlash, 3, 0, 358, 1, 118, 115},
      {"data/effect.bmp", T::LifeIcon, 0, 0, 0, 0, 17, 16},
      {"data/effect.bmp", T::ShieldPip, 0, 0, 19, 0, 43, 9},
      {"data/effect.bmp", T::BossGaugePanel, 0, 0, 320, 405, 192, 55},
      {"data/effect.bmp", T::BossGaugePanelGlow, 0, 0, 320, 461, 192, 51},
      {"data/effect.bmp", T::Item, 0, 0, 212, 29, 17, 17},
      {"data/effect.bmp", T::Item, 2, 0, 244, 46, 31, 31},
      {"data/effect.bmp", T::Popup, 3, 0, 213, 94, 97, 16},
      {"data/effect.bmp", T::Popup, 23, 0, 0, 431, 107, 14},
      {"data/effect.bmp", T::Popup, 40, 0, 213, 129, 53, 19},
      {"data/effect.bmp", T::Popup, 44, 0, 267, 129, 53, 19},
      {"data/effect.bmp", T::Popup, 54, 0, 416, 49, 47, 15},
      {"data/effect.bmp", T::Popup, 55, 0, 464, 49, 47, 15},
      {"data/effect.bmp", T::Popup, 68, 0, 475, 245, 40, 26},
      {"data/effect.bmp", T::Flash, 1 * 8 + 7, 0, 169, 61, 22, 22},
      {"data/effect.bmp", T::Debris, 3 * 16 + 4, 0, 80, 100, 20, 20},
      {"data/effect.bmp", T::Debris, 7 * 16 + 4, 0, 308, 177, 39, 46},
      {"data/WARNING.bmp", T::Popup, 34, 0, 0, 0, 426, 90},
      {"data/WARNING.bmp", T::Popup, 30, 0, 0, 91, 426, 90},
      {"data/WARNING.bmp", T::Popup, 31, 0, 0, 182, 426, 90},
      {"data/bak0.bmp", T::Debris, 0 * 16 + 11, 0, 400, 600, 200, 200},
      {"data/bak1.bmp", T::Debris, 1 * 16 + 4, 0, 96, 96, 96, 96},
      {"data/bak2.bmp", T::Debris, 2 * 16 + 11, 0, 96, 144, 48, 48},
      {"data/bak3.bmp", T::Debris, 4 * 16 + 9, 0, 180, 0, 20, 20},
      {"data/baku5.bmp", T::Flash, 2 * 8 + 3, 0, 316, 1, 104, 104},
      {"data/rockbaku.bmp", T::Shot, 3 * 16 + 3, 0, 316, 1, 104, 104},
      {"data/rockbaku2.bmp", T::Shot, 8 * 16 + 0, 0, 1, 1, 104, 104},
      {"data/haikei1_1.bmp", T::FarTile, 5, 1, 160, 320, 160, 320},
      {"data/haikei1_2.bmp", T::NearTile, 3, 1, 320, 0, 160, 480},
      {"data/haikei3_1.bmp", T::NearTile, 2, 3, 160, 320, 160, 320},
      {"data/haikei3_2.bmp", T::FarTile, 10, 3, 160, 117, 160, 39},
      {"data/haikei5_1.bmp", T::FarTile, 10, 5, 1440, 0, 160, 480},
      {"data/haikei6_1.bmp", T::FarTile, 3, 6, 0, 201, 640, 46},
      {"data/haikei6_1.bmp", T::FarTile, 5, 7, 0, 310, 640, 138},
      {"data/haikei6_2.bmp", T::NearTile, 1, 6, 320, 66, 160, 62},
      {"data/haikei7_1.bmp", T::FarTile, 9, 7, 0, 247, 640, 63},
      {"data/haikei7_1.bmp", T::NearTile, 8, 7, 1120, 0, 160, 448},
      {"data/stage7data.bmp", T::FarTile, 12, 7, 0, 160, 640, 160},
      {"data/stage7data.bmp", T::NearTile, 9, 7, 1000, 0, 160, 448},
  };
  for (const GivenCut& g : given) {
    const SpriteCut* c = FindCut(g.table, g.index, g.stage);
    // Stops the test here, because the checks below read through the pointer.
    ASSERT_NE(c, nullptr) << g.file << " entry " << g.index;
    EXPECT_STREQ(SpriteSheets()[c->sheet].file, g.file) << "entry " << g.index;
    EXPECT_EQ(c->x, g.x) << g.file << " entry " << g.index;
    EXPECT_EQ(c->y, g.y) << g.file << " entry " << g.index;
    EXPECT_EQ(c->w, g.w) << g.file << " entry " << g.index;
    EXPECT_EQ(c->h, g.h) << g.file << " entry " << g.index;
  }
}

// For these cells the size matters but the place on the sheet does not, so they can be moved as
// long as width, height and the step between neighbouring frames stay the same.
TEST(SpriteLayout, SizesAndGridStepsOfThePackedRows) {
  struct Size {
    T table;
    int index, stage, w, h;
  } sizes[] = {
      {T::Enemy, 1 * 16 + 8, 0, 74, 89},      {T::Enemy, 10 * 16 + 12, 0, 66, 59},
      {T::Enemy, 15 * 16 + 8, 0, 185, 94},    {T::Enemy, 12 * 16 + 2, 0, 117, 100},
      {T::BigObject, 34 * 16 + 11, 0, 61, 36}, {T::BigObject, 33 * 16 + 12, 0, 179, 42},
      {T::Shot, 9 * 16 + 7, 0, 126, 126},     {T::Shot, 28 * 16 + 6, 0, 234, 112},
      {T::EnemyBullet, 0 * 16 + 15, 0, 28, 28}, {T::EnemyBullet, 26 * 16 + 2, 0, 33, 33},
      {T::EnemyBullet, 46 * 16 + 1, 0, 58, 12}, {T::Debris, 8 * 16 + 6, 0, 79, 79},
      {T::BigObject, 2 * 16 + 0, 1, 178, 182}, {T::BigObject, 2 * 16 + 1, 3, 307, 288},
      {T::Debris, 5 * 16 + 11, 2, 198, 312},  {T::Enemy, 20 * 16 + 0, 7, 160, 62},
      {T::Scenery, 1, 7, 360, 448},           {T::Scenery, 2, 7, 320, 448},
      {T::Scenery, 3, 7, 72, 72},             {T::Scenery, 21, 7, 77, 116},
      {T::StageEffect, 3, 7, 152, 120},       {T::StageEffect, 7, 7, 198, 315},
  };
  for (const Size& s : sizes) {
    const SpriteCut* c = FindCut(s.table, s.index, s.stage);
    ASSERT_NE(c, nullptr) << "entry " << s.index << " stage " << s.stage;
    EXPECT_EQ(c->w, s.w) << "entry " << s.index;
    EXPECT_EQ(c->h, s.h) << "entry " << s.index;
  }
  // Spread shots step 32 px, fan shots 48 px.
  for (int f = 1; f < 8; ++f) {
    EXPECT_EQ(FindCut(T::Shot, 0 * 16 + f, 0)->x - FindCut(T::Shot, 0 * 16 + f - 1, 0)->x, 32);
    EXPECT_EQ(FindCut(T::Shot, 4 * 16 + f, 0)->x - FindCut(T::Shot, 4 * 16 + f - 1, 0)->x, 48);
  }
  // Pictures shown again under other frames share one cell.
  auto same = [](T t, int a, int b, int stageA, int stageB) {
    // The two entries may belong to different stages. The check covers sheet and corner, and a
    // missing cut on either side makes it false instead of being read through.
    const SpriteCut *x = FindCut(t, a, stageA), *y = FindCut(t, b, stageB);
    return x && y && x->sheet == y->sheet && x->x == y->x && x->y == y->y;
  };
  EXPECT_TRUE(same(T::Enemy, 7 * 16 + 1, 7 * 16 + 3, 0, 0));
  EXPECT_TRUE(same(T::Shot, 9 * 16 + 2, 9 * 16 + 4, 0, 0));
  EXPECT_TRUE(same(T::Shot, 7 * 16 + 0, 7 * 16 + 2, 0, 0));
  EXPECT_TRUE(same(T::BigObject, 30 * 16 + 9, 24 * 16 + 1, 0, 7));
  EXPECT_TRUE(same(T::BigObject, 31 * 16 + 11, 25 * 16 + 3, 0, 7));
  // The same entry number cut for stage 5 and again for stage 7 has to point at one cell.
  EXPECT_TRUE(same(T::BigObject, 23 * 16 + 2, 23 * 16 + 2, 5, 7));
}

TEST(SpriteLayout, EntriesThatAnimationsBlinkThroughHaveNoCut) {
  // An animation shows nothing on these frames because their table entry stays 0. Adding a cut for
  // one of them would put a picture where the blink should be.
  for (const EmptyEntry& e : RequiredEmptyEntries())
    EXPECT_EQ(FindCut(e.table, e.index, e.stage), nullptr)
        << "table " << static_cast<int>(e.table) << " entry " << e.index;
}

// --- loading through the platform ---------------------------------------------------

class SpriteLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before DxLib_Init, which starts the platform in the mode chosen by then.
    testsupport::UseHeadlessPlatform();
    ASSERT_EQ(DxLib_Init(), 0);
    // In DxLib a change of screen mode drops loaded pictures, and the transparent colour is
    // applied while a picture is loaded. Both calls therefore come before LoadCommonGraphics.
    SetGraphMode(640, 480, 32, 60);
    SetDrawScreen(DX_SCREEN_BACK);
    SetTransColor(255, 0, 255);
    LoadCommonGraphics();
  }
  // Runs after a failed test too, so the next one starts with the library shut down and the test
  // platform reset.
  void TearDown() override {
    DxLib_End();
    platform_test::Reset();
  }
  // Every cut of one loading step is in its table at its size.
  void ExpectCutsLoaded(int stage) {
    // An ASSERT in here leaves only this helper; the calling test goes on. The size is checked
    // along with the handle, so an entry filled from the wrong cut is caught when the two differ
    // in size.
    for (const SpriteCut& c : SpriteCuts()) {
      if (c.stage != stage || c.table == T::None) continue;
      const int32_t h = Loaded(c.table, c.index);
      int w = 0, hh = 0;
      ASSERT_EQ(GetGraphSize(h, &w, &hh), 0)
          << SpriteSheets()[c.sheet].file << " table " << static_cast<int>(c.table) << " entry " << c.index;
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(hh, c.h);
    }
  }
  // As a member it exists before SetUp runs and is destroyed after TearDown, so the folder
  // outlasts the loading and the DxLib shutdown.
  testsupport::GameFolder folder_;
};

TEST_F(SpriteLoadTest, StartUpFillsEveryCommonTableFromTheLayout) {
  ExpectCutsLoaded(0);
  for (int i = 0; i < CommonSheetCount; ++i) EXPECT_TRUE(Alive(CommonSheets[i])) << i;
  int w = 0, h = 0;
  ASSERT_EQ(GetGraphSize(StatusPanel, &w, &h), 0);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 70);
  EXPECT_TRUE(Alive(StatusPanelGlow));
  // The font table has 128 entries, and each must be a 24 x 24 picture, including codes whose cell
  // is blank.
  for (int c = 0; c < 128; ++c) {
    ASSERT_EQ(GetGraphSize(FontGlyphs[c], &w, &h), 0) << c;
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 24);
  }
  for (const EmptyEntry& e : RequiredEmptyEntries())
    if (e.stage == 0) { EXPECT_EQ(Loaded(e.table, e.index), 0) << "entry " << e.index; }
  EXPECT_EQ(LoadedGraphicsStage, 0);
  // Loading the common pictures must not touch an entry that a stage owns, or the first stage load
  // would meet a handle it did not create.
  for (int32_t* h : StageEntries()) EXPECT_EQ(*h, 0);
}

// Joins the loaded platform of SpriteLoadTest with a stage number as the test parameter.
class StageLoadTest : public SpriteLoadTest, public ::testing::WithParamInterface<int> {};

TEST_P(StageLoadTest, FillsItsTablesAndReleasesThemAll) {
  const int stage = GetParam();
  LoadStageGraphics(stage);
  EXPECT_EQ(LoadedGraphicsStage, stage);
  ExpectCutsLoaded(stage);
  ExpectCutsLoaded(0);  // the common pictures stay
  const size_t sheets = StageSheetOrder(stage).size();
  // A stage uses the first slots of StageSheets, as many as its sheet order has, and the slots
  // after them must hold no live picture.
  for (size_t i = 0; i < StageSheetCount; ++i) EXPECT_EQ(Alive(StageSheets[i]), i < sheets) << i;

  // Entries this stage does not cut stay empty.
  std::set<int32_t*> filled;
  for (const SpriteCut& c : SpriteCuts())
    if (c.stage == stage) {
      // Finds the owner by comparing handles: each stage entry whose value equals that of a loaded
      // cut counts as filled.
      for (int32_t* e : StageEntries())
        if (*e == Loaded(c.table, c.index)) filled.insert(e);
    }
  // StageSheets is left out by its address range, because its slots hold whole sheets, which are
  // not cuts and so never enter the filled set.
  for (int32_t* e : StageEntries())
    if (!filled.count(e) && (e < StageSheets || e >= StageSheets + StageSheetCount)) { EXPECT_EQ(*e, 0); }
  for (const EmptyEntry& e : RequiredEmptyEntries())
    if (e.stage == stage) { EXPECT_EQ(Loaded(e.table, e.index), 0) << "entry " << e.index; }

  // Asked again for the same stage: nothing changes.
  const int32_t firstTile = FarLayerTiles[1];
  LoadStageGraphics(stage);
  // An unchanged handle shows that the pictures were kept, not released and loaded anew.
  EXPECT_EQ(FarLayerTiles[1], firstTile);

  // The handles must be copied before the release, which sets the entries to 0. Only with the old
  // values can the test tell a deleted picture from one that was merely forgotten.
  std::vector<int32_t> handles;
  for (int32_t* e : StageEntries())
    if (*e != 0) handles.push_back(*e);
  // Stage 0 has no pictures of its own, so loading it amounts to releasing the current stage.
  LoadStageGraphics(0);
  EXPECT_EQ(LoadedGraphicsStage, 0);
  for (int32_t* e : StageEntries()) EXPECT_EQ(*e, 0);
  for (int32_t h : handles) EXPECT_FALSE(Alive(h)) << h;
  ExpectCutsLoaded(0);
  // A second release finds nothing left to delete.
  FreeStageGraphics();
  for (int32_t* e : StageEntries()) EXPECT_EQ(*e, 0);
}

// Range leaves out its end, so the stages are 1 to 7.
INSTANTIATE_TEST_SUITE_P(Stages, StageLoadTest, ::testing::Range(1, 8));

TEST_F(SpriteLoadTest, EveryStageInTurnLeavesNoPictureBehind) {
  std::set<int32_t> seen;
  // Covers going up through the stages, going back from 7 by way of 0, asking for stage 2 twice in
  // a row, and starting again after a release.
  for (int stage : {1, 2, 3, 4, 5, 6, 7, 0, 2, 2, 0, 1}) {
    LoadStageGraphics(stage);
    for (int32_t* e : StageEntries())
      if (*e != 0) {
        EXPECT_TRUE(Alive(*e));
        // Gathers the handles over the whole run, so a picture lost several stages earlier is
        // still found alive at the end.
        seen.insert(*e);
      }
  }
  LoadStageGraphics(0);
  for (int32_t h : seen) EXPECT_FALSE(Alive(h)) << h;
  ExpectCutsLoaded(0);
}

TEST_F(SpriteLoadTest, IndexesOutsideTheirTablesGiveNothingAndDrawNothing) {
  LoadStageGraphics(2);
  // Valid indexes come first, to show that the zeros below are not simply what these functions
  // return for everything.
  EXPECT_GT(EnemySprite(1, 8), 0);
  EXPECT_GT(EnemyBulletSprite(0, 15), 0);
  EXPECT_GT(FlashSprite(2, 3), 0);
  // Row and column need separate limits: row 1, frame 16 would be flat index 1 * 16 + 16 = 32,
  // which is row 2, frame 0, and row 2, frame -1 would be 31. Some pairs lie inside their table
  // but have no picture loaded, such as flash row 2, column 4, and near tile 1 while stage 2 is
  // loaded. They must give 0 too.
  const int32_t outside[] = {
      EnemySprite(-1, 0),     EnemySprite(40, 0),        EnemySprite(1, 16),   EnemySprite(2, -1),
      BigObjectSprite(40, 0), ShotSprite(29, 0),         ShotSprite(0, 99),    EnemyBulletSprite(47, 0),
      DebrisSprite(9, 0),     DebrisSprite(-3, 2),       PopupSprite(69),      PopupSprite(-1),
      ItemSprite(3),          ItemSprite(-1),            FlashSprite(0, 0),    FlashSprite(2, 4),
      FlashSprite(4, 0),      FlashSprite(1, 8),         FlashSprite(3, 0),    FarLayerTile(20),
      FarLayerTile(-1),       NearLayerTile(40),         NearLayerTile(1),     SceneryPicture(80),
      SceneryPicture(0),      StageEffectPicture(8),     PlayerBodyPicture(9), GunArmPicture(4),
      ChargePicture(3),       GlowPicture(5),            GlowPicture(6),       ShieldIconPicture(2),
      HitFlashPicture(4),     FontGlyph(128),            FontGlyph(-1),
  };
  for (int32_t h : outside) EXPECT_EQ(h, 0);

  ClearDrawScreen();
  // Taken after the clear and before the draws, so a single pixel changed by drawing handle 0
  // makes the comparison fail.
  const std::vector<uint32_t> before = platform_test::DrawScreenPixels();
  for (int32_t h : outside) {
    DrawGraph(100, 100, h, TRUE);
    DrawRotaGraph(200, 200, 1.0, 0.0, h, TRUE);
  }
  EXPECT_EQ(platform_test::DrawScreenPixels(), before);
}

TEST_F(SpriteLoadTest, ACutDrawsItsColoursWithMagentaTransparent) {
  // The near tile among the samples belongs to stage 1; the other samples are common pictures.
  LoadStageGraphics(1);
  struct Sample {
    T table;
    int index, stage;
  } samples[] = {{T::Item, 2, 0}, {T::EnemyBullet, 1 * 16 + 1, 0}, {T::PlayerBody, PoseLevel, 0},
                 {T::Enemy, 3 * 16 + 0, 0}, {T::NearTile, 1, 1}, {T::Popup, 62, 0}};
  for (const Sample& s : samples) {
    const SpriteCut* c = FindCut(s.table, s.index, s.stage);
    ASSERT_NE(c, nullptr);
    Bmp sheet;
    ASSERT_TRUE(ReadBmp(SpriteSheets()[c->sheet].file, sheet));
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
    // The dark blue background is 0x000028 as a pixel (40 is 0x28), which is the value expected
    // wherever the art is magenta.
    DrawBox(0, 0, 640, 480, GetColor(0, 0, 40), TRUE);
    const int px = 20, py = 10;
    DrawGraph(px, py, Loaded(s.table, s.index), TRUE);
    const std::vector<uint32_t> screen = platform_test::DrawScreenPixels();
    int visible = 0, transparent = 0;
    // The picture is drawn at (20, 10), so a tall tile can run off the screen. The loops stop at
    // the screen edge to keep the index into the pixels valid.
    for (int y = 0; y < c->h && py + y < 480; ++y)
      for (int x = 0; x < c->w && px + x < 640; ++x) {
        const uint32_t art = sheet.At(c->x + x, c->y + y);
        // Keeps the low 24 bits, so the top byte of a screen pixel does not enter the comparison
        // with the art.
        const uint32_t shown = screen[static_cast<size_t>(py + y) * 640 + px + x] & 0xFFFFFF;
        if (art == 0xFF00FF) {
          ++transparent;
          ASSERT_EQ(shown, 0x000028u) << "entry " << s.index << " at " << x << "," << y;
        } else {
          ++visible;
          ASSERT_EQ(shown, art) << "entry " << s.index << " at " << x << "," << y;
        }
      }
    // Without a lower bound, a picture that is nearly all magenta would pass the pixel comparison.
    // More than a tenth of the cell has to be visible.
    EXPECT_GT(visible, c->w * c->h / 10) << "entry " << s.index;
    // Near tiles and popups may fill their whole rectangle, so they need not have a transparent
    // pixel.
    if (s.table != T::NearTile && s.table != T::Popup) { EXPECT_GT(transparent, 0) << "entry " << s.index; }
  }
}

TEST_F(SpriteLoadTest, GlyphSixtyFiveIsCellOneFourOfTheFontSheet) {
  Bmp font;
  ASSERT_TRUE(ReadBmp(FontSheetFile, font));
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
  DrawBox(0, 0, 640, 480, GetColor(0, 0, 40), TRUE);
  DrawGraph(20, 10, FontGlyphs[65], TRUE);
  const std::vector<uint32_t> screen = platform_test::DrawScreenPixels();
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      // The font has 16 glyphs to a row: 65 % 16 = 1 gives x 24, and 65 / 16 = 4 gives y 96.
      const uint32_t art = font.At(24 + x, 96 + y);
      ASSERT_EQ(screen[static_cast<size_t>(10 + y) * 640 + 20 + x] & 0xFFFFFF, art == 0xFF00FF ? 0x000028u : art)
          << x << "," << y;
    }
}

// A contact sheet of every table, for people to look at: one page per group.
TEST_F(SpriteLoadTest, ContactSheetOfEveryTable) {
  for (int stage = 0; stage <= 7; ++stage) {
    // Stage 0 needs no load, since SetUp has already brought in the common pictures.
    if (stage > 0) LoadStageGraphics(stage);
    int page = 0, slot = 0;
    // Ends one page: the flip turns the drawn picture into the last frame, which is then saved.
    // After that the background is painted again and the slots start from 0. The page number goes
    // up with each saved file, so pages do not overwrite each other.
    auto flush = [&]() {
      ScreenFlip();
      const std::string name = "sprites-stage" + std::to_string(stage) + "-" + std::to_string(page++) + ".png";
      EXPECT_TRUE(platform_test::SaveLastFramePng(testsupport::ArtifactPath(name)));
      SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
      DrawBox(0, 0, 640, 480, GetColor(40, 40, 56), TRUE);
      slot = 0;
    };
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
    DrawBox(0, 0, 640, 480, GetColor(40, 40, 56), TRUE);
    for (const SpriteCut& c : SpriteCuts()) {
      if (c.stage != stage || c.table == T::None) continue;
      const int cols = 20, size = 32;
      // Shrinks a picture so that its longer side is at most 30 px, leaving a gap in the 32 px
      // slot, and never enlarges: 123 x 101 is drawn at 30 / 123, about 0.24. The cast keeps this
      // from being an integer division, which would give 0.
      const double scale = std::min(1.0, (size - 2) / static_cast<double>(std::max(c.w, c.h)));
      DrawRotaGraph((slot % cols) * size + size / 2, (slot / cols) * size + size / 2, scale, 0.0,
                    Loaded(c.table, c.index), TRUE);
      // 20 columns and 15 rows of 32 px cover 640 x 480, so a page is full at 300 slots.
      if (++slot == cols * 15) flush();
    }
    if (stage == 0)
      for (int g = 0; g < 128; ++g) {
        // Glyphs are 24 px and need no scaling; an offset of 4 centres them in the slot. They
        // carry on after the last common cut on the same page.
        DrawGraph((slot % 20) * 32 + 4, (slot / 20) * 32 + 4, FontGlyphs[g], TRUE);
        if (++slot == 300) flush();
      }
    // Saves the last, partly filled page. If the final picture just completed a page, the slot is
    // 0 again and no empty page is written.
    if (slot > 0) flush();
  }
}

// --- the generated data folder -------------------------------------------------------

const char* const kEffectFiles[] = {
    "hit",         "bak1",        "tekitama",    "tekitama2",     "bak2",       "bak3",
    "cursol",      "jikishot_m1", "jikishot_c3_2", "charge",      "boss_laser", "item_bonus",
    "tekitama3",   "decide",      "maxim",       "baku4",         "baku5",      "jikishot_s1",
    "jikishot_c3", "jikishot_s2", "jikishot_m2", "jikishot_m3",   "jikishot_c2", "jikishot_s3",
    "jikishot_c1", "jikishot_s2_2", "power_up",  "extend",        "jikishot_m4", "jikishot_s4",
    "jikishot_c4", "wincrash",    "new_beam",    "new_laser",     "new_laser2", "new_gun",
    "new_gun2",    "new_fire",    "new_mizu"};

// Base names without folder and ending. There are 19, a number the file count in the generator
// test also contains, so a new track changes both places.
const char* const kMusicFiles[] = {"opdemo", "stage1", "stage2", "stage3", "stage4", "stage5", "stage6",
                                   "stage7", "warning", "boss1", "boss2", "boss3", "boss4", "boss5",
                                   "boss6", "boss7", "mdemo", "ending", "gameover"};

TEST(GeneratedData, EveryPictureIsAnUncompressed24BitBmpOfItsLayoutSize) {
  // These tests read the files in the build folder directly and need no running platform.
  const std::string root = std::string(KORVEN_BUILD_DIR) + "/";
  for (const SheetInfo& s : SpriteSheets()) {
    Bmp bmp;
    ASSERT_TRUE(ReadBmp(root + s.file, bmp)) << s.file;
    EXPECT_EQ(bmp.width, s.width) << s.file;
    EXPECT_EQ(bmp.height, s.height) << s.file;
  }
  Bmp font;
  ASSERT_TRUE(ReadBmp(root + FontSheetFile, font));
  // 16 columns and 8 rows of 24 px cells, 384 x 192, hold the 128 glyphs.
  EXPECT_EQ(font.width, 384);
  EXPECT_EQ(font.height, 192);
  // Whole-drawn pictures the screens place at (0, 0) fill the screen.
  for (const char* f : {"data/logo/brivel.bmp", "data/logo/tivo.bmp", "data/logo/lombe.bmp",
                        "data/tetlebg.bmp", "data/select.bmp", "data/demo_bg3.bmp", "data/demosky2.bmp"}) {
    Bmp b;
    ASSERT_TRUE(ReadBmp(root + f, b)) << f;
    EXPECT_EQ(b.width, 640);
    EXPECT_EQ(b.height, 480);
  }
  int whole = 0;
  // Adds 1 for each sheet that has art of its own over the whole picture, not only in its cuts.
  for (const SheetInfo& s : SpriteSheets()) whole += s.wholeArt != Art::Blank;
  EXPECT_EQ(SpriteSheets().size(), 81u);  // every picture file the game opens
  EXPECT_GE(whole, 11);
}

TEST(GeneratedData, EveryCellHasArtAndTheStatusPanelLeavesTheGaugeWindowOpen) {
  const std::string root = std::string(KORVEN_BUILD_DIR) + "/";
  std::string lastFile;
  Bmp bmp;
  for (const SpriteCut& c : SpriteCuts()) {
    const std::string file = SpriteSheets()[c.sheet].file;
    // Reads a sheet again only when the file name changes. Cuts grouped by sheet make this quick,
    // but the result does not depend on their order.
    if (file != lastFile) {
      ASSERT_TRUE(ReadBmp(root + file, bmp)) << file;
      lastFile = file;
    }
    int ink = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) ink += bmp.At(c.x + x, c.y + y) != 0xFF00FF;
    EXPECT_GT(ink, 0) << file << " entry " << c.index << " at " << c.x << "," << c.y;
  }
  Bmp panel;
  ASSERT_TRUE(ReadBmp(root + "data/geji.bmp", panel));
  // The window covers x 379 to 584 and y 42 to 63, both ends included, so 206 x 22 px. It must be
  // fully transparent for the gauge to show through, while the columns just outside, 378 and 585,
  // must be painted at mid height.
  for (int y = 42; y <= 63; ++y)
    for (int x = 379; x <= 584; ++x) ASSERT_EQ(panel.At(x, y), 0xFF00FFu) << x << "," << y;
  EXPECT_NE(panel.At(378, 50), 0xFF00FFu);
  EXPECT_NE(panel.At(585, 50), 0xFF00FFu);
}

TEST(GeneratedData, FontCellsHoldTheirCharacters) {
  Bmp font;
  ASSERT_TRUE(ReadBmp(std::string(KORVEN_BUILD_DIR) + "/" + FontSheetFile, font));
  auto inked = [&](int code) {
    int n = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        const uint32_t p = font.At((code % 16) * 24 + x, (code / 16) * 24 + y);
        n += p != 0xFF00FF;
        // A cell is 24 px wide, but ink has to stay in its first 20 columns, or it would run into
        // the next character at the text advance.
        if (p != 0xFF00FF) { EXPECT_LT(x, 20) << "glyph " << code << " reaches past the advance"; }
      }
    return n;
  };
  for (const char* text : {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "[*.=>'_"})
    for (const char* p = text; *p; ++p) EXPECT_GT(inked(*p), 20) << *p;
  // Blank cells are required for code 0 and the space, so both can be drawn like other characters
  // and show nothing.
  EXPECT_EQ(inked(0), 0);
  EXPECT_EQ(inked(' '), 0);
  // The two shapes are told apart by their number of inked pixels alone, so a redrawn font must
  // keep those counts different.
  EXPECT_NE(inked('O'), inked('0'));
}

TEST(GeneratedData, EffectsAndMusicLoadThroughTheGame) {
  testsupport::GameFolder folder;
  testsupport::UseHeadlessPlatform();
  ASSERT_EQ(DxLib_Init(), 0);
  for (const char* name : kEffectFiles) {
    const std::string data = testsupport::ReadFile(std::string("data/") + name + ".wav");
    // The usual WAV header is 44 bytes long, so a longer file also holds samples. RIFF stands at
    // byte 0 and WAVE at byte 8.
    ASSERT_GT(data.size(), 44u) << name;
    EXPECT_EQ(data.substr(0, 4), "RIFF");
    EXPECT_EQ(data.substr(8, 4), "WAVE");
  }
  for (const char* name : kMusicFiles)
    EXPECT_EQ(testsupport::ReadFile(std::string("data/") + name + ".ogg").substr(0, 4), "OggS") << name;
  SelectMidiMode(DX_MIDIMODE_DM);
  InitSoundMem(FALSE);
  LoadSoundEffects();
  // Effect ids start at 1 and follow the order of kEffectFiles, so id 1 is its first name. A
  // failure names the wrong file if the list and the loader fall out of step.
  for (int id = 1; id < 40; ++id) EXPECT_GT(SoundHandles[id], 0) << kEffectFiles[id - 1];
  for (int set = 0; set <= 10; ++set) {
    LoadMusicSet(set);
    EXPECT_GT(MusicHandles[0], 0) << "set " << set;
    // Each set fills the first music handle, but only sets 1 to 7 must fill the second and third
    // as well.
    if (set >= 1 && set <= 7) {
      EXPECT_GT(MusicHandles[1], 0) << "set " << set;
      EXPECT_GT(MusicHandles[2], 0) << "set " << set;
    }
  }
  // There is no fixture here, so the test shuts the library down and resets the platform itself.
  DxLib_End();
  platform_test::Reset();
}

}  // namespace

namespace {

TEST(GeneratedData, TheGeneratorWritesTheSameBytesEveryRun) {
  namespace fs = std::filesystem;
  testsupport::GameFolder folder(false);
  const std::string generator = std::string(KORVEN_BUILD_DIR) + "/tools/korven-datagen";
  ASSERT_TRUE(testsupport::FileExists(generator));
  // Runs the generator as a separate process with the temporary folder as its argument; 0 means
  // that it ran and reported success.
  ASSERT_EQ(std::system((generator + " " + folder.path()).c_str()), 0);
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder.file("data"))) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = fs::relative(entry.path(), folder.path()).string();
    // Compares each new file byte for byte with the one of the same relative path in the build
    // folder, so a time stamp or an unseeded random value in the output would fail.
    EXPECT_EQ(testsupport::ReadFile(entry.path().string()),
              testsupport::ReadFile(std::string(KORVEN_BUILD_DIR) + "/" + relative))
        << relative;
    ++files;
  }
  // 140 files in all. The loop looks only at files that were written, so this count is what
  // notices a missing one.
  EXPECT_EQ(files, 81 + 39 + 19 + 1);  // pictures, effects, music and the stamp
  // The generator run must also leave these folders beside data, although they are not part of the
  // file count.
  for (const char* dir : {"option", "Option", "replay/easy", "replay/insane"})
    EXPECT_TRUE(fs::is_directory(folder.file(dir))) << dir;
}

}  // namespace
