// Our own frame buffer's drawing: straight copies by runs and textured
// triangles by rows, each giving the very pixels SDL 2's software renderer
// gives for the same call (its blend arithmetic: SDL_blit_auto.c and
// SDL_blit_A.c; its triangles: SDL_triangle.c).
#include "platform/canvas.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::canvas {
namespace {

constexpr uint32_t Opaque = 0xFF000000u;

template <class Keep>
void BuildRuns(const Pixels& p, RunList& list, Keep keep) {
  list.rowStart.assign(static_cast<size_t>(p.height) + 1, 0);
  list.runs.clear();
  for (int y = 0; y < p.height; ++y) {
    list.rowStart[y] = static_cast<uint32_t>(list.runs.size());
    const uint32_t* row = p.argb.data() + static_cast<size_t>(y) * p.width;
    int x = 0;
    while (x < p.width) {
      while (x < p.width && !keep(row[x])) ++x;
      const int start = x;
      while (x < p.width && keep(row[x])) ++x;
      if (x > start) list.runs.push_back(Run{static_cast<uint16_t>(start), static_cast<uint16_t>(x)});
    }
  }
  list.rowStart[p.height] = static_cast<uint32_t>(list.runs.size());
  list.built = true;
}

// The first run of row y that ends after x.
const Run* FirstRunEndingAfter(const RunList& list, int y, int x, const Run** end) {
  const Run* begin = list.runs.data() + list.rowStart[y];
  *end = list.runs.data() + list.rowStart[y + 1];
  return std::partition_point(begin, *end, [x](const Run& r) { return r.x1 <= x; });
}

// c * a / 255 for every c, as SDL scales a channel.
std::array<uint8_t, 256> ScaleTable(int a) {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = static_cast<uint8_t>(c * a / 255);
  return t;
}

void AddSaturated(uint32_t* d, const uint32_t* s, int n) {
  int i = 0;
#if defined(__SSE2__)
  // The source's alpha is left out: an additive draw keeps the frame's.
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  for (; i + 4 <= n; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i b = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), colour);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(a, b));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t a = d[i], b = s[i];
    const uint32_t r = std::min<uint32_t>(255, ((a >> 16) & 0xFF) + ((b >> 16) & 0xFF));
    const uint32_t g = std::min<uint32_t>(255, ((a >> 8) & 0xFF) + ((b >> 8) & 0xFF));
    const uint32_t bl = std::min<uint32_t>(255, (a & 0xFF) + (b & 0xFF));
    d[i] = (a & Opaque) | (r << 16) | (g << 8) | bl;
  }
}

#if defined(__SSE2__)
// x / 255 rounded down in every 16-bit lane, exact for every x below 65536.
inline __m128i Div255(__m128i x) {
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Channels of four pixels times weight, each divided by 255 as SDL divides:
// the result in 16-bit lanes, low two pixels and high two.
inline void Weigh(__m128i pixels, __m128i weight, __m128i* lo, __m128i* hi) {
  const __m128i zero = _mm_setzero_si128();
  *lo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), weight));
  *hi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), weight));
}
#endif

// One opaque texel over a frame pixel, weighted by alpha < 255 (SDL's
// modulated blend: the texel's alpha becomes alpha, its colour is
// premultiplied, then blended or added).
struct Weighted {
  std::array<uint8_t, 256> source, frame;
  int alpha;
  explicit Weighted(int a) : source(ScaleTable(a)), frame(ScaleTable(255 - a)), alpha(a) {}

