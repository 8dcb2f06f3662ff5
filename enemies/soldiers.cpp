// Soldiers: light enemies that fly in, slow to a stop, hover in front of the
// player while firing, then leave to the left, or, once crippled, brake and
// charge. The rifle soldier fires three-shot bursts, the spread soldier fans.
// They share the robots' body, gun loss, smoke and death.
#include <algorithm>
#include <cstdlib>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "enemies/robots.h"

namespace {

// One row of constants per soldier variant. The UpdateKind methods differ only in the row they
// hand to UpdateSoldier, which starts, flies or kills the record by its state. A row stays
// constant; whatever changes during a flight lives in the record's work fields, with work0 as the
// phase.
struct SoldierForm {
  bool zoneFlight;  // slows inside the field's middle band; fires only right of x = 160
  bool spread;      // fans of three or five instead of bursts
  // Base value for FireIntervalA (bursts) or FireIntervalB (fans); a volley can start when the age
  // is a multiple of the result.
  int32_t interval;
  // Also the score value, and half of it is the threshold for crippling.
  int32_t hitPoints;
  // gunRow must not be 0, because GunLost reads a 0 in that sub-sprite as a gun shot off.
  int32_t bodyRow, gunRow;
  bool mirrored;
  int32_t cycleEvery;  // 0: the body frame alternates; else the thruster cycle's step
};

// The rows are filled by position, so reordering the fields of SoldierForm means reordering these
// values too.
constexpr SoldierForm RifleSoldier{true, false, 40, 100, 10, 10, false, 0};
constexpr SoldierForm RifleSoldierStage4{false, false, 40, 100, 10, 10, false, 0};
constexpr SoldierForm RifleSoldierStage5{false, false, 36, 100, 23, 23, true, 4};
constexpr SoldierForm RifleSoldierStage6{true, false, 36, 80, 23, 23, false, 4};
constexpr SoldierForm SpreadSoldier{true, true, 44, 100, 11, 11, false, 0};
constexpr SoldierForm SpreadSoldierStage4{false, true, 44, 100, 11, 11, false, 0};
constexpr SoldierForm SpreadSoldierStage5{false, true, 44, 100, 23, 24, true, 4};
constexpr SoldierForm SpreadSoldierStage6{true, true, 44, 80, 23, 24, false, 5};

constexpr int32_t SoldierBurstSpacing = 16;  // px

// The spawn parameter arrives in angle and is read before angle is overwritten with 512 (facing
// left). It becomes the first heading, and its low bit sets work5: 512 flies left and cannot be
// crippled, 513 flies almost the same way and can.
void StartSoldier(GameObject* e, const SoldierForm& f) {
  const int32_t param = e->angle;
  e->state = 2;
  e->hitPoints = f.hitPoints;
  e->maxHitPoints = f.hitPoints;
  e->spawnDelay = 0;
  e->hitHalfWidth[0] = 12;
  e->hitHalfHeight[0] = 28;
  e->hitOffsetX[0] = 1;
  e->hitOffsetY[0] = 28;
  e->velX = 0;
  e->velY = 0;
  e->scalePercent = 100;
  e->scoreValue = f.hitPoints;
  e->itemDrop = 0;
  e->animCounter = 0;
  e->animFrame = 0;
  e->age = 0;
  e->collidable = 0;
  e->speed = 50;
  e->work0 = e->work1 = e->work2 = e->work3 = e->work4 = 0;
  e->heading = param;
  e->work5 = (param & 1) != 0 ? 1 : 0;  // an odd parameter: it can be crippled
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

// Runs after the age has advanced and the soldier has moved, so shots leave from the new position.
// Only the hover phase starts a volley.
void FireSoldierWeapon(EnemyManager& m, GameObject* e, const SoldierForm& f) {
  const bool canStart = e->work0 == 1 && (!f.zoneFlight || e->posX >= 160 * Px);
  if (!f.spread) {
    if (canStart && e->age % FireIntervalA(f.interval) == 0) {
      e->work2 = 1;
      // The bullet speed is kept in the record because the burst outlasts this call. work2 numbers
      // the shots 1 to 3: a burst started at age 40 fires at 40, 42 and 44, then work2 returns to
      // 0.
      e->work4 = 3400;
    }
    // A running burst finishes whatever the phase, gun or no gun.
    if (e->work2 >= 1 && e->age % 2 == 0) {
      SpawnBullet(m.player, m.enemyBulletList, RotatedOffsetX(e->posX, -30, 0, e->angle),
                  RotatedOffsetY(e->posY, -30, 0, e->angle), e->work4, e->angle, 1, 0, 1);
      e->work2 += 1;
      if (e->work2 > 3) e->work2 = 0;
    }
    return;
  }
  if (!canStart || e->age % FireIntervalB(f.interval) != 0) return;
  const int32_t x = RotatedOffsetX(e->posX, -33, 0, e->angle);
  const int32_t y = RotatedOffsetY(e->posY, -33, 0, e->angle);
  // With the soldier facing 512 the fast shots go at 432, 512 and 592; the slower pair of the
  // higher difficulties fills the gaps at 472 and 552.
  SpawnBullet(m.player, m.enemyBulletList, x, y, 2400, WrapAngle(e->angle - 80), 10, 0, 1);
  SpawnBullet(m.player, m.enemyBulletList, x, y, 2400, WrapAngle(e->angle), 10, 0, 1);
  SpawnBullet(m.player, m.enemyBulletList, x, y, 2400, WrapAngle(e->angle + 80), 10, 0, 1);
  if (Difficulty >= 2) {
    SpawnBullet(m.player, m.enemyBulletList, x, y, 1200, WrapAngle(e->angle - 40), 10, 0, 1);
    SpawnBullet(m.player, m.enemyBulletList, x, y, 1200, WrapAngle(e->angle + 40), 10, 0, 1);
  }
}

// Phases in work0: 0 flies in, 1 hovers, 2 leaves, 3 brakes after crippling, 4 charges. The body
// and hit box are placed first, from the angle the previous update left, so they are set even
// while the spawn delay holds back the rest.
void UpdateActiveSoldier(EnemyManager& m, GameObject* e, const SoldierForm& f) {
  const int32_t side = f.mirrored ? -1 : 1;
  const BodyPoint p = TurnedBodyPoint(20, -23 * side, e->angle);
  e->subSpriteOffsetX[0] = p.x - 17 * Px;
  e->subSpriteOffsetY[0] = p.y + 36 * side * Px;
  // Hit offsets are whole pixels, sprite offsets are in position units, hence the division by Px.
  e->hitOffsetX[0] = (p.x - 17 * Px) / Px + 8;
  e->hitOffsetY[0] = (p.y + 36 * side * Px) / Px - 14 * side;
  TrailGunSmoke(m.debrisList, e, p);
  if (!CountSpawnDelay(e)) return;
  const GameObject* player = m.player;

  // The x the soldier aims from and judges its hover speed by. Flying in, the
  // zone forms take the slowing test's result here, so they aim from near the
  // field's centre line.
  int32_t x = e->posX;
  // The heading for this frame's move; it is written back to the record only after the move.
  int32_t h = e->heading;
  switch (e->work0) {
    case 0:
      if (f.zoneFlight) {
        const bool slowing = e->posX < 120 * Px || std::abs(e->posY) < 210 * Px;
        if (slowing) {
          e->speed -= 1;
          if (e->speed < 0) {
            e->speed = 0;
            e->work0 = 1;
            e->work3 = 0;
            e->heading = 0;
            h = 0;
          }
        }
        x = slowing ? 1 : 0;
      } else if (e->age > 16) {
        e->speed -= 1;
        if (e->speed < 0) {
          e->speed = 0;
          e->work0 = 1;
          e->work3 = 0;
        }
      }
      break;
    case 1: {
      e->work3 += 1;
      if (e->work3 > 160) e->work0 = 2;
      if (f.zoneFlight) {
        // Hovers up to 480 px right of the player but aims no farther than x = 200: a player at
        // -300 gives 180, one at 0 gives 200.
        const int32_t tx = std::min(player->posX + 480 * Px, 200 * Px);
        const int32_t ty = player->posY;
        int32_t wanted = std::abs((x / Px - player->posY / Px) / 8);
        if (wanted < 36) wanted = 36;
        if (x > 320 * Px) wanted = 12;
        if (e->age % 2 == 0) e->speed = StepToward(e->speed, wanted);
        h = TurnToward(DirectionTo(e->posX, e->posY, tx, ty), e->heading, 6);
      } else {
        const int32_t tx = Clamp(player->posX + 300 * Px, -220 * Px, 320 * Px);
        // Follows the player's height only while the player is no more than 80 px to the left. A
        // soldier at x = 200 matches a player at 130, but keeps its own height for one at 100.
        const int32_t ty = player->posX > x - 80 * Px ? player->posY : e->posY;
        if (e->age % 3 == 0) {
          // The wanted speed falls with the distance left: 240 px gives 16, and at the target it
          // is still 6.
          e->speed =
              StepToward(e->speed, Distance(e->posX / Px, e->posY / Px, tx / Px, ty / Px) / 24 + 6);
        }
        h = TurnToward(DirectionTo(e->posX, e->posY, tx, ty), e->heading, 8);
      }
      break;
    }
    case 2:
      if (e->age % 2 == 0) e->speed = SpeedUp(e->speed, 60);
      h = TurnToward(512, e->heading, 6);
      break;
    case 3:
      e->speed -= 1;
      if (e->speed <= 0) {
        e->speed = 0;
        e->work0 = 4;
        // The direction is taken once, at the stop. Phase 4 keeps it, so the charge goes to where
        // the player was and can be dodged.
        h = DirectionTo(e->posX, e->posY, player->posX, player->posY);
        e->heading = h;
      }
      break;
    case 4:
      if (e->age % 2 == 0) e->speed = SpeedUp(e->speed, 60);
      h = e->heading;
      break;
    default:
      break;
  }

  // Tested after the switch, so a soldier that began leaving this frame is no longer crippled.
  // With 100 hit points it takes 49 or fewer; phase 3 then keeps the test from passing again.
  if (e->work5 == 1 && e->work0 <= 1 && e->hitPoints < e->maxHitPoints / 2) {
    e->work0 = 3;
    LoseGun(m.debrisList, e);
  }

  int32_t aim = DirectionTo(x - 2 * Px, e->posY - 17 * Px, player->posX, player->posY);
  // 512 is straight left, so zone forms aim within 64 units of it and the others across the whole
  // left half. An aim of 300 becomes 448 for the former and stays 300 for the latter.
  aim = f.zoneFlight ? Clamp(aim, 448, 576) : Clamp(aim, 256, 768);
  const int32_t facing = TurnToward(aim, e->subSpriteAngle[1], 4);
  // Undoes the tilt from losing the gun, 2 units a frame, during the charge.
  if (e->work0 == 4 && e->subSpriteAngle[0] > 512) e->subSpriteAngle[0] -= 2;

  MoveAlongHeading(e, h);
  // From phase 2 on the angle stays frozen, so the rest of a running burst flies along the last
  // hover facing.
  if (e->work0 <= 1) e->angle = facing;
  e->subSpriteAngle[1] = e->angle;
  e->heading = h;

  // Advanced before the animation and the weapon, which therefore see the new age, while the
  // phases above used the old one.
  e->age = (e->age + 1) % 65535;
  if (f.cycleEvery != 0) {
    StepThrusterFrame(e, h, 14, 51, f.cycleEvery);
  } else if (e->age % 2 == 0) {
    e->subSpriteFrame[0] = e->subSpriteFrame[0] == 0 ? 1 : 0;
  }

  FireSoldierWeapon(m, e, f);
}

// A starting record is only set up in this call; it first moves on the next one. States other than
// 1 to 3 are left untouched.
void UpdateSoldier(EnemyManager& m, GameObject* e, const SoldierForm& f) {
  switch (e->state) {
    case 1:
      StartSoldier(e, f);
      return;
    case 2:
      UpdateActiveSoldier(m, e, f);
      return;
    case 3:
      UpdateRobotDeath(m.debrisList, e, SoldierBurstSpacing);
      return;
    default:
      return;
  }
}

}  // namespace

void EnemyManager::UpdateKind10(GameObject* enemy) { UpdateSoldier(*this, enemy, RifleSoldier); }
void EnemyManager::UpdateKind10Stage4(GameObject* enemy) {
  UpdateSoldier(*this, enemy, RifleSoldierStage4);
}
// Kinds 23 and 24 run the same code as 10 and 11; their rows bring other sprites and the thruster
// cycle.
void EnemyManager::UpdateKind23Stage5(GameObject* enemy) {
  UpdateSoldier(*this, enemy, RifleSoldierStage5);
}
void EnemyManager::UpdateKind23Stage6(GameObject* enemy) {
  UpdateSoldier(*this, enemy, RifleSoldierStage6);
}
void EnemyManager::UpdateKind11(GameObject* enemy) { UpdateSoldier(*this, enemy, SpreadSoldier); }
void EnemyManager::UpdateKind11Stage4(GameObject* enemy) {
  UpdateSoldier(*this, enemy, SpreadSoldierStage4);
}
void EnemyManager::UpdateKind24Stage5(GameObject* enemy) {
  UpdateSoldier(*this, enemy, SpreadSoldierStage5);
}
void EnemyManager::UpdateKind24Stage6(GameObject* enemy) {
  UpdateSoldier(*this, enemy, SpreadSoldierStage6);
}
