// Plays a game through the game's own loops, headless and unpaced, and
// reports each stage's end: the core of korven-replay, its tests and its
// benchmark.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace replaycheck {

// What a stage left behind when its frame loop ended.
struct StageResult {
  int32_t stage = 0;
  int64_t frames = 0;  // frames of its frame loop
  int32_t score = 0;
  int32_t lives = 0;
  uint64_t hash = 0;
};

struct GameRun {
  std::vector<StageResult> stages;
  int32_t result = 0;       // GameResult: 0 abandoned, 1 game over, 2 all stages cleared
  bool frameLimit = false;  // abandoned by Options::maxFrames
  bool stopped = false;     // stopped by Options::onStage
  int64_t frames = 0;       // frame-loop frames of the whole game
  int32_t score = 0;
  int32_t lives = 0;
  int32_t replayPosition = 0;  // the last replay byte written or read
  uint64_t hash = 0;           // the state when the last stage ended
};

struct Options {
  int32_t difficulty = 1;
  // Above 0: every stage is passed once it has run this many frames, as a
  // beaten boss would end it (for stages that cannot end on their own yet,
  // and for short test games). Playback must use the recording's value.
  int64_t stageFrames = 0;
  // The game is abandoned (as with RESET) once it has run this many frames.
  int64_t maxFrames = 1000000;
  // Above 0: RecordGame plays a stage-select practice game (GameMode 2,
  // nothing recorded) from this stage on, with MenuRank, MenuPower and
  // MenuShield as they stand; for the bot's tuning runs.
  int32_t practiceStage = 0;
  // Called at each stage's end; returning false abandons the game there.
  std::function<bool(const StageResult&)> onStage;
  // Called at the start of each stage's first frame, before anything of it runs.
  std::function<void()> onStageStart;
  // Called at the end of every frame of play with the frames the game has run.
  std::function<void(int64_t frame)> onFrame;
};

// The input of a recorded game: the action flags held in frame n of the
// game (counting frame-loop frames from 0).
using InputScript = std::function<int32_t(int64_t frame)>;
// Flags chosen by a generator of the given seed (not the game's own), each
// held for a while as a player would; SHOT is held most of the time.
InputScript SeededRandomInput(uint32_t seed);
// Runs of (frames, flags) in order; no input after the last run.
InputScript ScriptedInput(std::vector<std::pair<int64_t, int32_t>> runs);
// Reads runs from text: one "<frames> <flags>" pair a line ('#' starts a
// comment, flags in decimal or 0x hex). False on a malformed line.
bool ParseInputScript(const std::string& text, std::vector<std::pair<int64_t, int32_t>>& runs,
                      std::string& error);

// The game reads and writes its files relative to the working folder: the
// checker runs it in a temporary one (with the data folder linked in), so no
// record or binding of the player's is touched. Removed when it goes.
class TemporaryGameFolder {
 public:
  TemporaryGameFolder() = default;
  ~TemporaryGameFolder();
  TemporaryGameFolder(const TemporaryGameFolder&) = delete;
  TemporaryGameFolder& operator=(const TemporaryGameFolder&) = delete;
  // Makes the folder and enters it; data may be empty (no data folder).
  bool Enter(const std::string& data);

 private:
  std::string path_, previous_;
};
// The data/ folder beside the running program.
std::string DataBesideProgram();

// The program's start-up, headless, on the virtual clock; false when the
// platform cannot start. Drawing can be left out (draw calls still count).
// For a caller that forks the game (the bot): no audio device, so no sound
// thread whose locks a child could inherit held, and pictures without their
// pixels, so that every fork copies little; nothing is rasterised then. The
// game plays the same either way.
bool StartHeadlessGame(bool rasterize, bool forking = false);
void ShutDownGame();

// Plays the replay in the ReplayBuffer as a playback (GameMode 1).
GameRun PlayReplay(const Options& options);
// Plays it as the title menu's attract demo does (GameMode 3, NORMAL
// whatever options says): the game ends after stage 3.
GameRun PlayDemo(const Options& options);
// Plays a normal game (GameMode 0) on the scripted input, recording into the
// ReplayBuffer, with weapons main x 100 + sub x 10 + charge.
GameRun RecordGame(const Options& options, int32_t weapons, int32_t rotation,
                   const InputScript& input);
// Records as RecordGame does (without the observers of options), saves the
// replay as path and plays the saved file back with options: what a later
// playback of the file gives. A recorded stage's tally ends on a SHOT press,
// a playback's skips by itself, so the recording's own frame counts are not
// what the file reproduces. Sets saved to whether the file was written (and
// then read back); without it nothing is played back.
GameRun RecordAndPlayBack(const Options& options, int32_t weapons, int32_t rotation,
                          const InputScript& input, const std::string& path, bool& saved);

// The checker's output lines.
std::string FormatStage(const StageResult& stage);
std::string FormatEnd(const GameRun& run);
std::vector<std::string> FormatRun(const GameRun& run);

// The difficulty named ("easy".."insane" or 0..3), or -1.
int32_t ParseDifficulty(const std::string& text);

// A whole decimal number from lo to hi, the whole text and nothing else.
bool ParseNumber(const char* text, long long lo, long long hi, long long& out);

}  // namespace replaycheck
