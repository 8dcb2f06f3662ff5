// The platform's own interface for tests and tools (never used by the game):
// headless mode, a virtual clock, scripted input, and read-back of frames.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform_test {

// Call before DxLib_Init: SDL's dummy video and audio drivers, a software
// renderer, no window on screen. Must be set for every test run.
void UseHeadless(bool headless);
bool IsHeadless();

// Virtual clock: GetNowCount and GetNowHiPerformanceCount read it, every read
// advances it by 10 microseconds and WaitTimer by its wait, so pacing loops end
// at once without real waiting. Sounds last their length in it.
void UseVirtualClock(bool on);
void AdvanceClock(int milliseconds);

// Drawing can be switched off (every draw call is still counted); for benchmarks.
void SetRasterize(bool on);
// Every draw through SDL's own software renderer instead of the layer's
// quicker drawing of the same pixels: the reference the pictures are compared
// with. Left off by Reset.
void DrawOnlyThroughSdl(bool on);
// The draw calls rasterised, and of those the ones drawn by the layer's own
// drawing rather than SDL's.
std::uint64_t RasterizedDrawCount();
std::uint64_t OwnDrawCount();
// Pictures loaded from now on keep only their size, not their pixels, for a
// tool that never rasterises and forks the game: its memory, which every
// fork copies the page tables of, stays small. Such pictures draw nothing
// should rasterising be switched on. Reset keeps pixels again.
void KeepPicturePixels(bool on);
std::uint64_t DrawCallCount();

// Scripted input, used instead of the devices while headless.
void SetKey(int dikCode, bool down);
void SetPad(int mask);
void ReleaseAll();

// Answer the next MessageBoxA calls return while headless (IDNO by default);
// once set, also with a window (for tools that run the game in one).
void SetMessageBoxAnswer(int answer);
// The caption and text of the last message box asked.
std::string LastMessageBoxCaption();

// The window reports a close (ProcessMessage -1) once this many frames have
// been presented; 0 or below: never.
void CloseWindowAfterFrames(int frames);
void CloseWindowNow();

// Called at every ScreenFlip with the number of frames presented so far
// (1 for the first); tests set keys or inspect the game here.
void SetFrameHook(std::function<void(int frame)> hook);

int PresentedFrames();
// The name of the renderer that shows frames in the window ("" when headless).
std::string WindowRendererName();

// The 640 x 480 pixels of the last presented frame, 0xRRGGBB per pixel, row by row.
std::vector<std::uint32_t> LastFramePixels();
// The current (not yet presented) draw screen.
std::vector<std::uint32_t> DrawScreenPixels();
// Writes the last presented frame as a PNG file; false on failure.
bool SaveLastFramePng(const std::string& path);

// No audio device: every sound call then runs in the silent mode. For a tool
// that fork()s the game, whose children must not share a sound thread's
// locks. Call after Reset (which forgets it) and before the first sound call.
void UseNoAudioDevice();

// Sound introspection: whether a handle sounds now, and how often it was started.
bool SoundIsPlaying(int handle);
int SoundPlayCount(int handle);

// Drops all platform state (handles, input, close request, the no-draw mode)
// so the next DxLib_Init starts fresh; handle numbers still never repeat, and
// the virtual clock runs on from where it stands, as a real clock would.
void Reset();

}  // namespace platform_test
