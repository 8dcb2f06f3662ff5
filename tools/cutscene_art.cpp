// The stand-in pictures of the two cut scenes. The intermission: the launch
// site (its sky, the apron in front, the gantry, the craft with its flame,
// smoke and exhaust, a crewman), the sky above the clouds with a climbing
// craft, space with our fleet (leaders, wingmen and escorts seen from the
// side and from behind), the enemy's base and the craft diving at it. The
// ending: a starry tile, metal frames and plates, fifteen pictures of the
// journey with their captions, the closing lines and THE END.
// Our side is blue and white, the enemy red; text reads at 1:1.
#include "tools/cutscene_art.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace datagen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kHull = 0x3C78FF;
constexpr uint32_t kHullLight = 0xA8C4FF;
constexpr uint32_t kHullDark = 0x1C3C90;
constexpr uint32_t kWhite = 0xE8ECF4;
constexpr uint32_t kCanopy = 0x80F0FF;
constexpr uint32_t kSteel = 0x707880;
constexpr uint32_t kSteelDark = 0x3A3E48;
constexpr uint32_t kFlame = 0xFF9020;
constexpr uint32_t kFlameCore = 0xFFF0A0;
constexpr uint32_t kEnemyRed = 0xA02828;
constexpr uint32_t kGold = 0xF0C040;
constexpr uint32_t kInk = 0xF4F4FF;
constexpr uint32_t kOutline = 0x101018;

uint32_t Light(uint32_t c) { return Mix(c, 0xFFFFFF, 0.45); }
uint32_t Dark(uint32_t c) { return Scale(c, 0.55); }

// A vertical gradient in a few crisp bands.
void Bands(Canvas& cv, int x, int y, int w, int h, uint32_t top, uint32_t bottom, int steps = 8) {
  for (int r = 0; r < h; ++r) {
    const double t = h <= 1 ? 0.0 : std::floor(static_cast<double>(r) / h * steps) / (steps - 1);
    cv.Fill(x, y + r, w, 1, Mix(top, bottom, std::min(t, 1.0)));
  }
}

void Stars(Canvas& cv, Rng& rng, int n, int x, int y, int w, int h) {
  static const uint32_t colours[4] = {0xFFFFFF, 0xC8D8FF, 0xFFF0C0, 0x9098B0};
  for (int i = 0; i < n; ++i) {
    const int sx = x + rng.Range(0, w - 1), sy = y + rng.Range(0, h - 1);
    const uint32_t c = colours[rng.Range(0, 3)];
    cv.Put(sx, sy, c);
    if (rng.Range(0, 9) == 0) {  // a bright one with a glint
      cv.Put(sx - 1, sy, Dark(c));
      cv.Put(sx + 1, sy, Dark(c));
      cv.Put(sx, sy - 1, Dark(c));
      cv.Put(sx, sy + 1, Dark(c));
    }
  }
}

// A bright disc in rings that fade into the colour around it (no dark edge,
// unlike an additive glow).
void Halo(Canvas& cv, double cx, double cy, double r, uint32_t c, uint32_t around) {
  for (int k = 4; k >= 1; --k) cv.Circle(cx, cy, r * (1 + 0.25 * k), Mix(around, c, 0.2 * (5 - k)));
  cv.Circle(cx, cy, r, c);
}

std::vector<Point> Turned(std::vector<Point> pts, double cx, double cy, double a) {
  const double c = std::cos(a), s = std::sin(a);
  for (Point& p : pts) {
    const double dx = p.x - cx, dy = p.y - cy;
    p = {cx + dx * c - dy * s, cy + dx * s + dy * c};
  }
  return pts;
}

std::vector<Point> Placed(std::vector<Point> pts, double x, double y, double s) {
  for (Point& p : pts) p = {x + p.x * s, y + p.y * s};
  return pts;
}

// The player's robot seen from the side, facing right; u is its size unit
// (it stands about 24 u tall).
void Robot(Canvas& cv, double x, double y, double u, bool flying) {
  if (flying) {
    cv.Ellipse(x - 11 * u, y - 1 * u, 4 * u, 1.8 * u, kFlame);
    cv.Ellipse(x - 10 * u, y - 1 * u, 2 * u, 1 * u, kFlameCore);
    cv.Line(x - 2 * u, y + 4 * u, x - 7 * u, y + 11 * u, 2.6 * u, kHullDark);
    cv.Line(x + 2 * u, y + 4 * u, x - 2 * u, y + 12 * u, 2.6 * u, kHullDark);
  } else {
    cv.Line(x - 2.5 * u, y + 4 * u, x - 3 * u, y + 13 * u, 2.6 * u, kHullDark);
    cv.Line(x + 2.5 * u, y + 4 * u, x + 3 * u, y + 13 * u, 2.6 * u, kHullDark);
    cv.Fill(static_cast<int>(x - 5 * u), static_cast<int>(y + 12.5 * u), static_cast<int>(4 * u),
            static_cast<int>(1.5 * u) + 1, kSteelDark);
    cv.Fill(static_cast<int>(x + 1 * u), static_cast<int>(y + 12.5 * u), static_cast<int>(4 * u),
            static_cast<int>(1.5 * u) + 1, kSteelDark);
  }
  cv.Polygon(Placed({{-9, -5}, {-5, -6}, {-5, 3}, {-9, 2}}, x, y, u), Dark(kHull));  // thruster pack
  cv.Polygon(Placed({{-5, -6}, {4, -7}, {6, -2}, {4, 4}, {-5, 4}}, x, y, u), kHull);  // torso
  cv.Polygon(Placed({{-5, -6}, {4, -7}, {5, -5}, {-5, -4}}, x, y, u), kHullLight);
  cv.Polygon(Placed({{-2, -12}, {4, -12}, {5, -7}, {-2, -7}}, x, y, u), kWhite);  // head
  cv.Fill(static_cast<int>(x + 1 * u), static_cast<int>(y - 10.5 * u), static_cast<int>(4 * u),
          std::max(1, static_cast<int>(1.6 * u)), kCanopy);  // visor
  cv.Line(x + 1 * u, y - 3 * u, x + 13 * u, y - 2.5 * u, 2.4 * u, kSteel);  // the gun arm
  cv.Line(x + 10 * u, y - 2.5 * u, x + 14 * u, y - 2.5 * u, 1.4 * u, kSteelDark);
  cv.Circle(x + 1 * u, y - 3 * u, 2 * u, kHullDark);  // shoulder
}

