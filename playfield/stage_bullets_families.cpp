// The bullet families the stages' own kinds (30 to 40) share: each stage form
// is a row, one routine plays every form, and the named members are one line.
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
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
