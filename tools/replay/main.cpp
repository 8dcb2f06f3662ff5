// korven-replay: plays a replay file through the game's own code, headless
// and as fast as it goes, and prints one line per stage and a final line;
// compares them with a saved output, or records a game for tests.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/globals.h"
#include "core/replay.h"
#include "tools/replay/replay_check.h"

namespace fs = std::filesystem;
using namespace replaycheck;

namespace {

// Printed on standard output for --help, which exits 0, and appended to the message on standard
// error for an unknown option or a missing file, which exit 2.
const char Usage[] =
    "usage: korven-replay [options] FILE\n"
    "Plays the replay FILE headless and prints one line per stage (stage, frames,\n"
    "score, lives, state hash) and a final line.\n"
    "  --difficulty D    easy, normal, hard or insane (or 0..3); by default the name\n"
    "                    of the folder that holds FILE when it is one, else normal\n"
    "  --expect OUT      compare with a saved output; exit 1 at the first difference\n"
    "  --stage-frames N  pass every stage after N frames (default 0: stages end on\n"
    "                    their own); a playback needs the recording's value\n"
    "  --max-frames N    abandon the game after N frames (default 1000000)\n"
    "  --stages N        stop once stage N has ended (for a replay of stages 1 to N)\n"
    "  --no-draw         count the drawing calls but do not rasterise\n"
    "  --demo            play FILE as the title menu's attract demo plays it: on\n"
    "                    NORMAL, ending after stage 3\n"
    "  --events          also print to standard error the frame (counted from the\n"
    "                    game's start) of each stage's landmarks: stage, midboss,\n"
    "                    warning, boss, beaten, tally\n"
    "  --data DIR        the game's data folder (default: data/ beside this program)\n"
    "  --record          play a normal game on scripted or random input, save its\n"
    "                    replay as FILE and print what a playback of FILE prints\n"
    "    --seed N        random input from this seed (default 1)\n"
    "    --script S      input from file S: one \"<frames> <flags>\" run a line\n"
    "    --weapons MSC   main, sub and charge weapon types 0..3 (default 000)\n"
    "    --rotation R    the rotation option, 0 or 1 (default 0)\n"
    "Exit status: 0 played (and matched), 1 a difference, 2 a usage or file error.\n";

// Returns 2 so that callers can write "return Fail(...)" in one step, which keeps usage and file
// errors apart from status 1, a difference.
int Fail(const std::string& message) {
  std::fprintf(stderr, "korven-replay: %s\n", message.c_str());
  return 2;
}

// Binary mode keeps the bytes as stored, so any carriage returns are left for Lines to strip. When
// the file cannot be opened, text stays as it was.
bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  text = out.str();
  return true;
}

