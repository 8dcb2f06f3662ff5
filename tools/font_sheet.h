// The game's own letters: the 24 x 24 cells of data/font.bmp, and the same
// letters for pictures whose text must read like the game's (the weapon
// select panel). A glyph and its 1-px outline keep to the cell's top 14 rows
// and to 17 columns, so rows 16 px apart never touch and the 20-px advance
// leaves a gap between letters.
#pragma once

#include <string>

#include "tools/canvas.h"

namespace datagen {

constexpr int GlyphBandTop = 0;       // first cell row a glyph may use
constexpr int GlyphBandHeight = 14;   // rows, outline included
constexpr int GlyphBandLeft = 1;      // first cell column a glyph may use
constexpr int GlyphBandWidth = 17;    // columns, outline included
constexpr uint32_t GlyphInk = 0xF4F4F4;
constexpr uint32_t GlyphOutline = 0x141414;

// The glyph the game shows for a byte, as DrawFontText maps it: lower case
// as upper case, 91..96 as 91, 128 and above as 0.
int GlyphFor(unsigned char byte);

// One glyph with its cell's top-left corner at (x, y), cell-local; cell code 0..127.
void DrawGlyph(Canvas& cv, int x, int y, int code);

// The whole font sheet: glyph c in cell (c % 16, c / 16).
void DrawFontSheet(Canvas& cv);

// Text in the game's letters with its first cell at (x, y), the pen moving
// by `advance` px: at 20 px it is exactly what DrawFontText draws.
void GameText(Canvas& cv, int x, int y, const std::string& text, int advance = 20);
// Width of the lit pixels of such a text, outline included.
int GameTextWidth(const std::string& text, int advance = 20);

}  // namespace datagen
