// Robots: heavy enemies that fly in, hold a spot in front of the player while
// shooting, then brake and charge. The jet robot sweeps its gun through
// bursts; the gunner keeps turning toward the player and fires single shots.
#include "enemies/robots.h"

#include <cstdlib>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"

// --- the body robots and soldiers share ------------------------------------------------

BodyPoint TurnedBodyPoint(int32_t dxPx, int32_t dyPx, int32_t angle) {
  // Both offsets turn about origin 0, so pixel arguments come back as an offset in position units;
  // callers divide by Px to get pixels again.
  return {RotatedOffsetX(0, dxPx, dyPx, angle), RotatedOffsetY(0, dxPx, dyPx, angle)};
}

// Smokes on every fourth stage frame once the gun is gone. The point is turned a second time, by
// the body sprite's own angle, so the smoke stays on the body while it hangs tilted.
void TrailGunSmoke(EntityList* debrisList, GameObject* e, BodyPoint p) {
  if (StageFrame % 4 != 0 || !GunLost(e)) return;
  const int32_t dx = p.x / Px, dy = p.y / Px;
  SpawnExplosion(debrisList, RotatedOffsetX(e->posX, dx, dy, e->subSpriteAngle[0]),
                 RotatedOffsetY(e->posY, dx, dy, e->subSpriteAngle[0]), 0, 0, 0, 4, 0);
}

// Kind 0 in sub-sprite 1 removes the gun from the record. The body tilts by 64, from 512 to 576,
// and the charge phase later levels it again.
void LoseGun(EntityList* debrisList, GameObject* e) {
  e->subSpriteKind[1] = 0;
  SpawnExplosion(debrisList, e->posX, e->posY, 0, 0, 0, 1, 0);
  e->subSpriteAngle[0] = 576;
}

// Travel into the left half within the open speed range puts the frame back to 1 whenever it is 0,
// 2 or 3. The run through 2 and 3 to 0 therefore completes only after heading or speed leaves that
// range. With every = 4 and the counter at 0, the frame then moves on at counts 4, 8 and 12.
void StepThrusterFrame(GameObject* e, int32_t h, int32_t slowestExclusive,
                       int32_t fastestExclusive, int32_t every) {
  int32_t& frame = e->subSpriteFrame[0];
  if (frame != 1 && h > 256 && h < 768 && e->speed > slowestExclusive &&
      e->speed < fastestExclusive) {
    frame = 1;
  }
  // Right of 356 px the counter stands still, so a started animation holds its frame until the
  // robot is further in.
  if (frame >= 1 && e->posX < 356 * Px) {
    e->work6 += 1;
    if (e->work6 % every == 0) frame += 1;
  }
  if (frame > 3) {
    frame = 0;
    e->work6 = 0;
  }
}

void RobotDeathBurst(EntityList* debrisList, GameObject* e, int32_t spacingPx) {
  struct Piece {
    int32_t centre, dy, debrisKind, count;
  };
  // The middle row is not centred: its x runs 0..15 px.
  static const Piece Pieces[6] = {
      {8, -1, 102, 4}, {8, -1, 3, 8}, {0, 0, 102, 4}, {0, 0, 3, 8}, {8, 1, 102, 4}, {8, 1, 3, 8},
  };
  // Each piece draws its own random number, so the two pieces of a row rarely coincide. With
  // centre 8 the x offset runs from -8 to 7 px, and dy picks the row above, on or below the robot.
  for (const Piece& piece : Pieces) {
    const int32_t r = Random();
    const int32_t x = e->posX + (r % 16 - piece.centre) * Px;
    const int32_t y = e->posY + piece.dy * spacingPx * Px;
    SpawnExplosion(debrisList, x, y, 16, 0, piece.debrisKind, 2, piece.count);
  }
}

// The collidable field serves as the death clock here. Starting from 0, the first call makes it 1
// and leaves; the second makes it 2, adds the burst and sets state 0, which lets the walk remove
// the record straight after this call.
void UpdateRobotDeath(EntityList* debrisList, GameObject* e, int32_t spacingPx) {
  SpawnExplosion(debrisList, e->posX, e->posY, 0, 0, 0, 1, 0);
  e->collidable += 1;
  if (e->collidable < 2) return;
  RobotDeathBurst(debrisList, e, spacingPx);
  e->state = 0;
}

