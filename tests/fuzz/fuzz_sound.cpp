// The platform's sound loader on any file, as an effect (first byte even) or
// as music (odd): it loads or is refused without fault or leak, and what it
// loads plays and stops.
#include <cstdint>

#include "platform/DxLib.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    fuzz::StartPlatformOnce();
    InitSoundMem(FALSE);
    ready = true;
  }
  if (size == 0) return 0;
  fuzz::WriteInput("sound.dat", data + 1, size - 1);
  SetCreateSoundDataType(data[0] % 2 == 0 ? DX_SOUNDDATATYPE_MEMNOPRESS : DX_SOUNDDATATYPE_MEMPRESS);
  const int sound = LoadSoundMem("sound.dat", 3, -1);
  if (sound > 0) {
    SetVolumeSoundMem(8000, sound);
    PlaySoundMem(sound, DX_PLAYTYPE_BACK, TRUE);
    CheckSoundMem(sound);
    StopSoundMem(sound);
    if (DeleteSoundMem(sound) != 0) fuzz::Finding("a loaded sound cannot be deleted");
  }
  return 0;
}
