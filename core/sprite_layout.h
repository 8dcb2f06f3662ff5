// Where every picture sits on its sheet: one table read by the game's loaders
// and by the stand-in data generator (tools/), so the two never disagree.
// Rectangles the game's drawing offsets depend on are fixed; the rest are
// packed here, one strip of frames per kind, with 1-px gutters.
#pragma once

#include <cstdint>
#include <vector>

// The table a cut fills. None: a picture the generator draws but the sprite
// loaders do not cut (the front-end screens cut those themselves).
enum class SpriteTableId : uint8_t {
  None,
  Enemy,          // EnemySprites, kind x 16 + frame
  BigObject,      // BigObjectSprites, kind x 16 + frame
  Shot,           // ShotSprites, kind x 16 + frame
  EnemyBullet,    // EnemyBulletSprites, kind x 16 + frame
  Debris,         // DebrisSprites, kind x 16 + frame
  Popup,          // PopupSprites, popup kind
  Item,           // ItemSprites, item type
  Flash,          // FlashSprites, kind x 8 + frame
  FarTile,        // FarLayerTiles, tile id
  NearTile,       // NearLayerTiles, tile id
  Scenery,        // SceneryPictures, picture number
  StageEffect,    // StageEffectPictures
  PlayerBody,     // PlayerBodyPictures, pose
  GunArm,         // GunArmPictures, main weapon
  Charge,         // ChargePictures, charge weapon
  Glow,           // GlowPictures
  StartHint,      // StartHintPicture
  ShieldIcon,     // ShieldIconPictures
  ShieldBubble,   // ShieldBubblePictures
  HitFlash,       // HitFlashPictures
  LifeIcon,
  ShieldPip,
  BossGaugePanel,
  BossGaugePanelGlow,
};

// What the stand-in picture shows; the generator draws one style per value.
enum class Art : uint8_t {
  Blank,          // cut but never shown: a dim frame
  Font,           // the whole font sheet
  Panel,          // a framed panel with its label (front-end pictures, HUD)
  Label,          // text on a coloured plate (popups, hints)
  PlayerBody, GunArm, ChargeSwing, ChargeGlow, AuraPulse, ShieldIcon, ShieldBubble, HitFlash,
  LifeIcon, ShieldPip, GaugePanel, GaugeGlow, StatusPanel, StatusGlow,
  Item, Warning,
  Spark, ShockRing, Explosion, Smoke, Blast, BeamFlash, BoxSpark,
  ShotBolt, ShotImpact, PlayerMissile, Shell, Bomb, ChargeBox, Laser, Beam,
  BulletRound, BulletLong, BulletFlash, BulletVanish, BulletBar, BulletBeam, BulletGlow,
  Robot, RobotGun, Soldier, Craft, Puff, Carrier, Gunship, Mech, Turret, EnemyMissile, Tank,
  Crate, Splash, Fire, Column, Backdrop, StageGlow, Building,
  FarTile, NearTile, CorridorBand, Sky,
  NightSky,       // a sky tile fading to black at its foot
  SpaceTile,      // a stage tile of dark space with stars
  NightShore,     // a near tile rising out of black (param: 0 water, 1 water's edge, 2 land)
  Backdrop640,    // a whole-screen front-end picture
  // The front end's own pictures (drawn by tools/screen_art.cpp).
  Logo,           // a whole-screen company logo; its label names it
  TitleStrip,     // the game's name, shown after the logos
  RotationPanel,  // the two aim choices side by side
  RotationPointer,
  Emblem,         // variant: difficulty, param: emblem kind
  EmblemTable, EmblemCell, EmblemCursor, EmblemPlate,
  Heading,        // a title in gold letters
  Lines,          // lines of text (variant: first line's y, param: line pitch)
  Name,           // one name (variant: 0 left, 1 right, 2 on a plate; param: 1 narrow letters)
  DemoStation,    // a strip of the launch station (variant: strip)
  DemoTrack,      // a strip of track (variant: strip)
  DemoSled,       // the launch sled the robot leaves behind
  DemoSignal,     // variant: frame, param: 0 stop, 1 go
  DemoLamp,
  DemoCrew,       // variant: 0..3 standing figures, 10..14 walking frames
  // The title menu's own pictures (drawn by tools/menu_art.cpp).
  TitleBackdrop,  // background 1 of the menu screens
  TitleBands,     // background 2: the bands at the top and bottom of the screen
  TitleLogo,      // the game's name (variant 1: the small one of the opening demo)
  ReplayPrompt,   // the result screen's save question with its two answers
  WeaponPanel,    // the weapon select: three labelled rows of four choices
  WeaponCard,     // one weapon's picture, name and line (variant: row, param: choice)
  ChoiceFrame,    // the frame round a chosen weapon
  RowBand,        // the highlight round the current row
  // The cut scenes' own pictures (drawn by tools/cutscene_art.cpp).
  LaunchSky,      // the launch site's sky and far hills
  LaunchGround,   // the apron in front of the pad, open above its edge
  FlightSky,      // the sky above the clouds
  Space,          // stars; tiles vertically
  LaunchPad,      // the gantry the craft stands in
  LaunchCraft,    // variant: frame (0 on the pad, 1..4 its flame)
  ScenePuff,      // smoke and vapour; variant: frame 0..11, thinning out
  ExhaustBurst,   // variant: frame 0..5, from flame to smoke
  Crewman,        // variant: frame 0..3 walking, 4 stopping, 5..7 waving
  Flyer,          // a craft climbing to the upper right; variant: frame
  FleetLeader,    // seen from the side, facing right; variant: 0 flagship, 1, 2
  FleetWingman,   // seen from behind; variant: frame (row x 4 + engine)
  FleetEscort,    // seen from the side, facing right; variant: frame
  EnemyBase,      // the enemy's base, facing left
  DivingCraft,    // seen from behind; variant: frame 0..3 engines, 4 afterburner
  EndingTile,     // the ending's background tile
  EndingFrame,    // variant: the actor kind 15..20 the frame or plate is for
  EndingImage,    // variant: the scene 1..15 it shows
  EndingCaption,  // the label's text; param: 1 a closing panel's line
  EndingClosing,  // the closing picture
};

