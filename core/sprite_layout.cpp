// The cut table. Fixed rectangles are typed in as the drawing code needs them;
// the others are packed by the small strip packer below. Built once, on first
// use, the same way every run.
#include "core/sprite_layout.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

using T = SpriteTableId;

// Palette. Enemies are red and orange, bullets pink, yellow and lime, the
// player's things blue, cyan and white, items green; nothing is magenta.
constexpr uint32_t kPlayerBlue = 0x3C78FF;
constexpr uint32_t kShotCyan = 0x40E0FF;
constexpr uint32_t kShotWhite = 0xC8F4FF;
constexpr uint32_t kEnemyRed = 0xD03020;
constexpr uint32_t kEnemyOrange = 0xF08020;
constexpr uint32_t kBossRed = 0xA02828;
constexpr uint32_t kBossSteel = 0x8C8C9C;
constexpr uint32_t kBulletPink = 0xFF50B4;
constexpr uint32_t kBulletYellow = 0xFFE030;
constexpr uint32_t kBulletLime = 0x90FF40;
constexpr uint32_t kItemGreen = 0x30D060;
constexpr uint32_t kFire = 0xFF9020;
constexpr uint32_t kSmokeGrey = 0xA0A0A0;
constexpr uint32_t kHudPanel = 0x303848;
constexpr uint32_t kTextWhite = 0xF0F0F0;

// Per-stage palette of the scenery and background (index = stage).
constexpr uint32_t kStageGround[8] = {0x404040, 0x4C8A3C, 0x8A5A7A, 0xC8A060,
                                      0x2A6AA0, 0x606878, 0x5A6490, 0x7A2A34};
// Indexed by stage like kStageGround, so entries 0 to 7 must exist. The stage of -1 that the front
// end uses must not reach either array.
constexpr uint32_t kStageSky[8] = {0x101010, 0x78B4E8, 0xE89060, 0xF0D8A0,
                                   0x90D0F0, 0x101828, 0x141830, 0x200810};

// Both ends are included: Range(1, 4) gives 1, 2, 3, 4. A first above last gives an empty list,
// and the packer then places nothing for it.
std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}

// Collects the sheet list and the cut list while the functions below run. Use picks the sheet and
// stage that later cuts are filed under. Cut then records a rectangle typed in by hand, while Pack
// followed by Row, Frames or Entry lets the packer choose the corner and passes it on to Cut. Cuts
// name their sheet by its index in sheets, so that vector may be appended to but not reordered or
// thinned. Finish runs last, once the cuts are known, and settles the sheet sizes.
struct Builder {
  std::vector<SheetInfo> sheets;
  std::vector<SpriteCut> cuts;
  int sheet = -1;
  int8_t stage = 0;
  // The packer's state: x0 and width bound the strip, cx and cy are the corner of the next cell,
  // and rowH is the tallest cell of the current row. cx equal to x0 means that the row is still
  // empty.
  int x0 = 0, width = 1024, cx = 0, cy = 0, rowH = 0;

  // Finds a sheet by name or adds it, and returns its index. For a name already known, only a
  // positive w or h takes effect; whole, colour and label are ignored, so a sheet drawn as one
  // picture must get them on its first call. The file pointer is stored, not the text, so the name
  // must outlive the layout, as a string literal does.
  int Sheet(const char* file, int w = 0, int h = 0, Art whole = Art::Blank, uint32_t colour = 0,
            const char* label = nullptr) {
    for (size_t i = 0; i < sheets.size(); ++i) {
      if (std::strcmp(sheets[i].file, file) != 0) continue;
      // Zero means that no size was given. Use calls Sheet that way, and it must not wipe out a
      // size set earlier.
      if (w > 0) sheets[i].width = static_cast<int16_t>(w);
      if (h > 0) sheets[i].height = static_cast<int16_t>(h);
      return static_cast<int>(i);
    }
    sheets.push_back({file, static_cast<int16_t>(w), static_cast<int16_t>(h), whole, colour, label});
    return static_cast<int>(sheets.size()) - 1;
  }
  void Use(const char* file, int8_t st) {
    // A new sheet is 0 by 0 until Sheet or Finish gives it a size. The packer keeps its old strip
    // and row, so a new sheet that is to be packed needs its own Pack call as well.
    sheet = Sheet(file);
    stage = st;
  }
  void Cut(T table, int index, int x, int y, int w, int h, Art art, uint32_t colour,
           int variant = 0, const char* label = nullptr, int param = 0) {
    // repeat marks a rectangle that an earlier cut on the same sheet already covers exactly, even
    // under another table or stage. The first cut of a shared cell stays unmarked, so changing the
    // order of the cuts changes which art and colour go without the flag. Rectangles that merely
    // overlap are not noticed.
    bool repeat = false;
    for (const SpriteCut& c : cuts)
      if (c.sheet == sheet && c.x == x && c.y == y && c.w == w && c.h == h) repeat = true;
    // Positions, sizes and indices are narrowed to int16_t here, so they must not exceed 32767.
    cuts.push_back({static_cast<int16_t>(sheet), stage, table, static_cast<int16_t>(index),
                    static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w),
                    static_cast<int16_t>(h), art, colour, static_cast<int16_t>(variant),
                    static_cast<int16_t>(param), repeat, label});
  }
  // A front-end picture: drawn by the generator, cut by its screen.
  void Front(int x, int y, int w, int h, Art art, uint32_t colour, const char* label,
             int variant = 0) {
    // Front-end pictures carry table None and index 0, so that pair does not tell them apart; the
    // sheet and the rectangle do. The stage is whatever Use set last.
    Cut(T::None, 0, x, y, w, h, art, colour, variant, label);
  }

  // Strip packer: frames left to right, kinds top to bottom, 1-px gutters.
  void Pack(int px, int py, int w) {
    // Starts an empty strip at (px, py). Cells may reach as far right as px + w. Downward there is
    // no limit, and fixed cuts are not looked at, so the corner must be chosen clear of them.
    x0 = cx = px;
    cy = py;
    rowH = 0;
    width = w;
  }
  void NewRow() {
    // Does nothing on an empty row, so calling it right after Pack or twice running leaves no gap.
    // Otherwise the next row starts one pixel below the tallest cell of this one: cells 89 and 41
    // high at y 0 put it at y 90.
    if (cx != x0) {
      cy += rowH + 1;
      cx = x0;
      rowH = 0;
    }
  }
  // Hands out the next free corner through x and y. A cell that would cross the right edge moves
  // to a new row: in a strip of 1024, cells of 160 start at 0, 161 and so on to 805, and the
  // seventh would end at 1126, so it wraps. The first cell of a row is accepted whatever its
  // width, so one wider than the strip sticks out of it.
  void Place(int w, int h, int& x, int& y) {
    if (cx != x0 && cx + w > x0 + width) NewRow();
    x = cx;
    y = cy;
    cx += w + 1;
    rowH = std::max(rowH, h);
  }
  // Frames of one kind of a 16-frame table, continuing the current strip.
  void Frames(T table, int kind, const std::vector<int>& frames, int w, int h, Art art,
              uint32_t colour, const char* label = nullptr) {
    // Sixteen table slots belong to a kind: kind 30, frame 8 lands at index 488. Frame numbers
    // must therefore stay within 0 to 15, or they fall into the slots of the next kind. The number
    // also serves as the art variant. A list may have gaps, which leave those slots without a cut.
    for (int f : frames) {
      int x, y;
      Place(w, h, x, y);
      Cut(table, kind * 16 + f, x, y, w, h, art, colour, f, label);
    }
  }
  void Row(T table, int kind, const std::vector<int>& frames, int w, int h, Art art,
           uint32_t colour, const char* label = nullptr) {
    // Row differs from Frames by this one step. The sheet functions use Row to open a line for a
    // kind and Frames to set further cells, often of another size, beside it. A long list can
    // still wrap inside Place.
    NewRow();
    Frames(table, kind, frames, w, h, art, colour, label);
  }
  // One entry of a flat table, placed by the packer.
  void Entry(T table, int index, int w, int h, Art art, uint32_t colour, int variant = 0,
             const char* label = nullptr) {
    int x, y;
    // The index is used as it stands, without the factor of 16, and the variant is given
    // separately. Wrapping works as it does for Frames.
    Place(w, h, x, y);
    Cut(table, index, x, y, w, h, art, colour, variant, label);
  }
  // Cut again, under another entry, the rectangle of an earlier cut.
  void Again(const char* file, int8_t fromStage, T fromTable, int fromIndex, T table, int index) {
    // The source must have been cut already: with no match the loop runs out and nothing is added.
    // A file name not yet known would also be added here as a new sheet.
    int s = Sheet(file);
    for (const SpriteCut& c : cuts) {
      if (c.sheet == s && c.table == fromTable && c.index == fromIndex && c.stage == fromStage) {
        // Cut files under the current sheet, so that is switched to the source's for one call and
        // then put back, and the caller can go on where it was. The stage is left alone: the copy
        // belongs to the stage of the last Use, not to fromStage.
        int keep = sheet;
        sheet = s;
        Cut(table, index, c.x, c.y, c.w, c.h, c.art, c.colour, c.variant, c.label, c.param);
        sheet = keep;
        // The loop must not go on after Cut. Appending may move the storage of cuts, which would
        // leave c and the loop's iterators dangling. Cut takes its arguments by value, so they
        // have been read out of c before that can happen.
        return;
      }
    }
  }

  // Grows each sheet until it holds its cuts; a size set through Sheet acts as a minimum.
  // shield_damage.bmp has no set size: its last cut starts at x 358 and is 118 wide, and the cells
  // reach down to 1 + 115, so it becomes 476 by 116. A cut added after this call would not be
  // counted.
  void Finish() {
    for (size_t i = 0; i < sheets.size(); ++i) {
      int w = sheets[i].width, h = sheets[i].height;
      for (const SpriteCut& c : cuts) {
        if (c.sheet != static_cast<int>(i)) continue;
        w = std::max(w, c.x + c.w);
        h = std::max(h, c.y + c.h);
      }
      sheets[i].width = static_cast<int16_t>(w);
      sheets[i].height = static_cast<int16_t>(h);
    }
  }
};

// ---------------------------------------------------------------------------
// Start-up sheets.

void PlayerSheets(Builder& b) {
  // Stage 0 marks the start-up cuts; the stage functions further down use 1 to 7 and the front end
  // uses -1.
  b.Use("data/jiki.bmp", 0);
  const int pose[9][2] = {{263, 205}, {263, 103}, {263, 1},   {263, 307}, {263, 409},
                          {387, 205}, {511, 205}, {139, 205}, {15, 205}};
  // The array, not the place on the sheet, decides which index a pose gets: pose 0 is the cell at
  // (263, 205). Neighbouring cells are 124 pixels apart across and 102 down, one more than their
  // size.
  for (int i = 0; i < 9; ++i)
    b.Cut(T::PlayerBody, i, pose[i][0], pose[i][1], 123, 101, Art::PlayerBody, kPlayerBlue, i);
  const uint32_t gunColour[4] = {0x40A0FF, 0x40E0FF, 0x9090FF, 0xC0D0E8};  // never a bullet colour
  for (int w = 0; w < 4; ++w)
    b.Cut(T::GunArm, w, 139, 351 + 40 * w, 123, 39, Art::GunArm, gunColour[w], w);
  // Index 3 of this table is left without a cut, and RequiredEmptyEntries lists it, as it does
  // Glow 5, the slot after those filled below.
  for (int c = 0; c < 3; ++c)
    b.Cut(T::Charge, c, 441, 378 + 28 * c, 193, 27, Art::ChargeSwing, gunColour[c], c);
  b.Cut(T::Glow, 0, 23, 370, 104, 104, Art::ChargeGlow, 0x60C0FF);
  // The small cells stack at x 1 to 21, left of the big glow, which starts at x 23. The step of 22
  // gives y 387, 409, 431 and 453.
  for (int i = 1; i <= 4; ++i)
    b.Cut(T::Glow, i, 1, 387 + 22 * (i - 1), 21, 21, Art::AuraPulse, 0xFF4040, i);
  b.Cut(T::StartHint, 0, 0, 475, 100, 35, Art::Label, 0x2050C0, 0, "DODGE!");
  b.Cut(T::ShieldIcon, 0, 123, 1, 20, 18, Art::ShieldIcon, 0x40FF80, 0);
  b.Cut(T::ShieldIcon, 1, 123, 20, 20, 18, Art::ShieldIcon, 0x40FF80, 1);
  b.Cut(T::ShieldBubble, 0, 1, 1, 60, 60, Art::ShieldBubble, 0x40FFA0, 0);
  b.Cut(T::ShieldBubble, 1, 62, 1, 60, 60, Art::ShieldBubble, 0x40FFA0, 1);
  // The cuts reach only to 634 by 510, so Finish alone would make the sheet smaller than this.
  b.Sheet("data/jiki.bmp", 640, 512);

  b.Use("data/shield_damage.bmp", 0);
  for (int i = 0; i < 4; ++i)
    b.Cut(T::HitFlash, i, 1 + 119 * i, 1, 118, 115, Art::HitFlash, 0xFFE0A0, i);
}

