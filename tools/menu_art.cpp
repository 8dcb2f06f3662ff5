// The stand-in pictures of the title menu: its two backgrounds, the game's
// logo, the result screen's save question and the weapon select (the panel
// of three labelled rows, the frame and band drawn over it, and one picture
// per weapon). Text that the game's own letters must match is drawn with
// them; the smaller hints use the picture letters.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/art.h"
#include "tools/font_faces.h"
#include "tools/font_sheet.h"

namespace datagen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kInk = 0xE8ECF4;
constexpr uint32_t kDim = 0x9AA4C0;
constexpr uint32_t kGold = 0xF0C040;

// --- the two backgrounds ----------------------------------------------------------------
// Both are calm where the menus write (x 60..600, y 40..436): a smooth
// gradient, with the decoration kept to the edges and the bands.
void TitleBackdrop(Canvas& cv, const ArtJob& s) {
  for (int y = 0; y < s.h; ++y) {
    const double t = 1.0 - std::fabs(y - s.h * 0.45) / (s.h * 0.55);
    cv.Fill(0, y, s.w, 1, Mix(0x080C1C, 0x16204A, std::floor(std::clamp(t, 0.0, 1.0) * 12) / 12));
  }
  for (int side = 0; side < 2; ++side) {  // two columns of light at the screen's edges
    const int x = side ? s.w - 30 : 6;
    cv.Fill(x, 0, 24, s.h, 0x0C1430);
    cv.Fill(x + (side ? 0 : 22), 0, 2, s.h, 0x2A3C78);
    for (int y = 20; y < s.h; y += 48) cv.Fill(x + 6, y, 12, 3, 0x34508C);
  }
}

void TitleBands(Canvas& cv, const ArtJob& s) {
  const int top = 40, bottom = 436;  // the menus' text keeps between them
  for (int y = 0; y < top; ++y) cv.Fill(0, y, s.w, 1, Mix(0x16204C, 0x283C80, y / double(top)));
  for (int y = bottom; y < s.h; ++y) cv.Fill(0, y, s.w, 1, Mix(0x283C80, 0x16204C, (y - bottom) / double(s.h - bottom)));
  cv.Fill(0, top - 3, s.w, 2, 0x7890D8);
  cv.Fill(0, top - 1, s.w, 1, 0x0A0E20);
  cv.Fill(0, bottom, s.w, 1, 0x0A0E20);
  cv.Fill(0, bottom + 1, s.w, 2, 0x7890D8);
  for (int x = -40; x < s.w; x += 32) {  // slanted stripes in the bands
    cv.Polygon({{x + 0.0, 0}, {x + 10.0, 0}, {x - 20.0, top - 4.0}, {x - 30.0, top - 4.0}}, 0x1C2858);
    cv.Polygon({{x + 0.0, bottom + 4.0}, {x + 10.0, bottom + 4.0}, {x - 24.0, s.h + 0.0}, {x - 34.0, s.h + 0.0}},
               0x1C2858);
  }
}

// --- the logo -------------------------------------------------------------------------
void TitleLogo(Canvas& cv, const ArtJob& s) {
  const std::string name = s.label ? s.label : "KORVEN";
  const bool small = s.variant == 1;
  for (int y = 0; y < s.h; ++y) cv.Fill(0, y, s.w, 1, Mix(0x101A40, 0x060A1A, y / double(s.h)));
  cv.Frame(0, 0, s.w, s.h, 2, Mix(s.colour, 0xFFFFFF, 0.3));
  cv.Frame(3, 3, s.w - 6, s.h - 6, 1, 0x203060);
  const int scale = small ? 3 : 9;
  const int tw = Canvas::TextWidth(name, scale), th = 7 * scale;
  const int x = (s.w - tw) / 2, y = (s.h - th) / 2 - (small ? 4 : 10);
  cv.Text(x + scale / 2 + 1, y + scale / 2 + 1, name, scale, 0x000000);  // drop shadow
  cv.Text(x, y, name, scale, 0xFFFFFF, true, 0x0A0E20);
  // The letters shade from white to the logo's blue.
  for (int py = y; py < y + th; ++py) {
    const uint32_t shade = Mix(0xFFFFFF, Mix(s.colour, 0xFFFFFF, 0.35), (py - y) / double(th));
    for (int px = x; px < x + tw; ++px)
      if (cv.Get(cv.CellX() + px, cv.CellY() + py) == 0xFFFFFF) cv.Put(px, py, shade);
  }
  const int bar = small ? 3 : 6;
  cv.Fill(x, y + th + bar, tw, bar, kGold);
  cv.Fill(x, y + th + bar * 2, tw, 1, 0x806010);
}

