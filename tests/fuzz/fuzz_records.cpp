// Every record and binding reader on any content of one of its files: values
// outside their ranges never enter the game, and no other value changes.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/record_files.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The order is a contract with the seed corpus, whose first byte is an index into this list.
// Indexes 0 to 31 are the eight records times four difficulties, 32 is the rotation, 33 to 39 the
// keys, 40 and 41 the pads; clearMain at difficulty 2 is 3 * 4 + 2 = 14.
std::vector<std::string> FileNames() {
  std::vector<std::string> names;
  for (const char* record : {"score", "start", "clear", "clearMain", "clearSub", "clearCharge",
                             "clearSc", "clearDm"})
    for (int d = 0; d < 4; ++d) names.push_back("option/" + std::string(record) + std::to_string(d) + ".dat");
  names.push_back("option/rota.dat");
  for (int k = 0; k < 7; ++k) names.push_back("Option/confKey" + std::to_string(k) + ".dat");
  names.push_back("Option/confPad0.dat");
  names.push_back("Option/confPad1.dat");
  return names;
}

// Every value the readers may set, as one list, after putting in the
// start-up defaults (records 0, the built-in bindings, rotation 0).
std::vector<int64_t> Values() {
  std::vector<int64_t> v;
  for (int d = 0; d < 4; ++d) {
    const ClearRecord& r = ClearRecords[d];
    v.insert(v.end(), {HighScores[d], StageSelectLimit[d], r.clear, r.clearMain, r.clearSub,
                       r.clearCharge, r.clearSc, r.clearDm});
  }
  v.push_back(WeaponChoice.rotation);
  for (int32_t k : KeyBindings) v.push_back(k);
  for (int32_t p : PadBindings) v.push_back(p);
  return v;
}

// These values must themselves pass the range checks of the target, since whatever the input file
// does not set still holds them when the checks run.
void SetDefaults() {
  for (int d = 0; d < 4; ++d) {
    HighScores[d] = 0;
    StageSelectLimit[d] = 0;
    ClearRecords[d] = {};
  }
  WeaponChoice.rotation = 0;
  const int32_t keys[7] = {30, 17, 32, 31, 44, 45, 19};
  for (int i = 0; i < 7; ++i) KeyBindings[i] = keys[i];
  const int32_t pads[6] = {1, 3, 2, 0, 4, 6};
  for (int i = 0; i < 6; ++i) PadBindings[i] = pads[i];
}

// True for a number of up to four decimal digits that are each 0 or 1. 0 passes without entering
// the loop, 1010 passes, and 1200 fails when the loop reaches 12 and finds the digit 2.
bool DigitRecord(int64_t v) {
  if (v < 0 || v > 1111) return false;
  for (; v > 0; v /= 10)
    if (v % 10 > 1) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<std::string> names = FileNames();
  static bool ready = false;
  if (!ready) {
    // The folder change comes first, so that the record folders are made inside the scratch
    // folder; WriteInput creates no folders itself.
    fuzz::EnterScratchFolder();
    CreateRecordFolders();
    ready = true;
  }
  if (size == 0) return 0;
  // The first byte picks the file and the rest is its content. With 42 names, byte 33 gives the
  // first key file and byte 42 wraps round to index 0.
  const std::string& file = names[data[0] % names.size()];
  fuzz::WriteInput(file.c_str(), data + 1, size - 1);
  // The globals outlive a call, so they are reset before the snapshot; otherwise values read from
  // the previous input would count as the starting state.
  SetDefaults();
  const std::vector<int64_t> before = Values();
  ReadRecordFiles();
  ReadRotationFile();
  ReadBindingFiles();
  // Removed before the next input, which may pick another file; two files present at once could
  // change two values and raise a false finding.
  std::remove(file.c_str());

  for (int d = 0; d < 4; ++d) {
    const ClearRecord& r = ClearRecords[d];
    if (HighScores[d] < 0 || HighScores[d] > 99999999) fuzz::Finding("a high score out of range");
    if (StageSelectLimit[d] < 0 || StageSelectLimit[d] > 7) fuzz::Finding("a stage-select limit out of range");
    for (int16_t flag : {r.clear, r.clearSc, r.clearDm})
      if (flag != 0 && flag != 1) fuzz::Finding("a clear flag other than 0 or 1");
    for (int16_t digits : {r.clearMain, r.clearSub, r.clearCharge})
      if (!DigitRecord(digits)) fuzz::Finding("a weapon clear record with a digit other than 0 or 1");
    if (std::memcmp(&ClearRecordsAtStart[d], &r, sizeof r) != 0)
      fuzz::Finding("the records at start are not the records read");
  }
  if (WeaponChoice.rotation != 0 && WeaponChoice.rotation != 1) fuzz::Finding("a rotation other than 0 or 1");
  for (int32_t k : KeyBindings)
    if (k < 1 || k > 255) fuzz::Finding("a key binding outside 1..255");
  for (int32_t p : PadBindings)
    if (p < 0 || p > 15) fuzz::Finding("a pad binding outside 0..15");

  // Only the value of the file written may have changed.
  const std::vector<int64_t> after = Values();
  int changed = 0;
  // Both lists are built in the same order, so equal indexes mean the same value. A refused file,
  // or one holding the default, gives 0 changes.
  for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
  if (changed > 1) fuzz::Finding("one file changed more than one value");
  return 0;
}
