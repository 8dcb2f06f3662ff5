// The record and binding files under option/ and Option/: one decimal number
// per file. A file that is missing, unreadable or out of its range leaves the
// value in memory as it was; every write replaces the file atomically.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

void CreateRecordFolders();   // option/, Option/ and replay/<difficulty>/ when missing
void ReadRecordFiles();       // high scores, stage-select limits, clear records
void ReadRotationFile();      // option/rota.dat into WeaponChoice.rotation
void ReadBindingFiles();      // Option/confKey0..6.dat, Option/confPad0..1.dat

bool WriteBindingFiles();
bool WriteHighScoreFile(int difficulty);
bool WriteStageSelectLimitFile(int difficulty);
bool WriteClearRecordFiles(int difficulty);
bool WriteRotationFile();

// A weapon clear record with the digit of weapon type 0..3 set to 1
// (thousands digit type 0 .. units digit type 3).
int16_t WithWeaponDigitSet(int16_t record, int type);

// Writes text to a temporary file beside path (path + ".tmp"), syncs it,
// renames it over path and syncs the folder, so that a crash, a full disk or
// a power cut never leaves a truncated file nor loses the new one. False
// when the new contents may not be on disk.
bool ReplaceFileAtomically(const std::string& path, const std::string& contents);
bool ReplaceFileAtomically(const std::string& path, const void* data, size_t size);
// One formatted extraction of an integer from the start of a file (leading
// white space skipped, the number ends where a digit cannot follow).
bool ReadNumberFile(const std::string& path, int64_t& value);
