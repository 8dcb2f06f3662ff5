// korven-bot: searches for the input of a game that clears the stages asked
// for, saves it as an ordinary replay and prints what korven-replay prints
// for that file; its progress goes to standard error.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/globals.h"
#include "core/replay.h"
#include "tools/bot/bot_search.h"
#include "tools/replay/replay_check.h"

namespace fs = std::filesystem;
using namespace replaycheck;

namespace {

// Command-line options become one Goal and one Settings, and bot::Search turns these into
// per-frame flags. Those flags then drive the game here: RecordGame plays them, the replay is
// saved and loaded again, and the loaded replay is played back and printed. The exit status for a
// recorded game rests on that last playback, not on the search's own result. The order matters:
// paths are resolved before the working folder is entered, and the game is started and the menu
// globals set before the search forks it. A practice search ends before the recording.
const char Usage[] =
    "usage: korven-bot [options] FILE\n"
    "Searches, by look-ahead over the game's own code, for the input of a normal\n"
    "game that passes the stages asked for, and saves it as the replay FILE. Prints\n"
    "the lines korven-replay prints for FILE (standard output) and its progress\n"
    "(standard error).\n"
    "  --difficulty D    easy, normal, hard or insane (or 0..3; default normal)\n"
    "  --weapons MSC     main, sub and charge weapon types 0..3 (default 000)\n"
    "  --rotation R      the rotation option, 0 or 1 (default 0)\n"
    "  --stages N        pass stages 1 to N (default 7: the whole game)\n"
    "  --demo            the attract demo: NORMAL, stages 1 to 3, played to be\n"
    "                    watched (the open middle of the field, the items); prints\n"
    "                    what korven-replay --demo prints\n"
    "  --practice N      search stage N alone in a stage-select game (power 120,\n"
    "                    rank 80, no shield), to tune the search; saves no replay\n"
    "  --jobs N          candidate processes at a time, 1..64 (default 6)\n"
    "  --seed N          varies the search, never the game (default 1)\n"
    "  --time-limit S    give up after S seconds (default: never)\n"
    "  --script-out F    also write the input found as a korven-replay --script file\n"
    "  --data DIR        the game's data folder (default: data/ beside this program)\n"
    "  --quiet           no progress lines\n"
    "Exit status: 0 found (and played back as found), 1 not found, 2 a usage or\n"
    "file error.\n";

// Returns the exit status for usage and file errors, so that main can report and leave in one
// statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "korven-bot: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bot::Goal goal;
  bot::Settings settings;
  std::string file, scriptPath, dataPath;
  bool quiet = false, demo = false;
  long long n = 0;

  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read a value as an option.
    // At the end of the line it gives nullptr and leaves i alone; each caller tests for that
    // before parsing.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--help" || a == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    } else if (a == "--difficulty") {
      if (!(v = value()) || (goal.difficulty = ParseDifficulty(v)) < 0) return Fail("bad --difficulty");
    } else if (a == "--weapons") {
      // Exactly three characters, all of them 0 to 3, so the atoi below can neither fail nor
      // overflow.
      if (!(v = value()) || std::strlen(v) != 3 || std::strspn(v, "0123") != 3)
        return Fail("bad --weapons (three digits 0..3, main sub charge)");
      // Read as decimal even with leading zeros: "012" gives 12, which is main 0, sub 1, charge 2.
      goal.weapons = std::atoi(v);
    } else if (a == "--rotation") {
      if (!(v = value()) || !ParseNumber(v, 0, 1, n)) return Fail("bad --rotation");
      goal.rotation = static_cast<int32_t>(n);
    } else if (a == "--stages") {
      if (!(v = value()) || !ParseNumber(v, 1, 7, n)) return Fail("bad --stages (1..7)");
      goal.stages = static_cast<int32_t>(n);
    } else if (a == "--practice") {
      if (!(v = value()) || !ParseNumber(v, 1, 7, n)) return Fail("bad --practice (1..7)");
      goal.practiceStage = static_cast<int32_t>(n);
    } else if (a == "--demo") {
      demo = true;
    } else if (a == "--jobs") {
      if (!(v = value()) || !ParseNumber(v, 1, 64, n)) return Fail("bad --jobs (1..64)");
      settings.jobs = static_cast<int32_t>(n);
    } else if (a == "--seed") {
      // The upper bound is the largest uint32_t, so the cast below loses nothing.
      if (!(v = value()) || !ParseNumber(v, 0, 4294967295, n)) return Fail("bad --seed");
      settings.seed = static_cast<uint32_t>(n);
    } else if (a == "--time-limit") {
      // Starts at 1 because a timeLimit of 0 means no limit.
      if (!(v = value()) || !ParseNumber(v, 1, 100000000, n)) return Fail("bad --time-limit");
      settings.timeLimit = static_cast<double>(n);
    } else if (a == "--script-out") {
      if (!(v = value())) return Fail("--script-out needs a file");
      scriptPath = v;
    } else if (a == "--data") {
      if (!(v = value())) return Fail("--data needs a folder");
      dataPath = v;
    } else if (a == "--quiet") {
      quiet = true;
    } else if (!a.empty() && a[0] == '-') {
      // Every unmatched argument with a leading dash ends here, so a replay file of such a name
      // has to be given as ./-name.
      return Fail("unknown option " + a + "\n" + Usage);
    } else if (file.empty()) {
      file = a;
    } else {
      return Fail("one replay file only");
    }
  }
  // Only a practice search can do without a file, as it returns before anything is saved.
  if (file.empty() && goal.practiceStage == 0) return Fail(std::string("no replay file\n") + Usage);
  if (goal.practiceStage > 0) goal.stages = goal.practiceStage;
  // Applied after the loop, so these values win over --difficulty and --stages wherever they
  // stood; weapons and rotation stay as given.
  if (demo) {
    goal.difficulty = 1;
    goal.stages = 3;
    goal.showy = true;
  }
  if (quiet) settings.progress = nullptr;

  // Resolved before folder.Enter, so that relative names still refer to the folder the program was
  // started from.
  std::error_code ec;
  const std::string replayPath = fs::absolute(file, ec).string();
  const std::string scriptOut = scriptPath.empty() ? std::string() : fs::absolute(scriptPath, ec).string();
  const std::string data = dataPath.empty() ? DataBesideProgram() : fs::absolute(dataPath, ec).string();
  TemporaryGameFolder folder;
  if (!folder.Enter(data)) return Fail("cannot make a working folder");
  // Undrawn, silent and small: the search forks the game.
  if (!StartHeadlessGame(false, true)) return Fail("the platform cannot start");
  // Set before Search because forked processes start from a copy of this memory; a later change
  // would not reach them. The practice game takes its rank, power and shield from here.
  MenuRank = 40;
  MenuPower = 8;
  MenuShield = 0;

  const bot::Outcome found = bot::Search(goal, settings);
  // For example, 2,500,000 frames in 50 seconds print as 2.5 M and 50000 frames/s; the test on
  // seconds avoids a division by zero.
  std::fprintf(stderr, "bot: %s after %.1f s: %d attempts, %lld candidates, %.1f M frames played (%.0f frames/s)\n",
               found.found ? "found" : "not found", found.seconds, found.attempts,
               static_cast<long long>(found.candidates), static_cast<double>(found.simulatedFrames) / 1e6,
               found.seconds > 0 ? static_cast<double>(found.simulatedFrames) / found.seconds : 0.0);
  // Comes before the test of found, so stage records from a failed search are printed too.
  for (const bot::StageRecord& s : found.stages)
    std::fprintf(stderr, "bot: stage %d: %lld frames, searched in %.1f s, score %d, lives %d\n", s.stage,
                 static_cast<long long>(s.frames), s.seconds, s.score, s.lives);
  if (!found.found || goal.practiceStage > 0) {
    ShutDownGame();
    return found.found ? 0 : 1;
  }

  if (!scriptOut.empty()) {
    std::ofstream out(scriptOut, std::ios::binary | std::ios::trunc);
    // The weapons are written digit by digit to keep leading zeros: 12 gives 0, 1 and 2, the three
    // digits --weapons insists on.
    out << "# korven-bot --difficulty " << DifficultyNames[goal.difficulty] << " --weapons "
        << goal.weapons / 100 << goal.weapons / 10 % 10 << goal.weapons % 10 << " --rotation "
        << goal.rotation << " --stages " << goal.stages << (demo ? " --demo" : "") << " --seed "
        << settings.seed << "\n"
        << bot::FormatScript(found.input);
    if (!out) return Fail("cannot write " + scriptPath);
  }

  // Recorded again from the input found, to the goal and no further, saved,
  // and the saved file played back as korven-replay plays it (with --demo
  // for the demo, with --stages N for stages 1 to N).
  Options record;
  record.difficulty = goal.difficulty;
  // The run goes on while this returns true. With a goal of 3, stages 1 and 2 continue and the end
  // of stage 3 stops it; with 7 the game runs to its own end.
  if (goal.stages < 7) record.onStage = [&goal](const StageResult& s) { return s.stage < goal.stages; };
  // What the game found costs the robot, for its note: hits (each takes a
  // shield point, or a life once the shield is gone) and lives lost.
  int32_t lastLives = -1, livesLost = 0;
  // The -1 makes the first frame only set the baseline. Falls are added up and rises just move the
  // baseline: 3, 2, 3, 1 counts 1 + 2 = 3 lives lost.
  record.onFrame = [&](int64_t) {
    if (lastLives >= 0 && Player.hitPoints < lastLives) livesLost += lastLives - Player.hitPoints;
    lastLives = Player.hitPoints;
  };
  RecordGame(record, goal.weapons, goal.rotation, ScriptedInput(bot::InputRuns(found.input)));
  // Printed before the playback, which runs the game again.
  std::fprintf(stderr, "bot: the game found takes %d hits and loses %d lives\n", HitCount, livesLost);
  // Loading is tried only after a successful save, so that the playback tests the file rather than
  // the recording in memory.
  if (!SaveReplayFile(replayPath) || !LoadReplayFile(replayPath)) {
    ShutDownGame();
    return Fail("cannot save " + file);
  }
  Options playback;
  playback.difficulty = goal.difficulty;
  // The demo gets no stage callback: its check below wants a run that ended by itself, not a
  // stopped one.
  if (!demo && goal.stages < 7)
    playback.onStage = [&goal](const StageResult& s) { return s.stage < goal.stages; };
  const GameRun run = demo ? PlayDemo(playback) : PlayReplay(playback);
  for (const std::string& line : FormatRun(run)) std::printf("%s\n", line.c_str());
  ShutDownGame();

  // The playback must pass the stages the search passed.
  const auto passedAll = [&run](int32_t stages) {
    // An extra stage fails as well as a missing one, and equal sizes keep the index below in
    // range.
    if (static_cast<int32_t>(run.stages.size()) != stages) return false;
    for (int32_t i = 0; i < stages; ++i)
      if (run.stages[static_cast<size_t>(i)].stage != i + 1 || run.stages[static_cast<size_t>(i)].lives <= 0)
        return false;
    return true;
  };
  // The demo must end with result 0 within the frame limit, a full game is judged by its result
  // alone, and a shorter goal must have been stopped by the callback after its last stage.
  const bool passed = demo              ? run.result == 0 && !run.frameLimit && passedAll(3)
                      : goal.stages == 7 ? run.result == 2
                                         : run.stopped && passedAll(goal.stages);
  // The replay file stays on disk in this case; only the message and the status tell of the
  // mismatch.
  if (!passed) {
    std::fprintf(stderr, "korven-bot: the saved replay does not play back as found\n");
    return 1;
  }
  return 0;
}
