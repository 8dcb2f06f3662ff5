// The generated music and effects, measured from the files the data
// generator wrote (decoded as the mixer decodes them): each track's length
// against what it plays under, its loop seam or its closing chord, how it
// develops, and its loudness against the other tracks and against the
// effects at the sound table's volumes.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/sound.h"
#include "platform/sound_internal.h"
#include "playfield/timeline.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPacedFps = 1000.0 / 17;  // every frame held to at least 17 ms
constexpr double kFullFps = 60;

std::string DataDir() { return std::string(KORVEN_BUILD_DIR) + "/data/"; }

struct Track {
  bool ok = false;
  int rate = 0, channels = 0;
  std::vector<int16_t> pcm;
  std::map<std::string, std::string> tags;
  size_t size() const { return pcm.size(); }
  double Seconds() const { return rate > 0 ? static_cast<double>(pcm.size()) / rate : 0; }
  double At(size_t i) const { return pcm[i] / 32768.0; }
  size_t Sample(double seconds) const {
    return std::min(pcm.size(), static_cast<size_t>(std::max(0.0, seconds) * rate));
  }
  double Tag(const std::string& name) const {
    auto it = tags.find(name);
    return it == tags.end() ? 0 : std::atof(it->second.c_str());
  }
};

// Decoded once per process: 16-bit samples and the Vorbis comments.
const Track& Decoded(const std::string& name) {
  static std::map<std::string, Track> cache;
  auto found = cache.find(name);
  if (found != cache.end()) return found->second;
  Track& t = cache[name];
  const std::string path = DataDir() + name + ".ogg";
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return t;
  const vorbis_info* vi = ov_info(&vf, -1);
  t.rate = static_cast<int>(vi->rate);
  t.channels = vi->channels;
  const vorbis_comment* vc = ov_comment(&vf, -1);
  for (int i = 0; i < vc->comments; ++i) {
    const std::string c(vc->user_comments[i], static_cast<size_t>(vc->comment_lengths[i]));
    const size_t eq = c.find('=');
    if (eq != std::string::npos) t.tags[c.substr(0, eq)] = c.substr(eq + 1);
  }
  char buf[16384];
  int section = 0;
  long got;
  while ((got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0) {
    const size_t at = t.pcm.size();
    t.pcm.resize(at + static_cast<size_t>(got) / 2);
    std::memcpy(t.pcm.data() + at, buf, static_cast<size_t>(got / 2 * 2));
  }
  t.ok = got == 0 && t.channels == 1;
  ov_clear(&vf);
  return t;
}

enum class Kind { Stage, LastStage, Boss, Scene, Jingle };

struct Expectation {
  const char* name;
  Kind kind;
  int sceneFrames;  // the scene's own length: the opening demo, the intermission, the ending
};

const Expectation kTracks[] = {
    {"stage1", Kind::Stage, 0},    {"stage2", Kind::Stage, 0},     {"stage3", Kind::Stage, 0},
    {"stage4", Kind::Stage, 0},    {"stage5", Kind::Stage, 0},     {"stage6", Kind::Stage, 0},
    {"stage7", Kind::LastStage, 0}, {"boss1", Kind::Boss, 0},      {"boss2", Kind::Boss, 0},
    {"boss3", Kind::Boss, 0},      {"boss4", Kind::Boss, 0},       {"boss5", Kind::Boss, 0},
    {"boss6", Kind::Boss, 0},      {"boss7", Kind::Boss, 0},       {"opdemo", Kind::Scene, 1681},
    {"mdemo", Kind::Scene, 3201},  {"ending", Kind::Scene, 5101},  {"warning", Kind::Jingle, 0},
    {"gameover", Kind::Jingle, 0},
};

bool Loops(Kind k) { return k == Kind::Stage || k == Kind::Boss; }

double Db(double v) { return 20 * std::log10(std::max(v, 1e-12)); }

double Rms(const Track& t, size_t from, size_t to) {
  to = std::min(to, t.size());
  if (to <= from) return 0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += t.At(i) * t.At(i);
  return std::sqrt(sum / static_cast<double>(to - from));
}

// When the final boss's music starts in a game flown at the stage's pace:
// its body's row is due once the tick, one every second frame, reaches
// time x 8 - 640, and the body starts the music in its first update.
double FinalBossMusicSeconds() {
  for (int row = 0; row < TimelineRowCount && StageTimeline[6][row].code != 0; ++row)
    if (StageTimeline[6][row].code == 1) return (StageTimeline[6][row].time * 8 - 640) * 2 / kPacedFps;
  return 1e9;
}

const char* const kNoteNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

int KeyNote(const Track& t) {
  const std::string key = t.tags.count("KEY") ? t.tags.at("KEY") : "";
  const std::string note = key.substr(0, key.find(' '));
  for (int k = 0; k < 12; ++k)
    if (note == kNoteNames[k]) return k;
  return -1;
}

// Energy of each pitch class from MIDI 48 to 95 (the chords and the lead,
// above the kick), Goertzel filters over Hann windows.
std::vector<double> PitchClassEnergy(const Track& t, double from, double seconds) {
  std::vector<double> energy(12, 0.0);
  const size_t window = 4096;
  for (size_t start = t.Sample(from); start + window <= t.Sample(from + seconds); start += window) {
    for (int midi = 48; midi <= 95; ++midi) {
      const double hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
      const double c = 2 * std::cos(2 * kPi * hz / t.rate);
      double s1 = 0, s2 = 0;
      for (size_t i = 0; i < window; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * kPi * i / window);
        const double s = t.At(start + i) * w + c * s1 - s2;
        s2 = s1;
        s1 = s;
      }
      energy[midi % 12] += s1 * s1 + s2 * s2 - c * s1 * s2;
    }
  }
  return energy;
}

