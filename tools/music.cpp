// The generated music. Each track is a row of kSongs: tempo, key and mode,
// its lead and counter-melody sounds, a groove (drums and bass), and a form
// of sections, each with its chords. One composer turns a row into a lead
// melody built from motifs that follow the chords, a bass line, pads,
// arpeggios and drums; one synthesiser renders them, and the mix is brought to
// one loudness. Looping tracks are rendered on a circle (notes, echoes and
// reverb run past the end into the start), so that the loop has no seam.
#include "tools/music.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace datagen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kMusicRate;

// --- random numbers --------------------------------------------------------------

class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
    if (state_ == 0) state_ = 1;
  }
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  double Unit() { return (Next() >> 8) / 16777216.0; }  // 0..1
  double Signed() { return Unit() * 2 - 1; }

 private:
  uint32_t state_;
};

// --- oscillators -----------------------------------------------------------------

struct SineTable {
  float v[4097];
  SineTable() {
    for (int i = 0; i <= 4096; ++i) v[i] = static_cast<float>(std::sin(2 * kPi * i / 4096));
  }
};
const SineTable kSineTable;

// sin(2 pi turns), from the table.
inline double Sine(double turns) {
  const double x = (turns - std::floor(turns)) * 4096;
  const int i = std::min(static_cast<int>(x), 4095);  // a tiny negative phase rounds up to a whole turn
  return kSineTable.v[i] + (kSineTable.v[i + 1] - kSineTable.v[i]) * (x - i);
}

// Smooths the jump of a saw or pulse edge over one sample either side, so the
// high notes do not alias into whistles at this sample rate.
inline double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// A mono sample buffer. On a looping track a sound running past the end
// carries on at the start.
struct Bus {
  std::vector<float> s;
  bool wrap = false;
  void Add(long at, double v) {
    const long n = static_cast<long>(s.size());
    if (at < 0 || at >= n) {
      if (!wrap) return;
      at = ((at % n) + n) % n;
    }
    s[static_cast<size_t>(at)] += static_cast<float>(v);
  }
};

// --- instruments -----------------------------------------------------------------

enum class Wave { Sine, Triangle, Saw, Pulse, SuperSaw, Fm, Organ };

struct Patch {
  const char* name;
  Wave wave;
  double shape;                              // pulse duty, FM ratio or super-saw detune (cents)
  double attack, decay, sustain, release;    // s, s, 0..1, s
  double cutoff, sweep, sweepTime;           // low-pass Hz (0: open), Hz more at the onset, its fall (s)
  double vibrato, vibratoRate, vibratoDelay;  // semitones, Hz, s
  double fmIndex, fmTime;                    // FM depth (radians) and its fall (s)
  double gain;
};

enum PatchId {
  kPulseLead, kSawLead, kBrassLead, kBellLead, kFluteLead, kOrganLead, kSuperLead, kChoirLead,
  kReedLead, kWhistleLead, kSirenLead,
  kPluckBass, kSquareBass, kRoundBass, kSoftBass,
  kPad, kSoftPad, kArp, kStab,
  kPatchCount
};

const Patch kPatches[kPatchCount] = {
    // name, wave, shape, attack, decay, sustain, release, cutoff, sweep, sweepTime,
    // vibrato, rate, delay, fmIndex, fmTime, gain
    {"pulse", Wave::Pulse, 0.25, 0.004, 0.25, 0.75, 0.07, 5200, 2500, 0.08, 0.16, 5.5, 0.22, 0, 0, 0.27},
    {"saw", Wave::Saw, 0, 0.004, 0.30, 0.70, 0.08, 2400, 3200, 0.12, 0.14, 5.2, 0.25, 0, 0, 0.34},
    {"brass", Wave::SuperSaw, 7, 0.030, 0.40, 0.80, 0.10, 1500, 2600, 0.20, 0.12, 5.0, 0.30, 0, 0, 0.40},
    {"bell", Wave::Fm, 2.0, 0.003, 0.50, 0.35, 0.25, 0, 0, 0, 0, 0, 0, 2.4, 0.35, 0.34},
    {"flute", Wave::Triangle, 0, 0.035, 0.40, 0.85, 0.10, 3000, 0, 0, 0.22, 5.0, 0.18, 0, 0, 0.40},
    {"organ", Wave::Organ, 0, 0.006, 0.50, 0.90, 0.06, 0, 0, 0, 0.10, 6.2, 0.0, 0, 0, 0.30},
    {"supersaw", Wave::SuperSaw, 14, 0.006, 0.30, 0.80, 0.10, 3600, 2000, 0.10, 0.08, 5.5, 0.30, 0, 0, 0.32},
    {"choir", Wave::SuperSaw, 9, 0.090, 0.60, 0.85, 0.30, 1700, 500, 0.30, 0.12, 4.6, 0.20, 0, 0, 0.42},
    {"reed", Wave::Pulse, 0.5, 0.010, 0.30, 0.80, 0.07, 2600, 1800, 0.10, 0.14, 5.8, 0.25, 0, 0, 0.24},
    {"whistle", Wave::Sine, 0, 0.030, 0.50, 0.80, 0.20, 0, 0, 0, 0.20, 5.0, 0.20, 0, 0, 0.40},
    {"siren", Wave::Saw, 0, 0.004, 0.10, 0.90, 0.02, 3000, 0, 0, 0, 0, 0, 0, 0, 0.30},
    {"pluck bass", Wave::Saw, 0, 0.003, 0.18, 0.55, 0.04, 420, 1600, 0.07, 0, 0, 0, 0, 0, 0.55},
    {"square bass", Wave::Pulse, 0.5, 0.003, 0.20, 0.65, 0.04, 700, 1100, 0.09, 0, 0, 0, 0, 0, 0.34},
    {"round bass", Wave::Fm, 1.0, 0.003, 0.25, 0.60, 0.05, 0, 0, 0, 0, 0, 0, 1.3, 0.12, 0.50},
    {"soft bass", Wave::Triangle, 0, 0.010, 0.60, 0.70, 0.10, 0, 0, 0, 0, 0, 0, 0, 0, 0.66},
    {"pad", Wave::SuperSaw, 10, 0.150, 1.50, 0.80, 0.45, 1200, 0, 0, 0, 0, 0, 0, 0, 0.11},
    {"soft pad", Wave::Triangle, 0, 0.250, 2.00, 0.80, 0.80, 0, 0, 0, 0.06, 4.0, 0.5, 0, 0, 0.13},
    {"arp", Wave::Pulse, 0.3, 0.002, 0.10, 0.05, 0.05, 2200, 2600, 0.05, 0, 0, 0, 0, 0, 0.18},
    {"stab", Wave::Saw, 0, 0.002, 0.10, 0.15, 0.05, 1700, 2000, 0.05, 0, 0, 0, 0, 0, 0.10},
};