// Fixed cuts come first, then the packer fills the room to their right. The index sums differ by
// table: Flash has 8 slots to a kind and Debris 16, while Popup is flat and is filled in parts,
// its entries 25 to 34 coming from WARNING.bmp at the end.
void EffectSheet(Builder& b) {
  b.Use("data/effect.bmp", 0);
  b.Cut(T::LifeIcon, 0, 0, 0, 17, 16, Art::LifeIcon, kPlayerBlue);
  b.Cut(T::ShieldPip, 0, 19, 0, 43, 9, Art::ShieldPip, 0x40FF80);
  b.Cut(T::BossGaugePanel, 0, 320, 405, 192, 55, Art::GaugePanel, kHudPanel, 0, "BOSS");
  b.Cut(T::BossGaugePanelGlow, 0, 320, 461, 192, 51, Art::GaugeGlow, 0xFF6040);
  b.Cut(T::Item, 0, 212, 29, 17, 17, Art::Item, kItemGreen, 0, "P");
  b.Cut(T::Item, 1, 213, 46, 31, 31, Art::Item, kItemGreen, 1, "P");
  b.Cut(T::Item, 2, 244, 46, 31, 31, Art::Item, 0x30B0FF, 2, "S");
  b.Cut(T::Popup, 2, 213, 78, 97, 16, Art::Label, 0x20A050, 0, "SHIELD MAX");
  b.Cut(T::Popup, 3, 213, 94, 97, 16, Art::Label, 0x60E090, 1, "SHIELD MAX");
  // Entries 4 to 23 share one text and differ in the variant. At 15 pixels a step the last one
  // lies at y 431.
  for (int i = 0; i < 20; ++i)
    b.Cut(T::Popup, 4 + i, 0, 146 + 15 * i, 107, 14, Art::Label, 0x30C060, i, "MAXIMUM");
  b.Cut(T::Popup, 39, 213, 111, 53, 19, Art::Label, 0x3070E0, 0, "POWER UP");
  b.Cut(T::Popup, 40, 213, 129, 53, 19, Art::Label, 0xE07030, 0, "POWER MAX");
  b.Cut(T::Popup, 43, 267, 111, 53, 19, Art::Label, 0x20A050, 0, "SHIELD 1");
  b.Cut(T::Popup, 44, 267, 129, 53, 19, Art::Label, 0x20A050, 0, "SHIELD 2");
  static const char* const kSmallBonus[4] = {"750", "1000", "1250", "1500"};
  static const char* const kBigBonus[4] = {"7500", "10000", "12500", "15000"};
  // A bonus step takes three indices but fills two: d = 1 gives 48 for the small value and 49 for
  // the big one and leaves 50 empty. RequiredEmptyEntries names these gaps, 47, 50, 53 and 56.
  for (int d = 0; d < 4; ++d) {
    b.Cut(T::Popup, 45 + 3 * d, 416, 1 + 16 * d, 47, 15, Art::Label, 0xC09020, 0, kSmallBonus[d]);
    b.Cut(T::Popup, 46 + 3 * d, 464, 1 + 16 * d, 47, 15, Art::Label, 0xE0B020, 1, kBigBonus[d]);
  }
  static const char* const kMultiplier[7] = {"x2", "x3", "x4", "x5", "x6", "x7", "x8"};
  // This column ends at x 515, further right than the other fixed cuts, so the packed area at x
  // 520 stays clear of them. Widening a cell here means checking that corner too.
  for (int i = 0; i < 7; ++i)
    b.Cut(T::Popup, 62 + i, 475, 83 + 27 * i, 40, 26, Art::Label, 0xC02060, i, kMultiplier[i]);
  for (int f = 0; f < 8; ++f)
    b.Cut(T::Flash, 1 * 8 + f, 1 + 24 * f, 61, 22, 22, Art::Spark, 0x80D0FF, f);
  for (int f = 0; f < 5; ++f)
    b.Cut(T::Debris, 3 * 16 + f, 20 * f, 100, 20, 20, Art::Spark, 0xFFD060, f);
  for (int f = 0; f < 5; ++f)
    b.Cut(T::Debris, 7 * 16 + f, 148 + 40 * f, 177, 39, 46, Art::BeamFlash, 0xA0F0FF, f);
  // Free room right of the fixed cuts: the charge-box sparks, five over two,
  // and the two popups that are never spawned.
  b.Pack(520, 0, 5 * 80);
  // The strip ends at x 920. Cells of 79 start at 520, 600, 680, 760 and 840, and the fifth ends
  // at 919, so exactly five fit.
  b.Frames(T::Debris, 8, Range(0, 4), 79, 79, Art::BoxSpark, 0xFFFFA0);
  b.Row(T::Debris, 8, Range(5, 6), 79, 79, Art::BoxSpark, 0xFFFFA0);
  b.NewRow();
  b.Entry(T::Popup, 0, 42, 19, Art::Blank, 0x606060);
  b.Entry(T::Popup, 1, 46, 17, Art::Blank, 0x606060);

  b.Use("data/WARNING.bmp", 0);
  // Ten popup entries share three pictures. Entries 25 to 27 show the cell at y 0, the next four
  // alternate between y 91 and y 182, and the last three return to y 0. Dividing the offset by 91
  // turns it into variant 0, 1 or 2.
  const int warnY[10] = {0, 0, 0, 91, 182, 91, 182, 0, 0, 0};
  for (int i = 0; i < 10; ++i)
    b.Cut(T::Popup, 25 + i, 0, warnY[i], 426, 90, Art::Warning, 0xE02020, warnY[i] / 91);
  b.Sheet("data/WARNING.bmp", 426, 272);
}

void ExplosionSheets(Builder& b) {
  const char* const files[3] = {"data/bak0.bmp", "data/bak1.bmp", "data/bak2.bmp"};
  const int cell[3] = {200, 96, 48};
  // Twelve frames lie three to a row, without gutters. For k = 1 and f = 7 the cell is in column
  // 1, row 2, so it sits at (96, 192), and its table index is 23.
  for (int k = 0; k < 3; ++k) {
    b.Use(files[k], 0);
    for (int f = 0; f < 12; ++f)
      b.Cut(T::Debris, k * 16 + f, (f % 3) * cell[k], (f / 3) * cell[k], cell[k], cell[k],
            Art::Explosion, kFire, f);
  }
  b.Use("data/bak3.bmp", 0);
  for (int f = 0; f < 10; ++f)
    b.Cut(T::Debris, 4 * 16 + f, 20 * f, 0, 20, 20, Art::Smoke, kSmokeGrey, f);
  // The strip starts below the smoke row, which takes y 0 to 19, and its width holds exactly
  // twelve cells of 31 pixels with their gutters.
  b.Pack(0, 21, 12 * 32);
  b.Frames(T::Enemy, 6, Range(0, 11), 31, 31, Art::Puff, 0xC0C0C8);   // 12-15 stay empty
  b.Row(T::Enemy, 9, Range(0, 7), 27, 27, Art::Puff, 0xE0E0E0);       // 8 stays empty

  const char* const rings[3] = {"data/baku5.bmp", "data/rockbaku.bmp", "data/rockbaku2.bmp"};
  for (int k = 0; k < 3; ++k) {
    b.Use(rings[k], 0);
    // The first ring sheet fills kind 2 of Flash, with 8 slots to a kind, so it takes indices 16
    // to 19. The other two fill kinds 3 and 8 of Shot, 48 to 51 and 128 to 131. The slots right
    // after those, 52 and 132, are among the required empty entries.
    for (int f = 0; f < 4; ++f) {
      if (k == 0)
        b.Cut(T::Flash, 2 * 8 + f, 1 + 105 * f, 1, 104, 104, Art::ShockRing, 0xFFE0C0, f);
      else
        b.Cut(T::Shot, (k == 1 ? 3 : 8) * 16 + f, 1 + 105 * f, 1, 104, 104, Art::Blast,
              k == 1 ? 0xFF9030 : 0xFFC040, f);
    }
    b.Sheet(rings[k], 420, 106);
  }

  // These sheets get no cuts: art, colour and size describe the sheet as a whole. Without the
  // stated size, Finish would leave them at 0 by 0.
  b.Sheet("data/geji.bmp", 640, 70, Art::StatusPanel, kHudPanel);
  b.Sheet("data/geji2.bmp", 640, 70, Art::StatusGlow, 0x4080FF);
  b.Sheet(FontSheetFile, 384, 192, Art::Font, kTextWhite);
}

void SharedEnemySheets(Builder& b) {
  b.Use("data/teki.bmp", 0);
  b.Pack(0, 0, 1024);
  // These kinds fill slots 8, 9 and 12 and leave 0 to 7 without a cut; slot 0 of kind 1 is among
  // the required empty entries. Row opens the line with the two bodies, and Frames sets the gun
  // beside them.
  for (int kind : {1, 2}) {
    b.Row(T::Enemy, kind, {8, 9}, 74, 89, Art::Robot, kind == 1 ? kEnemyRed : kEnemyOrange);
    b.Frames(T::Enemy, kind, {12}, 76, 41, Art::RobotGun, kBossSteel);
  }
  for (int kind : {10, 11}) {
    b.Row(T::Enemy, kind, {8, 9}, 87, 94, Art::Soldier, kind == 10 ? 0xC84830 : 0xE06838);
    b.Frames(T::Enemy, kind, {12}, 66, 59, Art::RobotGun, kBossSteel);
  }
  b.Row(T::Enemy, 3, {0, 1, 2, 3, 8}, 44, 46, Art::Craft, kEnemyOrange);
  b.Row(T::Enemy, 4, Range(0, 3), 46, 51, Art::Craft, 0xE05030);
  b.Row(T::Enemy, 5, Range(0, 3), 44, 29, Art::Craft, 0xF0A030);
  // Frames 8 to 11 of kinds 30 and 31 are used a second time: SharedStageCuts looks them up and
  // files their rectangles under stage 7. Dropping or renumbering them here would leave those
  // stage 7 entries without a cut.
  b.Row(T::BigObject, 30, Range(0, 11), 61, 36, Art::Carrier, kItemGreen);
  b.Row(T::BigObject, 31, Range(0, 11), 61, 36, Art::Carrier, 0x30B0FF);
  // The frames of kind 32 jump from 3 to 8; slots 4 and 5 are among the required empty entries, so
  // do not close the gap.
  b.Row(T::BigObject, 32, Range(0, 3), 124, 119, Art::Gunship, kEnemyRed);
  b.Frames(T::BigObject, 32, {8, 9}, 91, 98, Art::Gunship, kEnemyRed);
  b.Frames(T::BigObject, 32, {12}, 90, 47, Art::RobotGun, kBossSteel);
  b.Row(T::BigObject, 33, {8, 9}, 91, 98, Art::Gunship, 0xC04020);
  b.Frames(T::BigObject, 33, {12}, 179, 42, Art::RobotGun, kBossSteel);

  b.Use("data/teki_.bmp", 0);
  b.Pack(0, 0, 1024);
  {
    // Kind 7 shows cells 0, 1, 2, 1.
    b.NewRow();
    // The corners are kept so that slot 3, index 115, can be cut again at cell 1 without taking
    // new room. That cut is flagged as a repeat and passes variant 1, to match the picture already
    // in the cell.
    int x[3], y[3];
    for (int f = 0; f < 3; ++f) {
      b.Place(91, 35, x[f], y[f]);
      b.Cut(T::Enemy, 7 * 16 + f, x[f], y[f], 91, 35, Art::Craft, 0xE04028, f);
    }
    b.Cut(T::Enemy, 7 * 16 + 3, x[1], y[1], 91, 35, Art::Craft, 0xE04028, 1);
  }
  b.Row(T::Enemy, 12, {0}, 89, 100, Art::Craft, kBossRed);
  b.Frames(T::Enemy, 12, {1, 2, 3}, 117, 100, Art::Craft, kBossRed);
  b.Row(T::Enemy, 13, {0}, 45, 43, Art::Turret, kEnemyOrange);
  b.Frames(T::Enemy, 13, {1, 2, 3}, 63, 43, Art::Turret, kEnemyOrange);
  b.Row(T::Enemy, 14, {0}, 43, 105, Art::Mech, 0xD05020);
  b.Row(T::Enemy, 15, {8}, 185, 94, Art::Mech, kBossRed);
  b.Frames(T::Enemy, 15, {9}, 63, 113, Art::Mech, kBossSteel);
  b.Frames(T::Enemy, 15, {10}, 161, 38, Art::RobotGun, kBossSteel);
  b.Frames(T::Enemy, 15, {11}, 60, 65, Art::Mech, kEnemyOrange);
  b.Frames(T::Enemy, 15, {12}, 161, 38, Art::RobotGun, 0xB0A090);
  b.Row(T::BigObject, 35, Range(0, 7), 88, 102, Art::Gunship, 0xB83828);
  b.Frames(T::BigObject, 35, {8}, 121, 29, Art::RobotGun, kBossSteel);

  b.Use("data/titleback.bmp", 0);
  // FrontEnd cuts two pictures from the top of this sheet, and the lower one ends at y 88, so the
  // strip starts at 89. A width of 6 * 62 gives six carriers to a row, in two rows.
  b.Pack(0, 89, 6 * 62);
  b.Frames(T::BigObject, 34, Range(0, 11), 61, 36, Art::Carrier, 0xE0C030);
}

