// The replay buffer: one game's weapon choice and input bytes, in the layout
// of the replay file.
#pragma once

#include <cstdint>

constexpr int32_t ReplayBufferSize = 216000;
extern uint8_t ReplayBuffer[ReplayBufferSize];
extern int32_t ReplayPosition;  // index of the last byte written or read

// Stores a byte at ReplayPosition; a position past the buffer stores nothing.
void RecordReplayByte(uint8_t value);
// The byte at ReplayPosition as a signed byte; past the buffer, no input (0).
int32_t PlaybackReplayByte();

// At game set-up: records the weapon choice in normal play, takes it from the
// buffer in playback and demo.
void SyncWeaponChoiceWithReplay();
