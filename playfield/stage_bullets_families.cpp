// The bullet families the stages' own kinds (30 to 40) share: each stage form
// is a row, one routine plays every form, and the named members are one line.
#include <initializer_list>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/spawn.h"
#include "playfield/bullet_steps.h"

using namespace bulletsteps;

// --- straight: flies on by its spawn velocity -------------------------------------

namespace {

// {box 0 half size, sound, period, last frame, box 1 half size, box 1 x offset};
// box 1 sits behind the head along the flight.
constexpr StraightKind ForwardStreamStage1{5, 13, 4, 4, 0, 0};
constexpr StraightKind TwinBallStage2{11, 13, 4, 2, 11, -23};
constexpr StraightKind BigBallStage2{20, 13, 2, 4, 0, 0};
constexpr StraightKind ShellStage2{7, 13, 4, 2, 11, -13};

}  // namespace

void EnemyBulletManager::UpdateKind30Stage1(GameObject* b) {
  UpdateStraight(b, ForwardStreamStage1);
}
void EnemyBulletManager::UpdateKind35Stage2(GameObject* b) { UpdateStraight(b, TwinBallStage2); }
void EnemyBulletManager::UpdateKind36Stage2(GameObject* b) { UpdateStraight(b, BigBallStage2); }
void EnemyBulletManager::UpdateKind40Stage2(GameObject* b) { UpdateStraight(b, ShellStage2); }

// --- trail piece: a harmless glow that stands and fades ----------------------------

