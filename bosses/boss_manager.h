// The boss manager's dispatch: the cull margin of every cell.
#pragma once

#include <cstdint>

// Margin in px beyond the play field at which a big object of this kind is
// culled in this stage (NeverCulled: never). The same in both lists.
int32_t BossCullMargin(int32_t kind, int32_t stage);