// One note: `hold` seconds from `start`, then the patch's release.
void PlayNote(Bus& bus, const Patch& p, double start, double hold, double midi, double velocity) {
  const double hz = 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
  const long first = std::lround(start * kRate);
  const long held = std::max<long>(1, std::lround(hold * kRate));
  const long release = std::max<long>(64, std::lround(p.release * kRate));
  const long total = held + release;
  const long attack = std::max<long>(44, std::lround(p.attack * kRate));  // never a click
  const double decayStep = std::exp(-1.0 / (std::max(0.01, p.decay) * kRate));
  const double sweepStep = p.sweepTime > 0 ? std::exp(-1.0 / (p.sweepTime * kRate)) : 0.0;
  const double fmStep = p.fmTime > 0 ? std::exp(-1.0 / (p.fmTime * kRate)) : 1.0;
  const double spread = std::pow(2.0, p.shape / 1200.0);
  const double amp = p.gain * velocity;
  double phase = 0, phase2 = 0.31, phase3 = 0.67, modPhase = 0;
  double above = 1.0 - p.sustain;  // the part of the envelope still decaying
  double sweep = p.sweep, fmFall = 1.0;
  double low1 = 0, low2 = 0, coef = 1;
  double env = 0, releaseFrom = 0;
  for (long i = 0; i < total; ++i) {
    if (i < held) {
      if (i < attack) {
        env = static_cast<double>(i) / attack;
      } else {
        env = p.sustain + above;
        above *= decayStep;
      }
      releaseFrom = env;
    } else {
      env = releaseFrom * static_cast<double>(total - i) / release;
    }
    double f = hz;
    if (p.vibrato > 0) {
      const double t = i / kRate;
      const double depth = p.vibrato * std::clamp((t - p.vibratoDelay) / 0.25, 0.0, 1.0);
      if (depth > 0) f *= 1.0 + depth * 0.05776 * Sine(p.vibratoRate * t);
    }
    const double dt = f / kRate;
    double v = 0;
    switch (p.wave) {
      case Wave::Sine:
        v = Sine(phase);
        break;
      case Wave::Triangle:
        v = 4 * std::fabs(phase - 0.5) - 1;
        break;
      case Wave::Saw:
        v = 2 * phase - 1 - PolyBlep(phase, dt);
        break;
      case Wave::Pulse: {
        double falling = phase - p.shape;
        if (falling < 0) falling += 1;
        v = (phase < p.shape ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(falling, dt) - (2 * p.shape - 1);
        break;
      }
      case Wave::SuperSaw: {
        const double dt2 = dt * spread, dt3 = dt / spread;
        v = (2 * phase - 1 - PolyBlep(phase, dt)) + (2 * phase2 - 1 - PolyBlep(phase2, dt2)) +
            (2 * phase3 - 1 - PolyBlep(phase3, dt3));
        v *= 0.5;
        phase2 += dt2;
        if (phase2 >= 1) phase2 -= 1;
        phase3 += dt3;
        if (phase3 >= 1) phase3 -= 1;
        break;
      }
      case Wave::Fm:
        v = Sine(phase + p.fmIndex * (0.25 + 0.75 * fmFall) / (2 * kPi) * Sine(modPhase));
        fmFall *= fmStep;
        modPhase += dt * p.shape;
        if (modPhase >= 1) modPhase -= std::floor(modPhase);
        break;
      case Wave::Organ:
        v = 0.62 * Sine(phase) + 0.30 * Sine(2 * phase) + 0.18 * Sine(3 * phase) + 0.10 * Sine(4 * phase);
        break;
    }
    phase += dt;
    if (phase >= 1) phase -= 1;
    if (p.cutoff > 0) {
      if ((i & 15) == 0) coef = 1.0 - std::exp(-2 * kPi * std::min(p.cutoff + sweep, 0.45 * kRate) / kRate);
      sweep *= sweepStep;
      low1 += coef * (v - low1);
      low2 += coef * (low1 - low2);
      v = low2;
    }
    bus.Add(first + i, v * env * amp);
  }
}

// --- drums -----------------------------------------------------------------------

enum Drum { kKick, kSnare, kHat, kOpenHat, kCrash, kTomHigh, kTomMid, kTomLow, kClap, kDrumCount };

struct DrumSound {
  double seconds;
  double toneHz, toneSweep, sweepFall, toneLevel, toneFall;  // a falling sine
  double noiseLevel, noiseFall, noiseHighPass;               // high-passed noise
  double gain;
};

const DrumSound kDrums[kDrumCount] = {
    {0.34, 46, 110, 0.030, 1.0, 0.13, 0.22, 0.004, 0, 0.95},   // kick
    {0.24, 180, 40, 0.020, 0.45, 0.04, 0.80, 0.075, 1200, 0.55},  // snare
    {0.06, 0, 0, 0, 0, 0, 1.0, 0.014, 7000, 0.20},            // closed hat
    {0.36, 0, 0, 0, 0, 0, 1.0, 0.100, 6500, 0.16},            // open hat
    {1.80, 0, 0, 0, 0, 0, 1.0, 0.500, 4000, 0.19},            // crash
    {0.40, 200, 90, 0.05, 1.0, 0.16, 0.15, 0.02, 800, 0.50},   // high tom
    {0.45, 150, 70, 0.05, 1.0, 0.18, 0.15, 0.02, 800, 0.52},   // middle tom
    {0.50, 105, 50, 0.05, 1.0, 0.20, 0.15, 0.02, 800, 0.56},   // low tom
    {0.25, 0, 0, 0, 0, 0, 1.0, 0.060, 1500, 0.45},            // clap
};

void PlayDrum(Bus& bus, Drum d, double start, double velocity, uint32_t seed) {
  const DrumSound& s = kDrums[d];
  Rng noise(seed);
  const long first = std::lround(start * kRate);
  const long n = std::lround(s.seconds * kRate);
  const double sweepStep = s.sweepFall > 0 ? std::exp(-1.0 / (s.sweepFall * kRate)) : 0.0;
  const double toneStep = s.toneFall > 0 ? std::exp(-1.0 / (s.toneFall * kRate)) : 0.0;
  const double noiseStep = std::exp(-1.0 / (s.noiseFall * kRate));
  const double hp = s.noiseHighPass > 0 ? 1.0 - std::exp(-2 * kPi * s.noiseHighPass / kRate) : 0.0;
  double phase = 0, sweep = s.toneSweep, tone = s.toneLevel, hiss = s.noiseLevel, low = 0;
  for (long i = 0; i < n; ++i) {
    double v = 0;
    if (s.toneLevel > 0) {
      phase += (s.toneHz + sweep) / kRate;
      sweep *= sweepStep;
      v += Sine(phase) * tone;
      tone *= toneStep;
    }
    const double white = noise.Signed();
    low += hp * (white - low);
    double burst = 1.0;
    if (d == kClap) {  // three quick slaps, then the tail
      const double t = i / kRate;
      burst = t < 0.03 ? (std::fmod(t, 0.01) < 0.004 ? 1.0 : 0.35) : 1.0;
    }
    v += (white - low) * hiss * burst;
    hiss *= noiseStep;
    const double edge = std::min({1.0, i / 22.0, (n - i) / (0.05 * n)});  // no click at either end
    bus.Add(first + i, v * edge * s.gain * velocity);
  }
}

// --- effects ---------------------------------------------------------------------

// A feedback echo of `x` added to it; on a circle the echoes of the end
// sound at the start.
void Echo(std::vector<float>& x, bool wrap, double delay, double feedback, double wet) {
  const size_t n = x.size(), d = static_cast<size_t>(std::lround(delay * kRate));
  if (d == 0 || d >= n) return;
  std::vector<float> e(n, 0.0f);
  for (int pass = 0; pass < (wrap ? 2 : 1); ++pass)
    for (size_t i = 0; i < n; ++i) {
      if (i < d && !wrap) continue;
      const size_t j = (i + n - d) % n;
      e[i] = static_cast<float>(wet * x[j] + feedback * e[j]);
    }
  for (size_t i = 0; i < n; ++i) x[i] += e[i];
}

// A small room: four damped combs into two all-passes. On a circle it is
// first run over the end of the track, so the start hears the end's tail.
void Reverb(const std::vector<float>& send, std::vector<float>& out, bool wrap, double level) {
  static constexpr int kCombs[4] = {557, 593, 641, 683};
  static constexpr int kPasses[2] = {277, 211};
  std::vector<float> comb[4], pass[2];
  size_t ci[4] = {}, pi[2] = {};
  double damp[4] = {};
  for (int k = 0; k < 4; ++k) comb[k].assign(kCombs[k], 0.0f);
  for (int k = 0; k < 2; ++k) pass[k].assign(kPasses[k], 0.0f);
  auto step = [&](double in) {
    double sum = 0;
    for (int k = 0; k < 4; ++k) {
      const double y = comb[k][ci[k]];
      damp[k] = y * 0.72 + damp[k] * 0.28;
      comb[k][ci[k]] = static_cast<float>(in + damp[k] * 0.80);
      if (++ci[k] == comb[k].size()) ci[k] = 0;
      sum += y;
    }
    double v = sum * 0.25;
    for (int k = 0; k < 2; ++k) {
      const double b = pass[k][pi[k]];
      pass[k][pi[k]] = static_cast<float>(v + b * 0.5);
      if (++pi[k] == pass[k].size()) pi[k] = 0;
      v = b - v;
    }
    return v;
  };
  const size_t n = send.size();
  if (wrap) {
    const size_t warm = std::min(n, static_cast<size_t>(5 * kRate));
    for (size_t i = n - warm; i < n; ++i) step(send[i]);
  }
  for (size_t i = 0; i < n; ++i) out[i] += static_cast<float>(level * step(send[i]));
}

// --- harmony ---------------------------------------------------------------------

enum class Mode { Major, Minor, Dorian, Mixolydian, Phrygian, HarmonicMinor, Lydian };

const int kScales[7][7] = {
    {0, 2, 4, 5, 7, 9, 11}, {0, 2, 3, 5, 7, 8, 10}, {0, 2, 3, 5, 7, 9, 10}, {0, 2, 4, 5, 7, 9, 10},
    {0, 1, 3, 5, 7, 8, 10}, {0, 2, 3, 5, 7, 8, 11}, {0, 2, 4, 6, 7, 9, 11},
};
const char* const kModeNames[7] = {"major", "minor", "dorian", "mixolydian", "phrygian", "harmonic minor", "lydian"};
const char* const kNoteNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

struct Chord {
  double beat = 0, beats = 4;  // start (from the section's start) and length
  int root = 0;                // semitones above the tonic
  int tones[4] = {};           // semitones above the tonic
  int count = 3;
  bool scale[12] = {};         // pitch classes a melody may use over it
};

inline int PitchClass(int semitones) { return ((semitones % 12) + 12) % 12; }

// A Roman numeral in the song's mode: the degree gives the root, the case the
// third (upper major, lower minor); "b" or "#" before it moves the root, "o"
// after it makes it diminished and "7" adds the seventh.
Chord ParseNumeral(const std::string& token, Mode mode) {
  size_t at = 0;
  int shift = 0;
  if (at < token.size() && (token[at] == 'b' || token[at] == '#')) shift = token[at++] == 'b' ? -1 : 1;
  size_t end = at;
  while (end < token.size() && std::strchr("IViv", token[end])) ++end;
  std::string numeral = token.substr(at, end - at);
  const bool upper = !numeral.empty() && std::isupper(static_cast<unsigned char>(numeral[0]));
  for (char& c : numeral) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const char* const kNumerals[7] = {"I", "II", "III", "IV", "V", "VI", "VII"};
  int degree = 0;
  for (int k = 0; k < 7; ++k)
    if (numeral == kNumerals[k]) degree = k;
  const std::string suffix = token.substr(end);
  const bool diminished = suffix.find('o') != std::string::npos;
  const bool seventh = suffix.find('7') != std::string::npos;
  Chord c;
  const int* scale = kScales[static_cast<int>(mode)];
  c.root = scale[degree] + shift;
  c.tones[0] = c.root;
  c.tones[1] = c.root + (upper && !diminished ? 4 : 3);
  c.tones[2] = c.root + (diminished ? 6 : 7);
  c.count = 3;
  if (seventh) c.tones[c.count++] = c.root + 10;
  // The melody keeps to the mode, except where the chord alters it: a
  // borrowed tone replaces its neighbours in the scale.
  for (int k = 0; k < 7; ++k) c.scale[scale[k]] = true;
  for (int k = 0; k < c.count; ++k) {
    const int pc = PitchClass(c.tones[k]);
    if (c.scale[pc]) continue;
    bool tone[12] = {};
    for (int j = 0; j < c.count; ++j) tone[PitchClass(c.tones[j])] = true;
    if (!tone[PitchClass(pc + 1)]) c.scale[PitchClass(pc + 1)] = false;
    if (!tone[PitchClass(pc - 1)]) c.scale[PitchClass(pc - 1)] = false;
    c.scale[pc] = true;
  }
  return c;
}

// One chord a bar, "IV.V" for two in one bar, "~" to hold the last chord a bar more.
std::vector<Chord> ParseChords(const char* text, Mode mode) {
  std::vector<Chord> chords;
  double beat = 0;
  const std::string all(text);
  size_t at = 0;
  while (at < all.size()) {
    while (at < all.size() && all[at] == ' ') ++at;
    size_t end = all.find(' ', at);
    if (end == std::string::npos) end = all.size();
    const std::string bar = all.substr(at, end - at);
    at = end;
    if (bar.empty()) continue;
    if (bar == "~") {
      if (!chords.empty()) chords.back().beats += 4;
      beat += 4;
      continue;
    }
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t dot; (dot = bar.find('.', from)) != std::string::npos; from = dot + 1)
      parts.push_back(bar.substr(from, dot - from));
    parts.push_back(bar.substr(from));
    for (const std::string& part : parts) {
      Chord c = ParseNumeral(part, mode);
      c.beat = beat;
      c.beats = 4.0 / parts.size();
      beat += c.beats;
      chords.push_back(c);
    }
  }
  return chords;
}