// A craft of the fleet seen from the side, facing right, in a box of w x h.
void SideCraft(Canvas& cv, double x, double y, double w, double h, uint32_t hull, int engine, bool big) {
  const auto P = [&](double fx, double fy) { return Point{x + fx * w, y + fy * h}; };
  if (engine > 0) {  // the engine's flame at the tail
    const double len = 0.08 + 0.04 * engine;
    cv.Polygon({P(0.14, 0.42), P(0.14 - len, 0.5), P(0.14, 0.62)}, kFlame);
    cv.Polygon({P(0.14, 0.47), P(0.14 - len * 0.55, 0.52), P(0.14, 0.57)}, kFlameCore);
  }
  cv.Polygon({P(0.3, 0.5), P(0.62, 0.5), P(0.42, 0.96), P(0.3, 0.96)}, Dark(hull));      // lower wing
  cv.Polygon({P(0.14, 0.34), P(0.7, 0.3), P(1.0, 0.52), P(0.72, 0.7), P(0.14, 0.7)}, hull);  // fuselage
  cv.Polygon({P(0.14, 0.34), P(0.7, 0.3), P(0.86, 0.41), P(0.14, 0.45)}, Light(hull));
  cv.Polygon({P(0.16, 0.34), P(0.26, 0.02), P(0.36, 0.02), P(0.34, 0.34)}, Dark(hull));   // fin
  cv.Polygon({P(0.6, 0.34), P(0.72, 0.22), P(0.84, 0.38)}, kCanopy);                      // canopy
  cv.Fill(static_cast<int>(x + 0.14 * w), static_cast<int>(y + 0.43 * h), static_cast<int>(0.04 * w) + 1,
          static_cast<int>(0.2 * h), kSteelDark);                                         // nozzle
  if (big) {  // engine pods and a stripe
    cv.Polygon({P(0.2, 0.72), P(0.56, 0.72), P(0.6, 0.84), P(0.2, 0.84)}, Dark(hull));
    cv.Fill(static_cast<int>(x + 0.3 * w), static_cast<int>(y + 0.56 * h), static_cast<int>(0.34 * w),
            std::max(1, static_cast<int>(0.05 * h)), kWhite);
  }
}

// A craft seen from behind: wings out, fin up, its engines toward us.
void BackCraft(Canvas& cv, double cx, double cy, double w, double h, uint32_t hull, uint32_t accent, int engine) {
  const auto P = [&](double fx, double fy) { return Point{cx + fx * w / 2, cy + fy * h / 2}; };
  cv.Polygon({P(-1.0, 0.25), P(-0.25, -0.05), P(0.25, -0.05), P(1.0, 0.25), P(0.9, 0.4), P(-0.9, 0.4)}, hull);
  cv.Polygon({P(-1.0, 0.25), P(-0.25, -0.05), P(-0.2, 0.08), P(-0.95, 0.33)}, Light(hull));
  cv.Polygon({P(-0.1, -0.95), P(0.1, -0.95), P(0.16, 0.0), P(-0.16, 0.0)}, Dark(hull));  // fin
  cv.Ellipse(cx, cy + 0.12 * h / 2, 0.3 * w / 2, 0.34 * h / 2, hull);                   // body
  cv.Fill(static_cast<int>(cx - 0.95 * w / 2), static_cast<int>(cy + 0.27 * h / 2), static_cast<int>(0.18 * w / 2) + 1,
          std::max(1, static_cast<int>(0.1 * h / 2)), accent);                           // wing tips
  cv.Fill(static_cast<int>(cx + 0.77 * w / 2), static_cast<int>(cy + 0.27 * h / 2), static_cast<int>(0.18 * w / 2) + 1,
          std::max(1, static_cast<int>(0.1 * h / 2)), accent);
  const double r = (0.12 + 0.035 * engine) * w / 2;
  for (double side : {-0.14, 0.14}) {
    cv.Circle(cx + side * w / 2, cy + 0.2 * h / 2, r, kFlame);
    cv.Circle(cx + side * w / 2, cy + 0.2 * h / 2, r * 0.55, kFlameCore);
  }
}

// --- the intermission's backgrounds -------------------------------------------------------

void LaunchSky(Canvas& cv, const ArtJob& s) {
  Bands(cv, 0, 0, s.w, 300, 0x2A5CB0, 0xB8D8F0, 10);
  Bands(cv, 0, 300, s.w, s.h - 300, 0xB8D8F0, 0xD0E4F0, 3);
  Rng rng(s.seed);
  for (int i = 0; i < 7; ++i) {  // fair-weather clouds
    const double x = rng.Range(0, s.w), y = rng.Range(40, 200), r = rng.Range(18, 34);
    for (int k = 0; k < 4; ++k) cv.Ellipse(x + (k - 1.5) * r * 0.8, y + (k % 2) * r * 0.2, r, r * 0.45, 0xF4F8FC);
    cv.Fill(static_cast<int>(x - 2 * r), static_cast<int>(y + r * 0.3), static_cast<int>(4 * r), 2, 0xD8E4F0);
  }
  // Far hills, and the rest of the launch complex on either side.
  std::vector<Point> hills = {{0, 351}, {0, 290}};
  for (int x = 0; x <= s.w; x += 40) hills.push_back({double(x), 292 + 14 * std::sin(x * 0.013) + 8 * std::sin(x * 0.041)});
  hills.push_back({double(s.w), 351});
  cv.Polygon(hills, 0x7890B0);
  for (int t = 0; t < 2; ++t) {
    const int x = t == 0 ? 40 : 520;
    cv.Fill(x, 230, 18, 121, 0x687890);        // a tower
    cv.Fill(x + 24, 270, 60, 81, 0x5A6A80);    // a hangar
    cv.Polygon({{x + 20.0, 270}, {x + 54.0, 252}, {x + 88.0, 270}}, 0x5A6A80);
    cv.Fill(x + 4, 236, 10, 4, 0xF04040);      // its warning lamp
    for (int w = 0; w < 5; ++w) cv.Fill(x + 30 + 11 * w, 290, 6, 8, 0xE8D890);
  }
}

