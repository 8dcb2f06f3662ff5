// The steps and families every bullet behaviour is built from, shared by the
// common kinds and the stages' own kinds.
#pragma once

#include <cstdint>

#include "core/records.h"

struct EnemyBulletManager;

namespace bulletsteps {

constexpr int NoSound = 0;  // an activation without a sound

void SetBox(GameObject* b, int32_t halfW, int32_t halfH);
// Counts the spawn delay down; below 0 the bullet goes live with its sound.
void CountSpawnDelay(GameObject* b, int sound);
// One animation step every period + 1 updates over frames first..last.
void Animate(GameObject* b, int period, int first, int last);
// On every n-th age the frame + 1; above last it goes back to first.
void StepFrameEvery(GameObject* b, int n, int first, int last);
// (age + 1) mod 65535.
void AdvanceAge(GameObject* b);
void Move(GameObject* b);
// velocity = table[angle] x speed / 100.
void SetVelocity(GameObject* b, int32_t speed);

// An attached bullet's parent is still in its list.
bool HasParent(const GameObject* b);
// The parent's point at (dx, dy) px, turned with the bullet's angle.
int32_t ParentPointX(const GameObject* b, int32_t dx, int32_t dy);
int32_t ParentPointY(const GameObject* b, int32_t dx, int32_t dy);

// A harmless trail piece left where the bullet is.
void DropTrailPiece(EnemyBulletManager& m, const GameObject* b, int32_t kind);

// Flies on by its spawn velocity, animating.
struct StraightKind {
  int32_t halfSize;  // box 0, a circle at the bullet's position
  int sound;
  int period;
  int lastFrame;        // frames 1..lastFrame
  int32_t box1Half;     // 0: no box 1
  int32_t box1OffsetX;  // px, turned with the bullet
};
void UpdateStraight(GameObject* b, const StraightKind& k);

// Leaves at 6000 whatever its spawn speed, brakes to a stop and starts again
// aimed at the player as the kind kindStep rows on.
void UpdateReAim(GameObject* b, const GameObject* player, int32_t kindStep);

// Accelerates by step per update up to its scaled speed.
void UpdateSpeedUp(GameObject* b, int32_t step, int sound);

// A bar that grows to its full length while it flies (drawn at work6 %).
struct BarKind {
  int32_t halfWidth;
  int32_t lengthPercent;  // half height = work6 x this / 100
  int32_t growEasy, growHard;  // per update: EASY and NORMAL, HARD and INSANE
  int32_t fullEasy, fullHard;
};
void UpdateBar(GameObject* b, const BarKind& k);

}  // namespace bulletsteps
