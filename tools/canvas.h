// A 24-bit picture with hard-edged drawing primitives: every pixel is either
// the transparent magenta or an opaque colour that is never magenta.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

constexpr uint32_t kMagenta = 0xFF00FF;

uint32_t Rgb(int r, int g, int b);
uint32_t Scale(uint32_t c, double f);            // brightness x f, clamped
uint32_t Mix(uint32_t a, uint32_t b, double t);  // a..b

// Deterministic little generator for the art's variations.
struct Rng {
  uint32_t state;
  explicit Rng(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  int Range(int lo, int hi) { return hi <= lo ? lo : lo + static_cast<int>(Next() % (hi - lo + 1)); }
};

struct Point {
  double x, y;
};

class Canvas {
 public:
  Canvas(int width, int height, uint32_t fill = kMagenta);

  int Width() const { return width_; }
  int Height() const { return height_; }
  uint32_t Get(int x, int y) const;
  const std::vector<uint32_t>& Pixels() const { return px_; }

  // Drawing is clipped to this rectangle (a cell) and offset to its corner.
  void SetCell(int x, int y, int w, int h);
  void ClearCell(uint32_t c = kMagenta);  // may write magenta

  // Cell-local coordinates from here on.
  void Put(int x, int y, uint32_t c);
  void Fill(int x, int y, int w, int h, uint32_t c);
  void Frame(int x, int y, int w, int h, int thick, uint32_t c);
  void Ellipse(double cx, double cy, double rx, double ry, uint32_t c);
  void Circle(double cx, double cy, double r, uint32_t c) { Ellipse(cx, cy, r, r, c); }
  void Erase(double cx, double cy, double rx, double ry);  // back to transparent
  // Every opaque pixel of the cell next to a transparent one (or on the
  // cell's edge) takes the colour: a 1-px outline inside the shape.
  void OutlineCell(uint32_t c);
  void Ring(double cx, double cy, double r0, double r1, uint32_t c);
  void Polygon(const std::vector<Point>& pts, uint32_t c);
  void Line(double x0, double y0, double x1, double y1, double thick, uint32_t c);
  // Radial glow: colour at the centre falling to black at radius r (for
  // additive pictures: black adds nothing), magenta outside.
  void Glow(double cx, double cy, double rx, double ry, uint32_t c);
  // 5 x 7 text at the given pixel scale; a 1-px dark outline when outline.
  void Text(int x, int y, const std::string& text, int scale, uint32_t c, bool outline = false,
            uint32_t outlineColour = 0x000000);
  static int TextWidth(const std::string& text, int scale) {
    return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
  }
  // Text centred in the cell, scaled to fit (at most maxScale); lines split at '\n'.
  // `margin`: the px kept clear inside the cell's edges (a framed plate's
  // frame).
  void CentredText(const std::string& text, uint32_t c, int maxScale, bool outline = false, int margin = 1);

  int CellX() const { return cx_; }
  int CellY() const { return cy_; }
  int CellW() const { return cw_; }
  int CellH() const { return ch_; }

  // Writes an uncompressed 24-bit BMP; false on failure.
  bool SaveBmp(const std::string& path) const;

 private:
  int width_, height_;
  std::vector<uint32_t> px_;
  int cx_ = 0, cy_ = 0, cw_, ch_;
};

}  // namespace datagen
