// The cost of a frame, stage by stage: each stage is played from its start
// through its boss and tally by a pilot that holds SHOT, sweeps up and down
// and is kept from harm, once with the drawing rasterised by the software
// renderer and once with it only counting its calls. Reported per stage as
// the median over the repetitions of the frame cost's p50, p99 and maximum,
// and as multiples of real time (the game runs at most 58.8 updates a second).
//
//   build/korven_bench [--stage-cap=N] [--draw-every=N] [--repetitions=N]
//                      [--stages=1234567] [--cpu-time]
//
// --draw-every=N rasterises only every N-th frame of the drawn runs (the
// others are left undrawn and not counted): a quicker sample of the same
// figures, which scripts/test.sh uses for its summary line. --cpu-time times
// each frame by the main thread's CPU clock instead of the wall clock, so that
// a machine shared with other work does not count its waits for a core.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

#include "core/globals.h"
#include "core/loops.h"
#include "core/random.h"
#include "core/state_hash.h"
#include "platform/PlatformTest.h"
#include "tools/replay/replay_check.h"

namespace {

constexpr double RealTimeFramesPerSecond = 1000.0 / 17.0;
using Clock = std::chrono::steady_clock;

struct Settings {
  int64_t stageCap = 20000;  // frames; a stage without an end yet stops here
  int drawEvery = 1;
  int repetitions = 3;
  std::string stages = "1234567";
  bool cpuTime = false;
};

// Microseconds on the clock chosen.
double NowMicros(const Settings& settings) {
  timespec t{};
  clock_gettime(settings.cpuTime ? CLOCK_THREAD_CPUTIME_ID : CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// One play of one stage.
struct StageRun {
  std::vector<double> frameMicros;  // the frames measured
  double seconds = 0;               // all of them
  int64_t frames = 0;               // every frame of the stage
  uint64_t hash = 0;
  bool ended = false;  // left for the next stage (not stopped by the cap)
};

struct Pilot {
  const Settings* settings = nullptr;
  int32_t stage = 0;
  bool drawn = false;
  int64_t frames = 0;
  double frameStart = 0;
  bool measuring = false;
  StageRun run;
};
Pilot* Current = nullptr;

// Fire all the time and sweep between the top, the centre and the bottom of
// the field, a steady climb or dive toward each in turn.
void Steer(int64_t frame) {
  static constexpr int32_t Heights[4] = {-150, 0, 150, 0};
  const int32_t target = Heights[(frame / 180) % 4] * Px;
  platform_test::SetKey(KeyBindings[KeyShot], true);
  platform_test::SetKey(KeyBindings[KeyUp], Player.posY > target + 4 * Px);
  platform_test::SetKey(KeyBindings[KeyDown], Player.posY < target - 4 * Px);
}

void Observe(FrameStep step) {
  Pilot& p = *Current;
  if (step == StepFrameStart) {
    if (p.frames >= p.settings->stageCap) {
      platform_test::SetKey(KeyBindings[KeyReset], true);
      p.measuring = false;
      return;
    }
    Steer(p.frames);
    InvulnerableTimer = 2;
    p.measuring = !p.drawn || p.frames % p.settings->drawEvery == 0;
    platform_test::SetRasterize(p.drawn && p.measuring);
    p.frameStart = NowMicros(*p.settings);
    return;
  }
  if (step == StepEndFrame) {
    if (p.measuring) {
      const double us = NowMicros(*p.settings) - p.frameStart;
      p.run.frameMicros.push_back(us);
      p.run.seconds += us / 1e6;
    }
    p.frames += 1;
  }
}

// One stage is played: the game is abandoned when its frame loop ends, the
// last stage's clear included, so no screen after it waits for a key.
void EndAfterOneStage() { AbortGame = 1; }

StageRun PlayStage(const Settings& settings, int32_t stage, bool drawn) {
  Pilot pilot;
  pilot.settings = &settings;
  pilot.stage = stage;
  pilot.drawn = drawn;
  Current = &pilot;
  FrameStepObserver = Observe;
  StageEndObserver = EndAfterOneStage;
  platform_test::ReleaseAll();
  GameMode = 0;
  WeaponChoice = {0, 0, 0, 0};
  Difficulty = 1;
  Stage = stage;
  LastStage = 7;
  SetUpGame();
  // As a player who has gathered every item of the stages before.
  Power = 120;
  SeedRandom(static_cast<uint32_t>(stage));
  RunStageLoop();
  FrameStepObserver = nullptr;
  StageEndObserver = nullptr;
  Current = nullptr;
  pilot.run.ended = pilot.frames < settings.stageCap;
  pilot.run.frames = pilot.frames;
  pilot.run.hash = HashGameState();
  platform_test::ReleaseAll();
  platform_test::SetRasterize(true);
  EndGame();
  AbortGame = 0;
  return pilot.run;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

double Median(std::vector<double> v) { return Percentile(std::move(v), 0.5); }

// The figures of one stage drawn or undrawn, each the median over the repetitions.
struct Figures {
  double p50 = 0, p99 = 0, max = 0, realTime = 0;
};

Figures Summarise(const std::vector<StageRun>& runs) {
  std::vector<double> p50, p99, max, realTime;
  for (const StageRun& r : runs) {
    p50.push_back(Percentile(r.frameMicros, 0.50));
    p99.push_back(Percentile(r.frameMicros, 0.99));
    max.push_back(Percentile(r.frameMicros, 1.0));
    const double fps = r.seconds > 0 ? static_cast<double>(r.frameMicros.size()) / r.seconds : 0;
    realTime.push_back(fps / RealTimeFramesPerSecond);
  }
  return {Median(p50), Median(p99), Median(max), Median(realTime)};
}

bool TakeOption(int argc, char** argv, const char* name, std::string& out) {
  const size_t n = std::strlen(name);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=') {
      out = argv[i] + n + 1;
      return true;
    }
  }
  return false;
}

const char Usage[] =
    "usage: korven_bench [--stage-cap=N] [--draw-every=N] [--repetitions=N] [--stages=1234567]\n"
    "                    [--cpu-time]\n";

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const char* known[] = {"--stage-cap=", "--draw-every=", "--repetitions=", "--stages="};
    bool ok = std::strcmp(argv[i], "--cpu-time") == 0;
    settings.cpuTime = settings.cpuTime || ok;
    for (const char* k : known) ok = ok || std::strncmp(argv[i], k, std::strlen(k)) == 0;
    if (!ok) {
      std::fputs(Usage, stderr);
      return 2;
    }
  }
  std::string v;
  if (TakeOption(argc, argv, "--stage-cap", v)) settings.stageCap = std::max(1LL, std::atoll(v.c_str()));
  if (TakeOption(argc, argv, "--draw-every", v)) settings.drawEvery = std::max(1, std::atoi(v.c_str()));
  if (TakeOption(argc, argv, "--repetitions", v)) settings.repetitions = std::max(1, std::atoi(v.c_str()));
  if (TakeOption(argc, argv, "--stages", v)) settings.stages = v;

