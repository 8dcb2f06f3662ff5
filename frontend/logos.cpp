// The logo screen at start-up: three logos and the title strip, each faded in
// and out over 80 frames; it cannot be skipped. It ends by setting up sound
// and loading the sound effects.
#include "core/input.h"
#include "core/sound.h"
#include "core/sprites.h"
#include "frontend/screens.h"
#include "platform/DxLib.h"

namespace {

constexpr int FramesPerPicture = 80;
constexpr int FadeFrames = 16;
constexpr int PictureCount = 4;  // three logos, then the title strip

// The black veil over picture frame j: fading in, clear, fading out.
int VeilAlpha(int j) {
  int alpha = 0;
  if (j < FadeFrames) alpha = (FadeFrames - j) * 16;
  else if (j > FramesPerPicture - FadeFrames) alpha = (j - (FramesPerPicture - FadeFrames)) * 16;
  return alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
}

}  // namespace

void ShowLogos() {
  const int32_t pictures[PictureCount] = {
      LoadGraph("data/logo/brivel.bmp"), LoadGraph("data/logo/tivo.bmp"),
      LoadGraph("data/logo/lombe.bmp"),
      DerivationGraph(0, 23, 410, 65, LoadedCommonSheet("data/titleback.bmp"))};
  // j counts the frames of picture i; the first shows for 79 frames, the
  // others for 80, 319 in all.
  int j = 0, i = 0;
  for (;;) {
    if (++j == FramesPerPicture) {
      j = 0;
      ++i;
    }
    if (i >= PictureCount) break;
    if (i < PictureCount - 1) DrawGraph(0, 0, pictures[i], TRUE);
    else DrawGraph(119, 220, pictures[i], TRUE);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, VeilAlpha(j));
    DrawBox(0, 0, 640, 480, GetColor(0, 0, 0), TRUE);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    if (EndFrame() < 0) break;  // a closed window: the sound is still set up
  }
  SelectMidiMode(DX_MIDIMODE_DM);
  InitSoundMem(FALSE);
  LoadSoundEffects();
  for (int32_t picture : pictures)
    if (picture > 0) DeleteGraph(picture);  // the strip's cut only; its sheet is shared
}
