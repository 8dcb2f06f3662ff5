// The sprites of the two cut scenes: the walk over one actor list and the
// behaviours of the twenty actor kinds. The scenes draw the actors
// themselves (frontend/intermission.cpp, frontend/ending.cpp).
#include <algorithm>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/spawn.h"

namespace {

// The age counts up to 65534 and starts again, so "every n-th frame" keeps
// its rhythm however long a scene runs.
void CountAge(CutsceneActor* a) { a->age = (a->age + 1) % 65535; }
bool Every(const CutsceneActor* a, int n) { return a->age % n == 0; }

void Step(CutsceneActor* a, int32_t velX, int32_t velY) {
  a->velX = velX;
  a->velY = velY;
  a->posX += velX;
  a->posY += velY;
}
void MoveAlongHeading(CutsceneActor* a) {
  Step(a, CosTable[a->heading] * a->speed, SinTable[a->heading] * a->speed);
}
// Straight up and up-right: the table entries at 768 and 912, fixed, so the
// climb never depends on a heading. A negative speed runs them backwards.
void MoveUp(CutsceneActor* a) { Step(a, 0, -127 * a->speed); }
void MoveUpRight(CutsceneActor* a) { Step(a, 99 * a->speed, -80 * a->speed); }

bool Starting(CutsceneActor* a) {
  if (a->state != 1) return false;
  a->state = 2;
  return true;
}

// Smoke and trail puffs: twelve pictures (0..11), then frame 12, which has
// none, until the puff has faded out.
void StepPuffFrame(CutsceneActor* a) {
  if (Every(a, 30)) a->animFrame += 1;
  if (a->animFrame > 11) {
    a->animFrame = 12;
    if (a->alpha <= 0) a->state = 0;
  }
}

void Grow(CutsceneActor* a, int limit) { a->scalePercent = std::min(a->scalePercent + 1, limit); }

// --- the wingmen (kinds 9 and 14): one flight, two sizes --------------------------------
// They fly in beside their leader, brake to a stop, climb back to top speed
// while turning a full loop (some only after a delay), and dive away small.
struct WingmanForm {
  int32_t startSpeed;
  int32_t climbWhileAtMost;  // phase 2 speeds up while the speed is at most this
  int32_t topAbove;          // above this the speed is held at topSpeed
  int32_t topSpeed;
  int32_t turnAfter;         // a delayed wingman turns once its counter reaches this
  int32_t loopEndBelow;      // the loop ends once the heading is below this
  int32_t diveWhileAtMost;
  int32_t growEvery, growLimit;
};
constexpr WingmanForm Wingman = {8, 20, 15, 16, 60, 1, 48, 2, 100};
constexpr WingmanForm SmallWingman = {6, 15, 11, 12, 36, 3, 36, 4, 50};

struct WingmanStart {
  int32_t param, frame, firstTurnX, turnStep, turnDelay;
};
constexpr WingmanStart WingmanStarts[] = {
    {0, 0, -32, -4, 1}, {4, 4, 48, -4, 0}, {8, 8, -16, 4, 1}, {9, 8, 64, 4, 0}};
constexpr WingmanStart SmallWingmanStarts[] = {
    {0, 0, -24, -3, 1}, {1, 0, 36, -3, 0}, {4, 4, -12, 3, 1}, {5, 4, 48, 3, 0}};

// work0 first turn x (px), work1 phase, work2 turn step, work3 base frame,
// work4 frame lift, work5 turn delay counter.
template <size_t N>
void StartWingman(CutsceneActor* a, const WingmanForm& form, const WingmanStart (&starts)[N]) {
  WingmanStart start = {a->angle, a->angle, 1, 1, 0};  // a param of no row
  for (const WingmanStart& row : starts)
    if (row.param == a->angle) start = row;
  a->animFrame = start.frame;
  a->scalePercent = 10;
  a->speed = form.startSpeed;
  a->heading = 0;
  a->angle = 512;
  a->work0 = start.firstTurnX;
  a->work1 = 1;
  a->work2 = start.turnStep;
  a->work3 = start.frame;
  a->work4 = 0;
  a->work5 = start.turnDelay;
}

void FlyWingman(CutsceneActor* a, const WingmanForm& form) {
  const int32_t s = a->speed;
  // 1.-2. Half the vertical step: the formation reads as seen from above at a slant.
  a->velX = CosTable[a->heading] * s;
  a->velY = SinTable[a->heading] * s;
  a->posX += a->velX;
  a->posY += a->velY / 2;
  CountAge(a);
  const bool even = Every(a, 2);
  // 3.-5. One phase per frame: a phase begun in this step runs from the next.
  switch (a->work1) {
    case 1:  // braking once past the first turn's x
      if (a->posX >= a->work0 * Px) {
        if (even) a->speed = s - 1;
        if (a->speed <= 0) {
          a->speed = 0;
          a->work1 = 2;
          a->heading = 512;
          if (a->work5 > 0) a->heading = a->work2 <= 0 ? 480 : 544;
        }
      }
      break;
    case 2:  // back to top speed, looping
      if (even && s <= form.climbWhileAtMost) a->speed = s + 1;
      if (a->speed > form.topAbove) {
        a->speed = form.topSpeed;
        if (a->work5 == 0 || a->work5 >= form.turnAfter) {
          a->angle = WrapAngle(a->angle - a->work2);
          a->heading = WrapAngle(a->heading + a->work2);
          if (a->heading < form.loopEndBelow) {
            a->work1 = 3;
            a->work4 = 3;
          }
        }
        a->work5 += 1;
      }
      break;
    case 3:  // diving away
      if (Every(a, 4) && a->work4 > 0) a->work4 -= 1;
      if (even && a->speed <= form.diveWhileAtMost) a->speed += 1;
      break;
    default:
      break;
  }
  // 6.-7.
  a->animFrame = a->work3 + a->work4;
  if (a->work1 == 2 && Every(a, form.growEvery)) Grow(a, form.growLimit);
  if (a->work1 == 3 && Every(a, 8)) a->scalePercent = std::max(a->scalePercent - 1, 0);
}

// --- the diving craft (kinds 12 and 13) -----------------------------------------------
void StartDiver(CutsceneActor* a, int32_t angle) {
  a->animFrame = 0;
  a->scalePercent = 100;
  a->speed = 28;
  a->heading = WrapAngle(DirectionTo(a->posX, a->posY, 0, 0));
  a->angle = angle;
  a->work0 = 0;
  a->alpha = 255;
}

// Dives toward the middle of the screen, slowing, fading and shrinking into
// the distance, its picture flickering between frame 4 and the cycle 0..3.
void Dive(CutsceneActor* a, int32_t turn) {
  MoveAlongHeading(a);
  CountAge(a);
  const bool even = Every(a, 2);
  if (even) a->work0 = (a->work0 + 1) % 4;
  a->animFrame = 4;
  if (Every(a, 8)) a->speed -= 1;
  if (!even) return;
  a->animFrame = a->work0;
  a->angle += turn;
  a->alpha = std::max(a->alpha - 2, 0);
  a->scalePercent -= 1;
  if (a->scalePercent <= 9) {
    a->scalePercent = 0;
    a->state = 0;
  }
}

}  // namespace

