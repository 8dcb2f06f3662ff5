// Sound effects and music. Effects play by number and rest for a few frames
// afterwards, so a swarm of hits or shots in the same frames sounds once.
// Music comes in sets of up to three tracks: stage music, the WARNING jingle
// and the boss music; the jingle always finishes before the boss music.
#include "core/sound.h"

#include "platform/DxLib.h"

int32_t SoundHandles[40] = {};
int32_t SoundCooldownFrames[40] = {};
int32_t SoundCooldowns[40] = {};

int32_t MusicHandles[4] = {};
int32_t MusicSlotModes[4] = {};
int32_t CurrentMusicSlot = -1;

namespace {

struct SoundEffect {
  const char* file;
  int32_t volume;  // 0..10000
  int32_t cooldown;
};

const SoundEffect SoundEffectTable[40] = {
    {nullptr, 0, 0},  // id 0 is no effect
    {"data/hit.wav", 8700, 3},
    {"data/bak1.wav", 8600, 3},
    {"data/tekitama.wav", 8300, 3},
    {"data/tekitama2.wav", 8500, 3},
    {"data/bak2.wav", 8550, 3},
    {"data/bak3.wav", 8600, 3},
    {"data/cursol.wav", 8300, 3},
    {"data/jikishot_m1.wav", 8700, 3},
    {"data/jikishot_c3_2.wav", 8200, 3},
    {"data/charge.wav", 8500, 3},
    {"data/boss_laser.wav", 8500, 8},
    {"data/item_bonus.wav", 8500, 8},
    {"data/tekitama3.wav", 8400, 3},
    {"data/decide.wav", 8300, 3},
    {"data/maxim.wav", 8500, 3},
    {"data/baku4.wav", 8600, 3},
    {"data/baku5.wav", 8600, 3},
    {"data/jikishot_s1.wav", 8000, 3},
    {"data/jikishot_c3.wav", 8000, 3},
    {"data/jikishot_s2.wav", 8000, 3},
    {"data/jikishot_m2.wav", 8700, 3},
    {"data/jikishot_m3.wav", 8700, 3},
    {"data/jikishot_c2.wav", 8000, 3},
    {"data/jikishot_s3.wav", 8000, 4},
    {"data/jikishot_c1.wav", 8000, 4},
    {"data/jikishot_s2_2.wav", 8000, 3},
    {"data/power_up.wav", 8000, 3},
    {"data/extend.wav", 8800, 3},
    {"data/jikishot_m4.wav", 8700, 4},
    {"data/jikishot_s4.wav", 8700, 3},
    {"data/jikishot_c4.wav", 8700, 3},
    {"data/wincrash.wav", 8700, 3},
    {"data/new_beam.wav", 8700, 3},
    {"data/new_laser.wav", 8700, 10},
    {"data/new_laser2.wav", 9700, 10},
    {"data/new_gun.wav", 8700, 3},
    {"data/new_gun2.wav", 8700, 3},
    {"data/new_fire.wav", 8700, 3},
    {"data/new_mizu.wav", 8700, 3},
};

struct MusicSet {
  const char* tracks[3];  // slots 0..2; nullptr: the slot stays empty
  int32_t modes[4];
};

constexpr int kMusicSets = 12;

const MusicSet MusicSets[kMusicSets] = {
    {{"data/opdemo.ogg", nullptr, nullptr}, {0, 0, 0, 0}},
    {{"data/stage1.ogg", "data/warning.ogg", "data/boss1.ogg"}, {1, 2, 1, 0}},
    {{"data/stage2.ogg", "data/warning.ogg", "data/boss2.ogg"}, {1, 2, 1, 0}},
    {{"data/stage3.ogg", "data/warning.ogg", "data/boss3.ogg"}, {1, 2, 1, 0}},
    {{"data/stage4.ogg", "data/warning.ogg", "data/boss4.ogg"}, {1, 2, 1, 0}},
    {{"data/stage5.ogg", "data/warning.ogg", "data/boss5.ogg"}, {1, 2, 1, 0}},
    {{"data/stage6.ogg", "data/warning.ogg", "data/boss6.ogg"}, {1, 2, 1, 0}},
    // The last stage's music plays once; the boss music cuts in without a jingle.
    {{"data/stage7.ogg", "data/warning.ogg", "data/boss7.ogg"}, {0, 2, 1, 0}},
    {{"data/mdemo.ogg", nullptr, nullptr}, {0, 0, 0, 0}},
    {{"data/ending.ogg", nullptr, nullptr}, {0, 0, 0, 0}},
    {{"data/gameover.ogg", nullptr, nullptr}, {0, 0, 0, 0}},
    {{nullptr, nullptr, nullptr}, {0, 0, 0, 0}},  // silence once the boss is beaten
};

constexpr int32_t kModeLoop = 1;
constexpr int32_t kModeUninterruptible = 2;
constexpr int32_t kModeFinished = 3;

bool CurrentTrackPlaying() {
  return CurrentMusicSlot >= 0 && CheckSoundMem(MusicHandles[CurrentMusicSlot]) == 1;
}

}  // namespace

