// The player's update: scroll and timeline, input or playback, movement,
// aim, charge and weapons.
#pragma once

void UpdatePlayer();
