// The platform's picture loader on any file: it loads or is refused without
// fault, and what it loads keeps to the picture limits and draws.
#include <cstdint>

#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartPlatformOnce();
  SetTransColor(255, 0, 255);
  fuzz::WriteInput("picture.bmp", data, size);
  const int picture = LoadGraph("picture.bmp");
  if (picture > 0) {
    int w = 0, h = 0;
    if (GetGraphSize(picture, &w, &h) != 0) fuzz::Finding("a loaded picture has no size");
    // A picture of 8192 x 2048 just meets the area limit of 16777216 pixels; one of 8192 x 2049 is
    // a finding, though each side alone passes.
    if (w < 1 || h < 1 || w > 8192 || h > 8192 || int64_t{w} * h > 4096 * 4096)
      fuzz::Finding("a loaded picture is larger than the limits");
    // The cut is never empty and stays inside the picture: a width of 1 gives x 0 and width 1, a
    // width of 6 gives x 2 and width 4.
    const int cut = DerivationGraph(w / 3, h / 3, w / 2 + 1, h / 2 + 1, picture);
    platform_test::SetRasterize(true);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    DrawGraph(-w / 2, -h / 2, picture, TRUE);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
    DrawRotaGraph(320, 240, 0.5, 1.0, cut, TRUE, TRUE);
    DrawModiGraph(0, 0, 100, 10, 90, 120, 5, 100, cut, TRUE);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    platform_test::SetRasterize(false);
    DeleteGraph(cut);
    DeleteGraph(picture);
  }
  // The sheet loader gets the same file even when the single load refused it.
  int cuts[4] = {};
  if (LoadDivGraph("picture.bmp", 4, 2, 2, 3, 3, cuts) == 0)
    for (int c : cuts) DeleteGraph(c);
  return 0;
}