void CutsceneManager::Update() {
  for (CutsceneActor* a = actorList->head; a;) {
    switch (a->kind) {
      case 1: UpdateKind1(a); break;
      case 2: UpdateKind2(a); break;
      case 3: UpdateKind3(a); break;
      case 4: UpdateKind4(a); break;
      case 5: UpdateKind5(a); break;
      case 6: UpdateKind6(a); break;
      case 7: UpdateKind7(a); break;
      case 8: UpdateKind8(a); break;
      case 9: UpdateKind9(a); break;
      case 10: UpdateKind10(a); break;
      case 11: UpdateKind11(a); break;
      case 12: UpdateKind12(a); break;
      case 13: UpdateKind13(a); break;
      case 14: UpdateKind14(a); break;
      case 15:
      case 16:
      case 17:
      case 18:
      case 19:
      case 20: UpdatePanel(a); break;
      default: break;
    }
    // Actors spawned above were appended and are reached later in this walk.
    a = a->state == 0 ? actorList->Remove(a) : a->next;
  }
}

// The launch pad behind the craft: it never moves.
void CutsceneManager::UpdateKind1(CutsceneActor* a) {
  if (!Starting(a)) return;
  a->animFrame = 0;
  a->scalePercent = 100;
  a->speed = 0;
}