void LaunchGround(Canvas& cv, const ArtJob& s) {
  const int edge = 36;  // rows above the apron stay open: the flame shows over it
  for (int x : {70, 570}) {  // floodlight masts
    cv.Fill(x - 2, 0, 5, edge, 0x505868);
    cv.Fill(x - 9, 0, 19, 6, 0x404858);
    cv.Fill(x - 7, 1, 15, 3, 0xFFF4C0);
  }
  for (int x : {176, 384}) {  // blast walls either side of the pad
    cv.Polygon({{x + 0.0, edge + 0.0}, {x + 10.0, edge - 16.0}, {x + 70.0, edge - 16.0}, {x + 80.0, edge + 0.0}}, 0x8A8478);
    cv.Fill(x + 10, edge - 16, 60, 3, 0xB0A898);
  }
  Bands(cv, 0, edge, s.w, s.h - edge, 0xA8AAB0, 0x5C6068, 6);
  for (int k = 0; k < 40; ++k) cv.Fill(k * 16 + ((k % 2) ? 8 : 0), edge, 8, 5, 0xF0C030);  // hazard edge
  cv.Fill(0, edge, s.w, 1, 0x303238);
  for (int k = -6; k <= 6; ++k)  // painted lines running to the pad
    cv.Line(320 + k * 16, edge + 6, 320 + k * 110, s.h, 2, 0xD8D8D0);
  cv.Fill(0, s.h - 26, s.w, 26, 0x3A3C42);  // the service road
  for (int x = 8; x < s.w; x += 48) cv.Fill(x, s.h - 14, 24, 3, 0xE0E0D0);
}

void FlightSky(Canvas& cv, const ArtJob& s) {
  Bands(cv, 0, 0, s.w, 340, 0x16307C, 0x9CC8F0, 12);
  Halo(cv, 520, 90, 22, 0xFFF8E0, 0x3A5CA8);  // the sun, high up
  Rng rng(s.seed);
  for (int i = 0; i < 5; ++i) {  // high wisps
    const int x = rng.Range(0, s.w), y = rng.Range(120, 260);
    cv.Fill(x, y, rng.Range(60, 140), 2, 0xD0E0F4);
  }
  // The sea of clouds: rows of bumps, shaded underneath.
  cv.Fill(0, 340, s.w, s.h - 340, 0xC8D4E4);
  for (int row = 0; row < 5; ++row) {
    const double y = 330 + row * 34;
    const uint32_t top = Mix(0xFFFFFF, 0xC8D4E4, row * 0.18);
    for (int x = -20 + row * 17; x < s.w + 40; x += 46 + row * 6) {
      const double r = 30 + (x * 7 + row * 13) % 14;
      cv.Ellipse(x, y + 10, r + 6, r * 0.6, Scale(top, 0.86));
      cv.Ellipse(x, y, r, r * 0.55, top);
    }
  }
}

void Space(Canvas& cv, const ArtJob& s) {
  // A faint band of nebula, periodic in y so the picture tiles vertically.
  for (int y = 0; y < s.h; ++y) {
    const double t = 0.5 + 0.5 * std::cos(2 * kPi * y / s.h);
    cv.Fill(0, y, s.w, 1, Mix(s.colour, 0x1C1438, std::floor(t * 4) / 4));
  }
  Rng rng(s.seed);
  Stars(cv, rng, 260, 0, 0, s.w, s.h);
}

// --- the intermission's actors --------------------------------------------------------------

void LaunchPad(Canvas& cv, const ArtJob& s) {
  for (int x : {2, 62}) {
    cv.Fill(x, 4, 10, 58, kSteel);
    for (int y = 6; y < 58; y += 12) {  // cross-bracing
      cv.Line(x + 1, y, x + 9, y + 10, 1.5, kSteelDark);
      cv.Line(x + 9, y, x + 1, y + 10, 1.5, kSteelDark);
    }
  }
  cv.Fill(0, 0, s.w, 5, kSteelDark);  // the top beam
  cv.Fill(28, 0, 4, 2, 0xF04040);
  for (int y : {16, 36}) {  // clamp arms reaching for the craft
    cv.Fill(12, y, 14, 4, kSteel);
    cv.Fill(48, y, 14, 4, kSteel);
  }
  cv.Fill(0, 60, s.w, 9, 0x50545C);  // the platform
  for (int x = 0; x < s.w; x += 8) cv.Fill(x, 60, 4, 3, 0xF0C030);
}

void LaunchCraft(Canvas& cv, const ArtJob& s) {
  const double cx = s.w / 2.0;
  if (s.variant > 0) {  // the flame under it, flickering
    static const int length[5] = {0, 18, 23, 15, 21};
    const int len = length[std::clamp<int>(s.variant, 0, 4)];
    cv.Polygon({{cx - 7, 66}, {cx + 7, 66}, {cx, 66.0 + len}}, kFlame);
    cv.Polygon({{cx - 4, 66}, {cx + 4, 66}, {cx, 66.0 + len * 0.6}}, kFlameCore);
  }
  cv.Polygon({{cx - 14, 64}, {cx - 6, 46}, {cx - 6, 62}}, kHull);  // fins
  cv.Polygon({{cx + 14, 64}, {cx + 6, 46}, {cx + 6, 62}}, kHull);
  cv.Fill(static_cast<int>(cx) - 7, 14, 14, 50, kWhite);  // the body
  cv.Fill(static_cast<int>(cx) - 7, 14, 4, 50, Scale(kWhite, 0.8));
  cv.Polygon({{cx - 7, 15}, {cx, 0}, {cx + 7, 15}}, kWhite);  // the nose
  cv.Polygon({{cx - 3, 7}, {cx, 0}, {cx + 3, 7}}, 0xD04030);
  cv.Fill(static_cast<int>(cx) - 7, 30, 14, 4, kHull);  // its stripe
  cv.Fill(static_cast<int>(cx) - 2, 19, 5, 6, kCanopy);
  cv.Fill(static_cast<int>(cx) - 5, 62, 10, 4, kSteelDark);  // the nozzle
}

