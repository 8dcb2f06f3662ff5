// The stand-in pictures of the screens around play: the company logos and the
// title strip, the rotation choice, the emblems with their table and texts,
// and the launch station of the opening demo. Text is drawn at sizes that
// read at 1:1 on the 640 x 480 screen.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/art.h"
#include "tools/font_faces.h"

namespace datagen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kInk = 0xE8ECF4;
constexpr uint32_t kGold = 0xF0C040;
constexpr uint32_t kPanel = 0x1C2434;
constexpr uint32_t kPanelEdge = 0x5A6A8C;
// One colour per difficulty, EASY to INSANE.
constexpr uint32_t kLevel[4] = {0x40B860, 0x4C84E0, 0xE09030, 0xD83848};

// --- the logos ---------------------------------------------------------------------------
void Logo(Canvas& cv, const ArtJob& s) {
  const std::string name = s.label ? s.label : "";
  cv.Fill(0, 0, s.w, s.h, 0x000000);
  const double cx = s.w / 2.0, cy = 190;
  const uint32_t c = s.colour, light = Mix(c, 0xFFFFFF, 0.5);
  if (name == "BRIVEL") {  // nested diamonds
    for (int i = 0; i < 3; ++i) {
      const double r = 80 - i * 24;
      cv.Polygon({{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, i % 2 ? 0x000000 : (i ? light : c));
    }
  } else if (name == "TIVO") {  // two linked rings
    cv.Ring(cx - 34, cy, 36, 50, c);
    cv.Ring(cx + 34, cy, 36, 50, light);
  } else {  // a peak under a sun
    cv.Circle(cx + 46, cy - 40, 26, light);
    cv.Polygon({{cx - 90, cy + 60}, {cx - 10, cy - 60}, {cx + 70, cy + 60}}, c);
    cv.Polygon({{cx - 10, cy - 60}, {cx + 12, cy - 27}, {cx - 32, cy - 27}}, 0xF0F0F0);
  }
  const int scale = 6;
  cv.Text(static_cast<int>(cx) - Canvas::TextWidth(name, scale) / 2, 320, name, scale, 0xF0F0F0);
  cv.Fill(static_cast<int>(cx) - 150, 380, 300, 3, c);
}

void TitleStrip(Canvas& cv, const ArtJob& s) {
  for (int y = 0; y < s.h; ++y) cv.Fill(0, y, s.w, 1, Mix(0x101830, 0x283C78, std::abs(y - s.h / 2.0) / (s.h / 2.0)));
  cv.Fill(0, 2, s.w, 2, kGold);
  cv.Fill(0, s.h - 4, s.w, 2, kGold);
  const std::string name = "KORVEN";
  const int scale = 6;
  const int x = (s.w - Canvas::TextWidth(name, scale)) / 2;
  cv.Text(x, (s.h - 7 * scale) / 2, name, scale, 0xF4F4FF, true, 0x080810);
}

// --- the rotation screen ----------------------------------------------------------------
// Two columns under the pointer's two places (x 3 and 194 of the panel).
void AimChoice(Canvas& cv, int x, bool reverse) {
  const int mid = x + 75;
  const std::string caption = reverse ? "REVERSE" : "NORMAL";
  Write(cv, mid - TextWidth(caption, Face::Wide) / 2, 64, caption, Face::Wide, kGold, true);
  // The DOWN key, an arrow, and the robot's gun tilting with it.
  cv.Fill(x + 14, 132, 30, 30, 0x8890A8);
  cv.Fill(x + 16, 134, 26, 26, 0xD8DCE8);
  cv.Polygon({{x + 21.0, 141}, {x + 37.0, 141}, {x + 29.0, 153}}, 0x202838);
  cv.Fill(x + 50, 145, 18, 4, kInk);
  cv.Polygon({{x + 68.0, 140}, {x + 76.0, 147}, {x + 68.0, 154}}, kInk);
  const double rx = x + 96, ry = 147;
  cv.Circle(rx, ry, 14, 0x3C78FF);
  cv.Circle(rx + 4, ry - 4, 5, 0xE8F0FF);
  const double a = (reverse ? -1 : 1) * 0.55;
  cv.Line(rx, ry, rx + std::cos(a) * 30, ry + std::sin(a) * 30, 5, 0xB0B8C8);
  for (int i = 1; i <= 3; ++i) cv.Circle(rx + std::cos(a) * (30 + 7 * i), ry + std::sin(a) * (30 + 7 * i), 2.5, 0x40E0FF);
  const char* lines[4] = {"DOWN KEY", reverse ? "AIMS UP" : "AIMS DOWN", "UP KEY", reverse ? "AIMS DOWN" : "AIMS UP"};
  for (int i = 0; i < 4; ++i) {
    const std::string l = lines[i];
    Write(cv, mid - TextWidth(l, Face::Wide) / 2, 214 + 22 * i + (i >= 2 ? 12 : 0), l, Face::Wide,
          i % 2 ? kInk : 0xA0A8C0, false);
  }
}

void RotationPanel(Canvas& cv, const ArtJob& s) {
  Plate(cv, s.w, s.h, kPanel, kPanelEdge);
  const std::string title = "ROTATION";
  cv.Text((s.w - Canvas::TextWidth(title, 3)) / 2, 14, title, 3, 0xF4F4FF, true, kShadow);
  AimChoice(cv, 3, false);
  AimChoice(cv, 194, true);
  cv.Fill(s.w / 2 - 1, 60, 2, 250, kPanelEdge);
  const std::string hint = "LEFT / RIGHT: CHOOSE    SHOT: DONE";
  Write(cv, (s.w - TextWidth(hint, Face::Small)) / 2, s.h - 16, hint, Face::Small, 0xA0A8C0, false);
}

void RotationPointer(Canvas& cv, const ArtJob& s) {
  // A frame round the chosen column, open in the middle.
  cv.Frame(0, 50, s.w, 268, 3, kGold);
  for (int i = 0; i < 4; ++i) {
    const int x = i % 2 ? s.w - 12 : 0, y = i / 2 ? 306 : 50;
    cv.Fill(x, y, 12, 12, kGold);
  }
  cv.Polygon({{s.w / 2.0 - 10, 36}, {s.w / 2.0 + 10, 36}, {s.w / 2.0, 47}}, kGold);
}

// --- the emblems ---------------------------------------------------------------------------
// A medal: a ribbon in the difficulty's colour and a disc with the kind's symbol.
void EmblemSymbol(Canvas& cv, int kind, double cx, double cy, uint32_t c) {
  switch (kind) {
    case 0: {  // cleared: a star
      std::vector<Point> pts;
      for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 3.2 : 8;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
      }
      cv.Polygon(pts, c);
      break;
    }
    case 1:  // every weapon: three rounds side by side
      for (int i = -1; i <= 1; ++i) {
        const double x = cx + i * 5.5;
        cv.Fill(static_cast<int>(x - 1.5), static_cast<int>(cy - 3), 4, 10, c);
        cv.Polygon({{x - 1.5, cy - 3}, {x + 2.5, cy - 3}, {x + 0.5, cy - 8}}, c);
      }
      break;
    case 2:  // score: a crown
      cv.Polygon({{cx - 8, cy + 5}, {cx - 8, cy - 6}, {cx - 4, cy - 1}, {cx, cy - 8}, {cx + 4, cy - 1},
                  {cx + 8, cy - 6}, {cx + 8, cy + 5}},
                 c);
      break;
    default:  // no damage: a shield
      cv.Polygon({{cx - 7, cy - 7}, {cx + 7, cy - 7}, {cx + 7, cy}, {cx, cy + 8}, {cx - 7, cy}}, c);
      cv.Fill(static_cast<int>(cx) - 1, static_cast<int>(cy) - 5, 2, 10, 0x6070A0);
      break;
  }
}

void Emblem(Canvas& cv, const ArtJob& s) {
  const uint32_t level = kLevel[std::clamp(s.variant, 0, 3)];
  const double cx = s.w / 2.0 - 0.5, cy = s.h - 14.5;
  cv.Polygon({{3, 0}, {11, 0}, {cx + 2, cy - 6}, {cx - 4, cy - 6}}, level);
  cv.Polygon({{s.w - 4.0, 0}, {s.w - 12.0, 0}, {cx - 2, cy - 6}, {cx + 4, cy - 6}}, Scale(level, 0.7));
  cv.Circle(cx, cy, 13.5, 0x303030);
  cv.Circle(cx, cy, 12.5, kGold);
  cv.Circle(cx, cy, 10.5, Scale(level, 0.8));
  EmblemSymbol(cv, s.param, cx, cy, 0xFFFFFF);
}

void EmblemTable(Canvas& cv, const ArtJob& s) {
  Plate(cv, s.w, s.h, 0x141A26, kPanelEdge);
  cv.Frame(2, 2, s.w - 4, s.h - 4, 1, 0x2E3A52);
  static const char* const initials[4] = {"E", "N", "H", "I"};
  for (int d = 0; d < 4; ++d) {
    const int y = 12 + 53 * d;
    Write(cv, 4, y + 19, initials[d], Face::Small, kLevel[d], false);
    if (d > 0) cv.Fill(6, y - 5, s.w - 12, 1, 0x2E3A52);
  }
}

void EmblemCell(Canvas& cv, const ArtJob& s) {
  Plate(cv, s.w, s.h, 0x0C1018, 0x3A4660);
  cv.Ring(s.w / 2.0 - 0.5, s.h - 14.5 - 4, 10, 11.5, 0x262E40);  // where the medal goes
}

void EmblemCursor(Canvas& cv, const ArtJob& s) {
  cv.Frame(0, 0, s.w, s.h, 3, 0xFFE040);
  cv.Frame(3, 3, s.w - 6, s.h - 6, 1, 0x806010);
}

void EmblemPlate(Canvas& cv, const ArtJob& s) {
  Plate(cv, s.w, s.h, 0x202838, kGold);
  cv.Fill(54, 4, 33, 38, 0x0C1018);
  cv.Frame(54, 4, 33, 38, 1, 0x806010);
}

void Heading(Canvas& cv, const ArtJob& s) {
  const std::string text = s.label ? s.label : "";
  const Face f = Fitting(text, s.w - 4);
  Write(cv, (s.w - TextWidth(text, f)) / 2, (s.h - TextHeight(f)) / 2, text, f, kGold, true);
}

// Lines of text on a panel; a line that begins with a tab leaves room on
// its left for the difficulty label, one that begins with a vertical tab for
// the score threshold (the screen draws those over the panel).
void Lines(Canvas& cv, const ArtJob& s) {
  Plate(cv, s.w, s.h, kPanel, kPanelEdge);
  std::vector<std::string> lines = SplitLines(s.label ? s.label : "");
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    int x = 4;
    if (!line.empty() && line[0] == '\t') x = 62, line.erase(0, 1);
    else if (!line.empty() && line[0] == '\v') x = 86, line.erase(0, 1);
    const Face f = Fitting(line, s.w - x - 2);
    Write(cv, x, s.variant + s.param * static_cast<int>(i), line, f, kInk, false);
  }
}

