// System, window, frame and message-box calls over SDL.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

uint64_t NowMicros() {
  State& s = S();
  if (s.virtualClock) {
    // Every read moves virtual time on, so that waiting loops end; by 10
    // microseconds, so that a frame paced to 17 ms lasts 17 ms of it.
    s.virtualMicros += 10;
    return s.virtualMicros;
  }
  return (SDL_GetPerformanceCounter() * 1000000ull) / SDL_GetPerformanceFrequency() + 1000000ull;
}

void SayFileRefused(const std::string& file, const std::string& why) {
  if (!S().refusedFiles.insert(file).second) return;
  std::fprintf(stderr, "korven: %s is not loaded: %s\n", file.c_str(), why.c_str());
}

uint64_t PeekMicros() {
  const State& s = S();
  if (s.virtualClock) return s.virtualMicros;
  return (SDL_GetPerformanceCounter() * 1000000ull) / SDL_GetPerformanceFrequency() + 1000000ull;
}

namespace {

void PresentToWindow(SDL_Texture* frame) {
  State& s = S();
  SDL_SetRenderTarget(s.renderer, nullptr);
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
  SDL_RenderClear(s.renderer);
  int ow = ScreenWidth, oh = ScreenHeight;
  SDL_GetRendererOutputSize(s.renderer, &ow, &oh);
  // Scale the 640 x 480 picture into the window, keeping its aspect.
  double scale = std::min(static_cast<double>(ow) / ScreenWidth,
                          static_cast<double>(oh) / ScreenHeight);
  SDL_Rect dst;
  dst.w = static_cast<int>(ScreenWidth * scale);
  dst.h = static_cast<int>(ScreenHeight * scale);
  dst.x = (ow - dst.w) / 2;
  dst.y = (oh - dst.h) / 2;
  SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(s.renderer, frame, nullptr, &dst);
  SDL_RenderPresent(s.renderer);
  SDL_SetRenderTarget(s.renderer, s.targets[s.drawTarget]);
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
  Uint32 rendererFlags = SDL_RENDERER_TARGETTEXTURE;
  if (s.headless) rendererFlags |= SDL_RENDERER_SOFTWARE;
  s.renderer = SDL_CreateRenderer(s.window, -1, rendererFlags);
  if (!s.renderer && !s.headless)
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!s.renderer || !platform::CreateRenderTargets()) {
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    SDL_DestroyWindow(s.window);
    s.renderer = nullptr;
    s.window = nullptr;
    SDL_Quit();
    return -1;
  }
  if (!s.headless) SDL_ShowWindow(s.window);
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
  platform::DestroyRenderTargets();
  platform::ShutDownInput();
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  s.renderer = nullptr;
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

int ScreenFlip() {
  auto& s = S();
  if (!s.initialised) return -1;
  SDL_Texture* frame = s.targets[s.drawTarget];
  s.drawTarget ^= 1;
  if (!s.headless) platform::PresentToWindow(frame);
  else SDL_SetRenderTarget(s.renderer, s.targets[s.drawTarget]);
  s.presentedFrames += 1;
  if (s.frameHook) s.frameHook(s.presentedFrames);
  return 0;
}

int SetDrawScreen(int) {
  auto& s = S();
  if (!s.initialised) return -1;
  SDL_SetRenderTarget(s.renderer, s.targets[s.drawTarget]);
  return 0;
}

int ClearDrawScreen() {
  auto& s = S();
  if (!s.initialised) return -1;
  // Nothing is drawn while rasterising is off, so there is nothing to clear
  // (a software clear would cost more than the whole frame of play).
  if (!s.rasterize) return 0;
  SDL_SetRenderTarget(s.renderer, s.targets[s.drawTarget]);
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  return 0;
}

int MessageBoxA(HWND, const char* text, const char* caption, UINT type) {
  auto& s = S();
  s.lastMessageBoxCaption = caption ? caption : "";
  if (s.headless) return s.messageBoxAnswer;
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
void UseVirtualClock(bool on) { S().virtualClock = on; }
void AdvanceClock(int milliseconds) { S().virtualMicros += static_cast<uint64_t>(milliseconds) * 1000ull; }
void SetRasterize(bool on) { S().rasterize = on; }
void KeepPicturePixels(bool on) { S().picturePixels = on; }
std::uint64_t DrawCallCount() { return S().drawCalls; }
void SetMessageBoxAnswer(int answer) { S().messageBoxAnswer = answer; }
std::string LastMessageBoxCaption() { return S().lastMessageBoxCaption; }
void CloseWindowAfterFrames(int frames) { S().closeAfterFrames = frames; }
void CloseWindowNow() { S().closed = true; }
void SetFrameHook(std::function<void(int)> hook) { S().frameHook = std::move(hook); }
int PresentedFrames() { return S().presentedFrames; }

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
  s.rasterize = true;
  s.presentedFrames = 0;
  s.closeAfterFrames = 0;
  s.messageBoxAnswer = IDNO;
  s.frameHook = nullptr;
  s.picturePixels = true;
  s.rasterize = true;  // a run that switched drawing off leaves it off for no one
  s.refusedFiles.clear();
  s.headless = headless;
}

}  // namespace platform_test