// Twelve frames of a puff thinning out: it grows, greys and breaks up.
void ScenePuff(Canvas& cv, const ArtJob& s) {
  const int f = std::clamp<int>(s.variant, 0, 11);
  const double cx = s.w / 2.0, cy = s.h / 2.0;
  const double r = 12 + f * 1.25;
  const uint32_t c = Mix(s.colour, 0x8C8C94, f / 14.0);
  for (int k = 0; k < 5; ++k) {
    const double a = k * 2 * kPi / 5 + 0.4;
    cv.Circle(cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.45, r * 0.62, k % 2 ? c : Light(c));
  }
  cv.Circle(cx, cy, r * 0.7, c);
  Rng holes(s.seed);
  for (int k = 0; k < f - 4; ++k)  // gaps as it thins
    cv.Erase(cx + holes.Range(-int(r), int(r)), cy + holes.Range(-int(r), int(r)), 1.5 + f * 0.2, 1.5 + f * 0.2);
}

// A burst of exhaust: bright flame first, then orange, then rolling smoke.
void ExhaustBurst(Canvas& cv, const ArtJob& s) {
  const int f = std::clamp<int>(s.variant, 0, 5);
  const double cx = s.w / 2.0, cy = s.h / 2.0;
  const uint32_t outer = f < 2 ? kFlame : f < 4 ? 0xC05818 : 0x6A6460;
  const uint32_t inner = f < 2 ? kFlameCore : f < 4 ? kFlame : 0x8A7A70;
  Rng rng(1234);  // the same cloud shape in every frame
  for (int k = 0; k < 9; ++k) {
    const double a = k * 2 * kPi / 9;
    const double r = 22 + rng.Range(0, 10) + f * 2;
    cv.Ellipse(cx + std::cos(a) * (30 + f * 2), cy + std::sin(a) * (24 + f * 2), r, r * 0.85, outer);
  }
  cv.Ellipse(cx, cy, 44 + f * 2, 38 + f * 2, outer);
  cv.Ellipse(cx, cy + 4, 30 - f * 3, 24 - f * 3, inner);
  if (f < 4) cv.Ellipse(cx, cy + 8, 14 - f * 3, 10 - f * 2, f < 2 ? 0xFFFFF0 : kFlameCore);
}

// A crewman facing left: walking (0..3), stopping (4), waving goodbye (5..7).
void Crewman(Canvas& cv, const ArtJob& s) {
  const int f = std::clamp<int>(s.variant, 0, 7);
  const double cx = s.w / 2.0;
  const uint32_t body = s.colour, skin = 0xF0C8A0;
  cv.Circle(cx, 4, 3.5, skin);
  cv.Fill(static_cast<int>(cx) - 4, 0, 8, 3, 0xF0E040);  // helmet
  cv.Fill(static_cast<int>(cx) - 3, 8, 7, 9, body);
  const int stride = f < 4 ? (f % 2 == 0 ? 3 : 1) * (f < 2 ? 1 : -1) : 0;
  cv.Line(cx - 1, 16, cx - 1 - stride, 24, 2.5, Dark(body));
  cv.Line(cx + 2, 16, cx + 2 + stride, 24, 2.5, Dark(body));
  if (f < 5) {
    cv.Line(cx, 9, cx - 3 + stride, 15, 2, skin);
  } else {  // the arm up, swinging
    const double wave = (f - 6) * 3.0;
    cv.Line(cx - 1, 9, cx - 6 + wave, 1, 2, skin);
  }
}

void Flyer(Canvas& cv, const ArtJob& s) {
  // Climbing at the angle it flies (up and to the right): drawn level, turned.
  const double cx = s.w / 2.0, cy = s.h / 2.0, a = -0.68;
  const int f = std::clamp<int>(s.variant, 0, 2);
  const double len = 14 + 5 * f;
  cv.Polygon(Turned({{cx - 44, cy - 4}, {cx - 44 - len, cy}, {cx - 44, cy + 4}}, cx, cy, a), kFlame);
  cv.Polygon(Turned({{cx - 44, cy - 2}, {cx - 44 - len * 0.6, cy}, {cx - 44, cy + 2}}, cx, cy, a), kFlameCore);
  cv.Polygon(Turned({{cx - 12, cy}, {cx + 8, cy}, {cx - 18, cy + 22}, {cx - 28, cy + 22}}, cx, cy, a), kHullDark);
  cv.Polygon(Turned({{cx - 44, cy - 7}, {cx + 30, cy - 7}, {cx + 50, cy + 1}, {cx + 30, cy + 8}, {cx - 44, cy + 8}}, cx, cy, a), kHull);
  cv.Polygon(Turned({{cx - 44, cy - 7}, {cx + 30, cy - 7}, {cx + 42, cy - 2}, {cx - 44, cy - 2}}, cx, cy, a), kHullLight);
  cv.Polygon(Turned({{cx - 12, cy - 2}, {cx + 10, cy - 2}, {cx - 14, cy - 24}, {cx - 24, cy - 24}}, cx, cy, a), kHull);
  cv.Polygon(Turned({{cx + 14, cy - 7}, {cx + 26, cy - 13}, {cx + 36, cy - 5}}, cx, cy, a), kCanopy);
  cv.Polygon(Turned({{cx - 44, cy - 7}, {cx - 36, cy - 20}, {cx - 30, cy - 20}, {cx - 32, cy - 7}}, cx, cy, a), kHullDark);
}

void FleetLeader(Canvas& cv, const ArtJob& s) {
  static const uint32_t hulls[3] = {0x4C7CE0, 0x3C6CC8, 0x6080B8};
  const int v = std::clamp<int>(s.variant, 0, 2);
  SideCraft(cv, 4, 2, s.w - 6, s.h - 4, hulls[v], 3, v == 0);
  if (v == 0) cv.Line(s.w * 0.5, 10, s.w * 0.5, 2, 1.5, kSteel);  // the flagship's mast
}

