/*
 * Drives a whole game without a player and gathers a result for each stage and for the run.
 * Recording, playback and demo all go through PlayGame, which keeps a Session on its stack, points
 * Current at it and installs observers that the game's loops call back. ObserveStep feeds input
 * and counts frames, and ObserveStageEnd turns those counts into a StageResult. The session and
 * the game's state are reached through globals, so games run one after another, inside a
 * StartHeadlessGame and ShutDownGame pair.
 */
#include "tools/replay/replay_check.h"

#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <system_error>

#include "core/globals.h"
#include "core/loops.h"
#include "core/replay.h"
#include "core/startup.h"
#include "core/state_hash.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"

namespace replaycheck {
namespace {

// The game being watched; the loops' observers are plain function pointers.
struct Session {
  const Options* options = nullptr;
  const InputScript* input = nullptr;  // set while recording
  GameRun run;
  int64_t frameInStage = 0;
  int32_t stageAtStart = 0;
  bool windowClosed = false;
};
// Set only while PlayGame runs, and points at its local Session. The observers use it without a
// null check.
Session* Current = nullptr;

void HoldFlags(int32_t flags) {
  const struct {
    int binding;
    int32_t flag;
  } keys[6] = {{KeyDown, ActionDown}, {KeyLeft, ActionLeft},   {KeyRight, ActionRight},
               {KeyUp, ActionUp},     {KeyShot, ActionShot}, {KeyCharge, ActionCharge}};
  // Writes all six keys on each call, so a key held in the last frame is released once its flag is
  // gone. Going through KeyBindings keeps this right when keys are rebound.
  for (const auto& k : keys) platform_test::SetKey(KeyBindings[k.binding], (flags & k.flag) != 0);
}

// Runs at fixed points of each frame. With stageFrames 300, frames 0 to 299 play normally and the
// start of frame 300 lifts StageEndCounter to 601; a counter already above 600 is left alone, so a
// stage that is ending is not set back.
void ObserveStep(FrameStep step) {
  Session& s = *Current;
  if (step == StepFrameStart) {
    // ObserveStageEnd zeroes the count, so zero marks a new stage. Stage is noted now so that the
    // result names the stage played even if Stage has moved on by its end.
    if (s.frameInStage == 0) {
      s.stageAtStart = Stage;
      if (s.options->onStageStart) s.options->onStageStart();
    }
    // Indexed by the frames of the whole game, so a script runs on across stages instead of
    // starting over.
    if (s.input) HoldFlags((*s.input)(s.run.frames));
    // Passing the stage the way the end of its tally does.
    if (s.options->stageFrames > 0 && s.frameInStage >= s.options->stageFrames &&
        StageEndCounter <= 600)
      StageEndCounter = 601;
  } else if (step == StepEndFrame) {
    s.frameInStage += 1;
    s.run.frames += 1;
    if (s.options->onFrame) s.options->onFrame(s.run.frames);
    // With maxFrames 1000 the key goes down at the end of the 1000th frame. HoldFlags does not
    // handle KeyReset, so the press lasts until ReleaseAll.
    if (s.run.frames >= s.options->maxFrames && !s.run.frameLimit) {
      // RESET is tested before every other way out of the frame loop.
      platform_test::SetKey(KeyBindings[KeyReset], true);
      s.run.frameLimit = true;
    }
  }
}

void ObserveStageEnd() {
  Session& s = *Current;
  StageResult r;
  r.stage = s.stageAtStart;
  r.frames = s.frameInStage;
  r.score = Score;
  r.lives = Player.hitPoints;
  r.hash = HashGameState();
  s.run.stages.push_back(r);
  s.frameInStage = 0;
  if (s.options->onStage && !s.options->onStage(r)) {
    s.run.stopped = true;
    Stage = 0;  // the stage loop ends here
  }
}

GameRun PlayGame(const Options& options, int32_t mode, const InputScript* input) {
  Session session;
  session.options = &options;
  session.input = input;
  // Must come before the observers are installed, since they dereference it at once.
  Current = &session;
  FrameStepObserver = ObserveStep;
  StageEndObserver = ObserveStageEnd;
  // Drops keys left from an earlier game, such as a RESET still held.
  platform_test::ReleaseAll();
  // A screen between stages (the intermission) that never ends would hold
  // the checker for good: past the frame limit and a margin, the window is
  // closed, which ends every loop of the game.
  const int presentedAtStart = platform_test::PresentedFrames();
  platform_test::SetFrameHook([presentedAtStart](int presented) {
    Session& s = *Current;
    if (!s.windowClosed && presented - presentedAtStart > s.options->maxFrames + 100000) {
      s.windowClosed = true;
      s.run.frameLimit = true;
      platform_test::CloseWindowNow();
    }
  });

  // What a pass of the outer loop and the title menu set before a game.
  TitleScreen = 0;
  HitCount = 0;
  AbortGame = 0;
  // Only mode 0 can become practice; playback and demo ignore practiceStage. Practice from stage 3
  // gets LastStage 6, from stage 7 it gets 7, and any other game gets 7.
  const bool practice = mode == 0 && options.practiceStage > 0;
  GameMode = practice ? 2 : mode;
  Difficulty = options.difficulty;
  Stage = practice ? options.practiceStage : 1;
  LastStage = practice && options.practiceStage < 7 ? 6 : 7;
  SetUpGame();
  RunStageLoop();

  GameRun& run = session.run;
  // Read before EndGame, so nothing it changes shows up in the result. The hash is that of the
  // last reported stage, or of the present state when no stage was reported.
  run.result = GameResult;
  run.score = Score;
  run.lives = Player.hitPoints;
  run.replayPosition = ReplayPosition;
  run.hash = run.stages.empty() ? HashGameState() : run.stages.back().hash;

  // The checker shows no end screens (they wait for a player): the game ends
  // as a closed window would end it, then the flag is put back.
  const int32_t abort = AbortGame;
  AbortGame = 1;
  EndGame();
  AbortGame = abort;

  // The hooks go before Current does, because they would follow a null pointer.
  platform_test::SetFrameHook(nullptr);
  FrameStepObserver = nullptr;
  StageEndObserver = nullptr;
  Current = nullptr;
  platform_test::ReleaseAll();
  return run;
}

}  // namespace

// The state is shared, so copies of the returned script extend and read the same flag list.
InputScript SeededRandomInput(uint32_t seed) {
  struct State {
    std::mt19937 generator;
    std::vector<int32_t> flags;
  };
  auto state = std::make_shared<State>();
  state->generator.seed(seed);
  // Extended on demand, so the flags of a frame depend on the seed alone.
  return [state](int64_t frame) -> int32_t {
    if (frame < 0) return 0;
    auto& g = state->generator;
    while (static_cast<int64_t>(state->flags.size()) <= frame) {
      // Each run takes three draws in a fixed order: length 1 to 40, direction and charge flags,
      // then SHOT with odds of about 8 in 10. Changing the order or number of draws changes the
      // script of every seed. Plain remainders are used since the standard distributions may
      // differ between libraries.
      const uint32_t hold = 1 + g() % 40;
      int32_t flags = static_cast<int32_t>(g() & (ActionDown | ActionLeft | ActionRight | ActionUp | ActionCharge));
      if (g() % 10 < 8) flags |= ActionShot;
      state->flags.insert(state->flags.end(), hold, flags);
    }
    return state->flags[static_cast<size_t>(frame)];
  };
}

InputScript ScriptedInput(std::vector<std::pair<int64_t, int32_t>> runs) {
  return [runs = std::move(runs)](int64_t frame) -> int32_t {
    if (frame < 0) return 0;
    // Takes off each run's length until the frame falls inside one. With runs (10, A) and (5, B),
    // frame 12 becomes 2 and gives B, while frame 15 is past the end and gives 0.
    for (const auto& [frames, flags] : runs) {
      if (frame < frames) return flags;
      frame -= frames;
    }
    return 0;
  };
}

// Appends to runs and stops at the first bad line, leaving the runs read before it in place.
bool ParseInputScript(const std::string& text, std::vector<std::pair<int64_t, int32_t>>& runs,
                      std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    long long frames = 0;
    int flags = 0;
    char rest = 0;
    // The last field catches trailing text: a good line yields exactly 2 fields, "30 1 x" yields
    // 3. The space before it skips a carriage return, so CRLF files pass.
    const int fields = std::sscanf(line.c_str(), " %lld %i %c", &frames, &flags, &rest);
    if (fields != 2 || frames < 0 || flags < 0 || flags > 0x3F) {
      error = "line " + std::to_string(number) + ": expected \"<frames> <flags 0..0x3f>\"";
      return false;
    }
    runs.emplace_back(frames, static_cast<int32_t>(flags));
  }
  return true;
}

