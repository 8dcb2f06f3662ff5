// The game paced in real time in a real window (run it under Xvfb where there
// is no display): how much of a core its main thread and the whole process
// take on the title menu or in stage 1's boss fight, and the time from the
// screen-mode answer to the first frame shown.
//
//   build/korven_paced [--scene=title|boss] [--seconds=N]
//
// The boss fight is reached undrawn on the virtual clock (a pilot that fires,
// sweeps and is kept from harm), then played drawn and paced. SDL picks the
// window's renderer; SDL_RENDER_DRIVER=software chooses its software one.
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/globals.h"
#include "core/loops.h"
#include "core/random.h"
#include "core/startup.h"
#include "frontend/screens.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tools/replay/replay_check.h"

namespace {

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double CpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Sample {
  double wall = 0, thread = 0, process = 0;
  int frames = 0;
  static Sample Now(int frames) {
    return {Seconds(CLOCK_MONOTONIC), CpuSeconds(RUSAGE_THREAD), CpuSeconds(RUSAGE_SELF), frames};
  }
};

constexpr int WarmUpFrames = 60;
int MeasuredFrames = 600;
Sample First, Last;
bool Measuring = false;
double StartSeconds = 0, FirstFrameSeconds = 0;

// Counts presented frames from when Measuring is set; closes the window when done.
void OnFrame(int frame) {
  if (FirstFrameSeconds == 0) FirstFrameSeconds = Seconds(CLOCK_MONOTONIC);
  static int measuredFrom = -1;
  if (!Measuring) return;
  if (measuredFrom < 0) measuredFrom = frame;
  const int n = frame - measuredFrom;
  if (n == WarmUpFrames) First = Sample::Now(frame);
  if (n == WarmUpFrames + MeasuredFrames) {
    Last = Sample::Now(frame);
    platform_test::CloseWindowNow();
  }
}

// The pilot of the boss fight: fires, sweeps, kept from harm; undrawn and
// unpaced until the boss is up.
void ObserveBoss(FrameStep step) {
  static int64_t frames = 0;
  if (step != StepFrameStart) return;
  frames += 1;
  static constexpr int32_t Heights[4] = {-150, 0, 150, 0};
  const int32_t target = Heights[(frames / 180) % 4] * Px;
  platform_test::SetKey(KeyBindings[KeyShot], true);
  platform_test::SetKey(KeyBindings[KeyUp], Player.posY > target + 4 * Px);
  platform_test::SetKey(KeyBindings[KeyDown], Player.posY < target - 4 * Px);
  InvulnerableTimer = 2;
  if (!Measuring && BossStatus == 9) {
    platform_test::UseVirtualClock(false);
    platform_test::SetRasterize(true);
    ClearDrawScreen();
    Measuring = true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string scene = "title";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--scene=", 8) == 0) scene = argv[i] + 8;
    else if (std::strncmp(argv[i], "--seconds=", 10) == 0)
      MeasuredFrames = static_cast<int>(std::atof(argv[i] + 10) * 1000.0 / 17.0);
    else {
      std::fputs("usage: korven_paced [--scene=title|boss] [--seconds=N]\n", stderr);
      return 2;
    }
  }
  if (scene != "title" && scene != "boss") {
    std::fputs("korven_paced: the scene is title or boss\n", stderr);
    return 2;
  }
  replaycheck::TemporaryGameFolder folder;
  if (!folder.Enter(replaycheck::DataBesideProgram())) return 1;
  platform_test::SetMessageBoxAnswer(IDNO);  // a window
  platform_test::SetFrameHook(OnFrame);
  StartSeconds = Seconds(CLOCK_MONOTONIC);
  if (StartUp() != 0) {
    std::fputs("korven_paced: the game cannot start\n", stderr);
    return 1;
  }
  const std::string renderer = platform_test::WindowRendererName();

  if (scene == "title") {
    Measuring = true;
    RunTitleMenu();
  } else {
    platform_test::UseVirtualClock(true);
    platform_test::SetRasterize(false);
    FrameStepObserver = ObserveBoss;
    GameMode = 0;
    WeaponChoice = {0, 0, 0, 0};
    Difficulty = 1;
    Stage = 1;
    LastStage = 1;
    SetUpGame();
    Power = 120;
    SeedRandom(1);
    RunStageLoop();
    FrameStepObserver = nullptr;
  }
  if (Last.frames == 0) {
    std::fprintf(stderr, "korven_paced: the %s scene ended before %d frames were measured\n", scene.c_str(),
                 MeasuredFrames);
    return 1;
  }
  const double wall = Last.wall - First.wall;
  std::printf("korven_paced: %s, window renderer %s, %d frames in %.2f s (%.2f a second), "
              "main thread %.1f %% of a core, process %.1f %%, screen-mode answer to first frame %.0f ms\n",
              scene.c_str(), renderer.c_str(), Last.frames - First.frames, wall,
              (Last.frames - First.frames) / wall, 100.0 * (Last.thread - First.thread) / wall,
              100.0 * (Last.process - First.process) / wall, 1000.0 * (FirstFrameSeconds - StartSeconds));
  ShutDown();
  return 0;
}