void FleetWingman(Canvas& cv, const ArtJob& s) {
  static const uint32_t accents[3] = {0x40E0FF, 0xFFE040, 0x60FF90};
  const int v = std::max<int>(s.variant, 0);
  BackCraft(cv, s.w / 2.0, s.h * 0.45, s.w - 4, s.h * 0.8, kHull, accents[(v / 4) % 3], v % 4);
}

void FleetEscort(Canvas& cv, const ArtJob& s) {
  static const uint32_t hulls[4] = {0x5080E0, 0x6090E8, 0x4070C8, 0x7098E8};
  SideCraft(cv, 2, 1, s.w - 3, s.h - 2, hulls[std::clamp<int>(s.variant, 0, 3)], 2, false);
}

// The enemy's base: a long dark hull facing left, guns and a glowing core.
void EnemyBase(Canvas& cv, const ArtJob& s) {
  const double w = s.w, h = s.h;
  cv.Polygon({{0, h * 0.55}, {w * 0.16, h * 0.2}, {w * 0.8, h * 0.08}, {w, h * 0.3}, {w, h * 0.8},
              {w * 0.8, h * 0.95}, {w * 0.16, h * 0.88}},
             0x483040);
  cv.Polygon({{0, h * 0.55}, {w * 0.16, h * 0.2}, {w * 0.8, h * 0.08}, {w * 0.84, h * 0.2}, {w * 0.18, h * 0.34}},
             0x6A4858);
  for (int k = 0; k < 4; ++k) {  // turrets on its back
    const double x = w * (0.3 + 0.14 * k);
    cv.Fill(static_cast<int>(x), static_cast<int>(h * 0.1) - 8, 18, 10, 0x5A4050);
    cv.Line(x + 4, h * 0.1 - 4, x - 14, h * 0.1 - 10, 3, 0x3A2A34);
  }
  for (int k = 0; k < 9; ++k) cv.Fill(static_cast<int>(w * (0.2 + 0.07 * k)), static_cast<int>(h * 0.62), 8, 4, 0xFF5040);
  Halo(cv, w * 0.42, h * 0.48, 10, 0xFF4060, 0x483040);  // the core
  cv.Circle(w * 0.42, h * 0.48, 4, 0xFFE0E8);
  cv.Polygon({{w * 0.16, h * 0.5}, {w * 0.02, h * 0.56}, {w * 0.16, h * 0.62}}, 0xFF8040);  // its prow gun
  cv.Fill(static_cast<int>(w * 0.86), static_cast<int>(h * 0.3), static_cast<int>(w * 0.14), static_cast<int>(h * 0.5),
          0x38242E);  // the engine block
  for (int k = 0; k < 3; ++k) cv.Circle(w - 6, h * (0.4 + 0.15 * k), 5, 0xFFA040);
}

void DivingCraft(Canvas& cv, const ArtJob& s) {
  const int f = std::clamp<int>(s.variant, 0, 4);
  BackCraft(cv, s.w / 2.0, s.h * 0.5, s.w - 6, s.h * 0.9, kHull, kCanopy, f == 4 ? 5 : f % 4);
}

// --- the ending -----------------------------------------------------------------------------

void EndingTile(Canvas& cv, const ArtJob& s) {
  for (int y = 0; y < s.h; ++y) {
    const double t = 0.5 - 0.5 * std::cos(2 * kPi * y / s.h);
    cv.Fill(0, y, s.w, 1, Mix(s.colour, 0x1A2448, std::floor(t * 4) / 4));
  }
  // A faint grid, meeting its neighbours at the edges.
  for (int x = 0; x < s.w; x += 40) cv.Fill(x, 0, 1, s.h, 0x182040);
  for (int y = 0; y < s.h; y += 40) cv.Fill(0, y, s.w, 1, 0x182040);
  Rng rng(s.seed);
  Stars(cv, rng, 30, 0, 0, s.w, s.h);
}

// A metal frame round a picture (kinds 15 to 18), or a plate for a line of
// text (19 and 20).
void EndingFrame(Canvas& cv, const ArtJob& s) {
  const uint32_t metal = s.colour;
  if (s.variant >= 19) {
    cv.Fill(0, 0, s.w, s.h, 0x141A30);
    cv.Frame(0, 0, s.w, s.h, 2, metal);
    cv.Fill(3, s.h - 6, s.w - 6, 2, kGold);  // an accent under the text
    if (s.variant == 20) {  // three chevrons after the caption
      for (int k = 0; k < 3; ++k) {
        const double x = s.w - 44 + 12 * k;
        cv.Polygon({{x, 8}, {x + 6, 14}, {x, 20}, {x + 3, 20}, {x + 9, 14}, {x + 3, 8}}, kGold);
      }
    }
    return;
  }
  cv.Fill(0, 0, s.w, s.h, Dark(metal));
  cv.Fill(3, 3, s.w - 6, s.h - 6, metal);
  cv.Fill(3, 3, s.w - 6, 3, Light(metal));
  cv.Fill(3, 3, 3, s.h - 6, Light(metal));
  cv.Fill(12, 11, s.w - 29, s.h - 31, 0x0C1020);  // the window the picture fills
  for (double x : {7.0, s.w - 8.0})
    for (double y : {7.0, s.h - 8.0}) cv.Circle(x, y, 2.5, kSteelDark);
}

void EndingCaption(Canvas& cv, const ArtJob& s) {
  const std::string text = s.label ? s.label : "";
  if (s.param == 0) {  // on its plate's left: white letters with a dark edge
    cv.Text(5, 3, text, 2, s.colour, true, kOutline);
    return;
  }
  cv.CentredText(text, s.colour, 4, true);
}

void EndingClosing(Canvas& cv, const ArtJob& s) {
  cv.Fill(0, 0, s.w, s.h, 0x141A30);
  cv.Frame(0, 0, s.w, s.h, 2, s.colour);
  cv.Frame(4, 4, s.w - 8, s.h - 8, 1, Dark(s.colour));
  cv.CentredText(s.label ? s.label : "", s.colour, 3, false, 8);  // clear of both frames
}