// Drops one trailing carriage return from each line and then skips empty lines, so a saved output
// compares the same with either line ending: "a\r\n\r\nb\n" gives "a" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string file, expectPath, scriptPath, dataPath;
  bool record = false, rasterize = true, events = false, demo = false;
  long long seed = 1, weapons = 0, rotation = 0;
  // A negative value means no difficulty was given; the folder's name is tried after parsing.
  int32_t difficulty = -1;
  int32_t lastStage = 7;

  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument and moves i past it, or gives nullptr at the end of the list. The
    // argument is not examined, so "--expect --demo" takes "--demo" as the file name.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    long long n = 0;
    const char* v = nullptr;
    if (a == "--help" || a == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    } else if (a == "--difficulty") {
      // The null test comes first in this and the other options, so a missing value fails before
      // it reaches a parser.
      if (!(v = value()) || (difficulty = ParseDifficulty(v)) < 0) return Fail("bad --difficulty");
    } else if (a == "--expect") {
      if (!(v = value())) return Fail("--expect needs a file");
      expectPath = v;
    } else if (a == "--stage-frames") {
      if (!(v = value()) || !ParseNumber(v, 0, 1000000000, n)) return Fail("bad --stage-frames");
      options.stageFrames = n;
    } else if (a == "--max-frames") {
      if (!(v = value()) || !ParseNumber(v, 1, 1000000000000, n)) return Fail("bad --max-frames");
      options.maxFrames = n;
    } else if (a == "--stages") {
      if (!(v = value()) || !ParseNumber(v, 1, 7, n)) return Fail("bad --stages (1..7)");
      lastStage = static_cast<int32_t>(n);
    } else if (a == "--no-draw") {
      rasterize = false;
    } else if (a == "--demo") {
      demo = true;
    } else if (a == "--events") {
      events = true;
    } else if (a == "--data") {
      if (!(v = value())) return Fail("--data needs a folder");
      dataPath = v;
    } else if (a == "--record") {
      record = true;
    } else if (a == "--seed") {
      // Parsed straight into seed; the upper bound is the largest 32-bit unsigned value, so the
      // later cast to uint32_t loses nothing.
      if (!(v = value()) || !ParseNumber(v, 0, 4294967295, seed)) return Fail("bad --seed");
    } else if (a == "--script") {
      if (!(v = value())) return Fail("--script needs a file");
      scriptPath = v;
    } else if (a == "--weapons") {
      // Exactly three characters, each 0 to 3, must be present before atoi runs. The three digits
      // then travel as one decimal number: "120" becomes 120 and "012" becomes 12.
      if (!(v = value()) || std::strlen(v) != 3 || std::strspn(v, "0123") != 3)
        return Fail("bad --weapons (three digits 0..3, main sub charge)");
      weapons = std::atoi(v);
    } else if (a == "--rotation") {
      if (!(v = value()) || !ParseNumber(v, 0, 1, rotation)) return Fail("bad --rotation");
    } else if (!a.empty() && a[0] == '-') {
      // Tested after the known options, so a replay whose name begins with a dash has to be given
      // with a folder, as in "./-name".
      return Fail("unknown option " + a + "\n" + Usage);
    } else if (file.empty()) {
      file = a;
    } else {
      return Fail("one replay file only");
    }
  }
  if (file.empty()) return Fail(std::string("no replay file\n") + Usage);
  if (demo && record) return Fail("--demo plays a file; it does not record");

  std::error_code ec;
  // Resolved before folder.Enter, so the path no longer depends on the current folder. It also
  // gives a bare file name a parent for the difficulty lookup: "a.rep" run from /r/hard yields
  // "hard".
  const fs::path replayPath = fs::absolute(file, ec);
  if (difficulty < 0) {
    difficulty = ParseDifficulty(replayPath.parent_path().filename().string());
    if (difficulty < 0) difficulty = 1;
  }
  options.difficulty = difficulty;

  std::vector<std::string> expected;
  // Follows the option and not the file's content, so an empty saved output still counts as a
  // comparison and differs at the first printed line.
  bool checking = !expectPath.empty();
  if (checking) {
    std::string text;
    // Read before folder.Enter, while a relative path still means the caller's folder; the script
    // below is read early for the same reason.
    if (!ReadText(expectPath, text)) return Fail("cannot read " + expectPath);
    expected = Lines(text);
  }
  InputScript input;
  if (record) {
    // A script takes precedence: when one is given, the seed is not used.
    if (!scriptPath.empty()) {
      std::string text, error;
      std::vector<std::pair<int64_t, int32_t>> runs;
      if (!ReadText(scriptPath, text)) return Fail("cannot read " + scriptPath);
      if (!ParseInputScript(text, runs, error)) return Fail(scriptPath + ": " + error);
      input = ScriptedInput(std::move(runs));
    } else {
      input = SeededRandomInput(static_cast<uint32_t>(seed));
    }
  } else if (!fs::is_regular_file(replayPath, ec)) {
    // Only a playback needs the file to exist beforehand; a recording creates it.
    return Fail("no replay file " + file);
  }

  const std::string data = dataPath.empty() ? DataBesideProgram() : fs::absolute(dataPath, ec).string();
  TemporaryGameFolder folder;
  if (!folder.Enter(data)) return Fail("cannot make a working folder");
  if (!record && !LoadReplayFile(replayPath.string())) return Fail("cannot read " + file);
  if (!StartHeadlessGame(rasterize)) return Fail("the platform cannot start");

  // Each line is printed and compared as soon as its stage ends.
  size_t line = 0;
  bool differs = false;
  // Prints every line, but reports only the first difference: once differs is set, later lines are
  // printed without being compared. The index line moves on with each compared line, so it ends at
  // the first expected line not yet used.
  auto compare = [&](const std::string& actual, const std::string& where) {
    std::printf("%s\n", actual.c_str());
    std::fflush(stdout);
    if (!checking || differs) return;
    if (line >= expected.size()) {
      std::fprintf(stderr, "korven-replay: %s differs: not in %s\n  actual:   %s\n", where.c_str(),
                   expectPath.c_str(), actual.c_str());
      differs = true;
    } else if (expected[line] != actual) {
      std::fprintf(stderr, "korven-replay: %s differs\n  expected: %s\n  actual:   %s\n",
                   where.c_str(), expected[line].c_str(), actual.c_str());
      differs = true;
    }
    ++line;
  };
  options.onStage = [&](const StageResult& s) {
    // Returning false stops the game, either after a difference or once lastStage has ended. With
    // --stages 3, stages 1 and 2 return true and stage 3 returns false.
    compare(FormatStage(s), "stage " + std::to_string(s.stage));
    // Past stage 7 the game ends by itself: only an earlier stage stops it.
    return !differs && (lastStage >= 7 || s.stage < lastStage);
  };

  // Landmarks of each stage, as they first show in a frame.
  struct {
    int32_t stage = 0;
    bool midBoss = false, warning = false, boss = false, beaten = false, tally = false;
  } seen;
  if (events) {
    // Holds seen by reference, so the flags persist from frame to frame; seen is a local of main
    // and outlives the run.
    options.onFrame = [&seen](int64_t frame) {
      auto report = [frame](const char* what) {
        std::fprintf(stderr, "event %s stage %d frame %lld\n", what, Stage, static_cast<long long>(frame));
      };
      if (Stage != seen.stage && Stage > 0) {
        // Clears every flag when the stage number changes, so each landmark can be reported once
        // more in the new stage.
        seen = {};
        seen.stage = Stage;
        report("stage");
      }
      if (!seen.midBoss && MidBossActive > 0) {
        report("midboss");
        seen.midBoss = true;
      }
      if (!seen.warning) {
        // Walks the linked list until the first popup of a matching kind; the break keeps several
        // such popups in one frame from giving several reports.
        for (const Popup* p = PopupList.head; p; p = p->next)
          if (p->kind >= 25 && p->kind <= 34) {
            report("warning");
            seen.warning = true;
            break;
          }
      }
      if (!seen.boss && BossStatus == 9) {
        report("boss");
        seen.boss = true;
      }
      if (!seen.beaten && BossStatus <= 0) {
        report("beaten");
        seen.beaten = true;
      }
      // The first value that reports is 201; the flag then silences the rest of the count.
      if (!seen.tally && StageEndCounter > 200) {
        report("tally");
        seen.tally = true;
      }
    };
  }

  // A recording prints what a playback of the file it saved prints.
  bool saved = true;
  // Only the recording path receives saved, so for a demo or a plain playback it stays true and
  // the check below passes.
  const GameRun run = record ? RecordAndPlayBack(options, static_cast<int32_t>(weapons),
                                                 static_cast<int32_t>(rotation), input,
                                                 replayPath.string(), saved)
                             : demo ? PlayDemo(options)
                                    : PlayReplay(options);
  // The game has already started by now, so it is shut down before returning, unlike in the
  // earlier failures.
  if (!saved) {
    ShutDownGame();
    return Fail("cannot save " + file);
  }
  // A game that ended early differs at the first stage it did not reach.
  std::string where = "the game's end";
  // Names the stage in the message. The search for a space starts at index 6, just past "stage ",
  // so "stage 5 1200" is cut to "stage 5". The size test must precede the indexing.
  if (checking && !differs && line < expected.size() && expected[line].rfind("stage ", 0) == 0)
    where = expected[line].substr(0, expected[line].find(' ', 6)) + " (the game ended before it)";
  compare(FormatEnd(run), where);
  // Reached with lines left over only if everything printed has matched, the final line included,
  // and the saved output still holds more.
  if (checking && !differs && line < expected.size()) {
    std::fprintf(stderr, "korven-replay: the game ended before %s\n  expected: %s\n",
                 expectPath.c_str(), expected[line].c_str());
    differs = true;
  }
  ShutDownGame();
  return differs ? 1 : 0;
}
