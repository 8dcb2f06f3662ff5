// korven-datagen: writes the stand-in data folder the game reads (pictures,
// font, sound effects and music) under the folder given as its argument.
//   korven-datagen <game folder>
// The output depends only on this program and the cut table, byte for byte.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/sprite_layout.h"
#include "tools/art.h"
#include "tools/audio.h"
#include "tools/canvas.h"
#include "tools/font_sheet.h"

namespace {

using datagen::Canvas;

bool WritePictures(const std::string& root) {
  const std::vector<SheetInfo>& sheets = SpriteSheets();
  const std::vector<SpriteCut>& cuts = SpriteCuts();
  bool ok = true;
  for (size_t s = 0; s < sheets.size(); ++s) {
    const SheetInfo& sheet = sheets[s];
    Canvas cv(sheet.width, sheet.height);
    if (sheet.wholeArt == Art::Font) {
      datagen::DrawFontSheet(cv);
    } else if (sheet.wholeArt != Art::Blank) {
      datagen::DrawArt(cv, {sheet.wholeArt, sheet.width, sheet.height, sheet.colour, 0, 0, sheet.label,
                            static_cast<uint32_t>(s * 1000 + 1), SpriteTableId::None, 0});
    }
    for (size_t i = 0; i < cuts.size(); ++i) {
      const SpriteCut& c = cuts[i];
      if (c.sheet != static_cast<int>(s) || c.repeat) continue;
      cv.SetCell(c.x, c.y, c.w, c.h);
      datagen::DrawArt(cv, {c.art, c.w, c.h, c.colour, c.variant, c.param, c.label,
                            static_cast<uint32_t>(i * 7 + 3), c.table, c.index});
    }
    if (!cv.SaveBmp(root + "/" + sheet.file)) {
      std::fprintf(stderr, "korven-datagen: cannot write %s\n", sheet.file);
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korven-datagen <game folder>\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const std::string root = argv[1];
  std::error_code ec;
  // A data folder of the player's own (one without our marker) is left alone.
  const fs::path data = fs::path(root) / "data";
  if (fs::is_directory(data, ec) && !fs::is_empty(data, ec) && !fs::exists(data / ".generated", ec)) {
    std::printf("korven-datagen: %s holds a data folder of its own; left as it is\n", data.string().c_str());
    return 0;
  }
  fs::create_directories(fs::path(root) / "data" / "logo", ec);
  // The game writes records, bindings and replays but never makes folders.
  for (const char* dir : {"option", "Option", "replay/easy", "replay/normal", "replay/hard", "replay/insane"})
    fs::create_directories(fs::path(root) / dir, ec);

  bool ok = WritePictures(root);
  ok = datagen::WriteSoundEffects(root) && ok;
  ok = datagen::WriteMusic(root) && ok;
  if (!ok) return 1;
  FILE* stamp = std::fopen((root + "/data/.generated").c_str(), "w");
  if (stamp) {
    std::fputs("stand-in data written by korven-datagen\n", stamp);
    std::fclose(stamp);
  }
  return 0;
}
