// The background of a stage frame: the per-stage scroll script, the far and
// near tile layers (the corridor of stages 6 and 7 in perspective), the
// scenery lists, the stage-7 backdrop and the scenery flash.
#include <algorithm>

#include "core/angles.h"
#include "core/globals.h"
#include "core/sprites.h"
#include "platform/DxLib.h"
#include "playfield/draw_steps.h"
#include "playfield/stage_maps.h"

namespace {

struct LayerLayout {
  int32_t parallaxDivisor;
  int32_t farRowHeight;
  int32_t farY, nearY;  // stage 1 moves its own
};

// Per stage 1..7.
constexpr LayerLayout Layouts[7] = {
    {2, 320, 0, 0}, {2, 320, 0, 0}, {4, 200, 73, 305}, {2, 160, 95, 387},
    {8, 160, 96, 16}, {2, 160, 96, 16}, {2, 160, 96, 16},
};

constexpr int32_t NearRowHeight = 160;
constexpr int32_t ColumnWidth = 160;
constexpr int32_t CorridorWidth = 640;

// The far row height the script chose for this frame's far layer.
int32_t FarRowHeight = 320;

bool InStage() { return Stage >= 1 && Stage <= 7; }

// Stage 1 slides its view up from frame 800, raises the near layer into view
// from frame 3300, and finally scrolls back.
void RunStage1Camera() {
  if (StageFrame == 1) {
    FarLayerY = -220;
  } else if (StageFrame < 800) {
    VerticalScrollSpeed = 0;
  } else {
    VerticalScrollSpeed = std::min(VerticalScrollSpeed + 8, 512);
  }
  if (StageFrame >= 3300) {
    if (VerticalScrollSpeed > 0 && NearLayerY < 20) {
      VerticalScrollSpeed = std::max(VerticalScrollSpeed - 16, 0);
    }
    NearLayerYSpeed = 2 * VerticalScrollSpeed;
  } else {
    NearLayerY = 480;
    NearLayerYSpeed = 0;
  }
  if (StageFrame > 3800) ScrollSpeed = std::max(ScrollSpeed - 8, -512);

  FarLayerYFraction += VerticalScrollSpeed;
  while (FarLayerYFraction >= 1024) {
    FarLayerYFraction -= 1024;
    FarLayerY -= 1;
  }
  NearLayerYFraction += NearLayerYSpeed;
  while (NearLayerYFraction >= 1024) {
    NearLayerYFraction -= 1024;
    NearLayerY -= 1;
  }
}

// Stages 1 to 5: five columns of 160 px with up to 6 tiles each.
void DrawFarTiles() {
  const int32_t offset = FarLayerX % ColumnWidth;
  for (int u = 0; u < 5; ++u) {
    const int32_t id = FarLayerColumnId(Stage, FarLayerX / ColumnWidth + u);
    if (id == MapEnd) {
      ScrollSpeed = 0;  // the end of the map is in view
      continue;
    }
    if (id < 0) continue;
    const int32_t x = ColumnWidth * u - offset;
    for (int r = 0; r < LayerColumnRows; ++r) {
      int32_t t = FarColumnTile(id, r);
      if (Stage == 3 && t >= 3) t += (StageFrame / 4) % 4;  // animated strips
      if (t <= 0) continue;
      const int32_t y = FarRowHeight / 2 + r * FarRowHeight + FarLayerY - 176;
      if (x + 80 > -80 && x + 80 < 720 && y + 160 > -160 && y + 160 < 608) {
        DrawPlain(x, y, FarLayerTile(t));
      }
    }
  }
}

// A corner of the corridor: the edge e fanned out from the centre line by k / 16.
int32_t Fan(int32_t e, int32_t k) { return e + ((e - 320) * k) / 16; }

void DrawStrip(int32_t e1, int32_t e2, int32_t y1, int32_t k1, int32_t y2, int32_t k2,
               int32_t picture) {
  if (picture <= 0) return;
  DrawModiGraph(Fan(e1, k1), y1, Fan(e2, k1), y1, Fan(e2, k2), y2, Fan(e1, k2), y2, picture,
                TRUE);
}

// Stages 6 and 7: two 640 px columns of a corridor seen in perspective.
void DrawCorridor() {
  if (Stage == 7 && ScrollDistance < 3840) {
    DrawPlain(0, 0, FarLayerTile(12));
    DrawPlain(0, 160, FarLayerTile(11));
    DrawPlain(0, 320, FarLayerTile(12));
  }
  const int32_t offset = FarLayerX % CorridorWidth;
  for (int u = 0; u < 2; ++u) {
    const int32_t id = FarLayerColumnId(Stage, FarLayerX / CorridorWidth + u);
    if (id == MapEnd) {
      ScrollSpeed = 0;
      continue;
    }
    if (id < 0) continue;
    const int32_t centre = CorridorWidth * u - offset + 320;
    const int32_t e1 = centre - 320, e2 = centre + 320;
    const int32_t d = FarColumnTile(id, 0);
    if (d <= 0 || centre <= -320 || centre >= 960) continue;
    DrawStrip(e1, e2, 0, 12, 138, 2, FarLayerTile(d));        // ceiling near
    DrawStrip(e1, e2, 138, 2, 201, 0, FarLayerTile(d + 1));   // ceiling far
    DrawPlain(e1, 201, FarLayerTile(d + 2));                  // middle band
    DrawStrip(e1, e2, 247, 0, 310, 2, FarLayerTile(d + 3));   // floor far
    DrawStrip(e1, e2, 310, 2, 448, 12, FarLayerTile(d + 4));  // floor near
  }
}

int32_t AnimatedNearTile(int32_t t) {
  switch (Stage) {
    case 4:
      if (t < 9) t += (StageFrame / 20) % 4;  // water, an empty row included
      break;
    case 5:
      if (t >= 8) t += (StageFrame / 50) % 2;
      break;
    case 6:
      if (t >= 1 && t <= 4) t += (StageFrame / 50) % 2;
      break;
    case 7:
      if (ScrollDistance >= 3840 && t < 9) t = 0;  // past the corridor
      break;
    default:
      break;
  }
  return t;
}

}  // namespace