void ShotSheets(Builder& b) {
  b.Use("data/tama_01.bmp", 0);
  b.Pack(0, 0, 1024);
  const uint32_t level[4] = {kShotCyan, 0x60F0FF, 0x90F8FF, kShotWhite};
  // The four kinds of a group differ in colour alone, from level[0] to level[3]. Their numbers are
  // not consecutive, so an array maps them: i = 2 is kind 12, indices 192 to 199. The straight and
  // fan arrays below work the same way.
  const int spread[4] = {0, 11, 12, 13};
  for (int i = 0; i < 4; ++i) b.Row(T::Shot, spread[i], Range(0, 7), 31, 19, Art::ShotBolt, level[i]);
  b.Row(T::Shot, 10, Range(0, 7), 31, 19, Art::ShotBolt, 0x70E8FF);
  const int straight[4] = {1, 14, 15, 16};
  for (int i = 0; i < 4; ++i)
    b.Row(T::Shot, straight[i], Range(0, 7), 31, 30, Art::ShotBolt, level[i]);
  b.Row(T::Shot, 6, Range(0, 4), 31, 30, Art::ShotBolt, 0x50C8FF);
  // Kind 6 splits its eight slots: 0 to 4 hold the bolt and 5 to 7 the impact, in larger cells.
  // Kinds 5, 9, 20 to 23 and 26 keep their impact in the same three slots, so a new kind of this
  // sort should too.
  b.Frames(T::Shot, 6, Range(5, 7), 34, 33, Art::ShotImpact, 0x50C8FF);
  const int fan[4] = {4, 17, 18, 19};
  for (int i = 0; i < 4; ++i) b.Row(T::Shot, fan[i], Range(0, 7), 47, 45, Art::ShotBolt, level[i]);
  b.Row(T::Shot, 2, Range(0, 3), 86, 34, Art::Shell, 0xFFB040);
  b.Row(T::Shot, 5, Range(0, 4), 55, 31, Art::PlayerMissile, 0xE0E8FF);
  b.Frames(T::Shot, 5, Range(5, 7), 68, 66, Art::ShotImpact, 0xFFC060);
  {
    b.NewRow();
    int x, y;
    // One cell serves slots 112 to 114. It is placed once and cut three times, so the second and
    // third cuts are flagged as repeats.
    b.Place(31, 30, x, y);
    for (int f = 0; f < 3; ++f) b.Cut(T::Shot, 7 * 16 + f, x, y, 31, 30, Art::Bomb, 0x80C0FF);
    // The charge box shows cells 0, 1, 2, 3, 2; frame 8 stays empty.
    b.NewRow();
    // The corners are remembered because slot 4 goes back to cell 2. Slots 5 to 7 of this same
    // kind are cut from tama_01_02.bmp further down, which works because a cut carries its own
    // sheet index.
    int bx[4], by[4];
    for (int c = 0; c < 4; ++c) {
      b.Place(87, 87, bx[c], by[c]);
      b.Cut(T::Shot, 9 * 16 + c, bx[c], by[c], 87, 87, Art::ChargeBox, 0x60C0FF, c);
    }
    b.Cut(T::Shot, 9 * 16 + 4, bx[2], by[2], 87, 87, Art::ChargeBox, 0x60C0FF, 2);
  }

  b.Use("data/tama_01_02.bmp", 0);
  b.Pack(0, 0, 1024);
  b.Row(T::Shot, 9, Range(5, 7), 126, 126, Art::ShotImpact, 0x80D0FF);
  for (int i = 0; i < 4; ++i) {
    b.Row(T::Shot, 20 + i, {0, 1}, 87, 10, Art::Laser, level[i]);
    b.Frames(T::Shot, 20 + i, Range(5, 7), 34, 33, Art::ShotImpact, level[i]);
  }
  b.Row(T::Shot, 24, {0, 1}, 36, 15, Art::Bomb, 0x78A8FF);
  b.Row(T::Shot, 26, {0}, 26, 26, Art::ShotBolt, 0x78A8FF);
  b.Frames(T::Shot, 26, {1, 2}, 24, 15, Art::ShotBolt, 0x78A8FF);
  b.Frames(T::Shot, 26, Range(5, 7), 34, 33, Art::ShotImpact, 0x78A8FF);
  b.Row(T::Shot, 27, Range(0, 7), 127, 17, Art::Beam, 0x80E0FF);
  b.Row(T::Shot, 28, {0, 2, 4, 6}, 234, 112, Art::Beam, 0x60C0FF);  // odd frames empty: flicker
}

void BulletSheet(Builder& b) {
  b.Use("data/tama_02.bmp", 0);
  b.Pack(0, 0, 1024);
  const uint32_t set[3] = {kBulletPink, kBulletYellow, kBulletLime};
  for (int s = 0; s < 3; ++s) {
    // Three colour sets of ten kinds: set s takes kinds s * 10 to s * 10 + 9. Kinds 5 and 6 of a
    // set are missing from this list because they have other cell sizes and two frames after the
    // flash instead of four; they follow the loop. For s = 2 and k = 7 the kind is 27, and its
    // flash gets index 432.
    for (int k : {0, 1, 2, 3, 4, 7, 8, 9}) {
      int kind = s * 10 + k;
      int size = k <= 2 ? 16 : 17;
      b.Row(T::EnemyBullet, kind, {0}, 33, 19, Art::BulletFlash, set[s]);
      b.Frames(T::EnemyBullet, kind, Range(1, 4), size, size, Art::BulletRound, set[s]);
    }
    b.Row(T::EnemyBullet, s * 10 + 5, {0}, 52, 34, Art::BulletFlash, set[s]);
    b.Frames(T::EnemyBullet, s * 10 + 5, {1, 2}, 35, 17, Art::BulletLong, set[s]);
    b.Row(T::EnemyBullet, s * 10 + 6, {0}, 52, 34, Art::BulletFlash, set[s]);
    b.Frames(T::EnemyBullet, s * 10 + 6, {1, 2}, 33, 33, Art::BulletRound, set[s]);
  }
  // Continues kind 0, whose frames 0 to 4 were cut in the loop above with s = 0. Slots 5 to 7
  // between the two groups stay without a cut.
  b.Row(T::EnemyBullet, 0, Range(8, 15), 28, 28, Art::BulletVanish, 0xFFA0D8);
  b.Row(T::EnemyBullet, 45, {0, 1}, 28, 80, Art::BulletBar, kBulletPink);
  b.Row(T::EnemyBullet, 46, {0}, 29, 29, Art::BulletFlash, 0xFF80FF);
  b.Frames(T::EnemyBullet, 46, {1}, 58, 12, Art::BulletBeam, 0xFF70E0);  // frame 2 empty
}

// ---------------------------------------------------------------------------
// Stage sheets.

// Stage bullets: frame lists per kind, all from the stage's enemy sheet.
struct BulletRow {
  // frames goes straight to Row, so its numbers must lie within 0 to 15. A kind whose cells differ
  // in size or art needs several rows in the list, with the same kind number.
  int kind;
  std::vector<int> frames;
  int w, h;
  Art art;
};

// Each entry opens a new line on the current sheet, so Use and Pack must come first. One colour
// serves the whole list.
void StageBullets(Builder& b, const std::vector<BulletRow>& rows, uint32_t colour) {
  for (const BulletRow& r : rows) b.Row(T::EnemyBullet, r.kind, r.frames, r.w, r.h, r.art, colour);
}

// Background tiles of one sheet: ids in a grid from (x, y), `perRow` per row.
void TileGrid(Builder& b, T table, int firstId, int count, int x, int y, int w, int h, int perRow,
              Art art, int opaqueRows = 0, int frames = 1) {
  // Ids count up along the rows: for the far tiles of Stage1, i = 4 with three to a row is tile 5
  // at (160, 320). Tiles touch without gutters. opaqueRows is handed on as the cut's param, and
  // the variant stays 0 unless frames is above 1. The colour is read by b.stage, so Use must have
  // set a stage from 0 to 7.
  for (int i = 0; i < count; ++i)
    b.Cut(table, firstId + i, x + (i % perRow) * w, y + (i / perRow) * h, w, h, art,
          kStageGround[b.stage], frames > 1 ? i % frames : 0, nullptr, opaqueRows);
}

// A band starts where the one above it ends: 138 + 63 = 201, 201 + 46 = 247, and so on down to 310
// + 138 = 448. Changing a height means moving the starts below it. The colour follows the current
// stage, so call Use first.
void CorridorBands(Builder& b, int firstId) {
  const int y[5] = {0, 138, 201, 247, 310};
  const int h[5] = {138, 63, 46, 63, 138};
  for (int i = 0; i < 5; ++i)
    b.Cut(T::FarTile, firstId + i, 0, y[i], 640, h[i], Art::CorridorBand, kStageGround[b.stage], i);
}

// The stage functions share a plan: background layers, then a packed enemy sheet with the stage's
// bullets, a boss sheet and, except in stage 5, scenery. They use the same kind numbers for
// different pictures: enemy kind 20 is a craft here and a missile in Stage2. The stage number
// stored in the cut keeps them apart.
void Stage1(Builder& b) {
  b.Use("data/haikei1_1.bmp", 1);
  TileGrid(b, T::FarTile, 1, 6, 0, 0, 160, 320, 3, Art::FarTile);
  b.Use("data/haikei1_2.bmp", 1);
  TileGrid(b, T::NearTile, 1, 3, 0, 0, 160, 480, 3, Art::NearTile, 300);

  b.Use("data/teki1.bmp", 1);
  b.Pack(0, 0, 1024);
  b.Row(T::Enemy, 20, Range(0, 4), 100, 32, Art::Craft, kEnemyRed);
  b.Row(T::Enemy, 21, Range(0, 3), 210, 32, Art::Craft, kEnemyOrange);
  b.Row(T::Enemy, 23, {8, 9}, 192, 76, Art::Mech, kBossRed);
  b.Frames(T::Enemy, 23, {10}, 48, 28, Art::RobotGun, kBossSteel);
  b.Frames(T::Enemy, 23, Range(11, 14), 32, 32, Art::Turret, kEnemyOrange);
  b.Row(T::Enemy, 25, Range(0, 3), 80, 24, Art::Craft, 0xE85030);
  b.Row(T::Enemy, 26, Range(0, 3), 48, 16, Art::Craft, 0xF07040);
  b.Row(T::Enemy, 27, {0, 1}, 12, 8, Art::Crate, 0xC0A040);
  b.Row(T::Enemy, 28, Range(0, 7), 24, 12, Art::EnemyMissile, kEnemyRed);
  StageBullets(b, {{30, {0}, 33, 19, Art::BulletFlash}, {30, Range(1, 4), 14, 14, Art::BulletRound}},
               kBulletPink);

  b.Use("data/boss1.bmp", 1);
  b.Pack(0, 0, 1024);
  b.Row(T::BigObject, 2, {0}, 178, 182, Art::Mech, kBossRed);
  // Frames, not Row: these parts stay on the line opened by kind 2, beside its cell 182 high. Kind
  // 6 is left out of the list because its cell has another size; it opens the next line.
  for (int k : {3, 4, 5, 7}) b.Frames(T::BigObject, k, {0}, 80, 60, Art::Mech, kBossSteel);
  b.Row(T::BigObject, 6, {0}, 120, 40, Art::RobotGun, kBossSteel);
  b.Frames(T::BigObject, 6, Range(8, 11), 100, 24, Art::RobotGun, 0xB0B0C0);
  b.Row(T::BigObject, 8, {0}, 90, 50, Art::Mech, kBossRed);
  b.Frames(T::BigObject, 8, Range(8, 11), 24, 24, Art::Turret, kEnemyOrange);
  b.Frames(T::BigObject, 8, Range(12, 15), 16, 16, Art::BulletGlow, 0xFFE060);
  b.Row(T::BigObject, 15, {0}, 360, 150, Art::Mech, kBossRed);
  b.Frames(T::BigObject, 15, Range(8, 10), 60, 40, Art::Mech, kBossSteel);
  for (int k : {16, 17}) {
    b.Row(T::BigObject, k, Range(0, 3), 40, 40, Art::Turret, kEnemyOrange);
    b.Frames(T::BigObject, k, Range(8, 10), 48, 24, Art::RobotGun, kBossSteel);
  }
  b.Row(T::BigObject, 18, {0}, 40, 32, Art::Craft, kEnemyRed);
  b.Frames(T::BigObject, 18, Range(8, 11), 24, 12, Art::EnemyMissile, 0xFFA040);

  b.Use("data/stage1data.bmp", 1);
  b.Pack(0, 0, 1024);
  // Listed by size, not by number, so that cells of equal height share rows. Pictures 4 and 14 are
  // not in the list and get no cut for this stage.
  struct { int pic, w, h; } pics[] = {{1, 400, 128}, {13, 400, 128}, {2, 248, 122}, {15, 248, 122},
                                      {21, 248, 122}, {22, 248, 122}, {3, 196, 70}, {16, 196, 70},
                                      {17, 102, 70}, {18, 102, 70}, {19, 102, 70}, {20, 102, 70},
                                      {5, 250, 74}, {6, 250, 74}, {7, 54, 58}, {8, 54, 58},
                                      {9, 54, 58}, {10, 54, 58}, {11, 54, 58}, {12, 54, 58}};
  for (const auto& p : pics) {
    // Pictures 5 and 6 are the robot's own transports dropping their cargo:
    // in the robot's blue, not the item carriers' colours.
    Art art = (p.pic == 5 || p.pic == 6) ? Art::Craft
              : (p.pic >= 7 && p.pic <= 12) ? Art::Crate : Art::Building;
    // Entry wraps by itself: pictures 1 and 13 leave cx at 802, and picture 2, 248 wide, would end
    // at 1050, past 1024, so it moves down to y 129. The picture number doubles as the variant.
    b.Entry(T::Scenery, p.pic, p.w, p.h, art, art == Art::Craft ? 0x5870A8 : kStageGround[1], p.pic);
  }
}

