// State shared by the platform's own files (never included above platform/).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace platform {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

struct State {
  bool headless = false;
  bool virtualClock = false;
  bool rasterize = true;
  bool picturePixels = true;      // pictures loaded keep their pixels
  bool initialised = false;
  bool closed = false;            // the window was closed: for good
  bool windowed = false;          // ChangeWindowMode(TRUE) was called
  bool resizable = false;
  std::string title = "KORVEN";

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* targets[2] = {nullptr, nullptr};  // draw screen, last presented
  int drawTarget = 0;

  int blendMode = 0;              // 0 none, 1 alpha, 2 additive
  int blendParam = 255;
  uint8_t transR = 255, transG = 0, transB = 255;
  bool transSet = false;

  uint64_t virtualMicros = 1000000;  // starts above 17 ms so the first frame never waits
  uint64_t realStartTicks = 0;

  uint64_t drawCalls = 0;
  int presentedFrames = 0;
  int closeAfterFrames = 0;
  int messageBoxAnswer = 7;       // IDNO
  std::string lastMessageBoxCaption;
  std::function<void(int)> frameHook;
  std::set<std::string> refusedFiles;  // already named on standard error
};

State& S();

// Graphics internals used by the system calls.
bool CreateRenderTargets();
void DestroyAllGraphs();
void DestroyRenderTargets();

// Input internals.
void InitInput();
void ShutDownInput();
void HandleInputEvent(const SDL_Event& event);
void ResetScriptedInput();

// A picture or sound file that exists but is not loaded: says so once per
// file on standard error (which file and why); the load then fails as for a
// missing file.
void SayFileRefused(const std::string& file, const std::string& why);

uint64_t NowMicros();
// The same clock, read without moving the virtual one on.
uint64_t PeekMicros();

}  // namespace platform