void RunScrollScript() {
  if (!InStage()) return;
  const LayerLayout& layout = Layouts[Stage - 1];
  ParallaxDivisor = layout.parallaxDivisor;
  FarRowHeight = layout.farRowHeight;
  if (Stage == 1) {
    RunStage1Camera();
  } else {
    FarLayerY = layout.farY;
    NearLayerY = layout.nearY;
  }
}

void DrawFarLayer() {
  if (!InStage()) return;
  BlendNone();
  if (Stage == 6 || Stage == 7) {
    DrawCorridor();
  } else {
    DrawFarTiles();
  }
}

void DrawNearLayer() {
  if (!InStage()) return;
  BlendNone();
  const int32_t offset = NearLayerX % ColumnWidth;
  for (int u = 0; u < 5; ++u) {
    const int32_t id = NearLayerColumnId(Stage, NearLayerX / ColumnWidth + u);
    if (id == MapEnd) {
      ScrollSpeed = 0;
      continue;
    }
    if (id < 0) continue;
    const int32_t x = ColumnWidth * u - offset;
    for (int r = 0; r < 3; ++r) {
      const int32_t t = AnimatedNearTile(NearColumnTile(id, r));
      if (t <= 0) continue;
      const int32_t y = NearRowHeight * r + NearLayerY - 16;
      if (x + 80 > -80 && x + 80 < 720 && y + 80 > -80 && y + 80 < 528) {
        DrawPlain(x, y, NearLayerTile(t));
      }
    }
  }
}

void DrawSceneryList(const SceneryEntityList& list) {
  for (const SceneryObject* o = list.head; o; o = o->next) {
    if (o->sceneryState != 1) continue;
    if (o->blend > 0) {
      if (o->blend < 255) SetDrawBlendMode(DX_BLENDMODE_ADD, o->blend);
      const int32_t picture = SceneryPicture(o->picture);
      const int32_t x = ScreenPxX(o->posX), y = ScreenPxY(o->posY);
      if (o->drawAngle < 0) {
        DrawPlain(x - o->drawOffsetX, y - o->drawOffsetY, picture);
      } else {
        DrawCentred(x, y, 1.0, FacingRadians(o->drawAngle), picture);
      }
    }
    BlendNone();
  }
}

void DrawStage7Backdrop() {
  if (Stage7Backdrop.r > 0) {
    DrawBox(0, 0, 640, 480, GetColor(Stage7Backdrop.r, Stage7Backdrop.g, Stage7Backdrop.b), TRUE);
  }
  if (Stage7Backdrop.alpha > 0) {
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, Stage7Backdrop.alpha);
    DrawPlain(0, 0, SceneryPicture(2));
    DrawPlain(320, 0, SceneryPicture(2));
    DrawPlain(16, 16, SceneryPicture(3));
  }
  BlendNone();
}

void DrawSceneryFlash() {
  if (SceneryFlash <= 0) return;
  SetDrawBlendMode(DX_BLENDMODE_ADD, SceneryFlash);
  DrawBox(0, 0, 640, 480, GetColor(255, 255, 255), TRUE);
  BlendNone();
}