// Onsets a second, from the rises of energy in four bands (below 200 Hz,
// to 1 kHz, to 4 kHz, above) from one 11.6 ms frame to the next: a frame
// whose rises add up to 6 dB or more, and more than its neighbours', starts
// a note or a drum hit.
double OnsetsPerSecond(const Track& t) {
  constexpr size_t kHop = 256;
  const double cuts[3] = {200, 1000, 4000};
  double coef[3], low[3][2] = {};
  for (int k = 0; k < 3; ++k) coef[k] = 1 - std::exp(-2 * kPi * cuts[k] / t.rate);
  std::vector<std::array<double, 4>> level;
  std::array<double, 4> sum{};
  for (size_t i = 0; i < t.size(); ++i) {
    const double x = t.At(i);
    double below[3];
    for (int k = 0; k < 3; ++k) {
      low[k][0] += coef[k] * (x - low[k][0]);
      low[k][1] += coef[k] * (low[k][0] - low[k][1]);
      below[k] = low[k][1];
    }
    const double band[4] = {below[0], below[1] - below[0], below[2] - below[1], x - below[2]};
    for (int k = 0; k < 4; ++k) sum[k] += band[k] * band[k];
    if ((i + 1) % kHop == 0) {
      for (double& v : sum) v = 10 * std::log10(v + 1e-12);
      level.push_back(sum);
      sum = {};
    }
  }
  auto rise = [&](size_t f) {
    double r = 0;
    for (int k = 0; k < 4; ++k) r += std::max(0.0, level[f][k] - level[f - 1][k]);
    return r;
  };
  int onsets = 0;
  for (size_t f = 2; f + 1 < level.size(); ++f) {
    const double r = rise(f);
    if (r >= 6 && r >= rise(f - 1) && r >= rise(f + 1)) ++onsets;
  }
  return onsets / t.Seconds();
}

// How much of the track the same track `lag` samples later reproduces
// (1: all of it); on a loop the lag runs round the end.
double Correlation(const std::vector<float>& x, size_t lag, bool circular) {
  const size_t n = x.size();
  double same = 0, a = 0, b = 0;
  const size_t count = circular ? n : n - std::min(n, lag);
  for (size_t i = 0; i < count; ++i) {
    const double u = x[i], v = x[(i + lag) % n];
    same += u * v;
    a += u * u;
    b += v * v;
  }
  return a > 0 && b > 0 ? same / std::sqrt(a * b) : 0;
}

// How alike two passages of the same length are (1: the same).
double Similarity(const std::vector<float>& a, const std::vector<float>& b) {
  double same = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    same += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  return aa > 0 && bb > 0 ? same / std::sqrt(aa * bb) : 0;
}