// Stands on the pad for 100 frames, then climbs ever faster on smoke, its
// flames flickering and sparks spreading wider under it (work0: the spread, px).
void CutsceneManager::UpdateKind2(CutsceneActor* a) {
  if (Starting(a)) {
    a->animFrame = 0;
    a->scalePercent = 100;
    a->speed = 0;
    a->work0 = 1;
  }
  if (a->state != 2) return;
  MoveUp(a);
  CountAge(a);
  if (a->age <= 100) return;
  if (Every(a, 8)) a->speed = std::min(a->speed + 1, 8);
  if (Every(a, 40)) a->work0 += 1;
  if (Every(a, 2)) {
    a->animFrame += 1;
    if (a->animFrame == 5) a->animFrame = 1;
  }
  if (Every(a, 3)) SpawnCutsceneActor(actorList, a->posX, a->posY + 38 * Px, Random() % 1024, 3);
  if (Every(a, 8) && a->age <= 319) {
    const int32_t r1 = Random();
    const int32_t r2 = Random();
    const int32_t r3 = Random();
    SpawnCutsceneActor(actorList, (r3 % (2 * a->work0) - a->work0) * Px, (132 - r2 % a->work0) * Px,
                       r1 % 512 + 512, 4);
  }
}

// Sinks slowly while it grows and fades.
void CutsceneManager::UpdateKind3(CutsceneActor* a) {
  if (Starting(a)) {
    a->animFrame = 0;
    a->scalePercent = 60;
    a->speed = -2;
    a->alpha = 120;
  }
  if (a->state != 2) return;
  CountAge(a);
  MoveUp(a);
  StepPuffFrame(a);
  if (Every(a, 3)) a->alpha -= 1;
  if (Every(a, 4)) Grow(a, 100);
}

// A burst of exhaust flame thrown out along its heading, growing from a
// fifth of its size and fading once it has burnt down to frame 4.
void CutsceneManager::UpdateKind4(CutsceneActor* a) {
  if (Starting(a)) {
    a->animFrame = 0;
    a->scalePercent = 20;
    a->speed = 1;
    a->heading = a->angle;
    a->alpha = 196;
  }
  if (a->state != 2) return;
  MoveAlongHeading(a);
  CountAge(a);
  if (Every(a, 24)) a->animFrame += 1;
  if (a->animFrame > 4) {
    a->animFrame = 5;
    if (a->alpha <= 0) a->state = 0;
  }
  if (a->animFrame >= 4 && Every(a, 4)) a->alpha -= 1;
  if (Every(a, 2)) Grow(a, 100);
}

// A crewman walking off to the left, who stops after 100 frames and waves
// (frames 5 to 7).
void CutsceneManager::UpdateKind5(CutsceneActor* a) {
  if (Starting(a)) {
    a->animFrame = 0;
    a->scalePercent = 100;
    a->speed = 4;
    a->heading = 512;
  }
  if (a->state != 2) return;
  MoveAlongHeading(a);
  CountAge(a);
  if (a->age <= 100) {
    if (Every(a, 12)) a->animFrame = (a->animFrame + 1) % 4;
    return;
  }
  if (Every(a, 12)) a->animFrame = std::min(a->animFrame + 1, 7);
  if (a->animFrame > 4) a->speed = 0;
}

// Climbs across the sky to the upper right with a trail of vapour.
void CutsceneManager::UpdateKind6(CutsceneActor* a) {
  if (Starting(a)) {
    a->animFrame = 0;
    a->scalePercent = 100;
    a->speed = 20;
    a->work0 = 1;
  }
  if (a->state != 2) return;
  MoveUpRight(a);
  CountAge(a);
  if (Every(a, 2)) a->animFrame = (a->animFrame + 1) % 4;
  if (Every(a, 3))
    SpawnCutsceneActor(actorList, a->posX - 10 * Px, a->posY + 9 * Px, Random() % 1024, 7);
}

// Vapour left behind: drifts back down-left, grows and fades; its alpha may
// go below 0, which draws as 0.
void CutsceneManager::UpdateKind7(CutsceneActor* a) {
  if (Starting(a)) {
    a->animFrame = 0;
    a->scalePercent = 60;
    a->speed = -4;
    a->alpha = 200;
  }
  if (a->state != 2) return;
  MoveUpRight(a);
  CountAge(a);
  StepPuffFrame(a);
  if (a->animFrame >= 1 && Every(a, 3)) a->alpha -= 2;
  if (Every(a, 3)) Grow(a, 120);
}