// --- the robot members ------------------------------------------------------------------

namespace {

enum class Admission { Rule1, Rule2, Rule3, Rule4 };

// Everything that sets the eight robots apart, so that one start routine and two update routines
// can serve them all. The rows end up as the kinds of sub-sprite 0 (body) and 1 (gun); a gun row
// must not be 0, the value that marks a lost gun.
struct RobotForm {
  bool gunner;
  bool stage4;    // flies in along its parameter and stops; holds at the player's height
  bool mirrored;  // the stage-5 body hangs the other way up
  bool thruster;  // the stage-5 and stage-6 body animation
  Admission admission;
  int32_t bodyRow, gunRow;
};

constexpr RobotForm JetRobot{false, false, false, false, Admission::Rule1, 1, 1};
constexpr RobotForm JetRobotStage4{false, true, false, false, Admission::Rule2, 1, 1};
constexpr RobotForm JetRobotStage5{false, false, true, true, Admission::Rule3, 21, 21};
constexpr RobotForm JetRobotStage6{false, false, false, true, Admission::Rule4, 21, 21};
constexpr RobotForm GunnerRobot{true, false, false, false, Admission::Rule1, 2, 2};
constexpr RobotForm GunnerRobotStage4{true, true, false, false, Admission::Rule2, 2, 2};
constexpr RobotForm GunnerRobotStage5{true, false, true, true, Admission::Rule3, 21, 22};
constexpr RobotForm GunnerRobotStage6{true, false, false, true, Admission::Rule4, 21, 22};

constexpr int32_t RobotHitPoints = 600;
constexpr int32_t RobotBurstSpacing = 20;  // px

// How many robots may be on the field before another one is turned away.
// After a mid-boss section (tick 80000) the limit changes.
int32_t RobotLimit(Admission rule) {
  const bool beforeMidBoss = TimelineTick < 80000;
  switch (rule) {
    case Admission::Rule1:
      // Stage 2 runs the other way round: 3 robots before tick 80000 and 2 after it, where the
      // other stages go from 2 to 3.
      if (Stage == 2) return beforeMidBoss ? 3 : 2;
      return beforeMidBoss ? 2 : 3;
    case Admission::Rule2:
      return MidBossCount > 0 ? 1 : 2;
    case Admission::Rule3:
      // A running timer of Band 1 or Band 5 caps the field at 2; otherwise the mid-boss count
      // decides, as in Rule4.
      if (BandTimers[0] > 0 || BandTimers[4] > 0) return 2;
      [[fallthrough]];
    case Admission::Rule4:
      if (MidBossCount == 1) return 3;
      if (MidBossCount >= 2) return 2;
      return 4;
  }
  return 0;
}

// The spawner's parameter arrives in the angle field and has to be read before angle is set to 512
// below.
void StartRobot(GameObject* e, const RobotForm& f) {
  const int32_t param = e->angle;
  e->state = 2;
  e->hitPoints = RobotHitPoints;
  e->maxHitPoints = RobotHitPoints;
  e->spawnDelay = 0;
  e->hitHalfWidth[0] = 18;
  e->hitHalfHeight[0] = 34;
  e->velX = 0;
  e->velY = 0;
  e->scalePercent = 100;
  e->scoreValue = RobotHitPoints;
  // The walk takes one off whenever age is a multiple of 25 (600 * 10 / 400 + 10). Age 0 counts
  // too, so the value can already be 7 after the starting frame.
  e->scoreMultiplier = 8;
  e->itemDrop = 0;
  e->animCounter = 0;
  e->animFrame = 0;
  e->age = 0;
  e->collidable = 0;
  e->speed = f.stage4 ? 40 : 0;
  // work0 is the phase: 0 fly in, 1 hold, 2 brake, 3 charge. work1 is the height to hold and work2
  // the step of the jet robot's gun sweep, 0 meaning idle.
  e->work0 = e->work1 = e->work2 = e->work3 = e->work4 = 0;
  e->work5 = (param & 1) != 0 ? 1 : 0;  // an odd parameter: it can be crippled
  e->heading = (f.gunner && !f.stage4) ? 512 : param;
  e->angle = 512;
  e->subSpriteKind[0] = f.bodyRow;
  e->subSpriteFrame[0] = 0;
  e->subSpriteAngle[0] = 512;
  e->subSpriteOffsetX[0] = 0;
  e->subSpriteOffsetY[0] = 0;
  e->subSpriteKind[1] = f.gunRow;
  e->subSpriteFrame[1] = 4;
  e->subSpriteAngle[1] = 512;
  e->subSpriteOffsetX[1] = 0;
  e->subSpriteOffsetY[1] = 0;
}

// The body sprite and the hit box follow the turned body point.
BodyPoint PlaceRobotBody(GameObject* e, const RobotForm& f) {
  // A mirrored body negates every vertical offset but leaves the horizontal ones alone.
  const int32_t side = f.mirrored ? -1 : 1;
  const BodyPoint p = TurnedBodyPoint(13, -12 * side, e->angle);
  e->subSpriteOffsetX[0] = p.x + Px;
  e->subSpriteOffsetY[0] = p.y + 26 * side * Px;
  // Hit box offsets are whole pixels while sprite offsets are position units, hence the division.
  // The unshifted point is returned for the gun smoke.
  e->hitOffsetX[0] = (p.x + Px) / Px + 2;
  e->hitOffsetY[0] = (p.y + 26 * side * Px) / Px - 11 * side;
  return p;
}

// The hold spot in front of the player, x kept on the field.
int32_t HoldX(const GameObject* player, int32_t aheadPx) {
  // With the player at 100 px and 300 px ahead, the spot would be 400 px and is held at 320.
  return Clamp(player->posX + aheadPx * Px, -220 * Px, 320 * Px);
}

// The stage-4 forms fly in along their parameter and coast to a stop.
void CoastToStop(GameObject* e) {
  // From speed 40 the first step comes at age 16 and the last at age 94, when the hold phase
  // begins.
  if (e->age > 15 && e->age % 2 == 0) e->speed -= 1;
  if (e->speed <= 0) {
    e->speed = 0;
    e->work0 = 1;
  }
}

void StepBodyFrame(GameObject* e, int32_t h, const RobotForm& f) {
  if (f.thruster) {
    StepThrusterFrame(e, h, 14, 30, 4);
  } else if (e->age % 2 == 0) {
    e->subSpriteFrame[0] = e->subSpriteFrame[0] == 0 ? 1 : 0;
  }
}

void Cripple(EntityList* debrisList, GameObject* e) {
  // Fires below 300 of 600 hit points. Moving to phase 2 also keeps the test from passing twice,
  // so the gun is lost once.
  if (e->work5 == 1 && e->work0 <= 1 && e->hitPoints < e->maxHitPoints / 2) {
    e->work0 = 2;
    LoseGun(debrisList, e);
  }
}

void UpdateJetRobot(EnemyManager& m, GameObject* e, const RobotForm& f) {
  const BodyPoint p = PlaceRobotBody(e, f);
  TrailGunSmoke(m.debrisList, e, p);
  if (!CountSpawnDelay(e)) return;
  const GameObject* player = m.player;
  const bool hard = Difficulty >= 2;

  int32_t h = e->heading;
  switch (e->work0) {
    case 0:
      if (f.stage4) {
        CoastToStop(e);
      } else {
        if (e->age % 2 == 0) e->speed = SpeedUp(e->speed, 24);
        h = TurnToward(DirectionTo(e->posX, e->posY, player->posX, player->posY), e->heading, 4);
      }
      break;
    case 1: {
      const int32_t tx = HoldX(player, 300);
      const int32_t ty = f.stage4 ? player->posY : e->work1;
      // At 240 px from the spot the wanted speed is 240 / 24 + 6 = 16; a height gap above 90 px
      // raises it to 24.
      int32_t wanted = Distance(e->posX / Px, e->posY / Px, tx / Px, ty / Px) / 24 + 6;
      if (std::abs((e->posY - ty) / Px) > 90) wanted = wanted * 3 / 2;
      if (e->age % (f.stage4 ? 2 : 3) == 0) e->speed = StepToward(e->speed, wanted);
      h = TurnToward(DirectionTo(e->posX, e->posY, tx, ty), e->heading, 8);
      break;
    }
    case 2:
      if (e->age % 2 == 0) e->speed -= 1;
      if (e->speed <= 0) {
        e->speed = 0;
        e->work0 = 3;
        // The charge is aimed once, at the moment of standstill; phase 3 keeps this heading and
        // does not home.
        h = DirectionTo(e->posX, e->posY, player->posX, player->posY);
        e->heading = h;
      }
      break;
    case 3:
      if (e->age % 2 == 0) e->speed = SpeedUp(e->speed, 60);
      h = e->heading;
      break;
    default:
      break;
  }

  // Entering the hold here runs the next block in the same frame, which fills work1 before phase 1
  // first steers by it.
  if (!f.stage4 && e->work0 == 0 && e->age > 80) e->work0 = 1;
  if (e->work0 == 1) {
    e->work1 = player->posY;  // read next frame: the hold lags the player by one
    if (e->age > 320) e->work0 = 2;
  }
  Cripple(m.debrisList, e);
  // Levelling from 576 to 512 takes 32 frames of the charge.
  if (e->work0 == 3 && e->subSpriteAngle[0] > 512) e->subSpriteAngle[0] -= 2;

  MoveAlongHeading(e, h);
  e->heading = h;
  e->age = (e->age + 1) % 65535;
  StepBodyFrame(e, h, f);

  // Only the hold phase starts a sweep, but the steps below do not look at the phase, so a sweep
  // under way finishes during the brake or charge unless the gun is lost.
  if (e->work0 == 1 && e->age % FireIntervalA(80) == 0 && e->work2 == 0) e->work2 = 1;

  // The gun sweep: raise, sweep down firing, lower. A step that ends hands
  // over to the next in the same frame.
  if (!GunLost(e)) {
    // The arc is 43 either side of 512, or 86 when hard. The doubled step makes the firing part 86
    // steps long in both cases.
    const int32_t top = hard ? 598 : 555;
    const int32_t bottom = hard ? 426 : 469;
    if (e->work2 == 1) {
      e->angle += hard ? 12 : 6;
      if (e->angle >= top) {
        e->angle = top;
        e->work2 = 2;
      }
    }
    if (e->work2 == 2) {
      e->angle -= hard ? 2 : 1;
      if (e->angle <= bottom) {
        e->angle = bottom;
        e->work2 = 3;
      }
      if (e->age % FireIntervalC(20) == 0) {
        const int32_t x = RotatedOffsetX(e->posX, -33, 0, e->angle);
        const int32_t y = RotatedOffsetY(e->posY, -33, 0, e->angle);
        const int32_t dir = WrapAngle(e->angle);
        if (hard) {
          // Three speeds along one line make the shots string out as they fly.
          SpawnBullet(m.player, m.enemyBulletList, x, y, 3200, dir, 22, 0, 1);
          SpawnBullet(m.player, m.enemyBulletList, x, y, 3100, dir, 22, 0, 1);
          SpawnBullet(m.player, m.enemyBulletList, x, y, 3000, dir, 22, 0, 1);
        } else {
          SpawnBullet(m.player, m.enemyBulletList, x, y, 2400, dir, 22, 0, 1);
        }
      }
    }
    if (e->work2 == 3) {
      e->angle += 6;
      if (e->angle >= 512) {
        e->angle = 512;
        e->work2 = 0;
      }
    }
  }
  // The same angle places body and hit box at the start of the next update, so both sway with the
  // gun.
  e->subSpriteAngle[1] = e->angle;
}

void UpdateGunnerRobot(EnemyManager& m, GameObject* e, const RobotForm& f) {
  const BodyPoint p = PlaceRobotBody(e, f);
  TrailGunSmoke(m.debrisList, e, p);
  if (!CountSpawnDelay(e)) return;
  const GameObject* player = m.player;

  // Taken before the move and shared by the fly-in, the facing and the aim of the charge.
  const int32_t toPlayer = DirectionTo(e->posX, e->posY, player->posX, player->posY);
  int32_t h = e->heading;
  switch (e->work0) {
    case 0:
      if (f.stage4) {
        CoastToStop(e);
      } else {
        if (e->age % 2 == 0) e->speed = SpeedUp(e->speed, 24);
        h = TurnToward(toPlayer, e->heading, 4);
      }
      break;
    case 1: {
      const int32_t tx = HoldX(player, f.stage4 ? 300 : 350);
      const int32_t ty = f.stage4 ? player->posY : e->work1;
      if (e->age % 2 == 0) {
        e->speed =
            StepToward(e->speed, Distance(e->posX / Px, e->posY / Px, tx / Px, ty / Px) / 24 + 6);
      }
      h = TurnToward(DirectionTo(e->posX, e->posY, tx, ty), e->heading, 8);
      break;
    }
    case 2:
      // Outside stage 4 the gunner loses speed every frame, twice the jet robot's rate.
      if (!f.stage4 || e->age % 2 == 0) e->speed -= 1;
      if (e->speed <= 0) {
        e->speed = 0;
        e->work0 = 3;
        h = toPlayer;
        e->heading = h;
      }
      break;
    case 3:
      if (e->age % 2 == 0) e->speed = SpeedUp(e->speed, 60);
      h = e->heading;
      break;
    default:
      break;
  }

  if (!f.stage4 && e->work0 == 0 && e->age > 80) {
    e->work0 = 1;
    e->work1 = e->posY;  // it keeps its height while holding
  }
  if (e->work0 == 1 && e->age > 320) e->work0 = 2;
  Cripple(m.debrisList, e);

  // It only ever faces the left half.
  const int32_t facing = TurnToward(Clamp(toPlayer, 256, 768), e->angle, 4);
  if (e->work0 == 3 && e->subSpriteAngle[0] > 512) e->subSpriteAngle[0] -= 2;
  MoveAlongHeading(e, h);
  // The facing freezes once braking starts, so gun and body point stay as they were through the
  // charge.
  if (e->work0 <= 1) e->angle = facing;
  e->subSpriteAngle[1] = e->angle;
  e->heading = h;
  e->age = (e->age + 1) % 65535;
  StepBodyFrame(e, h, f);

  if (e->work0 <= 1 && !GunLost(e) && e->age % FireIntervalA(40) == 0) {
    // The shot leaves 35 px out from the centre, along the angle the gun is drawn with in this
    // frame.
    SpawnBullet(m.player, m.enemyBulletList, RotatedOffsetX(e->posX, -35, 0, e->angle),
                RotatedOffsetY(e->posY, -35, 0, e->angle), 4400, e->angle, 15, 0, 1);
  }
}

void UpdateRobot(EnemyManager& m, GameObject* e, const RobotForm& f) {
  switch (e->state) {
    case 1:
      // Turned away while enough robots are out; never initialised or drawn.
      if (RobotCount >= RobotLimit(f.admission)) {
        e->state = 0;
        return;
      }
      StartRobot(e, f);
      return;
    case 2:
      if (f.gunner) {
        UpdateGunnerRobot(m, e, f);
      } else {
        UpdateJetRobot(m, e, f);
      }
      return;
    case 3:
      UpdateRobotDeath(m.debrisList, e, RobotBurstSpacing);
      return;
    default:
      return;
  }
}

}  // namespace

