// The opening demo, played at the start of every pass of the outer loop: the
// robot waits in its launch station, the signal turns, the lamps light up and
// the track speeds away under it; it drops its launch sled, escorts cross the
// sky, and the scene gives way to the small logo and then the title picture
// sliding in. Every element follows the frame count t; SHOT skips it all.
#include <algorithm>
#include <initializer_list>

#include "core/globals.h"
#include "core/input.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/sprites.h"
#include "frontend/screens.h"
#include "frontend/title_menu.h"
#include "platform/DxLib.h"

namespace {

// --- the script's tables ---------------------------------------------------------
constexpr int StripLength = 240;  // px of scroll per strip
constexpr int StripSlots = 12;
constexpr int NoStrip = -1;
// Which picture each strip of the scene shows, from its start; "none" ends them.
constexpr int BackdropStripAt[StripSlots] = {0, 0, 0, 0, 1, 2, 2, 2, 2, 3, 4, NoStrip};
constexpr int ForegroundStripAt[StripSlots] = {3, 3, 0, 1, 1, 1, 1, 1, 2, 3, 3, NoStrip};
constexpr int StationStrips = 3;  // backdrop strips 0..2 carry the signal, lamps and crew
// The first crew figure standing on station strips 0, 1, 2 (4: none).
constexpr int FirstFigure[StationStrips] = {4, 1, 0};

// Escorts crossing right to left, two of each kind (slot = kind x 2 + which),
// and the drop each releases once it has crossed x 200 px.
constexpr int CrosserSlots = 8;
constexpr int32_t CrosserSpeed[4] = {3072, 4096, 5120, 6144};
constexpr int32_t DropSpeed[4] = {2560, 3072, 3584, 4096};
constexpr int32_t DropFall[4] = {10, 12, 14, 16};
struct CrosserCue {
  int t, slot, y;
};
constexpr CrosserCue CrosserCues[] = {
    {900, 0, 195}, {910, 2, 135}, {930, 4, 55}, {1010, 1, 75}, {1050, 6, 100}, {1075, 5, 135}};

constexpr int PuffSlots = 16;
constexpr int MaxScrollSpeed = 8192;

// --- the pictures ------------------------------------------------------------------
struct Pictures {
  int32_t backdrop = 0;  // data/demo_bg3.bmp, whole
  int32_t bandSheet = 0, farBand = 0, nearBand = 0;
  int32_t stripSheet = 0, backdropStrips[5] = {};
  int32_t charSheet = 0;
  int32_t foregroundStrips[4] = {};  // strip 3 stays empty
  int32_t robot[4] = {};             // poses 0..2, 3 the sled left behind
  int32_t crossers[4] = {}, drops[4] = {};
  int32_t walker[5] = {}, puffs[5] = {};
  int32_t lamp = 0;
  int32_t signals[8] = {};  // row 0 frames 0..3, row 1 frames 0..3
  int32_t figures[4] = {};
  int32_t logoSheet = 0, smallLogo = 0, titleLogo = 0;
  int32_t titleBackground1 = 0, titleBackground2 = 0;
};

void Load(Pictures& p) {
  p.backdrop = LoadGraph("data/demo_bg3.bmp");
  p.bandSheet = LoadGraph("data/demo_bg.bmp");
  p.farBand = DerivationGraph(0, 0, 640, 120, p.bandSheet);
  p.nearBand = DerivationGraph(0, 120, 640, 120, p.bandSheet);
  p.stripSheet = LoadGraph("data/demo_bg2.bmp");
  for (int i = 0; i < 5; ++i) p.backdropStrips[i] = DerivationGraph(240 * i, 0, 240, 480, p.stripSheet);
  p.charSheet = LoadGraph("data/demo_chr.bmp");
  const int32_t c = p.charSheet;
  for (int i = 0; i < 3; ++i) p.foregroundStrips[i] = DerivationGraph(1, 256 + 34 * i, 240, 33, c);
  for (int i = 0; i < 4; ++i) p.robot[i] = DerivationGraph(1 + 123 * i, 1, 122, 129, c);
  p.crossers[0] = DerivationGraph(242, 256, 249, 53, c);
  p.crossers[1] = DerivationGraph(242, 310, 249, 53, c);
  p.crossers[2] = DerivationGraph(242, 364, 249, 64, c);
  p.crossers[3] = DerivationGraph(242, 429, 249, 74, c);
  p.drops[0] = DerivationGraph(404, 131, 53, 53, c);
  p.drops[1] = DerivationGraph(458, 131, 53, 53, c);
  p.drops[2] = DerivationGraph(404, 185, 53, 64, c);
  p.drops[3] = DerivationGraph(458, 185, 53, 67, c);
  for (int i = 0; i < 5; ++i) {
    p.walker[i] = DerivationGraph(246 + 31 * i, 131, 30, 35, c);
    p.puffs[i] = DerivationGraph(1 + 12 * i, 132, 11, 11, c);
  }
  p.lamp = DerivationGraph(107, 361, 16, 14, c);
  for (int i = 0; i < 4; ++i) {
    p.signals[i] = DerivationGraph(125 + 29 * i, 360, 28, 22, c);
    p.signals[4 + i] = DerivationGraph(125 + 29 * i, 383, 28, 22, c);
    p.figures[i] = DerivationGraph(157 + 21 * i, 406, 20, 35, c);
  }
  p.logoSheet = LoadGraph("data/titlelogo.bmp");
  p.smallLogo = DerivationGraph(362, 1, 149, 69, p.logoSheet);
  p.titleLogo = DerivationGraph(1, 1, 360, 150, p.logoSheet);
  p.titleBackground1 = LoadGraph("data/tetlebg.bmp");
  p.titleBackground2 = LoadGraph("data/tetlebg2.bmp");
}

void Delete(int32_t& handle) {
  if (handle > 0) DeleteGraph(handle);
  handle = 0;
}

void Free(Pictures& p) {
  // Cuts before their sheets.
  for (int32_t* group : {p.backdropStrips, p.crossers, p.drops, p.figures, p.robot, p.foregroundStrips}) {
    for (int i = 0; i < 4; ++i) Delete(group[i]);
  }
  Delete(p.backdropStrips[4]);
  for (int i = 0; i < 5; ++i) {
    Delete(p.walker[i]);
    Delete(p.puffs[i]);
  }
  for (int32_t& s : p.signals) Delete(s);
  for (int32_t* h : {&p.farBand, &p.nearBand, &p.lamp, &p.smallLogo, &p.titleLogo, &p.backdrop,
                     &p.bandSheet, &p.stripSheet, &p.charSheet, &p.logoSheet, &p.titleBackground1,
                     &p.titleBackground2})
    Delete(*h);
}

// --- the moving elements (positions in 1/1024 px unless said) -------------------------
// A layer's scroll: its share of the scroll speed gathers in the accumulator,
// each full 1024 one pixel of position.
struct Scroll {
  int32_t accumulator = 0;
  int32_t position = 0;  // px
  void Take(int32_t share) {
    accumulator += share;
    position += accumulator / Px;
    accumulator %= Px;
  }
};

struct Puff {
  bool present = false;
  int32_t x = 0, y = 0, vx = 0, vy = 0, age = 0, frame = 0;
};
struct Crosser {
  bool present = false, released = false;
  int32_t x = 0;
  int32_t y = 0;  // px
};
struct Drop {
  bool present = false;
  int32_t x = 0, y = 0, vy = 0;
};

struct Scene {
  int32_t scrollSpeed = 1024;
  Scroll far, near, strips;
  int32_t robotX = -122 * Px, robotY = 267 * Px, robotSpeed = 320, robotFall = 0;
  int robotPose = 0;
  int32_t sledX = 0;
  bool sledPresent = false;
  Puff puffs[PuffSlots];
  int32_t walkerX = 641 * Px;  // beyond 640 px: hidden and still
  Crosser crossers[CrosserSlots];
  Drop drops[CrosserSlots];
  int32_t lampLimit = -10;  // px; lamps left of it are lit
  int signalRow = 0;        // first of the row's frames (0 or 4), or -1 hidden
  int32_t bandX = 641 * Px;
  // The green band's strength, and later the logos'.
  int16_t alpha = 0;
  int16_t alphaStep = 0;
  int32_t slide = 640;  // px the title backgrounds still have to come in
};

void DrawBand(int32_t picture, int32_t position, int y) {
  for (int k = 0; k < 2; ++k) {
    const int x = 640 * k - position % 640;
    if (x > -640 && x < 640) DrawGraph(x, y, picture, TRUE);
  }
}

// The strips in view: their slot in the scene and their x on screen.
template <class DrawStrip>
void ForEachStrip(const Scene& s, const int* table, DrawStrip draw) {
  const int base = s.strips.position / StripLength;
  const int offset = s.strips.position % StripLength;
  for (int k = 0; k < 4; ++k) {
    const int slot = base + k;
    const int x = StripLength * k - offset;
    if (slot < StripSlots && table[slot] != NoStrip && x > -StripLength && x < 640) draw(table[slot], x);
  }
}

// The crew figure at x turns as the robot passes.
int FigurePicture(int x) {
  if (x > 519) return 0;
  if (x >= 480) return 1;
  if (x >= 440) return 2;
  return 3;
}

void DrawStation(const Scene& s, const Pictures& p, int strip, int x, int t) {
  if (s.signalRow >= 0) DrawGraph(x + 101, 82, p.signals[s.signalRow + (t / 4) % 4], TRUE);
  for (int n = 0; n < 8; ++n) {
    const int lampX = x + 6 + 30 * n;
    if (lampX < s.lampLimit && (t / 2) % 2 == 0) DrawGraph(lampX, 151, p.lamp, TRUE);
  }
  for (int n = FirstFigure[strip]; n <= 3; ++n) {
    const int figureX = x + 21 + 60 * n;
    DrawGraph(figureX, 263, p.figures[FigurePicture(figureX)], TRUE);
  }
}

void UpdateRobot(Scene& s, const Pictures& p, int t) {
  if (s.robotX <= 640 * Px && s.robotY <= 480 * Px) {
    if (t >= 640) s.robotPose = 1;
    if (t >= 765) {
      s.robotPose = 2;
      if (t == 765) {
        s.sledX = s.robotX;
        s.sledPresent = true;
      }
      s.robotSpeed = std::min(s.robotSpeed + 32, 960);
    }
    if (t >= 805) s.robotFall += 4;
    s.robotX += s.robotSpeed;
    s.robotY += s.robotFall;
    DrawGraph(s.robotX / Px, s.robotY / Px, p.robot[s.robotPose], TRUE);
  }
  if (s.sledPresent) {
    DrawGraph(s.sledX / Px, 267, p.robot[3], TRUE);
    s.sledX -= s.scrollSpeed;
    if (s.sledX < -122 * Px) s.sledPresent = false;
  }
}

void UpdatePuffs(Scene& s, const Pictures& p) {
  for (Puff& puff : s.puffs) {
    if (!puff.present) continue;
    DrawGraph(puff.x / Px, puff.y / Px, p.puffs[puff.frame], TRUE);
    puff.age += 1;
    if (puff.age % 5 == 0) puff.frame += 1;
    puff.x += puff.vx - s.scrollSpeed;
    puff.y += puff.vy;
    puff.vy += 60;
    if (puff.frame > 4) puff.present = false;
  }
}

void UpdateWalker(Scene& s, const Pictures& p, int t) {
  if (s.walkerX > 640 * Px) return;
  const int drawX = s.walkerX / Px;
  s.walkerX -= s.scrollSpeed;
  DrawGraph(drawX, 362, p.walker[(t / 16) % 5], TRUE);
  if (s.walkerX < -20 * Px) s.walkerX = 641 * Px;
}

void UpdateGreenBand(Scene& s) {
  if (s.bandX > 640 * Px) return;
  if (s.bandX >= -1023) s.bandX -= 8 * Px;
  const int x = s.bandX / Px;
  if (x < 0) return;
  s.alpha += s.alphaStep;
  if (s.alpha > 126) {
    s.alpha = 127;
    s.alphaStep = static_cast<int16_t>(-s.alphaStep);
  } else if (s.alpha < 1) {
    s.alpha = 0;
    s.alphaStep = static_cast<int16_t>(-s.alphaStep);
  }
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, s.alpha);
  DrawBox(x, 0, x + x / 4, 480, GetColor(0, 255, 0), TRUE);
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
}