void LoadSoundEffects() {
  SetCreateSoundDataType(DX_SOUNDDATATYPE_MEMNOPRESS);
  for (int id = 1; id < 40; ++id) {
    const SoundEffect& effect = SoundEffectTable[id];
    // Three buffers: up to three copies of an effect sound at once.
    SoundHandles[id] = LoadSoundMem(effect.file, 3, -1);
    SetVolumeSoundMem(effect.volume, SoundHandles[id]);
    SoundCooldownFrames[id] = effect.cooldown;
  }
}

const char* SoundEffectFile(int id) { return id >= 1 && id <= 39 ? SoundEffectTable[id].file : nullptr; }

int32_t SoundEffectVolume(int id) { return id >= 1 && id <= 39 ? SoundEffectTable[id].volume : 0; }

void PlaySoundEffect(int id) {
  if (id < 1 || id > 39) return;
  if (SoundCooldowns[id] != 0) return;
  PlaySoundMem(SoundHandles[id], DX_PLAYTYPE_BACK, TRUE);
  SoundCooldowns[id] = SoundCooldownFrames[id];
}

void TickSoundCooldowns() {
  for (int32_t& c : SoundCooldowns) {
    if (c > 0) c -= 1;
  }
}

void LoadMusicSet(int set) {
  if (set < 0 || set >= kMusicSets) return;
  SetCreateSoundDataType(DX_SOUNDDATATYPE_MEMPRESS);
  if (CurrentTrackPlaying()) StopSoundMem(MusicHandles[CurrentMusicSlot]);
  for (int32_t& handle : MusicHandles) DeleteSoundMem(handle);
  const MusicSet& music = MusicSets[set];
  for (int slot = 0; slot < 4; ++slot) {
    const char* track = slot < 3 ? music.tracks[slot] : nullptr;
    if (track != nullptr) {
      MusicHandles[slot] = LoadSoundMem(track, 3, -1);
      SetVolumeSoundMem(10000, MusicHandles[slot]);
    } else {
      MusicHandles[slot] = -1;
    }
    MusicSlotModes[slot] = music.modes[slot];
  }
  CurrentMusicSlot = -1;
}

void PlayMusicSlot(int slot) {
  if (slot < 0 || slot > 3) return;
  if (MusicSlotModes[slot] > kModeUninterruptible) return;
  if (CurrentMusicSlot >= 0 && MusicSlotModes[CurrentMusicSlot] == kModeUninterruptible) {
    // The jingle is never cut off; once it has ended it is never heard again.
    if (CurrentTrackPlaying()) return;
    MusicSlotModes[CurrentMusicSlot] = kModeFinished;
  }
  if (slot == CurrentMusicSlot) return;
  if (CurrentTrackPlaying()) StopSoundMem(MusicHandles[CurrentMusicSlot]);
  PlaySoundMem(MusicHandles[slot], MusicSlotModes[slot] == kModeLoop ? DX_PLAYTYPE_LOOP : DX_PLAYTYPE_BACK,
               TRUE);
  CurrentMusicSlot = slot;
}
