/*
 * Runs the program from demo and title menu through a game's stages to its result screens, again
 * and again. Control passes through shared globals: Stage names the stage to play and 0 ends the
 * game, LeaveStage ends the frame loop, GameResult picks the closing screens, and WindowClosed or
 * AbortGame unwinds everything. The frame loop already moves Stage on before it returns, so code
 * after it sees the next stage, not the one just played. A game needs SetUpGame, RunStageLoop and
 * EndGame in that order.
 */
#include "core/loops.h"

#include "core/angles.h"
#include "core/font.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/record_files.h"
#include "core/replay.h"
#include "core/rules.h"
#include "core/sound.h"
#include "core/sprites.h"
#include "frontend/screens.h"
#include "platform/DxLib.h"
#include "playfield/draw_stage.h"
#include "playfield/player.h"
#include "playfield/weapons.h"

StageController* StageControllers[4] = {};
FrameStepObserverFn FrameStepObserver = nullptr;
StageEndObserverFn StageEndObserver = nullptr;
ListWalkObserverFn ListWalkObserver = nullptr;
int StageControllerCount = 0;

namespace {

inline void Observe(FrameStep step) {
  if (FrameStepObserver) FrameStepObserver(step);
}

inline void ObserveWalk(const EntityList* list) {
  if (ListWalkObserver) ListWalkObserver(list);
}

}  // namespace

void ResetStageState() {
  PlayFieldHalfWidth = 320;
  PlayFieldHalfHeight = 224;
  InvulnerableTimer = 0;
  HitFlash = 0;
  for (auto& t : BandTimers) t = 0;
  MidBossActive = 0;
  BulletCancelTimer = 0;
  SceneryState = 0;
  RobotCount = 0;
  MidBossCount = 0;
  MidBossSeen = 0;
  BigObjectCount = 0;
  ScreenFlash = 0;
  SceneryFlash = 0;
  HazardCircle.radius = 0;
  FinalBossDrift = 0;
  Stage7GlowAlpha = 0;
  Stage7Backdrop = {};  // or a second game's stage 7 starts in the first one's colours
  EffectPoint = {0, 0};
  StageFrame = 0;
  FarLayerX = 0;
  NearLayerX = 0;
  ScrollFraction = 0;
  FarLayerY = 0;
  VerticalScrollSpeed = 0;
  FarLayerYFraction = 0;
  NearLayerY = 0;
  NearLayerYSpeed = 0;
  NearLayerYFraction = 0;
  TimelineTick = 0;
  SpawnClockFraction = 0;
  ScrollDistance = 0;
  FarLayerSteps = 0;
  ScrollPixels = 0;
  ParallaxDivisor = 0;
  TimelineCursor = 0;
  BossMusicCue = 0;
  MidBossOver = 0;
  StageEndCounter = 0;
  GameResult = 0;
  MaxShieldIconFrame = 0;
  GroundFirePoint[0] = GroundFirePoint[1] = -1000 * Px;
  // UpdateHazardCircle ignores a centre at 10000 or beyond, so the circle stays off until a nearer
  // centre is set.
  HazardCircle.centreX = 10000;
  HazardCircle.centreY = 10000;
  ScrollSpeed = 512;
  SpawnClockSpeed = 512;
  // Outside the 1 to 9 in which CountDownBossTimer runs, so the boss timer rests at the stage's
  // start.
  BossStatus = 10;
  GlobalDebrisManager.StartStage();
}