  uint32_t Blend(uint32_t s, uint32_t d) const {
    const uint32_t r = source[(s >> 16) & 0xFF] + frame[(d >> 16) & 0xFF];
    const uint32_t g = source[(s >> 8) & 0xFF] + frame[(d >> 8) & 0xFF];
    const uint32_t b = source[s & 0xFF] + frame[d & 0xFF];
    const uint32_t a = static_cast<uint32_t>(alpha) + frame[d >> 24];
    return (a << 24) | (r << 16) | (g << 8) | b;
  }
  uint32_t Add(uint32_t s, uint32_t d) const {
    const uint32_t r = std::min<uint32_t>(255, source[(s >> 16) & 0xFF] + ((d >> 16) & 0xFF));
    const uint32_t g = std::min<uint32_t>(255, source[(s >> 8) & 0xFF] + ((d >> 8) & 0xFF));
    const uint32_t b = std::min<uint32_t>(255, source[s & 0xFF] + (d & 0xFF));
    return (d & Opaque) | (r << 16) | (g << 8) | b;
  }

  // A run of opaque texels: the same arithmetic four pixels at a time.
  void BlendRun(uint32_t* d, const uint32_t* s, int n) const {
    int i = 0;
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi16(static_cast<short>(alpha));
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - alpha));
    // The texel's own alpha counts as 255, so its share is alpha itself.
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(Opaque));
    for (; i + 4 <= n; i += 4) {
      const __m128i src = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), opaque);
      const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      __m128i slo, shi, dlo, dhi;
      Weigh(src, a, &slo, &shi);
      Weigh(dst, inverse, &dlo, &dhi);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                       _mm_packus_epi16(_mm_add_epi16(slo, dlo), _mm_add_epi16(shi, dhi)));
    }
#endif
    for (; i < n; ++i) d[i] = Blend(s[i], d[i]);
  }

  void AddRun(uint32_t* d, const uint32_t* s, int n) const {
    int i = 0;
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi16(static_cast<short>(alpha));
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);  // the frame's alpha is kept
    for (; i + 4 <= n; i += 4) {
      const __m128i src = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), colour);
      const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      __m128i lo, hi;
      Weigh(src, a, &lo, &hi);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(dst, _mm_packus_epi16(lo, hi)));
    }
#endif
    for (; i < n; ++i) d[i] = Add(s[i], d[i]);
  }
};

