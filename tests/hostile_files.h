// Picture and sound files that once broke the game's start, rebuilt byte by
// byte so that they stay refused: the start-up test installs them in a data
// folder, and the fuzz targets start from them.
#pragma once

#include <string>
#include <vector>

namespace hostile {

struct File {
  const char* name;       // what it is, short, for file names
  const char* installAs;  // the game file it replaces in a data folder
  std::string bytes;
};

// The huge picture, a tiny picture asking for gigabytes, the oversized WAV,
// a truncated WAV and a WAV that is not RIFF.
std::vector<File> Files();

// A BMP header (file header and 40-byte info header) followed by `payload`
// bytes of 0x55: what a picture declares, whatever it holds.
std::string Bmp(int width, int height, int bits, unsigned compression, size_t payload);

// A RIFF WAVE header for 16-bit stereo PCM at 44100 Hz whose data chunk
// declares `declared` bytes, followed by `payload` bytes of samples.
std::string Wav(unsigned declared, size_t payload);

}  // namespace hostile
