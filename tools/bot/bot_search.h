// The player bot's search: it finds per-frame input that clears stages by
// looking ahead over the game's own code. Every candidate input is played by
// a fork() of the game (the copy-on-write memory is the snapshot); a stretch
// where every candidate is hit is searched again from an earlier frame,
// rebuilt by playing the input found so far from the game's start.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace bot {

struct Goal {
  int32_t difficulty = 1;  // 0 EASY .. 3 INSANE
  int32_t weapons = 0;     // main x 100 + sub x 10 + charge
  int32_t rotation = 0;
  int32_t stages = 7;      // the search ends once this many stages are passed
  // For the attract demo: keep to the open middle of the field and go for
  // the items, so that it is good to watch.
  bool showy = false;
  // Above 0: a stage-select practice game of this stage alone (with the
  // menu's rank, power and shield as they stand), for tuning the search on
  // one stage; nothing is recorded. stages must then name the same stage.
  int32_t practiceStage = 0;
};

struct Settings {
  int32_t jobs = 6;          // candidate processes running at a time
  uint32_t seed = 1;         // varies the search, never the game
  double timeLimit = 0;      // seconds; 0: none
  FILE* progress = stderr;   // progress lines; nullptr: quiet
};

struct StageRecord {
  int32_t stage = 0;
  int64_t frames = 0;   // frame-loop frames of the stage in the game found
  double seconds = 0;   // wall time from the first arrival in it to its end
  int32_t score = 0;
  int32_t lives = 0;
};

struct Outcome {
  bool found = false;
  std::vector<uint8_t> input;  // flags of every frame-loop frame of the game found
  std::vector<StageRecord> stages;
  int64_t simulatedFrames = 0;  // every frame played, by the candidates and the rebuilds
  int64_t candidates = 0;       // candidate processes forked
  double seconds = 0;
  int32_t attempts = 0;         // searches started (1 + the times it went back)
  int32_t hits = 0;             // hits the game found takes (shield or life)
};

// Searches from the game's start. The caller has started the game for
// forking (replaycheck::StartHeadlessGame(false, true)), and nothing of a
// game has run since: every search process is forked from that state.
Outcome Search(const Goal& goal, const Settings& settings);

// The input as "<frames> <flags>" runs, the checker's script format.
std::vector<std::pair<int64_t, int32_t>> InputRuns(const std::vector<uint8_t>& input);
std::string FormatScript(const std::vector<uint8_t>& input);

}  // namespace bot