// SDL_triangle.c's edge function, in its int arithmetic.
int Cross(const Point& a, const Point& b, int cx, int cy) {
  return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// SDL's top-left rule.
bool TopLeft(const Point& a, const Point& b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// SDL_IntersectRect.
Rect Intersect(const Rect& a, const Rect& b) {
  Rect r;
  r.x = std::max(a.x, b.x);
  r.w = std::min(a.x + a.w, b.x + b.w) - r.x;
  r.y = std::max(a.y, b.y);
  r.h = std::min(a.y + a.h, b.y + b.h) - r.y;
  return r;
}

// The x in [0, last] with value + x * step >= 0, narrowing [lo, hi].
void Narrow(int64_t value, int64_t step, int64_t& lo, int64_t& hi) {
  if (step == 0) {
    if (value < 0) hi = -1;
  } else if (step > 0) {
    if (value < 0) lo = std::max(lo, (-value + step - 1) / step);
  } else {
    if (value < 0) hi = -1;
    else hi = std::min(hi, value / -step);
  }
}

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// One row of texels stepped across a row of the frame: texel qx + rx / area
// at the first pixel, sqx + srx / area more at each next one.
struct Row {
  const uint32_t* texels;
  uint32_t* frame;
  int32_t qx, rx, sqx, srx, area, count;
};

// One texel chain: texel q + r / area, stepped on by sq + sr / area.
struct Chain {
  int32_t q, r;
  void Step(int32_t sq, int32_t sr, int32_t area) {
    r += sr;
    q += sq;
    const bool carry = r >= area;
    r -= carry ? area : 0;
    q += carry;
  }
};

// Four pixels at a time, each stepped on by four pixels' worth in a chain of
// its own: four short dependency chains instead of one long one.
struct FourChains {
  Chain c[4];
  int32_t sq4, sr4;  // four pixels' step
  explicit FourChains(const Row& r) : c{{r.qx, r.rx}} {
    for (int k = 1; k < 4; ++k) {
      c[k] = c[k - 1];
      c[k].Step(r.sqx, r.srx, r.area);
    }
    const int64_t step4 = 4 * (static_cast<int64_t>(r.sqx) * r.area + r.srx);
    sq4 = static_cast<int32_t>(FloorDiv(step4, r.area));
    sr4 = static_cast<int32_t>(step4 - static_cast<int64_t>(sq4) * r.area);
  }
};

template <class Mix>
void DrawRow(const Row& r, Mix mix) {
  const FourChains chains(r);
  Chain c0 = chains.c[0], c1 = chains.c[1], c2 = chains.c[2], c3 = chains.c[3];
  const int32_t sq4 = chains.sq4, sr4 = chains.sr4;
  const int32_t area = r.area;
  const uint32_t* texels = r.texels;
  uint32_t* out = r.frame;
  auto put = [&](int32_t i, int32_t q) {
    const uint32_t t = texels[q];
    if (t >> 24) out[i] = mix(t, out[i]);
  };
  int32_t i = 0;
  for (; i + 4 <= r.count; i += 4) {
    put(i, c0.q);
    put(i + 1, c1.q);
    put(i + 2, c2.q);
    put(i + 3, c3.q);
    c0.Step(sq4, sr4, area);
    c1.Step(sq4, sr4, area);
    c2.Step(sq4, sr4, area);
    c3.Step(sq4, sr4, area);
  }
  const int32_t left = r.count - i;
  if (left > 0) put(i, c0.q);
  if (left > 1) put(i + 1, c1.q);
  if (left > 2) put(i + 2, c2.q);
}

// A row of opaque texels copied over the frame (transparent ones left out):
// the same four chains side by side in the lanes of one register.
void CopyRow(const Row& r) {
#if defined(__SSE2__)
  const FourChains chains(r);
  const Chain* c = chains.c;
  __m128i q = _mm_set_epi32(c[3].q, c[2].q, c[1].q, c[0].q);
  __m128i rem = _mm_set_epi32(c[3].r, c[2].r, c[1].r, c[0].r);
  const __m128i stepQ = _mm_set1_epi32(chains.sq4), stepR = _mm_set1_epi32(chains.sr4);
  const __m128i area = _mm_set1_epi32(r.area), lastRem = _mm_set1_epi32(r.area - 1);
  const __m128i zero = _mm_setzero_si128();
  const uint32_t* texels = r.texels;
  uint32_t* out = r.frame;
  int32_t i = 0;
  alignas(16) int32_t at[4];
  for (; i + 4 <= r.count; i += 4) {
    _mm_store_si128(reinterpret_cast<__m128i*>(at), q);
    const __m128i t = _mm_set_epi32(static_cast<int32_t>(texels[at[3]]), static_cast<int32_t>(texels[at[2]]),
                                    static_cast<int32_t>(texels[at[1]]), static_cast<int32_t>(texels[at[0]]));
    __m128i* d = reinterpret_cast<__m128i*>(out + i);
    const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(t, 24), zero);
    _mm_storeu_si128(d, _mm_or_si128(_mm_and_si128(clear, _mm_loadu_si128(d)), _mm_andnot_si128(clear, t)));
    rem = _mm_add_epi32(rem, stepR);
    q = _mm_add_epi32(q, stepQ);
    const __m128i carry = _mm_cmpgt_epi32(rem, lastRem);  // all ones where rem >= area
    rem = _mm_sub_epi32(rem, _mm_and_si128(carry, area));
    q = _mm_sub_epi32(q, carry);
  }
  _mm_store_si128(reinterpret_cast<__m128i*>(at), q);
  for (int k = 0; i < r.count; ++i, ++k) {
    const uint32_t t = texels[at[k]];
    if (t >> 24) out[i] = t;
  }
#else
  DrawRow(r, [](uint32_t t, uint32_t) { return t; });
#endif
}

}  // namespace

const RunList& Pixels::OpaqueRuns() {
  if (!opaque.built) BuildRuns(*this, opaque, [](uint32_t p) { return (p >> 24) != 0; });
  return opaque;
}