const Chord& ChordAt(const std::vector<Chord>& chords, double beat) {
  for (const Chord& c : chords)
    if (beat < c.beat + c.beats - 1e-9) return c;
  return chords.back();
}

bool IsChordTone(const Chord& c, int rel) {
  for (int k = 0; k < c.count; ++k)
    if (PitchClass(c.tones[k]) == PitchClass(rel)) return true;
  return false;
}

// The chord tone nearest `rel` (semitones above the tonic), below on a tie.
int NearestChordTone(const Chord& c, int rel) {
  for (int d = 0; d < 12; ++d) {
    if (IsChordTone(c, rel - d)) return rel - d;
    if (IsChordTone(c, rel + d)) return rel + d;
  }
  return rel;
}

// `steps` notes up (or down) the chord's scale from `rel`.
int ScaleStep(const Chord& c, int rel, int steps) {
  const int dir = steps > 0 ? 1 : -1;
  for (int k = 0; k < std::abs(steps); ++k) {
    rel += dir;
    while (!c.scale[PitchClass(rel)]) rel += dir;
  }
  return rel;
}

// --- songs -----------------------------------------------------------------------

enum class Groove { Straight, FourFloor, Drive, Gallop, Breakbeat, Halftime, March, Epic, Ballad, Still, Alarm };
enum class Role { Intro, Theme, Contrast, Bridge, Finale, Alarm };

struct SectionSpec {
  char name;
  Role role;
  const char* chords;
};

struct Song {
  const char* file;
  const char* title;
  double bpm;
  int tonic;  // MIDI note of the key, in the lead's octave
  Mode mode;
  PatchId lead, counter, bass;
  Groove groove;
  SectionSpec sections[5];
  const char* form;  // section names in the order they play
  bool loops;        // the whole track repeats; otherwise it plays once and rings out
  double tail;       // seconds of ring after the last bar
};

