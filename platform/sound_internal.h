// Hooks of the sound layer for the platform's system calls.
#pragma once

namespace platform {
void ShutDownSound();       // closes the audio device and frees every sound
void ResetSoundForTests();  // frees every sound; handle numbers still never repeat
}  // namespace platform
