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
//
// On the virtual clock (tests and tools, which run unpaced) a sound lasts its
// length in virtual time: it reports playing until that much virtual time has
// passed since it started, whatever the mixer's own thread has got through.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "platform/internal.h"
#include "platform/sound_internal.h"

namespace {

enum class AudioState { Closed, Open, Failed };

constexpr std::uint64_t kNever = UINT64_MAX;  // a loop, or a length not known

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
  std::uint64_t lengthMicros = kNever;
  std::vector<Copy> copies;  // oldest first
};

struct ChannelOwner {
  int handle = 0;
  std::uint64_t play = 0;
  std::uint64_t endMicros = kNever;  // on the virtual clock: when the copy ends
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
std::uint64_t MusicEndMicros = kNever;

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

bool VirtualTime() { return platform::S().virtualClock; }

// When a play started now ends on the virtual clock (kNever: ask the mixer).
std::uint64_t EndOfPlay(const Sound& sound, int loops) {
  if (!VirtualTime() || loops != 0 || sound.lengthMicros == kNever) return kNever;
  return platform::PeekMicros() + sound.lengthMicros;
}

bool ChannelSounds(int channel) {
  const ChannelOwner& owner = Channels[static_cast<size_t>(channel)];
  if (VirtualTime() && owner.handle != 0 && owner.endMicros != kNever)
    return platform::PeekMicros() < owner.endMicros;
  return Mix_Playing(channel) != 0;
}

bool CopySounds(int handle, const Copy& copy) {
  const ChannelOwner& owner = Channels[static_cast<size_t>(copy.channel)];
  return owner.handle == handle && owner.play == copy.play && ChannelSounds(copy.channel);
}

// Drops the copies that have ended or lost their channel.
void PruneCopies(int handle, Sound& sound) {
  std::erase_if(sound.copies, [&](const Copy& c) { return !CopySounds(handle, c); });
}

bool MusicSounds(int handle) {
  if (MusicOwner != handle) return false;
  if (VirtualTime() && MusicEndMicros != kNever) return platform::PeekMicros() < MusicEndMicros;
  return Mix_PlayingMusic() != 0;
}

int FreeChannel() {
  for (size_t ch = 0; ch < Channels.size(); ++ch) {
    if (!ChannelSounds(static_cast<int>(ch))) return static_cast<int>(ch);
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

// Why the bytes of an effect file are not to be loaded, or empty when its
// RIFF header and its chunks up to the samples fit in the file. SDL makes the
// buffer a chunk declares before it reads it, so a few hundred bytes could
// ask for gigabytes.
std::string CheckWavHeader(const std::vector<unsigned char>& b) {
  const size_t n = b.size();
  auto u32 = [&b](size_t at) {
    return static_cast<std::uint64_t>(b[at]) | (static_cast<std::uint64_t>(b[at + 1]) << 8) |
           (static_cast<std::uint64_t>(b[at + 2]) << 16) | (static_cast<std::uint64_t>(b[at + 3]) << 24);
  };
  if (n < 12) return "shorter than a RIFF header (" + std::to_string(n) + " bytes)";
  if (std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return "not a RIFF WAVE file";
  bool format = false, samples = false;
  for (size_t at = 12; !(format && samples);) {
    if (n - at < 8) return format ? "cut short before its samples" : "cut short before its format";
    const bool isFormat = std::memcmp(b.data() + at, "fmt ", 4) == 0;
    const bool isData = std::memcmp(b.data() + at, "data", 4) == 0;
    const std::uint64_t size = u32(at + 4);
    const std::uint64_t left = n - at - 8;
    if (size > left) {
      return std::string(isFormat ? "its format" : isData ? "its sample data" : "a chunk") +
             " declares " + std::to_string(size) + " bytes, more than the " + std::to_string(left) +
             " left in the file";
    }
    if (isFormat && size < 16) return "its format is cut short";
    format = format || isFormat;
    samples = samples || isData;
    at += 8 + size + (size & 1);
    if (at > n) at = n;
  }
  return {};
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
  Channels[static_cast<size_t>(channel)] = ChannelOwner{handle, play, EndOfPlay(sound, loops)};
  sound.copies.push_back(Copy{channel, play});
  return true;
}

bool StartMusic(int handle, Sound& sound, int loops) {
  Mix_HaltMusic();  // never wait for a fade of the track before
  MusicOwner = 0;
  Mix_VolumeMusic(platform::MixerVolumeFor(sound.volume));
  if (Mix_PlayMusic(sound.music, loops) != 0) return false;
  MusicOwner = handle;
  MusicEndMicros = EndOfPlay(sound, loops);
  return true;
}

// How long a decoded effect lasts at the mixer's output rate.
std::uint64_t ChunkLengthMicros(const Mix_Chunk& chunk) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0)
    return kNever;
  const std::uint64_t frameBytes = static_cast<std::uint64_t>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  if (frameBytes == 0) return kNever;
  return chunk.alen / frameBytes * 1000000ull / static_cast<std::uint64_t>(frequency);
}

std::uint64_t MusicLengthMicros(Mix_Music* music) {
  const double seconds = Mix_MusicDuration(music);
  return seconds > 0 ? static_cast<std::uint64_t>(std::llround(seconds * 1e6)) : kNever;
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

// A file that cannot be loaded gives -1, as a missing one does; one that
// exists but is refused or does not decode is also named on standard error.
// The layer reads the file itself and hands the mixer bytes in memory, so no
// file is left open whatever the mixer makes of them.
int LoadSoundMem(const char* fileName, int bufferNum, int) {
  if (fileName == nullptr) return -1;
  auto sound = std::make_unique<Sound>();
  sound->streamed = CreateType == DX_SOUNDDATATYPE_MEMPRESS;
  sound->buffers = std::max(bufferNum, 1);
  std::vector<unsigned char> bytes;
  if (!ReadFile(fileName, bytes)) return -1;
  const std::string refused = sound->streamed ? (bytes.empty() ? "empty" : "") : CheckWavHeader(bytes);
  if (!refused.empty() || bytes.size() > INT32_MAX) {
    platform::SayFileRefused(fileName, refused.empty() ? "larger than 2 GB" : refused);
    return -1;
  }
  if (OpenAudio()) {
    if (sound->streamed) {
      sound->compressed = std::move(bytes);
      SDL_RWops* rw = SDL_RWFromConstMem(sound->compressed.data(),
                                         static_cast<int>(sound->compressed.size()));
      if (rw == nullptr) return -1;
      // The game's music is Ogg Vorbis: no other decoder sees a music file.
      sound->music = Mix_LoadMUSType_RW(rw, MUS_OGG, 1);
      if (sound->music == nullptr) {
        platform::SayFileRefused(fileName, Mix_GetError());
        return -1;
      }
      sound->lengthMicros = MusicLengthMicros(sound->music);
    } else {
      SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
      if (rw == nullptr) return -1;
      sound->chunk = Mix_LoadWAV_RW(rw, 0);
      SDL_RWclose(rw);
      if (sound->chunk == nullptr) {
        platform::SayFileRefused(fileName, Mix_GetError());
        return -1;
      }
      sound->lengthMicros = ChunkLengthMicros(*sound->chunk);
    }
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
    while (CheckSoundMem(soundHandle) == 1) {
      if (VirtualTime()) WaitTimer(1);  // moves the virtual clock on
      else SDL_Delay(1);
    }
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
  MusicEndMicros = kNever;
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
