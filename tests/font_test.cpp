/*
 * Checks the key name table directly and the font drawing by its pixels. The fixture writes a
 * sheet of 128 solid cells, each in its own colour, and loads it as the glyphs, so the colour at a
 * point tells which glyph was drawn there. A test draws first and then calls Read, because At and
 * CountLit look at the last copy of the screen and not at the screen itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/font.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/test_support.h"

namespace {

TEST(KeyNamesTest, NamedCodesAndGaps) {
  // The total catches a name gained or lost at a code that the table below does not list.
  int named = 0;
  for (int code = 0; code < KeyNameCount; ++code) {
    if (KeyNames[code] != nullptr) ++named;
  }
  EXPECT_EQ(named, 101);
  struct Case {
    int code;
    const char* name;  // null = no name
  } cases[] = {
      {0, nullptr},         {1, "ESCAPE"},      {2, "1"},          {11, "0"},
      {12, "MINUS"},        {13, nullptr},      {14, "BACK"},      {16, "Q"},
      {28, "RETURN"},       {39, "SEMICOLON"},  {40, nullptr},     {41, nullptr},
      {42, "LSHIFT"},       {50, "M"},          {57, "SPACE"},     {68, "F10"},
      {69, nullptr},        {70, "SCROLL"},     {83, "DECIMAL"},   {84, nullptr},
      {87, "F11"},          {88, "F12"},        {89, nullptr},     {124, nullptr},
      {125, "YEN"},         {144, "PREVTRACK"}, {145, "AT"},       {146, "COLON"},
      {156, "NUMPADENTER"}, {157, "RCONTROL"},  {181, "DIVIDE"},   {182, nullptr},
      {183, "SYSRQ"},       {184, "RALT"},      {197, "PAUSE"},    {199, "HOME"},
      {200, "UP"},          {201, "PGUP"},      {202, nullptr},    {203, "LEFT"},
      {205, "RIGHT"},       {207, "END"},       {208, "DOWN"},     {209, "PGDN"},
      {210, "INSERT"},      {211, "DELETE"},
  };
  for (const Case& c : cases) {
    if (c.name == nullptr) {
      EXPECT_EQ(KeyNames[c.code], nullptr) << c.code;
    } else {
      ASSERT_NE(KeyNames[c.code], nullptr) << c.code;
      EXPECT_STREQ(KeyNames[c.code], c.name) << c.code;
    }
  }
}

// The colour of glyph cell c in the test's own font sheet: every cell solid
// and distinct, none magenta (the transparent colour) and none black.
uint32_t GlyphColour(int c) { return (static_cast<uint32_t>(c + 1) << 16) | 0xC8u << 8 | 0x32u; }

void WriteFontSheet(const std::string& path) {
  const int width = 16 * 24, height = 8 * 24;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Cells count along rows of 16: pixel (30, 50) lies in column 1 of row 2, which is cell 33,
      // the place of '!'.
      pixels[static_cast<size_t>(y) * width + x] = GlyphColour((y / 24) * 16 + x / 24);
    }
  }
  testsupport::WriteBmp(path, width, height, pixels);
}

class FontPixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string sheet = folder.file("font.bmp");
    WriteFontSheet(sheet);
    testsupport::UseHeadlessPlatform();
    ASSERT_EQ(DxLib_Init(), 0);
    // DxLib applies the transparent colour when an image is loaded, so this has to come before
    // LoadDivGraph, which cuts the 384 by 192 sheet into 128 cells.
    SetTransColor(255, 0, 255);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 100);
    ASSERT_EQ(LoadDivGraph(sheet.c_str(), 128, 16, 8, 24, 24, FontGlyphs), 0);
    ClearDrawScreen();
  }
  void TearDown() override { DxLib_End(); }

  void Read() { pixels = platform_test::DrawScreenPixels(); }
  // Drops the top byte so that a pixel compares equal to GlyphColour, and black to 0. The index
  // assumes a screen 640 px wide and an earlier Read, since the vector is empty before it.
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * 640 + x] & 0xFFFFFF; }
  int CountLit(int y) const {
    int n = 0;
    for (int x = 0; x < 640; ++x) n += At(x, y) != 0;
    return n;
  }

  testsupport::GameFolder folder{false};
  std::vector<uint32_t> pixels;
};

TEST_F(FontPixelTest, ThreeCharactersCover64PixelsLaterCellsOnTop) {
  // Characters are 20 px apart and cells 24 px wide, so A reaches to 123 under B, which starts at
  // 120. The text fills columns 100 to 163 and rows 50 to 73; the zero checks sit one pixel
  // outside.
  DrawFontText(100, 50, "ABC");
  Read();
  EXPECT_EQ(CountLit(60), 64);  // 20 + 20 + 24
  EXPECT_EQ(At(99, 60), 0u);
  EXPECT_EQ(At(100, 50), GlyphColour('A'));
  EXPECT_EQ(At(119, 73), GlyphColour('A'));
  EXPECT_EQ(At(120, 60), GlyphColour('B'));  // the 4 px overlap shows the next cell
  EXPECT_EQ(At(139, 60), GlyphColour('B'));
  EXPECT_EQ(At(140, 60), GlyphColour('C'));
  EXPECT_EQ(At(163, 73), GlyphColour('C'));
  EXPECT_EQ(At(164, 60), 0u);
  EXPECT_EQ(At(100, 49), 0u);
  EXPECT_EQ(At(100, 74), 0u);
}

TEST_F(FontPixelTest, CharacterMapping) {
  // Small letters are expected in the capitals' cells, codes 91 to 96 in cell 91, and bytes from
  // 0x80 up in cell 0.
  struct Case {
    const char* text;
    int glyph;
  } cases[] = {
      {"a", 'A'}, {"z", 'Z'}, {"Q", 'Q'}, {"7", '7'},  {" ", ' '},
      {"[", 91},  {"\\", 91}, {"]", 91},  {"^", 91},   {"_", 91},
      {"`", 91},  {"{", 123}, {"~", 126}, {"Z", 'Z'},  {"@", '@'},
      {"\x80", 0}, {"\xC3", 0}, {"\xFF", 0},
  };
  int y = 0;
  for (const Case& c : cases) {
    DrawFontText(0, y, c.text);
    y += 24;
    if (y > 480 - 24) break;
  }
  Read();
  y = 0;
  for (const Case& c : cases) {
    if (y > 480 - 24) break;
    EXPECT_EQ(At(12, y + 12), GlyphColour(c.glyph)) << "text byte " << (c.text[0] & 0xFF);
    y += 24;
  }
  // several bytes in one text, each at its own place
  ClearDrawScreen();
  DrawFontText(200, 0, "ok_\xF0!");
  Read();
  EXPECT_EQ(At(212, 12), GlyphColour('O'));
  EXPECT_EQ(At(232, 12), GlyphColour('K'));
  EXPECT_EQ(At(252, 12), GlyphColour(91));
  EXPECT_EQ(At(272, 12), GlyphColour(0));
  EXPECT_EQ(At(292, 12), GlyphColour('!'));
  EXPECT_EQ(CountLit(12), 4 * 20 + 24);
}

TEST_F(FontPixelTest, NumberPlaces) {
  // A field has one place more than digits says, filled from the right: 12345 with 7 leaves three
  // of eight places empty, while 123456 with 2 keeps only the lowest three digits.
  struct Case {
    int value, digits;
    const char* places;  // what each place shows, '.' = empty
  } cases[] = {
      {0, 7, ".......0"},
      {12345, 7, "...12345"},
      {123456, 2, "456"},
      {9, 0, "9"},
      {10, 1, "10"},
      {99999999, 7, "99999999"},
      {1000, 5, "..1000"},
  };
  int y = 0;
  for (const Case& c : cases) {
    DrawFontNumber(10, y, c.value, c.digits);
    y += 30;
  }
  Read();
  y = 0;
  for (const Case& c : cases) {
    const int places = c.digits + 1;
    ASSERT_EQ(static_cast<int>(std::strlen(c.places)), places);
    for (int p = 0; p < places; ++p) {
      const uint32_t expected = c.places[p] == '.' ? 0u : GlyphColour(c.places[p]);
      // Twelve pixels in is clear of the 4 px that the previous place's cell reaches over, so the
      // colour belongs to this place alone.
      EXPECT_EQ(At(10 + p * 20 + 12, y + 12), expected)
          << c.value << " digits " << c.digits << " place " << p;
    }
    EXPECT_EQ(At(10 + places * 20 + 12, y + 12), 0u) << c.value;  // nothing after the field
    y += 30;
  }
}

TEST_F(FontPixelTest, KeyNames) {
  // Codes without a name, and one below zero, must leave the screen black.
  for (int code : {0, 13, 212, -5, 1000}) DrawKeyName(0, 0, code);
  Read();
  for (int y : {0, 12, 23}) EXPECT_EQ(CountLit(y), 0) << y;

  DrawKeyName(100, 100, 57);  // SPACE
  DrawKeyName(100, 200, 4);   // the digit 3
  Read();
  EXPECT_EQ(At(112, 112), GlyphColour('S'));
  EXPECT_EQ(At(192, 112), GlyphColour('E'));
  EXPECT_EQ(CountLit(112), 4 * 20 + 24);
  EXPECT_EQ(At(112, 212), GlyphColour('3'));
  EXPECT_EQ(CountLit(212), 24);
}

}  // namespace
