// Sound effects by number with per-effect cooldowns, and the music sets.
#pragma once

#include <cstdint>

void LoadSoundEffects();
void PlaySoundEffect(int id);   // 1..39; anything else does nothing
void TickSoundCooldowns();
const char* SoundEffectFile(int id);  // the table's file of effect 1..39, nullptr otherwise
int32_t SoundEffectVolume(int id);    // its volume on the 0..10000 scale, 0 otherwise
void LoadMusicSet(int set);     // 0..11
void PlayMusicSlot(int slot);   // 0 stage music, 1 WARNING jingle, 2 boss music

extern int32_t SoundHandles[40];         // platform handle of effect 1..39; 0 never loaded
extern int32_t SoundCooldownFrames[40];  // frames an effect rests after it played
extern int32_t SoundCooldowns[40];       // the running rest of each effect

extern int32_t MusicHandles[4];    // 0 stage music (or a screen's one track), 1 jingle, 2 boss, 3 unused
extern int32_t MusicSlotModes[4];  // 0 once, 1 loop, 2 once and not cut off, 3 finished
extern int32_t CurrentMusicSlot;   // the slot last started, -1 none