TemporaryGameFolder::~TemporaryGameFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  // Leaves the folder before deleting it. The error code overloads keep the destructor from
  // throwing, and remove_all deletes the data link itself, not the folder it points to.
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

bool TemporaryGameFolder::Enter(const std::string& data) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "korven-replay-XXXXXX").string();
  if (ec || !mkdtemp(pattern.data())) return false;
  // Stored as soon as the folder exists, so the destructor removes it even if a later step fails.
  path_ = pattern;
  previous_ = fs::current_path(ec).string();
  if (!data.empty() && fs::is_directory(data, ec))
    fs::create_directory_symlink(fs::absolute(data, ec), fs::path(path_) / "data", ec);
  fs::current_path(path_, ec);
  return !ec;
}

// Relies on Linux's /proc. An empty result is what Enter takes as no data folder.
std::string DataBesideProgram() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : (exe.parent_path() / "data").string();
}

bool StartHeadlessGame(bool rasterize, bool forking) {
  platform_test::UseHeadless(true);
  platform_test::Reset();
  // Forking overrides the caller's rasterize.
  if (forking) {
    platform_test::UseNoAudioDevice();
    platform_test::KeepPicturePixels(false);
    rasterize = false;
  }
  platform_test::UseVirtualClock(true);
  // Nobody is there to answer a message box, so each gets No.
  platform_test::SetMessageBoxAnswer(IDNO);
  if (StartUp() != 0) return false;
  platform_test::SetRasterize(rasterize);
  return true;
}