void Stage2(Builder& b) {
  b.Use("data/haikei2_1.bmp", 2);
  TileGrid(b, T::FarTile, 1, 2, 0, 0, 160, 480, 2, Art::FarTile);

  b.Use("data/teki2.bmp", 2);
  b.Pack(0, 0, 1024);
  b.Row(T::Enemy, 20, Range(0, 7), 28, 14, Art::EnemyMissile, kEnemyRed);
  b.Row(T::Enemy, 21, {0}, 210, 32, Art::Craft, kEnemyOrange);
  b.Row(T::Enemy, 22, Range(0, 3), 40, 16, Art::Craft, 0xE86030);
  b.Row(T::Enemy, 24, {8}, 60, 20, Art::RobotGun, kBossSteel);
  b.Frames(T::Enemy, 24, Range(9, 12), 48, 32, Art::Turret, kEnemyOrange);
  b.Frames(T::Enemy, 24, {13}, 120, 48, Art::Gunship, kEnemyRed);
  b.Row(T::Enemy, 28, Range(0, 7), 40, 28, Art::EnemyMissile, 0xE05030);
  StageBullets(b,
               {{30, {0}, 33, 19, Art::BulletFlash},
                {30, Range(1, 4), 14, 14, Art::BulletRound},
                {31, {0}, 24, 24, Art::BulletRound},
                {32, {0, 1}, 32, 32, Art::BulletGlow},
                {32, Range(2, 5), 400, 10, Art::BulletBeam},
                {33, Range(1, 6), 16, 16, Art::BulletRound},
                {34, Range(1, 6), 16, 16, Art::BulletRound},
                {35, Range(0, 2), 20, 20, Art::BulletRound},
                {36, Range(0, 4), 20, 20, Art::BulletRound},
                {37, {0}, 16, 16, Art::BulletRound},
                {38, Range(1, 6), 12, 12, Art::BulletRound},
                {39, Range(0, 2), 18, 18, Art::BulletLong},
                {40, Range(0, 2), 18, 18, Art::BulletRound}},
               kBulletYellow);

  b.Use("data/boss2.bmp", 2);
  b.Pack(0, 0, 1024);
  // Eight cells of 160 do not fit into 1024: frames 0 to 5 stand at y 0, frames 6 and 7 at y 161.
  // The turret frames of the same kind then open a line at y 322.
  b.Row(T::BigObject, 2, Range(0, 7), 160, 160, Art::Mech, kBossRed);
  b.Row(T::BigObject, 2, Range(8, 11), 40, 40, Art::Turret, kEnemyOrange);
  b.Frames(T::BigObject, 2, Range(12, 15), 60, 130, Art::Mech, kBossSteel);
  for (int k : {3, 4}) {
    b.Row(T::BigObject, k, {0, 1}, 80, 60, Art::Mech, kBossSteel);
    b.Frames(T::BigObject, k, {8, 9}, 24, 56, Art::Mech, kBossRed);
  }
  b.Row(T::BigObject, 5, {0, 1}, 410, 70, Art::RobotGun, kBossSteel);
  for (int k : {6, 7, 8}) b.Row(T::BigObject, k, Range(0, 3), 100, 100, Art::Turret, kEnemyRed);
  b.Row(T::BigObject, 15, {0}, 160, 90, Art::Mech, kBossRed);
  b.Frames(T::BigObject, 15, {8}, 60, 40, Art::Turret, kBossSteel);
  b.Frames(T::BigObject, 15, {12}, 80, 16, Art::RobotGun, kBossSteel);
  b.Frames(T::BigObject, 16, {0}, 48, 32, Art::Turret, kEnemyOrange);
  b.Row(T::BigObject, 17, Range(0, 3), 48, 40, Art::Turret, kEnemyOrange);
  b.Row(T::BigObject, 18, Range(0, 5), 80, 48, Art::Mech, 0xC04060);
  b.Row(T::BigObject, 20, {0}, 120, 50, Art::Gunship, kEnemyRed);
  b.Frames(T::BigObject, 20, Range(8, 12), 40, 24, Art::Turret, kBossSteel);
  b.Row(T::BigObject, 22, Range(0, 11), 60, 48, Art::Fire, kFire);

  b.Use("data/bak4.bmp", 2);
  // A strip 6 * 199 wide holds six cells of 198 with their gutters, so the twelve frames make two
  // rows. Debris kinds 5 and 6 are filed under stage 2, while the other debris kinds are cut at
  // start-up.
  b.Pack(0, 0, 6 * 199);
  b.Row(T::Debris, 5, Range(0, 11), 198, 312, Art::Explosion, 0xFFC060);
  b.Row(T::Debris, 6, Range(0, 3), 106, 102, Art::Splash, 0xE0C0A0);

  // The city: ground rows, buildings and their damaged frames, beam and smoke.
  b.Use("data/stage2data.bmp", 2);
  b.Pack(0, 0, 1024);
  const uint32_t city = kStageGround[2];
  // The scenery numbers of this stage are spread over two sheets: 1 to 38 and 71 to 78 here, 39 to
  // 70 on stage2data2.bmp. The loops follow the cell sizes, and the variant is the picture number
  // except for fire, smoke and the beam.
  for (int p = 1; p <= 3; ++p) b.Entry(T::Scenery, p, 103, 40, Art::Building, city, p);
  b.NewRow();
  for (int p = 4; p <= 9; ++p) b.Entry(T::Scenery, p, 121, 48, Art::Building, city, p);
  // Subtracting 75 gives the fire variants 0 to 3. These cells have the size of pictures 4 to 9
  // and go on in the same strip.
  for (int p = 75; p <= 78; ++p) b.Entry(T::Scenery, p, 121, 48, Art::Fire, kFire, p - 75);
  b.NewRow();
  for (int p = 10; p <= 13; ++p) b.Entry(T::Scenery, p, 78, 40, Art::Building, city, p);
  for (int p = 14; p <= 19; ++p) b.Entry(T::Scenery, p, 160, 60, Art::Building, 0x6A4A6A, p);
  b.NewRow();
  for (int p = 20; p <= 27; ++p) b.Entry(T::Scenery, p, 110, 200, Art::Building, 0x7A5A80, p);
  b.NewRow();
  for (int p = 28; p <= 35; ++p) b.Entry(T::Scenery, p, 120, 160, Art::Building, 0x5A3A60, p);
  b.NewRow();
  b.Entry(T::Scenery, 36, 60, 300, Art::Beam, 0xFFE0A0);
  b.Entry(T::Scenery, 37, 200, 60, Art::Building, city, 37);
  b.Entry(T::Scenery, 38, 100, 80, Art::Building, 0x504050, 38);
  // Takes the smoke variants in steps of two: pictures 71 to 74 get 0, 2, 4 and 6, out of the 0 to
  // 9 drawn on bak3.bmp.
  for (int p = 71; p <= 74; ++p) b.Entry(T::Scenery, p, 48, 48, Art::Smoke, kSmokeGrey, (p - 71) * 2);
  b.Use("data/stage2data2.bmp", 2);
  b.Pack(0, 0, 1024);
  // Sixteen cells of 110 take two rows: nine fit, and the tenth would end at 1109, past 1024.
  for (int p = 39; p <= 54; ++p) b.Entry(T::Scenery, p, 110, 200, Art::Building, 0x7A5A80, p);
  b.NewRow();
  for (int p = 55; p <= 70; ++p) b.Entry(T::Scenery, p, 120, 160, Art::Building, 0x5A3A60, p);
}

void Stage3(Builder& b) {
  b.Use("data/haikei3_1.bmp", 3);
  // Both layers share this sheet: the far tiles take y 0 to 319 and the near tiles the 320 rows
  // beneath them.
  TileGrid(b, T::FarTile, 1, 2, 0, 0, 160, 320, 2, Art::FarTile);
  TileGrid(b, T::NearTile, 1, 2, 0, 320, 160, 320, 2, Art::NearTile);
  // These ids continue the far tiles 1 and 2 cut from the sheet before. For i = 5 the tile is
  // number 8, in column 1, row 2, at (160, 78), with variant 1.
  b.Use("data/haikei3_2.bmp", 3);
  // 3-6 and 7-10: the four frames of two strips.
  for (int i = 0; i < 8; ++i)
    b.Cut(T::FarTile, 3 + i, (i % 2) * 160, (i / 2) * 39, 160, 39, Art::NearTile,
          kStageGround[3], i % 4, nullptr, 0);

  b.Use("data/teki3.bmp", 3);
  b.Pack(0, 0, 1024);
  b.Row(T::Enemy, 20, Range(0, 7), 28, 14, Art::EnemyMissile, kEnemyRed);
  b.Row(T::Enemy, 21, {0}, 100, 100, Art::Turret, kBossSteel);
  b.Row(T::Enemy, 22, Range(0, 7), 24, 24, Art::Craft, kEnemyOrange);
  StageBullets(b,
               {{30, Range(0, 2), 16, 16, Art::BulletRound},
                {31, Range(0, 3), 32, 32, Art::BulletGlow},
                {32, Range(0, 3), 80, 80, Art::BulletRound},
                {34, {0}, 33, 19, Art::BulletFlash},
                {34, Range(1, 4), 16, 16, Art::BulletRound},
                {35, {0}, 33, 19, Art::BulletFlash},
                {35, Range(1, 4), 16, 16, Art::BulletRound},
                {36, {0}, 33, 19, Art::BulletFlash},
                {36, Range(1, 4), 16, 16, Art::BulletRound},
                {37, {0}, 20, 20, Art::BulletRound},
                {38, Range(1, 6), 12, 12, Art::BulletRound},
                {39, Range(0, 3), 40, 8, Art::BulletLong},
                {40, Range(0, 3), 60, 60, Art::BulletRound}},
               kBulletPink);

  b.Use("data/boss3.bmp", 3);
  b.Pack(0, 0, 1024);
  // Two cells of 307 leave cx at 616, so the next kind, 80 wide, still fits on this line.
  b.Row(T::BigObject, 2, {0, 1}, 307, 288, Art::Mech, kBossSteel);
  b.Frames(T::BigObject, 3, {0}, 80, 130, Art::Turret, kBossRed);
  b.Row(T::BigObject, 4, {0}, 80, 60, Art::Mech, kBossRed);
  b.Frames(T::BigObject, 4, Range(8, 11), 40, 16, Art::RobotGun, kBossSteel);
  b.Frames(T::BigObject, 5, Range(0, 3), 60, 48, Art::Turret, kEnemyOrange);
  b.Row(T::BigObject, 21, Range(0, 5), 36, 36, Art::Crate, 0xB08040);
  b.Frames(T::BigObject, 22, Range(0, 3), 64, 68, Art::Crate, 0x906030);
  // The tank's body turns with its turret, so the hull is drawn as the tread
  // sub-sprite (frames 8-11), which stays level; frame 0 is left empty.
  b.Row(T::BigObject, 23, Range(8, 11), 100, 30, Art::Tank, kEnemyRed);
  b.Frames(T::BigObject, 23, {12}, 48, 20, Art::RobotGun, kBossSteel);
  b.Row(T::BigObject, 24, Range(0, 3), 100, 30, Art::Tank, kEnemyOrange);
  b.Row(T::BigObject, 25, Range(0, 7), 24, 24, Art::Craft, kEnemyOrange);

  b.Use("data/stage3data.bmp", 3);
  b.Pack(0, 0, 1024);
  const uint32_t sand = kStageGround[3];
  for (int p = 1; p <= 4; ++p) b.Entry(T::Scenery, p, 130, 60, Art::Building, sand, p);
  // These go on after pictures 1 to 4 in a row 60 high. Seven of the twelve fit beside them; the
  // rest wrap to the next row.
  for (int p = 30; p <= 41; ++p) b.Entry(T::Scenery, p, 70, 40, Art::Building, 0xA07840, p);
  b.NewRow();
  struct { int pic, w, h; } deck[] = {{11, 148, 120}, {12, 120, 100}, {13, 120, 100},
                                      {14, 209, 100}, {15, 120, 100}, {16, 276, 120},
                                      {17, 148, 60},  {18, 120, 31}};
  // Pictures 11 to 16 fill the row up to x 998, so picture 17 starts the next one. The explicit
  // NewRow before them keeps these tall cells off the row of 40-pixel pictures.
  for (const auto& d : deck) b.Entry(T::Scenery, d.pic, d.w, d.h, Art::Mech, 0x707880, d.pic);
  b.NewRow();
  for (int p = 21; p <= 24; ++p) b.Entry(T::Scenery, p, 120, 143, Art::NearTile, sand, p);
}

