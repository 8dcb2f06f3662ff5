// The enemy bullet manager's dispatch: the removal margin of every cell.
#pragma once

#include <cstdint>

// Margin in px beyond the screen at which a live bullet of this kind is removed
// in this stage.
int32_t BulletRemovalMargin(int32_t kind, int32_t stage);

// Slot of the shot table that holds the charge beam which cancels bullets.
constexpr int BulletCancelBeamSlot = 87;
