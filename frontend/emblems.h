// The emblems: four kinds per difficulty, earned from the clear records.
// The emblem table of the title menu shows them, the new-emblem screen after
// a full clear announces the new ones; both cut their pictures the same way.
#pragma once

#include <cstdint>

#include "core/globals.h"

// 0 cleared, 1 every weapon, 2 score, 3 no damage.
constexpr int EmblemKinds = 4;
bool EmblemEarned(const ClearRecord& records, int kind);

// Pictures of data/emb.bmp (a kind or difficulty outside 0..3 cuts nothing).
int32_t CutEmblem(int32_t embSheet, int kind, int difficulty);
int32_t CutDifficultyName(int32_t embSheet, int difficulty);
int32_t CutEmblemName(int32_t embSheet, int kind);

// How far a line "difficulty name, emblem name" moves right of its place, so
// that the pair of names sits in the middle.
int EmblemLineShift(int kind, int difficulty);