// --- the fifteen pictures of the journey ------------------------------------------------------

void Ground(Canvas& cv, int w, int h, int from, uint32_t top, uint32_t bottom) {
  Bands(cv, 0, from, w, h - from, top, bottom, 5);
}

void Explosion(Canvas& cv, double x, double y, double r) {
  cv.Circle(x, y, r, 0xC05818);
  cv.Circle(x, y, r * 0.72, kFlame);
  cv.Circle(x, y, r * 0.4, kFlameCore);
  for (int k = 0; k < 8; ++k) {
    const double a = k * kPi / 4 + 0.3;
    cv.Line(x + std::cos(a) * r, y + std::sin(a) * r, x + std::cos(a) * r * 1.5, y + std::sin(a) * r * 1.5, 2, kFlame);
  }
}

void EnemyCraft(Canvas& cv, double x, double y, double u) {
  cv.Polygon(Placed({{-8, 0}, {4, -4}, {8, -1}, {8, 2}, {4, 4}}, x, y, u), kEnemyRed);
  cv.Polygon(Placed({{-2, -2}, {4, -8}, {6, -2}}, x, y, u), Dark(kEnemyRed));
  cv.Circle(x - 3 * u, y, 1.2 * u, 0xFFB040);
}

void EndingImage(Canvas& cv, const ArtJob& s) {
  const int w = s.w, h = s.h;
  const double u = std::min(w, h) / 64.0;  // the robot's size unit
  Rng rng(s.seed);
  switch (s.variant) {
    case 1: {  // LAUNCH: the robot under the station's roof, on its sled
      Bands(cv, 0, 0, w, h, 0x183050, 0x5070A0, 6);
      cv.Fill(0, 0, w, 20, kSteel);
      cv.Fill(0, 20, w, 3, kSteelDark);
      for (int x = 12; x < w; x += 36) cv.Fill(x, 23, 6, 10, 0xFFD860);
      cv.Fill(0, h - 22, w, 22, 0x3A3630);
      cv.Fill(0, h - 24, w, 3, 0xB0B4C0);
      cv.Fill(w / 2 - 34, h - 34, 68, 10, 0x808898);
      Robot(cv, w / 2.0, h - 34 - 13 * u, u, false);
      break;
    }
    case 2: {  // PLAINS: over green fields, an enemy going down
      Bands(cv, 0, 0, w, h * 2 / 3, 0x3C78D0, 0xA8D0F0, 8);
      Ground(cv, w, h, h * 2 / 3, 0x5CA040, 0x2E6020);
      for (int k = 0; k < 9; ++k)
        cv.Ellipse(rng.Range(0, w), rng.Range(h * 2 / 3 + 10, h - 10), rng.Range(12, 26), 6, 0x3A7A2C);
      Robot(cv, w * 0.36, h * 0.42, u * 1.6, true);
      cv.Line(w * 0.36 + 15 * u * 1.6, h * 0.42 - 4 * u, w * 0.9, h * 0.36, 3, 0xC8F4FF);
      Explosion(cv, w * 0.84, h * 0.34, 16);
      EnemyCraft(cv, w * 0.74, h * 0.16, u * 1.4);
      EnemyCraft(cv, w * 0.86, h * 0.56, u * 1.2);
      break;
    }
    case 3: {  // WILDFIRE: the woods burning at sunset
      Bands(cv, 0, 0, w, h * 4 / 5, 0x603060, 0xF09050, 7);
      cv.Circle(w * 0.7, h * 0.62, 18, 0xFFD070);
      for (int x = 0; x < w; x += 14) {
        const double th = 20 + (x * 13) % 17;
        cv.Polygon({{x - 2.0, h * 0.8}, {x + 5.0, h * 0.8 - th}, {x + 12.0, h * 0.8}}, 0x203818);
      }
      Ground(cv, w, h, h * 4 / 5, 0x3A2818, 0x1A1008);
      for (int x = 6; x < w; x += 22) {
        cv.Polygon({{x - 6.0, h * 0.83}, {x + 0.0, h * 0.83 - 18}, {x + 6.0, h * 0.83}}, kFlame);
        cv.Polygon({{x - 3.0, h * 0.83}, {x + 0.0, h * 0.83 - 9}, {x + 3.0, h * 0.83}}, kFlameCore);
      }
      Robot(cv, w * 0.3, h * 0.36, u * 1.3, true);
      break;
    }
    case 4: {  // LAND SHIP: a crawling fortress on the sand
      Bands(cv, 0, 0, w, h / 2, 0xE0B070, 0xF0D8A0, 6);
      Ground(cv, w, h, h / 2, 0xD8B070, 0xA07840);
      cv.Polygon({{w * 0.08, h * 0.8}, {w * 0.14, h * 0.55}, {w * 0.86, h * 0.55}, {w * 0.95, h * 0.8}}, 0x6A5A50);
      cv.Fill(static_cast<int>(w * 0.3), static_cast<int>(h * 0.42), static_cast<int>(w * 0.34), static_cast<int>(h * 0.13), 0x5A4A44);
      cv.Line(w * 0.34, h * 0.46, w * 0.12, h * 0.38, 7, 0x3A302C);  // its turret's barrel
      for (int k = 0; k < 8; ++k) cv.Circle(w * (0.16 + 0.1 * k), h * 0.8, 10, 0x302824);
      for (int k = 0; k < 6; ++k) cv.Fill(static_cast<int>(w * (0.2 + 0.1 * k)), static_cast<int>(h * 0.62), 10, 6, 0xFF5040);
      Robot(cv, w * 0.7, h * 0.2, u * 1.3, true);
      break;
    }
    case 5: {  // THE SHORE: the walking robot wading in the sea
      Bands(cv, 0, 0, w, h / 2, 0x78B8E8, 0xC8E8F8, 5);
      Bands(cv, 0, h / 2, w, h / 2, 0x2A6AA0, 0x1A4070, 5);
      cv.Polygon({{w * 0.62, h * 1.0}, {w * 0.72, h * 0.5}, {w * 1.0, h * 0.5}, {w * 1.0, h * 1.0}}, 0xD8C090);
      for (int k = 0; k < 5; ++k) cv.Fill(rng.Range(0, w / 2), rng.Range(h / 2 + 6, h - 6), 24, 2, 0x90C8F0);
      cv.Fill(static_cast<int>(w * 0.2), static_cast<int>(h * 0.24), 40, 34, kEnemyRed);  // the walker's body
      cv.Circle(w * 0.2 + 30, h * 0.24 + 10, 5, 0xFFB040);
      cv.Line(w * 0.2 + 8, h * 0.24 + 34, w * 0.2 + 2, h * 0.8, 6, Dark(kEnemyRed));
      cv.Line(w * 0.2 + 32, h * 0.24 + 34, w * 0.2 + 40, h * 0.8, 6, Dark(kEnemyRed));
      Robot(cv, w * 0.66, h * 0.26, u * 1.2, true);
      break;
    }
    case 6: {  // FORTRESS: walls and guns under a grey sky
      Bands(cv, 0, 0, w, h, 0x505868, 0x8890A0, 6);
      cv.Fill(0, h / 2, w, h / 2, 0x4A4E58);
      for (int x = 0; x < w; x += 30) cv.Fill(x, h / 2 - 10, 18, 10, 0x4A4E58);
      for (int k = 0; k < 4; ++k) {
        const double x = 30 + k * 58;
        cv.Circle(x, h / 2 + 18, 9, 0x2E3038);
        cv.Line(x, h / 2 + 18, x - 14, h / 2 + 2, 4, 0x2E3038);
        cv.Circle(x, h / 2 + 18, 3, 0xFF5040);
      }
      Robot(cv, w * 0.5, h * 0.22, u * 1.1, true);
      break;
    }
    case 7: {  // LIFT-OFF: the craft climbing on its column of smoke
      Bands(cv, 0, 0, w, h, 0x2A5CB0, 0xB8D8F0, 6);
      cv.Fill(0, h - 16, w, 16, 0x8A8C90);
      for (int k = 0; k < 6; ++k) cv.Circle(w / 2.0 + (k % 2 ? 3 : -3), h - 20 - k * 12, 10 + k, 0xE0E0E4);
      for (int k = 0; k < 4; ++k) cv.Circle(w / 2.0 - 30 + 20 * k, h - 14, 14, 0xC8C8CC);
      cv.Polygon({{w / 2.0 - 5, 44}, {w / 2.0 + 5, 44}, {w / 2.0, 60}}, kFlame);
      cv.Fill(w / 2 - 5, 14, 10, 30, kWhite);
      cv.Polygon({{w / 2.0 - 5, 14}, {w / 2.0, 3}, {w / 2.0 + 5, 14}}, kWhite);
      cv.Fill(w / 2 - 5, 26, 10, 3, kHull);
      break;
    }
    case 8: {  // THE FLEET: the formation among the stars
      cv.Fill(0, 0, w, h, 0x05060F);
      Stars(cv, rng, 160, 0, 0, w, h);
      SideCraft(cv, w * 0.2, h * 0.36, w * 0.56, h * 0.24, 0x4C7CE0, 3, true);
      for (int k = 0; k < 4; ++k)
        SideCraft(cv, w * (0.06 + 0.16 * (k % 2)), h * (0.12 + 0.5 * (k / 2)) + (k % 2) * 24, w * 0.3, h * 0.13, kHull, 2, false);
      for (int k = 0; k < 2; ++k) SideCraft(cv, w * 0.62, h * (0.16 + 0.52 * k), w * 0.26, h * 0.12, 0x6090E8, 2, false);
      break;
    }
    case 9: {  // CORRIDOR: racing down the tunnel
      cv.Fill(0, 0, w, h, 0x101830);
      const double vx = w / 2.0, vy = h / 2.0;
      for (int k = 0; k < 6; ++k) {
        const double f = 1.0 - k * 0.16;
        cv.Frame(static_cast<int>(vx - vx * f), static_cast<int>(vy - vy * f), static_cast<int>(2 * vx * f),
                 static_cast<int>(2 * vy * f), 2, Mix(0x6A72B0, 0x202848, k / 6.0));
      }
      for (double x : {0.0, double(w)})
        for (double y : {0.0, double(h)}) cv.Line(x, y, vx, vy, 2, 0x5A6490);
      Robot(cv, w * 0.38, h * 0.52, u * 1.1, true);
      break;
    }
    case 10: {  // LAST FOE: the final boss, its eye burning
      Bands(cv, 0, 0, w, h, 0x200810, 0x501420, 8);
      Rng stars(s.seed + 1);
      Stars(cv, stars, 60, 0, 0, w, h / 2);
      const double cx = w * 0.62, cy = h * 0.44;
      cv.Ellipse(cx, cy, 150, 120, 0x482030);
      cv.Ellipse(cx, cy - 20, 130, 80, 0x6A3040);
      for (int k = 0; k < 6; ++k) {
        const double a = kPi * (0.65 + k * 0.14);
        cv.Line(cx + std::cos(a) * 120, cy + std::sin(a) * 100, cx + std::cos(a) * 200, cy + std::sin(a) * 170, 10, 0x3A1824);
      }
      Halo(cv, cx, cy, 24, 0xFF3050, 0x6A3040);
      cv.Circle(cx, cy, 12, 0xFFF0F0);
      Robot(cv, w * 0.2, h * 0.66, u * 0.9, true);
      cv.Line(w * 0.2 + 14 * u * 0.9, h * 0.66 - 3 * u, cx - 40, cy + 10, 4, 0xC8F4FF);
      break;
    }
    case 11: {  // VICTORY: the last blast
      Bands(cv, 0, 0, w, h, 0x300818, 0x802030, 5);
      Explosion(cv, w / 2.0, h / 2.0, 40);
      Explosion(cv, w * 0.25, h * 0.3, 14);
      Explosion(cv, w * 0.8, h * 0.7, 12);
      break;
    }
    case 12: {  // HOMEWARD: toward the blue planet
      cv.Fill(0, 0, w, h, 0x05060F);
      Stars(cv, rng, 140, 0, 0, w, h);
      cv.Circle(w * 0.72, h * 0.72, 92, 0x2A6AC0);
      cv.Ellipse(w * 0.66, h * 0.66, 40, 22, 0x4C9A50);
      cv.Ellipse(w * 0.82, h * 0.8, 30, 18, 0x4C9A50);
      cv.Ring(w * 0.72, h * 0.72, 92, 96, 0x80B8F0);
      Robot(cv, w * 0.3, h * 0.3, u * 1.2, true);
      break;
    }
    case 13: {  // THE CREW: cheering at the station
      Bands(cv, 0, 0, w, h, 0x183050, 0x5070A0, 6);
      cv.Fill(0, 0, w, 24, kSteel);
      cv.Fill(0, h - 40, w, 40, 0x8A8470);
      Robot(cv, w * 0.5, h * 0.36, u * 1.6, false);
      for (int k = 0; k < 7; ++k) {  // crewmen with their arms up
        const double x = 18 + k * (w - 36) / 6.0, y = h - 74;
        cv.Circle(x, y, 6, 0xF0C8A0);
        cv.Fill(static_cast<int>(x) - 6, static_cast<int>(y) - 8, 12, 5, 0xF0E040);
        cv.Fill(static_cast<int>(x) - 6, static_cast<int>(y) + 7, 12, 20, 0x3060B0);
        cv.Line(x - 6, y + 9, x - 14, y - 8, 3, 0xF0C8A0);
        cv.Line(x + 6, y + 9, x + 14, y - 8, 3, 0xF0C8A0);
        cv.Fill(static_cast<int>(x) - 6, static_cast<int>(y) + 27, 4, 14, 0x204080);
        cv.Fill(static_cast<int>(x) + 2, static_cast<int>(y) + 27, 4, 14, 0x204080);
      }
      break;
    }
    case 14: {  // DAWN: the robot on a hill as the sun comes up
      Bands(cv, 0, 0, w, h, 0x302858, 0xF0A070, 10);
      Halo(cv, w * 0.6, h * 0.66, 34, 0xFFF0C0, 0xE89070);
      std::vector<Point> hills = {{0, double(h)}, {0, h * 0.7}};
      for (int x = 0; x <= w; x += 30) hills.push_back({double(x), h * 0.7 + 18 * std::sin(x * 0.011 + 1)});
      hills.push_back({double(w), double(h)});
      cv.Polygon(hills, 0x3A3050);
      cv.Polygon({{0, double(h)}, {w * 0.1, h * 0.74}, {w * 0.34, h * 0.68}, {w * 0.5, h * 0.84}, {w * 0.5, double(h)}}, 0x201830);
      Robot(cv, w * 0.26, h * 0.68 - 13 * u * 1.2, u * 1.2, false);
      break;
    }
    case 15: {  // THE PILOT: the robot's head, close up
      Bands(cv, 0, 0, w, h, 0x1C2448, 0x3C5088, 6);
      const double cx = w / 2.0, cy = h * 0.52;
      cv.Polygon({{cx - 90, cy + 120}, {cx - 70, cy + 40}, {cx + 70, cy + 40}, {cx + 90, cy + 120}}, kHull);
      cv.Polygon({{cx - 60, cy - 70}, {cx + 60, cy - 70}, {cx + 70, cy + 40}, {cx - 70, cy + 40}}, kWhite);
      cv.Polygon({{cx - 60, cy - 70}, {cx + 60, cy - 70}, {cx + 64, cy - 50}, {cx - 64, cy - 50}}, kHullLight);
      cv.Fill(static_cast<int>(cx - 50), static_cast<int>(cy - 24), 100, 22, 0x102040);  // the visor
      cv.Fill(static_cast<int>(cx - 44), static_cast<int>(cy - 20), 88, 14, kCanopy);
      cv.Fill(static_cast<int>(cx - 40), static_cast<int>(cy - 18), 30, 4, 0xE0FFFF);
      cv.Fill(static_cast<int>(cx - 4), static_cast<int>(cy - 104), 8, 34, kSteel);  // the antenna
      cv.Circle(cx, cy - 106, 6, 0xF04040);
      for (int k = 0; k < 4; ++k) cv.Fill(static_cast<int>(cx - 30 + 16 * k), static_cast<int>(cy + 14), 10, 14, kSteelDark);
      break;
    }
    default:
      cv.Fill(0, 0, w, h, s.colour);
      break;
  }
}

}  // namespace

