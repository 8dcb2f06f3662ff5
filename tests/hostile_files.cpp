#include "tests/hostile_files.h"

#include <cstdint>

namespace hostile {
namespace {

void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::string Bmp(int width, int height, int bits, unsigned compression, size_t payload) {
  std::string out = "BM";
  Put32(out, static_cast<uint32_t>(54 + payload));
  Put32(out, 0);
  Put32(out, 54);  // the pixels follow the headers
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);  // planes
  Put16(out, static_cast<uint32_t>(bits));
  Put32(out, compression);
  Put32(out, 0);  // image size: may be 0 for any picture
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  out.append(payload, '\x55');
  return out;
}

std::string Wav(unsigned declared, size_t payload) {
  std::string out = "RIFF";
  Put32(out, 36 + declared);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 2);
  Put32(out, 44100);
  Put32(out, 44100 * 4);
  Put16(out, 4);
  Put16(out, 16);
  out += "data";
  Put32(out, declared);
  out.append(payload, '\x11');
  return out;
}

std::vector<File> Files() {
  return {
      // 182 bytes: 4 x 201,326,594 pixels of 32 bits (3.2 GB) and a
      // compression field that means nothing.
      {"huge_picture", "data/titleback.bmp", Bmp(4, 201326594, 32, 0x5A5A5A5Au, 128)},
      // 62 bytes asking for 2 GB of pixels.
      {"tiny_picture", "data/tetlebg.bmp", Bmp(32768, 16384, 32, 0, 8)},
      // 301 bytes whose samples would take 3.1 GB.
      {"oversized_wav", "data/hit.wav", Wav(3100000000u, 257)},
      // Cut short inside its format chunk.
      {"truncated_wav", "data/bak1.wav", Wav(1000, 0).substr(0, 30)},
      {"not_riff_wav", "data/tekitama.wav", "ID3\x04 this is no wave file at all\n"},
  };
}

}  // namespace hostile
