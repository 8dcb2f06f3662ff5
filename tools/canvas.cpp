/*
 * Draws hard-edged shapes and pixel text into a grid of 0xRRGGBB values and writes it out as a
 * BMP. The shapes work in coordinates local to the current cell and end in Put, which clips to the
 * cell and the canvas and keeps drawn colours from matching the transparent one. Only the initial
 * fill, ClearCell and Erase can store transparency, since they write the pixels directly. SetCell
 * therefore comes before the drawing meant for a cell, and OutlineCell after the shapes it should
 * trace.
 */
#include "tools/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "tools/font5x7.h"

namespace datagen {

uint32_t Rgb(int r, int g, int b) {
  r = std::clamp(r, 0, 255);
  g = std::clamp(g, 0, 255);
  b = std::clamp(b, 0, 255);
  return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

// Each channel is truncated, so 255 at 0.55 gives 140; factors above 1 brighten until Rgb clamps
// at 255.
uint32_t Scale(uint32_t c, double f) {
  return Rgb(static_cast<int>(((c >> 16) & 255) * f), static_cast<int>(((c >> 8) & 255) * f),
             static_cast<int>((c & 255) * f));
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
  auto ch = [&](int s) {
    double x = ((a >> s) & 255) * (1 - t) + ((b >> s) & 255) * t;
    // The added half rounds to nearest: halfway between 0 and 255 gives 128, not 127.
    return static_cast<int>(x + 0.5);
  };
  return Rgb(ch(16), ch(8), ch(0));
}

// The cell starts as the whole canvas, so a single picture can be drawn without calling SetCell.
Canvas::Canvas(int width, int height, uint32_t fill)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height, fill),
      cw_(width), ch_(height) {}

// Takes canvas coordinates, not cell-local ones. Reads outside count as transparent, which
// OutlineCell relies on when a cell overhangs the canvas.
uint32_t Canvas::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kMagenta;
  return px_[static_cast<size_t>(y) * width_ + x];
}

void Canvas::SetCell(int x, int y, int w, int h) {
  cx_ = x;
  cy_ = y;
  cw_ = w;
  ch_ = h;
}

void Canvas::ClearCell(uint32_t c) {
  for (int y = 0; y < ch_; ++y)
    for (int x = 0; x < cw_; ++x) {
      int gx = cx_ + x, gy = cy_ + y;
      // The cell may overhang the canvas, so each pixel is checked before this direct write.
      if (gx >= 0 && gy >= 0 && gx < width_ && gy < height_)
        px_[static_cast<size_t>(gy) * width_ + gx] = c;
    }
}

void Canvas::Put(int x, int y, uint32_t c) {
  if (x < 0 || y < 0 || x >= cw_ || y >= ch_) return;
  int gx = cx_ + x, gy = cy_ + y;
  if (gx < 0 || gy < 0 || gx >= width_ || gy >= height_) return;
  if (c == kMagenta) c = 0xFE00FE;  // visible art is never the transparent colour
  px_[static_cast<size_t>(gy) * width_ + gx] = c;
}

// Clamping the loops to the cell first keeps a large off-cell rectangle cheap; a zero or negative
// size draws nothing.
void Canvas::Fill(int x, int y, int w, int h, uint32_t c) {
  for (int j = std::max(0, y); j < std::min(ch_, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(cw_, x + w); ++i) Put(i, j, c);
}

// The four bars grow inward from the rectangle's edge: with h = 8 and thick = 2, the bottom bar
// covers rows y + 6 and y + 7.
void Canvas::Frame(int x, int y, int w, int h, int thick, uint32_t c) {
  Fill(x, y, w, thick, c);
  Fill(x, y + h - thick, w, thick, c);
  Fill(x, y, thick, h, c);
  Fill(x + w - thick, y, thick, h, c);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, uint32_t c) {
  // A zero radius would divide by zero below.
  if (rx <= 0 || ry <= 0) return;
  int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
  int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      // Pixels are tested at their centres. For centre (2, 2) and radius 2, pixel (0, 0) scores
      // 1.125 and stays out, while (1, 0) scores 0.625 and is drawn.
      if (dx * dx + dy * dy <= 1.0) Put(x, y, c);
    }
}

void Canvas::Erase(double cx, double cy, double rx, double ry) {
  for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
    for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      int gx = cx_ + x, gy = cy_ + y;
      // Put would recolour magenta, so the cell clipping it normally does is repeated here.
      if (dx * dx + dy * dy > 1.0 || x < 0 || y < 0 || x >= cw_ || y >= ch_) continue;
      if (gx >= 0 && gy >= 0 && gx < width_ && gy < height_)
        px_[static_cast<size_t>(gy) * width_ + gx] = kMagenta;
    }
}

void Canvas::OutlineCell(uint32_t c) {
  auto clear = [&](int x, int y) {
    return x < 0 || y < 0 || x >= cw_ || y >= ch_ || Get(cx_ + x, cy_ + y) == kMagenta;
  };
  std::vector<std::pair<int, int>> edge;
  for (int y = 0; y < ch_; ++y)
    for (int x = 0; x < cw_; ++x)
      if (!clear(x, y) && (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1)))
        edge.push_back({x, y});
  for (const auto& [x, y] : edge) Put(x, y, c);
}

void Canvas::Ring(double cx, double cy, double r0, double r1, uint32_t c) {
  int y0 = static_cast<int>(std::floor(cy - r1)), y1 = static_cast<int>(std::ceil(cy + r1));
  int x0 = static_cast<int>(std::floor(cx - r1)), x1 = static_cast<int>(std::ceil(cx + r1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d >= r0 && d <= r1) Put(x, y, c);
    }
}