const RunList& Pixels::LitRuns() {
  if (!lit.built) BuildRuns(*this, lit, [](uint32_t p) { return (p >> 24) != 0 && (p & 0xFFFFFF) != 0; });
  return lit;
}

bool Pixels::Opaque(const Rect& r) {
  const RunList& list = OpaqueRuns();
  for (int y = r.y; y < r.y + r.h; ++y) {
    const Run* end = nullptr;
    const Run* run = FirstRunEndingAfter(list, y, r.x, &end);
    if (run == end || run->x0 > r.x || run->x1 < r.x + r.w) return false;
  }
  return true;
}

void CopyRect(const Frame& frame, Pixels& picture, const Rect& src, int x, int y, Blend blend,
              int alpha, bool opaque) {
  const int dx0 = std::max(x, 0), dx1 = std::min(x + src.w, frame.width);
  const int dy0 = std::max(y, 0), dy1 = std::min(y + src.h, frame.height);
  if (dx0 >= dx1 || dy0 >= dy1 || alpha <= 0) return;
  if (Copies(blend, alpha)) blend = Blend::Copy;
  const int sx0 = src.x + (dx0 - x), sx1 = src.x + (dx1 - x);
  // Frame pixel of source column sx in a row: row offset + sx.
  const int64_t shift = static_cast<int64_t>(x) - src.x;
  if (blend == Blend::Copy && opaque) {
    for (int dy = dy0; dy < dy1; ++dy) {
      const uint32_t* s = picture.argb.data() + static_cast<size_t>(src.y + dy - y) * picture.width + sx0;
      uint32_t* d = frame.pixels + static_cast<int64_t>(dy) * frame.pitch + shift + sx0;
      std::memcpy(d, s, static_cast<size_t>(sx1 - sx0) * sizeof(uint32_t));
    }
    return;
  }
  const RunList& list = blend == Blend::Add ? picture.LitRuns() : picture.OpaqueRuns();
  const Weighted weighted(std::min(alpha, 255));
  for (int dy = dy0; dy < dy1; ++dy) {
    const int sy = src.y + dy - y;
    const uint32_t* srow = picture.argb.data() + static_cast<size_t>(sy) * picture.width;
    uint32_t* drow = frame.pixels + static_cast<int64_t>(dy) * frame.pitch + shift;
    const Run* end = nullptr;
    for (const Run* run = FirstRunEndingAfter(list, sy, sx0, &end); run != end && run->x0 < sx1; ++run) {
      const int a = std::max<int>(run->x0, sx0), b = std::min<int>(run->x1, sx1);
      uint32_t* d = drow + a;
      const uint32_t* s = srow + a;
      const int n = b - a;
      switch (blend) {
        case Blend::Copy:
          std::memcpy(d, s, static_cast<size_t>(n) * sizeof(uint32_t));
          break;
        case Blend::Alpha:
          weighted.BlendRun(d, s, n);
          break;
        case Blend::Add:
          if (alpha >= 255) AddSaturated(d, s, n);
          else weighted.AddRun(d, s, n);
          break;
      }
    }
  }
}

bool Copies(Blend blend, int alpha) { return blend == Blend::Copy || (blend == Blend::Alpha && alpha >= 255); }

void FillRect(const Frame& frame, const Rect& r, Blend blend, uint32_t rgb, int alpha) {
  const Rect area = Intersect(r, Rect{0, 0, frame.width, frame.height});
  if (area.w <= 0 || area.h <= 0 || alpha <= 0) return;
  const uint32_t colour = (rgb & 0xFFFFFF) | Opaque;
  if (Copies(blend, alpha)) {
    for (int y = area.y; y < area.y + area.h; ++y) {
      uint32_t* d = frame.pixels + static_cast<int64_t>(y) * frame.pitch + area.x;
      std::fill(d, d + area.w, colour);
    }
    return;
  }
  // SDL weights the colour by alpha once (SDL_BlendFillRects), then blends or
  // adds it: the arithmetic of an opaque texel of that colour drawn at alpha.
  const Weighted weighted(std::min(alpha, 255));
  std::array<uint32_t, 64> texels;
  texels.fill(colour);
  for (int y = area.y; y < area.y + area.h; ++y) {
    uint32_t* d = frame.pixels + static_cast<int64_t>(y) * frame.pitch + area.x;
    for (int x = 0; x < area.w; x += static_cast<int>(texels.size())) {
      const int n = std::min(area.w - x, static_cast<int>(texels.size()));
      if (blend == Blend::Add) weighted.AddRun(d + x, texels.data(), n);
      else weighted.BlendRun(d + x, texels.data(), n);
    }
  }
}

