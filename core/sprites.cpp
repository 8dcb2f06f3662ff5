// Loading and cutting of the sprite sheets. Every rectangle comes from the
// shared cut table (core/sprite_layout.cpp); the platform's results are
// stored unchecked, so a missing sheet leaves entries that draw nothing.
#include "core/sprites.h"

#include <cstring>

#include "core/font.h"
#include "core/sprite_layout.h"
#include "platform/DxLib.h"

// Fills the global picture tables with graphics handles in two steps, one at start-up and one at
// each change of stage. Both load whole sheets first; CutSheets then walks the shared cut list,
// asks Entry for the slot a cut belongs to and stores a derived handle there. Each loader passes
// CutSheets a lookup that turns a sheet number into a handle through the same order list the
// sheets were loaded by. Start-up loading must come first, because stage cuts may use start-up
// sheets.
int32_t EnemySprites[EnemySpriteKinds * SpriteFramesPerKind];
int32_t BigObjectSprites[BigObjectSpriteKinds * SpriteFramesPerKind];
int32_t ShotSprites[ShotSpriteKinds * SpriteFramesPerKind];
int32_t EnemyBulletSprites[EnemyBulletSpriteKinds * SpriteFramesPerKind];
int32_t DebrisSprites[DebrisSpriteKinds * SpriteFramesPerKind];
int32_t PopupSprites[PopupSpriteCount];
int32_t ItemSprites[ItemSpriteCount];
int32_t FarLayerTiles[FarLayerTileCount];
int32_t NearLayerTiles[NearLayerTileCount];
int32_t SceneryPictures[SceneryPictureCount];
int32_t StageEffectPictures[StageEffectPictureCount];
int32_t FlashSprites[FlashKinds][FlashFramesPerKind];

int32_t PlayerBodyPictures[PlayerPoseCount];
int32_t GunArmPictures[4];
int32_t ChargePictures[4];
int32_t GlowPictures[6];
int32_t StartHintPicture;
int32_t ShieldIconPictures[2];
int32_t ShieldBubblePictures[2];
int32_t HitFlashPictures[4];

int32_t LifeIcon;
int32_t ShieldPip;
int32_t BossGaugePanel;
int32_t BossGaugePanelGlow;
int32_t StatusPanel;
int32_t StatusPanelGlow;

int32_t CommonSheets[CommonSheetCount];
int32_t StageSheets[StageSheetCount];
// StageSheetHandle picks its order list by this value, so it must name the new stage before
// cutting starts.
int32_t LoadedGraphicsStage;

namespace {

// The entry a cut fills, or nullptr for a cut no table takes.
int32_t* Entry(SpriteTableId table, int index) {
  struct Span {
    int32_t* base;
    int count;
  };
  Span span{nullptr, 0};
  switch (table) {
    case SpriteTableId::None: break;
    case SpriteTableId::Enemy: span = {EnemySprites, EnemySpriteKinds * SpriteFramesPerKind}; break;
    case SpriteTableId::BigObject:
      span = {BigObjectSprites, BigObjectSpriteKinds * SpriteFramesPerKind};
      break;
    case SpriteTableId::Shot: span = {ShotSprites, ShotSpriteKinds * SpriteFramesPerKind}; break;
    case SpriteTableId::EnemyBullet:
      span = {EnemyBulletSprites, EnemyBulletSpriteKinds * SpriteFramesPerKind};
      break;
    case SpriteTableId::Debris: span = {DebrisSprites, DebrisSpriteKinds * SpriteFramesPerKind}; break;
    case SpriteTableId::Popup: span = {PopupSprites, PopupSpriteCount}; break;
    case SpriteTableId::Item: span = {ItemSprites, ItemSpriteCount}; break;
    // The two-dimensional table is addressed as one run of 32 entries: kind 2, frame 3 is index 2
    // x 8 + 3 = 19.
    case SpriteTableId::Flash: span = {&FlashSprites[0][0], FlashKinds * FlashFramesPerKind}; break;
    case SpriteTableId::FarTile: span = {FarLayerTiles, FarLayerTileCount}; break;
    case SpriteTableId::NearTile: span = {NearLayerTiles, NearLayerTileCount}; break;
    case SpriteTableId::Scenery: span = {SceneryPictures, SceneryPictureCount}; break;
    case SpriteTableId::StageEffect: span = {StageEffectPictures, StageEffectPictureCount}; break;
    case SpriteTableId::PlayerBody: span = {PlayerBodyPictures, PlayerPoseCount}; break;
    case SpriteTableId::GunArm: span = {GunArmPictures, 4}; break;
    case SpriteTableId::Charge: span = {ChargePictures, 4}; break;
    case SpriteTableId::Glow: span = {GlowPictures, 6}; break;
    case SpriteTableId::StartHint: span = {&StartHintPicture, 1}; break;
    case SpriteTableId::ShieldIcon: span = {ShieldIconPictures, 2}; break;
    case SpriteTableId::ShieldBubble: span = {ShieldBubblePictures, 2}; break;
    case SpriteTableId::HitFlash: span = {HitFlashPictures, 4}; break;
    case SpriteTableId::LifeIcon: span = {&LifeIcon, 1}; break;
    case SpriteTableId::ShieldPip: span = {&ShieldPip, 1}; break;
    case SpriteTableId::BossGaugePanel: span = {&BossGaugePanel, 1}; break;
    case SpriteTableId::BossGaugePanelGlow: span = {&BossGaugePanelGlow, 1}; break;
  }
  // An index outside the table gives nullptr, as does None with its count of 0, so CutSheets skips
  // the cut instead of writing past the end.
  return index >= 0 && index < span.count ? span.base + index : nullptr;
}

// Cuts every rectangle of one loading step (stage 0 = start-up).
void CutSheets(int stage, int (*sheetHandle)(int sheet)) {
  for (const SpriteCut& c : SpriteCuts()) {
    // Cuts marked -1 never match here, since the loaders pass only 0 or 1 to 7.
    if (c.stage != stage) continue;
    int32_t* entry = Entry(c.table, c.index);
    if (entry == nullptr) continue;
    *entry = DerivationGraph(c.x, c.y, c.w, c.h, sheetHandle(c.sheet));
  }
}

// Slot i of CommonSheets belongs to the i-th sheet in load order, not to sheet number i, so the
// number is searched for in that order. A sheet that start-up does not load gives -1.
int CommonSheetHandle(int sheet) {
  const std::vector<int>& order = CommonSheetOrder();
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == sheet) return CommonSheets[i];
  return -1;
}

