// What stage 3's drones share, whether still a big object or already an
// enemy: the burst of bullets the second variant fires when it dies.
#pragma once

#include <cstdint>

#include "core/records.h"

// A ring of bullet kind 1 around the facing a, from (x, y): four at 1200 on
// EASY and NORMAL, five at alternating 1800 and 1200 on HARD and INSANE.
void FireDroneBurst(GameObject* player, EntityList* bulletList, int32_t x, int32_t y, int32_t a);