// Kind 38 in stages 2 and 3, 32 in stage 4, 37 in stages 5 and 6.
void EnemyBulletManager::UpdateKind32Stage4(GameObject* b) {
  if (b->state == 1) {
    CountSpawnDelay(b, NoSound);
    SetBox(b, 5, 5);
    b->age = 0;
    b->work0 = b->work1 = b->work2 = b->work3 = b->work4 = 0;
    b->animFrame = 1;
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  b->animFrame += 1;
  if (b->animFrame > 6) b->state = 0;
}

// --- homing shot with a trail ------------------------------------------------------

namespace {

struct HomingKind {
  bool slowsFirst;  // brakes to a stop and aims before it homes
  int32_t speedUp;  // per update while homing
  int32_t turnsBelow;  // turns only while its speed is below this
  int32_t turnEasy, turnHard;  // most per update: EASY and NORMAL, HARD and INSANE
  int32_t trailKind;
};

constexpr HomingKind HomingStage3{true, 75, 6000, 10, 10, 38};

// Without a slowing phase the first live update only switches homing on:
// the bullet flies on at its spawn velocity once before it steers.
void UpdateHoming(EnemyBulletManager& m, GameObject* b, const HomingKind& k) {
  if (b->state == 1) {
    SetBox(b, 5, 5);
    b->hitPoints = 8;
    b->speed = b->work3;  // the unscaled spawn speed
    b->work0 = 0;
    CountSpawnDelay(b, 4);
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  b->animFrame = 0;
  const GameObject* p = m.player;
  if (b->work0 == 0) {
    if (k.slowsFirst) {
      b->speed -= 100;
      if (b->speed <= 0) {
        b->speed = 0;
        b->work0 = 1;
        b->angle = DirectionTo(b->posX, b->posY, p->posX, p->posY);
      }
      SetVelocity(b, b->speed);
    } else {
      b->work0 = 1;
    }
  } else {
    b->speed += k.speedUp;
    if (b->speed < k.turnsBelow) {
      const int32_t turn = Difficulty >= 2 ? k.turnHard : k.turnEasy;
      b->angle = TurnToward(DirectionTo(b->posX, b->posY, p->posX, p->posY), b->angle, turn);
    }
    DropTrailPiece(m, b, k.trailKind);
    SetVelocity(b, b->speed);
  }
  Move(b);
}

}  // namespace

void EnemyBulletManager::UpdateKind37Stage3(GameObject* b) { UpdateHoming(*this, b, HomingStage3); }

namespace {

// Without a slowing phase: from the second live update on it speeds up and
// steers; faster and more nimble on HARD and INSANE in stage 4.
constexpr HomingKind HomingStage4{false, 60, 5200, 4, 12, 32};
constexpr HomingKind HomingStage5{false, 75, 6400, 2, 2, 37};
constexpr HomingKind HomingStage6{false, 100, 5600, 4, 4, 37};

}  // namespace

void EnemyBulletManager::UpdateKind31Stage4(GameObject* b) { UpdateHoming(*this, b, HomingStage4); }
void EnemyBulletManager::UpdateKind36Stage5(GameObject* b) { UpdateHoming(*this, b, HomingStage5); }
void EnemyBulletManager::UpdateKind36Stage6(GameObject* b) { UpdateHoming(*this, b, HomingStage6); }

// --- bars: grow to their full length while they fly --------------------------------

namespace {

// {half width, half height in % of the drawing scale, growth EASY and NORMAL,
// HARD and INSANE, full scale EASY and NORMAL, HARD and INSANE}
constexpr BarKind BarStage4{4, 30, 2, 2, 150, 150};
constexpr BarKind BarStage5{4, 30, 2, 2, 200, 200};
constexpr BarKind BarStage6{8, 28, 2, 2, 200, 200};

}  // namespace

void EnemyBulletManager::UpdateKind34Stage4(GameObject* b) { UpdateBar(b, BarStage4); }
void EnemyBulletManager::UpdateKind38Stage5(GameObject* b) { UpdateBar(b, BarStage5); }
void EnemyBulletManager::UpdateKind38Stage6(GameObject* b) { UpdateBar(b, BarStage6); }

// --- braking and speeding up (stage 5's pair) --------------------------------------

// Brakes, then starts again at the player as the next kind (32).
void EnemyBulletManager::UpdateKind31Stage5(GameObject* b) { UpdateReAim(b, player, 1); }
// Speeds up by 50 an update, silently.
void EnemyBulletManager::UpdateKind32Stage5(GameObject* b) { UpdateSpeedUp(b, 50, NoSound); }

// --- stop and fire turning bursts --------------------------------------------------

namespace {

struct TurningBurstKind {
  int32_t turn;        // per burst, for an even spawn angle (an odd one turns back)
  int32_t firstAngle;  // of the first burst, for an even spawn angle
  void (*burst)(EnemyBulletManager& m, GameObject* b);
  int32_t burstSpeedEasy, burstSpeedHard;  // kept for kinds whose bursts slow; 0: none
};

void Spread(EnemyBulletManager& m, const GameObject* b, int32_t speed, int32_t angle) {
  SpawnBullet(m.player, m.enemyBulletList, b->posX, b->posY, speed, angle, 2, 0, 0);
}

// Stage 4: a cross of four; on HARD and INSANE two triangles, the second slower.
void CrossStage4(EnemyBulletManager& m, GameObject* b) {
  const int32_t a = b->work5;
  if (Difficulty < 2) {
    for (int32_t i = 0; i < 4; ++i) Spread(m, b, 2000, a + 256 * i);
    return;
  }
  for (int32_t off : {0, 341, 682}) Spread(m, b, 2000, a * 2 / 3 + off);
  for (int32_t off : {170, 511, 852}) Spread(m, b, 1600, a * 2 / 3 + off);
}

// Stage 5: on HARD and INSANE a cross that slows by 300 at each burst; on EASY
// and NORMAL every second burst, two fans of three, the second at half speed.
// The burst speed is kept in subSpriteFrame[0], the alternation in [1].
void BurstStage5(EnemyBulletManager& m, GameObject* b) {
  const int32_t a = b->work5;
  int32_t& speed = b->subSpriteFrame[0];
  int32_t& skip = b->subSpriteFrame[1];
  if (Difficulty >= 2) {
    for (int32_t i = 0; i < 4; ++i) Spread(m, b, speed, a + 256 * i);
    speed -= 300;
    return;
  }
  if (skip == 0) {
    for (int32_t off : {0, 341, -341}) Spread(m, b, speed, a + off);
    for (int32_t off : {0, 341, -341}) Spread(m, b, speed / 2, a + off);
  }
  skip = 1 - skip;
}

constexpr TurningBurstKind CrossesStage4{16, -80, CrossStage4, 0, 0};
constexpr TurningBurstKind BurstsStage5{32, -160, BurstStage5, 2400, 2800};

// Leaves at 6000 whatever its spawn speed, flies on to age 12, brakes by 400
// an update to a stop, then fires a burst in every update at absolute angles
// turning by the kind's turn, until the burst angle passes the turn itself:
// the parity of the spawn angle picks the direction of the turn.
void UpdateTurningBursts(EnemyBulletManager& m, GameObject* b, const TurningBurstKind& k) {
  if (b->state == 1) {
    b->work3 = 60;
    SetBox(b, 4, 4);
    b->work0 = 6000;
    b->work1 = 400;
    const bool even = b->angle % 2 == 0;
    b->work4 = even ? k.turn : -k.turn;
    b->work5 = even ? k.firstAngle : -k.firstAngle;
    if (k.burstSpeedEasy > 0) {
      b->subSpriteFrame[0] = Difficulty >= 2 ? k.burstSpeedHard : k.burstSpeedEasy;
      b->subSpriteFrame[1] = 0;
    }
    b->hitPoints = 8;
    CountSpawnDelay(b, 13);
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  if (b->age <= 12) {
    StepFrameEvery(b, 3, 1, 2);
  } else if (b->work0 >= 1) {
    StepFrameEvery(b, 4, 1, 2);
    b->work0 -= b->work1;
    if (b->work0 < 0) b->work0 = 0;
  } else {
    StepFrameEvery(b, 3, 3, 4);
    k.burst(m, b);
    b->work5 += b->work4;
    if (b->work4 > 0 ? b->work5 > b->work4 : b->work5 < b->work4) b->state = 0;
  }
  SetVelocity(b, b->work0);
  Move(b);
}

}  // namespace

void EnemyBulletManager::UpdateKind30Stage4(GameObject* b) {
  UpdateTurningBursts(*this, b, CrossesStage4);
}
void EnemyBulletManager::UpdateKind35Stage5(GameObject* b) {
  UpdateTurningBursts(*this, b, BurstsStage5);
}

// --- beams running out from a fixed point of their parent --------------------------

namespace {

struct AnchoredBeamKind {
  int32_t dx, dy;  // px: the point is the parent's position + (-dx, +dy)
};

constexpr AnchoredBeamKind BeamStage5{163, 70};
constexpr AnchoredBeamKind BeamStage7{124, 7};

// The glow (kind 33) is harmless and has no box; the beam (kind 34) hits. Both
// flicker; from the third live update the frame is past 1 and the bullet runs
// out along its angle, carried along by the parent.
void UpdateAnchoredBeam(GameObject* b, const AnchoredBeamKind& k) {
  if (b->state == 1) {
    const bool beam = b->kind == 34;
    SetBox(b, beam ? 35 : 0, beam ? 8 : 0);
    b->hitPoints = beam ? 8 : 0;
    b->work6 = 100;
    b->angle = 512;
    b->age = 0;
    b->animFrame = 0;
    b->work0 = 0;
    b->work1 = 0;
    b->subSpriteKind[0] = 1;  // indestructible
    CountSpawnDelay(b, beam ? 34 : NoSound);
  }
  if (b->state != 2) return;
  AdvanceAge(b);
  if (b->age % 3 == 0) b->animFrame += 2;
  const int32_t flicker = (StageFrame / 2) % 2;
  b->animFrame = b->animFrame < 2 ? flicker : 2 + flicker;
  if (!HasParent(b)) {
    b->state = 0;
    return;
  }
  if (b->animFrame < 2) {
    b->velX = b->velY = 0;
  } else {
    SetVelocity(b, b->work3);
    b->work1 += 1;
  }
  b->posX = b->parent->posX + b->velX * b->work1 - k.dx * Px;
  b->posY = b->parent->posY + b->velY * b->work1 + k.dy * Px;
}

}  // namespace

void EnemyBulletManager::UpdateKind33Stage5(GameObject* b) { UpdateAnchoredBeam(b, BeamStage5); }
void EnemyBulletManager::UpdateKind34Stage5(GameObject* b) { UpdateAnchoredBeam(b, BeamStage5); }
void EnemyBulletManager::UpdateKind33Stage7(GameObject* b) { UpdateAnchoredBeam(b, BeamStage7); }
void EnemyBulletManager::UpdateKind34Stage7(GameObject* b) { UpdateAnchoredBeam(b, BeamStage7); }

// --- pulsing orbs ------------------------------------------------------------------

namespace {

struct OrbKind {
  int32_t pulses;  // updates of pulsing before it shrinks away; 0: it pulses for good
};

constexpr OrbKind OrbStage6{0};
constexpr OrbKind OrbStage7{20};

// Grows from 10 % to full size, then pulses between 80 % and 100 % while it
// speeds up by 200 an update to its scaled speed; its box follows the size.
void UpdateOrb(GameObject* b, const OrbKind& k) {
  if (b->state == 1) {
    SetBox(b, 0, 0);
    b->hitPoints = 8;
    b->work0 = 0;
    b->work1 = -5;
    b->work2 = 0;
    b->work6 = 10;
    b->subSpriteKind[0] = 1;  // indestructible
    CountSpawnDelay(b, 37);
  }
  if (b->state != 2) return;
  if (b->work0 == 0) {
    b->work6 += 10;
    if (b->work6 >= 100) b->work0 = 1;
  } else if (k.pulses == 0 || b->work0 <= k.pulses) {
    b->work6 += b->work1;
    if (b->work6 <= 80 || b->work6 >= 100) b->work1 = -b->work1;
    if (k.pulses > 0) b->work0 += 1;
  } else {
    b->work6 -= 5;
    if (b->work6 <= 0) {
      b->work6 = 1;
      b->state = 0;
      return;
    }
  }
  SetBox(b, b->work6 * 55 / 100, b->work6 * 55 / 100);
  Animate(b, 4, 1, 3);
  if (b->work2 < b->speed) b->work2 += 200;
  SetVelocity(b, b->work2);
  Move(b);
}

}  // namespace

void EnemyBulletManager::UpdateKind32Stage6(GameObject* b) { UpdateOrb(b, OrbStage6); }
void EnemyBulletManager::UpdateKind35Stage7(GameObject* b) { UpdateOrb(b, OrbStage7); }
