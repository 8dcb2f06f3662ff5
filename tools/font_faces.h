// The 5 x 7 letters for text inside pictures, in three widths, all but the
// small one 14 px tall: wide (2-px columns), narrow (columns of 2, 1, 2, 1,
// 2 px) where wide does not fit, and small (1 px).
#pragma once

#include <string>
#include <vector>

#include "tools/canvas.h"

namespace datagen {

enum class Face { Wide, Narrow, Small };

constexpr uint32_t kShadow = 0x101018;  // the 1-px outline of outlined text

int Advance(Face f);
int TextWidth(const std::string& text, Face f);
int TextHeight(Face f);
void Write(Canvas& cv, int x, int y, const std::string& text, Face f, uint32_t c, bool outline);
// The widest face in which the text fits the width.
Face Fitting(const std::string& text, int width);
std::vector<std::string> SplitLines(const std::string& text);
// A filled rectangle with a 1-px edge over the whole cell.
void Plate(Canvas& cv, int w, int h, uint32_t fill, uint32_t edge);

}  // namespace datagen
