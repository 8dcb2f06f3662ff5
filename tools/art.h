// Drawing of one stand-in picture into its cell.
#pragma once

#include <cstdint>

#include "core/sprite_layout.h"
#include "tools/canvas.h"

namespace datagen {

struct ArtJob {
  Art art;
  int w, h;
  uint32_t colour;
  int variant;
  int param;
  const char* label;
  uint32_t seed;          // for the art's own variations
  SpriteTableId table;
  int index;
};

// Draws into the canvas's current cell (Canvas::SetCell), cell-local.
void DrawArt(Canvas& cv, const ArtJob& job);
// The front end's own pictures (tools/screen_art.cpp); false for other art.
bool DrawScreenArt(Canvas& cv, const ArtJob& job);
// The title menu's pictures (tools/menu_art.cpp); false for other art.
bool DrawMenuArt(Canvas& cv, const ArtJob& job);

}  // namespace datagen