void Canvas::Polygon(const std::vector<Point>& pts, uint32_t c) {
  if (pts.size() < 3) return;
  double minY = pts[0].y, maxY = pts[0].y;
  for (const Point& p : pts) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
    double sy = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < pts.size(); ++i) {
      const Point& a = pts[i];
      const Point& b = pts[(i + 1) % pts.size()];
      // Each edge includes its upper end but not its lower one, so a vertex exactly on the
      // scanline is not counted twice. Horizontal edges never match, which also keeps the division
      // below from being by zero.
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
        xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    // Sorted crossings pair up as entry and exit, so areas a self-crossing outline covers twice
    // stay empty.
    std::sort(xs.begin(), xs.end());
    // Fills pixels whose centres lie from the left crossing up to, but not including, the right
    // one: crossings at 2.5 and 5.5 fill x = 2, 3 and 4. Polygons sharing an edge thus neither
    // overlap nor leave a gap.
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x < static_cast<int>(std::ceil(xs[i + 1] - 0.5)); ++x)
        Put(x, y, c);
  }
}

void Canvas::Line(double x0, double y0, double x1, double y1, double thick, uint32_t c) {
  double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
  // Too short to have a direction to normalise, so a dot of the same thickness stands in.
  if (len < 1e-6) {
    Circle(x0, y0, thick / 2, c);
    return;
  }
  // Half the thickness along the normal, to each side: a level line at y = 5 with thick 2 becomes
  // a quad from y = 4 to 6, with flat ends.
  double nx = -dy / len * thick / 2, ny = dx / len * thick / 2;
  Polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c);
}

void Canvas::Glow(double cx, double cy, double rx, double ry, uint32_t c) {
  int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
  int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      double d = std::sqrt(dx * dx + dy * dy);
      if (d > 1.0) continue;
      double f = (1.0 - d);
      // Quantised bands keep the glow deterministic and crisp.
      f = std::floor(f * 8) / 8;
      Put(x, y, d < 0.15 ? Mix(c, 0xFFFFFF, 0.6) : Scale(c, f));
    }
}

void Canvas::Text(int x, int y, const std::string& text, int scale, uint32_t c, bool outline,
                  uint32_t outlineColour) {
  // Outline blocks spill one pixel over neighbouring ink, so the whole string's outline goes down
  // before any letter.
  for (int pass = outline ? 0 : 1; pass < 2; ++pass) {
    int pen = x;
    for (char ch : text) {
      // Without the unsigned cast, bytes above 127 could become negative codes.
      int code = static_cast<unsigned char>(ch);
      for (int gy = 0; gy < 7; ++gy)
        for (int gx = 0; gx < 5; ++gx) {
          if (!FontInk(code, gx, gy)) continue;
          if (pass == 0)
            Fill(pen + gx * scale - 1, y + gy * scale - 1, scale + 2, scale + 2, outlineColour);
          else
            Fill(pen + gx * scale, y + gy * scale, scale, scale, c);
        }
      pen += 6 * scale;
    }
  }
}

void Canvas::CentredText(const std::string& text, uint32_t c, int maxScale, bool outline, int margin) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    // Empty text still yields one line, and a trailing newline adds an empty one that counts
    // towards the height.
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  int widest = 0;
  for (const std::string& l : lines) widest = std::max(widest, TextWidth(l, 1));
  int n = static_cast<int>(lines.size());
  int scale = maxScale;
  while (scale > 1 && (widest * scale > cw_ - 2 * margin || (n * 9 - 2) * scale > ch_ - 2 * margin)) --scale;
  // Rows are 7 high with a gap of 2, and the last has no gap: two lines take 16 px at scale 1.
  // Text too big even at scale 1 is clipped by the cell.
  int total = (n * 9 - 2) * scale;
  int y = (ch_ - total) / 2;
  for (const std::string& l : lines) {
    Text((cw_ - TextWidth(l, scale)) / 2, y, l, scale, c, outline);
    y += 9 * scale;
  }
}

bool Canvas::SaveBmp(const std::string& path) const {
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels need 15, stored as 16. The padding
  // stays zero from the buffer's initial fill.
  const int rowBytes = (width_ * 3 + 3) & ~3;
  const uint32_t imageSize = static_cast<uint32_t>(rowBytes) * height_;
  const uint32_t fileSize = 54 + imageSize;
  std::vector<unsigned char> out(fileSize, 0);
  auto put16 = [&](size_t at, uint32_t v) {
    out[at] = v & 255;
    out[at + 1] = (v >> 8) & 255;
  };
  auto put32 = [&](size_t at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, fileSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width_));
  put32(22, static_cast<uint32_t>(height_));  // bottom-up rows
  put16(26, 1);
  put16(28, 24);
  put32(34, imageSize);
  put32(38, 2835);
  put32(42, 2835);
  for (int y = 0; y < height_; ++y) {
    // The top canvas row goes last in the file, matching the positive height in the header.
    size_t row = 54 + static_cast<size_t>(height_ - 1 - y) * rowBytes;
    for (int x = 0; x < width_; ++x) {
      uint32_t c = px_[static_cast<size_t>(y) * width_ + x];
      // BMP stores blue first, then green and red.
      out[row + x * 3] = c & 255;
      out[row + x * 3 + 1] = (c >> 8) & 255;
      out[row + x * 3 + 2] = (c >> 16) & 255;
    }
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // Closing comes first in the test so the file is closed even after a short write, and an error
  // while flushing also returns false.
  return std::fclose(f) == 0 && ok;
}

}  // namespace datagen
