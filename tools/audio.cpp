// The synthesised sound effects (16-bit mono WAV, short and distinct, each
// brought to one level), and the Ogg Vorbis files of the music that
// tools/music.cpp composes; the same bytes on every run.
#include "tools/audio.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tools/music.h"

namespace datagen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kEffectRate = 44100;

// A linear congruential generator whose 32-bit state wraps on overflow, so one seed gives the same
// noise everywhere. Next() drops the low nine bits, the least random ones, and scales the
// remaining 23 to the range from -1 to just under 1.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed | 1) {}
  double Next() {
    state = state * 1664525u + 1013904223u;
    return ((state >> 9) / 4194304.0) - 1.0;  // -1..1
  }
};

enum class Voice { Blip, Sine, Noise, Boom, Laser, Chime, Whoosh };

// The meaning of f1 depends on the voice. Most voices sweep from f0 to f1, but Chime reads f1 as a
// number of notes, so {523, 4} is four notes climbing from 523 Hz. For Boom the pair moves only
// the noise cut-off; its low tone has a sweep of its own.
struct EffectRecipe {
  const char* file;
  Voice voice;
  double f0, f1;   // start and end frequency (noise: filter cut-off)
  double seconds;
};

// Ids 1..39 in order.
const EffectRecipe kEffects[] = {
    {"data/hit.wav", Voice::Blip, 1800, 1100, 0.05},
    {"data/bak1.wav", Voice::Boom, 900, 60, 0.70},
    {"data/tekitama.wav", Voice::Blip, 950, 620, 0.08},
    {"data/tekitama2.wav", Voice::Blip, 520, 300, 0.15},
    {"data/bak2.wav", Voice::Boom, 1400, 90, 0.45},
    {"data/bak3.wav", Voice::Boom, 700, 40, 0.95},
    {"data/cursol.wav", Voice::Sine, 1320, 1320, 0.05},
    {"data/jikishot_m1.wav", Voice::Blip, 1500, 700, 0.07},
    {"data/jikishot_c3_2.wav", Voice::Boom, 1800, 120, 0.35},
    {"data/charge.wav", Voice::Chime, 523, 4, 0.50},
    {"data/boss_laser.wav", Voice::Laser, 220, 180, 0.30},
    {"data/item_bonus.wav", Voice::Chime, 1047, 2, 0.25},
    {"data/tekitama3.wav", Voice::Blip, 720, 460, 0.10},
    {"data/decide.wav", Voice::Chime, 784, 2, 0.30},
    {"data/maxim.wav", Voice::Chime, 392, 5, 0.65},
    {"data/baku4.wav", Voice::Boom, 500, 30, 0.85},
    {"data/baku5.wav", Voice::Boom, 1100, 50, 0.75},
    {"data/jikishot_s1.wav", Voice::Blip, 1150, 900, 0.06},
    {"data/jikishot_c3.wav", Voice::Whoosh, 300, 2000, 0.20},
    {"data/jikishot_s2.wav", Voice::Blip, 420, 200, 0.12},
    {"data/jikishot_m2.wav", Voice::Blip, 1300, 820, 0.06},
    {"data/jikishot_m3.wav", Voice::Blip, 1000, 560, 0.07},
    {"data/jikishot_c2.wav", Voice::Whoosh, 800, 4000, 0.35},
    {"data/jikishot_s3.wav", Voice::Blip, 1650, 1050, 0.05},
    {"data/jikishot_c1.wav", Voice::Laser, 900, 700, 0.08},
    {"data/jikishot_s2_2.wav", Voice::Boom, 2400, 150, 0.25},
    {"data/power_up.wav", Voice::Chime, 660, 4, 0.35},
    {"data/extend.wav", Voice::Chime, 523, 6, 0.80},
    {"data/jikishot_m4.wav", Voice::Laser, 1400, 1800, 0.07},
    {"data/jikishot_s4.wav", Voice::Blip, 640, 320, 0.10},
    {"data/jikishot_c4.wav", Voice::Laser, 110, 440, 0.90},
    {"data/wincrash.wav", Voice::Noise, 6000, 2500, 0.40},
    {"data/new_beam.wav", Voice::Laser, 660, 330, 0.30},
    {"data/new_laser.wav", Voice::Laser, 300, 300, 0.50},
    {"data/new_laser2.wav", Voice::Laser, 90, 70, 0.55},
    {"data/new_gun.wav", Voice::Blip, 360, 200, 0.15},
    {"data/new_gun2.wav", Voice::Laser, 520, 260, 0.25},
    {"data/new_fire.wav", Voice::Noise, 900, 300, 0.60},
    {"data/new_mizu.wav", Voice::Whoosh, 3000, 1200, 0.40},
};