void UpdateDrops(Scene& s, const Pictures& p) {
  for (int i = 0; i < CrosserSlots; ++i) {
    Drop& d = s.drops[i];
    if (!d.present) continue;
    const int kind = i / 2;
    d.x += DropSpeed[kind];
    d.y += d.vy;
    d.vy += DropFall[kind];
    if (d.x > 640 * Px || d.y > 448 * Px) {
      d.present = false;
      continue;
    }
    DrawGraph(d.x / Px, d.y / Px, p.drops[kind], TRUE);
  }
}

void UpdateCrossers(Scene& s, const Pictures& p) {
  for (int i = 0; i < CrosserSlots; ++i) {
    Crosser& c = s.crossers[i];
    if (!c.present) continue;
    const int kind = i / 2;
    c.x -= CrosserSpeed[kind];
    if (c.x < -250 * Px) {
      c.present = false;
      continue;
    }
    if (!c.released && c.x < 200 * Px) {
      c.released = true;
      Drop& d = s.drops[i];
      d.present = true;
      d.x = c.x + 150 * Px;
      d.y = c.y * Px;  // the crosser keeps whole pixels
      d.vy = 0;
    }
    DrawGraph(c.x / Px, c.y, p.crossers[kind], TRUE);
  }
}

// Step 12, the events of frame t. True when the title picture is in place
// and the demo ends (without its frame end).
bool RunScript(Scene& s, const Pictures& p, int t) {
  if (t == 1 || t == 121 || t == 241 || t == 361) {
    s.bandX = 640 * Px;
    s.alpha = 127;
    s.alphaStep = -2;
  }
  if (t <= 420) s.signalRow = 0;
  else if (t <= 440) s.signalRow = -1;
  else {
    s.signalRow = 4;
    s.lampLimit = std::min(s.lampLimit + 4, 680);
  }
  if (t >= 440 && t < 1200) s.scrollSpeed = std::min(s.scrollSpeed + 32, MaxScrollSpeed);
  if (t >= 1200) s.scrollSpeed = std::max(s.scrollSpeed - 32, 0);
  if (t == 460) s.walkerX = 640 * Px;
  if (t >= 725 && t <= 765 && t % 2 == 0) {
    // Exhaust under the robot as it lifts off; one draw of the generator each.
    for (Puff& puff : s.puffs) {
      if (puff.present) continue;
      puff = {true, s.robotX, s.robotY + 128 * Px, -120, -1200 - 500 * (Random() % 4), 0, 0};
      break;
    }
  }
  for (const CrosserCue& cue : CrosserCues) {
    if (cue.t != t) continue;
    s.crossers[cue.slot] = {true, false, 640 * Px, cue.y};
  }
  if (t >= 1300 && t <= 1399) s.alpha = 0;
  if (t >= 1400 && t <= 1599) {
    if (t <= 1440) s.alpha = static_cast<int16_t>(std::min(s.alpha + 8, 255));
    if (t >= 1560) s.alpha = static_cast<int16_t>(std::max(s.alpha - 8, 0));
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, s.alpha);
    DrawGraph(245, 45, p.smallLogo, TRUE);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    s.slide = 641;
  }
  if (t >= 1600) {
    s.alpha = static_cast<int16_t>(std::min(s.alpha + 8, 255));
    s.slide = std::max(s.slide - 8, 0);
    if (s.slide < 2) DrawBox(0, 0, 640, 480, GetColor(0, 0, 0), TRUE);
    DrawGraph(1 - s.slide, 0, p.titleBackground1, TRUE);
    DrawGraph(s.slide - 1, 0, p.titleBackground2, TRUE);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, s.alpha);
    DrawGraph(140, 5, p.titleLogo, TRUE);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    if (s.slide < 1) return true;
  }
  return false;
}

}  // namespace