void Name(Canvas& cv, const ArtJob& s) {
  const std::string text = s.label ? s.label : "";
  const Face f = s.param == 1 ? Face::Narrow : Face::Wide;
  int x = 2;
  if (s.variant == 1) x = s.w - 2 - TextWidth(text, f);
  if (s.variant == 2) {
    Plate(cv, s.w, s.h, Scale(s.colour, 0.35), s.colour);
    x = (s.w - TextWidth(text, f)) / 2;
  }
  Write(cv, x, (s.h - TextHeight(f)) / 2, text, f, s.variant == 2 ? 0xFFFFFF : s.colour, s.variant != 2);
}

// --- the opening demo -------------------------------------------------------------------
constexpr uint32_t kSteel = 0x505868;

void DemoStation(Canvas& cv, const ArtJob& s) {
  const int w = s.w;
  if (s.variant <= 2) {
    cv.Fill(0, 0, w, 34, kSteel);                          // roof beam
    cv.Fill(0, 34, w, 4, Scale(kSteel, 0.6));
    for (int x = 10; x < w; x += 40) cv.Circle(x, 17, 2, 0x8890A0);
    cv.Fill(0, 38, 8, 442, Scale(kSteel, 0.8));            // pillars at the strip's edges
    cv.Fill(w - 8, 38, 8, 442, Scale(kSteel, 0.8));
    cv.Fill(111, 38, 6, 42, kSteel);                        // the signal's hanger and housing
    cv.Fill(98, 79, 34, 28, 0x202228);
    cv.Fill(0, 166, w, 3, 0x707888);                        // the lamp rail
    cv.Fill(0, 298, w, 8, 0x8A8470);                        // the crew gallery
    cv.Fill(0, 306, w, 3, 0x4A4638);
    for (int x = 14; x < w; x += 30) cv.Fill(x, 284, 2, 14, 0x9A9480);
    cv.Fill(0, 283, w, 2, 0x9A9480);
    if (s.variant == 1) {
      cv.Fill(150, 44, 80, 22, 0x203050);
      Write(cv, 156, 48, "LAUNCH", Face::Narrow, 0xF0E060, false);
    }
  } else if (s.variant == 3) {  // the station's end: the roof slopes down to a last pillar
    cv.Polygon({{0, 0}, {140, 0}, {60, 38}, {0, 38}}, kSteel);
    cv.Fill(0, 38, 8, 442, Scale(kSteel, 0.8));
    cv.Fill(0, 298, 60, 8, 0x8A8470);
  } else {  // open track: a mast with a sign
    cv.Fill(110, 120, 6, 300, kSteel);
    cv.Fill(80, 110, 66, 22, 0x203050);
    Write(cv, 86, 114, "GO", Face::Wide, 0x60F060, false);
  }
}

