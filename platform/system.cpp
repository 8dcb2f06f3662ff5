// System, window, frame and message-box calls over SDL.
#include <SDL.h>
#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "platform/internal.h"
#include "platform/sound_internal.h"

namespace platform {

State& S() {
  static State state;
  return state;
}

namespace {

// The monotonic clock that clock_nanosleep waits on, in microseconds.
uint64_t MonotonicMicros() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000000ull + static_cast<uint64_t>(t.tv_nsec) / 1000ull;
}

}  // namespace

uint64_t NowMicros() {
  State& s = S();
  if (s.virtualClock) {
    // Every read moves virtual time on, so that waiting loops end; by 10
    // microseconds, so that a frame paced to 17 ms lasts 17 ms of it.
    s.virtualMicros += 10;
    return s.virtualMicros;
  }
  return PeekMicros();
}

void SayFileRefused(const std::string& file, const std::string& why) {
  if (!S().refusedFiles.insert(file).second) return;
  std::fprintf(stderr, "korven: %s is not loaded: %s\n", file.c_str(), why.c_str());
}

uint64_t PeekMicros() {
  const State& s = S();
  if (s.virtualClock) return s.virtualMicros;
  return MonotonicMicros() + s.realClockOffset;
}

namespace {

// Uploads the frame to the window's renderer and shows it scaled into the
// window, keeping its aspect.
void PresentToWindow() {
  State& s = S();
  SDL_Renderer* r = s.windowRenderer;
  if (!r || !s.screenTexture) return;
  SDL_UpdateTexture(s.screenTexture, nullptr, PresentedFrame(), ScreenWidth * 4);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_RenderClear(r);
  int ow = ScreenWidth, oh = ScreenHeight;
  SDL_GetRendererOutputSize(r, &ow, &oh);
  double scale = std::min(static_cast<double>(ow) / ScreenWidth,
                          static_cast<double>(oh) / ScreenHeight);
  SDL_Rect dst;
  dst.w = static_cast<int>(ScreenWidth * scale);
  dst.h = static_cast<int>(ScreenHeight * scale);
  dst.x = (ow - dst.w) / 2;
  dst.y = (oh - dst.h) / 2;
  SDL_RenderCopy(r, s.screenTexture, nullptr, &dst);
  SDL_RenderPresent(r);
}

// Whether the renderer is OpenGL drawn by the CPU (Mesa's llvmpipe and the
// like): SDL still calls it accelerated.
bool SoftwareGl(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int GlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(GlRenderer) : nullptr;
  if (!name) return false;
  const std::string n(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"})
    if (n.find(soft) != std::string::npos) return true;
  return false;
}

// Whether the machine has a graphics device OpenGL could draw with (a DRM
// node, or NVIDIA's own driver). Without one, Mesa's OpenGL is drawn by the CPU.
bool GraphicsDevicePresent() {
  std::error_code error;
  return std::filesystem::exists("/dev/dri", error) || std::filesystem::exists("/dev/nvidiactl", error);
}

// The window's renderer: SDL's choice, unless that is OpenGL drawn by the
// CPU. Measured in a window on Xvfb (llvmpipe), showing our finished frame
// through GL took 27-35 % of a core over all threads and 260 ms more to
// start; SDL's software renderer writing the window's own X framebuffer
// took 10 %, all of it the main thread's. Where there is no graphics device
// SDL's choice is not even tried: loading the GL to ask its name costs some
// 100 ms of start-up. A renderer named by the user (SDL_RENDER_DRIVER) is
// kept. Only the finished frame goes through it.
bool CreateWindowRenderer() {
  State& s = S();
  const bool userChoice = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (!userChoice && !GraphicsDevicePresent()) {
    s.windowRenderer = nullptr;
  } else {
    s.windowRenderer = SDL_CreateRenderer(s.window, -1, 0);
  }
  if (!userChoice && (!s.windowRenderer || SoftwareGl(s.windowRenderer))) {
    if (s.windowRenderer) SDL_DestroyRenderer(s.windowRenderer);
    // The window's framebuffer itself, not a texture of it drawn by GL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    s.windowRenderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!s.windowRenderer) s.windowRenderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (!s.windowRenderer) return false;
  s.screenTexture = SDL_CreateTexture(s.windowRenderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
  if (!s.screenTexture) return false;
  SDL_SetTextureBlendMode(s.screenTexture, SDL_BLENDMODE_NONE);
  return true;
}

void DestroyWindowRenderer() {
  State& s = S();
  if (s.screenTexture) SDL_DestroyTexture(s.screenTexture);
  if (s.windowRenderer) SDL_DestroyRenderer(s.windowRenderer);
  s.screenTexture = nullptr;
  s.windowRenderer = nullptr;
}

bool WindowMinimised() {
  State& s = S();
  return s.window && !s.headless && (SDL_GetWindowFlags(s.window) & SDL_WINDOW_MINIMIZED);
}

// Returns false once the window has been closed.
bool HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
      break;
    default:
      HandleInputEvent(e);
      break;
  }
  return true;
}

}  // namespace
}  // namespace platform