// --- the save question ------------------------------------------------------------------
// The answers stand where the result screen's cursor points: 39 and 59 px
// below the picture's top, from 45 px (the cursor is drawn 25 px left of them).
void ReplayPrompt(Canvas& cv, const ArtJob& s) {
  const std::vector<std::string> lines = SplitLines(s.label ? s.label : "");
  Plate(cv, s.w, s.h, s.colour, 0x5A6A8C);
  cv.Frame(2, 2, s.w - 4, s.h - 4, 1, 0x2A3450);
  if (!lines.empty()) GameText(cv, (s.w - GameTextWidth(lines[0])) / 2, 9, lines[0]);
  static const char* const notes[2] = {"KEEP IT IN THE REPLAY LIST", "LEAVE WITHOUT SAVING"};
  for (size_t i = 1; i < lines.size() && i <= 2; ++i) {
    const int y = 39 + 20 * static_cast<int>(i - 1);
    GameText(cv, 45, y, lines[i]);
    Write(cv, 45 + GameTextWidth(lines[i]) + 16, y, notes[i - 1], Face::Narrow, kDim, false);
  }
}

// --- the weapon scenes ----------------------------------------------------------------
// A weapon at work, drawn into the rectangle (x, y, w, h) of the cell: the
// gun at the left, what it fires to the right. The same scene serves the
// small pictures of the panel and the large ones under it.
struct Scene {
  Canvas& cv;
  double x, y, w, h, k;  // k: the scene's size unit (1 at 118 px tall)
  double X(double u) const { return x + u * w; }
  double Y(double v) const { return y + v * h; }
  double S(double px, double least = 1.0) const { return std::max(least, px * k); }
};

constexpr uint32_t kShot = 0x40E0FF;

void Bolt(const Scene& sc, double u, double v, double angle, double len) {
  const double l = sc.S(len, 3), t = sc.S(7, 2.5);
  const double x0 = sc.X(u), y0 = sc.Y(v), x1 = x0 + std::cos(angle) * l, y1 = y0 + std::sin(angle) * l;
  sc.cv.Line(x0, y0, x1, y1, t, kShot);
  sc.cv.Circle(x1, y1, t / 2, kShot);
  sc.cv.Line(x0 + (x1 - x0) * 0.3, y0 + (y1 - y0) * 0.3, x1, y1, std::max(1.0, t * 0.35), 0xE8FCFF);
}

void Ball(const Scene& sc, double u, double v, double r, uint32_t c) {
  const double rr = sc.S(r, 1.5);
  sc.cv.Circle(sc.X(u), sc.Y(v), rr, c);
  sc.cv.Circle(sc.X(u) + rr * 0.25, sc.Y(v) - rr * 0.25, std::max(0.8, rr * 0.4), 0xFFFFFF);
}

void Trail(const Scene& sc, double u0, double v0, double u1, double v1, int dots, uint32_t c) {
  for (int i = 0; i < dots; ++i) {
    const double t = (i + 0.5) / dots;
    sc.cv.Circle(sc.X(u0 + (u1 - u0) * t), sc.Y(v0 + (v1 - v0) * t), sc.S(1.6, 0.7), c);
  }
}

// An enemy craft as a target: a red wedge, nose to the left.
void Target(const Scene& sc, double u, double v, double size) {
  const double cx = sc.X(u), cy = sc.Y(v), r = sc.S(size, 3);
  sc.cv.Polygon({{cx - r, cy}, {cx + r * 0.8, cy - r * 0.7}, {cx + r * 0.5, cy}, {cx + r * 0.8, cy + r * 0.7}},
                0xD03020);
  sc.cv.Circle(cx - r * 0.1, cy, std::max(1.0, r * 0.22), 0xFFE040);
}

void Missile(const Scene& sc, double u, double v, double angle, double len) {
  const double l = sc.S(len, 5), t = sc.S(6, 2);
  const double cx = sc.X(u), cy = sc.Y(v), dx = std::cos(angle), dy = std::sin(angle);
  sc.cv.Line(cx - dx * l / 2, cy - dy * l / 2, cx + dx * l / 2, cy + dy * l / 2, t, 0xE0E8FF);
  sc.cv.Circle(cx + dx * l / 2, cy + dy * l / 2, t / 2 + 0.5, 0xFF4040);
  sc.cv.Circle(cx - dx * (l / 2 + t * 0.6), cy - dy * (l / 2 + t * 0.6), t / 2, 0xFF9020);
}

