// Silent stand-in for the sound layer until platform/sound.cpp lands:
// every handle is unusable and nothing ever plays. Delete with that change.
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "platform/sound_internal.h"

int SelectMidiMode(int) { return 0; }
int InitSoundMem(int) { return 0; }
int SetCreateSoundDataType(int) { return 0; }
int LoadSoundMem(const char*, int, int) { return -1; }
int SetVolumeSoundMem(int, int) { return -1; }
int PlaySoundMem(int, int, int) { return -1; }
int StopSoundMem(int) { return -1; }
int CheckSoundMem(int) { return -1; }
int DeleteSoundMem(int, int) { return -1; }

namespace platform {
void ShutDownSound() {}
void ResetSoundForTests() {}
}  // namespace platform

namespace platform_test {
bool SoundIsPlaying(int) { return false; }
int SoundPlayCount(int) { return 0; }
}  // namespace platform_test
