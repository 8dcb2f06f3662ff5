// The ending after a full clear in normal play: framed pictures with their
// captions scroll from right to left over a tiled background, one after
// another, then three closing panels; once those are in place the scroll
// stops and the closing picture fades in. SHOT, pressed afresh, ends it.
#include <algorithm>

#include "core/angles.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/managers.h"
#include "core/sound.h"
#include "core/spawn.h"
#include "core/sprites.h"
#include "frontend/cutscenes.h"
#include "frontend/screens.h"
#include "platform/DxLib.h"

namespace {

constexpr int LastFrame = 5100;
constexpr int32_t EndingScrollSpeed = 1536;  // 1.5 px per frame
constexpr int SpawnX = 320;                  // px: just past the right edge

// What each scene brings in, and how far the scroll runs before the next one.
struct Scene {
  int kind, y, gap;  // y in px from the play-field centre; gap in px of scroll
};
Scene SceneOf(int c) {
  switch (c) {
    case 1: case 11: return {15, -113, 307};
    case 3: case 5: case 6: case 7: case 9: return {16, -113, 397};
    case 2: case 4: case 8: case 12: case 13: return {17, -182, 427};
    case 15: return {17, -182, 547};
    case 10: case 14: return {18, -218, 636};
    default: return {0, 0, 0};
  }
}
constexpr int ClosingScene = 16;  // the three closing panels; nothing follows

void Delete(int32_t& handle) {
  if (handle > 0) DeleteGraph(handle);
  handle = 0;
}

int ScreenPx(int32_t screenPos) { return screenPos / Px; }

}  // namespace

void LoadEndingPictures(EndingPictures& p) {
  p.chars = LoadGraph("data/endchr.bmp");
  p.images1 = LoadGraph("data/endc_1.bmp");
  p.images2 = LoadGraph("data/endc_2.bmp");
  p.images3 = LoadGraph("data/endc_3.bmp");
  const int32_t c = p.chars;
  p.tile = DerivationGraph(0, 0, 160, 240, c);
  p.frames[15] = DerivationGraph(161, 0, 187, 167, c);
  p.frames[16] = DerivationGraph(161, 168, 277, 167, c);
  p.frames[17] = DerivationGraph(439, 0, 307, 295, c);
  p.frames[18] = DerivationGraph(1, 336, 516, 390, c);
  p.frames[19] = DerivationGraph(518, 336, 286, 51, c);
  p.frames[20] = DerivationGraph(518, 388, 170, 30, c);
  struct Cut {
    int sheet, x, y, w, h;
  };
  static constexpr Cut Images[EndingImages] = {
      {0, 0, 0, 0, 0},           {1, 1, 1, 150, 128},   {2, 1, 1, 270, 256},   {1, 1, 130, 240, 128},
      {2, 272, 1, 270, 256},     {1, 242, 130, 240, 128}, {1, 1, 259, 240, 128}, {1, 242, 259, 240, 128},
      {2, 543, 1, 270, 256},     {1, 1, 388, 240, 128}, {3, 1, 1, 479, 352},   {1, 152, 1, 150, 128},
      {2, 1, 258, 270, 256},     {2, 272, 258, 270, 256}, {3, 1, 354, 479, 352}, {2, 543, 258, 270, 256}};
  const int32_t sheets[4] = {0, p.images1, p.images2, p.images3};
  for (int i = 1; i < EndingImages; ++i) {
    const Cut& k = Images[i];
    p.images[i] = DerivationGraph(k.x, k.y, k.w, k.h, sheets[k.sheet]);
  }
  for (int i = 1; i <= 15; ++i) p.captions[i] = DerivationGraph(748, 1 + 20 * (i - 1), 117, 19, c);
  for (int i = 16; i <= 18; ++i) p.captions[i] = DerivationGraph(519, 488 + 46 * (i - 16), 279, 45, c);
  p.closing = DerivationGraph(521, 422, 120, 54, c);
}

void FreeEndingPictures(EndingPictures& p) {
  // Cuts before their sheets.
  Delete(p.tile);
  for (int32_t& h : p.frames) Delete(h);
  for (int32_t& h : p.images) Delete(h);
  for (int32_t& h : p.captions) Delete(h);
  Delete(p.closing);
  for (int32_t* sheet : {&p.chars, &p.images1, &p.images2, &p.images3}) Delete(*sheet);
}