// The phase and both filter states live outside the loop and carry over from sample to sample.
// That keeps the wave continuous while the frequency moves; computing each sample from t alone
// would bend the pitch or cause clicks.
std::vector<float> Synthesise(const EffectRecipe& e, uint32_t seed) {
  const int n = static_cast<int>(e.seconds * kEffectRate);
  std::vector<float> out(n);
  Noise noise(seed);
  double phase = 0, low = 0, low2 = 0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / n;           // 0..1 through the sound
    double secs = static_cast<double>(i) / kEffectRate;
    double env = (1 - t) * (1 - t);
    double attack = std::min(1.0, i / 60.0);          // no click at the start
    double f = e.f0 + (e.f1 - e.f0) * t;
    double v = 0;
    switch (e.voice) {
      case Voice::Blip:
        // Phase counts cycles, not radians: each sample adds the fraction of a cycle that passes
        // at the current frequency. Only the fractional part matters to the square wave, which is
        // high for the first half of each cycle.
        phase += f / kEffectRate;
        v = (std::fmod(phase, 1.0) < 0.5 ? 0.6 : -0.6) * env;
        break;
      case Voice::Sine:
        phase += f / kEffectRate;
        v = std::sin(2 * kPi * phase) * (1 - t);
        break;
      case Voice::Noise:
      case Voice::Whoosh: {
        // Coefficient of a one-pole low-pass filter: 900 Hz gives about 0.13, so low moves 13% of
        // the way to each new noise value. The cap at 1 keeps the filter from overshooting at high
        // cut-offs.
        double k = std::min(1.0, 2 * kPi * f / kEffectRate);
        low += k * (noise.Next() - low);
        // Whoosh swells to its peak halfway and fades again, while Noise is loudest at the start.
        v = (e.voice == Voice::Whoosh ? std::sin(kPi * t) : env) * low * 1.6;
        break;
      }
      case Voice::Boom: {
        double k = std::min(1.0, 2 * kPi * f / kEffectRate);
        low += k * (noise.Next() - low);
        low2 += 0.5 * (low - low2);
        // A tone falling from 100 to 60 Hz lies under the twice-filtered noise, whatever the
        // recipe's frequencies.
        phase += (60 + 40 * (1 - t)) / kEffectRate;
        v = (low2 * 1.8 + 0.5 * std::sin(2 * kPi * phase)) * (1 - t) * std::exp(-2.5 * t);
        break;
      }
      case Voice::Laser:
        // The pitch wavers by 8% thirty times a second. This uses real seconds rather than t, so
        // the waver keeps its speed in short and long sounds alike.
        phase += f * (1 + 0.08 * std::sin(2 * kPi * 30 * secs)) / kEffectRate;
        // A sawtooth at constant level up to t = 0.8, then a straight fade: at t = 0.9 the factor
        // is 0.5.
        v = (2 * std::fmod(phase, 1.0) - 1) * 0.5 * (t < 0.8 ? 1.0 : (1 - t) * 5);
        break;
      case Voice::Chime: {
        // f1 notes of a major arpeggio up from f0.
        const int steps[] = {0, 4, 7, 12, 16, 19, 24};
        int notes = std::max(1, static_cast<int>(e.f1));
        // Picks the note sounding now, and local runs from 0 to 1 within it. With four notes and t
        // = 0.6, t * notes is 2.4, so k is 2, local is 0.4 and the pitch is seven semitones above
        // f0.
        int k = std::min(notes - 1, static_cast<int>(t * notes));
        double local = t * notes - k;
        double nf = e.f0 * std::pow(2.0, steps[k % 7] / 12.0);
        phase += nf / kEffectRate;
        // Each note fades to 30% before the next starts at full strength. The last one is also
        // multiplied by 1 - local, so the sound ends near silence instead of being cut off.
        v = (std::sin(2 * kPi * phase) * 0.6 + std::sin(4 * kPi * phase) * 0.2) * (1 - local * 0.7) *
            (k == notes - 1 ? 1 - local : 1.0);
        break;
      }
    }
    out[i] = static_cast<float>(v * attack);
  }
  return out;
}