// The scene tracks keep the scenes' own time: at the game's paced 58.8
// frames a second, the intermission's scenes of 600, 400, 900 and 1300
// frames are 6, 4, 9 and 13 bars at 141.18 beats a minute, and the ending's
// 5100 frames are 34 bars at 94.12.
const Song kSongs[] = {
    {"data/opdemo.ogg", "Opening", 128, 62, Mode::Major, kBrassLead, kPulseLead, kPluckBass, Groove::Straight,
     {{'I', Role::Intro, "I IV vi V"}, {'A', Role::Theme, "I V vi IV I V IV V"}, {'E', Role::Finale, "IV V I ~"}},
     "IAE", false, 1.0},
    {"data/stage1.ogg", "Stage 1", 138, 64, Mode::Minor, kPulseLead, kSawLead, kPluckBass, Groove::Straight,
     {{'A', Role::Theme, "i VI III VII i VI iv V"},
      {'B', Role::Contrast, "VI VII i i VI VII V V"},
      {'C', Role::Bridge, "iv v VI VII iv v VI V"}},
     "AABACB", true, 0},
    {"data/stage2.ogg", "Stage 2", 128, 57, Mode::Dorian, kSawLead, kBellLead, kRoundBass, Groove::FourFloor,
     {{'A', Role::Theme, "i IV i IV III VII IV VII"},
      {'B', Role::Contrast, "III VII IV i III VII IV V"},
      {'C', Role::Bridge, "v ii v ii IV IV VII VII"}},
     "ABABCB", true, 0},
    {"data/stage3.ogg", "Stage 3", 146, 62, Mode::Mixolydian, kBrassLead, kReedLead, kSquareBass, Groove::Breakbeat,
     {{'A', Role::Theme, "I I VII IV I I VII V"},
      {'B', Role::Contrast, "vi IV I VII vi IV VII V"},
      {'C', Role::Bridge, "ii v ii v IV IV VII VII"}},
     "AABACAB", true, 0},
    {"data/stage4.ogg", "Stage 4", 120, 66, Mode::Minor, kBellLead, kFluteLead, kRoundBass, Groove::Halftime,
     {{'A', Role::Theme, "i iv VII III VI iv V V"},
      {'B', Role::Contrast, "VI III VII i VI III iv V"},
      {'C', Role::Bridge, "i VI i VI iv VII V V"}},
     "AABACB", true, 0},
    {"data/stage5.ogg", "Stage 5", 132, 60, Mode::HarmonicMinor, kOrganLead, kReedLead, kPluckBass, Groove::March,
     {{'A', Role::Theme, "i iv i V i VI iio V"},
      {'B', Role::Contrast, "VI iv V i VI iv V V"},
      {'C', Role::Bridge, "iv i V i iv VI V V"}},
     "AABACB", true, 0},
    {"data/stage6.ogg", "Stage 6", 152, 59, Mode::Phrygian, kSuperLead, kPulseLead, kPluckBass, Groove::Drive,
     {{'A', Role::Theme, "i II i vii VI vii II II"},
      {'B', Role::Contrast, "iv III II i iv III II II"},
      {'C', Role::Bridge, "VI vii i i VI vii II II"}},
     "AABACAB", true, 0},
    // The last stage's music plays once, until the final boss's music takes over.
    {"data/stage7.ogg", "Stage 7", 112, 63, Mode::Minor, kChoirLead, kBrassLead, kRoundBass, Groove::Epic,
     {{'I', Role::Intro, "i VI"},
      {'A', Role::Theme, "i VII VI VII i VII VI V"},
      {'B', Role::Contrast, "VI VII III VI iv V i i"},
      {'E', Role::Finale, "iv V i ~"}},
     "IAABAE", false, 1.5},
    {"data/warning.ogg", "Warning", 120, 57, Mode::Minor, kSirenLead, kSirenLead, kSquareBass, Groove::Alarm,
     {{'W', Role::Alarm, "i ~"}}, "W", false, 0},
    {"data/boss1.ogg", "Boss 1", 164, 59, Mode::Minor, kSawLead, kPulseLead, kPluckBass, Groove::Drive,
     {{'A', Role::Theme, "i i VI VII i i iv V"},
      {'B', Role::Contrast, "VI VII i i VI VII V V"},
      {'C', Role::Bridge, "iv iv i i VI VII V V"}},
     "AABAC", true, 0},
    {"data/boss2.ogg", "Boss 2", 170, 62, Mode::Minor, kReedLead, kSuperLead, kSquareBass, Groove::Gallop,
     {{'A', Role::Theme, "i VII VI V i VII VI V"},
      {'B', Role::Contrast, "iv V i VI iv V i V"},
      {'C', Role::Bridge, "VI VI VII VII i i V V"}},
     "AABAC", true, 0},
    {"data/boss3.ogg", "Boss 3", 160, 61, Mode::HarmonicMinor, kBrassLead, kSawLead, kRoundBass, Groove::Drive,
     {{'A', Role::Theme, "i iv V i VI iv V V"},
      {'B', Role::Contrast, "iv V VI i iv V i V"},
      {'C', Role::Bridge, "VI VI V V iv iv V V"}},
     "AABAC", true, 0},
    {"data/boss4.ogg", "Boss 4", 156, 65, Mode::Minor, kSuperLead, kBellLead, kPluckBass, Groove::Breakbeat,
     {{'A', Role::Theme, "i VI III VII i VI VII VII"},
      {'B', Role::Contrast, "iv VI VII i iv VI VII V"},
      {'C', Role::Bridge, "VI VII i i VI VII V V"}},
     "AABAC", true, 0},
    {"data/boss5.ogg", "Boss 5", 168, 67, Mode::HarmonicMinor, kPulseLead, kOrganLead, kSquareBass, Groove::Gallop,
     {{'A', Role::Theme, "i i VI V i i iv V"},
      {'B', Role::Contrast, "VI iv i V VI iv V V"},
      {'C', Role::Bridge, "iv V i VI iio V i V"}},
     "AABAC", true, 0},
    {"data/boss6.ogg", "Boss 6", 176, 64, Mode::Phrygian, kSawLead, kSuperLead, kPluckBass, Groove::Gallop,
     {{'A', Role::Theme, "i II i vii i II VI II"},
      {'B', Role::Contrast, "iv III II i iv III II II"},
      {'C', Role::Bridge, "VI vii i i VI vii II II"}},
     "AABACA", true, 0},
    {"data/boss7.ogg", "Boss 7", 150, 60, Mode::HarmonicMinor, kChoirLead, kSuperLead, kRoundBass, Groove::Epic,
     {{'A', Role::Theme, "i VI iv V i VI iio V"},
      {'B', Role::Contrast, "VI bVII III VI iv V i V"},
      {'C', Role::Bridge, "iv iv i i VI VI V V"}},
     "AABACA", true, 0},
    {"data/mdemo.ogg", "Intermission", 141.18, 65, Mode::Major, kFluteLead, kBellLead, kRoundBass, Groove::March,
     {{'I', Role::Intro, "I IV I IV vi V"},
      {'B', Role::Contrast, "vi IV I V"},
      {'A', Role::Theme, "I V vi IV I V ii V V"},
      {'D', Role::Theme, "IV V iii vi ii V I V"},
      {'E', Role::Finale, "IV V I ~ ~"}},
     "IBADE", false, 1.0},
    {"data/ending.ogg", "Ending", 94.12, 60, Mode::Major, kFluteLead, kBellLead, kSoftBass, Groove::Ballad,
     {{'I', Role::Intro, "I IV"},
      {'A', Role::Theme, "I V vi iii IV I IV V"},
      {'B', Role::Contrast, "vi IV I V vi IV ii V"},
      {'E', Role::Finale, "IV V iii vi ii V I ~"}},
     "IABAE", false, 1.0},
    {"data/gameover.ogg", "Game Over", 80, 57, Mode::Minor, kWhistleLead, kWhistleLead, kSoftBass, Groove::Still,
     {{'E', Role::Finale, "iv.V i"}}, "E", false, 1.0},
};
constexpr int kSongCount = static_cast<int>(sizeof(kSongs) / sizeof(kSongs[0]));