void DemoTrack(Canvas& cv, const ArtJob& s) {
  cv.Fill(0, 10, s.w, s.h - 10, 0x3A3630);
  for (int x = 4 + s.variant * 7; x < s.w; x += 20) cv.Fill(x, 12, 10, 6, 0x6A5A40);
  cv.Fill(0, 4, s.w, 5, 0xB0B4C0);
  cv.Fill(0, 8, s.w, 2, 0x70747C);
  if (s.variant == 0) cv.Fill(0, 0, 10, 12, 0xD04030);  // the buffer at the start
}

void DemoSled(Canvas& cv, const ArtJob& s) {
  const int top = s.h - 28;
  cv.Fill(6, top, s.w - 12, 12, 0x808898);
  cv.Fill(6, top, s.w - 12, 3, 0xC0C8D8);
  cv.Polygon({{s.w - 6.0, top + 0.0}, {s.w - 1.0, top + 12.0}, {s.w - 6.0, top + 12.0}}, 0xE0A030);
  for (int x : {22, 60, 98}) {
    cv.Circle(x, top + 18, 7, 0x303238);
    cv.Circle(x, top + 18, 3, 0x909098);
  }
}

void DemoSignal(Canvas& cv, const ArtJob& s) {
  cv.Fill(0, 0, s.w, s.h, 0x181A1E);
  cv.Frame(0, 0, s.w, s.h, 1, 0x50545C);
  const double glow = 0.6 + 0.1 * (s.variant % 4);
  const uint32_t stop = s.param == 0 ? Scale(0xFF3020, glow + 0.3) : 0x401010;
  const uint32_t go = s.param == 1 ? Scale(0x30FF50, glow + 0.3) : 0x103010;
  cv.Circle(8.5, 10.5, 6, stop);
  cv.Circle(19.5, 10.5, 6, go);
}

