// Helpers for the play-field tests: a stage as its first frame finds it,
// targets for shots, and player updates fed from the replay buffer.
#pragma once

#include <cstdint>

#include "core/records.h"

namespace playfield {

// The state the stage loop leaves before a stage's first frame, without the
// platform: trig tables built, managers wired, lists and shot table empty,
// scroll and clocks at their start values. The divisor is what the stage's
// drawing would set in the first frame.
void EnterStage(int stage, int32_t parallaxDivisor = 2);

// An active, collidable target at full scale with a circle hit box.
GameObject* AddTarget(EntityList* list, int32_t xPx, int32_t yPx, int32_t hitPoints,
                      int32_t radiusPx = 16);

// One player update in replay playback with these action flags as the
// frame's input (the flags are read only from the 150th update on).
void UpdatePlayerWith(int32_t flags);

// Skips the stage intro: the next update is the first with input.
void SkipIntro();

int CountRecords(const EntityList& list);
int CountKind(const EntityList& list, int32_t kind);

}  // namespace playfield