// --- grooves ---------------------------------------------------------------------

// Patterns are one bar of sixteenths. Drums: 'x' a hit, '.' none.
// Bass: 'R' the root, 'O' its octave, 'F' the fifth, 'T' the third, '-' holds,
// '.' rests. Melody cells: 'x' a note, '-' holds it, '.' rests.
struct GrooveData {
  const char* kick;
  const char* snare;
  const char* hat;
  const char* openHat;
  const char* bass;     // theme
  const char* bassAlt;  // contrast
  int cells;            // melody rhythms: 0 even, 1 driving, 2 slow, 3 march
  bool arpInTheme;
  bool stabs;
};

const GrooveData kGrooves[] = {
    // Straight
    {"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "................", "R-R-R-R-R-R-O-R-",
     "R-O-R-O-R-O-R-O-", 0, false, false},
    // FourFloor
    {"x...x...x...x...", "....x.......x...", "x...x...x...x...", "..x...x...x...x.", "..R-..R-..R-..O-",
     "R.RO.RR.R.RO.RR.", 0, true, false},
    // Drive
    {"x.x...x.x.x...x.", "....x.......x...", "xxxxxxxxxxxxxxxx", "................", "R-R-O-R-R-R-O-R-",
     "RRO-RRO-RRO-RRO-", 1, true, true},
    // Gallop
    {"x.xxx...x.xxx...", "....x.......x...", "x.x.x.x.x.x.x.x.", "................", "R-RRR-RRR-RRR-RR",
     "R-R-O-R-R-R-O-F-", 1, false, true},
    // Breakbeat
    {"x.x.......xx....", "....x..x.x..x..x", "x.x.x.x.x.x.x.x.", "..............x.", "R--R--R---R-O-R-",
     "R-.RR-.RR-.RF-O-", 0, true, false},
    // Halftime
    {"x.....x...x.....", "........x.......", "xxxxxxxxxxxxxxxx", "................", "R-----R---R---F-",
     "R-.R..R-R-.R..O-", 2, true, false},
    // March
    {"x.......x.......", "....x..x....x.xx", "x.x.x.x.x.x.x.x.", "................", "R---F---R---F---",
     "R-F-R-F-R-F-O-F-", 3, false, false},
    // Epic
    {"x..x..x...x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "................", "R-R-R-R-R-R-R-R-",
     "R--R--R-R--R--F-", 0, false, true},
    // Ballad
    {"x.........x.....", "....x.......x...", "x...x...x...x...", "................", "R-------F---R---",
     "R-----R-F-------", 2, true, false},
    // Still
    {"................", "................", "................", "................", "R---------------",
     "R---------------", 2, false, false},
    // Alarm (its own composition)
    {"................", "................", "................", "................", "R-R-R-R-R-R-R-R-",
     "R-R-R-R-R-R-R-R-", 1, false, false},
};

const char* const kEvenCells[] = {
    "x-x-x---x-x-x---", "x--x--x-x---x---", "x---x-x-x-x-x---", "x-x-x-x-x---x---",
    "x--x--x---x-x-x-", "x-------x-x-x-x-", "x---x---x--x--x-", "x-x---x-x-x-x-x-",
};
const char* const kDrivingCells[] = {
    "x-xxx-x-x-xxx-x-", "xxx-x-x-xxx-x-x-", "x-x-xxx-x-x-x-xx", "x-xx-xx-x-xx-x-x",
    "x-x-x---x-x-x---", "x--x--x-x-x-x-x-", "x-x-x-x-xxx-x---", "x---xxx-x---xxx-",
};
const char* const kSlowCells[] = {
    "x-------x---x---", "x-----x-x-------", "x---x---x-------", "x-----x---x-x---",
    "x-------x-x-x---", "x---x-x-x-------",
};
const char* const kMarchCells[] = {
    "x--xx---x--xx---", "x-x-x-x-x-------", "x--xx--xx-------", "x---x--xx---x---",
    "x--xx-x-x-x-x---", "x-x-x--xx-------",
};
const char* const kCadenceCells[] = {"x-x-x-----------", "x---x---x-------", "x-x-x-x-x-------", "x--x--x---------"};
const char* const kSlowCadenceCells[] = {"x---x-----------", "x-------x-------", "x---------------"};

struct CellSet {
  const char* const* cells;
  int count;
};

CellSet MelodyCells(int set) {
  switch (set) {
    case 1: return {kDrivingCells, 8};
    case 2: return {kSlowCells, 6};
    case 3: return {kMarchCells, 6};
    default: return {kEvenCells, 8};
  }
}

struct Onset {
  int step, length;  // sixteenths
};

std::vector<Onset> ReadCell(const char* cell) {
  std::vector<Onset> out;
  for (int s = 0; s < 16; ++s) {
    if (cell[s] != 'x') continue;
    int len = 1;
    while (s + len < 16 && cell[s + len] == '-') ++len;
    out.push_back({s, len});
  }
  return out;
}

// --- composing -------------------------------------------------------------------

struct Note {
  double beat, beats;  // from the section's start
  int pitch;           // semitones above the tonic
  double velocity;
};

struct Motif {
  const char* cell;
  std::vector<int> steps;  // scale steps from the previous note, one per onset
};

Motif MakeMotif(const char* cell, Rng& rng) {
  Motif m{cell, {}};
  const size_t notes = ReadCell(cell).size();
  int sum = 0;
  for (size_t k = 0; k < notes; ++k) {
    if (k == 0) {
      m.steps.push_back(0);
      continue;
    }
    static constexpr int kSteps[16] = {1, 1, 1, 1, 1, -1, -1, -1, -1, -1, 2, 2, -2, -2, 0, 3};
    int step = kSteps[rng.Below(16)];
    if (step == 3 && rng.Below(2)) step = -3;
    if (std::abs(sum + step) > 5) step = -step;
    sum += step;
    m.steps.push_back(step);
  }
  return m;
}

