// Text and numbers in the 24 x 24 bitmap font, and the names of key codes.
#pragma once

#include <cstdint>

extern int32_t FontGlyphs[128];

// The text shown for a DirectInput key code 1..211; null for a code without a name.
constexpr int KeyNameCount = 212;
extern const char* const KeyNames[KeyNameCount];

void DrawFontText(int x, int y, const char* text);
void DrawFontNumber(int x, int y, int value, int digits);
void DrawKeyName(int x, int y, int code);
