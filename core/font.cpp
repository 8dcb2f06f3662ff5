/*
 * Draws text, numbers and key names with one bitmap glyph per character code. Strings pass through
 * GlyphCode, which folds each byte into the glyph range, while numbers pick their digit glyphs
 * directly; both end in DrawGlyph. FontGlyphs starts out zeroed, so its handles must be loaded
 * before the first call.
 */
#include "core/font.h"

#include "platform/DxLib.h"

// Filled from data/font.bmp at start-up, one handle per character code.
int32_t FontGlyphs[128] = {};

namespace {

// Glyph index for one byte of text.
int GlyphCode(char byte) {
  // Plain char is signed or unsigned depending on the compiler; the cast makes bytes 128 to 255
  // negative on either, so the next test keeps them out of the array index.
  int code = static_cast<signed char>(byte);
  if (code < 0) return 0;                    // no glyphs above 127
  if (code >= 97 && code <= 122) code -= 32;  // lower case draws upper case
  if (code >= 91 && code <= 96) code = 91;    // one glyph for [ \ ] ^ _ `
  return code;
}

void DrawGlyph(int x, int y, int code) {
  // DrawRotaGraph places a picture by its centre, so half a cell is added to make x, y the
  // top-left corner.
  DrawRotaGraph(x + 12, y + 12, 1.0, 0.0, FontGlyphs[code], TRUE, FALSE);
}

}  // namespace

// Cells are 24 px wide at a 20 px advance, so neighbours overlap by 4 px.
void DrawFontText(int x, int y, const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    DrawGlyph(x, y, GlyphCode(*p));
    x += 20;
  }
}

// Right-aligned in digits + 1 places; leading zeros leave their places empty
// and digits beyond the field are dropped.
void DrawFontNumber(int x, int y, int value, int digits) {
  int n = 1;
  // n starts at 1 so that 0 still shows one digit. limit is 64-bit because a ten-digit value
  // pushes it to 10000000000, past the int range.
  for (long long limit = 10; value >= limit; limit *= 10) ++n;
  for (int j = 0; j <= digits; ++j) {
    // Places fill from the right: 305 with digits 4 puts 5 at x + 80, 0 at x + 60 and 3 at x + 40.
    // 12345 with digits 2 shows 345.
    if (j < n) DrawGlyph(x + (digits - j) * 20, y, '0' + value % 10);
    value /= 10;
  }
}

// The position in the list is the key code, so null entries hold places: dropping one would shift
// the names after it.
const char* const KeyNames[KeyNameCount] = {
    nullptr,     "ESCAPE",      "1",        "2",         "3",         "4",
    "5",         "6",           "7",        "8",         "9",         "0",
    "MINUS",     nullptr,       "BACK",     "TAB",       "Q",         "W",
    "E",         "R",           "T",        "Y",         "U",         "I",
    "O",         "P",           "LBRACKET", "RBRACKET",  "RETURN",    "LCONTROL",
    "A",         "S",           "D",        "F",         "G",         "H",
    "J",         "K",           "L",        "SEMICOLON", nullptr,     nullptr,
    "LSHIFT",    "BACKSLASH",   "Z",        "X",         "C",         "V",
    "B",         "N",           "M",        "COMMA",     "PERIOD",    "SLASH",
    "RSHIFT",    "MULTIPLY",    "LALT",     "SPACE",     "CAPSLOCK",  "F1",
    "F2",        "F3",          "F4",       "F5",        "F6",        "F7",
    "F8",        "F9",          "F10",      nullptr,     "SCROLL",    "NUMPAD7",
    "NUMPAD8",   "NUMPAD9",     "SUBTRACT", "NUMPAD4",   "NUMPAD5",   "NUMPAD6",
    "ADD",       "NUMPAD1",     "NUMPAD2",  "NUMPAD3",   "NUMPAD0",   "DECIMAL",
    nullptr,     nullptr,       nullptr,    "F11",       "F12",
    // 89..124 have no names
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "YEN",  // 125
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 126..143
    "PREVTRACK", "AT", "COLON",  // 144..146
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 147..155
    "NUMPADENTER", "RCONTROL",  // 156, 157
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr,  // 158..180
    "DIVIDE", nullptr, "SYSRQ", "RALT",  // 181..184
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr,  // 185..196
    "PAUSE", nullptr, "HOME", "UP", "PGUP", nullptr, "LEFT", nullptr, "RIGHT", nullptr,  // 197..206
    "END", "DOWN", "PGDN", "INSERT", "DELETE",  // 207..211
};

void DrawKeyName(int x, int y, int code) {
  if (code < 1 || code >= KeyNameCount) return;
  // DrawFontText reads through its pointer untested, so null entries must stop here.
  if (KeyNames[code] != nullptr) DrawFontText(x, y, KeyNames[code]);
}