// The melody of one section: motifs placed on a phrase plan and fitted to
// each bar's chord (the anchor note on a chord tone, strong beats on chord
// tones), rising to the middle of each eight bars and falling to the cadence.
std::vector<Note> ComposeMelody(const std::vector<Chord>& chords, int bars, Role role, const Song& song,
                                uint32_t seed) {
  Rng rng(seed);
  const bool slow = role == Role::Bridge || (role == Role::Finale && song.groove == Groove::Still);
  const CellSet set = MelodyCells(slow ? 2 : kGrooves[static_cast<int>(song.groove)].cells);
  const bool slowCadence = slow || set.cells == kSlowCells;
  Motif motifs[4];
  int last = -1;
  for (Motif& m : motifs) {
    int pick = rng.Below(set.count);
    if (pick == last) pick = (pick + 1) % set.count;
    last = pick;
    m = MakeMotif(set.cells[pick], rng);
  }
  const char* cadence =
      slowCadence ? kSlowCadenceCells[rng.Below(3)] : kCadenceCells[rng.Below(4)];
  static constexpr int kPlan[8] = {0, 1, 0, 2, 0, 1, 3, -1};       // -1: the cadence
  static constexpr int kArch[8] = {-2, 0, 2, 0, 3, 5, 2, -1};       // the phrase's rise and fall
  const int centre = role == Role::Contrast ? 9 : role == Role::Bridge ? 5 : 7;
  const int low = centre - 10, high = centre + 10;
  // A finale ends on its last chord, held: the melody stops a chord earlier
  // and then holds the key note.
  const double heldFrom = role == Role::Finale ? chords.back().beat : bars * 4.0;
  const int melodyBars = static_cast<int>(std::ceil(heldFrom / 4.0 - 1e-9));
  std::vector<Note> notes;
  int prev = centre;
  for (int b = 0; b < melodyBars; ++b) {
    const bool cadenceBar = role != Role::Finale && (b == bars - 1 || (b % 8 == 7));
    const char* cell = cadenceBar ? cadence : motifs[kPlan[b % 8] < 0 ? 3 : kPlan[b % 8]].cell;
    const Motif* motif = cadenceBar ? nullptr : &motifs[kPlan[b % 8] < 0 ? 3 : kPlan[b % 8]];
    const std::vector<Onset> onsets = ReadCell(cell);
    const Chord& barChord = ChordAt(chords, b * 4.0);
    const int target = centre + kArch[b % 8];
    int pitch = NearestChordTone(barChord, (prev + target) / 2);
    // A cadence walks down (or up) by step onto the chord's root.
    const Chord& endChord = ChordAt(chords, b * 4.0 + onsets.back().step / 4.0);
    int goal = endChord.root;
    while (goal < prev - 6) goal += 12;
    while (goal > prev + 6) goal -= 12;
    const int approach = rng.Below(3) == 0 ? -1 : 1;
    for (size_t k = 0; k < onsets.size(); ++k) {
      const double beat = b * 4.0 + onsets[k].step / 4.0;
      if (beat >= heldFrom - 1e-9) break;
      const Chord& c = ChordAt(chords, beat);
      if (cadenceBar) {
        pitch = ScaleStep(c, goal, 0);
        const int left = static_cast<int>(onsets.size() - 1 - k);
        if (left > 0) pitch = ScaleStep(c, goal, approach * left);
        if (left == 0) pitch = goal;
      } else if (k > 0) {
        int next = ScaleStep(c, pitch, motif->steps[k]);
        if (next > high || next < low) next = ScaleStep(c, pitch, -motif->steps[k]);
        pitch = next;
      }
      // Beats one and three land on the chord, moving on the way the motif
      // goes; a cadence keeps its passing notes.
      const bool strong = onsets[k].step % 8 == 0 && onsets[k].length >= 2;
      if (strong && !cadenceBar && !IsChordTone(c, pitch)) {
        const int dir = k > 0 && motif->steps[k] < 0 ? -1 : 1;
        while (!IsChordTone(c, pitch)) pitch += dir;
      }
      double velocity = onsets[k].step == 0 ? 1.0 : onsets[k].step % 4 == 0 ? 0.9 : 0.8;
      velocity += 0.04 * rng.Signed();
      notes.push_back({beat, onsets[k].length / 4.0, pitch, velocity});
      prev = pitch;
    }
  }
  if (role == Role::Finale) {
    int home = 0;
    while (home < prev - 6) home += 12;
    while (home > prev + 6) home -= 12;
    notes.push_back({heldFrom, bars * 4.0 - heldFrom, home, 1.0});
  }
  return notes;
}

// Three voices of a chord, each as close as it can to where it was.
std::array<int, 3> VoiceChord(const Chord& c, const std::array<int, 3>& from) {
  std::array<int, 3> best = from;
  int bestMove = 1 << 30;
  for (int inversion = 0; inversion < 3; ++inversion)
    for (int octave = -24; octave <= 24; octave += 12) {
      std::array<int, 3> v;
      for (int k = 0; k < 3; ++k) {
        v[k] = c.tones[(inversion + k) % 3] + octave + (inversion + k >= 3 ? 12 : 0);
      }
      if (v[0] < -14 || v[2] > 8) continue;  // below the lead, around the key note
      int move = 0;
      for (int k = 0; k < 3; ++k) move += std::abs(v[k] - from[k]);
      if (move < bestMove) {
        bestMove = move;
        best = v;
      }
    }
  return best;
}

struct Placed {
  const SectionSpec* spec;
  int occurrence;      // how many times this section played before
  double beat;         // start in the track
  int bars;
  std::vector<Chord> chords;  // from the section's start
  bool fill;           // a drum fill leads into what follows
};

// Everything a section renders into.
struct Mix {
  const Song& song;
  double beatSeconds;
  Bus lead, bass, pad, arp, drums;
  uint32_t seed;
  std::array<int, 3> voicing{-5, -1, 2};
  int arpIndex = 0;

  double Seconds(double beat) const { return beat * beatSeconds; }
  int Midi(int rel) const { return song.tonic + rel; }
  void Hit(Drum d, double beat, double velocity) {
    seed = seed * 1103515245u + 12345u;
    PlayDrum(drums, d, Seconds(beat), velocity, seed);
  }
};

// The bass plays its roots from A1 up to G#2, whatever the key.
int BassRel(const Song& song, const Chord& c) {
  const int midi = 33 + PitchClass(song.tonic + c.root - 33);
  return midi - song.tonic;
}

void PlayBassBar(Mix& m, const Placed& sec, int bar, const char* pattern, const Chord* nextRoot) {
  const Patch& patch = kPatches[m.song.bass];
  int onsets = 0;
  for (int s = 0; s < 16; ++s) onsets += std::strchr("ROFT", pattern[s]) ? 1 : 0;
  int lastOnset = -1;
  for (int s = 0; s < 16; ++s)
    if (std::strchr("ROFT", pattern[s])) lastOnset = s;
  for (int s = 0; s < 16; ++s) {
    const char what = pattern[s];
    if (!std::strchr("ROFT", what)) continue;
    int len = 1;
    while (s + len < 16 && pattern[s + len] == '-') ++len;
    const double beat = bar * 4 + s / 4.0;
    const Chord& c = ChordAt(sec.chords, beat);
    const int root = BassRel(m.song, c);
    int pitch = root;
    if (what == 'O') pitch = root + 12;
    if (what == 'F') pitch = root + (c.tones[2] - c.tones[0]);
    if (what == 'T') pitch = root + (c.tones[1] - c.tones[0]);
    // A busy line walks into a new root from a semitone away.
    if (s == lastOnset && s >= 12 && onsets >= 6 && nextRoot && PitchClass(nextRoot->root) != PitchClass(c.root)) {
      const int next = BassRel(m.song, *nextRoot);
      pitch = next > root ? next - 1 : next + 1;
    }
    const double velocity = (s % 4 == 0 ? 1.0 : 0.85);
    PlayNote(m.bass, patch, m.Seconds(sec.beat + beat), m.Seconds(len / 4.0) * 0.85, m.Midi(pitch), velocity);
  }
}

void PlayPad(Mix& m, const Placed& sec, PatchId patch) {
  for (const Chord& c : sec.chords) {
    m.voicing = VoiceChord(c, m.voicing);
    for (int v : m.voicing)
      PlayNote(m.pad, kPatches[patch], m.Seconds(sec.beat + c.beat), m.Seconds(c.beats) + 0.02, m.Midi(v), 1.0);
  }
}

void PlayArp(Mix& m, const Placed& sec, int stepsPerBeat, double fromBeat) {
  static constexpr int kOrder[10] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};
  const double step = 1.0 / stepsPerBeat;
  std::array<int, 3> voicing = m.voicing;
  for (double beat = 0; beat < sec.bars * 4 - 1e-9; beat += step) {
    if (beat < fromBeat) continue;
    const Chord& c = ChordAt(sec.chords, beat);
    voicing = VoiceChord(c, voicing);
    const int k = kOrder[m.arpIndex++ % 10];
    const int pitch = voicing[k % 3] + 12 + (k >= 3 ? 12 : 0);
    const double velocity = std::fmod(beat, 1.0) < 1e-9 ? 1.0 : 0.75;
    PlayNote(m.arp, kPatches[kArp], m.Seconds(sec.beat + beat), m.Seconds(step) * 0.6, m.Midi(pitch) - 12,
             velocity);
  }
}

