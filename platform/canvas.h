// Drawing straight into our own 32-bit frame buffer, pixel for pixel as SDL's
// software renderer draws the same calls, only without its per-pixel
// generality: rows of a picture as runs of opaque pixels, turned pictures
// turned once by SDL's own arithmetic, filled rectangles, and the textured
// triangles of a quad row by row with stepped divisions. The tests draw
// whole stages, and sweeps of each kind of draw, both ways and compare the
// frames.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::canvas {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Point {
  int x = 0, y = 0;
};

// Pixels x0 .. x1 - 1 of a row.
struct Run {
  uint16_t x0, x1;
};

// Runs row by row, left to right.
struct RunList {
  std::vector<uint32_t> rowStart;  // height + 1 offsets into runs
  std::vector<Run> runs;
  bool built = false;
};

// A decoded picture file: 0xAARRGGBB, alpha 0 on the transparent colour and
// 255 everywhere else, as the textures SDL draws from hold it.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
  RunList opaque;  // the pixels that are not transparent
  RunList lit;     // of those, the ones that are not black: all an additive draw changes

  // Made when first needed.
  const RunList& OpaqueRuns();
  const RunList& LitRuns();
  // No transparent pixel in r (which lies inside the picture).
  bool Opaque(const Rect& r);
};

// The frame drawn into: width x height pixels, pitch pixels a row.
struct Frame {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;
};

enum class Blend { Copy, Alpha, Add };

// Whether a draw of opaque pixels at this blend and alpha copies them: SDL
// copies opaque texels blended at full alpha.
bool Copies(Blend blend, int alpha);

// The rectangle src of a picture (inside it) drawn unscaled with its top-left
// at (x, y), clipped to the frame, transparent pixels left out. Alpha blends
// and additive draws are weighted by alpha (1 .. 255); opaque says that src
// has no transparent pixel.
void CopyRect(const Frame& frame, Pixels& picture, const Rect& src, int x, int y, Blend blend,
              int alpha, bool opaque);

// The rectangle r (clipped to the frame) filled with one colour 0xRRGGBB as
// SDL 2's software renderer fills it: Copy sets it, Alpha blends it weighted
// by alpha, Add adds it weighted by alpha (1 .. 255).
void FillRect(const Frame& frame, const Rect& r, Blend blend, uint32_t rgb, int alpha);

// The cut of a sheet as SDL 2's software renderer turns it for a turned copy
// (SDL_RenderCopyEx): scaled to w x h (nearest texels), turned by degrees
// about its centre into a picture of its own, whose top-left lies corner
// pixels from the copy's destination corner (truncated toward zero). The
// picture is then drawn unscaled by CopyRect. False where this copy of SDL's
// arithmetic does not hold (the call must then be left to SDL): mirrored
// copies, whole turns, sizes SDL refuses.
bool TurnLikeSdl(const Pixels& sheet, const Rect& cut, float w, float h, double degrees, Pixels* out,
                 Point* corner);

// One textured triangle as SDL_SW_BlitTriangle of SDL 2 draws it with one
// colour (255, 255, 255, alpha) at its corners: source points in texels of
// the picture, destination points in SDL's fixed point (halves of a pixel),
// both as SDL's renderer hands them over.
class Triangle {
 public:
  // False when the triangle lies outside what this copy of SDL's arithmetic
  // covers (sizes at which SDL's own integers would overflow, texels outside
  // the picture); it must then be left to SDL.
  bool Set(const Pixels& picture, const Point src[3], const Point dst[3], const Frame& frame);
  void Draw(const Frame& frame, const Pixels& picture, bool additive, uint8_t alpha) const;

 private:
  Rect area_;  // the pixels looked at: the bounding box, clipped
  int size_ = 0;
  int stepX_[3] = {}, stepY_[3] = {}, rowStart_[3] = {}, bias_[3] = {};
  int64_t texelX_[2] = {}, texelY_[2] = {};  // weights of w0 and w1 in the texel coordinates
  int64_t baseX_ = 0, baseY_ = 0;            // s2 x area
  bool empty_ = true;
};

// Whether SDL 2's software renderer draws the quad (corners given as x, y
// pairs, drawn as the triangles 0 1 2 and 0 2 3) as one scaled rectangle
// copy instead of two triangles.
bool SdlDrawsQuadAsRectangle(const float xy[8]);

}  // namespace platform::canvas
