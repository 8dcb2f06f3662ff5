// The replay loader and a short playback: any file loads (what it lacks
// reads as '0'), plays without fault through stage starts, and plays the
// same twice in one process.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/globals.h"
#include "core/replay.h"
#include "tests/fuzz/fuzz_support.h"
#include "tools/replay/replay_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartGameOnce();
  fuzz::WriteInput("replay.rpy", data, size);
  if (!LoadReplayFile("replay.rpy")) fuzz::Finding("a replay file that exists does not load");
  const size_t kept = size < sizeof ReplayBuffer ? size : sizeof ReplayBuffer;
  if (std::memcmp(ReplayBuffer, data, kept) != 0) fuzz::Finding("the loaded bytes differ from the file");
  for (size_t i = kept; i < sizeof ReplayBuffer && i < kept + 4096; ++i)
    if (ReplayBuffer[i] != '0') fuzz::Finding("a byte the file lacks is not '0'");
  const std::vector<uint8_t> loaded(ReplayBuffer, ReplayBuffer + sizeof ReplayBuffer);

  replaycheck::Options options;
  options.difficulty = size > 0 ? data[0] % 4 : 1;  // byte 0 carries nothing in the file
  options.stageFrames = 40;  // every stage is passed quickly, so stage starts are played too
  options.maxFrames = 300;
  options.onStageStart = [] { StageFrame = 149; };  // no intro: the file's bytes are read at once
  const std::vector<std::string> first = replaycheck::FormatRun(replaycheck::PlayReplay(options));
  std::memcpy(ReplayBuffer, loaded.data(), loaded.size());
  const std::vector<std::string> second = replaycheck::FormatRun(replaycheck::PlayReplay(options));
  if (first != second) fuzz::Finding("a replay played twice differs");
  return 0;
}
