// The cut scene between stages 4 and 5, in four scenes: the launch (a craft
// climbs off its pad on smoke and flame while a crewman walks away), the
// flight (a craft crosses the sky), the formation (seven flights with their
// escorts in space) and the approach (the enemy's base drifts in while
// twelve craft dive toward it). A frame-counted script spawns every actor;
// SHOT skips it all.
#include <algorithm>

#include "core/angles.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/spawn.h"
#include "core/sprites.h"
#include "frontend/cutscenes.h"
#include "frontend/screens.h"
#include "platform/DxLib.h"

namespace {

// --- the script ------------------------------------------------------------------------
constexpr int ScriptEnd = 3200;  // no background from here; the last frame is black

struct SceneStart {
  int t, next;
};
constexpr SceneStart Scenes[4] = {{0, 600}, {600, 1000}, {1000, 1900}, {1900, ScriptEnd}};

enum List { A, B };
struct Spawn {
  int t;
  List list;
  int kind, x, y, param;  // px from the play-field centre
};
constexpr Spawn Script[] = {
    // The launch: the pad, the craft on it, the crewman in front of everything.
    {0, A, 1, 0, 88, 512},
    {0, A, 2, 0, 88, 512},
    {0, B, 5, 110, 244, 512},
    // The flight.
    {600, A, 6, -400, 280, 512},
    // The formation: four lone leaders, two small flights, one large.
    {1000, A, 8, -160, -120, 2},
    {1000, A, 8, -260, 80, 2},
    {1000, A, 8, -360, 120, 2},
    {1000, A, 8, -400, -40, 2},
    {1000, A, 8, -120, -180, 1},
    {1000, A, 8, -240, 180, 1},
    {1000, A, 8, -360, 0, 0},
    // The approach: the base drifts in; craft dive from the left edge,
    // alternately from above and below.
    {1900, A, 11, 410, -5, 512},
    {2100, A, 12, -360, -240, 64},
    {2200, A, 13, -360, 240, 960},
    {2400, A, 12, -360, -250, 64},
    {2480, A, 13, -360, 130, 960},
    {2540, A, 12, -360, -130, 64},
    {2600, A, 13, -360, 250, 960},
    {2660, A, 12, -360, -250, 64},
    {2720, A, 13, -360, 130, 960},
    {2780, A, 12, -360, -130, 64},
    {2840, A, 13, -360, 250, 960},
    {2900, A, 12, -360, -250, 64},
    {2960, A, 13, -360, 130, 960},
};

// --- drawing ---------------------------------------------------------------------------
int ScreenPx(int32_t screenPos) { return screenPos / Px; }

void DrawTurned(const IntermissionPictures& p, const CutsceneActor* a) {
  DrawRotaGraph(ScreenPx(ToScreenX(a->posX)), ScreenPx(ToScreenY(a->posY)), a->scalePercent / 100.0,
                WrapAngle(a->angle - 512) * AngleToRadians,
                IntermissionActorPicture(p, a->kind, a->animFrame), TRUE);
}

void DrawBackground(const IntermissionPictures& p, int scene) {
  switch (scene) {
    case 0: DrawGraph(0, 0, p.skyBack, TRUE); break;
    case 1: DrawGraph(0, 0, p.sky2, TRUE); break;
    case 2:
      DrawGraph(0, 0, p.space, TRUE);
      DrawGraph(0, 240, p.space, TRUE);
      break;
    case 3:
      DrawGraph(0, 0, p.approachUpper, TRUE);
      DrawGraph(0, 160, p.approachLower, TRUE);
      DrawGraph(0, 320, p.approachUpper, TRUE);
      break;
    default: break;
  }
}

// Black stripes that open at a scene's start and close before the next one.
void DrawWipe(int t, int start, int next) {
  const unsigned black = GetColor(0, 0, 0);
  if (t == start) DrawBox(0, 0, 640, 480, black, TRUE);
  int cover = -1;
  if (t - start < 16) cover = 16 - (t - start);
  else if (next - t < 16) cover = 16 - (next - t);
  if (cover < 0) return;
  for (int k = 0; k < 40; ++k) DrawBox(16 * k, 0, 16 * k + cover, 480, black, TRUE);
}

void Delete(int32_t& handle) {
  if (handle > 0) DeleteGraph(handle);
  handle = 0;
}

}  // namespace

