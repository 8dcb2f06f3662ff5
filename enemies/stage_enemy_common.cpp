/*
 * Builds the shared behaviour of stage enemies from small helpers and per-stage form tables, so
 * that one update function can serve several kinds. Each family's update switches on the enemy's
 * state: 1 sets it up, 2 runs it, 3 plays its death, and state 0 ends it. In state 2 the usual
 * path is to wait out the spawn delay, choose angle and speed, move, advance age, then animate and
 * fire. The work fields hold each family's own phase, so they mean different things in different
 * families. A full turn is 1024 steps, with 0 right, 256 down, 512 left and 768 up.
 */
#include "enemies/stage_enemy_common.h"

#include <cstdlib>
#include <initializer_list>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "enemies/robots.h"

// Leaves angle, position and animFrame untouched, so a spawn parameter passed in angle is still
// there for the caller to use. Clearing collidable is what makes CountSpawnDelay start counting.
void StartStageEnemy(GameObject* e) {
  e->state = 2;
  e->spawnDelay = 0;
  e->velX = 0;
  e->velY = 0;
  e->animCounter = 0;
  e->age = 0;
  e->collidable = 0;
}

// The sizes are half extents, so a width of 16 covers 32 across. The index k goes straight into
// the arrays and must lie within them.
void SetHitBox(GameObject* e, int k, int32_t w, int32_t h, int32_t x, int32_t y) {
  e->hitHalfWidth[k] = w;
  e->hitHalfHeight[k] = h;
  e->hitOffsetX[k] = x;
  e->hitOffsetY[k] = y;
}

// The enemy acts only while this returns true. The delay has to drop below zero: a delay of 0
// opens on the first call, a delay of 2 on the third. After that collidable stays at 1 and the
// counter is left alone.
bool CountSpawnDelay(GameObject* e) {
  if (e->collidable == 0) {
    e->spawnDelay -= 1;
    if (e->spawnDelay < 0) e->collidable = 1;
  }
  return e->collidable == 1;
}

// Headings also come straight from spawn parameters; the tables are read
// within range whatever they hold.
void MoveAlongHeading(GameObject* e, int32_t h) {
  const int32_t t = WrapAngle(h);
  e->velX = CosTable[t] * e->speed;
  e->velY = SinTable[t] * e->speed;
  e->posX += e->velX;
  e->posY += e->velY;
}

// Moves by at most one per call, so the pace of a speed change is set by how often the caller
// calls it.
int32_t StepToward(int32_t speed, int32_t wanted) {
  if (speed < wanted) return speed + 1;
  if (speed > wanted) return speed - 1;
  return speed;
}

