#include "core/replay.h"

#include <cstdio>
#include <cstring>

#include "core/globals.h"
#include "core/record_files.h"
#include "core/spawn.h"
#include "platform/WinApi.h"

// At program start the buffer holds "0000" and zeros; it is never cleared
// between games, so bytes a game does not write keep older content.
uint8_t ReplayBuffer[ReplayBufferSize] = {'0', '0', '0', '0'};
int32_t ReplayPosition = 32;

const char* const DifficultyNames[4] = {"easy", "normal", "hard", "insane"};

namespace {

bool ValidDifficulty(int32_t d) { return d >= 0 && d <= 3; }

// Entry names are joined to a folder to make a path, so a name may not leave it.
bool HasPathSeparator(const char* name) { return std::strpbrk(name, "/\\") != nullptr; }

}  // namespace

void RecordReplayByte(uint8_t value) {
  if (ReplayPosition >= 0 && ReplayPosition < ReplayBufferSize) ReplayBuffer[ReplayPosition] = value;
}

int32_t PlaybackReplayByte() {
  if (ReplayPosition < 0 || ReplayPosition >= ReplayBufferSize) return 0;
  return static_cast<int8_t>(ReplayBuffer[ReplayPosition]);
}

void SyncWeaponChoiceWithReplay() {
  int32_t* values[4] = {&WeaponChoice.main, &WeaponChoice.sub, &WeaponChoice.charge,
                        &WeaponChoice.rotation};
  for (int i = 0; i < 4; ++i) {
    ReplayPosition += 1;
    if (GameMode == 0) {
      RecordReplayByte(static_cast<uint8_t>((*values[i] & 0xff) % 255));
    } else if (GameMode == 1 || GameMode == 3) {
      const int32_t v = PlaybackReplayByte();
      // A foreign or short file can hold anything here; weapons outside 0..3
      // would index past the weapon tables, so they play as weapon 0, and the
      // rotation option is on only when the byte says exactly 1.
      if (i < 3) *values[i] = (v >= 0 && v <= 3) ? v : 0;
      else *values[i] = (v == 1) ? 1 : 0;
    }
  }
}

std::string ReplayFileName(int32_t difficulty, int32_t main, int32_t sub, int32_t charge,
                           int32_t score) {
  if (!ValidDifficulty(difficulty)) return {};
  const char* name = DifficultyNames[difficulty];
  char path[96];
  const int n = std::snprintf(path, sizeof path, "replay/%s/%s_%03d_%09d.rpy", name, name,
                              main * 100 + sub * 10 + charge, score);
  if (n < 0 || n >= static_cast<int>(sizeof path)) return {};
  return path;
}

std::string ReplayEntryPath(int32_t difficulty, const char* fileName) {
  if (!ValidDifficulty(difficulty) || fileName == nullptr) return {};
  char path[160];
  const int n = std::snprintf(path, sizeof path, "replay/%s/%s", DifficultyNames[difficulty], fileName);
  if (n < 0 || n >= static_cast<int>(sizeof path)) return {};
  return path;
}

bool SaveReplayFile(const std::string& path) {
  if (path.empty()) return false;
  return ReplaceFileAtomically(path, ReplayBuffer, sizeof ReplayBuffer);
}

bool SaveReplay() {
  return SaveReplayFile(ReplayFileName(Difficulty, WeaponChoice.main, WeaponChoice.sub,
                                       WeaponChoice.charge, Score));
}

bool LoadReplayFile(const std::string& path) {
  size_t got = 0;
  std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (f) {
    got = std::fread(ReplayBuffer, 1, sizeof ReplayBuffer, f);
    std::fclose(f);
  }
  // What the file does not supply reads as '0' (SHOT and CHARGE held).
  std::memset(ReplayBuffer + got, '0', sizeof ReplayBuffer - got);
  return f != nullptr;
}

int32_t ListReplayFiles(int32_t difficulty) {
  ReplayEntryList.FreeAll();
  if (!ValidDifficulty(difficulty)) return 0;
  char pattern[64];
  std::snprintf(pattern, sizeof pattern, "replay/%s/*.rpy", DifficultyNames[difficulty]);

  int32_t count = 0;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  do {
    const int length = lstrlenA(found.cFileName);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || length < 4 || length > 28 ||
        HasPathSeparator(found.cFileName))
      continue;
    AddReplayEntry(&ReplayEntryList, found.cFileName, count);
    count += 1;
  } while (count < MaxReplayEntries && FindNextFileA(search, &found));
  FindClose(search);
  return count;
}
