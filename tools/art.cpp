// The stand-in pictures: one simple, readable style per kind of thing.
// Enemies are red and orange and face left, the player and its shots are blue,
// cyan and white and face right, bullets are small bright pink, yellow or lime
// shapes with a dark edge, items are labelled capsules. Additive pictures are bright on black.
#include "tools/art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/cutscene_art.h"
#include "tools/font_faces.h"

namespace datagen {
namespace {

constexpr double kPi = 3.14159265358979323846;

uint32_t Light(uint32_t c) { return Mix(c, 0xFFFFFF, 0.45); }
uint32_t Dark(uint32_t c) { return Scale(c, 0.55); }
// Lit windows are amber, well away from the yellow of the bullets.
constexpr uint32_t kLitWindow = 0xE0A050;
// The blend stops at 55 percent white so that the core keeps some of the bullet's own colour; a
// stronger blend would come close to the white used for the highlights of the player's shots.
uint32_t BulletCore(uint32_t c) { return Mix(c, 0xFFFFFF, 0.55); }
uint32_t BulletEdge(uint32_t c) { return Scale(c, 0.2); }

// Stars of n points (rays) around a centre.
void Star(Canvas& cv, double cx, double cy, double r0, double r1, int n, double turn, uint32_t c) {
  std::vector<Point> pts;
  for (int i = 0; i < 2 * n; ++i) {
    // Angles are in radians and advance by half a ray, because tips and notches alternate. With n
    // = 4 there are eight points, 45 degrees apart.
    double a = turn + i * kPi / n;
    // Even points take r1 and odd ones r0, so with r1 the larger radius the first tip lies exactly
    // at `turn`. With turn 0 it points right.
    double r = i % 2 == 0 ? r1 : r0;
    pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  cv.Polygon(pts, c);
}

// A wedge-shaped craft with its nose at the left.
void CraftShape(Canvas& cv, int w, int h, uint32_t c, int frame) {
  double cy = h / 2.0;
  cv.Polygon({{1, cy}, {w * 0.45, 1}, {w - 2.0, h * 0.2}, {w - 2.0, h * 0.8}, {w * 0.45, h - 1.0}},
             c);
  cv.Polygon({{w * 0.2, cy}, {w * 0.5, h * 0.3}, {w * 0.8, cy}, {w * 0.5, h * 0.7}}, Dark(c));
  cv.Ellipse(w * 0.38, cy, std::max(2.0, w * 0.08), std::max(1.5, h * 0.13), 0xFFE040);
  // The tail flame flickers between 10 percent of the width on even frames and 6 percent on odd
  // ones.
  double flame = (frame % 2 == 0) ? 0.1 : 0.06;
  // The start is worked back from the flame's length, so its right end stays by the hull's tail.
  // With w = 100 and an even frame it starts at column 89 and is 10 wide, ending at column 98. The
  // height is held at 1 or more for very flat craft.
  cv.Fill(static_cast<int>(w * (1 - flame)) - 1, static_cast<int>(h * 0.38), static_cast<int>(w * flame),
          std::max(1, static_cast<int>(h * 0.24)), 0xFFB030);
}

// Machinery; `eye` adds the round light that marks a machine that fights
// (scenery has none, so it never passes for a target or a bullet).
void Mechanical(Canvas& cv, int w, int h, uint32_t c, int variant, uint32_t seed, bool eye) {
  // The panel lines come from the seed alone, so the same seed, size and colour give the same
  // machine in each variant; `variant` changes only the colour of the eye.
  Rng rng(seed);
  cv.Fill(1, 1, w - 2, h - 2, Dark(c));
  cv.Fill(3, 3, w - 6, h - 6, c);
  // Panel lines and rivets.
  for (int i = 0; i < 3; ++i) {
    // The inner max keeps the upper bound from falling below the lower one in narrow cells: for w
    // = 10 the range becomes 4 to 4 instead of 4 to 2.
    int x = rng.Range(4, std::max(4, w - 8));
    cv.Fill(x, 3, 1, h - 6, Dark(c));
    int y = rng.Range(4, std::max(4, h - 8));
    cv.Fill(3, y, w - 6, 1, Dark(c));
  }
  for (int x = 6; x < w - 6; x += 12) {
    cv.Put(x, 5, Light(c));
    cv.Put(x, h - 6, Light(c));
  }
  if (eye) {
    // The radius is 12 percent of the shorter side but at least 2, so small machines still show an
    // eye. A 64 by 40 cell gets 4.8, and the dark disc below it is one pixel larger to form a rim.
    double r = std::max(2.0, std::min(w, h) * 0.12);
    cv.Circle(w * 0.35, h / 2.0, r + 1, 0x202020);
    cv.Circle(w * 0.35, h / 2.0, r, variant % 2 ? 0xFFF080 : 0xFFC020);
  }
  cv.Frame(0, 0, w, h, 1, 0x181818);
}

// A positive param is the height of the ground measured from the bottom of the cell: h = 160 and
// param = 40 give top = 120, and the rows above that are left untouched. A param of 0 fills the
// whole cell, and one above h is cut to the cell.
void Tile(Canvas& cv, int w, int h, uint32_t c, int variant, int param, bool far, uint32_t seed) {
  // Colour depends on y only at the left and right edges, and repeats from the
  // bottom edge to the top edge, so tiles join in any order both ways.
  int top = param > 0 ? std::max(0, h - param) : 0;
  uint32_t a = far ? Mix(c, 0x90C0F0, 0.5) : Dark(c);
  uint32_t b = far ? Mix(c, 0xFFFFFF, 0.2) : c;
  for (int y = top; y < h; ++y) {
    // One full cosine turn brings t from 0 at the top to 1 halfway down and back to nearly 0 at
    // the bottom, which is what lets the last row meet the first row of the tile below. A half
    // turn would leave a seam.
    double t = 0.5 - 0.5 * std::cos(2 * kPi * (y - top) / std::max(1, h - top));
    // Rounding down to sixths turns the smooth curve into flat bands. In a ground 160 rows high,
    // row 30 has t of about 0.31 and so takes the 1/6 blend, while row 80 has t = 1 and takes b
    // itself.
    uint32_t row = Mix(a, b, std::floor(t * 6) / 6);
    for (int x = 0; x < w; ++x) {
      // A texture with a period of 40 px: 160-px tiles repeat it exactly.
      int px = (x + variant * 10) % 40;
      // Far tiles get dashes 8 rows long with 16 rows between them. Near tiles get a line every 20
      // rows and vertical joints in every other course: rows 0 to 19 below top have them, rows 20
      // to 39 do not.
      bool mark = far ? (px == 0 && (y / 8) % 3 == 0) : ((y - top) % 20 == 0 || (px == 0 && ((y - top) / 20) % 2 == 0));
      cv.Put(x, y, mark ? Scale(row, 0.85) : row);
    }
  }
  // The bright surface line is left out when the whole cell is filled, since it would then show as
  // a stripe at every vertical join.
  if (param > 0) cv.Fill(0, top, w, 2, Light(c));
  // Decorations inside, clear of the left and right edges.
  Rng rng(seed);
  int n = std::max(1, w / 80);
  for (int i = 0; i < n; ++i) {
    // An ornament takes a fifth of the width, held between 4 and 40 px. For w = 160 that is 32, so
    // dx goes no further than 116 and the ellipse ends by column 148, clear of the edge where the
    // next tile joins.
    int dw = std::max(4, std::min(w / 5, 40));
    int dx = rng.Range(12, std::max(12, w - 12 - dw));
    int dy = rng.Range(top + 4, std::max(top + 4, h - 8 - dw / 2));
    uint32_t dc = far ? Mix(c, 0xFFFFFF, 0.35) : Scale(c, 0.75);
    cv.Ellipse(dx + dw / 2.0, dy + dw / 4.0, dw / 2.0, dw / 4.0, dc);
  }
}

}  // namespace

// Paints one cell. The three specialised drawers are asked in turn, and the first that returns
// true ends the work, so a kind they claim never reaches the switch. The kinds below are painted
// back to front: later calls cover earlier ones, so moving a line within a case can hide a detail.
// The variant serves as pose, animation frame or style, depending on the kind, and kinds with
// random detail draw it from the job's seed.
void DrawArt(Canvas& cv, const ArtJob& s) {
  if (DrawScreenArt(cv, s) || DrawMenuArt(cv, s) || DrawCutsceneArt(cv, s)) return;
  const int w = s.w, h = s.h;
  const double cx = w / 2.0, cy = h / 2.0;
  const uint32_t c = s.colour;
  const int f = s.variant;
  // A null label and an empty one both end up as an empty string here. Backdrop640 needs to tell
  // them apart and therefore looks at s.label itself.
  const std::string label = s.label ? s.label : "";
  switch (s.art) {
    case Art::Blank:
      cv.Frame(0, 0, w, h, 1, 0x505050);
      cv.Line(1, 1, w - 2, h - 2, 1, 0x404040);
      break;
    case Art::Font:
      break;  // drawn by DrawFontSheet
    case Art::Panel:
      cv.Fill(0, 0, w, h, Dark(c));
      cv.Frame(0, 0, w, h, 2, Light(c));
      cv.Frame(3, 3, w - 6, h - 6, 1, c);
      if (!label.empty()) cv.CentredText(label, 0xF0F0F0, 6, true);
      break;
    case Art::Label: {
      cv.Fill(0, 0, w, h, Dark(c));
      cv.Frame(0, 0, w, h, 1, Light(c));
      if (s.index >= 4 && s.index <= 23 && s.table == SpriteTableId::Popup) {
        // Multiplying before dividing keeps the steps even in whole pixels. With w = 100, variant
        // 0 puts the strip at -10, variant 10 at 50 and variant 19 at 104, so it begins and ends
        // outside the plate.
        int x = (f * (w + 20)) / 20 - 10;  // a glint running across the MAXIMUM plate
        cv.Fill(x, 1, 8, h - 2, Mix(c, 0xFFFFFF, 0.6));
      }
      // The text goes on after the glint, so the strip passes behind the letters.
      cv.CentredText(label, f % 2 ? 0xFFFF80 : 0xFFFFFF, 4, true);
      break;
    }
    case Art::PlayerBody: {
      // Pose: 0 level, 1-2 up, 3-4 down, 5-6 right, 7-8 left.
      const int lean[9][2] = {{0, 0}, {0, -4}, {0, -8}, {0, 4}, {0, 8}, {4, 0}, {8, 0}, {-4, 0}, {-8, 0}};
      // The lean is spread unevenly to make the figure tilt. In pose 6, lx is 8: the torso moves 4
      // px, the head 8 and the legs only about 1.6. The modulo keeps any larger variant inside the
      // table.
      int lx = lean[f % 9][0], ly = lean[f % 9][1];
      double px = cx + lx * 0.5, py = cy + ly * 0.5;
      cv.Fill(static_cast<int>(px - 44), static_cast<int>(py - 14), 18, 28, 0x707890);       // backpack
      cv.Polygon({{px - 48, py - 8}, {px - 60, py}, {px - 48, py + 8}}, 0x60B0FF);            // exhaust
      cv.Ellipse(px - 4, py, 26, 22, c);                                                       // torso
      cv.Ellipse(px - 2, py + 2, 14, 10, 0xE8F0FF);                                            // chest
      cv.Fill(static_cast<int>(px - 16 - lx * 0.3), static_cast<int>(py + 16), 9, 26, Dark(c)); // legs
      cv.Fill(static_cast<int>(px + 4 - lx * 0.3), static_cast<int>(py + 16), 9, 26, Dark(c));
      cv.Circle(px + 12 + lx * 0.5, py - 28 + ly * 0.3, 12, 0xE8F0FF);                          // head
      cv.Ellipse(px + 18 + lx * 0.5, py - 29 + ly * 0.3, 6, 4, 0x30D0FF);                       // visor
      // The marker uses cx and cy, not px and py, so it stays at the centre of the cell while the
      // body leans around it. It is painted last to remain visible over the torso.
      cv.Circle(cx, cy, 3, 0xFFFFFF);                                                          // hit point
      break;
    }
    case Art::GunArm:
      cv.Circle(cx, cy, 9, Dark(c));
      cv.Fill(static_cast<int>(cx), static_cast<int>(cy - 5), w / 2 - 4, 10, c);
      cv.Fill(static_cast<int>(cx), static_cast<int>(cy - 2), w / 2 - 4, 4, Light(c));
      cv.Fill(w - 8, static_cast<int>(cy - 7), 6, 14, 0xA8C0E8);
      break;
    case Art::ChargeSwing:
      cv.Ellipse(cx + w * 0.2, cy, w * 0.3, h * 0.45, c);
      cv.Ellipse(cx + w * 0.2, cy, w * 0.26, h * 0.2, 0xFFFFFF);
      cv.Fill(static_cast<int>(cx - 10), static_cast<int>(cy - 4), 16, 8, 0x8090A0);
      break;
    case Art::ChargeGlow:
    case Art::StageGlow:
      cv.Glow(cx, cy, cx - 1, cy - 1, c);
      break;
    case Art::AuraPulse:
      // The ring runs from red at variant 0 to yellow at variant 4, with variant 2 halfway.
      cv.Ring(cx, cy, cx - 4, cx - 1, Mix(0xFF3030, 0xFFFF40, f / 4.0));
      cv.Fill(static_cast<int>(cx) - 1, 0, 2, 3, 0xFFFFFF);
      break;
    case Art::ShieldIcon:
      cv.Polygon({{1, 1}, {w - 1.0, 1}, {w - 1.0, h * 0.5}, {cx, h - 1.0}, {1, h * 0.5}}, 0xFFFFFF);
      cv.Polygon({{3, 3}, {w - 3.0, 3}, {w - 3.0, h * 0.5}, {cx, h - 4.0}, {3, h * 0.5}}, f ? Light(c) : c);
      break;
    case Art::ShieldBubble:
      cv.ClearCell();
      // Black adds no light in an additive picture, so only the rim and the highlight brighten
      // what is behind the bubble.
      cv.Circle(cx, cy, cx - 1, 0x000000);
      cv.Ring(cx, cy, cx - 6, cx - 1, Scale(c, 0.8));
      cv.Ring(cx, cy, cx - 3, cx - 2, Light(c));
      cv.Circle(cx - 10 + f * 4, cy - 12, 4, Light(c));
      break;
    case Art::HitFlash:
      Star(cv, cx, cy, cx - 14, cx - 1, 12, f * 0.3, c);
      cv.Ring(cx, cy, cx - 16, cx - 8, Light(c));
      // This has to follow the star, whose filled polygon covers the centre. The hole has the
      // ring's inner radius, so the ring becomes its rim: with cx = 64 the hole reaches 48, the
      // ring spans 48 to 56 and the rays end at 63.
      cv.Erase(cx, cy, cx - 16, cy - 16);  // the robot shows through the middle
      break;
    case Art::LifeIcon:
      cv.Circle(cx, cy, cx - 1, c);
      cv.Ellipse(cx + 2, cy - 1, 4, 2.5, 0x30D0FF);
      break;
    case Art::ShieldPip:
      cv.Fill(0, 0, w, h, Dark(c));
      cv.Fill(1, 1, w - 2, h - 3, c);
      cv.Fill(1, 1, w - 2, 2, Light(c));
      break;
    case Art::GaugePanel:
      cv.Fill(0, 0, w, h, c);
      cv.Frame(0, 0, w, h, 2, Light(c));
      cv.Fill(64, 4, 104, 12, 0x101010);
      Write(cv, 8, 3, "BOSS", Face::Narrow, 0xFFE0E0, false);
      Write(cv, 8, 25, "TIME", Face::Narrow, 0xFFE0E0, false);
      break;
    case Art::GaugeGlow:
      cv.Fill(0, 0, w, h, 0x000000);
      cv.Frame(0, 0, w, h, 1, c);
      // The line has the same start and width as the dark bar slot in GaugePanel (64, 104) and
      // lies just above it, so the two cases have to be changed together.
      cv.Fill(64, 2, 104, 1, Scale(c, 0.7));
      break;
    case Art::StatusPanel:
      // The top rows stay open over the play field; the charge gauge, drawn
      // before the panel, shows through the window at (379..584, 42..63).
      cv.Fill(0, 30, w, h - 30, c);
      cv.Fill(0, 28, w, 3, Light(c));
      // The 3-px border encloses exactly the window that the loop below cuts out: 376 + 3 gives
      // 379, and 39 + 3 gives 42. Moving the gauge means changing the frame, the loop and the
      // frame in StatusGlow.
      cv.Frame(376, 39, 212, 28, 3, Light(c));
      // The window is cut pixel by pixel to keep its corners square. A radius of 0.6 around a
      // pixel's centre stays short of the neighbouring centres, which are 1 away. The cut must
      // come after the panel fill, which would close it again.
      for (int y = 42; y < 64; ++y)
        for (int x = 379; x < 585; ++x) cv.Erase(x + 0.5, y + 0.5, 0.6, 0.6);
      Write(cv, 6, 43, "LIFE", Face::Narrow, 0xE0E8FF, false);
      Write(cv, 180, 43, "SHIELD", Face::Narrow, 0xE0E8FF, false);
      Write(cv, 318, 43, "CHARGE", Face::Narrow, 0xE0E8FF, false);
      break;
    case Art::StatusGlow:
      cv.Fill(0, 29, w, 1, c);
      // This frame lies one pixel outside the panel's gauge frame on every side, 375 against 376
      // and 38 against 39, so the glow surrounds it.
      cv.Frame(375, 38, 214, 30, 1, c);
      break;
    case Art::Item: {
      cv.Ellipse(cx, cy, cx - 0.5, cy - 0.5, 0xFFFFFF);
      cv.Ellipse(cx, cy, cx - 2, cy - 2, c);
      // Whole steps of 12 px set the letter size: a 24 px capsule gets scale 2, and the text then
      // starts 7 px above the centre, half of 7 rows at that scale.
      int scale = std::max(1, std::min(w, h) / 12);
      cv.Text(static_cast<int>(cx) - Canvas::TextWidth(label, scale) / 2, static_cast<int>(cy) - 7 * scale / 2,
              label, scale, 0xFFFFFF, true, Dark(c));
      break;
    }
    case Art::Warning: {
      uint32_t bg = f == 1 ? 0xFFD020 : (f == 2 ? 0x801010 : c);
      uint32_t fg = f == 1 ? 0xC01010 : 0xFFE040;
      cv.Fill(0, 12, w, h - 24, bg);
      // Starting left of the cell lets a slanted mark cut by the left edge appear as well. The
      // marks are 12 px wide with 12 px gaps, and they stop 2 px short of the plate.
      for (int x = -h; x < w; x += 24) {
        cv.Polygon({{double(x), 0}, {x + 12.0, 0}, {x + 2.0, 10}, {x - 10.0, 10}}, fg);
        cv.Polygon({{double(x), h - 10.0}, {x + 12.0, h - 10.0}, {x + 2.0, double(h)}, {x - 10.0, double(h)}}, fg);
      }
      cv.CentredText("WARNING", fg, 6, true);
      break;
    }
    case Art::Spark: {
      // The spark shrinks by an eighth of its size per frame and starts over after eight. With cx
      // = 17 the radius is 16 at frame 0, 8 at frame 4 and 2 at frame 7; the floor of 2 keeps
      // small ones visible.
      double r = std::max(2.0, (cx - 1) * (8 - f % 8) / 8.0);
      Star(cv, cx, cy, r * 0.35, r, 4, f * 0.4, c);
      cv.Circle(cx, cy, std::max(1.0, r * 0.3), 0xFFFFFF);
      break;
    }
    case Art::ShockRing:
    case Art::Blast: {
      cv.Circle(cx, cy, cx - 1, 0x000000);
      // The radius reaches the cell's limit at frame 3: with cx = 32 it goes 12, 18, 24, 30. The
      // ring thins meanwhile from 8 px to 3.5, and Blast differs from ShockRing only in the glow
      // filling it.
      double r = (cx - 2) * (0.4 + 0.2 * f);
      if (s.art == Art::Blast) cv.Glow(cx, cy, r, r, c);
      cv.Ring(cx, cy, std::max(0.0, r - 8 + f * 1.5), r, Light(c));
      break;
    }
    case Art::Explosion: {
      // 12 frames: a fireball grows, breaks up and leaves smoke.
      double t = f / 11.0;
      // The ball grows over frames 0 to 3 (0.35, 0.55, 0.75, 0.95 of the room), then shrinks
      // slowly from about 0.91 at frame 4 to 0.75 at frame 11.
      double r = (std::min(cx, cy) - 1) * (f < 4 ? 0.35 + 0.2 * f : 1.0 - 0.25 * t);
      // The lobes and smoke puffs are placed by the seed and not by the frame, so frames that
      // share a seed keep the fireball's lobes at the same angles.
      Rng rng(s.seed);
      if (f < 9) {
        cv.Circle(cx, cy, r, Mix(0xFF5010, c, 0.5));
        for (int i = 0; i < 6; ++i) {
          double a = rng.Range(0, 628) / 100.0;
          cv.Circle(cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6, r * 0.4, 0xFF8020);
        }
        cv.Circle(cx, cy, r * std::max(0.1, 0.6 - t * 0.6), f < 6 ? 0xFFF0A0 : 0xFFB040);
      } else {
        // From frame 9 on only grey puffs remain, darkening to 100, 80 and then 60 percent.
        for (int i = 0; i < 5; ++i)
          cv.Circle(cx + rng.Range(-10, 10) * r / 20, cy + rng.Range(-10, 10) * r / 20, r * 0.5,
                    Scale(0x909090, 1.0 - (f - 9) * 0.2));
      }
      break;
    }
    case Art::Smoke:
    case Art::Puff: {
      // Over a cycle of 12 frames the radius falls from full to about 21 percent. The divisor 14
      // keeps it from reaching zero at frame 11, and the floor of 1.5 covers tiny cells.
      double r = std::max(1.5, (std::min(cx, cy) - 1) * (1.0 - (f % 12) / 14.0));
      uint32_t g = Scale(c, 1.0 - (f % 12) * 0.04);
      cv.Circle(cx - r * 0.3, cy + r * 0.2, r * 0.7, g);
      cv.Circle(cx + r * 0.3, cy - r * 0.1, r * 0.7, g);
      cv.Circle(cx, cy - r * 0.3, r * 0.6, Light(g));
      break;
    }
    case Art::BeamFlash: {
      double k = 1.0 - f * 0.15;
      cv.Ellipse(cx, cy, (cx - 1) * k, cy - 1, c);
      cv.Ellipse(cx, cy, (cx - 1) * k * 0.4, (cy - 1) * 0.8, 0xFFFFFF);
      break;
    }
    case Art::BoxSpark:
      Star(cv, cx, cy, 4, (cx - 2) * (1.0 - f * 0.1), 4, f * 0.35, c);
      cv.Circle(cx, cy, 6, 0xFFFFFF);
      break;
    case Art::ShotBolt: {
      // The first frame is a short bolt at 70 percent; after it the length pulses between 95
      // percent on odd frames and 90 on even ones.
      double len = (cx - 1) * (f == 0 ? 0.7 : 0.9 + 0.05 * (f % 2));
      // The cell's shape picks the style: 40 by 20 gives a long streak, while 24 by 24 gives a
      // ball with a tail. In both, the white core sits right of centre, toward the direction of
      // flight.
      if (w > h * 1.4) {
        cv.Ellipse(cx, cy, len, cy * 0.6, c);
        cv.Ellipse(cx + len * 0.2, cy, len * 0.6, cy * 0.3, 0xFFFFFF);
      } else {
        cv.Polygon({{1, cy - 2}, {cx, cy - cy * 0.5}, {cx, cy + cy * 0.5}, {1, cy + 2}}, Dark(c));
        cv.Circle(cx + 2, cy, std::min(cx, cy) * 0.7, c);
        cv.Circle(cx + 3, cy, std::min(cx, cy) * 0.35, 0xFFFFFF);
      }
      break;
    }
    case Art::ShotImpact: {
      double r = (std::min(cx, cy) - 1) * (0.5 + 0.25 * (f % 3));
      cv.Ring(cx, cy, r * 0.6, r, c);
      Star(cv, cx, cy, r * 0.2, r * 0.7, 4, f, 0xFFFFFF);
      break;
    }
    case Art::PlayerMissile:
      cv.Ellipse(cx, cy, cx * 0.6, cy * 0.5, c);
      cv.Polygon({{cx + cx * 0.55, cy - cy * 0.45}, {w - 1.0, cy}, {cx + cx * 0.55, cy + cy * 0.45}}, 0xFF4040);
      cv.Polygon({{cx - cx * 0.6, cy - 3}, {1, cy}, {cx - cx * 0.6, cy + 3}}, f % 2 ? 0xFFE060 : 0xFF9020);
      break;
    case Art::Shell:
      cv.Fill(4, static_cast<int>(cy - h * 0.3), w / 2, static_cast<int>(h * 0.6), Dark(c));
      cv.Ellipse(cx + 4, cy, cx * 0.7, h * 0.3, c);
      cv.Circle(cx + cx * 0.6, cy, h * 0.18, 0xFFFFFF);
      break;
    case Art::Bomb:
      cv.Ellipse(cx, cy, cx - 2, cy - 2, c);
      cv.Ellipse(cx + 2, cy - 2, (cx - 2) * 0.4, (cy - 2) * 0.4, Light(c));
      cv.Fill(0, static_cast<int>(cy) - 1, 3, 3, Dark(c));
      break;
    case Art::ChargeBox: {
      // Each frame turns the box 22.5 degrees. A square repeats after a quarter turn, so frame 4
      // looks like frame 0 and four frames make a seamless loop.
      double a = f * kPi / 8;
      std::vector<Point> sq, dm;
      for (int i = 0; i < 4; ++i) {
        // The extra 45 degrees make the square stand upright at frame 0, and the inner shape is
        // turned by 45 more to form a diamond. Because the radius is measured to the corners, no
        // angle pushes them out of the cell.
        double t = a + kPi / 4 + i * kPi / 2;
        sq.push_back({cx + std::cos(t) * (cx - 2), cy + std::sin(t) * (cy - 2)});
        dm.push_back({cx + std::cos(t + kPi / 4) * (cx * 0.5), cy + std::sin(t + kPi / 4) * (cy * 0.5)});
      }
      cv.Polygon(sq, c);
      cv.Polygon(dm, 0xFFFFFF);
      break;
    }
    case Art::Laser:
      cv.Ellipse(cx, cy, cx - 1, cy - 0.5, c);
      cv.Fill(3, static_cast<int>(cy) - 1, w - 6, 2, 0xFFFFFF);
      break;
    case Art::Beam: {
      cv.Fill(0, 0, w, h, 0x000000);
      // The half thickness pulses through 70, 80, 90 and 100 percent over four frames; rows
      // outside it keep the black fill.
      double th = (h / 2.0 - 1) * (0.7 + 0.1 * (f % 4));
      for (int y = 0; y < h; ++y) {
        double d = std::fabs(y + 0.5 - cy) / th;
        // d is the distance from the axis, 1 at the beam's edge. Below 0.3 the row is white;
        // further out the colour drops in steps, to 0.8 at d = 0.4, 0.6 at d = 0.5 and 0.4 at d =
        // 0.8.
        if (d <= 1) cv.Fill(0, y, w, 1, d < 0.3 ? 0xFFFFFF : Scale(c, 1.0 - std::floor(d * 4) / 5));
      }
      break;
    }
    // Bullets: a bright body with a lighter core inside a dark 1-px edge, so
    // that they read over light and dark ground alike. No bullet is white.
    case Art::BulletRound: {
      double r = std::min(cx, cy) - 0.5;
      cv.Circle(cx, cy, r, c);
      cv.Circle(cx, cy, std::max(1.0, r * (0.4 + 0.1 * (f % 2))), BulletCore(c));
      // The outline is the last call in each of the bullet cases, so no body or core painted later
      // can cover the dark edge.
      cv.OutlineCell(BulletEdge(c));
      break;
    }
    case Art::BulletLong:
      cv.Ellipse(cx, cy, cx - 0.5, cy - 0.5, c);
      cv.Ellipse(cx + cx * 0.2, cy, cx * 0.45, std::max(1.0, cy * 0.4), BulletCore(c));
      cv.OutlineCell(BulletEdge(c));
      break;
    case Art::BulletFlash:
      Star(cv, cx, cy, std::min(cx, cy) * 0.35, std::min(cx, cy) - 0.5, 4, 0, c);
      cv.Polygon({{cx, cy - 3}, {w - 1.0, cy}, {cx, cy + 3}}, c);
      cv.Circle(cx, cy, std::max(2.5, std::min(cx, cy) * 0.35), BulletCore(c));
      cv.OutlineCell(BulletEdge(c));
      break;
    case Art::BulletVanish: {
      // The variants of this kind start at 8, so k counts its frames from 0. The ring opens from
      // 35 percent of the room to 98 at k = 7, while it thins and pales. In small cells the inner
      // radius is held at 0: with cx = 9 the first frame is a full disc.
      int k = f - 8;
      double r = (cx - 1) * (0.35 + k * 0.09);
      cv.Ring(cx, cy, std::max(0.0, r - 4.5 + k * 0.2), r, Mix(c, BulletCore(c), k / 8.0));
      cv.OutlineCell(BulletEdge(c));
      break;
    }
    case Art::BulletBar:
      cv.Ellipse(cx, cy, cx - 0.5, cy - 0.5, c);
      cv.Ellipse(cx, cy, cx * 0.4, cy * 0.8, BulletCore(c));
      cv.OutlineCell(BulletEdge(c));
      break;
    case Art::BulletBeam:
      cv.Fill(0, 0, w, h, c);
      // The core is twice as high as its offset from the centre, which keeps it in the middle: for
      // h = 12 it starts 2 rows above and is 4 rows high. The minimums preserve that for thin
      // beams.
      cv.Fill(0, static_cast<int>(cy) - std::max(1, h / 6), w, std::max(2, h / 3), BulletCore(c));
      cv.OutlineCell(BulletEdge(c));
      break;
    case Art::BulletGlow: {
      double r = std::min(cx, cy) - 0.5;
      // Four discs are stacked from the largest to the smallest, at 100, 78, 56 and 34 percent,
      // each nearer the core colour; the reverse order would hide the inner ones. Odd frames hold
      // the blend back by 0.15, which makes the glow pulse.
      for (int i = 0; i < 4; ++i) cv.Circle(cx, cy, r * (1 - i * 0.22), Mix(c, BulletCore(c), std::max(0.0, i / 3.0 - (f % 2) * 0.15)));
      cv.OutlineCell(BulletEdge(c));
      break;
    }
    case Art::Robot:
    case Art::Soldier: {
      // Faces left: head and eye on the left, thruster on the right.
      bool soldier = s.art == Art::Soldier;
      double bw = soldier ? w * 0.28 : w * 0.34, bh = h * 0.3;
      cv.Fill(static_cast<int>(cx + bw * 0.6), static_cast<int>(cy - bh * 0.6), static_cast<int>(w * 0.14),
              static_cast<int>(bh * 1.2), 0x606070);
      if (f % 2) cv.Polygon({{cx + bw * 0.6 + w * 0.14, cy - 5}, {w - 1.0, cy}, {cx + bw * 0.6 + w * 0.14, cy + 5}}, 0xFFB030);
      cv.Ellipse(cx, cy, bw, bh, c);
      cv.Fill(static_cast<int>(cx - bw * 0.5), static_cast<int>(cy + bh * 0.7), static_cast<int>(bw * 0.35),
              static_cast<int>(h * 0.28), Dark(c));
      cv.Fill(static_cast<int>(cx + bw * 0.1), static_cast<int>(cy + bh * 0.7), static_cast<int>(bw * 0.35),
              static_cast<int>(h * 0.26), Dark(c));
      // The head's centre lies 0.6 of its radius above the top of the body, so its lower part
      // overlaps the body and no gap shows at the neck.
      double hr = soldier ? h * 0.11 : h * 0.13;
      cv.Circle(cx - bw * 0.35, cy - bh - hr * 0.6, hr, soldier ? Dark(c) : Light(c));
      cv.Ellipse(cx - bw * 0.35 - hr * 0.5, cy - bh - hr * 0.6, hr * 0.5, hr * 0.3, 0xFFE020);
      cv.Fill(static_cast<int>(cx - bw), static_cast<int>(cy - bh * 0.9), static_cast<int>(bw * 0.5),
              static_cast<int>(bh * 0.5), Light(c));
      break;
    }
    case Art::RobotGun:
      cv.Circle(cx, cy, std::min(cy - 1, 10.0), Dark(c));
      cv.Fill(1, static_cast<int>(cy - std::max(2.0, h * 0.15)), static_cast<int>(cx),
              std::max(3, static_cast<int>(h * 0.3)), c);
      cv.Fill(1, static_cast<int>(cy - 1), static_cast<int>(cx), 2, Light(c));
      cv.Fill(1, static_cast<int>(cy - std::max(3.0, h * 0.22)), 4, std::max(5, static_cast<int>(h * 0.44)), 0xFF8040);
      break;
    case Art::Craft:
      CraftShape(cv, w, h, c, f);
      break;
    case Art::Carrier: {
      // The hull has a fixed colour; the job's own colour appears only in the oval inside the
      // white rim, which is what tells carriers apart.
      CraftShape(cv, w, h, 0xD06030, f);
      double r = std::min(w, h) * 0.28;
      cv.Ellipse(cx + 2, cy, r * 1.4, r, 0xFFFFFF);
      cv.Ellipse(cx + 2, cy, r * 1.4 - 1.5, r - 1.5, c);
      break;
    }
    case Art::Gunship:
      CraftShape(cv, w, h, c, f);
      cv.Fill(static_cast<int>(w * 0.3), static_cast<int>(h * 0.15), static_cast<int>(w * 0.4),
              static_cast<int>(h * 0.12), Dark(c));
      cv.Fill(static_cast<int>(w * 0.3), static_cast<int>(h * 0.73), static_cast<int>(w * 0.4),
              static_cast<int>(h * 0.12), Dark(c));
      break;
    case Art::Mech:
      // The sprite table decides on the eye, so moving a picture into or out of the Scenery table
      // changes how it looks.
      Mechanical(cv, w, h, c, f, s.seed, s.table != SpriteTableId::Scenery && s.table != SpriteTableId::None);
      break;
    case Art::Turret: {
      double r = std::min(cx, cy) - 1;
      double len = (cx - 1) * (0.4 + 0.15 * (f % 4));
      cv.Fill(1, static_cast<int>(cy - r * 0.25), static_cast<int>(len + 2), std::max(2, static_cast<int>(r * 0.5)), 0x909098);
      cv.Circle(cx, cy, r * 0.8, c);
      cv.Circle(cx, cy, r * 0.35, f % 2 ? 0xFFF080 : 0xFFC020);
      break;
    }
    case Art::EnemyMissile:
      cv.Ellipse(cx, cy, cx * 0.65, cy * 0.5, 0xC0C0C8);
      cv.Polygon({{1, cy}, {cx * 0.4, cy - cy * 0.5}, {cx * 0.4, cy + cy * 0.5}}, c);
      cv.Polygon({{cx + cx * 0.6, cy - cy * 0.45}, {w - 1.0, cy}, {cx + cx * 0.6, cy + cy * 0.45}},
                 f % 2 ? 0xFFE060 : 0xFF9020);
      break;
    case Art::Tank:
      cv.Fill(2, static_cast<int>(h * 0.55), w - 4, static_cast<int>(h * 0.4), 0x303030);
      for (double x = 6; x < w - 4; x += 10) cv.Circle(x, h * 0.75, std::max(1.5, h * 0.12), 0x707070);
      cv.Fill(4, static_cast<int>(h * 0.2), w - 8, static_cast<int>(h * 0.38), c);
      cv.Fill(1, static_cast<int>(h * 0.3), static_cast<int>(w * 0.3), std::max(2, h / 10), Dark(c));
      break;
    case Art::Crate:
      cv.Fill(0, 0, w, h, Dark(c));
      cv.Fill(2, 2, w - 4, h - 4, Mix(c, 0xFFFFFF, 0.08 * (f % 4)));
      cv.Line(2, 2, w - 3, h - 3, std::max(1.0, w / 12.0), Dark(c));
      cv.Line(w - 3, 2, 2, h - 3, std::max(1.0, w / 12.0), Dark(c));
      break;
    case Art::Splash: {
      Rng rng(s.seed);
      int n = 6 + f % 4;
      for (int i = 0; i < n; ++i) {
        // Rows count downward, so angles between pi and two pi have a negative sine and throw the
        // drops upward. Their distance grows over six frames from 30 to 90 percent of the room.
        double a = kPi + rng.Range(0, 314) / 100.0;
        double d = (std::min(cx, cy) - 3) * (0.3 + (f % 6) * 0.12);
        cv.Circle(cx + std::cos(a) * d, cy + std::sin(a) * d * 0.9 + cy * 0.3, std::max(1.5, w / 12.0), i % 2 ? 0xFFFFFF : c);
      }
      cv.Ellipse(cx, h - 3.0, cx * 0.8, 2.5, c);
      break;
    }
    case Art::Fire: {
      Rng rng(s.seed);
      for (int i = 0; i < 4; ++i) {
        double x = w * (0.15 + 0.23 * i) + rng.Range(-2, 2);
        // Each flame tops out at 10, 22.5 or 35 percent of the height. Adding i to the frame gives
        // neighbours different heights, and the flicker repeats every three frames.
        double top = h * (0.1 + 0.25 * ((i + f) % 3) / 2.0);
        cv.Polygon({{x - w * 0.14, h - 1.0}, {x, top}, {x + w * 0.14, h - 1.0}}, c);
        cv.Polygon({{x - w * 0.07, h - 1.0}, {x, top + h * 0.3}, {x + w * 0.07, h - 1.0}}, 0xFFE060);
      }
      break;
    }
    case Art::Column:
      cv.Fill(4, 0, w - 8, h, c);
      cv.Fill(4, 0, 6, h, Light(c));
      cv.Fill(w - 10, 0, 6, h, Dark(c));
      for (int y = 10; y < h; y += 40) cv.Fill(0, y, w, 6, Dark(c));
      break;
    case Art::Backdrop:
    case Art::Sky: {
      for (int y = 0; y < h; ++y) {
        // As in Tile, a full cosine turn makes the bottom row match the top one, so the picture
        // can repeat vertically.
        double t = 0.5 - 0.5 * std::cos(2 * kPi * y / h);
        cv.Fill(0, y, w, 1, Mix(c, Light(c), std::floor(t * 5) / 5));
      }
      Rng rng(s.seed);
      for (int i = 0; i < w * h / 900; ++i) {
        int x = rng.Range(6, std::max(6, w - 7)), y = rng.Range(6, std::max(6, h - 7));
        cv.Fill(x, y, 2, 2, Mix(c, 0xFFFFFF, 0.7));
      }
      break;
    }
    case Art::Building: {
      Rng rng(s.seed);
      int x = 0;
      while (x < w) {
        // Widths are drawn between a quarter and a half of the cell, and the last one is cut to
        // what is left, so the row ends exactly at the right edge. The lower bound of 8 ensures
        // that the loop always advances.
        int bw = std::min(w - x, rng.Range(std::max(8, w / 4), std::max(9, w / 2)));
        int top = rng.Range(0, h / 3);
        cv.Fill(x, top, bw, h - top, Mix(c, 0x000000, rng.Range(0, 3) * 0.1));
        cv.Frame(x, top, bw, h - top, 1, Dark(c));
        // Every window uses up one random number, so a change to the window spacing also changes
        // the widths and heights of the buildings that follow.
        for (int wy = top + 4; wy < h - 4; wy += 9)
          for (int wx = x + 3; wx < x + bw - 4; wx += 7) cv.Fill(wx, wy, 3, 4, rng.Range(0, 3) ? kLitWindow : Dark(c));
        x += bw;
      }
      break;
    }
    case Art::FarTile:
    case Art::NearTile:
      Tile(cv, w, h, c, f, s.param, s.art == Art::FarTile, s.seed);
      break;
    case Art::NightSky: {
      // Colour by row only, so the tiles join in any order.
      for (int y = 0; y < h; ++y) {
        // The power makes the blue last longer before it fades to black: halfway down t is about
        // 0.33, which gives the 0.3 step and not 0.5.
        const double t = std::pow(static_cast<double>(y) / (h - 1), 1.6);
        cv.Fill(0, y, w, 1, Mix(0x1A2A58, 0x000000, std::floor(t * 10) / 10));
      }
      Rng rng(s.seed);
      for (int i = 0; i < 14; ++i) {
        const int x = rng.Range(4, w - 5), y = rng.Range(4, h * 2 / 3);
        cv.Put(x, y, rng.Range(0, 2) ? 0x8090B0 : 0xC8D0E0);
      }
      break;
    }
    case Art::SpaceTile: {
      cv.Fill(0, 0, w, h, 0x060812);
      Rng rng(s.seed);
      for (int i = 0; i < w * h / 700; ++i) {
        // The margin of 2 leaves room for the one-pixel arms that turn some stars into small
        // crosses.
        const int x = rng.Range(2, w - 3), y = rng.Range(2, h - 3);
        const uint32_t star = rng.Range(0, 3) ? 0x6A7490 : 0xB8C0D8;
        cv.Put(x, y, star);
        if (rng.Range(0, 8) == 0) cv.Fill(x - 1, y, 3, 1, star), cv.Fill(x, y - 1, 1, 3, star);
      }
      break;
    }
    case Art::NightShore: {
      // Black at the top, then the water (or the land) of the shore at night;
      // the waves' dashes repeat every 40 px and move with the frame.
      const int edge = s.param == 1 ? 70 + f * 6 : (s.param == 2 ? -1 : w);
      for (int y = 0; y < h; ++y) {
        const double t = std::min(1.0, y / 34.0);
        for (int x = 0; x < w; ++x) {
          // The edge alone decides between sea and land: param 1 puts the coast at 70 px plus 6
          // per frame, param 2 uses -1 so that no column is water, and any other value uses w so
          // that all are.
          const bool water = x < edge;
          uint32_t base = water ? Mix(0x000000, c, std::floor(t * 6) / 6)
                                : Mix(0x000000, 0x2A2618, std::floor(t * 6) / 6);
          // Dashes 12 px long lie on every ninth row, each row shifted by 13. On row 13 they cover
          // x = 27 to 38 in frame 0 and 17 to 28 in frame 1; after four frames the shift is 40 and
          // the pattern repeats.
          if (water && y > 10 && y % 9 == 4 && (x + f * 10 + (y / 9) * 13) % 40 < 12) base = Mix(base, 0x4070B0, 0.5);
          cv.Put(x, y, base);
        }
      }
      if (s.param == 1)
        for (int y = 14; y < h; y += 3) cv.Fill(edge - 2 + (y / 3 + f) % 3, y, 3, 2, 0x8098B8);  // the surf
      if (s.param == 2) {
        cv.Fill(0, 40, w, 3, 0x3A3424);  // a road along the shore with its lamps
        // Lamps stand 80 px apart and the variant moves them by half of that: 20 and 100 for
        // variant 0, 60 and 140 for variant 1.
        for (int x = 20 + f * 40; x < w; x += 80) cv.Fill(x, 34, 3, 3, 0xE0A050);
      }
      break;
    }
    case Art::CorridorBand: {
      for (int y = 0; y < h; ++y) {
        double t = static_cast<double>(y) / std::max(1, h - 1);
        // Variants 0 and 1 brighten downward and those above 2 darken downward, so the two sides
        // mirror each other around the open middle band.
        uint32_t row = Mix(Dark(c), c, f < 2 ? t : (f == 2 ? 0.5 : 1 - t));
        for (int x = 0; x < w; ++x) cv.Put(x, y, x % 64 == 0 ? Light(row) : row);
      }
      if (f == 2) {
        // The open middle of the corridor: the sky shows between two rails.
        cv.ClearCell();
        cv.Fill(0, 0, w, 3, Light(c));
        cv.Fill(0, h - 3, w, 3, Light(c));
      }
      break;
    }
    case Art::Backdrop640: {
      for (int y = 0; y < h; ++y) cv.Fill(0, y, w, 1, Mix(Dark(c), c, static_cast<double>(y) / h));
      // The raw pointer is tested because three cases must stay apart: a null label leaves the
      // plain gradient, an empty one makes the overlay, and a text gets a frame and a caption.
      if (s.label && s.label[0] == '\0') {
        // An overlay layer: only its top and bottom bands are opaque.
        cv.ClearCell();
        cv.Fill(0, 0, w, 60, c);
        cv.Fill(0, h - 60, w, 60, c);
        cv.Fill(0, 58, w, 2, Light(c));
        cv.Fill(0, h - 60, w, 2, Light(c));
      } else if (!label.empty()) {
        cv.Frame(40, 40, w - 80, h - 80, 3, Light(c));
        cv.CentredText(label, 0xF0F0F0, 8, true);
      }
      break;
    }
    default:
      break;  // the front end's own pictures, drawn by DrawScreenArt
  }
}

}  // namespace datagen