// The track at a quarter of its rate (each four samples averaged), which is
// plenty to tell one passage from another.
std::vector<float> Quarter(const Track& t, size_t from, size_t to) {
  std::vector<float> out;
  for (size_t i = from; i + 4 <= to; i += 4)
    out.push_back(static_cast<float>((t.At(i) + t.At(i + 1) + t.At(i + 2) + t.At(i + 3)) / 4));
  return out;
}

struct Section {
  std::string name;
  int bar;
};

std::vector<Section> Sections(const Track& t) {
  std::vector<Section> out;
  std::istringstream in(t.tags.count("SECTIONS") ? t.tags.at("SECTIONS") : "");
  for (std::string item; in >> item;) {
    const size_t colon = item.find(':');
    if (colon != std::string::npos) out.push_back({item.substr(0, colon), std::atoi(item.c_str() + colon + 1)});
  }
  return out;
}

class GeneratedMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::FileExists(DataDir() + ".generated")) GTEST_SKIP() << "the build made no data folder";
  }
};

}  // namespace

TEST_F(GeneratedMusic, EachTrackLastsAsLongAsWhatItPlaysUnder) {
  const double finalBoss = FinalBossMusicSeconds();
  ASSERT_LT(finalBoss, 120.0) << "stage 7's timeline has its final boss";
  for (const Expectation& e : kTracks) {
    SCOPED_TRACE(e.name);
    const Track& t = Decoded(e.name);
    ASSERT_TRUE(t.ok);
    const double s = t.Seconds();
    switch (e.kind) {
      case Kind::Stage:
        EXPECT_GE(s, 60.0);
        break;
      case Kind::LastStage:
        // Played once: it must still sound when the final boss's music
        // starts, even in a slow game.
        EXPECT_GE(s, 60.0);
        EXPECT_GE(s, finalBoss + 20.0);
        break;
      case Kind::Boss:
        EXPECT_GE(s, 45.0);
        break;
      case Kind::Scene:
        // Sounding to the scene's end at full speed, and not far past it at the paced speed.
        EXPECT_GE(s, e.sceneFrames / kFullFps);
        EXPECT_LE(s, e.sceneFrames / kPacedFps + 5.0);
        break;
      case Kind::Jingle:
        EXPECT_GE(s, 1.0);
        EXPECT_LE(s, 8.0);
        break;
    }
  }
}

TEST_F(GeneratedMusic, TracksPlayedOnceCloseOnTheKeyChordAndRingOut) {
  for (const Expectation& e : kTracks) {
    if (Loops(e.kind) || std::string(e.name) == "warning") continue;  // the alarm stops on a hit
    SCOPED_TRACE(e.name);
    const Track& t = Decoded(e.name);
    ASSERT_TRUE(t.ok);
    ASSERT_TRUE(t.tags.count("CADENCE"));
    const double strike = t.Tag("CADENCE"), end = t.Seconds();
    EXPECT_GE(end - strike, 1.5) << "the last chord rings";
    if (e.kind == Kind::Scene) {
      EXPECT_LE(strike, e.sceneFrames / kFullFps) << "heard before the scene ends";
    }
    // The closing chord is the key's: its note is the strongest.
    const std::vector<double> energy = PitchClassEnergy(t, strike + 0.05, 1.0);
    const int strongest = static_cast<int>(std::max_element(energy.begin(), energy.end()) - energy.begin());
    EXPECT_EQ(strongest, KeyNote(t)) << "strongest note " << kNoteNames[strongest] << ", key " << t.tags.at("KEY");
    // It dies away rather than being cut: well below the chord's level half
    // a second before the end, and silent at the very end.
    const double chord = Rms(t, t.Sample(strike), t.Sample(strike + 0.5));
    const double late = Rms(t, t.Sample(end - 0.75), t.Sample(end - 0.25));
    EXPECT_LT(Db(late), Db(chord) - 15);
    EXPECT_LT(Db(Rms(t, t.Sample(end - 0.01), t.size())), -60);
    EXPECT_LT(std::fabs(t.At(0)), 0.01) << "it starts at rest";
  }
}