CutsceneObserverFn CutsceneObserver = nullptr;

void LoadIntermissionPictures(IntermissionPictures& p) {
  p.sky1 = LoadGraph("data/demosky1.bmp");
  p.sky2 = LoadGraph("data/demosky2.bmp");
  p.space = LoadGraph("data/demospace.bmp");
  p.stage7 = LoadGraph("data/stage7data.bmp");
  p.chars = LoadGraph("data/demochr.bmp");
  p.chars2 = LoadGraph("data/demochr2.bmp");
  auto cut = [&p](int x, int y, int w, int h, int32_t sheet) {
    const int32_t handle = DerivationGraph(x, y, w, h, sheet);
    p.cuts.push_back(handle);
    return handle;
  };
  p.skyBack = cut(0, 0, 640, 351, p.sky1);
  p.skyFront = cut(0, 351, 640, 165, p.sky1);
  p.approachUpper = cut(0, 160, 640, 160, p.stage7);
  p.approachLower = cut(0, 0, 640, 160, p.stage7);

  auto& k = p.actors;
  const int32_t c = p.chars, c2 = p.chars2;
  k[1][0] = cut(385, 1, 74, 69, c);
  const int craft[5][2] = {{351, 1}, {283, 91}, {317, 91}, {351, 91}, {317, 91}};
  for (int f = 0; f < 5; ++f) k[2][f] = cut(craft[f][0], craft[f][1], 33, 89, c);
  for (int i = 0; i < 6; ++i) {
    k[3][i] = k[7][i] = cut(1 + 64 * i, 370, 63, 63, c);
    k[3][6 + i] = k[7][6 + i] = cut(1 + 64 * i, 434, 63, 63, c);
  }
  k[3][12] = k[7][12] = 0;  // faded out: nothing to draw
  for (int i = 0; i < 2; ++i) {
    k[4][i] = cut(1 + 139 * i, 1, 138, 122, c);
    k[4][2 + i] = cut(1 + 139 * i, 124, 138, 122, c);
    k[4][4 + i] = cut(1 + 139 * i, 247, 138, 122, c);
  }
  for (int i = 0; i < 4; ++i) {
    k[5][i] = cut(371 + 30 * i, 305, 29, 25, c);
    k[5][4 + i] = cut(371 + 30 * i, 331, 29, 25, c);
  }
  for (int i = 0; i < 3; ++i) k[6][i] = cut(385, 71 + 78 * i, 105, 77, c);
  k[6][3] = k[6][1];
  for (int i = 0; i < 3; ++i) k[8][i] = cut(1 + 130 * i, 1, 129, 56, c2);
  for (int i = 0; i < 4; ++i) {
    k[9][i] = cut(1 + 60 * i, 115, 59, 64, c2);
    k[9][4 + i] = cut(1 + 60 * i, 180, 59, 64, c2);
    k[9][8 + i] = cut(1 + 60 * i, 245, 59, 64, c2);
    k[10][i] = cut(1 + 65 * i, 58, 64, 56, c2);
    k[14][i] = cut(241 + 45 * i, 115, 44, 48, c2);
    k[14][4 + i] = cut(241 + 45 * i, 164, 44, 48, c2);
  }
  k[11][0] = cut(0, 320, 272, 128, p.stage7);
  for (int i = 0; i < 5; ++i) k[12][i] = k[13][i] = cut(491, 1 + 57 * i, 122, 56, c);
}