// IsRobot in the manager has to name the same kind and stage pairs as the members below; a robot
// form added under another pair would not count toward the limit until it is listed there.
void EnemyManager::UpdateKind1(GameObject* enemy) { UpdateRobot(*this, enemy, JetRobot); }
void EnemyManager::UpdateKind1Stage4(GameObject* enemy) {
  UpdateRobot(*this, enemy, JetRobotStage4);
}
void EnemyManager::UpdateKind21Stage5(GameObject* enemy) {
  UpdateRobot(*this, enemy, JetRobotStage5);
}
void EnemyManager::UpdateKind21Stage6(GameObject* enemy) {
  UpdateRobot(*this, enemy, JetRobotStage6);
}
void EnemyManager::UpdateKind2(GameObject* enemy) { UpdateRobot(*this, enemy, GunnerRobot); }
void EnemyManager::UpdateKind2Stage4(GameObject* enemy) {
  UpdateRobot(*this, enemy, GunnerRobotStage4);
}
// Kinds 21 and 22 are robots only in stages 5 and 6; the dispatch sends other stages' records of
// these kinds to different members.
void EnemyManager::UpdateKind22Stage5(GameObject* enemy) {
  UpdateRobot(*this, enemy, GunnerRobotStage5);
}
void EnemyManager::UpdateKind22Stage6(GameObject* enemy) {
  UpdateRobot(*this, enemy, GunnerRobotStage6);
}
