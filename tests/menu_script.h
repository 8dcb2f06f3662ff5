// Scripted keys for driving the front-end screens frame by frame, and
// reference drawings to compare their frames with.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/test_support.h"

namespace menutest {

// The default bindings and the keys the menus know by themselves.
constexpr int KeyZ = 44;  // SHOT
constexpr int KeyR = 19;  // RESET
constexpr int Up = KEY_INPUT_UP;
constexpr int Down = KEY_INPUT_DOWN;
constexpr int Left = KEY_INPUT_LEFT;
constexpr int Right = KEY_INPUT_RIGHT;
constexpr int Escape = KEY_INPUT_ESCAPE;

// Steps in script frames, counted from the frame hook's install. A key set
// at script frame t is seen by the screen's input of frame t + 1 (and by
// the key tests after frame t's frame end).
class KeyScript {
 public:
  // A press: held for one frame, then released for three (so the sound
  // cooldowns never swallow the next press's sound).
  KeyScript& Tap(int key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      Set(key, true);
      now_ += 1;
      Set(key, false);
      now_ += 3;
    }
    return *this;
  }
  KeyScript& Hold(int key, int frames) {
    Set(key, true);
    now_ += frames;
    Set(key, false);
    now_ += 1;
    return *this;
  }
  KeyScript& Down(int key) { Set(key, true); return *this; }
  KeyScript& Release(int key) { Set(key, false); return *this; }
  KeyScript& Wait(int frames) {
    now_ += frames;
    return *this;
  }
  // Runs at the hook of the current script frame: the frame just presented
  // is the screen's frame of that number.
  KeyScript& Then(std::function<void()> check) {
    steps_[now_].push_back(std::move(check));
    return *this;
  }
  int Now() const { return now_; }

  // Installs the frame hook. Once the script is long over, Escape is held,
  // so a screen that never ends fails its test instead of hanging.
  void Install(int stuckAfter = 3000) {
    base_ = platform_test::PresentedFrames();
    const int giveUp = now_ + stuckAfter;
    if (auto first = steps_.find(0); first != steps_.end())  // before the first frame
      for (auto& step : first->second) step();
    platform_test::SetFrameHook([this, giveUp](int frame) {
      const int t = frame - base_;
      auto it = steps_.find(t);
      if (it != steps_.end())
        for (auto& step : it->second) step();
      if (t > giveUp) {
        platform_test::SetKey(KEY_INPUT_ESCAPE, true);
        platform_test::CloseWindowNow();
      }
    });
  }
  int FramesSinceInstall() const { return platform_test::PresentedFrames() - base_; }

 private:
  void Set(int key, bool down) {
    steps_[now_].push_back([key, down] { platform_test::SetKey(key, down); });
  }
  std::map<int, std::vector<std::function<void()>>> steps_;
  int now_ = 0;
  int base_ = 0;
};

inline void Uninstall() {
  platform_test::SetFrameHook(nullptr);
  platform_test::ReleaseAll();
}

// Runs a screen with only the frames named drawn (numbered by the frames it
// has presented, 1 for the first), keeping their pixels and saving those
// given an artifact name; `keys` runs after each frame with its number and
// may set keys. `presented` receives the frames the screen presented.
inline std::map<int, std::vector<uint32_t>> KeepFrames(const std::function<void()>& screen,
                                                       const std::map<int, std::string>& keep,
                                                       const std::function<void(int)>& keys, int& presented) {
  std::map<int, std::vector<uint32_t>> kept;
  const int base = platform_test::PresentedFrames();
  auto wanted = [&](int n) { return keep.count(n) > 0; };
  platform_test::SetRasterize(wanted(1));
  platform_test::SetFrameHook([&](int frame) {
    const int n = frame - base;
    if (wanted(n)) {
      kept[n] = platform_test::LastFramePixels();
      if (!keep.at(n).empty()) platform_test::SaveLastFramePng(testsupport::ArtifactPath(keep.at(n)));
    }
    platform_test::SetRasterize(wanted(n + 1));
    if (keys) keys(n);
  });
  screen();
  presented = platform_test::PresentedFrames() - base;
  Uninstall();
  platform_test::SetRasterize(true);
  return kept;
}

// What the given drawing calls alone give on a cleared screen (call from a
// frame hook: the frame end clears the draw screen again afterwards).
inline std::vector<uint32_t> Drawn(const std::function<void()>& draw) {
  SetDrawScreen(DX_SCREEN_BACK);
  ClearDrawScreen();
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  draw();
  std::vector<uint32_t> pixels = platform_test::DrawScreenPixels();
  ClearDrawScreen();
  return pixels;
}

// Whether the rectangle (x, y, w, h) of two frames is the same.
inline bool SameRegion(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x, int y,
                       int w, int h) {
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col)
      if (a[row * 640 + col] != b[row * 640 + col]) return false;
  return true;
}

inline bool BlackRegion(const std::vector<uint32_t>& a, int x, int y, int w, int h) {
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col)
      if (a[row * 640 + col] != 0) return false;
  return true;
}

}  // namespace menutest