TEST_F(GeneratedMusic, LoopingTracksJoinWithoutAClick) {
  for (const Expectation& e : kTracks) {
    if (!Loops(e.kind)) continue;
    SCOPED_TRACE(e.name);
    const Track& t = Decoded(e.name);
    ASSERT_TRUE(t.ok);
    const size_t n = t.size();
    // The step and the bend from the last sample into the first are no
    // larger than the track makes anywhere near them.
    double step = 0, bend = 0;
    for (size_t k = 2; k < 1024; ++k) {
      for (size_t i : {n - k, k}) {
        step = std::max(step, std::fabs(t.At(i) - t.At(i - 1)));
        bend = std::max(bend, std::fabs(t.At(i) - 2 * t.At(i - 1) + t.At(i - 2)));
      }
    }
    const double seamStep = std::fabs(t.At(0) - t.At(n - 1));
    const double seamBend = std::fabs(t.At(0) - 2 * t.At(n - 1) + t.At(n - 2));
    const double nextBend = std::fabs(t.At(1) - 2 * t.At(0) + t.At(n - 1));
    EXPECT_LE(seamStep, step);
    EXPECT_LE(std::max(seamBend, nextBend), bend);
    // Nor does the level drop or jump there: no fade at the end of a loop.
    const double before = Rms(t, n - t.Sample(0.2), n), after = Rms(t, 0, t.Sample(0.2));
    EXPECT_LT(std::fabs(Db(before) - Db(after)), 10.0) << Db(before) << " dB into " << Db(after) << " dB";
  }
}

TEST_F(GeneratedMusic, StageAndBossTracksDevelopRatherThanRepeat) {
  std::set<std::string> keys, leads;
  std::set<double> tempi;
  std::map<int, double> stageBpm, stageOnsets;
  for (const Expectation& e : kTracks) {
    if (e.kind != Kind::Stage && e.kind != Kind::LastStage && e.kind != Kind::Boss) continue;
    SCOPED_TRACE(e.name);
    const Track& t = Decoded(e.name);
    ASSERT_TRUE(t.ok);
    const double bpm = t.Tag("BPM");
    ASSERT_GT(bpm, 60.0);
    const double bar = 240 / bpm;
    if (Loops(e.kind)) {
      EXPECT_NEAR(t.Seconds(), t.Tag("BARS") * bar, 0.001) << "whole bars at its tempo";
    }
    // Not a short passage over and over: no shift of whole bars short of
    // the first repeat maps the track onto itself.
    const std::vector<float> x = Quarter(t, 0, t.size());
    const double noRepeatBefore = e.kind == Kind::Boss ? 45.0 : 60.0;
    for (int k = 1; k * bar < std::min(noRepeatBefore, t.Seconds() - bar); ++k)
      EXPECT_LT(Correlation(x, static_cast<size_t>(std::lround(k * bar * t.rate / 4)), Loops(e.kind)), 0.8)
          << "the track repeats after " << k << " bars";
    // A theme and a contrasting part: the first two different sections sound different.
    const std::vector<Section> sections = Sections(t);
    ASSERT_GE(sections.size(), 2u);
    const Section first = sections[0].name == "I" && sections.size() > 2 ? sections[1] : sections[0];
    auto other = std::find_if(sections.begin(), sections.end(), [&](const Section& s) {
      return s.name != first.name && s.name != "I" && s.name != "E";
    });
    ASSERT_NE(other, sections.end()) << "a second section";
    const size_t length = t.Sample(8 * bar);
    const std::vector<float> a = Quarter(t, t.Sample(first.bar * bar), t.Sample(first.bar * bar) + length);
    const std::vector<float> b = Quarter(t, t.Sample(other->bar * bar), t.Sample(other->bar * bar) + length);
    EXPECT_LT(Similarity(a, b), 0.75) << first.name << " and " << other->name;
    // ... while the theme, when it comes back, is recognisably itself.
    auto again = std::find_if(sections.begin(), sections.end(),
                              [&](const Section& s) { return s.name == first.name && s.bar != first.bar; });
    ASSERT_NE(again, sections.end()) << "the theme comes back";
    const std::vector<float> c = Quarter(t, t.Sample(again->bar * bar), t.Sample(again->bar * bar) + length);
    EXPECT_GT(Similarity(a, c), 0.8) << first.name << " again at bar " << again->bar;

    const int stage = std::atoi(e.name + std::strlen(e.kind == Kind::Boss ? "boss" : "stage"));
    if (e.kind != Kind::Boss) {
      keys.insert(t.tags.at("KEY"));
      leads.insert(t.tags.at("LEAD"));
      tempi.insert(bpm);
      stageBpm[stage] = bpm;
      stageOnsets[stage] = OnsetsPerSecond(t);
    } else {
      // More driving than its stage's music: faster, and busier.
      EXPECT_GT(bpm, stageBpm[stage]);
      EXPECT_GT(OnsetsPerSecond(t), stageOnsets[stage]);
    }
  }
  EXPECT_EQ(keys.size(), 7u) << "each stage in its own key";
  EXPECT_EQ(leads.size(), 7u) << "each stage with its own lead sound";
  EXPECT_EQ(tempi.size(), 7u) << "each stage at its own tempo";
}