void Blast(const Scene& sc, double u, double v, double r) {
  const double rr = sc.S(r, 4);
  sc.cv.Circle(sc.X(u), sc.Y(v), rr, 0xFF7020);
  sc.cv.Circle(sc.X(u), sc.Y(v), rr * 0.7, 0xFFB040);
  sc.cv.Circle(sc.X(u), sc.Y(v), rr * 0.4, 0xFFF0A0);
  for (int i = 0; i < 8; ++i) {
    const double a = i * kPi / 4 + 0.3;
    sc.cv.Circle(sc.X(u) + std::cos(a) * rr * 1.1, sc.Y(v) + std::sin(a) * rr * 1.1, rr * 0.18, 0xFF9030);
  }
}

// The robot at the scene's left edge, its gun pointing right.
void Gun(const Scene& sc) {
  const double cx = sc.X(0.06), cy = sc.Y(0.5);
  if (sc.k > 0.5) {  // a grid behind, as on a display
    for (double y = sc.y + 6; y < sc.y + sc.h; y += 12) sc.cv.Fill(static_cast<int>(sc.x), static_cast<int>(y), static_cast<int>(sc.w), 1, 0x0C1426);
    for (double x = sc.x + 8; x < sc.x + sc.w; x += 24) sc.cv.Fill(static_cast<int>(x), static_cast<int>(sc.y), 1, static_cast<int>(sc.h), 0x0C1426);
    sc.cv.Fill(static_cast<int>(cx - sc.S(9)), static_cast<int>(cy + sc.S(14)), static_cast<int>(sc.S(6)), static_cast<int>(sc.S(16)), 0x24508C);
    sc.cv.Fill(static_cast<int>(cx + sc.S(1)), static_cast<int>(cy + sc.S(14)), static_cast<int>(sc.S(6)), static_cast<int>(sc.S(16)), 0x24508C);
    sc.cv.Circle(cx + sc.S(4), cy - sc.S(20), sc.S(8), 0xE8F0FF);
    sc.cv.Ellipse(cx + sc.S(8), cy - sc.S(21), sc.S(4), sc.S(3), 0x30D0FF);
  }
  sc.cv.Ellipse(cx, cy, sc.S(13, 3), sc.S(16, 3.5), 0x3C78FF);
  sc.cv.Circle(cx + sc.S(2), cy + sc.S(2), sc.S(6, 1), 0xC8D8F0);
  sc.cv.Fill(static_cast<int>(cx), static_cast<int>(cy - sc.S(4, 1.5)), static_cast<int>(sc.X(0.17) - cx),
             static_cast<int>(sc.S(8, 3)), 0x7088B0);
  sc.cv.Fill(static_cast<int>(cx), static_cast<int>(cy - sc.S(1, 0.5)), static_cast<int>(sc.X(0.17) - cx),
             static_cast<int>(sc.S(2, 1)), 0xC8D8F0);
}