// Brings an effect's loudest 50 ms to one level, so that every effect
// carries over the music at the volume the sound table gives it. A smooth
// ceiling below full scale takes what the gain would push past it.
void Level(std::vector<float>& x) {
  constexpr double kLoudest = 0.63;  // -4 dB of full scale, RMS
  constexpr double kCeiling = 0.95;
  const size_t n = x.size(), window = std::min<size_t>(n, kEffectRate / 20);
  if (window == 0) return;
  // Measures the loudest window as it would sound after the ceiling. The running sum of squares
  // gives any window's energy by one subtraction, so the cost does not grow with the window
  // length.
  auto loudest = [&](double gain) {
    std::vector<double> sum(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i) {
      const double y = kCeiling * std::tanh(gain * x[i] / kCeiling);
      sum[i + 1] = sum[i] + y * y;
    }
    double best = 0;
    for (size_t i = 0; i + window <= n; ++i) best = std::max(best, sum[i + window] - sum[i]);
    return std::sqrt(best / window);
  };
  double gain = 1;
  // The ceiling makes loudness grow more slowly than the gain, so a single division would fall
  // short and the correction is repeated. A first reading of 0.21 gives a gain of 3, which the
  // next rounds push up if tanh held the peaks down. Silence leaves the samples as they are, and
  // the cap of 20 limits how far a faint sound is raised.
  for (int k = 0; k < 6; ++k) {
    const double r = loudest(gain);
    if (r <= 0) return;
    gain = std::min(gain * kLoudest / r, 20.0);
  }
  for (float& v : x) v = static_cast<float>(kCeiling * std::tanh(gain * v / kCeiling));
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  // Numbers go out byte by byte, lowest first, as WAV requires, whatever the byte order of the
  // machine.
  auto u32 = [&](uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](uint32_t v) {
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own first eight bytes: 44 header bytes less 8 is 36. An effect of
  // 2205 samples has 4410 data bytes and stores 4446 here.
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * 2));
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  std::vector<unsigned char> pcm(dataBytes);
  for (size_t i = 0; i < samples.size(); ++i) {
    // Nothing is clamped here, so samples must stay within about ±1.02 to fit 16 bits. Level()
    // keeps them within 0.95, which becomes 30400 at most.
    int v = static_cast<int>(std::lround(samples[i] * 32000));
    pcm[2 * i] = static_cast<unsigned char>(v & 255);
    pcm[2 * i + 1] = static_cast<unsigned char>((v >> 8) & 255);
  }
  bool ok = std::fwrite(pcm.data(), 1, pcm.size(), f) == pcm.size();
  // Closing flushes buffered bytes and can fail, so its result counts. It stands first so that the
  // file is closed even after a failed write.
  return std::fclose(f) == 0 && ok;
}

bool WriteOgg(const std::string& path, const MusicTrack& track, int serial) {
  const std::vector<float>& samples = track.samples;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kMusicRate, 0.1f) != 0) {
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  for (const auto& [name, value] : track.tags) vorbis_comment_add_tag(&vc, name.c_str(), value.c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);  // a fixed serial keeps the bytes stable
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  // The three header packets must come first in the stream. The flush loop below then forces them
  // out, so that audio starts on a new page.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  bool ok = true;
  // After the first failed write ok stays false and nothing more is written, but encoding runs on
  // to its end so that the clean-up below is reached.
  auto writePage = [&]() {
    ok = ok && std::fwrite(page.header, 1, page.header_len, f) == static_cast<size_t>(page.header_len);
    ok = ok && std::fwrite(page.body, 1, page.body_len, f) == static_cast<size_t>(page.body_len);
  };
  while (ogg_stream_flush(&os, &page) != 0) writePage();

  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    const size_t chunk = 1024;
    // A track of 2500 samples goes in as 1024, 1024 and 452. The next pass finds nothing left, and
    // submitting 0 samples tells the encoder to finish; the loop ends once the page marked as last
    // has been written.
    size_t n = std::min(chunk, samples.size() - pos);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) buffer[0][i] = samples[pos + i];
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        // Unlike the flush used for the headers, this gives out a page only when enough data has
        // gathered or the stream ends.
        while (ogg_stream_pageout(&os, &page) != 0) {
          writePage();
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(f) == 0 && ok;
}

}  // namespace

// The data directory under root must already exist, since opening a file does not create it. Seeds
// follow table order, so moving a row can change its noise.
bool WriteSoundEffects(const std::string& root) {
  bool ok = true;
  uint32_t seed = 1;
  for (const EffectRecipe& e : kEffects) {
    std::vector<float> samples = Synthesise(e, seed++);
    Level(samples);
    // The write stands before ok, so one failure does not keep the remaining effects from being
    // written.
    ok = WriteWav(root + "/" + e.file, samples, kEffectRate) && ok;
  }
  return ok;
}

bool WriteMusic(const std::string& root) {
  // The tracks are independent, so they are composed and encoded side by
  // side; each one's bytes depend only on its own row and serial number.
  const int count = MusicTrackCount();
  std::atomic<int> next{0};
  std::atomic<bool> ok{true};
  auto work = [&]() {
    // Each fetch_add hands out an index once, so no two threads take the same track, and a faster
    // thread simply takes more of them.
    for (int i; (i = next.fetch_add(1)) < count;) {
      const MusicTrack track = ComposeMusicTrack(i);
      if (!WriteOgg(root + "/" + track.file, track, i + 1)) {
        std::fprintf(stderr, "korven-datagen: cannot write %s\n", track.file.c_str());
        ok = false;
      }
    }
  };
  // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into one
  // thread.
  const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
  std::vector<std::thread> pool;
  // Counting from 1 leaves a share for the calling thread, which runs work() itself: four threads
  // mean three in the pool.
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // The workers hold references to this function's locals, so all must be joined before it
  // returns.
  for (std::thread& t : pool) t.join();
  return ok;
}

}  // namespace datagen
