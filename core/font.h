// Text and numbers in the 24 x 24 bitmap font, and the names of key codes.
#pragma once

#include <cstdint>

extern int32_t FontGlyphs[128];

void DrawFontText(int x, int y, const char* text);
void DrawFontNumber(int x, int y, int value, int digits);
void DrawKeyName(int x, int y, int code);