void PlayOpeningDemo() {
  LoadMusicSet(0);
  LoadStageGraphics(0);
  PlayMusicSlot(0);  // the title menu lets it play on
  Pictures p;
  Load(p);
  MenuLatches.shot = 1;  // a SHOT still held from before skips nothing
  StageFrame = 0;
  Scene s;

  for (;;) {
    const int t = StageFrame;
    // 1. A SHOT press ends the demo at once, before anything is drawn.
    CurrentInput = ReadInput();
    if (!(CurrentInput & ActionShot)) MenuLatches.shot = 0;
    if (MenuPress(MenuLatches.shot, ActionShot)) break;
    // 2.-4. The sky, the two bands and the station strips.
    DrawGraph(0, 0, p.backdrop, TRUE);
    DrawBand(p.farBand, s.far.position, 300);
    DrawBand(p.nearBand, s.near.position, 360);
    ForEachStrip(s, BackdropStripAt, [&](int strip, int x) {
      DrawGraph(x, 0, p.backdropStrips[strip], TRUE);
      if (strip < StationStrips) DrawStation(s, p, strip, x, t);
    });
    // 5.-7. The robot and its sled, the exhaust, the walking crewman.
    UpdateRobot(s, p, t);
    UpdatePuffs(s, p);
    UpdateWalker(s, p, t);
    // 8. The track in front.
    ForEachStrip(s, ForegroundStripAt, [&](int strip, int x) { DrawGraph(x, 371, p.foregroundStrips[strip], TRUE); });
    // 9.-11. The green sweep, the drops and the escorts.
    UpdateGreenBand(s);
    UpdateDrops(s, p);
    UpdateCrossers(s, p);
    // 12. The script; the last frame ends on the title picture.
    if (RunScript(s, p, t)) break;
    // 13. The layers take their shares of the scroll.
    s.far.Take(s.scrollSpeed / 4);
    s.near.Take(s.scrollSpeed / 2);
    s.strips.Take(s.scrollSpeed);
    // 14.
    StageFrame += 1;
    if (EndFrame() < 0) break;
  }
  Free(p);
}