bool TurnLikeSdl(const Pixels& sheet, const Rect& cut, float w, float h, double degrees, Pixels* out,
                 Point* corner) {
  // A whole turn SDL draws as an unturned copy.
  if (static_cast<int>(degrees / 360) == degrees / 360) return false;
  // SDL scales no side of 65536 pixels or more.
  if (!(w < 65536.0f && h < 65536.0f) || !(w > -1.0f && h > -1.0f)) return false;
  out->opaque = RunList{};
  out->lit = RunList{};
  out->width = out->height = 0;
  *corner = Point{};
  // The destination's size as SDL's renderer queues it: truncated.
  const int dw = static_cast<int>(w), dh = static_cast<int>(h);
  if (dw <= 0 || dh <= 0) {
    out->argb.clear();
    return true;  // scaled to nothing: SDL draws no pixel
  }

  // SDLgfx_rotozoomSurfaceSizeTrig: the box of the turned picture, about
  // the centre of the unrounded destination.
  const float centreX = w / 2.0f, centreY = h / 2.0f;
  const double radians = degrees * (M_PI / 180.0);
  const double sine = std::sin(radians), cosine = std::cos(radians);
  double xs[4], ys[4];
  const double cornersX[4] = {0.5, dw - 0.5, 0.5, dw - 0.5}, cornersY[4] = {0.5, 0.5, dh - 0.5, dh - 0.5};
  for (int i = 0; i < 4; ++i) {
    const double sx = cornersX[i] - centreX, sy = cornersY[i] - centreY;
    xs[i] = cosine * sx - sine * sy;
    ys[i] = sine * sx + cosine * sy;
    xs[i] += centreX;
    ys[i] += centreY;
  }
  auto least = [](double a, double b) { return a < b ? a : b; };
  auto most = [](double a, double b) { return a > b ? a : b; };
  const int minX = static_cast<int>(std::floor(least(least(xs[0], xs[1]), least(xs[2], xs[3]))));
  const int maxX = static_cast<int>(std::ceil(most(most(xs[0], xs[1]), most(xs[2], xs[3]))));
  const int minY = static_cast<int>(std::floor(least(least(ys[0], ys[1]), least(ys[2], ys[3]))));
  const int maxY = static_cast<int>(std::ceil(most(most(ys[0], ys[1]), most(ys[2], ys[3]))));
  int width = maxX - minX, height = maxY - minY;
  const double sinTurn = -sine, cosTurn = cosine;  // SDL turns clockwise
  int quarter = -1;                          // a multiple of 90 degrees: 0 .. 3
  if (static_cast<int>(degrees / 90) == degrees / 90) {
    quarter = static_cast<int>(degrees / 90) % 4;
    if (quarter < 0) quarter += 4;
    width = quarter & 1 ? dh : dw;
    height = quarter & 1 ? dw : dh;
  }
  if (width <= 0 || height <= 0) {
    out->argb.clear();
    return true;
  }
  if (static_cast<int64_t>(width) * height > (int64_t{1} << 24)) return false;

  // The cut scaled to dw x dh as SDL_SoftStretch picks nearest texels.
  std::vector<int> column(static_cast<size_t>(dw)), row(static_cast<size_t>(dh));
  const uint32_t stepX = static_cast<uint32_t>((cut.w << 16) / dw), stepY = static_cast<uint32_t>((cut.h << 16) / dh);
  for (uint32_t i = 0, at = stepX / 2; i < static_cast<uint32_t>(dw); ++i, at += stepX)
    column[i] = cut.x + static_cast<int>(at >> 16);
  for (uint32_t i = 0, at = stepY / 2; i < static_cast<uint32_t>(dh); ++i, at += stepY)
    row[i] = cut.y + static_cast<int>(at >> 16);
  auto texel = [&](int x, int y) {
    return sheet.argb[static_cast<size_t>(row[y]) * sheet.width + static_cast<size_t>(column[x])];
  };

  out->width = width;
  out->height = height;
  out->argb.assign(static_cast<size_t>(width) * height, 0);
  uint32_t* o = out->argb.data();
  if (quarter >= 0) {
    // transformSurfaceRGBA90: a straight walk of the texels.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        uint32_t t;
        switch (quarter) {
          case 0: t = texel(x, y); break;
          case 1: t = texel(y, dh - 1 - x); break;
          case 2: t = texel(dw - 1 - x, dh - 1 - y); break;
          default: t = texel(dw - 1 - y, x); break;
        }
        o[static_cast<size_t>(y) * width + x] = t;
      }
  } else {
    // transformSurfaceRGBA without smoothing: 16.16 steps from each row's start.
    const int isin = static_cast<int>(sinTurn * 65536.0), icos = static_cast<int>(cosTurn * 65536.0);
    const int cx = static_cast<int>(centreX * 65536.0), cy = static_cast<int>(centreY * 65536.0);
    constexpr int half = 1 << 15;
    for (int y = 0; y < height; ++y) {
      const double srcX = (minX + 0 + 0.5 - centreX);
      const double srcY = (minY + y + 0.5 - centreY);
      int sdx = static_cast<int>((icos * srcX - isin * srcY) + cx - half);
      int sdy = static_cast<int>((isin * srcX + icos * srcY) + cy - half);
      uint32_t* line = o + static_cast<size_t>(y) * width;
      for (int x = 0; x < width; ++x) {
        const int tx = sdx >> 16, ty = sdy >> 16;
        if (static_cast<unsigned>(tx) < static_cast<unsigned>(dw) && static_cast<unsigned>(ty) < static_cast<unsigned>(dh))
          line[x] = texel(tx, ty);
        sdx += icos;
        sdy += isin;
      }
    }
  }
  *corner = Point{minX, minY};
  return true;
}

