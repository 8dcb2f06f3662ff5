// The synthesised sound effects and music tracks of the stand-in data.
#pragma once

#include <string>

namespace datagen {

// Write every effect (WAV) and music track (Ogg Vorbis) under root/data/.
bool WriteSoundEffects(const std::string& root);
bool WriteMusic(const std::string& root);

}  // namespace datagen