void ShutDownGame() { ShutDown(); }

GameRun PlayReplay(const Options& options) { return PlayGame(options, 1, nullptr); }

GameRun PlayDemo(const Options& options) {
  Options demo = options;
  demo.difficulty = 1;
  return PlayGame(demo, 3, nullptr);
}

GameRun RecordGame(const Options& options, int32_t weapons, int32_t rotation,
                   const InputScript& input) {
  // Takes the decimal digits apart: 123 gives main 1, sub 2, charge 3.
  WeaponChoice.main = weapons / 100 % 10;
  WeaponChoice.sub = weapons / 10 % 10;
  WeaponChoice.charge = weapons % 10;
  WeaponChoice.rotation = rotation;
  return PlayGame(options, 0, &input);
}

GameRun RecordAndPlayBack(const Options& options, int32_t weapons, int32_t rotation,
                          const InputScript& input, const std::string& path, bool& saved) {
  // practiceStage is left at 0 too, so a normal game is recorded.
  Options quiet;
  quiet.difficulty = options.difficulty;
  quiet.stageFrames = options.stageFrames;
  quiet.maxFrames = options.maxFrames;
  RecordGame(quiet, weapons, rotation, input);
  // Loading the file back makes the playback test what was written to disk; a failed save skips
  // the load.
  saved = SaveReplayFile(path) && LoadReplayFile(path);
  if (!saved) return GameRun{};
  return PlayReplay(options);
}

std::string FormatStage(const StageResult& s) {
  char line[160];
  std::snprintf(line, sizeof line, "stage %" PRId32 " frames %" PRId64 " score %" PRId32
                " lives %" PRId32 " hash %016" PRIx64,
                s.stage, s.frames, s.score, s.lives, s.hash);
  return line;
}

std::string FormatEnd(const GameRun& run) {
  // The order matters: a cut-off run is named by its cut-off, whatever result holds.
  const char* how = run.frameLimit ? "frame-limit"
                    : run.stopped  ? "stopped"
                    : run.result == 1 ? "game-over"
                    : run.result == 2 ? "cleared"
                                      : "abandoned";
  char line[200];
  std::snprintf(line, sizeof line, "end %s stages %zu frames %" PRId64 " score %" PRId32
                " lives %" PRId32 " input %" PRId32 " hash %016" PRIx64,
                how, run.stages.size(), run.frames, run.score, run.lives, run.replayPosition,
                run.hash);
  return line;
}

std::vector<std::string> FormatRun(const GameRun& run) {
  std::vector<std::string> lines;
  for (const StageResult& s : run.stages) lines.push_back(FormatStage(s));
  lines.push_back(FormatEnd(run));
  return lines;
}

// Names must match exactly, and so must digits: "2" gives 2, "02" gives -1.
int32_t ParseDifficulty(const std::string& text) {
  for (int32_t d = 0; d < 4; ++d)
    if (text == DifficultyNames[d] || text == std::to_string(d)) return d;
  return -1;
}

bool ParseNumber(const char* text, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  // strtoll reports overflow only through errno and does not clear it, so an old error would
  // reject a good number. On failure out is left untouched.
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace replaycheck
