// The enemy manager's dispatch: the cull margin of every cell.
#pragma once

#include <cstdint>

// Margin in px beyond the play field at which an enemy of this kind is culled
// in this stage (NeverCulled: never).
int32_t EnemyCullMargin(int32_t kind, int32_t stage);