namespace {

// Allocates with new and restarts the count at 0, so the previous stage's controllers must have
// been deleted first or they leak.
void MakeStageControllers() {
  StageControllerCount = 0;
  switch (Stage) {
    case 1:
    case 2:
      for (int16_t k = 0; k < 4; ++k) {
        auto* c = new StageController{};
        // The second list is the previous one in a ring: controllers 0, 1, 2, 3 get lists 3, 0, 1,
        // 2.
        c->Init(&SceneryList[k], &SceneryList[k == 0 ? 3 : k - 1], &DebrisList, k);
        StageControllers[StageControllerCount++] = c;
      }
      break;
    case 3:
      for (int16_t k = 0; k < 3; ++k) {
        auto* c = new StageController{};
        c->InitStage3(&SceneryList[k], &SceneryList[k == 0 ? 2 : k - 1], &DebrisList, k,
                      &StageObjectList);
        StageControllers[StageControllerCount++] = c;
      }
      break;
    case 4:
    case 5:
    case 6: {
      auto* c = new StageController{};
      c->InitStage4To7(&SceneryList[0], &SceneryList[2], &DebrisList, 0, &StageObjectList);
      StageControllers[StageControllerCount++] = c;
      break;
    }
    case 7:
      for (int16_t k = 0; k < 3; ++k) {
        auto* c = new StageController{};
        c->InitStage4To7(&SceneryList[k], &SceneryList[k == 0 ? 3 : k - 1], &DebrisList, k,
                         &StageObjectList);
        StageControllers[StageControllerCount++] = c;
      }
      break;
    default:
      break;
  }
  if (Stage >= 3 && Stage <= 7) {
    StageObjectManager = new BossManager{};
    StageObjectManager->Init(&StageObjectList, &StageObjectList, &EnemyList, &EnemyBulletList,
                             &FlashList, &DebrisList, &Player, &ItemList, &PopupList);
  }
  // Remembered because Stage has changed by the time of deletion: after stage 7 it is 0, and a
  // test on Stage would then leak StageObjectManager.
  ControllerStage = Stage;
}

void DeleteStageControllers() {
  for (int i = 0; i < StageControllerCount; ++i) {
    delete StageControllers[i];
    StageControllers[i] = nullptr;
  }
  StageControllerCount = 0;
  if (ControllerStage >= 3 && ControllerStage <= 7) {
    delete StageObjectManager;
    StageObjectManager = nullptr;
  }
}

void UpdateStageControllers() {
  for (int i = 0; i < StageControllerCount; ++i) {
    StageController* c = StageControllers[i];
    switch (Stage) {
      case 1: c->UpdateStage1(); break;
      case 2: c->UpdateStage2(); break;
      case 3: c->UpdateStage3(); break;
      case 4: c->UpdateStage4(); break;
      case 5: c->UpdateStage5(); break;
      case 6: c->UpdateStage6(); break;
      case 7: c->UpdateStage7(); break;
      default: break;
    }
  }
  // Outside the loop above, so the stage objects advance once a frame however many controllers the
  // stage has.
  if (Stage >= 3 && Stage <= 7 && StageObjectManager) {
    StageObjectManager->Update(1);
    ObserveWalk(&StageObjectList);
  }
}

// One stage's frames; returns when the stage is left.
void RunFrameLoop() {
  while (LeaveStage == 0) {
    // CircleHitRecordNearest only lowers this value, so it must start afresh each frame; a threat
    // 640 px away or more leaves it as it is.
    NearestThreatDistance = 640;
    Observe(StepFrameStart);
    // Past 200 the world stands still while frames are still drawn and paced. The stage is left
    // only past 600, so the counter's later steps cannot come from inside this block.
    if (StageEndCounter <= 200) {
      UpdatePlayer();
      Observe(StepUpdatePlayer);
      // Put back 500 px to the left before the managers run, so they do not meet the point left by
      // the last frame.
      EffectPoint = {-500 * Px, 0};
      MainBossManager.Update(0);
      ObserveWalk(&BigEnemyList);
      GlobalEnemyManager.Update();
      ObserveWalk(&EnemyList);
      GlobalShotManager.Update();
      GlobalEnemyBulletManager.Update();
      ObserveWalk(&EnemyBulletList);
      GlobalDebrisManager.Update();
      GlobalItemManager.Update();
      GlobalPopupManager.Update();
      GlobalFlashManager.Update();
      Observe(StepManagers);
      UpdateStageControllers();
      Observe(StepControllers);
      PlayBossMusicCue();
      Observe(StepBossCue);
      UpdateFrameTimers();
      Observe(StepTimers);
    }
    // An update above may have ended the stage; drawing is then skipped, but EndFrame still pumps
    // messages and keeps the pace.
    if (LeaveStage == 0) {
      DrawStage();
      Observe(StepDrawStage);
    }
    const int frameEnd = EndFrame();
    Observe(StepEndFrame);
    // EndFrame has already set Stage to 0 along with the closing flags.
    if (frameEnd < 0) return;
    if (WindowClosed == 1) {
      AbortGame = 1;
      LeaveStage = 1;
      Stage = 0;
      return;
    }
    // Leaves AbortGame alone, so the outer loop carries on with the demo and title instead of
    // ending the program.
    if (CheckHitKey(KeyBindings[KeyReset])) {
      LeaveStage = 1;
      Stage = 0;
      return;
    }
    // In modes 1 and 3 the player does not steer the stage's end: a fresh SHOT press quits it.
    if (GameMode == 1 || GameMode == 3) {
      if (ReadFreshShotPress()) {
        LeaveStage = 1;
        Stage = 0;
        return;
      }
    }
    if (StageEndCounter > 600) {
      LeaveStage = 1;
      Stage += 1;
      // Mode 3 stops after stage 3: Stage becomes 4, then 0, with result 0, so EndGame shows no
      // result screen. Finishing stage 7 gives 8, then 0 with result 2, which EndGame treats as a
      // completed game.
      if (GameMode == 3 && Stage > 3) {
        Stage = 0;
        GameResult = 0;
      } else if (Stage > 7) {
        Stage = 0;
        GameResult = 2;
      }
    }
  }
}

}  // namespace

