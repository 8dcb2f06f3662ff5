// Sound inside the platform layer: the hooks the system calls use, and what
// the layer's own tests need from platform/sound.cpp.
#pragma once

namespace platform {

// Frees every sound and closes the audio device; DxLib_End calls it. The
// next sound call opens the device again.
void ShutDownSound();

// For platform_test::Reset: frees every sound, closes the device and forgets
// any forced driver; handle numbers still never repeat.
void ResetSoundForTests();

// Tests: the audio driver to open instead of the usual one (nullptr: the
// usual one). A name SDL does not know makes the device fail to open, which
// is how the tests reach the silent mode.
void UseAudioDriverForTests(const char* driver);

// The mixer's 0..128 volume for a volume on the 0..10000 scale.
int MixerVolumeFor(int volume);

// Tests: how many copies of an effect handle sound now (music: 0 or 1).
int SoundCopiesPlaying(int handle);

}  // namespace platform