  replaycheck::TemporaryGameFolder folder;
  const auto startUp = Clock::now();
  if (!folder.Enter(replaycheck::DataBesideProgram()) || !replaycheck::StartHeadlessGame(true)) {
    std::fprintf(stderr, "korven_bench: the game cannot start\n");
    return 1;
  }
  const double startUpMs = std::chrono::duration<double, std::milli>(Clock::now() - startUp).count();
  std::printf("korven_bench: %u cores, %d repetitions, every %s frame drawn, %s time, start-up %.0f ms\n",
              std::thread::hardware_concurrency(), settings.repetitions,
              settings.drawEvery == 1 ? "" : (std::to_string(settings.drawEvery) + "th").c_str(),
              settings.cpuTime ? "main-thread CPU" : "wall-clock", startUpMs);
  std::printf("%-5s %6s | %-29s | %-29s\n", "", "", "drawn (ms)", "not drawn (ms)");
  std::printf("%-5s %6s | %7s %7s %7s %6s | %7s %7s %7s %6s\n", "stage", "frames", "p50", "p99",
              "max", "x real", "p50", "p99", "max", "x real");

  double worstP99 = 0;
  int32_t worstStage = 0;
  double drawnSeconds = 0, undrawnSeconds = 0;
  int64_t drawnFrames = 0, undrawnFrames = 0;
  bool same = true;
  for (char c : settings.stages) {
    const int32_t stage = c - '0';
    if (stage < 1 || stage > 7) continue;
    std::vector<StageRun> drawn, undrawn;
    for (int r = 0; r < settings.repetitions; ++r) {
      drawn.push_back(PlayStage(settings, stage, true));
      undrawn.push_back(PlayStage(settings, stage, false));
      same = same && drawn.back().hash == undrawn.back().hash && drawn.back().frames == undrawn.back().frames;
    }
    for (const StageRun& r : drawn) {
      drawnSeconds += r.seconds;
      drawnFrames += static_cast<int64_t>(r.frameMicros.size());
    }
    for (const StageRun& r : undrawn) {
      undrawnSeconds += r.seconds;
      undrawnFrames += static_cast<int64_t>(r.frameMicros.size());
    }
    const Figures d = Summarise(drawn), u = Summarise(undrawn);
    std::printf("%-5d %6" PRId64 " | %7.3f %7.3f %7.3f %6.0f | %7.4f %7.4f %7.3f %6.0f%s\n", stage,
                drawn.front().frames, d.p50 / 1000, d.p99 / 1000, d.max / 1000, d.realTime,
                u.p50 / 1000, u.p99 / 1000, u.max / 1000, u.realTime,
                drawn.front().ended ? "" : "  (stopped at the cap)");
    std::fflush(stdout);
    if (d.p99 > worstP99) {
      worstP99 = d.p99;
      worstStage = stage;
    }
  }
  auto realTime = [](int64_t frames, double seconds) {
    return seconds > 0 ? static_cast<double>(frames) / seconds / RealTimeFramesPerSecond : 0.0;
  };
  std::printf("bench summary: worst drawn p99 %.3f ms (stage %d), all stages drawn %.1fx real time, "
              "not drawn %.0fx; drawn and undrawn plays %s\n",
              worstP99 / 1000, worstStage, realTime(drawnFrames, drawnSeconds),
              realTime(undrawnFrames, undrawnSeconds), same ? "the same" : "DIFFER");
  replaycheck::ShutDownGame();
  return same ? 0 : 1;
}
