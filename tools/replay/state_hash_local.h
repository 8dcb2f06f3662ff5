// A hash of the game state that decides what happens next, for the replay
// checker until the game's own shared one is in.
#pragma once

#include <cstdint>

namespace replaycheck {
uint64_t HashState();
}