void FreeIntermissionPictures(IntermissionPictures& p) {
  // Cuts before their sheets.
  for (int32_t& handle : p.cuts) Delete(handle);
  p.cuts.clear();
  for (auto& kind : p.actors)
    for (int32_t& frame : kind) frame = 0;
  p.skyBack = p.skyFront = p.approachUpper = p.approachLower = 0;
  for (int32_t* sheet : {&p.sky1, &p.sky2, &p.space, &p.stage7, &p.chars, &p.chars2}) Delete(*sheet);
}

int32_t IntermissionActorPicture(const IntermissionPictures& p, int kind, int frame) {
  // Frames per kind; smoke and trail count their empty frame 12.
  static constexpr int Frames[IntermissionActorKinds] = {0, 1, 5, 13, 6, 8, 4, 13, 3, 12, 4, 1, 5, 5, 8};
  if (kind < 1 || kind >= IntermissionActorKinds || frame < 0 || frame >= Frames[kind]) return 0;
  return p.actors[kind][frame];
}

void DrawSceneActor(const IntermissionPictures& p, const CutsceneActor* a) {
  if (a->alpha == 255) SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  else SetDrawBlendMode(DX_BLENDMODE_ALPHA, std::max(a->alpha, 0));
  const int32_t picture = IntermissionActorPicture(p, a->kind, a->animFrame);
  if (a->kind == 1) {
    DrawGraph(283, 278, picture, TRUE);
  } else if (a->kind == 10) {
    const int x = ScreenPx(ToScreenX(a->posX)), y = ScreenPx(ToScreenY(a->posY));
    const int h = a->scalePercent * 28 / 100;
    DrawModiGraph(x - 32, y - h, x + 32, y - h, x + 32, y + h, x - 32, y + h, picture, TRUE);
  } else {
    DrawTurned(p, a);
  }
}

void DrawFrontActor(const IntermissionPictures& p, const CutsceneActor* a) { DrawTurned(p, a); }

void PlayIntermission() {
  CutsceneActorList listA, listB;
  listA.Clear();
  listB.Clear();
  CutsceneManager managerA{}, managerB{};
  managerA.Init(&listA);
  managerB.Init(&listB);
  IntermissionPictures p;
  LoadIntermissionPictures(p);
  MenuLatches.shot = 1;  // a SHOT held from the stage skips nothing
  StageFrame = 0;
  LoadMusicSet(8);
  LoadStageGraphics(0);
  PlayMusicSlot(0);
  SeedRandom(1);  // the launch's smoke and sparks are the same every time

  int scene = -1, start = 0, next = 0;
  for (;;) {
    const int t = StageFrame;
    // 1. A fresh SHOT press ends the scene before anything is drawn.
    if (ReadFreshShotPress()) break;
    // 2. The actors move; those spawned below start moving next frame.
    managerA.Update();
    managerB.Update();
    // 3. The script.
    for (int s = 0; s < 4; ++s) {
      if (Scenes[s].t != t) continue;
      listA.Clear();
      listB.Clear();
      scene = s;
      start = Scenes[s].t;
      next = Scenes[s].next;
    }
    for (const Spawn& row : Script)
      if (row.t == t) SpawnCutsceneActor(row.list == A ? &listA : &listB, row.x * Px, row.y * Px, row.param, row.kind);
    // 4.-7. Background, the scene's actors, the band in front, the front actors.
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    if (t < ScriptEnd) DrawBackground(p, scene);
    for (const CutsceneActor* a = listA.head; a; a = a->next)
      if (a->state != 0) DrawSceneActor(p, a);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    if (scene == 0) DrawGraph(0, 315, p.skyFront, TRUE);
    for (const CutsceneActor* a = listB.head; a; a = a->next)
      if (a->state != 0) DrawFrontActor(p, a);
    // 8.-10.
    if (t > ScriptEnd) break;
    DrawWipe(t, start, next);
    if (CutsceneObserver) CutsceneObserver(CutsceneId::Intermission, t, &listA, &listB);
    StageFrame += 1;
    if (EndFrame() < 0) break;
  }

  FreeIntermissionPictures(p);
  listA.Destroy();
  listB.Destroy();
}