void ResetPlayerForStage() {
  Player.work0 = 0;  // chargeCounter
  Player.work1 = 0;  // chargeFlash
  Player.work2 = 0;  // chargeAttackTimer
  Player.work3 = 0;  // missileCycle
  ChargeLock = 0;
  Player.posX = -240 * Px;
  Player.posY = 0;
  Player.work4 = 0;  // auraStrength
  Player.angle = 1024;    // aimAngle
  Player.heading = 129;   // chargeState
  ChargeButtonLatch = 0;
  LaserBurstStep = 0;
  LaserBurstKind = 20;
  MoveSpeedFactor = 100;
  // Set as if SHOT were already used, so a button still held from the menu must be released before
  // ReadFreshShotPress reports it.
  MenuLatches.shot = 1;
}

void PlayBossMusicCue() {
  if (BossMusicCue != 1) return;
  if (Stage < 7) PlayMusicSlot(1);
  PlayMusicSlot(2);
}

void CountDownBossTimer() {
  // Stops at 0 and once the stage's end has begun. From 5000, at 17 ms or more a frame, it lasts
  // at least 85 seconds.
  if (StageEndCounter == 0 && BossStatus > 0 && BossStatus < 10 && BossTimer > 0) BossTimer -= 1;
}

void UpdateHazardCircle() {
  if (HazardCircle.centreX >= 10000) return;
  // Starting from 0, the radius reaches its limit of 2400 after 150 frames.
  HazardCircle.radius += 16;
  if (HazardCircle.radius > 2400) HazardCircle.radius = 2400;
  const int64_t dx = ToScreenX(Player.posX) / Px - HazardCircle.centreX;
  const int64_t dy = ToScreenY(Player.posY) / Px - HazardCircle.centreY;
  const int64_t r = HazardCircle.radius;
  // Compared as 64-bit squares in screen pixels; a player exactly on the rim is not hit. The
  // damage call repeats each frame the player stays inside.
  if (dx * dx + dy * dy < r * r) DamagePlayer(&Player, 10000, &DebrisList);
}

void UpdateFrameTimers() {
  CountDownBossTimer();
  // Runs before the countdown below, so the circle meets the invulnerability left from the
  // previous frame; a timer of 1 is still 1 here.
  UpdateHazardCircle();
  if (InvulnerableTimer > 0) InvulnerableTimer -= 1;
  HitFlash -= 2;
  // An odd value would step from 1 to -1.
  if (HitFlash < 0) HitFlash = 0;
}

// The player's record is not touched, so lives carry over from stage to stage.
void EmptyPlayLists(bool withStageObjects) {
  BigEnemyList.Clear();
  if (withStageObjects) StageObjectList.Clear();
  EnemyList.Clear();
  GlobalShotTable.Clear();
  EnemyBulletList.Clear();
  DebrisList.Clear();
  ItemList.Clear();
  PopupList.FreeAll();
  FlashList.Clear();
  for (auto& list : SceneryList) list.FreeAll();
}

void SetUpGame() {
  PlayerList.Clear();
  Player.posX = -240 * Px;
  Player.posY = 0;
  Player.hitPoints = 3;  // lives
  Player.kind = 0;       // tiltY
  // Equal half sizes make this box a circle to the hit tests, here of radius 6 px.
  Player.hitHalfWidth[0] = 6;
  Player.hitHalfHeight[0] = 6;
  Player.hitOffsetX[0] = 0;
  Player.hitOffsetY[0] = 0;
  Player.subSpriteFrame[0] = 1;   // auraPulse
  Player.subSpriteFrame[1] = 1;   // auraPulseStep
  Player.subSpriteAngle[0] = 0;   // auraAngle
  Player.subSpriteAngle[1] = 32;  // auraSpin
  Player.angle = 1024;            // aimAngle
  Player.heading = 129;           // chargeState

  Score = 0;
  ExtendProgress = 0;
  ExtendsLeft = 3;
  GameRank = 0;
  Shield = 0;
  FireHold = 0;
  ScreenFlash = 0;
  SceneryFlash = 0;
  GroundFirePoint[0] = GroundFirePoint[1] = -1000 * Px;
  InvulnerableTimer = 0;
  HitFlash = 0;
  for (auto& t : BandTimers) t = 0;
  Stage6SceneryX[0] = Stage6SceneryX[1] = 0;
  MidBossActive = 0;
  BulletCancelTimer = 0;
  SceneryState = 0;
  StageFrame = 0;
  FarLayerX = 0;
  NearLayerX = 0;
  ScrollSpeed = 0;
  ScrollFraction = 0;
  ScrollDistance = 0;
  FarLayerSteps = 0;
  ScrollPixels = 0;
  ParallaxDivisor = 0;
  TimelineTick = 0;
  SpawnClockSpeed = 0;
  SpawnClockFraction = 0;
  TimelineCursor = 0;
  BossStatus = 10;

  // Recorded input starts at index 32, leaving the first 32 bytes of the buffer to other uses.
  ReplayPosition = 32;
  SyncWeaponChoiceWithReplay();

  for (auto& c : ShotCooldowns) c = 0;
  DeathTimer = 0;
  HitCount = 0;
  Power = 15;

  // Must follow the defaults it replaces: a MenuRank of 2 gives rank 4, a MenuPower of 3 gives
  // power 45.
  if (GameMode == 2) {
    GameRank = 2 * MenuRank;
    Power = 15 * MenuPower;
    Shield = MenuShield;
  }
  ComputeChargeTimes();
}