void Stage4(Builder& b) {
  b.Use("data/haikei4_1.bmp", 4);
  // Night over the sea: the sky darkens to black at its foot and the water
  // and shore rise out of black at their top, so the dark band the layers
  // leave between them (y 266 to 371) reads as the sea at night. Tiles 1-4
  // are open water, 5-8 the water's edge, 9-11 the land behind it.
  TileGrid(b, T::FarTile, 1, 3, 0, 0, 160, 267, 3, Art::NightSky);
  // The tiles start one pixel below the sky, which ends at y 267, and are 80 pixels apart
  // downward. The variant counts within a group, and the last argument names the group: 0 for
  // tiles 1 to 4, 1 for 5 to 8, 2 for 9 to 11. Tile 10 is i = 9, so it lies at (160, 428) with
  // variant 1 and param 2.
  for (int i = 0; i < 11; ++i)
    b.Cut(T::NearTile, 1 + i, (i % 4) * 160, 268 + (i / 4) * 80, 160, 79, Art::NightShore, 0x143C70,
          i < 8 ? i % 4 : i - 8, nullptr, i < 4 ? 0 : i < 8 ? 1 : 2);
  // The sky tiles take 480 columns, so this strip uses the room from x 481 to 640 beside them.
  // Five cells of 26 fit; the sixth would end at 642 and moves to y 37, still well above the shore
  // tiles at y 268.
  b.Pack(481, 0, 159);
  b.Frames(T::BigObject, 22, Range(0, 5), 26, 36, Art::Splash, 0xE0F0FF);

  b.Use("data/teki4.bmp", 4);
  b.Pack(0, 0, 1024);
  b.Row(T::Enemy, 20, Range(0, 7), 28, 14, Art::EnemyMissile, kEnemyRed);
  b.Row(T::Enemy, 21, Range(0, 7), 28, 14, Art::EnemyMissile, kEnemyOrange);
  b.Row(T::Enemy, 22, Range(0, 7), 48, 24, Art::EnemyMissile, 0xE05030);
  b.Row(T::Enemy, 23, Range(0, 7), 28, 14, Art::EnemyMissile, 0xF09040);
  b.Row(T::Enemy, 24, Range(0, 9), 48, 48, Art::Splash, 0xD0E8FF);  // 10 stays empty
  StageBullets(b,
               {{30, {0}, 33, 19, Art::BulletFlash},
                {30, Range(1, 4), 14, 14, Art::BulletRound},
                {31, {0}, 24, 24, Art::BulletRound},
                {32, Range(1, 6), 12, 12, Art::BulletRound},
                {33, {0}, 33, 19, Art::BulletFlash},
                {33, Range(1, 4), 16, 16, Art::BulletRound},
                {34, {0, 1}, 20, 60, Art::BulletBar},
                {35, Range(0, 4), 40, 40, Art::BulletRound},
                {36, Range(0, 2), 16, 16, Art::BulletRound},
                {37, Range(0, 2), 16, 16, Art::BulletRound},
                {38, {1, 2}, 12, 12, Art::BulletRound}},
               kBulletLime);

  b.Use("data/boss4.bmp", 4);
  b.Pack(0, 0, 1024);
  b.Row(T::BigObject, 2, Range(0, 5), 120, 140, Art::Mech, kBossRed);
  for (int k : {3, 4}) {
    b.Row(T::BigObject, k, {0}, 60, 60, Art::Mech, kBossSteel);
    b.Frames(T::BigObject, k, Range(8, 12), 50, 80, Art::Mech, kBossRed);
  }
  b.Row(T::BigObject, 5, {0, 1}, 180, 40, Art::RobotGun, kBossSteel);
  b.Row(T::BigObject, 6, {0, 1}, 150, 48, Art::RobotGun, kBossSteel);
  b.Frames(T::BigObject, 6, Range(8, 12), 60, 40, Art::Turret, kBossRed);
  // The shoulder guns fire from 60 to 65 px along their barrels.
  for (int k : {7, 8}) b.Row(T::BigObject, k, {0, 1}, 130, 30, Art::RobotGun, kEnemyOrange);
  b.Row(T::BigObject, 10, {0}, 300, 80, Art::Gunship, 0x806060);
  b.Row(T::BigObject, 23, Range(0, 3), 180, 60, Art::Tank, kEnemyRed);
  b.Row(T::BigObject, 24, {0}, 80, 80, Art::Mech, kEnemyRed);
  b.Frames(T::BigObject, 24, {8, 9}, 40, 30, Art::Mech, kBossSteel);
  b.Frames(T::BigObject, 24, {12}, 50, 20, Art::RobotGun, kBossSteel);
  b.Row(T::BigObject, 25, Range(0, 11), 62, 62, Art::Splash, 0xE0F0FF);
  b.Row(T::BigObject, 26, {0}, 80, 120, Art::Mech, kBossSteel);
  b.Frames(T::BigObject, 26, {8}, 80, 30, Art::Mech, kBossRed);
  b.Row(T::BigObject, 27, {0, 1}, 100, 180, Art::Building, 0x707070);
  b.Frames(T::BigObject, 27, {8, 9}, 60, 80, Art::Building, 0x909090);

  b.Use("data/stage4data.bmp", 4);
  b.Pack(0, 0, 1024);
  // The harbour's buildings whose lit tops show over the shore at night.
  for (int p = 1; p <= 4; ++p) b.Entry(T::Scenery, p, 210, 100, Art::Building, 0x283244, p);
  b.Entry(T::Scenery, 5, 160, 120, Art::Building, 0x34303C, 5);
}

void Stage5(Builder& b) {
  b.Use("data/haikei5_1.bmp", 5);
  TileGrid(b, T::FarTile, 1, 10, 0, 0, 160, 480, 10, Art::SpaceTile);  // the space outside the bunker
  b.Use("data/haikei5_2.bmp", 5);
  TileGrid(b, T::NearTile, 1, 5, 0, 0, 160, 480, 5, Art::NearTile);
  // Ceiling pieces 6, 8, 9 and floor pieces 7, 10, 11 (8/9 and 10/11 alternate).
  b.Cut(T::NearTile, 6, 800, 0, 160, 66, Art::NearTile, kStageGround[5], 0);
  // Ids do not follow the sheet order here: 6, 8, 9 and 7 stack downward at x 800, then 10 and 11
  // at x 961. Variants 0 and 1 tell the two halves of an alternating pair apart.
  b.Cut(T::NearTile, 8, 800, 67, 160, 66, Art::NearTile, kStageGround[5], 0);
  b.Cut(T::NearTile, 9, 800, 134, 160, 66, Art::NearTile, kStageGround[5], 1);
  b.Cut(T::NearTile, 7, 800, 201, 160, 160, Art::NearTile, kStageGround[5], 0);
  b.Cut(T::NearTile, 10, 961, 0, 160, 160, Art::NearTile, kStageGround[5], 0);
  b.Cut(T::NearTile, 11, 961, 161, 160, 160, Art::NearTile, kStageGround[5], 1);
  // These big-object parts go under piece 11, which ends at y 321. The strip's right edge is 961 +
  // 319 = 1280, the sheet width stated below, so change both together.
  b.Pack(961, 322, 319);
  b.Frames(T::BigObject, 5, {0}, 56, 56, Art::Mech, kBossSteel);
  b.Frames(T::BigObject, 5, {8, 9}, 40, 24, Art::Mech, kBossRed);
  b.Frames(T::BigObject, 6, {0}, 56, 56, Art::Mech, kBossSteel);
  b.Sheet("data/haikei5_2.bmp", 1280, 480);

  b.Use("data/teki5.bmp", 5);
  b.Pack(0, 0, 1024);
  b.Row(T::Enemy, 20, {0}, 200, 60, Art::Gunship, kEnemyRed);
  b.Frames(T::Enemy, 20, Range(9, 13), 40, 24, Art::Fire, kFire);  // 8 empty: thruster off
  // Three kinds share slots and cell sizes; the art of kind 23 and the colour of kind 25 differ.
  // Slots 0 to 7 get no cut. Stage6 repeats this block and the one for kinds 22 and 24, so a
  // change here probably belongs there too.
  for (int k : {21, 23, 25}) {
    Art body = k == 23 ? Art::Soldier : Art::Robot;
    b.Row(T::Enemy, k, Range(8, 11), 74, 89, body, k == 25 ? kEnemyOrange : kEnemyRed);
    b.Frames(T::Enemy, k, {12}, 76, 41, Art::RobotGun, kBossSteel);
  }
  for (int k : {22, 24}) b.Row(T::Enemy, k, {12}, 76, 41, Art::RobotGun, 0xB0A0A0);
  b.Row(T::Enemy, 26, {0, 1}, 70, 14, Art::Craft, kEnemyOrange);
  StageBullets(b,
               {{30, Range(0, 2), 16, 16, Art::BulletRound},
                {31, {0}, 33, 19, Art::BulletFlash},
                {31, Range(1, 4), 16, 16, Art::BulletRound},
                {32, {0}, 33, 19, Art::BulletFlash},
                {32, Range(1, 4), 16, 16, Art::BulletRound},
                {33, Range(0, 3), 32, 32, Art::BulletGlow},
                {34, Range(0, 3), 200, 16, Art::BulletBeam},
                {35, Range(0, 4), 20, 20, Art::BulletRound},
                {36, {0}, 24, 24, Art::BulletRound},
                {37, Range(1, 6), 12, 12, Art::BulletRound},
                {38, {0, 1}, 20, 60, Art::BulletBar}},
               kBulletYellow);

  b.Use("data/boss5.bmp", 5);
  b.Pack(0, 0, 1024);
  b.Row(T::BigObject, 2, {0, 1}, 100, 140, Art::Mech, kBossRed);
  // Kinds 3 and 9 look alike but get a cell each, since the packer does not search for an equal
  // one. Sharing a cell takes two cuts at one corner, as ShotSheets does for the charge box.
  for (int k : {3, 9}) b.Frames(T::BigObject, k, {0}, 100, 70, Art::RobotGun, kBossSteel);
  b.Row(T::BigObject, 4, Range(0, 2), 132, 102, Art::Turret, kBossRed);
  for (int k : {7, 8}) b.Row(T::BigObject, k, {0, 1}, 140, 36, Art::RobotGun, kBossSteel);
  b.Row(T::BigObject, 10, {0}, 56, 56, Art::Turret, 0x808890);
  b.Row(T::BigObject, 21, {0}, 240, 170, Art::Gunship, kEnemyRed);
  b.Frames(T::BigObject, 21, Range(8, 13), 60, 30, Art::Fire, kFire);
  b.Row(T::BigObject, 22, {0, 1}, 120, 50, Art::Carrier, kEnemyOrange);
}

