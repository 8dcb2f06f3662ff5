// The replay buffer: one game's weapon choice and input bytes, in the layout
// of the replay file; saving, loading and listing the replay files.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t ReplayBufferSize = 216000;
extern uint8_t ReplayBuffer[ReplayBufferSize];
extern int32_t ReplayPosition;  // index of the last byte written or read

// Folder and file names of the four difficulties.
extern const char* const DifficultyNames[4];  // "easy", "normal", "hard", "insane"
// The attract demo's replay (played on NORMAL).
constexpr const char* DemoReplayPath = "option/mihon.rpy";
// The most entries a replay folder listing gives.
constexpr int32_t MaxReplayEntries = 1000;

// Stores a byte at ReplayPosition; a position past the buffer stores nothing.
void RecordReplayByte(uint8_t value);
// The byte at ReplayPosition as a signed byte; past the buffer, no input (0).
int32_t PlaybackReplayByte();

// At game set-up: records the weapon choice in normal play, takes it from the
// buffer in playback and demo.
void SyncWeaponChoiceWithReplay();

// "replay/<difficulty>/<difficulty>_<weapons>_<score>.rpy", weapons as
// main x 100 + sub x 10 + charge in three digits, the score in nine; empty
// for a difficulty outside 0..3.
std::string ReplayFileName(int32_t difficulty, int32_t main, int32_t sub, int32_t charge,
                           int32_t score);
// "replay/<difficulty>/<fileName>", the path of an entry of a folder listing;
// empty for a difficulty outside 0..3.
std::string ReplayEntryPath(int32_t difficulty, const char* fileName);

// Writes the whole buffer to path through a temporary file and a rename, so a
// crash or a full disk never leaves half a replay; false when nothing was saved.
bool SaveReplayFile(const std::string& path);
// Saves the game just played under its name (Difficulty, WeaponChoice, Score).
bool SaveReplay();
// Fills the buffer from the file; every byte the file does not supply (all
// of them when it cannot be read) becomes '0'. False when it could not be opened.
bool LoadReplayFile(const std::string& path);

// Refills the ReplayEntryList with the replay files of a difficulty's folder
// and returns their number (0..1000).
int32_t ListReplayFiles(int32_t difficulty);