using platform::S;

int SetMainWindowText(const char* text) {
  S().title = text ? text : "";
  if (S().window) SDL_SetWindowTitle(S().window, S().title.c_str());
  return 0;
}

int ChangeWindowMode(int windowed) {
  S().windowed = windowed != 0;
  return 0;
}

int SetWindowSizeChangeEnableFlag(int enable, int) {
  S().resizable = enable != 0;
  return 0;
}

int SetOutApplicationLogValidFlag(int) { return 0; }  // the layer never writes a log

int DxLib_Init() {
  auto& s = S();
  if (s.initialised) return 0;
  if (s.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // The game decides what every key does: no quit on any key.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
  Uint32 flags = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
  if (SDL_Init(flags) != 0) return -1;
  // SDL works out the CPU's features when first asked, and not safely from
  // two threads at once; pictures decode on threads of their own, so it is
  // asked here first (a half-made answer once left the sound without its
  // sample converters).
  SDL_HasSSE2();
  SDL_SIMDGetAlignment();
  if (!s.headless) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);

  Uint32 windowFlags = SDL_WINDOW_HIDDEN;
  if (!s.headless) {
    if (s.windowed) {
      if (s.resizable) windowFlags |= SDL_WINDOW_RESIZABLE;
    } else {
      windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
  }
  s.window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              platform::ScreenWidth, platform::ScreenHeight, windowFlags);
  if (!s.window) {
    SDL_Quit();
    return -1;
  }
  if (!platform::CreateFrames() || (!s.headless && !platform::CreateWindowRenderer())) {
    platform::DestroyWindowRenderer();
    platform::DestroyFrames();
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
    SDL_Quit();
    return -1;
  }
  if (!s.headless) SDL_ShowWindow(s.window);
  // The kernel may otherwise let a timed sleep run 50 microseconds over.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  platform::InitInput();
  s.realStartTicks = SDL_GetTicks64();
  s.closed = false;
  s.initialised = true;
  return 0;
}

int DxLib_End() {
  auto& s = S();
  if (!s.initialised) return 0;
  platform::ShutDownSound();
  platform::DestroyAllGraphs();
  platform::ShutDownInput();
  platform::DestroyFrames();
  platform::DestroyWindowRenderer();
  if (s.window) SDL_DestroyWindow(s.window);
  s.window = nullptr;
  SDL_Quit();
  s.initialised = false;
  return 0;
}

int SetGraphMode(int, int, int, int) { return 0; }  // the screen is always 640 x 480

int ProcessMessage() {
  auto& s = S();
  if (s.closed || !s.initialised) return -1;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (!platform::HandleEvent(e)) {
      s.closed = true;
      return -1;
    }
  }
  // A minimised window pauses the game here until it comes back or closes.
  while (platform::WindowMinimised()) {
    if (SDL_WaitEventTimeout(&e, 100)) {
      if (!platform::HandleEvent(e)) {
        s.closed = true;
        return -1;
      }
    }
  }
  if (s.closeAfterFrames > 0 && s.presentedFrames >= s.closeAfterFrames) {
    s.closed = true;
    return -1;
  }
  return 0;
}

int GetNowCount() {
  return static_cast<int>((platform::NowMicros() / 1000ull) & 0x7FFFFFFFull);
}

long long GetNowHiPerformanceCount() { return static_cast<long long>(platform::NowMicros()); }

