// Sound effects and music over SDL2_mixer.
//
// Two kinds of sound, chosen by SetCreateSoundDataType before the load:
// - type 0: decoded into memory at load (a Mix_Chunk). Each handle has a
//   number of playback buffers: that many copies of it can sound at once on
//   mixer channels of their own; a further play while all of them sound
//   restarts the oldest copy.
// - type 2: the file is kept compressed in memory and decoded while it plays
//   (a Mix_Music). The mixer has one music stream, so one such track sounds
//   at a time; starting another stops the one that plays.
//
// The layer decides which channel each copy uses and remembers which play
// owns it, so a channel taken over by another handle never makes the old
// handle look as if it were still playing.
//
// Without a usable audio device the game runs silent: files that exist still
// load into handles, which play nothing and never report playing.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "platform/sound_internal.h"

namespace {

enum class AudioState { Closed, Open, Failed };

struct Copy {
  int channel;
  std::uint64_t play;  // the play that took the channel, see ChannelOwner
};

struct Sound {
  bool streamed = false;
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  std::vector<unsigned char> compressed;  // the file a Mix_Music decodes from
  int buffers = 1;
  int volume = 10000;
  std::vector<Copy> copies;  // oldest first
};

struct ChannelOwner {
  int handle = 0;
  std::uint64_t play = 0;
};

AudioState Audio = AudioState::Closed;
const char* TestDriver = nullptr;
int CreateType = DX_SOUNDDATATYPE_MEMNOPRESS;
int NextHandle = 1;  // never reset: a stale handle must never name a new sound
std::uint64_t NextPlay = 1;
std::map<int, std::unique_ptr<Sound>> Sounds;
std::map<int, int> PlayCounts;  // kept after a delete, for the tests
std::vector<ChannelOwner> Channels;
int MusicOwner = 0;  // the handle whose track is in the mixer's music stream

constexpr int kInitialChannels = 32;
constexpr int kChannelGrowth = 16;

bool OpenAudio() {
  if (Audio == AudioState::Open) return true;
  if (Audio == AudioState::Failed) return false;
  Audio = AudioState::Failed;
  if (TestDriver != nullptr) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, TestDriver, SDL_HINT_OVERRIDE);
  } else if (platform_test::IsHeadless()) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; Ogg is checked at load
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Channels.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), ChannelOwner{});
  MusicOwner = 0;
  Audio = AudioState::Open;
  return true;
}

Sound* Find(int handle) {
  auto it = Sounds.find(handle);
  return it == Sounds.end() ? nullptr : it->second.get();
}

bool CopySounds(int handle, const Copy& copy) {
  const ChannelOwner& owner = Channels[static_cast<size_t>(copy.channel)];
  return owner.handle == handle && owner.play == copy.play && Mix_Playing(copy.channel) != 0;
}

// Drops the copies that have ended or lost their channel.
void PruneCopies(int handle, Sound& sound) {
  std::erase_if(sound.copies, [&](const Copy& c) { return !CopySounds(handle, c); });
}

bool MusicSounds(int handle) { return MusicOwner == handle && Mix_PlayingMusic() != 0; }

int FreeChannel() {
  for (size_t ch = 0; ch < Channels.size(); ++ch) {
    if (Mix_Playing(static_cast<int>(ch)) == 0) return static_cast<int>(ch);
  }
  const int first = static_cast<int>(Channels.size());
  const int count = Mix_AllocateChannels(first + kChannelGrowth);
  Channels.resize(static_cast<size_t>(std::max(count, first)), ChannelOwner{});
  return count > first ? first : -1;
}

void StopCopies(int handle, Sound& sound) {
  for (const Copy& c : sound.copies) {
    if (CopySounds(handle, c)) Mix_HaltChannel(c.channel);
    ChannelOwner& owner = Channels[static_cast<size_t>(c.channel)];
    if (owner.handle == handle) owner = ChannelOwner{};
  }
  sound.copies.clear();
}

void Stop(int handle, Sound& sound) {
  if (Audio != AudioState::Open) return;
  if (sound.streamed) {
    if (MusicOwner == handle) {
      Mix_HaltMusic();
      MusicOwner = 0;
    }
  } else {
    StopCopies(handle, sound);
  }
}

void Free(int handle, Sound& sound) {
  Stop(handle, sound);
  if (sound.chunk != nullptr) Mix_FreeChunk(sound.chunk);
  if (sound.music != nullptr) Mix_FreeMusic(sound.music);
  sound.chunk = nullptr;
  sound.music = nullptr;
}

void FreeAll() {
  for (auto& [handle, sound] : Sounds) Free(handle, *sound);
  Sounds.clear();
}

bool ReadFile(const char* fileName, std::vector<unsigned char>& bytes) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool FileExists(const char* fileName) {
  std::ifstream in(fileName, std::ios::binary);
  return static_cast<bool>(in);
}

bool StartCopy(int handle, Sound& sound, int loops) {
  PruneCopies(handle, sound);
  int channel;
  if (static_cast<int>(sound.copies.size()) >= sound.buffers) {
    // Every buffer sounds: the oldest copy starts again from the top.
    channel = sound.copies.front().channel;
    sound.copies.erase(sound.copies.begin());
  } else {
    channel = FreeChannel();
    if (channel < 0) return false;
  }
  Mix_Volume(channel, MIX_MAX_VOLUME);
  if (Mix_PlayChannel(channel, sound.chunk, loops) < 0) {
    Channels[static_cast<size_t>(channel)] = ChannelOwner{};
    return false;
  }
  const std::uint64_t play = NextPlay++;
  Channels[static_cast<size_t>(channel)] = ChannelOwner{handle, play};
  sound.copies.push_back(Copy{channel, play});
  return true;
}

