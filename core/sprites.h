// The sprite sheets and the picture tables cut from them. The drawing code
// reads the tables through the checked accessors at the end of this file: an
// index outside its table gives 0, and an empty entry (0) draws nothing.
#pragma once

#include <cstdint>

#include "core/font.h"

void LoadCommonGraphics();    // the start-up loading block, after SetTransColor
void LoadStageGraphics(int stage);
void FreeStageGraphics();
// The handle of a sheet the start-up block loaded (the front-end screens cut
// pictures of their own from it), or -1 for a sheet it does not load.
int32_t LoadedCommonSheet(const char* file);

// --- 16-frame tables: entry kind x 16 + frame; frames 8-15 are sub-sprites ----
constexpr int SpriteFramesPerKind = 16;
constexpr int EnemySpriteKinds = 40;
constexpr int BigObjectSpriteKinds = 40;
constexpr int ShotSpriteKinds = 29;
constexpr int EnemyBulletSpriteKinds = 47;
constexpr int DebrisSpriteKinds = 9;
extern int32_t EnemySprites[EnemySpriteKinds * SpriteFramesPerKind];
extern int32_t BigObjectSprites[BigObjectSpriteKinds * SpriteFramesPerKind];
extern int32_t ShotSprites[ShotSpriteKinds * SpriteFramesPerKind];
extern int32_t EnemyBulletSprites[EnemyBulletSpriteKinds * SpriteFramesPerKind];
extern int32_t DebrisSprites[DebrisSpriteKinds * SpriteFramesPerKind];

// --- single-index tables ---------------------------------------------------
constexpr int PopupSpriteCount = 69;
constexpr int ItemSpriteCount = 3;
constexpr int FarLayerTileCount = 20;     // tile id 0 = none
constexpr int NearLayerTileCount = 40;
constexpr int SceneryPictureCount = 80;   // picture 0 = none
constexpr int StageEffectPictureCount = 8;
extern int32_t PopupSprites[PopupSpriteCount];
extern int32_t ItemSprites[ItemSpriteCount];
extern int32_t FarLayerTiles[FarLayerTileCount];
extern int32_t NearLayerTiles[NearLayerTileCount];
extern int32_t SceneryPictures[SceneryPictureCount];
extern int32_t StageEffectPictures[StageEffectPictureCount];

// Flash rows by flash kind 1, 2, 3 (row 0 unused); kind 2 has 4 frames, the
// others 8; kind 3 is never filled.
constexpr int FlashKinds = 4;
constexpr int FlashFramesPerKind = 8;
extern int32_t FlashSprites[FlashKinds][FlashFramesPerKind];

// --- PlayerSprites -------------------------------------------------------------
enum PlayerPose {
  PoseLevel = 0,
  PoseUpHalf, PoseUpFull,
  PoseDownHalf, PoseDownFull,
  PoseRightHalf, PoseRightFull,
  PoseLeftHalf, PoseLeftFull,
  PlayerPoseCount
};
extern int32_t PlayerBodyPictures[PlayerPoseCount];
extern int32_t GunArmPictures[4];        // main weapon 0-3
extern int32_t ChargePictures[4];        // charge weapon 0-2; 3 empty
extern int32_t GlowPictures[6];          // 0 charge glow, 1-4 aura pulse; 5 empty
extern int32_t StartHintPicture;
extern int32_t ShieldIconPictures[2];
extern int32_t ShieldBubblePictures[2];
extern int32_t HitFlashPictures[4];

// --- HudSprites ------------------------------------------------------------------
extern int32_t LifeIcon;
extern int32_t ShieldPip;
extern int32_t BossGaugePanel;
extern int32_t BossGaugePanelGlow;
extern int32_t StatusPanel;       // data/geji.bmp, whole
extern int32_t StatusPanelGlow;   // data/geji2.bmp, whole