struct SheetInfo {
  const char* file;   // "data/jiki.bmp"
  int16_t width, height;
  Art wholeArt;       // the art of a sheet drawn whole (no cuts), else Blank
  uint32_t colour;    // 0xRRGGBB
  const char* label;  // caption of a sheet drawn whole
};

struct SpriteCut {
  int16_t sheet;       // index into SpriteSheets()
  int8_t stage;        // 0 start-up, 1..7 LoadStageGraphics(stage), -1 a front-end screen
  SpriteTableId table;
  int16_t index;       // entry of the table
  int16_t x, y, w, h;
  Art art;
  uint32_t colour;     // main colour, 0xRRGGBB
  int16_t variant;     // frame or variant number of the art
  int16_t param;       // depends on the art (tile: opaque rows from the bottom, 0 = all)
  bool repeat;         // the same rectangle as an earlier cut: drawn once
  const char* label;   // text shown on the picture, or nullptr
};

const std::vector<SheetInfo>& SpriteSheets();
const std::vector<SpriteCut>& SpriteCuts();
int FindSpriteSheet(const char* file);  // -1 when unknown

// Sheets loaded with LoadGraph by the start-up block, in load order (the font
// is loaded with LoadDivGraph between geji2 and teki and is not listed).
const std::vector<int>& CommonSheetOrder();
// The sheets LoadStageGraphics loads for a stage 1..7, in load order.
const std::vector<int>& StageSheetOrder(int stage);

constexpr const char* FontSheetFile = "data/font.bmp";

// What the weapon select says, for the generator that draws it and the tests
// that read it back: the rows' labels and, per weapon, its name and one line
// of what it does.
struct WeaponText {
  const char* name;
  const char* line;
};
extern const char* const WeaponRowLabels[3];  // main, sub, charge
extern const WeaponText WeaponTexts[3][4];
// Where the game's letters stand (the top-left of their first 24-px cell):
// the row labels on the panel at (WeaponLabelX, WeaponLabelY + 105 x row),
// the name on a weapon's picture at (WeaponNameX, WeaponNameY) of the picture.
constexpr int WeaponLabelX = 16, WeaponLabelY = 24;
constexpr int WeaponNameX = 236, WeaponNameY = 40;

// Entries that animations rely on being empty (table, index).
struct EmptyEntry {
  SpriteTableId table;
  int16_t index;
  int8_t stage;  // the stage whose tables hold it (0 = start-up)
};
const std::vector<EmptyEntry>& RequiredEmptyEntries();
