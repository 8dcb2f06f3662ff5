// One hash of the game state that decides what happens next: the score,
// lives, power, shield, rank, the random state, the stage clocks, boss and
// stage-wide words, every record of every GameObject list, the popups and
// scenery, and the shot table. Two runs that hash alike frame by frame played the same game; the
// tests and the replay checker compare it.
#pragma once

#include <cstdint>

uint64_t HashGameState();
