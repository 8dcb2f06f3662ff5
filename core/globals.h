// Game state shared by several subsystems. Everything lives for the whole
// program; the stage and game set-ups of the loops reset it.
#pragma once

#include <cstdint>

#include "core/records.h"

// --- the object lists (constructed in this order) ------------------------------
extern EntityList PlayerList;
extern EntityList BigEnemyList;
extern EntityList StageObjectList;
extern EntityList EnemyList;
extern EntityList EnemyBulletList;
extern EntityList DebrisList;
extern EntityList ItemList;
extern PopupEntityList PopupList;
extern SceneryEntityList SceneryList[4];
extern EntityList FlashList;
extern ReplayEntryEntityList ReplayEntryList;

// The Player is the work record of the PlayerList.
extern GameObject& Player;

extern ShotTable GlobalShotTable;

// --- program, game and stage flow ------------------------------------------------
extern int32_t Difficulty;       // 0 EASY, 1 NORMAL, 2 HARD, 3 INSANE
extern int32_t Stage;            // 1..7, 0 = the game is over
extern int32_t LastStage;
extern int32_t GameMode;         // 0 normal, 1 replay, 2 stage select, 3 attract demo
extern int32_t GameResult;       // 0 abandoned, 1 game over, 2 all cleared
extern int32_t LeaveStage;
extern int32_t WindowClosed;
extern int32_t AbortGame;
extern int32_t QuitRequested;
extern int32_t TitleScreen;
extern int32_t ControllerStage;
extern int32_t StageFrame;

// --- score and records ----------------------------------------------------------
extern int32_t Score;
extern int32_t ExtendProgress;
extern int32_t ExtendsLeft;
extern int32_t HighScores[4];
extern int32_t StageSelectLimit[4];
struct ClearRecord {
  int16_t clear, clearMain, clearSub, clearCharge, clearSc, clearDm;
};
extern ClearRecord ClearRecords[4];
extern ClearRecord ClearRecordsAtStart[4];
extern int32_t HitCount;

// --- player state ----------------------------------------------------------------
extern int32_t GameRank;         // 0..200
extern int32_t Power;            // 15..120
extern int32_t Shield;           // 0..3
extern int32_t InvulnerableTimer;
extern int32_t HitFlash;
extern int32_t DeathTimer;
extern int32_t FireHold;
extern int32_t ShotCooldowns[3];
extern int32_t ChargeLock;
extern int32_t ChargeButtonLatch;
extern int32_t LaserBurstStep;
extern int32_t LaserBurstKind;
extern int32_t MoveSpeedFactor;
struct WeaponChoiceRecord {
  int32_t main, sub, charge, rotation;
};
extern WeaponChoiceRecord WeaponChoice;

// Stage-select start values chosen in the menu.
extern int32_t MenuRank;
extern int32_t MenuPower;
extern int32_t MenuShield;

// --- boss, stage-wide words --------------------------------------------------------
extern int32_t BossStatus;       // 10 none yet, 9 body present, 0 beaten, -1 music stopped
extern int32_t BossTimer;
extern int32_t BossMusicCue;
extern int32_t StageEndCounter;
extern int32_t BossCoreMaxHp[8];  // index by stage 1..7
extern int32_t BossCoreHp;        // the boss core's hit points, for the gauge
extern int32_t MidBossActive;
extern int32_t MidBossSeen;
extern int32_t MidBossOver;
extern int32_t RobotCount;
extern int32_t MidBossCount;
extern int32_t BigObjectCount;
extern int32_t BulletCancelTimer;
extern int32_t SceneryState;
extern int32_t GroundFirePoint[2];
extern int32_t ScreenFlash;
extern int32_t SceneryFlash;
extern int32_t BandTimers[5];
extern int32_t Stage6SceneryX[2];
extern int32_t FinalBossDrift;
extern int32_t Stage7GlowAlpha;
extern int32_t MaxShieldIconFrame;
struct ColourRecord {
  int32_t r, g, b;
  int32_t alpha;  // strength of the pictures drawn over the colour
};
extern ColourRecord Stage7Backdrop;
struct HazardCircleRecord {
  int32_t centreX, centreY;  // screen px; x 10000 or more = no circle
  int32_t radius;
};
extern HazardCircleRecord HazardCircle;
struct PointRecord {
  int32_t x, y;
};
extern PointRecord EffectPoint;
extern int32_t NearestThreatDistance;
extern int32_t PlayFieldHalfWidth;
extern int32_t PlayFieldHalfHeight;

// --- scroll and spawn clock ----------------------------------------------------------
extern int32_t FarLayerX;
extern int32_t NearLayerX;
extern int32_t ScrollSpeed;
extern int32_t ScrollFraction;
extern int32_t ScrollDistance;
extern int32_t FarLayerSteps;
extern int32_t ScrollPixels;
extern int32_t ParallaxDivisor;
extern int32_t TimelineTick;
extern int32_t SpawnClockSpeed;
extern int32_t SpawnClockFraction;
extern int32_t TimelineCursor;
extern int32_t FarLayerY;
extern int32_t VerticalScrollSpeed;
extern int32_t FarLayerYFraction;
extern int32_t NearLayerY;
extern int32_t NearLayerYSpeed;
extern int32_t NearLayerYFraction;

// --- input ----------------------------------------------------------------------------
extern int32_t CurrentInput;
struct MenuLatchRecord {
  int16_t shot;
  int32_t up, down, left, right;
};
extern MenuLatchRecord MenuLatches;
extern int32_t KeyHold[256];
extern int32_t PadHold[16];
enum KeyAction { KeyLeft = 0, KeyUp, KeyRight, KeyDown, KeyShot, KeyCharge, KeyReset };
extern int32_t KeyBindings[7];   // LEFT, UP, RIGHT, DOWN, SHOT, CHARGE, RESET
extern int32_t PadBindings[6];   // LEFT, UP, RIGHT, DOWN, SHOT, CHARGE
extern int32_t LastFrameTime;

// Action flag bits.
constexpr int32_t ActionDown = 0x01;
constexpr int32_t ActionLeft = 0x02;
constexpr int32_t ActionRight = 0x04;
constexpr int32_t ActionUp = 0x08;
constexpr int32_t ActionShot = 0x10;
constexpr int32_t ActionCharge = 0x20;

// Fixed point: 1024 units per pixel.
constexpr int32_t Px = 1024;
