// The generated music: a small composer and synthesiser that turns each
// track's row (tempo, key, sounds, groove, form and chords) into samples.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace datagen {

constexpr int kMusicRate = 22050;

struct MusicTrack {
  std::string file;            // under the game folder, e.g. "data/stage1.ogg"
  std::vector<float> samples;  // mono at kMusicRate, mastered, within -1..1
  std::vector<std::pair<std::string, std::string>> tags;  // Vorbis comments
};

int MusicTrackCount();
// Track 0 .. MusicTrackCount() - 1; the same samples on every call.
MusicTrack ComposeMusicTrack(int index);

}  // namespace datagen