bool StartMusic(int handle, Sound& sound, int loops) {
  Mix_HaltMusic();  // never wait for a fade of the track before
  MusicOwner = 0;
  Mix_VolumeMusic(platform::MixerVolumeFor(sound.volume));
  if (Mix_PlayMusic(sound.music, loops) != 0) return false;
  MusicOwner = handle;
  return true;
}

}  // namespace

int platform::MixerVolumeFor(int volume) {
  // Hundredths of a decibel below full: 10000 is full, 8000 is -20 dB (a
  // tenth of the amplitude), so the effects sit below the music.
  volume = std::clamp(volume, 0, 10000);
  if (volume == 0) return 0;
  const double gain = std::pow(10.0, (volume - 10000) / 2000.0);
  return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}

int SelectMidiMode(int) { return 0; }  // the game plays no MIDI

int InitSoundMem(int) {
  FreeAll();
  OpenAudio();
  return 0;
}

int SetCreateSoundDataType(int soundDataType) {
  if (soundDataType != DX_SOUNDDATATYPE_MEMNOPRESS && soundDataType != DX_SOUNDDATATYPE_MEMPRESS)
    return -1;
  CreateType = soundDataType;
  return 0;
}

int LoadSoundMem(const char* fileName, int bufferNum, int) {
  if (fileName == nullptr) return -1;
  auto sound = std::make_unique<Sound>();
  sound->streamed = CreateType == DX_SOUNDDATATYPE_MEMPRESS;
  sound->buffers = std::max(bufferNum, 1);
  if (OpenAudio()) {
    if (sound->streamed) {
      if (!ReadFile(fileName, sound->compressed) || sound->compressed.empty()) return -1;
      SDL_RWops* rw = SDL_RWFromConstMem(sound->compressed.data(),
                                         static_cast<int>(sound->compressed.size()));
      if (rw == nullptr) return -1;
      sound->music = Mix_LoadMUS_RW(rw, 1);
      if (sound->music == nullptr) return -1;
    } else {
      sound->chunk = Mix_LoadWAV(fileName);
      if (sound->chunk == nullptr) return -1;
    }
  } else if (!FileExists(fileName)) {
    return -1;
  }
  const int handle = NextHandle++;
  Sounds[handle] = std::move(sound);
  return handle;
}

int SetVolumeSoundMem(int volumePal, int soundHandle) {
  Sound* sound = Find(soundHandle);
  if (sound == nullptr) return -1;
  sound->volume = std::clamp(volumePal, 0, 10000);
  if (sound->chunk != nullptr) Mix_VolumeChunk(sound->chunk, platform::MixerVolumeFor(sound->volume));
  if (sound->music != nullptr && MusicOwner == soundHandle)
    Mix_VolumeMusic(platform::MixerVolumeFor(sound->volume));
  return 0;
}

// The game always plays from the top; a play never resumes where a stop left off.
int PlaySoundMem(int soundHandle, int playType, int) {
  Sound* sound = Find(soundHandle);
  if (sound == nullptr || Audio != AudioState::Open) return -1;
  const bool loop = playType == DX_PLAYTYPE_LOOP;
  bool started;
  if (sound->streamed) {
    started = StartMusic(soundHandle, *sound, loop ? -1 : 0);
  } else {
    started = StartCopy(soundHandle, *sound, loop ? -1 : 0);
  }
  if (!started) return -1;
  PlayCounts[soundHandle] += 1;
  if (playType == DX_PLAYTYPE_NORMAL) {
    while (CheckSoundMem(soundHandle) == 1) SDL_Delay(1);
  }
  return 0;
}

int StopSoundMem(int soundHandle) {
  Sound* sound = Find(soundHandle);
  if (sound == nullptr) return -1;
  Stop(soundHandle, *sound);
  return 0;
}

int CheckSoundMem(int soundHandle) {
  Sound* sound = Find(soundHandle);
  if (sound == nullptr) return -1;
  if (Audio != AudioState::Open) return 0;
  if (sound->streamed) return MusicSounds(soundHandle) ? 1 : 0;
  PruneCopies(soundHandle, *sound);
  return sound->copies.empty() ? 0 : 1;
}

int DeleteSoundMem(int soundHandle, int) {
  auto it = Sounds.find(soundHandle);
  if (it == Sounds.end()) return -1;
  Free(soundHandle, *it->second);
  Sounds.erase(it);
  return 0;
}

namespace platform {

void ShutDownSound() {
  FreeAll();
  if (Audio == AudioState::Open) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  Channels.clear();
  MusicOwner = 0;
  Audio = AudioState::Closed;
}

void ResetSoundForTests() {
  ShutDownSound();
  if (TestDriver != nullptr) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  TestDriver = nullptr;
  CreateType = DX_SOUNDDATATYPE_MEMNOPRESS;
  PlayCounts.clear();
}

void UseAudioDriverForTests(const char* driver) { TestDriver = driver; }

int SoundCopiesPlaying(int handle) {
  Sound* sound = Find(handle);
  if (sound == nullptr || Audio != AudioState::Open) return 0;
  if (sound->streamed) return MusicSounds(handle) ? 1 : 0;
  PruneCopies(handle, *sound);
  return static_cast<int>(sound->copies.size());
}

}  // namespace platform

namespace platform_test {

// A driver name SDL does not know: the device never opens.
void UseNoAudioDevice() { platform::UseAudioDriverForTests("none-korven"); }

bool SoundIsPlaying(int handle) { return CheckSoundMem(handle) == 1; }

int SoundPlayCount(int handle) {
  auto it = PlayCounts.find(handle);
  return it == PlayCounts.end() ? 0 : it->second;
}

}  // namespace platform_test