void Stage6(Builder& b) {
  b.Use("data/haikei6_1.bmp", 6);
  CorridorBands(b, 1);
  b.Use("data/haikei6_2.bmp", 6);
  // Tiles 3 and 4 are the full squares, 1 and 2 the pieces 62 high at y 66. The room above those
  // two is not cut here; Stage7 lays out its own sheet in the same way and puts an enemy entry
  // there.
  b.Cut(T::NearTile, 3, 0, 0, 160, 160, Art::NearTile, kStageGround[6], 0);
  b.Cut(T::NearTile, 4, 160, 0, 160, 160, Art::NearTile, kStageGround[6], 1);
  b.Cut(T::NearTile, 1, 320, 66, 160, 62, Art::NearTile, kStageGround[6], 0);
  b.Cut(T::NearTile, 2, 480, 66, 160, 62, Art::NearTile, kStageGround[6], 1);
  b.Sheet("data/haikei6_2.bmp", 640, 160);

  b.Use("data/teki6.bmp", 6);
  b.Pack(0, 0, 1024);
  b.Row(T::Enemy, 20, {0}, 120, 80, Art::Gunship, kEnemyRed);
  b.Frames(T::Enemy, 20, Range(9, 13), 40, 24, Art::Fire, kFire);
  for (int k : {21, 23, 25}) {
    Art body = k == 23 ? Art::Soldier : Art::Robot;
    b.Row(T::Enemy, k, Range(8, 11), 74, 89, body, k == 25 ? kEnemyOrange : kEnemyRed);
    b.Frames(T::Enemy, k, {12}, 76, 41, Art::RobotGun, kBossSteel);
  }
  for (int k : {22, 24}) b.Row(T::Enemy, k, {12}, 76, 41, Art::RobotGun, 0xB0A0A0);
  b.Row(T::Enemy, 26, Range(0, 3), 40, 40, Art::Turret, kEnemyRed);
  b.Frames(T::Enemy, 27, Range(0, 3), 28, 28, Art::Craft, kEnemyOrange);
  b.Row(T::Enemy, 28, Range(0, 3), 84, 18, Art::EnemyMissile, kEnemyRed);
  b.Row(T::Enemy, 29, {0}, 56, 56, Art::Craft, 0xE05030);
  b.Frames(T::Enemy, 30, {0, 1}, 28, 28, Art::Crate, kEnemyOrange);
  b.Frames(T::Enemy, 31, {0, 1}, 36, 36, Art::Turret, kEnemyRed);
  StageBullets(b,
               {{30, Range(0, 2), 16, 16, Art::BulletRound},
                {31, Range(0, 2), 18, 18, Art::BulletLong},
                {32, Range(0, 3), 32, 32, Art::BulletGlow},
                {33, Range(0, 3), 20, 20, Art::BulletRound},
                {34, Range(0, 2), 16, 16, Art::BulletRound},
                {35, Range(0, 2), 16, 16, Art::BulletRound},
                {36, {0}, 24, 24, Art::BulletRound},
                {37, Range(1, 6), 12, 12, Art::BulletRound},
                {38, {0, 1}, 20, 60, Art::BulletBar}},
               kBulletLime);

  b.Use("data/boss6.bmp", 6);
  b.Pack(0, 0, 1024);
  b.Row(T::BigObject, 2, Range(0, 3), 100, 80, Art::Mech, kBossRed);
  b.Row(T::BigObject, 3, {0}, 90, 40, Art::RobotGun, kBossSteel);
  b.Frames(T::BigObject, 3, {8}, 60, 16, Art::RobotGun, kBossSteel);
  b.Row(T::BigObject, 4, {0, 1}, 260, 60, Art::Mech, kBossSteel);
  b.Row(T::BigObject, 5, Range(0, 3), 80, 60, Art::Mech, kBossRed);
  b.Frames(T::BigObject, 6, {0}, 60, 60, Art::Mech, kBossRed);
  // Blank art still gives kind 7 a rectangle of 40 by 40, which a slot without a cut would not
  // have.
  b.Frames(T::BigObject, 7, {0}, 40, 40, Art::Blank, 0x606060);
  // Both kinds are built alike, with parts in slots 8, 9 and 10 to 13; slots 0 to 7 stay without a
  // cut.
  for (int k : {15, 16}) {
    b.Row(T::BigObject, k, {8}, 300, 160, Art::Mech, kBossRed);
    b.Frames(T::BigObject, k, {9}, 60, 40, Art::Turret, kBossSteel);
    b.Frames(T::BigObject, k, Range(10, 13), 80, 40, Art::Mech, kEnemyOrange);
  }

  b.Use("data/stage6data.bmp", 6);
  b.Pack(0, 0, 1024);
  b.Entry(T::Scenery, 1, 360, 120, Art::Building, 0x404868, 1);
  b.NewRow();
  for (int p = 2; p <= 5; ++p) b.Entry(T::Scenery, p, 190, 60, Art::Building, 0x505a80, p - 2);
}

void Stage7(Builder& b) {
  // The same file as in Stage6, now filed under stage 7. Sheet returns the existing index, and
  // because the five rectangles match, Cut flags them as repeats. Their recorded colour is stage
  // 7's, while the unflagged cuts made by Stage6 carry that stage's colour.
  b.Use("data/haikei6_1.bmp", 7);
  CorridorBands(b, 1);
  b.Use("data/haikei7_2.bmp", 7);
  b.Cut(T::NearTile, 3, 0, 0, 160, 160, Art::NearTile, kStageGround[7], 0);
  b.Cut(T::NearTile, 4, 160, 0, 160, 160, Art::NearTile, kStageGround[7], 1);
  b.Cut(T::NearTile, 1, 320, 66, 160, 62, Art::NearTile, kStageGround[7], 0);
  b.Cut(T::NearTile, 2, 480, 66, 160, 62, Art::NearTile, kStageGround[7], 1);
  // An enemy entry, kind 20 frame 0, taken from a background sheet. It ends at y 62, above tile 1,
  // which starts at y 66.
  b.Cut(T::Enemy, 20 * 16, 320, 0, 160, 62, Art::NearTile, 0x806070, 0);
  b.Sheet("data/haikei7_2.bmp", 640, 160);
  b.Use("data/haikei7_1.bmp", 7);
  // Ids 6 to 10, following the five bands cut above from the other sheet. The bands are 640 wide,
  // so the four near tiles after them start at x 640.
  CorridorBands(b, 6);
  for (int i = 0; i < 4; ++i)
    b.Cut(T::NearTile, 5 + i, 640 + 160 * i, 0, 160, 448, Art::Building, 0x8A3A44, i);

  b.Use("data/teki7.bmp", 7);
  b.Pack(0, 0, 1024);
  b.Row(T::Enemy, 22, {0, 1}, 40, 28, Art::EnemyMissile, kEnemyRed);
  StageBullets(b,
               {{30, Range(0, 7), 32, 32, Art::BulletRound},
                {31, Range(0, 4), 40, 40, Art::BulletRound},
                {32, Range(0, 3), 16, 16, Art::BulletRound},
                {33, Range(0, 3), 40, 40, Art::BulletGlow},
                {34, Range(0, 3), 200, 16, Art::BulletBeam},
                {35, Range(0, 3), 40, 40, Art::BulletGlow},
                {36, Range(0, 7), 64, 64, Art::BulletRound}},
               kBulletPink);
  b.NewRow();
  // Scenery can sit on the enemy sheet because a cut names its own sheet. The strip simply goes on
  // below the bullets, and the four columns of 402 stand beside this taller cell.
  b.Entry(T::Scenery, 2, 320, 448, Art::Backdrop, 0x402030, 2);
  for (int p : {4, 5, 13, 14}) b.Entry(T::Scenery, p, 77, 402, Art::Column, 0x9A4A50, p);
  b.NewRow();
  for (int p : {7, 8, 9, 16, 17, 18}) b.Entry(T::Scenery, p, 77, 202, Art::Column, 0x7A3A48, p);
  // No NewRow here: these six cells join the six before them, and the twelfth ends at x 935,
  // within the strip.
  for (int p : {10, 11, 12, 19, 20, 21}) b.Entry(T::Scenery, p, 77, 116, Art::Column, 0x5A2A3A, p);

  b.Use("data/boss7.bmp", 7);
  b.Pack(0, 0, 1024);
  b.Row(T::BigObject, 2, {0}, 220, 200, Art::Mech, kBossRed);
  b.Frames(T::BigObject, 2, {8}, 80, 40, Art::RobotGun, kBossSteel);
  b.Frames(T::BigObject, 2, Range(12, 15), 60, 60, Art::BulletGlow, 0xFF6060);
  b.Row(T::BigObject, 3, {0}, 60, 50, Art::Turret, kBossSteel);
  b.Frames(T::BigObject, 3, Range(8, 15), 36, 36, Art::BulletGlow, 0xFFC060);
  b.Row(T::BigObject, 4, {0}, 100, 100, Art::Mech, kBossSteel);
  b.Row(T::BigObject, 5, Range(0, 3), 340, 70, Art::RobotGun, kBossSteel);
  b.Row(T::BigObject, 6, {0, 1}, 100, 100, Art::Mech, kBossRed);
  b.Row(T::BigObject, 22, {0}, 80, 80, Art::Turret, kEnemyOrange);
  b.Frames(T::BigObject, 26, {0}, 48, 48, Art::Crate, kEnemyRed);

  b.Use("data/stage7data.bmp", 7);
  // These cuts share their sheet with CutScenes, which takes the block at (0, 320), 272 wide.
  // Scenery 3 starts right at its edge, at x 272, so moving either one means checking the other.
  b.Cut(T::FarTile, 11, 0, 0, 640, 160, Art::Sky, kStageSky[7], 0);
  b.Cut(T::FarTile, 12, 0, 160, 640, 160, Art::Sky, kStageSky[7], 1);
  b.Cut(T::NearTile, 9, 1000, 0, 160, 448, Art::Building, 0x8A3A44, 9);
  b.Cut(T::Scenery, 1, 640, 0, 360, 448, Art::StageGlow, 0xFF6080, 1);
  b.Cut(T::Scenery, 3, 272, 320, 72, 72, Art::StageGlow, 0xFFC0C0, 3);

  b.Use("data/jiki_taiki.bmp", 7);
  // Four cells of 198 with their gutters need 796 columns, which sets the width. Entries 4 to 7
  // subtract 4, so their variants start again at 0.
  b.Pack(0, 0, 4 * 199);
  for (int i = 0; i < 4; ++i) b.Entry(T::StageEffect, i, 152, 120, Art::StageGlow, 0x60A0FF, i);
  b.NewRow();
  for (int i = 4; i < 8; ++i) b.Entry(T::StageEffect, i, 198, 315, Art::StageGlow, 0xFF6060, i - 4);
}

// Pictures of other stages' tables cut from the start-up sheets.
void SharedStageCuts(Builder& b) {
  // The drifters of stages 5 to 7, in a free row under the start-up cells of teki_.bmp.
  b.Use("data/teki_.bmp", 5);
  // Finds the lowest edge of the cells already on this sheet, so the added row stays clear of them
  // even when SharedEnemySheets changes. That function must therefore have run first.
  int bottom = 0;
  for (const SpriteCut& c : b.cuts)
    if (c.sheet == b.sheet) bottom = std::max(bottom, c.y + c.h);
  b.Pack(0, bottom + 1, 1024);
  // Drifters cannot be shot nor touched: drifting containers, not craft.
  b.Frames(T::BigObject, 23, Range(0, 2), 32, 32, Art::Crate, 0x6A7488);
  for (int s = 6; s <= 7; ++s) {
    // Use sets the stage that Again files its copy under. A drifter cell thus lies on the sheet
    // once and has three table entries, for stages 5, 6 and 7; the later two are flagged as
    // repeats.
    b.Use("data/teki_.bmp", static_cast<int8_t>(s));
    for (int f = 0; f < 3; ++f)
      b.Again("data/teki_.bmp", 5, T::BigObject, 23 * 16 + f, T::BigObject, 23 * 16 + f);
  }
  // Stage 7's rising carriers are the full-scale frames of the start-up carriers.
  b.Use("data/teki.bmp", 7);
  // Index 488 + f of stage 0 is filed again as 384 + f of stage 7, and 504 + f as 400 + f. Again
  // keeps art, colour and variant, so the variants stay 8 to 11 although the new frames count from
  // 0.
  for (int f = 0; f < 4; ++f) {
    b.Again("data/teki.bmp", 0, T::BigObject, 30 * 16 + 8 + f, T::BigObject, 24 * 16 + f);
    b.Again("data/teki.bmp", 0, T::BigObject, 31 * 16 + 8 + f, T::BigObject, 25 * 16 + f);
  }
}

// ---------------------------------------------------------------------------
// Front-end pictures (cut by their screens; drawn here for the generator).