void PlayStabs(Mix& m, const Placed& sec) {
  for (int bar = 0; bar < sec.bars; ++bar)
    for (int s = 2; s < 16; s += 4) {
      const double beat = bar * 4 + s / 4.0;
      const Chord& c = ChordAt(sec.chords, beat);
      const std::array<int, 3> v = VoiceChord(c, m.voicing);
      for (int p : v)
        PlayNote(m.pad, kPatches[kStab], m.Seconds(sec.beat + beat), m.Seconds(0.25), m.Midi(p) + 12, 1.0);
    }
}

void PlayMelody(Mix& m, const Placed& sec, const std::vector<Note>& notes, PatchId patch, double gain, int shift) {
  for (const Note& n : notes) {
    const double legato = n.beats >= 1 ? 0.95 : 0.85;
    PlayNote(m.lead, kPatches[patch], m.Seconds(sec.beat + n.beat), m.Seconds(n.beats) * legato,
             m.Midi(n.pitch + shift), n.velocity * gain);
  }
}

// A second voice a third below the melody, on the longer notes.
void PlayHarmony(Mix& m, const Placed& sec, const std::vector<Note>& notes, PatchId patch) {
  for (const Note& n : notes) {
    if (n.beats < 0.5) continue;
    const Chord& c = ChordAt(sec.chords, n.beat);
    const int pitch = ScaleStep(c, n.pitch, -2);
    PlayNote(m.lead, kPatches[patch], m.Seconds(sec.beat + n.beat), m.Seconds(n.beats) * 0.9, m.Midi(pitch),
             0.45 * n.velocity);
  }
}

void PlayDrumBar(Mix& m, const Placed& sec, int bar, Role role, bool fill, int fillKind) {
  const GrooveData& g = kGrooves[static_cast<int>(m.song.groove)];
  const char* kick = g.kick;
  const char* snare = g.snare;
  const char* hat = g.hat;
  const char* open = g.openHat;
  if (role == Role::Bridge) {
    kick = "x.........x.....";
    snare = "........x.......";
  }
  // The contrasting part lightens the kick to the beats and opens the hats
  // on the off-beats.
  const bool contrast = role == Role::Contrast && m.song.groove != Groove::Ballad;
  if (contrast) open = "..x...x...x...x.";
  const double at = sec.beat + bar * 4;
  const bool sixteenths = std::strlen(hat) == 16 && hat[1] == 'x';
  for (int s = 0; s < 16; ++s) {
    const double beat = at + s / 4.0;
    if (fill && s >= 12) {
      // The last beat of the section: snare or toms into the next downbeat.
      static const Drum kToms[4][4] = {{kSnare, kSnare, kSnare, kSnare},
                                       {kTomHigh, kTomHigh, kTomMid, kTomLow},
                                       {kSnare, kTomHigh, kTomMid, kTomLow},
                                       {kSnare, kSnare, kTomMid, kTomLow}};
      m.Hit(kToms[fillKind & 3][s - 12], beat, 0.6 + 0.1 * (s - 12));
      if (s == 12) m.Hit(kKick, beat, 0.9);
      continue;
    }
    if (kick[s] == 'x' && (!contrast || s % 4 == 0 || s == 10))
      m.Hit(kKick, beat, s % 8 == 0 ? 1.0 : s % 4 == 0 ? 0.85 : 0.65);
    if (snare[s] == 'x') m.Hit(m.song.groove == Groove::Ballad ? kClap : kSnare, beat, s % 4 == 0 ? 1.0 : 0.55);
    if (hat[s] == 'x') {
      const double accent = s % 4 == 0 ? 1.0 : s % 2 == 0 ? 0.7 : 0.45;
      m.Hit(kHat, beat, sixteenths ? accent : (s % 4 == 0 ? 1.0 : 0.7));
    }
    if (open[s] == 'x') m.Hit(kOpenHat, beat, hat[s] == 'x' ? 0.7 : 0.9);
  }
  if (m.song.groove == Groove::Epic && !fill && bar % 2 == 1) {
    m.Hit(kTomMid, at + 3.5, 0.7);
    m.Hit(kTomLow, at + 3.75, 0.8);
  }
}

void PlaySection(Mix& m, const Placed& sec, const std::vector<Note>& melody) {
  const Song& song = m.song;
  const GrooveData& g = kGrooves[static_cast<int>(song.groove)];
  const Role role = sec.spec->role;
  const bool drums = song.groove != Groove::Still;
  Rng rng(m.seed ^ (static_cast<uint32_t>(sec.beat) * 2246822519u));
  const PatchId pad = song.groove == Groove::Ballad || song.groove == Groove::Still ? kSoftPad : kPad;
  const double lastBeat = sec.bars * 4.0;
  switch (role) {
    case Role::Intro: {
      PlayPad(m, sec, pad);
      PlayArp(m, sec, 2, 0);
      for (int bar = 0; bar < sec.bars; ++bar) {
        const Chord* next = bar + 1 < sec.bars ? &ChordAt(sec.chords, (bar + 1) * 4.0) : nullptr;
        if (bar >= sec.bars / 2) PlayBassBar(m, sec, bar, "R-------F-------", next);
        if (!drums) continue;
        if (bar >= sec.bars / 2)
          for (int s = 0; s < 16; s += 2) m.Hit(kHat, sec.beat + bar * 4 + s / 4.0, s % 4 == 0 ? 0.8 : 0.5);
        if (bar == sec.bars - 1 && song.groove != Groove::Ballad)  // a snare build into the theme
          for (int s = 0; s < 16; ++s) m.Hit(kSnare, sec.beat + bar * 4 + s / 4.0, 0.2 + 0.05 * s);
      }
      break;
    }
    case Role::Theme:
    case Role::Contrast:
    case Role::Bridge:
    case Role::Finale: {
      const PatchId lead = role == Role::Contrast ? song.counter : song.lead;
      const bool finale = role == Role::Finale;
      const double heldFrom = finale ? sec.chords.back().beat : lastBeat;
      PlayMelody(m, sec, melody, lead, 1.0, 0);
      if (role == Role::Theme && sec.occurrence >= 1) PlayHarmony(m, sec, melody, song.counter);
      // Pads and bass over every chord; a finale holds its last chord.
      for (const Chord& c : sec.chords) {
        m.voicing = VoiceChord(c, m.voicing);
        const bool held = finale && c.beat >= heldFrom - 1e-9;
        for (int v : m.voicing)
          PlayNote(m.pad, kPatches[pad], m.Seconds(sec.beat + c.beat),
                   m.Seconds(c.beats) + (held ? -kPatches[pad].release * 0.5 : 0.02), m.Midi(v), held ? 1.2 : 1.0);
        if (held) {
          const int root = BassRel(m.song, c);
          PlayNote(m.bass, kPatches[song.bass], m.Seconds(sec.beat + c.beat), m.Seconds(c.beats) * 0.8,
                   m.Midi(root), 1.0);
          PlayNote(m.pad, kPatches[pad], m.Seconds(sec.beat + c.beat), m.Seconds(c.beats) * 0.8,
                   m.Midi(c.tones[0] + 12), 1.0);
        }
      }
      const char* bass = role == Role::Contrast ? g.bassAlt : role == Role::Bridge ? "R-------R-----F-" : g.bass;
      const int heldBar = static_cast<int>(heldFrom / 4 + 1e-9);
      for (int bar = 0; bar < sec.bars && bar < heldBar; ++bar) {
        const Chord* next = &ChordAt(sec.chords, std::min((bar + 1) * 4.0, lastBeat - 0.01));
        PlayBassBar(m, sec, bar, bass, next);
      }
      const bool arp = role == Role::Contrast || (role == Role::Theme && (g.arpInTheme || sec.occurrence >= 2));
      if (arp) PlayArp(m, sec, role == Role::Contrast && g.cells != 2 ? 4 : 2, 0);
      if (g.stabs && role == Role::Theme && sec.occurrence >= 1) PlayStabs(m, sec);
      if (!drums) break;
      if (role != Role::Intro) m.Hit(kCrash, sec.beat, 1.0);
      const int fillKind = rng.Below(4);
      for (int bar = 0; bar < heldBar; ++bar)
        PlayDrumBar(m, sec, bar, role, bar == heldBar - 1 && (sec.fill || finale), fillKind);
      if (finale) {
        m.Hit(kCrash, sec.beat + heldFrom, 1.0);
        m.Hit(kKick, sec.beat + heldFrom, 1.0);
      }
      break;
    }
    case Role::Alarm: {
      // Two tones a tritone apart over a pedal and a rising snare roll; the
      // last beat is one hit of the chord.
      const double hitBeat = lastBeat - 1;
      for (double b = 0; b < hitBeat - 1e-9; b += 0.5) {
        const int tone = (static_cast<int>(b * 2) % 2 == 0) ? 12 : 6;
        PlayNote(m.lead, kPatches[kSirenLead], m.Seconds(sec.beat + b), m.Seconds(0.45), m.Midi(tone), 1.0);
        PlayNote(m.bass, kPatches[song.bass], m.Seconds(sec.beat + b), m.Seconds(0.4), m.Midi(-24), 1.0);
      }
      for (double b = 0; b < hitBeat - 1e-9; b += 0.25) m.Hit(kSnare, sec.beat + b, 0.25 + 0.7 * b / hitBeat);
      for (double b = 0; b < hitBeat - 1e-9; b += 1) m.Hit(kKick, sec.beat + b, 0.9);
      const Chord& c = sec.chords.front();
      for (int k = 0; k < 3; ++k)
        PlayNote(m.pad, kPatches[kStab], m.Seconds(sec.beat + hitBeat), m.Seconds(0.4), m.Midi(c.tones[k]), 2.0);
      PlayNote(m.bass, kPatches[song.bass], m.Seconds(sec.beat + hitBeat), m.Seconds(0.5), m.Midi(-24), 1.2);
      m.Hit(kKick, sec.beat + hitBeat, 1.0);
      m.Hit(kClap, sec.beat + hitBeat, 1.0);
      break;
    }
  }
}