// A flight leader crossing to the right with its escort (param 0 and 1); a
// lone leader (param 2) flies slowest.
void CutsceneManager::UpdateKind8(CutsceneActor* a) {
  if (Starting(a)) {
    struct Escort {
      int32_t kind, dx, dy, param;
    };
    static constexpr Escort Large[6] = {{9, 13, -9, 9},  {9, 13, 9, 4},  {9, -13, -9, 8},
                                        {9, -13, 9, 0},  {10, -32, 0, 0}, {10, 32, 0, 1}};
    static constexpr Escort Small[6] = {{14, 11, -7, 5}, {14, 11, 7, 1},  {14, -11, -7, 4},
                                        {14, -11, 7, 0}, {10, -32, 0, 2}, {10, 32, 0, 3}};
    const int32_t param = a->angle;
    a->animFrame = param;
    a->scalePercent = 100;
    a->speed = param == 0 ? 8 : param == 1 ? 6 : 4;  // other params fly as a lone leader
    a->heading = 0;
    a->angle = 512;
    if (param == 0 || param == 1) {
      for (const Escort& e : param == 0 ? Large : Small)
        SpawnCutsceneActor(actorList, a->posX + e.dx * Px, a->posY + e.dy * Px, e.param, e.kind);
    }
  }
  if (a->state != 2) return;
  MoveAlongHeading(a);
  CountAge(a);
}

void CutsceneManager::UpdateKind9(CutsceneActor* a) {
  if (Starting(a)) StartWingman(a, Wingman, WingmanStarts);
  if (a->state == 2) FlyWingman(a, Wingman);
}

// Flies to the right, then flattens (drawn squashed by its scale) past its x.
void CutsceneManager::UpdateKind10(CutsceneActor* a) {
  if (Starting(a)) {
    const int32_t param = a->angle;
    a->animFrame = param;
    a->scalePercent = 100;
    a->heading = 0;
    switch (param) {
      case 0: a->work0 = -120; a->speed = 8; break;
      case 1: a->work0 = 0; a->speed = 8; break;
      case 2: a->work0 = -90; a->speed = 6; break;
      case 3: a->work0 = 0; a->speed = 6; break;
      default:
        a->work0 = param % 2 == 0 ? -120 : 0;
        a->speed = 2;
        break;
    }
  }
  if (a->state != 2) return;
  MoveAlongHeading(a);
  CountAge(a);
  if (a->posX >= (a->work0 - 80) * Px) a->scalePercent = std::max(a->scalePercent - 1, 0);
}

// The enemy's base, drifting in from the right.
void CutsceneManager::UpdateKind11(CutsceneActor* a) {
  if (Starting(a)) {
    a->animFrame = 0;
    a->scalePercent = 100;
    a->speed = 3;
    a->heading = 512;
  }
  if (a->state != 2) return;
  MoveAlongHeading(a);
  CountAge(a);
}

void CutsceneManager::UpdateKind12(CutsceneActor* a) {
  if (Starting(a)) StartDiver(a, 544);
  if (a->state == 2) Dive(a, -1);
}

void CutsceneManager::UpdateKind13(CutsceneActor* a) {
  if (Starting(a)) StartDiver(a, 480);
  if (a->state == 2) Dive(a, 1);
}

void CutsceneManager::UpdateKind14(CutsceneActor* a) {
  if (Starting(a)) StartWingman(a, SmallWingman, SmallWingmanStarts);
  if (a->state == 2) FlyWingman(a, SmallWingman);
}

// The ending's framed pictures (15 to 18), closing panels (19) and captions
// (20): carried left by the scroll; the closing panels stop it once in place.
void CutsceneManager::UpdatePanel(CutsceneActor* a) {
  if (Starting(a)) {
    a->animFrame = 0;
    a->scalePercent = 100;
    a->speed = 0;
    struct Offset {
      int32_t dx, dy;
    };
    // Where each frame's caption sits: under the frame, toward its middle.
    static constexpr Offset Caption[4] = {{50, 175}, {120, 175}, {165, 305}, {200, 395}};
    if (a->kind >= 15 && a->kind <= 18) {
      const Offset o = Caption[a->kind - 15];
      SpawnCutsceneActor(actorList, a->posX + o.dx * Px, a->posY + o.dy * Px, a->angle, 20);
    }
  }
  if (a->state != 2) return;
  a->posX -= ScrollSpeed;
  if (a->posX <= -878 * Px) a->state = 0;
  if (a->kind == 19 && a->posX <= -132 * Px) ScrollSpeed = 0;
}
