// What every stage's own enemies share: the start-up and activation of the
// update frame, movement along a direction, aiming and muzzles, the
// animation steps and the small death burst; and the families of near-copies
// that several stages use: the homing missile, the companion pair and the
// sweeping robot.
#pragma once

#include <cstdint>

#include "core/records.h"

struct EnemyManager;

// --- the update frame -----------------------------------------------------------------

// Start-up: state 2, no spawn delay, standing still, not yet collidable. The
// kind sets its own constants, work words and facing besides.
void StartStageEnemy(GameObject* e);

// Box k: half width w and half height h (px) centred at (x, y) px from the
// position; w == h is a circle turning with the facing.
void SetHitBox(GameObject* e, int k, int32_t w, int32_t h, int32_t x, int32_t y);

// The spawn delay: counts down until the record turns collidable. Returns
// whether the record acts this update.
bool CountSpawnDelay(GameObject* e);

// --- movement -----------------------------------------------------------------------

// Velocity along h at the record's speed, then the position moves by it.
void MoveAlongHeading(GameObject* e, int32_t h);

// speed one step nearer the wanted value.
int32_t StepToward(int32_t speed, int32_t wanted);
// speed + 1, not above the limit (a higher speed is cut to it).
int32_t SpeedUp(int32_t speed, int32_t limit);

int32_t Clamp(int32_t v, int32_t lo, int32_t hi);

// The direction from the record to the player.
int32_t AimAtPlayer(const GameObject* e, const GameObject* player);

// A point (dx, dy) px of the picture (drawn facing left) turned with the
// facing, as a position.
int32_t MuzzleX(const GameObject* e, int32_t dx, int32_t dy);
int32_t MuzzleY(const GameObject* e, int32_t dx, int32_t dy);

// --- animation steps (after the age has grown) ---------------------------------------------

// Frames 0..3, one step whenever age % every == 0.
void CycleFrames(GameObject* e, int32_t every);
// Frames 0 to 3 once, one per update, then 4 to 7 looping on even age.
void StepMissileFrames(GameObject* e);

// --- dying -----------------------------------------------------------------------

// The first two steps of a dying update: a plain explosion, then the dying
// count. Returns whether the final explosions are due (the second dying
// update of a shot-down enemy, the first of one that died with its parent).
bool CountDyingUpdate(EntityList* debrisList, GameObject* e);
// The small death burst: the dying updates, then two explosions and state 0.
void UpdateSmallDeathBurst(EntityList* debrisList, GameObject* e);

// --- the homing-missile family ---------------------------------------------------------

struct HomingMissileForm {
  int32_t hitPoints;
  int32_t boxCount;      // boxes 5 x 5 px; with two, the first sits 10 px behind
  int32_t scoreValue;
  int32_t startSpeed;
  int32_t startAngle;    // replaces the spawner's parameter
  int32_t minimumSpeed;  // it brakes to this while homing
  int32_t turnRate[4];   // by Difficulty
  int32_t switchAge;     // then it stops turning and speeds up
};
extern const HomingMissileForm HomingMissileStage1Kind28;
extern const HomingMissileForm HomingMissileStage2Kind20;
extern const HomingMissileForm HomingMissileStage4Kind21;
extern const HomingMissileForm HomingMissileStage4Kind23;

void UpdateHomingMissile(EnemyManager& m, GameObject* e, const HomingMissileForm& f);

// --- the rising-rocket group -------------------------------------------------------------
// Rockets launched by ground units (stage 3's carrier, stage 4's tank and
// silo): they speed up and, in stage 4, turn toward the player for their
// first 200 updates, leaving a trail of exhaust puffs.

struct RisingRocketForm {
  int32_t boxHalf;        // both boxes: circles of this radius (px)
  int32_t rearBoxX;       // the first box's x offset (px); the second sits at (0, 0)
  int32_t startAngle;     // replaces the spawner's parameter
  bool steers;            // turns toward the player until age 200 (else only speeds up)
  int32_t turnRate[4];    // by Difficulty
  int32_t puffX;          // the trail puff at (puffX, 0) px turned with the facing
  bool puffFromMoved;     // the puff point from the position after the move (else before)
  bool puffOnEvenAge;     // else every update
  bool ridesScrollBelow;  // below the field (y 264 px and more) it moves with the scroll
  bool missileFrames;     // the missile animation, else frames 0..3 every update
};
extern const RisingRocketForm RisingRocketStage3Kind20;
extern const RisingRocketForm RisingRocketStage4Kind20;
extern const RisingRocketForm RisingRocketStage4Kind22;

void UpdateRisingRocket(EnemyManager& m, GameObject* e, const RisingRocketForm& f);

// --- the companion pair -------------------------------------------------------------------
// A lead craft that turns toward the player and trails smoke, spawning at
// start-up a wide companion that flies straight.

struct CompanionPairForm {
  int32_t companionKind;
  int32_t companionDx, companionDy;  // px from the lead
  int32_t facing;                    // angle (and the companion's heading)
  int32_t turnX;                     // px; phase 1 once past it
  bool turnWhenLeftOf;               // past = left of turnX (else right of it)
  int32_t turnRate[4];               // by Difficulty; 0 = no turn
  bool easyTurnSpeedUp;              // EASY: no turn, but +1 on even age up to 120
  bool easyLeaveSpeedUp;             // the leaving speed-up also on EASY
  bool easyCompanionSpeedUp;         // the companion's speed-up also on EASY
  bool companionAnimated;            // frames 0..3 every 4, else frame 0
};
extern const CompanionPairForm CompanionPairStage1;  // kinds 26 and 21
extern const CompanionPairForm CompanionPairStage2;  // kinds 22 and 21

void UpdateCompanionLead(EnemyManager& m, GameObject* e, const CompanionPairForm& f);
void UpdateCompanion(EnemyManager& m, GameObject* e, const CompanionPairForm& f);

// --- the sweeping robot -----------------------------------------------------------------
// A robot counted as a mid-boss that holds a spot ahead of the player, swings
// its gun from one side through the aim to the other while firing (or times
// launches by the swing), then brakes and charges.

struct SweepingRobotForm {
  int32_t refusedAtMidBosses;  // state 0 at start-up with this many counted; 0 = never
  int32_t bodyPointY;          // px; the body point is (23, this) turned with the facing
  int32_t bodyOffsetY;         // px added to the point's y for the body sprite
  int32_t boxOffsetY;          // px added to box 0's y offset
  bool gunSwings;              // the sweep offset turns the gun (else it only times)
  int32_t sweepStep;           // per update after the wind-up
  int32_t launchKind;          // 0 = fans of bullet kind 3; else this enemy kind is launched
};
extern const SweepingRobotForm SweepingRobotStage5;  // kind 25
extern const SweepingRobotForm SweepingRobotStage6;  // kind 25

void UpdateSweepingRobot(EnemyManager& m, GameObject* e, const SweepingRobotForm& f);