bool Triangle::Set(const Pixels& picture, const Point src[3], const Point dst[3], const Frame& frame) {
  empty_ = true;
  // Beyond these SDL's int products could overflow; such triangles are its own.
  constexpr int Reach = 1 << 13;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(dst[i].x) > Reach || std::abs(dst[i].y) > Reach) return false;
  }
  const Point& d0 = dst[0];
  const Point& d1 = dst[1];
  const Point& d2 = dst[2];
  int area = Cross(d0, d1, d2.x, d2.y);
  if (area == 0) return true;  // flat: SDL draws nothing

  // The bounding box, from fixed point back to pixels.
  const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
  const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
  Rect box{minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};

  // SDL interpolates texels up to its maxima included, so those come in by one.
  Point s[3] = {src[0], src[1], src[2]};
  const int sMinX = std::min({s[0].x, s[1].x, s[2].x}), sMaxX = std::max({s[0].x, s[1].x, s[2].x});
  const int sMinY = std::min({s[0].y, s[1].y, s[2].y}), sMaxY = std::max({s[0].y, s[1].y, s[2].y});
  for (Point& p : s) {
    if (sMaxX > sMinX && p.x == sMaxX) --p.x;
    if (sMaxY > sMinY && p.y == sMaxY) --p.y;
  }
  for (const Point& p : s) {
    if (p.x < 0 || p.y < 0 || p.x >= picture.width || p.y >= picture.height) return false;
  }

  area_ = Intersect(box, Rect{0, 0, frame.width, frame.height});
  const bool clockwise = area > 0;
  area = std::abs(area);
  const int sign = clockwise ? 1 : -1;
  // Per pixel to the right (stepX_) and down (stepY_), for w0, w1, w2.
  stepX_[0] = sign * ((d1.y - d2.y) * 2);
  stepX_[1] = sign * ((d2.y - d0.y) * 2);
  stepX_[2] = sign * ((d0.y - d1.y) * 2);
  stepY_[0] = sign * ((d2.x - d1.x) * 2);
  stepY_[1] = sign * ((d0.x - d2.x) * 2);
  stepY_[2] = sign * ((d1.x - d0.x) * 2);
  // The weights at the middle of the box's first pixel.
  const int px = area_.x * 2 + 1, py = area_.y * 2 + 1;
  rowStart_[0] = sign * Cross(d1, d2, px, py);
  rowStart_[1] = sign * Cross(d2, d0, px, py);
  rowStart_[2] = sign * Cross(d0, d1, px, py);
  bias_[0] = TopLeft(d1, d2, clockwise) ? 0 : -1;
  bias_[1] = TopLeft(d2, d0, clockwise) ? 0 : -1;
  bias_[2] = TopLeft(d0, d1, clockwise) ? 0 : -1;
  // SDL keeps s2 x area in an int.
  baseX_ = static_cast<int64_t>(s[2].x) * area;
  baseY_ = static_cast<int64_t>(s[2].y) * area;
  if (baseX_ > INT_MAX || baseY_ > INT_MAX) return false;
  texelX_[0] = s[0].x - s[2].x;
  texelX_[1] = s[1].x - s[2].x;
  texelY_[0] = s[0].y - s[2].y;
  texelY_[1] = s[1].y - s[2].y;
  size_ = area;
  empty_ = area_.w <= 0 || area_.h <= 0;
  return true;
}