void SceneShapes(Canvas& cv, int row, int choice, double x, double y, double w, double h) {
  const Scene sc{cv, x, y, w, h, h / 118.0};
  const double deg = kPi / 180;
  Gun(sc);
  switch (row * 4 + choice) {
    case 0:  // straight: a stream along the aim
      for (int i = 0; i < 4; ++i) Bolt(sc, 0.24 + 0.19 * i, 0.5, 0, 22);
      break;
    case 1: {  // laser: eight segments on one line
      cv.Line(sc.X(0.2), sc.Y(0.5), sc.X(0.98), sc.Y(0.5), sc.S(9, 3), 0x2090C0);
      cv.Line(sc.X(0.2), sc.Y(0.5), sc.X(0.98), sc.Y(0.5), sc.S(5, 2), kShot);
      cv.Line(sc.X(0.2), sc.Y(0.5), sc.X(0.98), sc.Y(0.5), sc.S(2, 1), 0xFFFFFF);
      for (int i = 1; i < 8; ++i) cv.Fill(static_cast<int>(sc.X(0.2 + 0.0975 * i)), static_cast<int>(sc.Y(0.5) - sc.S(6, 2)),
                                         1, static_cast<int>(sc.S(12, 4)), 0x10486C);
      break;
    }
    case 2: {  // spread: shots scattered round the aim
      const double a[7] = {-7, 3, -2, 8, -5, 6, -1};
      for (int i = 0; i < 7; ++i) Bolt(sc, 0.22 + 0.11 * i, 0.5 + std::sin(a[i] * deg) * (0.15 + 0.1 * i), a[i] * deg, 16);
      break;
    }
    case 3:  // fan: seven at once
      for (int i = 0; i < 7; ++i) {
        const double a = (-34 + 11.3 * i) * deg;
        Bolt(sc, 0.2 + std::cos(a) * 0.45, 0.5 + std::sin(a) * 0.8, a, 18);
      }
      break;
    case 4:  // side shot: four spread, stop, then race ahead
      for (int i = 0; i < 4; ++i) {
        const double a = (i < 2 ? -1 : 1) * (i % 2 ? 56 : 28) * deg;
        const double u = 0.2 + std::cos(a) * 0.22, v = 0.5 + std::sin(a) * 0.55;
        Trail(sc, 0.18, 0.5, u, v, 4, 0x50A0C0);
        Ball(sc, u, v, 6, 0x50C8FF);
        Bolt(sc, u + 0.12, v, 0, 30);
      }
      break;
    case 5:  // bomb: drifts ahead and falls
      for (int i = 0; i < 3; ++i) {
        const double u = 0.3 + 0.18 * i, v = 0.5 + 0.05 * i * i * 2.2;
        cv.Ellipse(sc.X(u), sc.Y(v), sc.S(10, 2.5), sc.S(7, 2), 0x80C0FF);
        cv.Ellipse(sc.X(u) + sc.S(2), sc.Y(v) - sc.S(2), sc.S(4, 1), sc.S(3, 1), 0xE0F0FF);
      }
      Blast(sc, 0.9, 0.84, 16);
      break;
    case 6:  // grenade: flies ahead and bursts into pellets
      Ball(sc, 0.36, 0.5, 8, 0x78A8FF);
      Trail(sc, 0.18, 0.5, 0.32, 0.5, 3, 0x4060A0);
      for (int i = -3; i <= 3; ++i) {
        const double a = i * 12.3 * deg;
        Trail(sc, 0.56, 0.5, 0.56 + std::cos(a) * 0.28, 0.5 + std::sin(a) * 0.6, 3, 0x4060A0);
        Ball(sc, 0.56 + std::cos(a) * 0.34, 0.5 + std::sin(a) * 0.72, 5, 0x78A8FF);
      }
      cv.Circle(sc.X(0.56), sc.Y(0.5), sc.S(6, 2), 0xFFF0A0);
      break;
    case 7: {  // aimed shot: up and ahead at the nearest target
      Target(sc, 0.86, 0.14, 12);
      for (int i = 0; i < 3; ++i) {
        const double t = 0.22 + 0.22 * i;
        Bolt(sc, 0.2 + (0.8 - 0.2) * t, 0.5 + (0.2 - 0.5) * t, std::atan2(-0.3 * h, 0.6 * w), 16);
      }
      Target(sc, 0.8, 0.85, 9);
      break;
    }
    case 8: {  // box: a heavy box that flies ahead with the robot
      const double cx = sc.X(0.62), cy = sc.Y(0.5), r = sc.S(30, 6);
      for (int i = 0; i < 3; ++i)
        cv.Fill(static_cast<int>(sc.X(0.22)), static_cast<int>(cy - r * 0.6 + i * r * 0.6), static_cast<int>(cx - r - sc.X(0.22)),
                std::max(1, static_cast<int>(sc.S(2))), 0x3080B0);
      cv.Polygon({{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, 0x60C0FF);
      cv.Polygon({{cx - r * 0.5, cy - r * 0.5}, {cx + r * 0.5, cy - r * 0.5}, {cx + r * 0.5, cy + r * 0.5},
                  {cx - r * 0.5, cy + r * 0.5}},
                 0xFFFFFF);
      break;
    }
    case 9:  // homing: missiles that seek their targets
      Target(sc, 0.9, 0.18, 11);
      Target(sc, 0.88, 0.82, 11);
      for (int i = 0; i < 3; ++i) {
        const double v0 = 0.35 + 0.15 * i, v1 = i == 1 ? 0.5 : (i ? 0.76 : 0.24);
        Trail(sc, 0.2, v0, 0.62, (v0 + v1) / 2, 6, 0x808890);
        Missile(sc, 0.7, v1, (i == 1 ? 0 : (i ? 30 : -30)) * deg, 22);
      }
      break;
    case 10:  // shell: a shell and its huge blast
      cv.Ellipse(sc.X(0.34), sc.Y(0.5), sc.S(14, 4), sc.S(7, 2), 0xFFB040);
      cv.Circle(sc.X(0.34) + sc.S(10), sc.Y(0.5), sc.S(4, 1), 0xFFFFFF);
      Trail(sc, 0.18, 0.5, 0.28, 0.5, 3, 0xA07030);
      Blast(sc, 0.74, 0.5, 34);
      break;
    default: {  // beam: wide, and it wipes out bullets
      const double top = sc.Y(0.5) - sc.S(18, 4), bottom = sc.Y(0.5) + sc.S(18, 4);
      for (double yy = top; yy < bottom; yy += 1) {
        const double d = std::fabs(yy + 0.5 - sc.Y(0.5)) / (bottom - sc.Y(0.5));
        cv.Fill(static_cast<int>(sc.X(0.2)), static_cast<int>(yy), static_cast<int>(sc.X(1.0) - sc.X(0.2)), 1,
                d < 0.3 ? 0xFFFFFF : Mix(0x80E0FF, 0x2060A0, std::floor(d * 4) / 4));
      }
      for (int i = 0; i < 4; ++i) {  // enemy bullets turning to sparks on its edge
        const double u = 0.4 + 0.16 * i, v = i % 2 ? 0.2 : 0.8;
        cv.Circle(sc.X(u), sc.Y(v), sc.S(5, 1.5), 0x401030);
        cv.Circle(sc.X(u), sc.Y(v), sc.S(4, 1), 0xFF50B4);
        cv.Line(sc.X(u), sc.Y(v) + (i % 2 ? 1 : -1) * sc.S(7), sc.X(u), sc.Y(0.5) + (i % 2 ? -1 : 1) * sc.S(20), 1,
                0xFFFFFF);
      }
      break;
    }
  }
}

// The scene clipped to its rectangle (cell-local).
void DrawScene(Canvas& cv, int row, int choice, int x, int y, int w, int h) {
  const int cx = cv.CellX(), cy = cv.CellY(), cw = cv.CellW(), ch = cv.CellH();
  cv.SetCell(cx + x, cy + y, w, h);
  SceneShapes(cv, row, choice, 0, 0, w, h);
  cv.SetCell(cx, cy, cw, ch);
}

// --- the weapon select -------------------------------------------------------------------
const char* const kRowNote[3] = {"HOLD SHOT TO FIRE", "FIRES WITH THE MAIN WEAPON", ""};

// A weapon's name in a choice's 152 x 41 frame: in one line when it fits
// right of the small picture, else its words in two.
void SlotName(Canvas& cv, int x, int y, const std::string& name) {
  const int room = 146 - 63;
  if (TextWidth(name, Face::Narrow) <= room || name.find(' ') == std::string::npos) {
    Write(cv, x + 63, y + 13, name, Fitting(name, room), kInk, true);
    return;
  }
  const size_t space = name.find(' ');
  Write(cv, x + 63, y + 5, name.substr(0, space), Face::Narrow, kInk, true);
  Write(cv, x + 63, y + 22, name.substr(space + 1), Face::Narrow, kInk, true);
}

void WeaponPanel(Canvas& cv, const ArtJob& s) {
  cv.Fill(0, 0, s.w, s.h, 0x0C1122);
  for (int row = 0; row < 3; ++row) {
    const int top = 16 + 105 * row;
    cv.Fill(5, top, 630, 82, s.colour);
    cv.Frame(5, top, 630, 82, 1, 0x34446A);
    const std::string label = WeaponRowLabels[row];
    GameText(cv, WeaponLabelX, WeaponLabelY + 105 * row, label);
    cv.Fill(WeaponLabelX + 1, WeaponLabelY + 105 * row + 16, GameTextWidth(label) - 2, 2,
            row == 0 ? 0x3C78FF : row == 1 ? 0x40C070 : 0xF09030);
    const std::string note = kRowNote[row];
    if (!note.empty()) Write(cv, 622 - TextWidth(note, Face::Narrow), WeaponLabelY + 105 * row, note, Face::Narrow, kDim, false);
    for (int choice = 0; choice < 4; ++choice) {
      const int x = 154 * choice + 13, y = 105 * row + 51;
      cv.Fill(x, y, 152, 41, 0x0A0F1E);
      cv.Frame(x + 1, y + 1, 150, 39, 1, 0x2A3656);
      cv.Fill(x + 5, y + 4, 54, 33, 0x05080F);
      DrawScene(cv, row, choice, x + 5, y + 4, 54, 33);
      SlotName(cv, x, y, WeaponTexts[row][choice].name);
    }
  }
  // The charge-time bar fills (285, 238)..(370, 245): its trough and label.
  const int barY = WeaponLabelY + 105 * 2;
  GameText(cv, 275 - GameTextWidth("TIME"), barY, "TIME");
  cv.Fill(282, 235, 92, 14, 0x5A6A8C);
  cv.Fill(283, 236, 90, 12, 0x04060C);
  Write(cv, 384, barY, "SHORTER FILLS FASTER", Face::Narrow, kDim, false);
  const std::string hint = "UP/DOWN: ROW    LEFT/RIGHT: WEAPON    SHOT: START";
  Write(cv, (s.w - TextWidth(hint, Face::Narrow)) / 2, 313, hint, Face::Narrow, kDim, false);
  cv.Fill(11, 333, 619, 130, 0x070A14);
}

// One weapon's picture: the scene at its left, then what kind of weapon it
// is, its name in the game's letters and one line of what it does.
void WeaponCard(Canvas& cv, const ArtJob& s) {
  const int row = std::clamp(s.variant, 0, 2), choice = std::clamp(s.param, 0, 3);
  cv.Fill(0, 0, s.w, s.h, Mix(0x0A0E1C, s.colour, 0.1));
  cv.Frame(0, 0, s.w, s.h, 2, s.colour);
  cv.Fill(6, 6, 220, 118, 0x05080F);
  cv.Frame(6, 6, 220, 118, 1, Scale(s.colour, 0.6));
  DrawScene(cv, row, choice, 7, 7, 218, 116);
  static const char* const kind[3] = {"MAIN: HOLD SHOT TO FIRE", "SUB: FIRES WITH THE MAIN WEAPON",
                                      "CHARGE: PRESS CHARGE ON A FULL GAUGE"};
  Write(cv, WeaponNameX, 16, kind[row], Face::Narrow, Mix(s.colour, 0xFFFFFF, 0.4), false);
  GameText(cv, WeaponNameX, WeaponNameY, WeaponTexts[row][choice].name);
  const std::string line = WeaponTexts[row][choice].line;
  Write(cv, WeaponNameX, 74, line, Fitting(line, s.w - WeaponNameX - 8), kInk, false);
  for (int i = 0; i < 4; ++i)  // which of the row's four this is
    cv.Fill(WeaponNameX + 14 * i, 104, 10, 6, i == choice ? s.colour : Scale(s.colour, 0.3));
}

void ChoiceFrame(Canvas& cv, const ArtJob& s) {
  cv.Frame(0, 0, s.w, s.h, 3, s.colour);
  cv.Frame(3, 3, s.w - 6, s.h - 6, 1, Scale(s.colour, 0.5));
  for (int i = 0; i < 4; ++i) cv.Fill(i % 2 ? s.w - 8 : 0, i / 2 ? s.h - 8 : 0, 8, 8, Mix(s.colour, 0xFFFFFF, 0.4));
}

void RowBand(Canvas& cv, const ArtJob& s) {
  cv.Frame(0, 0, s.w, s.h, 3, s.colour);
  cv.Frame(3, 3, s.w - 6, s.h - 6, 1, Scale(s.colour, 0.5));
}

}  // namespace

bool DrawMenuArt(Canvas& cv, const ArtJob& s) {
  switch (s.art) {
    case Art::TitleBackdrop: TitleBackdrop(cv, s); return true;
    case Art::TitleBands: TitleBands(cv, s); return true;
    case Art::TitleLogo: TitleLogo(cv, s); return true;
    case Art::ReplayPrompt: ReplayPrompt(cv, s); return true;
    case Art::WeaponPanel: WeaponPanel(cv, s); return true;
    case Art::WeaponCard: WeaponCard(cv, s); return true;
    case Art::ChoiceFrame: ChoiceFrame(cv, s); return true;
    case Art::RowBand: RowBand(cv, s); return true;
    default: return false;
  }
}

}  // namespace datagen
