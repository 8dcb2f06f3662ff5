/*
 * Moves high scores, stage limits, clear records, the rotation setting and input bindings between
 * global variables and small text files. Each read goes through ReadNumberFile into a local, and a
 * range, flag or digit check decides whether the global changes; the rotation file instead turns
 * any number into 0 or 1. Each write goes through WriteNumber to ReplaceFileAtomically. All paths
 * are relative to the working directory, and no write creates a folder, so CreateRecordFolders has
 * to run before the first save.
 */
#include "core/record_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/globals.h"
#include "core/replay.h"

namespace {

// The difficulty number is glued to the name: "clearMain" with difficulty 2 gives
// option/clearMain2.dat.
std::string RecordPath(const char* name, int difficulty) {
  return "option/" + std::string(name) + std::to_string(difficulty) + ".dat";
}

// Each digit of a clear record is 0 or 1 (one per weapon type).
bool ValidDigitRecord(int64_t v) {
  // The upper bound limits the value to four digits, so the loop sees all of them. 1021 passes the
  // bound but fails at its second digit from the right, the 2.
  if (v < 0 || v > 1111) return false;
  for (int i = 0; i < 4; ++i, v /= 10)
    if (v % 10 > 1) return false;
  return true;
}

// The bounds are inclusive and have to fit in 32 bits, because the cast happens only after the
// check.
void ReadRanged(const std::string& path, int64_t lo, int64_t hi, int32_t& field) {
  int64_t v = 0;
  if (ReadNumberFile(path, v) && v >= lo && v <= hi) field = static_cast<int32_t>(v);
}

void ReadFlag(const std::string& path, int16_t& field) {
  int64_t v = 0;
  if (ReadNumberFile(path, v) && (v == 0 || v == 1)) field = static_cast<int16_t>(v);
}

// Leading zeros are lost in the file: a record with only type 1 set is stored as 100, which still
// passes the digit check.
void ReadDigits(const std::string& path, int16_t& field) {
  int64_t v = 0;
  if (ReadNumberFile(path, v) && ValidDigitRecord(v)) field = static_cast<int16_t>(v);
}

// Key files are stored in the order LEFT, RIGHT, UP, DOWN, SHOT, CHARGE, RESET.
const int KeyFileToBinding[7] = {KeyLeft, KeyRight, KeyUp, KeyDown, KeyShot, KeyCharge, KeyReset};

bool WriteNumber(const std::string& path, int64_t value, bool lineEnd) {
  std::string text = std::to_string(value);
  if (lineEnd) text += '\n';
  return ReplaceFileAtomically(path, text);
}

}  // namespace

bool ReadNumberFile(const std::string& path, int64_t& value) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // A failed extraction can store zero or a limit in its target, so the number lands in a local
  // first and value changes only on success.
  long long v = 0;
  if (!(in >> v)) return false;
  value = v;
  return true;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& contents) {
  return ReplaceFileAtomically(path, contents.data(), contents.size());
}

namespace {

// A rename lasts through a power cut only once the folder holding the name
// is synced too. A file system that cannot sync a folder has nothing to lose.
bool SyncFolderOf(const std::string& path) {
  // A bare file name has an empty parent path, for which the current folder is opened instead.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // The result, with its look at errno, is settled before close, which could change errno.
  const bool synced = fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  close(fd);
  return synced;
}

}  // namespace