int WaitTimer(int milliseconds) {
  if (milliseconds <= 0) return 0;
  if (S().virtualClock) {
    S().virtualMicros += static_cast<uint64_t>(milliseconds) * 1000ull;
    return 0;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  return 0;
}

// A sleep to an absolute deadline on the monotonic clock, so that wake-ups
// late by the scheduler never add up, and the last stretch spun: the kernel
// wakes a sleeper some tens of microseconds late.
int WaitUntilHiPerformanceCount(long long deadline) {
  auto& s = S();
  if (s.virtualClock) {
    if (static_cast<long long>(s.virtualMicros) < deadline) s.virtualMicros = static_cast<uint64_t>(deadline);
    return 0;
  }
  constexpr long long Spin = 200;
  const long long wakeUp = deadline - Spin - static_cast<long long>(s.realClockOffset);
  if (wakeUp > static_cast<long long>(platform::MonotonicMicros())) {
    timespec t{};
    t.tv_sec = static_cast<time_t>(wakeUp / 1000000);
    t.tv_nsec = static_cast<long>(wakeUp % 1000000) * 1000;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
  }
  while (GetNowHiPerformanceCount() < deadline) {
  }
  return 0;
}

int ScreenFlip() {
  auto& s = S();
  if (!s.initialised) return -1;
  if (s.rasterize) platform::KeepPresentedFrame();
  if (!s.headless) platform::PresentToWindow();
  s.presentedFrames += 1;
  if (s.frameHook) s.frameHook(s.presentedFrames);
  return 0;
}

int SetDrawScreen(int) {
  auto& s = S();
  return s.initialised ? 0 : -1;  // there is one draw screen
}

int ClearDrawScreen() {
  auto& s = S();
  if (!s.initialised) return -1;
  // Nothing is drawn while rasterising is off, so there is nothing to clear
  // (a software clear would cost more than the whole frame of play).
  if (!s.rasterize) return 0;
  platform::ClearFrame();
  return 0;
}

int MessageBoxA(HWND, const char* text, const char* caption, UINT type) {
  auto& s = S();
  s.lastMessageBoxCaption = caption ? caption : "";
  if (s.headless || s.messageBoxScripted) return s.messageBoxAnswer;
  const bool yesNo = (type & 0xF) == MB_YESNO;
  SDL_MessageBoxButtonData buttons[2];
  int count = 0;
  if (yesNo) {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
    buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
    count = 2;
  } else {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                  IDOK, "OK"};
    count = 1;
  }
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_INFORMATION;
  data.window = nullptr;
  data.title = caption ? caption : "";
  data.message = text ? text : "";
  data.numbuttons = count;
  data.buttons = buttons;
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0) return yesNo ? IDNO : IDOK;
  return pressed;
}

// --- the test interface: system side -----------------------------------------------

namespace platform_test {

void UseHeadless(bool headless) { S().headless = headless; }
bool IsHeadless() { return S().headless; }
// Leaving the virtual clock, the real one goes on from where it stands when
// that is ahead, so that a frame paced on the virtual clock never waits
// hours of real time for its deadline. (The virtual clock itself is left as
// it is: its readings are part of what a test run reproduces.)
void UseVirtualClock(bool on) {
  auto& s = S();
  if (!on && s.virtualClock) {
    const uint64_t real = platform::MonotonicMicros() + s.realClockOffset;
    if (s.virtualMicros > real) s.realClockOffset += s.virtualMicros - real;
  }
  s.virtualClock = on;
}
void AdvanceClock(int milliseconds) { S().virtualMicros += static_cast<uint64_t>(milliseconds) * 1000ull; }
void SetRasterize(bool on) { S().rasterize = on; }
void KeepPicturePixels(bool on) { S().picturePixels = on; }
std::uint64_t DrawCallCount() { return S().drawCalls; }
void SetMessageBoxAnswer(int answer) {
  S().messageBoxAnswer = answer;
  S().messageBoxScripted = true;
}
std::string LastMessageBoxCaption() { return S().lastMessageBoxCaption; }
void CloseWindowAfterFrames(int frames) { S().closeAfterFrames = frames; }
void CloseWindowNow() { S().closed = true; }
void SetFrameHook(std::function<void(int)> hook) { S().frameHook = std::move(hook); }
int PresentedFrames() { return S().presentedFrames; }
std::string WindowRendererName() {
  SDL_RendererInfo info{};
  if (!S().windowRenderer || SDL_GetRendererInfo(S().windowRenderer, &info) != 0) return "";
  return info.name;
}

void Reset() {
  auto& s = S();
  if (s.initialised) DxLib_End();
  platform::ResetSoundForTests();
  platform::ResetScriptedInput();
  const bool headless = s.headless;
  s.closed = false;
  s.windowed = false;
  s.resizable = false;
  s.blendMode = 0;
  s.blendParam = 255;
  s.transSet = false;
  // (The virtual clock is never set back: the game takes its clock to be
  // monotonic, the frame pacing keeps the end of the last frame.)
  s.drawCalls = 0;
  s.ownDraws = 0;
  s.rasterizedDraws = 0;
  s.rasterize = true;
  s.presentedFrames = 0;
  s.closeAfterFrames = 0;
  s.messageBoxAnswer = IDNO;
  s.messageBoxScripted = false;
  s.frameHook = nullptr;
  s.picturePixels = true;
  s.rasterize = true;  // a run that switched drawing off leaves it off for no one
  s.sdlDrawingOnly = false;
  s.refusedFiles.clear();
  s.headless = headless;
}

}  // namespace platform_test