void Triangle::Draw(const Frame& frame, const Pixels& picture, bool additive, uint8_t alpha) const {
  if (empty_) return;
  const Weighted weighted(alpha);
  const int64_t area = size_;
  int row[3] = {rowStart_[0], rowStart_[1], rowStart_[2]};
  for (int y = 0; y < area_.h; ++y) {
    // The pixels of this row inside all three edges.
    int64_t lo = 0, hi = area_.w - 1;
    for (int i = 0; i < 3; ++i) Narrow(static_cast<int64_t>(row[i]) + bias_[i], stepX_[i], lo, hi);
    if (lo <= hi) {
      const int64_t w0 = row[0] + lo * stepX_[0], w1 = row[1] + lo * stepX_[1];
      // Texel coordinates times area, at the first pixel and per pixel on.
      const int64_t nx = w0 * texelX_[0] + w1 * texelX_[1] + baseX_;
      const int64_t ny = w0 * texelY_[0] + w1 * texelY_[1] + baseY_;
      const int64_t dnx = stepX_[0] * texelX_[0] + stepX_[1] * texelX_[1];
      const int64_t dny = stepX_[0] * texelY_[0] + stepX_[1] * texelY_[1];
      const int64_t last = hi - lo;
      uint32_t* d = frame.pixels + static_cast<int64_t>(area_.y + y) * frame.pitch + area_.x + lo;
      // Inside the triangle the weights are never negative, nor then these.
      if (nx >= 0 && ny >= 0 && nx + last * dnx >= 0 && ny + last * dny >= 0) {
        int64_t qx = nx / area, rx = nx % area, qy = ny / area, ry = ny % area;
        const int64_t sqx = FloorDiv(dnx, area), srx = dnx - sqx * area;
        const int64_t sqy = FloorDiv(dny, area), sry = dny - sqy * area;
        if (dny == 0 && area <= INT_MAX / 2 && std::abs(sqx) < (1 << 20)) {
          // A row of a triangle with a level edge reads one row of texels:
          // the stepping in 32 bits, the blend chosen once for the row.
          const uint32_t* texels = picture.argb.data() + static_cast<size_t>(qy) * picture.width;
          const Row r{texels, d, static_cast<int32_t>(qx), static_cast<int32_t>(rx), static_cast<int32_t>(sqx),
                      static_cast<int32_t>(srx), static_cast<int32_t>(area), static_cast<int32_t>(last + 1)};
          if (additive) {
            if (alpha == 255) DrawRow(r, [](uint32_t t, uint32_t dst) {
                uint32_t out = dst;
                AddSaturated(&out, &t, 1);
                return out;
              });
            else DrawRow(r, [&weighted](uint32_t t, uint32_t dst) { return weighted.Add(t, dst); });
          } else if (alpha == 255) {
            CopyRow(r);
          } else {
            DrawRow(r, [&weighted](uint32_t t, uint32_t dst) { return weighted.Blend(t, dst); });
          }
        } else {
          for (int64_t i = 0; i <= last; ++i) {
            const uint32_t t = picture.argb[static_cast<size_t>(qy) * picture.width + static_cast<size_t>(qx)];
            if (t >> 24) {
              if (additive) {
                if (alpha == 255) AddSaturated(d + i, &t, 1);
                else d[i] = weighted.Add(t, d[i]);
              } else {
                d[i] = alpha == 255 ? t : weighted.Blend(t, d[i]);
              }
            }
            rx += srx;
            qx += sqx;
            if (rx >= area) {
              rx -= area;
              qx += 1;
            }
            ry += sry;
            qy += sqy;
            if (ry >= area) {
              ry -= area;
              qy += 1;
            }
          }
        }
      } else {
        // Not met inside a triangle; SDL's division per pixel all the same.
        for (int64_t i = 0; i <= last; ++i) {
          const int64_t qx = (nx + i * dnx) / area, qy = (ny + i * dny) / area;
          if (qx < 0 || qy < 0 || qx >= picture.width || qy >= picture.height) continue;
          const uint32_t t = picture.argb[static_cast<size_t>(qy) * picture.width + static_cast<size_t>(qx)];
          if (!(t >> 24)) continue;
          if (additive) d[i] = weighted.Add(t, d[i]);
          else d[i] = alpha == 255 ? t : weighted.Blend(t, d[i]);
        }
      }
    }
    for (int i = 0; i < 3; ++i) row[i] += stepY_[i];
  }
}

