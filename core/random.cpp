#include "core/random.h"

namespace {
// Before the first seeding the state is 1, as the game has always started.
uint32_t State = 1;
}  // namespace

void SeedRandom(uint32_t seed) { State = seed; }

int32_t Random() {
  State = State * 214013u + 2531011u;
  return static_cast<int32_t>((State >> 16) & 0x7FFF);
}

uint32_t RandomState() { return State; }
void SetRandomState(uint32_t state) { State = state; }