// The limit also cuts down a speed that is already above it: SpeedUp(66, 60) gives 60 at once, not
// a gradual slowdown.
int32_t SpeedUp(int32_t speed, int32_t limit) {
  speed += 1;
  return speed > limit ? limit : speed;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

int32_t AimAtPlayer(const GameObject* e, const GameObject* player) {
  return DirectionTo(e->posX, e->posY, player->posX, player->posY);
}

// The offset is turned by the enemy's current angle, so set the angle before asking for the
// muzzle, and use the same dx and dy for MuzzleX and MuzzleY.
int32_t MuzzleX(const GameObject* e, int32_t dx, int32_t dy) {
  return RotatedOffsetX(e->posX, dx, dy, e->angle);
}

int32_t MuzzleY(const GameObject* e, int32_t dx, int32_t dy) {
  return RotatedOffsetY(e->posY, dx, dy, e->angle);
}

// Works from age, so callers advance age first; every must not be zero. Frames run 0 to 3 and
// wrap.
void CycleFrames(GameObject* e, int32_t every) {
  if (e->age % every != 0) return;
  e->animFrame += 1;
  if (e->animFrame > 3) e->animFrame = 0;
}

// Frames 0 to 3 play once, one per update; from 4 on the frames loop through 4 to 7 at half that
// pace.
void StepMissileFrames(GameObject* e) {
  if (e->animFrame <= 3) {
    e->animFrame += 1;
  } else if (e->age % 2 == 0) {
    e->animFrame += 1;
    if (e->animFrame > 7) e->animFrame = 4;
  }
}

// Reuses collidable as the dying counter. An enemy that enters with it at 1 finishes on the first
// call, one that enters with 0 on the second; every call leaves an explosion.
bool CountDyingUpdate(EntityList* debrisList, GameObject* e) {
  SpawnExplosion(debrisList, e->posX, e->posY, 0, 0, 0, 1, 0);
  e->collidable += 1;
  return e->collidable >= 2;
}

void UpdateSmallDeathBurst(EntityList* debrisList, GameObject* e) {
  if (!CountDyingUpdate(debrisList, e)) return;
  SpawnExplosion(debrisList, e->posX, e->posY, 16, 0, 102, 2, 4);
  SpawnExplosion(debrisList, e->posX, e->posY, 16, 0, 3, 2, 8);
  e->state = 0;
}

// --- the homing-missile family ---------------------------------------------------------

const HomingMissileForm HomingMissileStage1Kind28{10, 1, 10, 50, 768, 25, {4, 6, 8, 10}, 160};
// The braced group in each of these forms holds the turn rates, indexed directly by Difficulty, so
// Difficulty must stay within 0 to 3.
const HomingMissileForm HomingMissileStage2Kind20{15, 2, 0, 52, 0, 40, {4, 6, 8, 10}, 200};
const HomingMissileForm HomingMissileStage4Kind21{15, 2, 0, 40, 544, 24, {3, 4, 5, 6}, 160};
const HomingMissileForm HomingMissileStage4Kind23{15, 2, 0, 40, 544, 20, {3, 4, 5, 6}, 200};

namespace {

void StartHomingMissile(GameObject* e, const HomingMissileForm& f) {
  StartStageEnemy(e);
  e->hitPoints = f.hitPoints;
  e->maxHitPoints = 0;
  if (f.boxCount == 1) {
    SetHitBox(e, 0, 5, 5, 0, 0);
  } else {
    SetHitBox(e, 0, 5, 5, -10, 0);
    SetHitBox(e, 1, 5, 5, 0, 0);
  }
  e->scalePercent = 100;
  e->scoreValue = f.scoreValue;
  e->scoreMultiplier = 1;
  e->itemDrop = 0;
  e->speed = f.startSpeed;
  // The start angle comes from the form, so whatever angle the spawner passed is overwritten here.
  e->angle = f.startAngle;
  e->work0 = e->work1 = e->work2 = 0;
}

}  // namespace

void UpdateHomingMissile(EnemyManager& m, GameObject* e, const HomingMissileForm& f) {
  switch (e->state) {
    case 1:
      StartHomingMissile(e, f);
      return;
    case 2:
      if (!CountSpawnDelay(e)) return;
      // Phase 0 homes while braking, and the floor keeps the missile from stopping or flying
      // backwards.
      if (e->work0 == 0) {
        e->speed -= 1;
        if (e->speed < f.minimumSpeed) e->speed = f.minimumSpeed;
        e->angle = TurnToward(AimAtPlayer(e, m.player), e->angle, f.turnRate[Difficulty]);
      }
      // Phase 1 no longer steers: the missile keeps its last angle and gains one speed every
      // fourth update, up to 60. Since the switch is tested below, the phase takes hold on the
      // next update.
      if (e->work0 == 1 && e->age % 4 == 0) e->speed = SpeedUp(e->speed, 60);
      if (e->age > f.switchAge && e->work0 < 1) e->work0 = 1;
      MoveAlongHeading(e, e->angle);
      e->age += 1;
      StepMissileFrames(e);
      return;
    case 3:
      UpdateSmallDeathBurst(m.debrisList, e);
      return;
    default:
      return;
  }
}

// --- the rising-rocket group -------------------------------------------------------------

const RisingRocketForm RisingRocketStage3Kind20{5,  -10, 640, false, {0, 0, 0, 0},
                                               7,  true, true, false, true};
const RisingRocketForm RisingRocketStage4Kind20{5,  -10, 768,  true,  {1, 1, 2, 2},
                                               10, false, false, false, true};
const RisingRocketForm RisingRocketStage4Kind22{11, -18, 768,  true,  {1, 1, 2, 2},
                                               23, false, false, true, false};

void UpdateRisingRocket(EnemyManager& m, GameObject* e, const RisingRocketForm& f) {
  switch (e->state) {
    case 1:
      StartStageEnemy(e);
      e->hitPoints = 15;
      e->maxHitPoints = 0;
      SetHitBox(e, 0, f.boxHalf, f.boxHalf, f.rearBoxX, 0);
      SetHitBox(e, 1, f.boxHalf, f.boxHalf, 0, 0);
      e->scalePercent = 100;
      e->scoreValue = 0;
      e->scoreMultiplier = 1;
      e->itemDrop = 0;
      e->speed = 8;
      e->work0 = e->work1 = e->work2 = 0;
      e->angle = f.startAngle;
      return;
    case 2: {
      if (!CountSpawnDelay(e)) return;
      // Kept from before the move, because some forms drop their puff where the rocket was and
      // others where it has gone.
      const int32_t startX = e->posX, startY = e->posY;
      if (f.steers) {
        if (e->work0 == 0) {
          e->speed = SpeedUp(e->speed, 60);
          e->angle = TurnToward(AimAtPlayer(e, m.player), e->angle, f.turnRate[Difficulty]);
        } else if (e->age % 4 == 0) {
          e->speed = SpeedUp(e->speed, 60);
        }
      }
      // Past age 200 a steering rocket stops turning and gains speed only every fourth update.
      if (e->age > 200 && e->work0 < 1) e->work0 = 1;
      MoveAlongHeading(e, e->angle);
      // A rocket that does not steer speeds up after its move, so its first step is taken at 8; a
      // steering one has already reached 9 by then.
      if (!f.steers) e->speed = SpeedUp(e->speed, 60);
      if (f.ridesScrollBelow && e->posY >= 264 * Px) e->posX -= ScrollSpeed;
      e->age += 1;
      if (f.missileFrames) {
        StepMissileFrames(e);
      } else {
        CycleFrames(e, 1);
      }
      if (!f.puffOnEvenAge || e->age % 2 == 0) {
        const int32_t fromX = f.puffFromMoved ? e->posX : startX;
        const int32_t fromY = f.puffFromMoved ? e->posY : startY;
        SpawnEnemy(6, m.enemyList, RotatedOffsetX(fromX, f.puffX, 0, e->angle),
                   RotatedOffsetY(fromY, f.puffX, 0, e->angle), e->angle);
      }
      return;
    }
    case 3:
      UpdateSmallDeathBurst(m.debrisList, e);
      return;
    default:
      return;
  }
}

// --- the companion pair -------------------------------------------------------------------

const CompanionPairForm CompanionPairStage1{21,   -11,  -11,  512,  180,  true,
                                            {0, 3, 4, 5}, true, false, false, true};
// The first turn rate is 2 here but 0 in the stage-1 form, so at Difficulty 0 the stage-1 lead
// never turns toward the player.
const CompanionPairForm CompanionPairStage2{21,   11,   -11,   0,     -180, false,
                                            {2, 3, 4, 5}, false, true, true, false};

namespace {

bool PastTurnPoint(const GameObject* e, const CompanionPairForm& f) {
  return f.turnWhenLeftOf ? e->posX < f.turnX * Px : e->posX > f.turnX * Px;
}

}  // namespace

void UpdateCompanionLead(EnemyManager& m, GameObject* e, const CompanionPairForm& f) {
  const bool easy = Difficulty == 0;
  switch (e->state) {
    case 1: {
      // The parameter must be read before angle is replaced by the facing. It sets the speed and
      // is handed on to the companion, which uses the same formula, so both start equally fast: a
      // parameter of 4 gives 60.
      const int32_t param = e->angle;
      StartStageEnemy(e);
      e->hitPoints = 20;
      e->maxHitPoints = 0;
      SetHitBox(e, 0, 4, 4, -21, 0);
      SetHitBox(e, 1, 4, 4, -10, 0);
      SetHitBox(e, 2, 4, 4, 0, 0);
      e->scalePercent = 100;
      e->scoreValue = 20;
      e->scoreMultiplier = 1;
      e->itemDrop = 0;
      e->work0 = e->work1 = e->work2 = 0;
      e->speed = param * 6 + 36;
      SpawnEnemy(f.companionKind, m.enemyList, e->posX + f.companionDx * Px,
                 e->posY + f.companionDy * Px, param);
      e->angle = f.facing;
      return;
    }
    case 2:
      if (CountSpawnDelay(e)) {
        const int32_t startX = e->posX, startY = e->posY;
        // Phase 0 flies straight, 1 turns toward the player, 2 flies straight out. The turn point
        // is tested only in phase 0, so crossing back over it changes nothing.
        if (e->work0 == 0 && PastTurnPoint(e, f)) e->work0 = 1;
        if (e->work0 == 1) {
          const int32_t rate = f.turnRate[Difficulty];
          if (rate != 0) e->angle = TurnToward(AimAtPlayer(e, m.player), e->angle, rate);
          if (easy && f.easyTurnSpeedUp && e->age % 2 == 0) e->speed = SpeedUp(e->speed, 120);
        }
        if (e->work0 == 2 && (!easy || f.easyLeaveSpeedUp) && e->age % 4 == 0) {
          e->speed = SpeedUp(e->speed, 60);
        }
        // Applies from phase 0 as well, so a lead that has not reached its turn point by then
        // skips the chase.
        if (e->age > 280 && e->work0 < 2) e->work0 = 2;
        MoveAlongHeading(e, e->angle);
        e->age += 1;
        CycleFrames(e, 2);
        if (e->work0 > 0) {
          // The trail puff leaves from where the craft was at the start of the update.
          SpawnEnemy(6, m.enemyList, RotatedOffsetX(startX, 10, 0, e->angle),
                     RotatedOffsetY(startY, 10, 0, e->angle), e->angle);
        }
      }
      // Every lead craft dies when the boss music starts.
      if (BossMusicCue == 1) e->state = 3;
      return;
    case 3:
      UpdateSmallDeathBurst(m.debrisList, e);
      return;
    default:
      return;
  }
}

// The companion keeps no link to its lead: it tests its own position against the turn point, never
// steers, and lives on if the lead is destroyed.
void UpdateCompanion(EnemyManager& m, GameObject* e, const CompanionPairForm& f) {
  switch (e->state) {
    case 1: {
      const int32_t param = e->angle;
      StartStageEnemy(e);
      e->hitPoints = 40;
      e->maxHitPoints = 0;
      SetHitBox(e, 0, 103, 13, 0, 0);
      e->scalePercent = 100;
      e->scoreValue = 40;
      e->scoreMultiplier = 1;
      e->itemDrop = 0;
      e->speed = param * 6 + 36;
      e->work0 = e->work1 = e->work2 = 0;
      e->angle = f.facing;
      e->heading = f.facing;
      return;
    }
    case 2:
      if (!CountSpawnDelay(e)) return;
      if (e->work0 == 0 && PastTurnPoint(e, f)) e->work0 = 1;
      // With a parameter above 4 the starting speed is over 60, so the first gain here brings it
      // down to 60.
      if (e->work0 == 1 && (Difficulty != 0 || f.easyCompanionSpeedUp) && e->age % 3 == 0) {
        e->speed = SpeedUp(e->speed, 60);
      }
      MoveAlongHeading(e, e->heading);
      e->age += 1;
      if (f.companionAnimated) CycleFrames(e, 4);
      return;
    case 3:
      UpdateSmallDeathBurst(m.debrisList, e);
      return;
    default:
      return;
  }
}

// --- the sweeping robot -----------------------------------------------------------------

const SweepingRobotForm SweepingRobotStage5{0, 10, -23, 7, true, 6, 0};
// Stage 6: hung upright, no third while two are counted, the gun holds its
// aim and the slower sweep times launches of fast projectiles (kind 27).
const SweepingRobotForm SweepingRobotStage6{2, -10, 23, -7, false, 2, 27};

namespace {

// The sweep keeps its words in the sub-sprites 2 and 3, which are never drawn.
int32_t& SweepTarget(GameObject* e) { return e->subSpriteAngle[2]; }
int32_t& SweepOffset(GameObject* e) { return e->subSpriteAngle[3]; }
int32_t& SweepStep(GameObject* e) { return e->subSpriteFrame[3]; }

void StartSweepingRobot(GameObject* e) {
  const int32_t param = e->angle;
  StartStageEnemy(e);
  e->hitPoints = 1000;
  e->maxHitPoints = 1000;
  SetHitBox(e, 0, 16, 40, 0, 0);
  e->scalePercent = 100;
  e->scoreValue = 1000;
  e->scoreMultiplier = 8;
  e->itemDrop = 0;
  e->speed = 0;
  e->work0 = e->work1 = e->work2 = e->work3 = e->work4 = e->work5 = 0;
  e->heading = param;
  e->angle = 512;
  e->work1 = 512;
  // Picks the side of the first sweep: a robot set up above the middle ends its first sweep
  // upward, one at or below it downward.
  e->work4 = e->posY < 0 ? 1 : 0;
  for (int k = 0; k < 2; ++k) {
    e->subSpriteAngle[k] = 512;
    e->subSpriteOffsetX[k] = 0;
    e->subSpriteOffsetY[k] = 0;
  }
  e->subSpriteFrame[0] = 0;
  e->subSpriteFrame[1] = 4;
  e->subSpriteFrame[2] = 0;  // frame base
  SweepTarget(e) = 0;
  SweepOffset(e) = 0;
  SweepStep(e) = 0;
}

// One volley of the swing: a short fan whose slower bullets trail behind the
// swing's direction.
void FireSweepVolley(EnemyManager& m, GameObject* e, const SweepingRobotForm& f) {
  // The muzzle follows the angle set earlier in this update, so this must run after the gun has
  // been turned.
  const int32_t x = MuzzleX(e, -44, -1), y = MuzzleY(e, -44, -1);
  if (f.launchKind != 0) {
    SpawnEnemy(f.launchKind, m.enemyList, x, y, WrapAngle(e->angle));
    return;
  }
  // The fan is laid out against the swing. With a negative step side is 1 and the bullets take -3,
  // 0, 3 and so on, so the fastest leads the swing by 3 and slower ones fall behind it.
  const int32_t side = SweepStep(e) < 0 ? 1 : -1;
  const int32_t a = e->angle;
  if (Difficulty >= 2) {
    static constexpr int32_t Speeds[5] = {3400, 3200, 3000, 2800, 2600};
    for (int i = 0; i < 5; ++i) {
      SpawnBullet(m.player, m.enemyBulletList, x, y, Speeds[i], WrapAngle(a + side * 3 * (i - 1)),
                  3, 0, 1);
    }
  } else {
    static constexpr int32_t Speeds[3] = {2600, 2500, 2400};
    for (int i = 0; i < 3; ++i) {
      SpawnBullet(m.player, m.enemyBulletList, x, y, Speeds[i], WrapAngle(a + side * 3 * (i - 1)),
                  3, 0, 1);
    }
  }
}

void StepSweep(EnemyManager& m, GameObject* e, const SweepingRobotForm& f) {
  int32_t& offset = SweepOffset(e);
  int32_t& step = SweepStep(e);
  const int32_t target = SweepTarget(e);
  // Wind-up: out to one side; the sweep itself starts in the same update.
  if (e->work2 == 1) {
    // The wind-up runs away from the target. For target -96 the step is 12, so the offset reaches
    // 96 on the eighth update and the step then turns negative.
    offset += step;
    if (std::abs(offset) >= std::abs(target)) {
      step = target < 0 ? -f.sweepStep : f.sweepStep;
      e->work2 = 2;
    }
  }
  // The sweep: back through the aim to the target side, firing.
  if (e->work2 == 2) {
    // Volleys are timed by age, not by the start of the sweep, so the first one may come some
    // updates into it.
    if (e->age % FireIntervalD(10) == 0) FireSweepVolley(m, e, f);
    offset += step;
    if (target < 0 ? offset <= target : offset >= target) e->work2 = 0;
  }
  if (e->work2 == 0) {
    // Brings the gun back to its aim by 8 per update without overshooting: from 96 that takes 12
    // updates.
    if (offset > 0) {
      offset = offset > 8 ? offset - 8 : 0;
    } else if (offset < 0) {
      offset = offset < -8 ? offset + 8 : 0;
    }
  }
}

// Places the body, moves the robot, turns the gun and then steps the sweep. The new sweep offset
// therefore shows in the gun's angle only on the next update.
void UpdateActiveSweepingRobot(EnemyManager& m, GameObject* e, const SweepingRobotForm& f) {
  e->subSpriteKind[0] = 25;
  e->subSpriteKind[1] = 25;
  // Runs before the spawn delay is tested, so body and hit box are in place while the robot still
  // waits. It uses the angle left by the previous update.
  const BodyPoint p = TurnedBodyPoint(23, f.bodyPointY, e->angle);
  e->subSpriteOffsetX[0] = p.x - 8 * Px;
  e->subSpriteOffsetY[0] = p.y + f.bodyOffsetY * Px;
  // Sprite offsets are in Px units but hit box offsets in whole pixels, hence the division.
  e->hitOffsetX[0] = (p.x - 8 * Px) / Px + 9;
  e->hitOffsetY[0] = (p.y + f.bodyOffsetY * Px) / Px + f.boxOffsetY;
  if (!CountSpawnDelay(e)) return;

  const GameObject* player = m.player;
  const int32_t aim = AimAtPlayer(e, player);
  int32_t h = e->heading;
  switch (e->work0) {
    case 0:
      e->work0 = 1;
      e->work3 = e->posY;  // the height it holds around
      h = TurnToward(0, e->heading, 4);
      break;
    case 1: {
      // Keeps 400 pixels to the right of the player within limits: a player at -300 gives 100, one
      // at 0 gives 400, cut to 320.
      const int32_t tx = Clamp(player->posX + 400 * Px, -220 * Px, 320 * Px);
      const int32_t ty = Clamp(player->posY, e->work3 - 60 * Px, e->work3 + 60 * Px);
      // The wanted speed grows with distance, 19 at 180 pixels away, but the real one follows by
      // only one every third update.
      if (e->age % 3 == 0) {
        e->speed =
            StepToward(e->speed, Distance(e->posX / Px, e->posY / Px, tx / Px, ty / Px) / 18 + 9);
      }
      h = TurnToward(DirectionTo(e->posX, e->posY, tx, ty), e->heading, 8);
      break;
    }
    case 2:
      if (e->age % 2 == 0) e->speed -= 1;
      if (e->speed < 1) {
        e->speed = 0;
        e->work0 = 3;
        // The aim is taken once, at the standstill; the departure then holds this heading even if
        // the player moves.
        e->heading = h = aim;
      }
      break;
    case 3:
      if (e->age % 2 == 0) e->speed = SpeedUp(e->speed, 60);
      break;
    default:
      break;
  }
  // Ends the holding phase. No new sweep starts afterwards, but one already running plays out.
  if (e->work0 == 1 && e->age > 320) e->work0 = 2;

  // The gun never aims behind the robot.
  const int32_t gun = TurnToward(Clamp(aim, 352, 672), e->work1, 4);
  MoveAlongHeading(e, h);
  if (e->work0 <= 1 && e->work2 == 0) e->work1 = gun;  // frozen while a sweep runs
  // A form without a swinging gun still runs the offset, which then only times the shots.
  e->angle = f.gunSwings ? e->work1 + SweepOffset(e) : e->work1;
  e->subSpriteAngle[1] = e->angle;

  e->heading = h;
  e->age += 1;
  StepThrusterFrame(e, h, 10, 30, 4);
  e->animFrame = (e->age / 2) % 2;

  // Sweeps alternate sides, one every 100 updates while holding.
  if (e->work0 == 1 && e->age % 100 == 0 && e->work2 == 0) {
    e->work2 = 1;
    SweepTarget(e) = e->work4 == 0 ? -96 : 96;
    SweepStep(e) = e->work4 == 0 ? 12 : -12;
    e->work4 = e->work4 == 0 ? 1 : 0;
  }
  StepSweep(m, e, f);
}

// Its own burst: three rows of explosions, each x (and the middle row's y)
// drawn at random.
void SweepingRobotDeath(EntityList* debrisList, GameObject* e) {
  if (!CountDyingUpdate(debrisList, e)) return;
  for (const int32_t dy : {30, 0, -30}) {
    for (const int32_t piece : {0, 1}) {
      int32_t y = e->posY + dy * Px;
      // Only the middle row scatters in height; the outer rows keep theirs at 30 above and below.
      if (dy == 0) y += (Random() % 16 - 8) * Px;
      const int32_t x = e->posX + (Random() % 16 - 8) * Px;
      SpawnExplosion(debrisList, x, y, 16, 0, piece == 0 ? 102 : 3, 2, piece == 0 ? 4 : 8);
    }
  }
  e->state = 0;
}

}  // namespace

void UpdateSweepingRobot(EnemyManager& m, GameObject* e, const SweepingRobotForm& f) {
  switch (e->state) {
    case 1:
      // A limit of 0 switches this test off. A refused robot goes straight to state 0, before any
      // setup and without an explosion.
      if (f.refusedAtMidBosses > 0 && MidBossCount >= f.refusedAtMidBosses) {
        e->state = 0;
        return;
      }
      StartSweepingRobot(e);
      return;
    case 2:
      UpdateActiveSweepingRobot(m, e, f);
      return;
    case 3:
      SweepingRobotDeath(m.debrisList, e);
      return;
    default:
      return;
  }
}
