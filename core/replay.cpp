#include "core/replay.h"

#include "core/globals.h"

// At program start the buffer holds "0000" and zeros; it is never cleared
// between games, so bytes a game does not write keep older content.
uint8_t ReplayBuffer[ReplayBufferSize] = {'0', '0', '0', '0'};
int32_t ReplayPosition = 32;

void RecordReplayByte(uint8_t value) {
  if (ReplayPosition >= 0 && ReplayPosition < ReplayBufferSize) ReplayBuffer[ReplayPosition] = value;
}

int32_t PlaybackReplayByte() {
  if (ReplayPosition < 0 || ReplayPosition >= ReplayBufferSize) return 0;
  return static_cast<int8_t>(ReplayBuffer[ReplayPosition]);
}

void SyncWeaponChoiceWithReplay() {
  int32_t* values[4] = {&WeaponChoice.main, &WeaponChoice.sub, &WeaponChoice.charge,
                        &WeaponChoice.rotation};
  for (int i = 0; i < 4; ++i) {
    ReplayPosition += 1;
    if (GameMode == 0) {
      RecordReplayByte(static_cast<uint8_t>((*values[i] & 0xff) % 255));
    } else if (GameMode == 1 || GameMode == 3) {
      const int32_t v = PlaybackReplayByte();
      // A foreign or short file can hold anything here; weapons outside 0..3
      // would index past the weapon tables, so they play as weapon 0, and the
      // rotation option is on only when the byte says exactly 1.
      if (i < 3) *values[i] = (v >= 0 && v <= 3) ? v : 0;
      else *values[i] = (v == 1) ? 1 : 0;
    }
  }
}