// --- whole sheets, kept so that they can be released -------------------------
constexpr int CommonSheetCount = 19;
constexpr int StageSheetCount = 7;
extern int32_t CommonSheets[CommonSheetCount];
extern int32_t StageSheets[StageSheetCount];
extern int32_t LoadedGraphicsStage;   // 0 = none

// --- checked accessors for the drawing code ------------------------------------
namespace sprites_detail {
inline int32_t Row16(const int32_t* table, int kinds, int kind, int frame) {
  if (kind < 0 || kind >= kinds || frame < 0 || frame >= SpriteFramesPerKind) return 0;
  return table[kind * SpriteFramesPerKind + frame];
}
inline int32_t At(const int32_t* table, int count, int index) {
  return index >= 0 && index < count ? table[index] : 0;
}
}  // namespace sprites_detail

// Body: (kind, animFrame); sub-sprite k: (subSpriteKind[k], 8 + subSpriteFrame[k]).
inline int32_t EnemySprite(int kind, int frame) {
  return sprites_detail::Row16(EnemySprites, EnemySpriteKinds, kind, frame);
}
inline int32_t BigObjectSprite(int kind, int frame) {
  return sprites_detail::Row16(BigObjectSprites, BigObjectSpriteKinds, kind, frame);
}
inline int32_t ShotSprite(int kind, int frame) {
  return sprites_detail::Row16(ShotSprites, ShotSpriteKinds, kind, frame);
}
// The vanish animation is EnemyBulletSprite(0, 8..15).
inline int32_t EnemyBulletSprite(int kind, int frame) {
  return sprites_detail::Row16(EnemyBulletSprites, EnemyBulletSpriteKinds, kind, frame);
}
inline int32_t DebrisSprite(int kind, int frame) {
  return sprites_detail::Row16(DebrisSprites, DebrisSpriteKinds, kind, frame);
}
inline int32_t PopupSprite(int kind) {
  return sprites_detail::At(PopupSprites, PopupSpriteCount, kind);
}
inline int32_t ItemSprite(int type) { return sprites_detail::At(ItemSprites, ItemSpriteCount, type); }
inline int32_t FlashSprite(int kind, int frame) {
  const int frames = kind == 2 ? 4 : FlashFramesPerKind;
  if (kind < 1 || kind >= FlashKinds || frame < 0 || frame >= frames) return 0;
  return FlashSprites[kind][frame];
}
inline int32_t FarLayerTile(int id) {
  return sprites_detail::At(FarLayerTiles, FarLayerTileCount, id);
}
inline int32_t NearLayerTile(int id) {
  return sprites_detail::At(NearLayerTiles, NearLayerTileCount, id);
}
inline int32_t SceneryPicture(int picture) {
  return sprites_detail::At(SceneryPictures, SceneryPictureCount, picture);
}
inline int32_t StageEffectPicture(int i) {
  return sprites_detail::At(StageEffectPictures, StageEffectPictureCount, i);
}
inline int32_t PlayerBodyPicture(int pose) {
  return sprites_detail::At(PlayerBodyPictures, PlayerPoseCount, pose);
}
inline int32_t GunArmPicture(int mainWeapon) {
  return sprites_detail::At(GunArmPictures, 4, mainWeapon);
}
inline int32_t ChargePicture(int chargeWeapon) {
  return sprites_detail::At(ChargePictures, 4, chargeWeapon);
}
inline int32_t GlowPicture(int i) { return sprites_detail::At(GlowPictures, 6, i); }
inline int32_t ShieldIconPicture(int i) { return sprites_detail::At(ShieldIconPictures, 2, i); }
inline int32_t ShieldBubblePicture(int i) { return sprites_detail::At(ShieldBubblePictures, 2, i); }
inline int32_t HitFlashPicture(int i) { return sprites_detail::At(HitFlashPictures, 4, i); }
// A character code 0..127 (the text drawing maps the others before).
inline int32_t FontGlyph(int code) { return sprites_detail::At(FontGlyphs, 128, code); }