bool SdlDrawsQuadAsRectangle(const float xy[8]) {
  // SDL_SW_RenderGeometryRaw looks at the second triangle (0 2 3) with the
  // first (0 1 2) before it: two shared corners, so a quad; then whether
  // both triangles are right-angled on the axes.
  const int k0 = 0, k1 = 2, k2 = 3;
  const int prev[3] = {0, 1, 2};
  auto X = [xy](int k) { return xy[2 * k]; };
  auto Y = [xy](int k) { return xy[2 * k + 1]; };
  int a, b;
  if (X(k0) <= X(k1) && Y(k0) <= Y(k1)) a = (X(k0) <= X(k2) && Y(k0) <= Y(k2)) ? k0 : k2;
  else a = (X(k1) <= X(k2) && Y(k1) <= Y(k2)) ? k1 : k2;
  if (X(k0) >= X(k1) && Y(k0) >= Y(k1)) b = (X(k0) >= X(k2) && Y(k0) >= Y(k2)) ? k0 : k2;
  else b = (X(k1) >= X(k2) && Y(k1) >= Y(k2)) ? k1 : k2;
  const int c = (k0 != a && k0 != b) ? k0 : (k1 != a && k1 != b) ? k1 : k2;
  const int c2 = (prev[0] != a && prev[0] != b) ? prev[0] : (prev[1] != a && prev[1] != b) ? prev[1] : prev[2];
  auto rightAngled = [&](int k) {
    return (X(a) == X(k) && Y(b) == Y(k)) || (Y(a) == Y(k) && X(b) == X(k));
  };
  return rightAngled(c) && rightAngled(c2);
}

}  // namespace platform::canvas