void FrontEnd(Builder& b) {
  // This sheet was begun by SharedEnemySheets, whose carriers start at y 89. The two pictures cut
  // here end at y 88, so neither may grow downward without moving that strip.
  b.Use("data/titleback.bmp", -1);
  b.Front(0, 0, 320, 22, Art::Label, 0x203060, "SHOT: SELECT");
  b.Front(0, 23, 410, 65, Art::TitleStrip, 0x1A1A40, "KORVEN");

  // Sheets with art of their own are drawn as one picture and get no cuts, so Finish cannot work
  // out their size and it must be stated.
  b.Sheet("data/logo/brivel.bmp", 640, 480, Art::Logo, 0x3C78FF, "BRIVEL");
  b.Sheet("data/logo/tivo.bmp", 640, 480, Art::Logo, 0xE04060, "TIVO");
  b.Sheet("data/logo/lombe.bmp", 640, 480, Art::Logo, 0x40C070, "LOMBE");
  b.Sheet("data/demo_bg3.bmp", 640, 480, Art::Backdrop640, 0x183050, nullptr);
  b.Sheet("data/tetlebg.bmp", 640, 480, Art::TitleBackdrop, 0x101838, nullptr);
  b.Sheet("data/tetlebg2.bmp", 640, 480, Art::TitleBands, 0x283870, nullptr);
  b.Sheet("data/select.bmp", 640, 480, Art::WeaponPanel, 0x1A2236, nullptr);

  b.Use("data/demo_bg.bmp", -1);
  b.Front(0, 0, 640, 120, Art::FarTile, 0x406080, nullptr);
  b.Front(0, 120, 640, 120, Art::NearTile, 0x305030, nullptr);
  b.Use("data/demo_bg2.bmp", -1);
  for (int i = 0; i < 5; ++i) b.Front(240 * i, 0, 240, 480, Art::DemoStation, 0x505868, nullptr, i);

  b.Use("data/demo_chr.bmp", -1);
  for (int i = 0; i < 3; ++i) b.Front(1, 256 + 34 * i, 240, 33, Art::DemoTrack, 0x3A3630, nullptr, i);
  for (int i = 0; i < 3; ++i) b.Front(1 + 123 * i, 1, 122, 129, Art::PlayerBody, kPlayerBlue, nullptr, i);
  b.Front(1 + 123 * 3, 1, 122, 129, Art::DemoSled, 0x808898, nullptr);
  // The escorts that cross the sky, friends of the robot.
  b.Front(242, 256, 249, 53, Art::Craft, 0x4C70C0, nullptr);
  b.Front(242, 310, 249, 53, Art::Craft, 0x5888D8, nullptr, 1);
  b.Front(242, 364, 249, 64, Art::Craft, 0x4060A8, nullptr, 2);
  b.Front(242, 429, 249, 74, Art::Craft, 0x6890E0, nullptr, 3);
  b.Front(404, 131, 53, 53, Art::Crate, 0xA08040, nullptr);
  b.Front(458, 131, 53, 53, Art::Crate, 0xA08040, nullptr, 1);
  b.Front(404, 185, 53, 64, Art::Crate, 0xA08040, nullptr, 2);
  b.Front(458, 185, 53, 67, Art::Crate, 0xA08040, nullptr, 3);
  // Variants 10 to 14 keep these crew cells apart from the four further down, which use the same
  // art with variants 0 to 3.
  for (int i = 0; i < 5; ++i) b.Front(246 + 31 * i, 131, 30, 35, Art::DemoCrew, 0x3060B0, nullptr, 10 + i);
  for (int i = 0; i < 5; ++i) b.Front(1 + 12 * i, 132, 11, 11, Art::Smoke, kSmokeGrey, nullptr, i);
  b.Front(107, 361, 16, 14, Art::DemoLamp, 0xFFD860, nullptr);
  // Cut is called directly because Front has no argument for param, which separates the two rows
  // of signals: 0 for the upper, 1 for the lower.
  for (int i = 0; i < 4; ++i) {
    b.Cut(T::None, 0, 125 + 29 * i, 360, 28, 22, Art::DemoSignal, 0xFF3020, i, nullptr, 0);
    b.Cut(T::None, 0, 125 + 29 * i, 383, 28, 22, Art::DemoSignal, 0x30FF50, i, nullptr, 1);
  }
  for (int i = 0; i < 4; ++i) b.Front(157 + 21 * i, 406, 20, 35, Art::DemoCrew, 0x3060B0, nullptr, i);

  b.Use("data/titlelogo.bmp", -1);
  b.Front(362, 1, 149, 69, Art::TitleLogo, 0x3C78FF, "KORVEN", 1);
  b.Front(1, 1, 360, 150, Art::TitleLogo, 0x3C78FF, "KORVEN");
  b.Front(0, 179, 402, 89, Art::ReplayPrompt, 0x182030, "SAVE THIS REPLAY?\nYES\nNO");

  // One picture per weapon (the one the current row has chosen shows under the panel).
  const char* const weaponFiles[3] = {"data/weapon_main.bmp", "data/weapon_sub.bmp", "data/weapon_charge.bmp"};
  const uint32_t rowColour[3] = {0x3C78FF, 0x40C070, 0xF09030};
  // row picks the sheet, the colour and the variant, while n picks the cell and the param. The
  // label is the name held in WeaponTexts, so renaming a weapon there also changes its card. Row 1
  // with n = 2 is GRENADE, at y 263 of weapon_sub.bmp.
  for (int row = 0; row < 3; ++row) {
    b.Use(weaponFiles[row], -1);
    for (int n = 0; n < 4; ++n)
      b.Cut(T::None, 0, 1, 131 * n + 1, 619, 130, Art::WeaponCard, rowColour[row], row, WeaponTexts[row][n].name, n);
  }
  b.Use("data/select_2.bmp", -1);
  b.Front(0, 0, 152, 41, Art::ChoiceFrame, 0xF0C040, nullptr);
  b.Front(0, 42, 630, 82, Art::RowBand, 0x80B0FF, nullptr);
  b.Use("data/rota.bmp", -1);
  b.Front(150, 0, 350, 340, Art::RotationPanel, 0x1C2434, nullptr);
  b.Front(0, 0, 150, 340, Art::RotationPointer, 0xF0C040, nullptr);

  // The emblem table, its texts, and the new-emblem screen's pictures.
  b.Use("data/emb.bmp", -1);
  static const char* const kLevelName[4] = {"EASY", "NORMAL", "HARD", "INSANE"};
  static const uint32_t kLevelColour[4] = {0x40B860, 0x4C84E0, 0xE09030, 0xD83848};
  b.Front(1, 149, 107, 28, Art::Heading, 0xF0C040, "EMBLEMS");
  b.Front(190, 197, 202, 228, Art::EmblemTable, 0x141A26, nullptr);
  b.Front(366, 47, 41, 45, Art::EmblemCell, 0x0C1018, nullptr);
  b.Front(366, 1, 45, 45, Art::EmblemCursor, 0xFFE040, nullptr);
  // Column c is the emblem and goes into param; row d is the difficulty and sets colour and
  // variant. For c = 2 and d = 1 the cell lies at (306, 36). The name loops below read their
  // arrays by the same c and d.
  for (int c = 0; c < 4; ++c)
    for (int d = 0; d < 4; ++d) b.Cut(T::None, 0, 246 + 30 * c, 1 + 35 * d, 29, 34, Art::Emblem, kLevelColour[d], d, nullptr, c);
  // Names in one line: the difficulty's right-aligned before the emblem's.
  for (int d = 0; d < 4; ++d) b.Cut(T::None, 0, 1, 49 + 25 * d, 66, 24, Art::Name, kLevelColour[d], 1, kLevelName[d], 1);
  static const char* const kEmblemName[4] = {"CLEARED", "EVERY WEAPON", "HIGH SCORE", "NO DAMAGE"};
  for (int c = 0; c < 4; ++c) b.Cut(T::None, 0, 68, 49 + 25 * c, 177, 24, Art::Name, 0xF4F4FF, 0, kEmblemName[c], 0);
  // Descriptions: a tab leaves room for the difficulty label, a vertical tab
  // for the score threshold.
  b.Cut(T::None, 0, 1, 197, 188, 56, Art::Lines, 0x1C2434, 3, "CLEAR ALL 7\nSTAGES ON\n\tLEVEL", 17);
  // The 12 in this text is the three rows of four in WeaponTexts. These descriptions are fixed
  // strings, so a change to the table or to the conditions needs the wording changed by hand.
  b.Cut(T::None, 0, 1, 252, 188, 81, Art::Lines, 0x1C2434, 3, "CLEAR ON\n\tUSING\nALL 12 WEAPONS\nIN YOUR CLEARS", 18);
  b.Cut(T::None, 0, 1, 334, 188, 77, Art::Lines, 0x1C2434, 3, "CLEAR ON\n\tWITH\nA SCORE OF\n\vOR MORE", 18);
  b.Cut(T::None, 0, 1, 412, 188, 94, Art::Lines, 0x1C2434, 3, "CLEAR ON\n\tTAKING\n5 HITS OR\nFEWER (SHIELD\nHITS COUNT)", 18);
  for (int d = 0; d < 4; ++d) b.Cut(T::None, 0, 251 + 59 * d, 141, 58, 17, Art::Name, kLevelColour[d], 2, kLevelName[d], 1);
  // The thresholds are drawn text in a grid of two by two, 89 pixels apart across and 18 down.
  // They are strings and not computed, so a new threshold has to be typed in here as well.
  b.Cut(T::None, 0, 251, 159, 88, 17, Art::Name, 0xC0A030, 2, "5500000", 1);
  b.Cut(T::None, 0, 340, 159, 88, 17, Art::Name, 0xC0A030, 2, "7000000", 1);
  b.Cut(T::None, 0, 251, 177, 88, 17, Art::Name, 0xC0A030, 2, "8500000", 1);
  b.Cut(T::None, 0, 340, 177, 88, 17, Art::Name, 0xC0A030, 2, "10000000", 1);
  b.Front(1, 1, 215, 23, Art::Heading, 0xF0C040, "NEW EMBLEM!");
  b.Front(1, 25, 215, 23, Art::Heading, 0xF0C040, "NEW EMBLEMS!");
  b.Front(109, 149, 141, 47, Art::EmblemPlate, 0x202838, nullptr);
}

