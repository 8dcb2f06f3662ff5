// Watching the cut scenes from tests: their frames through the game's scene
// observer, the actors they hold, and how much of a picture a frame shows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "frontend/cutscenes.h"
#include "platform/DxLib.h"
#include "tests/menu_script.h"

namespace cutscenetest {

// One actor as a scene holds it in a frame, at its screen position in px.
struct ActorView {
  int kind, x, y, frame, scale, alpha, param, state;
  int32_t posX;  // 1/1024 px, as the actor holds it
};

inline std::vector<ActorView> View(const CutsceneActorList* list) {
  std::vector<ActorView> v;
  if (!list) return v;
  for (const CutsceneActor* a = list->head; a; a = a->next)
    v.push_back({a->kind, ToScreenX(a->posX) / Px, ToScreenY(a->posY) / Px, a->animFrame, a->scalePercent,
                 a->alpha, a->angle, a->state, a->posX});
  return v;
}

inline int CountKind(const std::vector<ActorView>& v, int kind) {
  int n = 0;
  for (const ActorView& a : v) n += a.kind == kind;
  return n;
}

// Installs the scene observer while it lives; `each` sees every presented
// frame of a scene (before its frame end).
class SceneWatch {
 public:
  using Fn = std::function<void(CutsceneId, int t, const CutsceneActorList*, const CutsceneActorList*)>;
  explicit SceneWatch(Fn each) {
    Each() = std::move(each);
    CutsceneObserver = [](CutsceneId id, int t, const CutsceneActorList* a, const CutsceneActorList* b) {
      if (Each()) Each()(id, t, a, b);
    };
  }
  ~SceneWatch() {
    CutsceneObserver = nullptr;
    Each() = nullptr;
  }
  SceneWatch(const SceneWatch&) = delete;
  SceneWatch& operator=(const SceneWatch&) = delete;

 private:
  static Fn& Each() {
    static Fn each;
    return each;
  }
};

// The share of the lit pixels of `reference` (a drawing on black) inside the
// rectangle that `frame` shows unchanged; 0 when the reference lights none there.
inline double Shown(const std::vector<uint32_t>& frame, const std::vector<uint32_t>& reference, int x, int y,
                    int w, int h) {
  int lit = 0, same = 0;
  for (int row = std::max(y, 0); row < std::min(y + h, 480); ++row)
    for (int col = std::max(x, 0); col < std::min(x + w, 640); ++col) {
      const uint32_t r = reference[row * 640 + col];
      if (r == 0) continue;
      ++lit;
      same += frame[row * 640 + col] == r;
    }
  return lit == 0 ? 0.0 : static_cast<double>(same) / lit;
}

inline int LitPixels(const std::vector<uint32_t>& frame) {
  int n = 0;
  for (uint32_t p : frame) n += p != 0;
  return n;
}

}  // namespace cutscenetest

namespace cutscenetest {

// How many pixels of its own rectangle a picture lights, drawn alone at (0, 0),
// and that rectangle's area.
struct Coverage {
  int lit = 0, area = 0;
};
inline Coverage CoverageOf(int handle) {
  Coverage c;
  int w = 0, h = 0;
  if (handle <= 0 || GetGraphSize(handle, &w, &h) != 0) return c;
  const std::vector<uint32_t> px = menutest::Drawn([&] { DrawGraph(0, 0, handle, TRUE); });
  for (int y = 0; y < std::min(h, 480); ++y)
    for (int x = 0; x < std::min(w, 640); ++x) c.lit += px[y * 640 + x] != 0;
  c.area = std::min(w, 640) * std::min(h, 480);
  return c;
}

}  // namespace cutscenetest