bool DrawCutsceneArt(Canvas& cv, const ArtJob& s) {
  switch (s.art) {
    case Art::LaunchSky: LaunchSky(cv, s); return true;
    case Art::LaunchGround: LaunchGround(cv, s); return true;
    case Art::FlightSky: FlightSky(cv, s); return true;
    case Art::Space: Space(cv, s); return true;
    case Art::LaunchPad: LaunchPad(cv, s); return true;
    case Art::LaunchCraft: LaunchCraft(cv, s); return true;
    case Art::ScenePuff: ScenePuff(cv, s); return true;
    case Art::ExhaustBurst: ExhaustBurst(cv, s); return true;
    case Art::Crewman: Crewman(cv, s); return true;
    case Art::Flyer: Flyer(cv, s); return true;
    case Art::FleetLeader: FleetLeader(cv, s); return true;
    case Art::FleetWingman: FleetWingman(cv, s); return true;
    case Art::FleetEscort: FleetEscort(cv, s); return true;
    case Art::EnemyBase: EnemyBase(cv, s); return true;
    case Art::DivingCraft: DivingCraft(cv, s); return true;
    case Art::EndingTile: EndingTile(cv, s); return true;
    case Art::EndingFrame: EndingFrame(cv, s); return true;
    case Art::EndingImage: EndingImage(cv, s); return true;
    case Art::EndingCaption: EndingCaption(cv, s); return true;
    case Art::EndingClosing: EndingClosing(cv, s); return true;
    default: return false;
  }
}

}  // namespace datagen
