/*
 * Defines the state that the subsystems share, with the values it holds before any stage or game
 * set-up runs. The object lists come first, then a helper whose destructor empties some of them,
 * then the managers and plain variables. Order matters: objects with constructors are built from
 * top to bottom and destroyed from bottom to top.
 */
#include "core/globals.h"

#include "core/managers.h"

// The lists are defined here, in this order, so that they are constructed in
// it and destroyed in the reverse order at program exit.
EntityList PlayerList;
EntityList BigEnemyList;
EntityList StageObjectList;
EntityList EnemyList;
EntityList EnemyBulletList;
EntityList DebrisList;
EntityList ItemList;
PopupEntityList PopupList;
SceneryEntityList SceneryList[4];
EntityList FlashList;
ReplayEntryEntityList ReplayEntryList;

namespace {
// The lists without a work record free their records when the program ends.
struct FreeRecordListsAtExit {
  // Being defined after the lists, this object is destroyed before them, so FreeAll still runs on
  // live lists.
  ~FreeRecordListsAtExit() {
    ReplayEntryList.FreeAll();
    for (int i = 3; i >= 0; --i) SceneryList[i].FreeAll();
    PopupList.FreeAll();
  }
} freeRecordListsAtExit;
}  // namespace

GameObject& Player = PlayerList.workRecord;

ShotTable GlobalShotTable;

BossManager MainBossManager;
BossManager* StageObjectManager = nullptr;
EnemyManager GlobalEnemyManager;
EnemyBulletManager GlobalEnemyBulletManager;
ShotManager GlobalShotManager;
ItemManager GlobalItemManager;
FlashManager GlobalFlashManager;
PopupManager GlobalPopupManager;
DebrisManager GlobalDebrisManager;

int32_t Difficulty = 1;
int32_t Stage = 0;
int32_t LastStage = 7;
int32_t GameMode = 0;
int32_t GameResult = 0;
int32_t LeaveStage = 0;
int32_t WindowClosed = 0;
int32_t AbortGame = 0;
int32_t QuitRequested = 0;
int32_t TitleScreen = 0;
int32_t ControllerStage = 0;
int32_t StageFrame = 0;

int32_t Score = 0;
int32_t ExtendProgress = 0;
int32_t ExtendsLeft = 3;
int32_t HighScores[4] = {};
int32_t StageSelectLimit[4] = {};
ClearRecord ClearRecords[4] = {};
ClearRecord ClearRecordsAtStart[4] = {};
int32_t HitCount = 0;

int32_t GameRank = 0;
int32_t Power = 15;
int32_t Shield = 0;
int32_t InvulnerableTimer = 0;
int32_t HitFlash = 0;
int32_t DeathTimer = 0;
int32_t FireHold = 0;
int32_t ShotCooldowns[3] = {};
int32_t ChargeLock = 0;
int32_t ChargeButtonLatch = 0;
int32_t LaserBurstStep = 0;
int32_t LaserBurstKind = 20;
int32_t MoveSpeedFactor = 100;
WeaponChoiceRecord WeaponChoice = {};

int32_t MenuRank = 0;
int32_t MenuPower = 1;
int32_t MenuShield = 0;

// Must not start at 0: StartRisingCarrier takes 0 or less as a beaten boss and removes the
// carrier.
int32_t BossStatus = 10;
int32_t BossTimer = 5000;
int32_t BossMusicCue = 0;
int32_t StageEndCounter = 0;
int32_t BossCoreMaxHp[8] = {};
int32_t BossCoreHp = 0;
int32_t MidBossActive = 0;
int32_t MidBossSeen = 0;
int32_t MidBossOver = 0;
int32_t RobotCount = 0;
int32_t MidBossCount = 0;
int32_t BigObjectCount = 0;
int32_t BulletCancelTimer = 0;
int32_t SceneryState = 0;
// Parked far outside the field: ToScreenX and ToScreenY would turn it into -680, -776 px.
int32_t GroundFirePoint[2] = {-1000 * Px, -1000 * Px};
int32_t ScreenFlash = 0;
int32_t SceneryFlash = 0;
int32_t BandTimers[5] = {};
int32_t Stage6SceneryX[2] = {};
int32_t FinalBossDrift = 0;
int32_t Stage7GlowAlpha = 0;
int32_t MaxShieldIconFrame = 0;
ColourRecord Stage7Backdrop = {};
// centreX sits exactly on the no-circle limit; a zeroed record would count as a circle at 0, 0.
HazardCircleRecord HazardCircle = {10000, 10000, 0};
PointRecord EffectPoint = {};
int32_t NearestThreatDistance = 640;
// The same 320 and 224 px that ToScreenX and ToScreenY add as literals, so these must change
// together.
int32_t PlayFieldHalfWidth = 320;
int32_t PlayFieldHalfHeight = 224;

int32_t FarLayerX = 0;
int32_t NearLayerX = 0;
// In 1/1024 px a frame, as it is subtracted straight from posX: 1024 moves a kind-22 object 1 px
// left and a kind-26 object 3 px.
int32_t ScrollSpeed = 0;
int32_t ScrollFraction = 0;
int32_t ScrollDistance = 0;
int32_t FarLayerSteps = 0;
int32_t ScrollPixels = 0;
int32_t ParallaxDivisor = 0;
int32_t TimelineTick = 0;
int32_t SpawnClockSpeed = 0;
int32_t SpawnClockFraction = 0;
int32_t TimelineCursor = 0;
int32_t FarLayerY = 0;
int32_t VerticalScrollSpeed = 0;
int32_t FarLayerYFraction = 0;
int32_t NearLayerY = 0;
int32_t NearLayerYSpeed = 0;
int32_t NearLayerYFraction = 0;

int32_t CurrentInput = 0;
MenuLatchRecord MenuLatches = {};
int32_t KeyHold[256] = {};
int32_t PadHold[16] = {};
// In KeyAction order; by KeyNames these are A, W, D, S, Z, X and R.
int32_t KeyBindings[7] = {30, 17, 32, 31, 44, 45, 19};
// One entry fewer than the keys, so KeyReset is not a valid index here.
int32_t PadBindings[6] = {1, 3, 2, 0, 4, 6};
int32_t LastFrameTime = 0;
