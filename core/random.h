// The game's one random generator. Its sequence is part of the replay format,
// so it is our own (the C library's rand differs between systems).
#pragma once

#include <cstdint>

void SeedRandom(uint32_t seed);   // the game seeds with 1
int32_t Random();                 // 0..32767
uint32_t RandomState();           // for tests and the replay checker
void SetRandomState(uint32_t state);