// Brings the mix to the common loudness; a smooth curve above half scale
// keeps the rare peaks off full scale (no state, so a loop stays seamless).
void Master(std::vector<float>& x, bool loops) {
  constexpr double kTarget = 0.089;  // -21 dB of full scale, RMS over the track
  constexpr double kKnee = 0.5, kCeiling = 0.9;
  double mean = 0;
  for (float v : x) mean += v;
  mean /= std::max<size_t>(1, x.size());
  for (float& v : x) v -= static_cast<float>(mean);
  auto shape = [&](double v) {
    const double a = std::fabs(v);
    if (a <= kKnee) return v;
    const double s = kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
    return v < 0 ? -s : s;
  };
  auto rmsWith = [&](double gain) {
    double sum = 0;
    for (float v : x) {
      const double y = shape(v * gain);
      sum += y * y;
    }
    return std::sqrt(sum / std::max<size_t>(1, x.size()));
  };
  double gain = 1;
  for (int k = 0; k < 3; ++k) {
    const double r = rmsWith(gain);
    if (r <= 0) break;
    gain *= kTarget / r;
  }
  for (float& v : x) v = static_cast<float>(shape(v * gain));
  if (!loops) {
    // A track played once starts and ends at rest.
    const size_t in = std::min(x.size(), static_cast<size_t>(0.005 * kRate));
    for (size_t i = 0; i < in; ++i) x[i] *= static_cast<float>(i) / in;
    const size_t out = std::min(x.size(), static_cast<size_t>(0.25 * kRate));
    for (size_t i = 0; i < out; ++i) x[x.size() - 1 - i] *= static_cast<float>(i) / out;
  }
}

std::string Format(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

}  // namespace

int MusicTrackCount() { return kSongCount; }

MusicTrack ComposeMusicTrack(int index) {
  const Song& song = kSongs[std::clamp(index, 0, kSongCount - 1)];
  // The form, section by section.
  std::vector<Placed> plan;
  double beat = 0;
  int seen[128] = {};
  for (const char* f = song.form; *f; ++f) {
    const SectionSpec* spec = nullptr;
    for (const SectionSpec& s : song.sections)
      if (s.name == *f) spec = &s;
    if (!spec) continue;
    Placed p{spec, seen[static_cast<unsigned char>(*f)]++, beat, 0, ParseChords(spec->chords, song.mode), false};
    const double beats = p.chords.back().beat + p.chords.back().beats;
    p.bars = static_cast<int>(std::lround(beats / 4));
    beat += p.bars * 4;
    plan.push_back(std::move(p));
  }
  for (size_t k = 0; k < plan.size(); ++k) {
    const bool lastOne = k + 1 == plan.size();
    plan[k].fill = lastOne ? song.loops : plan[k + 1].spec->role != Role::Intro;
  }
  const double beatSeconds = 60.0 / song.bpm;
  const size_t samples = static_cast<size_t>(std::lround((beat * beatSeconds + song.tail) * kRate));
  Mix m{song, beatSeconds, {}, {}, {}, {}, {}, static_cast<uint32_t>(index + 1) * 40503u};
  for (Bus* b : {&m.lead, &m.bass, &m.pad, &m.arp, &m.drums}) {
    b->s.assign(samples, 0.0f);
    b->wrap = song.loops;
  }
  // Each section's melody is composed once; a section that comes back plays it again.
  std::vector<Note> melodies[128];
  bool composed[128] = {};
  for (const Placed& p : plan) {
    const unsigned char name = static_cast<unsigned char>(p.spec->name);
    if (!composed[name]) {
      melodies[name] = ComposeMelody(p.chords, p.bars, p.spec->role, song, static_cast<uint32_t>(index) * 977u + name);
      composed[name] = true;
    }
    PlaySection(m, p, melodies[name]);
  }
  // Effects: an echo on the lead, and a room for the lead, pads and arpeggio.
  Echo(m.lead.s, song.loops, beatSeconds * 0.75, 0.32, 0.22);
  std::vector<float> mix(samples, 0.0f), send(samples, 0.0f);
  for (size_t i = 0; i < samples; ++i) {
    mix[i] = m.lead.s[i] + m.bass.s[i] + m.pad.s[i] + m.arp.s[i] + m.drums.s[i];
    send[i] = 0.35f * m.lead.s[i] + 0.5f * m.pad.s[i] + 0.35f * m.arp.s[i] + 0.08f * m.drums.s[i];
  }
  Reverb(send, mix, song.loops, 0.45);
  Master(mix, song.loops);

  MusicTrack track;
  track.file = song.file;
  track.samples = std::move(mix);
  std::string sections;
  for (const Placed& p : plan) {
    if (!sections.empty()) sections += ' ';
    sections += p.spec->name;
    sections += ':' + std::to_string(static_cast<int>(p.beat / 4));
  }
  track.tags = {
      {"TITLE", song.title},
      {"ARTIST", "korven-datagen"},
      {"BPM", Format("%.2f", song.bpm)},
      {"KEY", std::string(kNoteNames[PitchClass(song.tonic)]) + " " + kModeNames[static_cast<int>(song.mode)]},
      {"LEAD", kPatches[song.lead].name},
      {"SECTIONS", sections},
      {"BARS", std::to_string(static_cast<int>(beat / 4))},
  };
  // Where a track that plays once strikes its last chord.
  for (const Placed& p : plan)
    if (p.spec->role == Role::Finale)
      track.tags.push_back({"CADENCE", Format("%.3f", (p.beat + p.chords.back().beat) * beatSeconds)});
  return track;
}

}  // namespace datagen