void DemoLamp(Canvas& cv, const ArtJob& s) {
  cv.Fill(4, 0, s.w - 8, 3, 0x707888);
  cv.Ellipse(s.w / 2.0, 8, 7, 5.5, 0xFFD860);
  cv.Ellipse(s.w / 2.0, 7, 3.5, 2.5, 0xFFFFE0);
}

// A crewman in blue overalls: standing figures turn and cheer as the robot
// passes (0..3); the walking one swings its legs (10..14).
void DemoCrew(Canvas& cv, const ArtJob& s) {
  const double cx = s.w / 2.0;
  const uint32_t body = 0x3060B0, skin = 0xF0C8A0;
  cv.Circle(cx, 5, 4, skin);
  cv.Fill(static_cast<int>(cx) - 4, 0, 8, 3, 0xF0E040);  // helmet
  cv.Fill(static_cast<int>(cx) - 4, 10, 8, 13, body);
  if (s.variant >= 10) {
    const int step = (s.variant - 10) % 5 - 2;
    cv.Line(cx - 1, 23, cx - 1 - step * 2, 34, 3, Scale(body, 0.6));
    cv.Line(cx + 1, 23, cx + 1 + step * 2, 34, 3, Scale(body, 0.6));
    cv.Line(cx, 12, cx + step * 2, 21, 2, skin);
    return;
  }
  cv.Fill(static_cast<int>(cx) - 4, 23, 3, 12, Scale(body, 0.6));
  cv.Fill(static_cast<int>(cx) + 1, 23, 3, 12, Scale(body, 0.6));
  const int pose = std::clamp(s.variant, 0, 3);
  if (pose == 0) {  // arms down
    cv.Fill(static_cast<int>(cx) - 6, 11, 2, 10, skin);
    cv.Fill(static_cast<int>(cx) + 4, 11, 2, 10, skin);
  } else {          // one arm, then both, up
    cv.Line(cx + 4, 12, cx + 8, 2, 2, skin);
    if (pose >= 2) cv.Line(cx - 4, 12, cx - 8, 2, 2, skin);
    else cv.Fill(static_cast<int>(cx) - 6, 11, 2, 10, skin);
    if (pose == 3) cv.Fill(static_cast<int>(cx) - 2, 6, 4, 2, 0x802020);  // cheering
  }
}

}  // namespace

