// The outer loop of screens, a game's set-up, its stage loop and its end.
#pragma once

#include "playfield/stage_controller.h"

// One pass of the outer loop after another, until the program is to end.
void RunOuterLoop();

// The parts of one game, callable on their own by tests and tools.
void SetUpGame();
void RunStageLoop();
void EndGame();

// Empties the object lists and the shot table as a stage start does, and
// with the stage objects too as the game's end does.
void EmptyPlayLists(bool withStageObjects);

// What a stage start puts back before it is loaded: the stage-wide words
// (play field, timers, scroll and spawn clocks, boss and mid-boss words).
void ResetStageState();

// What a stage start puts back of the player and its weapons once the
// stage is loaded: position, charge, laser burst, speed, the SHOT latch.
void ResetPlayerForStage();

// The frame loop's steps after the scenery, in their order, each one routine
// so that tests run the loop's own rule: the boss music cue (while it is
// set), then the timers (the boss timer while a boss is up, the hazard
// circle, the player's invulnerability and hit flash).
void PlayBossMusicCue();
void UpdateFrameTimers();
void CountDownBossTimer();    // the first of the timers
void UpdateHazardCircle();    // the second: grows the circle, hurts a player inside it

// The steps of one frame of play, reported to an observer when one is set
// (tests and tools watch the order; the game sets none).
enum FrameStep {
  StepFrameStart,
  StepUpdatePlayer,
  StepManagers,
  StepControllers,
  StepBossCue,
  StepTimers,
  StepDrawStage,
  StepEndFrame,
};
using FrameStepObserverFn = void (*)(FrameStep step);
extern FrameStepObserverFn FrameStepObserver;
// Called right after a manager has walked one of the object lists (the big
// objects, the enemies, the enemy bullets, the stage objects): every record
// then in the list has had its update of this frame. Tests watch it.
using ListWalkObserverFn = void (*)(const EntityList* list);
extern ListWalkObserverFn ListWalkObserver;
// Called once when a stage's frame loop has ended, whatever ended it, before
// its controllers are deleted (Stage already names the next stage, or 0).
using StageEndObserverFn = void (*)();
extern StageEndObserverFn StageEndObserver;

// The stage's controllers while a stage runs (made at its start, deleted after it).
extern StageController* StageControllers[4];
extern int StageControllerCount;
