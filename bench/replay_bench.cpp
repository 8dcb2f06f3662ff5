// The replay checker's speed: a recorded game of every stage played back,
// with the drawing pass rasterised by the software renderer and with it
// counting its calls only. Reported as frames per second and as multiples
// of real time (the game runs at most 58.8 updates per second).
//
//   build/korven_bench [--stage-frames=N] [--seed=N] [benchmark options]
//
// Two games are recorded first, on random input of the seed: one through
// every stage, each cut after --stage-frames frames, and one left to end
// as the game ends it (the stages built so far, as far as the input gets).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/replay.h"
#include "platform/PlatformTest.h"
#include "tools/replay/replay_check.h"

namespace {

constexpr double RealTimeFramesPerSecond = 1000.0 / 17.0;

// A recorded game and how to play it back.
struct Game {
  replaycheck::Options options;
  std::vector<uint8_t> recording;
};

void PlayBack(benchmark::State& state, const Game& game, bool rasterize) {
  platform_test::SetRasterize(rasterize);
  int64_t frames = 0;
  uint64_t draws = 0;
  double seconds = 0;
  for (auto _ : state) {
    std::memcpy(ReplayBuffer, game.recording.data(), game.recording.size());
    const uint64_t before = platform_test::DrawCallCount();
    const auto start = std::chrono::steady_clock::now();
    const replaycheck::GameRun run = replaycheck::PlayReplay(game.options);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    draws += platform_test::DrawCallCount() - before;
    frames += run.frames;
    benchmark::DoNotOptimize(run.hash);
  }
  const double fps = seconds > 0 ? static_cast<double>(frames) / seconds : 0.0;
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["fps"] = fps;
  state.counters["x_real_time"] = fps / RealTimeFramesPerSecond;
  state.counters["draws_per_frame"] = frames ? static_cast<double>(draws) / static_cast<double>(frames) : 0.0;
}

Game Record(const replaycheck::Options& options, uint32_t seed) {
  Game game;
  game.options = options;
  const replaycheck::GameRun run =
      replaycheck::RecordGame(options, 0, 0, replaycheck::SeededRandomInput(seed));
  game.recording.assign(ReplayBuffer, ReplayBuffer + ReplayBufferSize);
  std::printf("recorded: %s\n", replaycheck::FormatEnd(run).c_str());
  return game;
}

// Takes our own options out of argv before the library sees them.
long long TakeOption(int& argc, char** argv, const char* name, long long fallback) {
  const size_t n = std::strlen(name);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=') {
      const long long v = std::atoll(argv[i] + n + 1);
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      return v;
    }
  }
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  // Until the stages end with their bosses, each is passed after this many frames.
  replaycheck::Options allStages;
  allStages.stageFrames = TakeOption(argc, argv, "--stage-frames", 4000);
  const auto seed = static_cast<uint32_t>(TakeOption(argc, argv, "--seed", 1));
  benchmark::Initialize(&argc, argv);

  replaycheck::TemporaryGameFolder folder;
  if (!folder.Enter(replaycheck::DataBesideProgram()) || !replaycheck::StartHeadlessGame(true)) {
    std::fprintf(stderr, "korven_bench: the game cannot start\n");
    return 1;
  }
  // Every stage, cut to the same length; and a game left to end on its own.
  static const Game all = Record(allStages, seed);
  static const Game natural = Record(replaycheck::Options{}, seed);
  for (const auto& [name, game] : {std::pair{"AllStages", &all}, std::pair{"AsPlayed", &natural}}) {
    const Game* g = game;
    benchmark::RegisterBenchmark((std::string(name) + "/Rasterised").c_str(),
                                 [g](benchmark::State& st) { PlayBack(st, *g, true); })
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark((std::string(name) + "/CountingDraws").c_str(),
                                 [g](benchmark::State& st) { PlayBack(st, *g, false); })
        ->Unit(benchmark::kMillisecond)->UseRealTime();
  }
  std::printf("%u cores\n", std::thread::hardware_concurrency());
  benchmark::AddCustomContext("cores", std::to_string(std::thread::hardware_concurrency()));
  benchmark::AddCustomContext("real_time_fps", "58.8");

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  replaycheck::ShutDownGame();
  return 0;
}
