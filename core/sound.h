// Sound effects by number with per-effect cooldowns, and the music sets.
#pragma once

void LoadSoundEffects();
void PlaySoundEffect(int id);   // 1..39; anything else does nothing
void TickSoundCooldowns();
void LoadMusicSet(int set);     // 0..11
void PlayMusicSlot(int slot);   // 0 stage music, 1 WARNING jingle, 2 boss music
