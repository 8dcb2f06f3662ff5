#include "tools/font_sheet.h"

#include "tools/font5x7.h"

namespace datagen {
namespace {

// The 5 x 7 shapes stretched to 15 x 12 px: columns 3 px wide, rows 2, 2, 1, 2, 1, 2, 2 px tall (the top,
// middle and bottom bars 2 px).
constexpr int ColumnX[6] = {0, 3, 6, 9, 12, 15};
constexpr int RowY[8] = {0, 2, 4, 5, 7, 8, 10, 12};
constexpr int InkLeft = GlyphBandLeft + 1, InkTop = GlyphBandTop + 1;

// Shapes that differ from the picture letters, so that every character the
// game draws is told apart at 1:1.
const char* const kUnderscore[7] = {".....", ".....", ".....", ".....", ".....", ".....", "#####"};
const char* const kOne[7] = {"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "#####"};

bool Ink(int code, int col, int row) {
  // Glyph 91 is what the game shows for '_' (and the rest of 91..96): an underscore.
  if (code == 91) return kUnderscore[row][col] == '#';
  if (code == '1') return kOne[row][col] == '#';
  if (code >= 'a' && code <= 'z') code -= 32;
  return FontInk(code, col, row);
}

}  // namespace

int GlyphFor(unsigned char byte) {
  int code = byte;
  if (code >= 0x80) return 0;
  if (code >= 97 && code <= 122) code -= 32;
  if (code >= 91 && code <= 96) code = 91;
  return code;
}

void DrawGlyph(Canvas& cv, int x, int y, int code) {
  if (code <= 32 || code > 126) return;
  bool ink[GlyphBandHeight][GlyphBandWidth] = {};
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 5; ++col) {
      if (!Ink(code, col, row)) continue;
      for (int py = RowY[row]; py < RowY[row + 1]; ++py)
        for (int px = ColumnX[col]; px < ColumnX[col + 1]; ++px) ink[py + 1][px + 1] = true;
    }
  for (int py = 0; py < GlyphBandHeight; ++py)
    for (int px = 0; px < GlyphBandWidth; ++px) {
      bool near = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int ny = py + dy, nx = px + dx;
          near |= ny >= 0 && nx >= 0 && ny < GlyphBandHeight && nx < GlyphBandWidth && ink[ny][nx];
        }
      if (ink[py][px]) cv.Put(x + InkLeft - 1 + px, y + InkTop - 1 + py, GlyphInk);
      else if (near) cv.Put(x + InkLeft - 1 + px, y + InkTop - 1 + py, GlyphOutline);
    }
}

void DrawFontSheet(Canvas& cv) {
  for (int c = 33; c < 127; ++c) {
    cv.SetCell((c % 16) * 24, (c / 16) * 24, 24, 24);
    DrawGlyph(cv, 0, 0, c);
  }
}

void GameText(Canvas& cv, int x, int y, const std::string& text, int advance) {
  // Later letters over earlier ones, as DrawFontText draws them.
  for (char ch : text) {
    DrawGlyph(cv, x, y, GlyphFor(static_cast<unsigned char>(ch)));
    x += advance;
  }
}

int GameTextWidth(const std::string& text, int advance) {
  return text.empty() ? 0 : static_cast<int>(text.size() - 1) * advance + GlyphBandWidth;
}

}  // namespace datagen