void DrawEndingActor(const EndingPictures& p, const CutsceneActor* a) {
  if (a->kind < 15 || a->kind > 20) return;
  const int x = ScreenPx(ToScreenX(a->posX)), y = ScreenPx(ToScreenY(a->posY));
  const int param = a->angle;
  DrawGraph(x, y, p.frames[a->kind], TRUE);
  if (a->kind <= 18) {
    if (param >= 1 && param < EndingImages) DrawGraph(x + 17, y + 16, p.images[param], TRUE);
  } else if (param >= 1 && param < EndingCaptions) {
    DrawGraph(x, y, p.captions[param], TRUE);
  }
}

void PlayEnding() {
  CutsceneActorList list;
  list.Clear();
  CutsceneManager manager{};
  manager.Init(&list);
  EndingPictures p;
  LoadEndingPictures(p);
  MenuLatches.shot = 1;  // a SHOT held from the last stage skips nothing
  StageFrame = 0;
  LoadMusicSet(9);
  LoadStageGraphics(0);
  PlayMusicSlot(0);
  ScrollSpeed = EndingScrollSpeed;

  int32_t scroll = 0, accumulator = 0;  // px, and the 1/1024 px toward the next one
  int sceneCounter = 0, lastScene = 0;
  int32_t nextScene = 0;  // the scroll position at which the next scene starts
  int16_t fade = -80;     // from -80: nothing shows for 80 frames after the scroll stops
  for (;;) {
    const int t = StageFrame;
    // 1. A fresh SHOT press ends the ending before anything is drawn.
    if (ReadFreshShotPress()) break;
    // 2.
    manager.Update();
    // 3. The next scene once the scroll has carried the last one far enough;
    // after the closing panels the counter runs on and brings nothing.
    if (scroll >= nextScene) sceneCounter += 1;
    if (sceneCounter != lastScene) {
      const int c = sceneCounter;
      lastScene = c;
      if (c == ClosingScene) {
        SpawnCutsceneActor(&list, SpawnX * Px, -130 * Px, 16, 19);
        SpawnCutsceneActor(&list, SpawnX * Px, -30 * Px, 17, 19);
        SpawnCutsceneActor(&list, SpawnX * Px, 70 * Px, 18, 19);
      } else if (const Scene s = SceneOf(c); s.kind != 0) {
        SpawnCutsceneActor(&list, SpawnX * Px, s.y * Px, c, s.kind);
        nextScene = scroll + s.gap;
      }
    }
    // 4. The tiled background, in two rows.
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    for (int k = 0; k < 5; ++k) {
      const int x = 160 * k - scroll % 160;
      if (x <= -160 || x >= 640) continue;
      DrawGraph(x, 0, p.tile, TRUE);
      DrawGraph(x, 240, p.tile, TRUE);
    }
    // 5. The scroll in whole pixels.
    accumulator += ScrollSpeed;
    while (accumulator >= 1024 && ScrollSpeed > 0) {
      scroll += 1;
      accumulator -= 1024;
    }
    // 6.-7. The panels; once they stand still, the closing picture.
    for (const CutsceneActor* a = list.head; a; a = a->next)
      if (a->state != 0) DrawEndingActor(p, a);
    if (ScrollSpeed == 0) {
      if (t % 2 == 0) fade = static_cast<int16_t>(std::min(fade + 2, 255));
      SetDrawBlendMode(DX_BLENDMODE_ALPHA, fade);
      DrawGraph(260, 370, p.closing, TRUE);
    }
    // 8. The stripes open at the start and close at the end.
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    if (t > LastFrame) break;
    const unsigned black = GetColor(0, 0, 0);
    if (t == 0) DrawBox(0, 0, 640, 480, black, TRUE);
    int cover = -1;
    if (t < 16) cover = 16 - t;
    else if (LastFrame - t < 16) cover = 16 - (LastFrame - t);
    if (cover >= 0)
      for (int k = 0; k < 40; ++k) DrawBox(16 * k, 0, 16 * k + cover, 480, black, TRUE);
    // 9.
    if (CutsceneObserver) CutsceneObserver(CutsceneId::Ending, t, &list, nullptr);
    StageFrame += 1;
    if (EndFrame() < 0) break;
  }

  FreeEndingPictures(p);
  list.Destroy();
}