TEST_F(GeneratedMusic, AllTracksShareOneLoudnessAndTheEffectsCarryOverIt) {
  std::ofstream report(testsupport::ArtifactPath("music_tracks.txt"));
  report << "track      seconds  RMS dBFS  peak dBFS  onsets/s  bpm     key                  sections\n";
  double quietest = 0, loudest = -1000;
  for (const Expectation& e : kTracks) {
    SCOPED_TRACE(e.name);
    const Track& t = Decoded(e.name);
    ASSERT_TRUE(t.ok);
    const double rms = Db(Rms(t, 0, t.size()));
    quietest = std::min(quietest, rms);
    loudest = std::max(loudest, rms);
    // Nothing at full scale for more than a few samples.
    int run = 0, longest = 0, peak = 0;
    for (int16_t v : t.pcm) {
      peak = std::max(peak, std::abs(static_cast<int>(v)));
      run = (v >= 32767 || v <= -32767) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    EXPECT_LE(longest, 3);
    char line[512];
    std::snprintf(line, sizeof line, "%-10s %7.2f  %8.2f  %9.2f  %8.2f  %-6s  %-20s %s\n", e.name, t.Seconds(), rms,
                  Db(peak / 32768.0), OnsetsPerSecond(t), t.tags.count("BPM") ? t.tags.at("BPM").c_str() : "",
                  t.tags.count("KEY") ? t.tags.at("KEY").c_str() : "",
                  t.tags.count("SECTIONS") ? t.tags.at("SECTIONS").c_str() : "");
    report << line;
  }
  EXPECT_LE(loudest - quietest, 3.0) << "every track within 3 dB of the others";
  // Vorbis at a modest quality keeps twenty minutes of music small.
  uintmax_t bytes = 0;
  for (const Expectation& e : kTracks) bytes += fs::file_size(DataDir() + e.name + ".ogg");
  EXPECT_LT(bytes, 8u << 20) << bytes << " bytes of music";
  report << "all music: " << bytes << " bytes\n";

  // Each effect's loudest 50 ms, at the volume the sound table plays it,
  // no more than 4 dB under the loudest music.
  report << "\neffect               volume  loudest 50 ms at its volume, dBFS\n";
  for (int id = 1; id <= 39; ++id) {
    const std::string file = SoundEffectFile(id);
    SCOPED_TRACE(file);
    const std::string wav = testsupport::ReadFile(std::string(KORVEN_BUILD_DIR) + "/" + file);
    const size_t data = wav.find("data");
    ASSERT_NE(data, std::string::npos);
    std::vector<int16_t> pcm((wav.size() - data - 8) / 2);
    std::memcpy(pcm.data(), wav.data() + data + 8, pcm.size() * 2);
    const size_t window = std::min<size_t>(pcm.size(), 44100 / 20);
    std::vector<double> sum(pcm.size() + 1, 0.0);
    for (size_t i = 0; i < pcm.size(); ++i) sum[i + 1] = sum[i] + (pcm[i] / 32768.0) * (pcm[i] / 32768.0);
    double best = 0;
    for (size_t i = 0; i + window <= pcm.size(); ++i) best = std::max(best, sum[i + window] - sum[i]);
    const double gain = platform::MixerVolumeFor(SoundEffectVolume(id)) / 128.0;
    const double heard = Db(std::sqrt(best / window) * gain);
    EXPECT_GE(heard, loudest - 4.0);
    for (int16_t v : pcm) ASSERT_LT(std::abs(static_cast<int>(v)), 32767) << "the effect clips";
    char line[128];
    std::snprintf(line, sizeof line, "%-20s %6d  %7.2f\n", file.c_str() + 5, SoundEffectVolume(id), heard);
    report << line;
  }
}
