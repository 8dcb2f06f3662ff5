// The replay checker's --script parser: any text is read or refused with the
// line at fault, and what it reads are runs the game can play.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "tools/replay/replay_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::pair<int64_t, int32_t>> runs;
  std::string error;
  if (!replaycheck::ParseInputScript(text, runs, error)) {
    if (error.rfind("line ", 0) != 0) fuzz::Finding("a refused script does not name its line");
    return 0;
  }
  int64_t frames = 0;
  for (const auto& [length, flags] : runs) {
    if (length < 0) fuzz::Finding("a run of negative length");
    if (flags < 0 || flags > 0x3F) fuzz::Finding("a run with flags outside 0..0x3f");
    frames = std::min(frames + std::min(length, int64_t{1} << 40), int64_t{1} << 40);
  }
  const replaycheck::InputScript input = replaycheck::ScriptedInput(std::move(runs));
  for (int64_t f : {int64_t{0}, int64_t{1}, frames / 2, frames - 1, frames}) {
    const int32_t flags = input(f);
    if (flags < 0 || flags > 0x3F) fuzz::Finding("the script gives flags outside 0..0x3f");
  }
  return 0;
}