bool DrawScreenArt(Canvas& cv, const ArtJob& s) {
  switch (s.art) {
    case Art::Logo: Logo(cv, s); return true;
    case Art::TitleStrip: TitleStrip(cv, s); return true;
    case Art::RotationPanel: RotationPanel(cv, s); return true;
    case Art::RotationPointer: RotationPointer(cv, s); return true;
    case Art::Emblem: Emblem(cv, s); return true;
    case Art::EmblemTable: EmblemTable(cv, s); return true;
    case Art::EmblemCell: EmblemCell(cv, s); return true;
    case Art::EmblemCursor: EmblemCursor(cv, s); return true;
    case Art::EmblemPlate: EmblemPlate(cv, s); return true;
    case Art::Heading: Heading(cv, s); return true;
    case Art::Lines: Lines(cv, s); return true;
    case Art::Name: Name(cv, s); return true;
    case Art::DemoStation: DemoStation(cv, s); return true;
    case Art::DemoTrack: DemoTrack(cv, s); return true;
    case Art::DemoSled: DemoSled(cv, s); return true;
    case Art::DemoSignal: DemoSignal(cv, s); return true;
    case Art::DemoLamp: DemoLamp(cv, s); return true;
    case Art::DemoCrew: DemoCrew(cv, s); return true;
    default: return false;
  }
}

}  // namespace datagen
