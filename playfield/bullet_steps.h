// The small steps every bullet behaviour is built from, shared by the common
// kinds and the stages' own kinds.
#pragma once

#include <cstdint>

#include "core/records.h"

namespace bulletsteps {

constexpr int NoSound = 0;  // an activation without a sound

void SetBox(GameObject* b, int32_t halfW, int32_t halfH);
// Counts the spawn delay down; below 0 the bullet goes live with its sound.
void CountSpawnDelay(GameObject* b, int sound);
// One animation step every period + 1 updates over frames first..last.
void Animate(GameObject* b, int period, int first, int last);
// (age + 1) mod 65535.
void AdvanceAge(GameObject* b);
void Move(GameObject* b);
// velocity = table[angle] x speed / 100.
void SetVelocity(GameObject* b, int32_t speed);

// A bullet that flies on by its spawn velocity, animating.
struct StraightKind {
  int32_t halfSize;  // box 0, a circle at the bullet's position
  int sound;
  int period;
  int lastFrame;      // frames 1..lastFrame
  int32_t box1Half;   // 0: no box 1
  int32_t box1OffsetX;  // px, turned with the bullet
};
void UpdateStraight(GameObject* b, const StraightKind& k);

}  // namespace bulletsteps
