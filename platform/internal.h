// State shared by the platform's own files (never included above platform/).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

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
  // Every frame is drawn in software into our own 640 x 480 buffer (frame):
  // by our own drawing where it gives SDL's pixels faster, by SDL's software
  // renderer over the same buffer for the rest. The window only shows it.
  SDL_Surface* frame = nullptr;
  SDL_Renderer* renderer = nullptr;  // the software renderer drawing into frame
  // Two buffers of 640 pixels a row: frame draws into one, the other holds
  // the last presented frame (frontBuffer).
  std::vector<uint32_t> frameBuffers[2];
  int frontBuffer = 1;
  bool sdlDrawingOnly = false;       // every draw through SDL's renderer (for comparisons)
  // A clear of the frame put off until something is drawn that does not
  // cover it: each row is already covered from its left edge up to
  // coveredTo[row] by opaque pictures drawn since.
  bool clearPending = false;
  int coveredTo[480] = {};
  SDL_Renderer* windowRenderer = nullptr;
  SDL_Texture* screenTexture = nullptr;  // the frame, uploaded to the window's renderer

  int blendMode = 0;              // 0 none, 1 alpha, 2 additive
  int blendParam = 255;
  uint8_t transR = 255, transG = 0, transB = 255;
  bool transSet = false;

  uint64_t virtualMicros = 1000000;  // starts above 17 ms so the first frame never waits
  uint64_t realClockOffset = 1000000;  // added to the monotonic clock
  uint64_t realStartTicks = 0;

  uint64_t drawCalls = 0;
  uint64_t rasterizedDraws = 0;
  uint64_t ownDraws = 0;  // of those, drawn by our own drawing
  int presentedFrames = 0;
  int closeAfterFrames = 0;
  int messageBoxAnswer = 7;       // IDNO
  bool messageBoxScripted = false;  // answered so with a window too
  std::string lastMessageBoxCaption;
  std::function<void(int)> frameHook;
  std::set<std::string> refusedFiles;  // already named on standard error
};

State& S();

// Graphics internals used by the system calls.
bool CreateFrames();
void DestroyFrames();
void DestroyAllGraphs();
// The frame drawn becomes the last presented one.
void KeepPresentedFrame();
const uint32_t* PresentedFrame();
// The draw screen cleared to black.
void ClearFrame();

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
