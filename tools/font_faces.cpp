/*
 * Draws and measures text by scaling a 5 x 7 glyph bitmap, each column with its own pixel width.
 * Measuring and drawing read the same Shape sizes, so they agree on where letters fall. Fitting
 * chooses a face by measuring alone.
 */
#include "tools/font_faces.h"

#include "tools/font5x7.h"

namespace datagen {
namespace {

struct FaceShape {
  int columns[5];
  int rowHeight;
  int gap;
};
FaceShape Shape(Face f) {
  switch (f) {
    case Face::Wide: return {{2, 2, 2, 2, 2}, 2, 2};
    case Face::Narrow: return {{2, 1, 2, 1, 2}, 2, 1};
    default: return {{1, 1, 1, 1, 1}, 1, 1};
  }
}

}  // namespace

int Advance(Face f) {
  const FaceShape s = Shape(f);
  int w = s.gap;
  for (int c : s.columns) w += c;
  return w;
}
int TextWidth(const std::string& text, Face f) {
  // The gap after the last letter is dropped: two Wide letters take 2 * 12 - 2 = 22 px.
  return text.empty() ? 0 : static_cast<int>(text.size()) * Advance(f) - Shape(f).gap;
}
int TextHeight(Face f) { return 7 * Shape(f).rowHeight; }

void Write(Canvas& cv, int x, int y, const std::string& text, Face f, uint32_t c, bool outline) {
  const FaceShape s = Shape(f);
  // The outline of the whole text goes down before any ink, because each shadow box overlaps
  // neighbouring ink.
  for (int pass = outline ? 0 : 1; pass < 2; ++pass) {
    int pen = x;
    for (char ch : text) {
      int cx = pen;
      for (int gx = 0; gx < 5; ++gx) {
        const int w = s.columns[gx];
        for (int gy = 0; gy < 7; ++gy) {
          if (!FontInk(static_cast<unsigned char>(ch), gx, gy)) continue;
          const int py = y + gy * s.rowHeight;
          if (pass == 0) cv.Fill(cx - 1, py - 1, w + 2, s.rowHeight + 2, kShadow);
          else cv.Fill(cx, py, w, s.rowHeight, c);
        }
        cx += w;
      }
      pen += Advance(f);
    }
  }
}

Face Fitting(const std::string& text, int width) {
  for (Face f : {Face::Wide, Face::Narrow})
    if (TextWidth(text, f) <= width) return f;
  // Returned unmeasured, so the text may still be wider than the limit.
  return Face::Small;
}

// Empty text gives one empty line; a trailing newline adds an empty last one.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) return lines;
    start = nl + 1;
  }
}

void Plate(Canvas& cv, int w, int h, uint32_t fill, uint32_t edge) {
  cv.Fill(0, 0, w, h, fill);
  cv.Frame(0, 0, w, h, 1, edge);
}

}  // namespace datagen
