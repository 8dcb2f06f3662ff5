// The stand-in pictures of the two cut scenes (tools/cutscene_art.cpp).
#pragma once

#include "tools/art.h"

namespace datagen {

// Draws the cut scenes' own pictures; false for other art.
bool DrawCutsceneArt(Canvas& cv, const ArtJob& job);

}  // namespace datagen