// The cut scenes' pictures: the intermission's skies and actors (cut by
// frontend/intermission.cpp), the ending's tile, frames, pictures and texts
// (frontend/ending.cpp).
void CutScenes(Builder& b) {
  b.Sheet("data/demosky2.bmp", 640, 480, Art::FlightSky, 0x3C6CC0, nullptr);
  b.Sheet("data/demospace.bmp", 640, 240, Art::Space, 0x05060F, nullptr);
  b.Use("data/demosky1.bmp", -1);
  b.Front(0, 0, 640, 351, Art::LaunchSky, 0x4C84D0, nullptr);
  b.Front(0, 351, 640, 165, Art::LaunchGround, 0x8A8C90, nullptr);
  b.Use("data/stage7data.bmp", -1);
  b.Front(0, 320, 272, 128, Art::EnemyBase, 0x802030, nullptr);

  b.Use("data/demochr.bmp", -1);
  b.Front(385, 1, 74, 69, Art::LaunchPad, 0x707880, nullptr);
  // The craft: frame 4 is frame 2's rectangle again.
  const int craft[4][2] = {{351, 1}, {283, 91}, {317, 91}, {351, 91}};
  for (int i = 0; i < 4; ++i) b.Front(craft[i][0], craft[i][1], 33, 89, Art::LaunchCraft, 0xE8ECF4, nullptr, i);
  // Twelve puffs in two rows: column i holds variant i above and i + 6 below, so column 2 has 2
  // and 8.
  for (int i = 0; i < 6; ++i) {
    b.Front(1 + 64 * i, 370, 63, 63, Art::ScenePuff, 0xD8D8DC, nullptr, i);
    b.Front(1 + 64 * i, 434, 63, 63, Art::ScenePuff, 0xD8D8DC, nullptr, i + 6);
  }
  // The variant runs along the rows, two to a row: i = 1 and r = 1 give the cell at (140, 124) and
  // variant 3.
  for (int i = 0; i < 2; ++i)
    for (int r = 0; r < 3; ++r)
      b.Front(1 + 139 * i, 1 + 123 * r, 138, 122, Art::ExhaustBurst, 0xFF9020, nullptr, r * 2 + i);
  for (int i = 0; i < 4; ++i) {
    b.Front(371 + 30 * i, 305, 29, 25, Art::Crewman, 0x3060B0, nullptr, i);
    b.Front(371 + 30 * i, 331, 29, 25, Art::Crewman, 0x3060B0, nullptr, i + 4);
  }
  for (int i = 0; i < 3; ++i) b.Front(385, 71 + 78 * i, 105, 77, Art::Flyer, kPlayerBlue, nullptr, i);
  for (int i = 0; i < 5; ++i) b.Front(491, 1 + 57 * i, 122, 56, Art::DivingCraft, kPlayerBlue, nullptr, i);

  b.Use("data/demochr2.bmp", -1);
  for (int i = 0; i < 3; ++i) b.Front(1 + 130 * i, 1, 129, 56, Art::FleetLeader, kPlayerBlue, nullptr, i);
  // Twelve variants, four to a row, in a block that ends at x 240. The smaller set of the same art
  // two loops below starts at x 241 and counts its variants from 0 again.
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 4; ++i) b.Front(1 + 60 * i, 115 + 65 * r, 59, 64, Art::FleetWingman, kPlayerBlue, nullptr, 4 * r + i);
  for (int i = 0; i < 4; ++i) b.Front(1 + 65 * i, 58, 64, 56, Art::FleetEscort, kPlayerBlue, nullptr, i);
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < 4; ++i)
      b.Front(241 + 45 * i, 115 + 49 * r, 44, 48, Art::FleetWingman, kPlayerBlue, nullptr, 4 * r + i);

  b.Use("data/endchr.bmp", -1);
  b.Front(0, 0, 160, 240, Art::EndingTile, 0x0C1226, nullptr);
  b.Front(161, 0, 187, 167, Art::EndingFrame, 0x8C9CC0, nullptr, 15);
  b.Front(161, 168, 277, 167, Art::EndingFrame, 0x8C9CC0, nullptr, 16);
  b.Front(439, 0, 307, 295, Art::EndingFrame, 0x8C9CC0, nullptr, 17);
  b.Front(1, 336, 516, 390, Art::EndingFrame, 0x8C9CC0, nullptr, 18);
  b.Front(518, 336, 286, 51, Art::EndingFrame, 0x8C9CC0, nullptr, 19);
  b.Front(518, 388, 170, 30, Art::EndingFrame, 0x8C9CC0, nullptr, 20);
  // The journey, scene by scene: each picture's caption, then the closing lines.
  static const char* const kCaption[18] = {
      "LAUNCH",   "PLAINS",   "WILDFIRE", "LAND SHIP", "THE SHORE",        "FORTRESS",
      "LIFT-OFF", "THE FLEET", "CORRIDOR", "LAST FOE", "VICTORY",          "HOMEWARD",
      "THE CREW", "DAWN",     "THE PILOT", "MISSION COMPLETE", "THANK YOU FOR PLAYING", "KORVEN"};
  // Captions count from 1 and the array from 0, hence p - 1: caption 3 is WILDFIRE at y 41. The
  // last three go into larger cells elsewhere on the sheet, where p = 17 lies at y 534.
  for (int p = 1; p <= 15; ++p) b.Cut(T::None, 0, 748, 1 + 20 * (p - 1), 117, 19, Art::EndingCaption, 0xF4F4FF, p, kCaption[p - 1], 0);
  for (int p = 16; p <= 18; ++p) b.Cut(T::None, 0, 519, 488 + 46 * (p - 16), 279, 45, Art::EndingCaption, 0xF0C040, p, kCaption[p - 1], 1);
  b.Front(521, 422, 120, 54, Art::EndingClosing, 0xF0C040, "THE\nEND");
  // The pictures by scene: endc_1 holds the small ones, endc_2 the square, endc_3 the large.
  b.Use("data/endc_1.bmp", -1);
  const int e1[7][5] = {{1, 1, 1, 150, 128},   {3, 1, 130, 240, 128},   {5, 242, 130, 240, 128}, {6, 1, 259, 240, 128},
                        {7, 242, 259, 240, 128}, {9, 1, 388, 240, 128}, {11, 152, 1, 150, 128}};
  // The first number of a row is the scene and becomes the variant; the others place the cell. The
  // three sheets together hold scenes 1 to 15 once each: seven here, six on endc_2.bmp, and 10 and
  // 14 on endc_3.bmp.
  for (const auto& e : e1) b.Front(e[1], e[2], e[3], e[4], Art::EndingImage, 0x202848, nullptr, e[0]);
  b.Use("data/endc_2.bmp", -1);
  const int e2[6][3] = {{2, 1, 1}, {4, 272, 1}, {8, 543, 1}, {12, 1, 258}, {13, 272, 258}, {15, 543, 258}};
  for (const auto& e : e2) b.Front(e[1], e[2], 270, 256, Art::EndingImage, 0x202848, nullptr, e[0]);
  b.Use("data/endc_3.bmp", -1);
  b.Front(1, 1, 479, 352, Art::EndingImage, 0x202848, nullptr, 10);
  b.Front(1, 354, 479, 352, Art::EndingImage, 0x202848, nullptr, 14);
}

}  // namespace

// In the row order of WeaponTexts and of weaponFiles in FrontEnd; the three must be reordered
// together.
const char* const WeaponRowLabels[3] = {"MAIN", "SUB", "CHARGE"};
// The first index is the row, the second the weapon within it. FrontEnd reads the names while the
// layout is being built and puts weapon n on the card n places from the top, so swapping two
// entries also swaps their cards.
const WeaponText WeaponTexts[3][4] = {
    {{"STRAIGHT", "FAST SHOTS STRAIGHT ALONG YOUR AIM"},
     {"LASER", "EIGHT LASER SEGMENTS IN EACH BURST"},
     {"SPREAD", "RAPID SHOTS SCATTERED ROUND YOUR AIM"},
     {"FAN", "SEVEN SHOTS AT ONCE IN A WIDE FAN"}},
    {{"SIDE SHOT", "FOUR SHOTS FAN OUT, STOP, THEN RACE AHEAD"},
     {"BOMB", "DRIFTS AHEAD, FALLS, BLASTS WHAT IT HITS"},
     {"GRENADE", "FLIES AHEAD AND BURSTS INTO PELLETS"},
     {"AIMED SHOT", "FLIES AT THE NEAREST TARGET UP AHEAD"}},
    {{"BOX", "A HEAVY BOX THAT FLIES ON THROUGH KILLS"},
     {"HOMING", "A VOLLEY OF MISSILES THAT SEEK TARGETS"},
     {"SHELL", "A HUGE BLAST; PRESS CHARGE TO SET IT OFF"},
     {"BEAM", "A WIDE BEAM THAT ALSO WIPES OUT BULLETS"}},
};

namespace {

// Runs the functions in an order that matters. Sheet indices follow the first mention of a file, a
// shared rectangle is flagged as a repeat from its second cut on, and SharedStageCuts measures and
// copies cuts that SharedEnemySheets must have made by then. A new function belongs before Finish,
// which sizes the sheets from the finished cut list.
Builder Build() {
  Builder b;
  // Sheets in the start-up load order first, so CommonSheetOrder is simple.
  PlayerSheets(b);
  EffectSheet(b);
  ExplosionSheets(b);
  SharedEnemySheets(b);
  ShotSheets(b);
  BulletSheet(b);
  Stage1(b);
  Stage2(b);
  Stage3(b);
  Stage4(b);
  Stage5(b);
  Stage6(b);
  Stage7(b);
  SharedStageCuts(b);
  FrontEnd(b);
  CutScenes(b);
  b.Finish();
  return b;
}

// The static is built during the first call and kept for the rest of the run. Nothing that runs
// inside Build may call this function, nor SpriteSheets, SpriteCuts or FindSpriteSheet, which lead
// here: entering the initialization again is undefined. Builder code looks sheets up with Sheet
// instead.
const Builder& Layout() {
  static const Builder layout = Build();
  return layout;
}

// Keeps the given order, with one index for a name. A name that Build did not add yields -1 in the
// list and no error, so the spelling must match the one used there.
std::vector<int> SheetIndices(std::initializer_list<const char*> files) {
  std::vector<int> v;
  for (const char* f : files) v.push_back(FindSpriteSheet(f));
  return v;
}

}  // namespace

// Both accessors return references into the one static layout, so they stay valid while the
// program runs, and the first call of either builds it.
const std::vector<SheetInfo>& SpriteSheets() { return Layout().sheets; }
const std::vector<SpriteCut>& SpriteCuts() { return Layout().cuts; }

// Compares the text of the name, case included, and returns -1 when no sheet has it. Callers must
// test for that before using the result as an index.
int FindSpriteSheet(const char* file) {
  const std::vector<SheetInfo>& s = SpriteSheets();
  for (size_t i = 0; i < s.size(); ++i)
    if (std::strcmp(s[i].file, file) == 0) return static_cast<int>(i);
  return -1;
}

// Translated into indices on the first call, then reused. FontSheetFile is not in this list
// although ExplosionSheets adds it.
const std::vector<int>& CommonSheetOrder() {
  static const std::vector<int> order = SheetIndices(
      {"data/jiki.bmp", "data/shield_damage.bmp", "data/effect.bmp", "data/WARNING.bmp",
       "data/bak0.bmp", "data/bak1.bmp", "data/bak2.bmp", "data/bak3.bmp", "data/baku5.bmp",
       "data/rockbaku.bmp", "data/rockbaku2.bmp", "data/geji.bmp", "data/geji2.bmp",
       "data/teki.bmp", "data/teki_.bmp", "data/titleback.bmp", "data/tama_01.bmp",
       "data/tama_01_02.bmp", "data/tama_02.bmp"});
  return order;
}

// The first call translates all the lists at once. They set an order of their own: bak4.bmp comes
// last for stage 2, although Stage2 cuts it before the scenery sheets. haikei6_1.bmp appears for
// stages 6 and 7. Cuts that later stages take from teki.bmp and teki_.bmp need no entry here, as
// those sheets are in CommonSheetOrder.
const std::vector<int>& StageSheetOrder(int stage) {
  static const std::vector<int> orders[8] = {
      {},
      SheetIndices({"data/haikei1_1.bmp", "data/haikei1_2.bmp", "data/teki1.bmp", "data/boss1.bmp",
                    "data/stage1data.bmp"}),
      SheetIndices({"data/haikei2_1.bmp", "data/teki2.bmp", "data/boss2.bmp", "data/stage2data.bmp",
                    "data/stage2data2.bmp", "data/bak4.bmp"}),
      SheetIndices({"data/haikei3_1.bmp", "data/haikei3_2.bmp", "data/teki3.bmp", "data/boss3.bmp",
                    "data/stage3data.bmp"}),
      SheetIndices({"data/haikei4_1.bmp", "data/teki4.bmp", "data/boss4.bmp", "data/stage4data.bmp"}),
      SheetIndices({"data/haikei5_1.bmp", "data/haikei5_2.bmp", "data/teki5.bmp", "data/boss5.bmp"}),
      SheetIndices({"data/haikei6_1.bmp", "data/haikei6_2.bmp", "data/teki6.bmp", "data/boss6.bmp",
                    "data/stage6data.bmp"}),
      SheetIndices({"data/haikei6_1.bmp", "data/haikei7_2.bmp", "data/haikei7_1.bmp", "data/teki7.bmp",
                    "data/boss7.bmp", "data/stage7data.bmp", "data/jiki_taiki.bmp"}),
  };
  static const std::vector<int> none;
  // Stage 0, negative numbers and those above 7 get the empty list, so the array is not read
  // outside its bounds.
  return stage >= 1 && stage <= 7 ? orders[stage] : none;
}

// Names table slots that must have no cut, as table, index and stage. The third number matters
// because indices are reused: enemy slot 24 * 16 + 10 is listed for stage 4, where Stage4 cuts
// frames 0 to 9 of that kind and stops. The near tile of stage 2 is here because that stage cuts
// far tiles alone. Before adding a cut in one of these slots, change this list as well.
const std::vector<EmptyEntry>& RequiredEmptyEntries() {
  static const std::vector<EmptyEntry> entries = {
      {T::Shot, 9 * 16 + 8, 0},      {T::Shot, 3 * 16 + 4, 0},      {T::Shot, 8 * 16 + 4, 0},
      {T::Shot, 28 * 16 + 1, 0},     {T::Shot, 28 * 16 + 3, 0},     {T::Shot, 28 * 16 + 5, 0},
      {T::Shot, 28 * 16 + 7, 0},     {T::Shot, 25 * 16 + 0, 0},     {T::EnemyBullet, 46 * 16 + 2, 0},
      {T::Enemy, 6 * 16 + 13, 0},    {T::Enemy, 9 * 16 + 8, 0},     {T::Enemy, 24 * 16 + 10, 4},
      {T::Enemy, 20 * 16 + 8, 5},    {T::BigObject, 32 * 16 + 4, 0}, {T::BigObject, 32 * 16 + 5, 0},
      {T::Glow, 5, 0},               {T::Charge, 3, 0},             {T::Flash, 3 * 8 + 0, 0},
      {T::Enemy, 1 * 16 + 0, 0},     {T::Enemy, 15 * 16 + 0, 0},    {T::Popup, 47, 0},
      {T::Popup, 50, 0},             {T::Popup, 53, 0},             {T::Popup, 56, 0},
      {T::Popup, 61, 0},             {T::NearTile, 1, 2},
  };
  return entries;
}