bool ReplaceFileAtomically(const std::string& path, const void* data, size_t size) {
  // The temporary file sits in the same folder because rename replaces a file in one step only
  // within one file system.
  const std::string temp = path + ".tmp";
  {
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    // fflush must come first: it hands the buffered bytes to the system, and fsync can only sync
    // what has arrived there.
    const bool flushed = std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    // fclose stands first in the condition so that the file is closed whatever the earlier steps
    // returned.
    if (std::fclose(f) != 0 || !written || !flushed) {
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  // A false result from here differs from the earlier ones: the new contents are already in place
  // under path, but may not survive a power cut.
  return SyncFolderOf(path);
}

// Splits the record from the units digit upwards, sets one digit and rebuilds it. Record 100 with
// type 3 becomes the digits 0, 1, 0, 1, that is 101. A type outside 0 to 3 returns the record
// unchanged.
int16_t WithWeaponDigitSet(int16_t record, int type) {
  if (type < 0 || type > 3) return record;
  int digits[4];
  int v = record;
  for (int i = 3; i >= 0; --i, v /= 10) digits[i] = v % 10;
  digits[type] = 1;
  return static_cast<int16_t>(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3]);
}

void CreateRecordFolders() {
  std::error_code ec;
  std::filesystem::create_directories("option", ec);
  std::filesystem::create_directories("Option", ec);
  for (const char* d : DifficultyNames)
    std::filesystem::create_directories(std::string("replay/") + d, ec);
}

void ReadRecordFiles() {
  for (int d = 0; d < 4; ++d) {
    ReadRanged(RecordPath("score", d), 0, 99999999, HighScores[d]);
    ReadRanged(RecordPath("start", d), 0, 7, StageSelectLimit[d]);
    ClearRecord& r = ClearRecords[d];
    ReadFlag(RecordPath("clear", d), r.clear);
    ReadDigits(RecordPath("clearMain", d), r.clearMain);
    ReadDigits(RecordPath("clearSub", d), r.clearSub);
    ReadDigits(RecordPath("clearCharge", d), r.clearCharge);
    ReadFlag(RecordPath("clearSc", d), r.clearSc);
    ReadFlag(RecordPath("clearDm", d), r.clearDm);
    // The snapshot must follow the reads above, so that it holds the values as loaded, or the
    // previous ones where a file was rejected.
    ClearRecordsAtStart[d] = r;
  }
}

void ReadRotationFile() {
  int64_t v = 0;
  // Any number other than 1 counts as 0; only a file that gives no number keeps the current
  // setting.
  if (ReadNumberFile("option/rota.dat", v)) WeaponChoice.rotation = (v == 1) ? 1 : 0;
}

// The number in a key file's name is a position in KeyFileToBinding, not a binding index, so
// reading and writing must share that table.
void ReadBindingFiles() {
  for (int k = 0; k < 7; ++k)
    ReadRanged("Option/confKey" + std::to_string(k) + ".dat", 1, 255, KeyBindings[KeyFileToBinding[k]]);
  ReadRanged("Option/confPad0.dat", 0, 15, PadBindings[KeyShot]);
  ReadRanged("Option/confPad1.dat", 0, 15, PadBindings[KeyCharge]);
}

bool WriteBindingFiles() {
  // Results are joined with &= and not &&, so a failed file does not stop the remaining ones from
  // being written.
  bool ok = true;
  for (int k = 0; k < 7; ++k)
    ok &= WriteNumber("Option/confKey" + std::to_string(k) + ".dat", KeyBindings[KeyFileToBinding[k]], true);
  ok &= WriteNumber("Option/confPad0.dat", PadBindings[KeyShot], true);
  ok &= WriteNumber("Option/confPad1.dat", PadBindings[KeyCharge], true);
  return ok;
}

bool WriteHighScoreFile(int difficulty) {
  // Guards both the array index and the file name, so a bad difficulty creates no file.
  if (difficulty < 0 || difficulty > 3) return false;
  return WriteNumber(RecordPath("score", difficulty), HighScores[difficulty], false);
}

bool WriteStageSelectLimitFile(int difficulty) {
  if (difficulty < 0 || difficulty > 3) return false;
  return WriteNumber(RecordPath("start", difficulty), StageSelectLimit[difficulty], false);
}

bool WriteClearRecordFiles(int difficulty) {
  if (difficulty < 0 || difficulty > 3) return false;
  const ClearRecord& r = ClearRecords[difficulty];
  // The sixteen-bit records are written as unsigned values.
  auto u16 = [](int16_t v) { return static_cast<int64_t>(static_cast<uint16_t>(v)); };
  bool ok = true;
  ok &= WriteNumber(RecordPath("clear", difficulty), u16(r.clear), false);
  ok &= WriteNumber(RecordPath("clearMain", difficulty), u16(r.clearMain), false);
  ok &= WriteNumber(RecordPath("clearSub", difficulty), u16(r.clearSub), false);
  ok &= WriteNumber(RecordPath("clearCharge", difficulty), u16(r.clearCharge), false);
  ok &= WriteNumber(RecordPath("clearSc", difficulty), u16(r.clearSc), false);
  ok &= WriteNumber(RecordPath("clearDm", difficulty), u16(r.clearDm), false);
  return ok;
}

bool WriteRotationFile() {
  return WriteNumber("option/rota.dat", static_cast<uint16_t>(WeaponChoice.rotation), false);
}