int StageSheetHandle(int sheet) {
  const std::vector<int>& order = StageSheetOrder(LoadedGraphicsStage);
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == sheet) return StageSheets[i];
  return CommonSheetHandle(sheet);  // stage pictures cut from start-up sheets
}

// Takes the handle by reference so that the table entry itself is cleared. Only 0 counts as empty:
// a -1 from a failed load still goes to DeleteGraph.
void Release(int32_t& handle) {
  if (handle != 0) DeleteGraph(handle, FALSE);
  handle = 0;
}

void ReleaseRange(int32_t* table, int first, int last) {
  for (int i = first; i <= last; ++i) Release(table[i]);
}

}  // namespace

// Call this after LoadCommonGraphics: before it, a listed sheet gives the initial 0, not -1.
int32_t LoadedCommonSheet(const char* file) {
  const int sheet = FindSpriteSheet(file);
  return sheet < 0 ? -1 : CommonSheetHandle(sheet);
}

void LoadCommonGraphics() {
  const std::vector<int>& order = CommonSheetOrder();
  const std::vector<SheetInfo>& sheets = SpriteSheets();
  for (size_t i = 0; i < order.size(); ++i) {
    const char* file = sheets[order[i]].file;
    CommonSheets[i] = LoadGraph(file, FALSE);
    // The panel shares its handle with CommonSheets, so releasing both would delete one graphic
    // twice.
    if (std::strcmp(file, "data/geji.bmp") == 0) StatusPanel = CommonSheets[i];
    if (std::strcmp(file, "data/geji2.bmp") == 0) {
      StatusPanelGlow = CommonSheets[i];
      // The font sits between the status panel and the enemy sheets.
      LoadDivGraph(FontSheetFile, 128, 16, 8, 24, 24, FontGlyphs);
    }
  }
  CutSheets(0, CommonSheetHandle);
}

// Asking for the stage already loaded does nothing. A different number outside 1 to 7 frees the
// old stage and is remembered, but loads nothing: after stage 3, a call with 0 leaves the freed
// entries at 0.
void LoadStageGraphics(int stage) {
  if (stage == LoadedGraphicsStage) return;
  FreeStageGraphics();
  LoadedGraphicsStage = stage;
  if (stage < 1 || stage > 7) return;
  const std::vector<int>& order = StageSheetOrder(stage);
  const std::vector<SheetInfo>& sheets = SpriteSheets();
  for (size_t i = 0; i < order.size() && i < StageSheetCount; ++i)
    StageSheets[i] = LoadGraph(sheets[order[i]].file, FALSE);
  CutSheets(stage, StageSheetHandle);
}

// Every entry is set to 0 once released, and every sheet (bak4.bmp among
// them) is deleted once: a second call, or a stage that filled fewer
// entries, finds nothing left to delete twice.
void FreeStageGraphics() {
  ReleaseRange(StageSheets, 0, StageSheetCount - 1);
  ReleaseRange(StageEffectPictures, 0, StageEffectPictureCount - 1);
  // Entry 0 stands for no tile or picture, so these three ranges start at 1.
  ReleaseRange(FarLayerTiles, 1, FarLayerTileCount - 1);
  ReleaseRange(NearLayerTiles, 1, NearLayerTileCount - 1);
  ReleaseRange(SceneryPictures, 1, SceneryPictureCount - 1);
  // Kinds 0 to 29, entries 0 to 479; kinds 30 to 39 are kept across stages.
  ReleaseRange(BigObjectSprites, 0, 30 * SpriteFramesPerKind - 1);
  // Kinds 20 to 39, entries 320 to 639. Lower kinds stay loaded, so a stage cut placed there would
  // not be released here.
  ReleaseRange(EnemySprites, 20 * SpriteFramesPerKind, 40 * SpriteFramesPerKind - 1);
  ReleaseRange(EnemyBulletSprites, 30 * SpriteFramesPerKind, 45 * SpriteFramesPerKind - 1);
  ReleaseRange(DebrisSprites, 5 * SpriteFramesPerKind, 7 * SpriteFramesPerKind - 1);
}