void RunStageLoop() {
  while (Stage > 0) {
    LeaveStage = 0;
    BossTimer = 5000;
    // A fixed seed makes the random sequence repeat from here in each game. Stages 2 to 4 carry on
    // the sequence of stage 1, while stage 5 is independent of whatever was drawn before it.
    if (Stage == 1 || Stage == 5) SeedRandom(1);
    EmptyPlayLists(false);  // the stage objects live on to the game's end
    ResetStageState();

    DrawBox(0, 0, 640, 480, GetColor(0, 0, 0), TRUE);
    DrawFontText(188, 220, "NOW LOADING");
    // Presents the notice before the slow loading starts. No controllers exist yet, so returning
    // here leaves nothing to delete.
    if (EndFrame() < 0) return;

    MakeStageControllers();
    LoadMusicSet(Stage);
    LoadStageGraphics(Stage);
    PlayMusicSlot(0);
    ResetPlayerForStage();

    RunFrameLoop();
    if (StageEndObserver) StageEndObserver();

    DeleteStageControllers();

    // A counter above 600 tells a finished stage from one left by reset or a SHOT press. Stage is
    // already the next one: with LastStage 6, finishing stage 6 arrives here as 7 and ends the
    // game as completed.
    if (StageEndCounter > 600 && Stage > 0) {
      if (Stage > LastStage) {
        Stage = 0;
        GameResult = 2;
      }
      // Stage 5 is the stage to come, so the intermission falls between stages 4 and 5.
      if (!WindowClosed && !AbortGame && Stage == 5) PlayIntermission();
    }
    if (WindowClosed || AbortGame) return;
  }
}

void EndGame() {
  // Comes before the early return, so the lists are emptied even when the game was aborted.
  EmptyPlayLists(true);

  if (AbortGame || WindowClosed) return;

  // Saved before the screens below, so closing the window during them does not lose the score. An
  // equal score writes nothing.
  if (GameMode == 0 && (GameResult == 1 || GameResult == 2) && Score > HighScores[Difficulty]) {
    HighScores[Difficulty] = Score;
    WriteHighScoreFile(Difficulty);
  }

  // Asked after each screen, since the window can be closed while one is showing.
  auto leave = [] { return WindowClosed || AbortGame; };
  if (GameResult == 1) {
    ShowResultScreen();
    if (leave()) return;
    if (GameMode == 0) {
      ShowNewEmblems();
      if (leave()) return;
    }
  } else if (GameResult == 2) {
    if (GameMode == 0) {
      PlayEnding();
      if (leave()) return;
    }
    ShowResultScreen();
    if (leave()) return;
    if (GameMode == 0) {
      ShowNewEmblems();
      if (leave()) return;
    }
  }
  StageFrame = 0;
}

void RunOuterLoop() {
  for (;;) {
    if (QuitRequested) return;
    TitleScreen = 0;
    HitCount = 0;
    AbortGame = 0;
    ReadRotationFile();
    PlayOpeningDemo();
    ReplayEntryList.FreeAll();
    if (AbortGame == 0) RunTitleMenu();
    ReplayEntryList.FreeAll();
    if (WindowClosed || AbortGame) return;
    // Read by RunStageLoop to decide when a game is complete; mode 2 ends one stage earlier.
    LastStage = (GameMode == 2) ? 6 : 7;
    PlaySoundEffect(6);
    // Leaves Stage alone: RunStageLoop begins at whatever Stage holds by now and plays nothing if
    // that is 0.
    SetUpGame();
    RunStageLoop();
    EndGame();
    if (WindowClosed || AbortGame) return;
  }
}
