// Sound effects and music, through the real platform layer on SDL's dummy
// audio driver. The tests write short WAV and Ogg Vorbis files of their own,
// so the real decoders run. Time is the platform's virtual clock, which the
// tests move on: a 0.3 s track ends once 300 ms of it have passed, however
// busy the machine is.
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/loops.h"
#include "core/sound.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "platform/sound_internal.h"
#include "tests/hostile_files.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

void Put16(std::ofstream& out, uint16_t v) {
  out.put(static_cast<char>(v & 0xFF));
  out.put(static_cast<char>(v >> 8));
}
void Put32(std::ofstream& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

// A 16-bit mono PCM WAV file with a quiet tone.
void WriteWav(const std::string& path, double seconds) {
  const uint32_t rate = 22050;
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  Put32(out, 36 + frames * 2);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, rate);
  Put32(out, rate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, frames * 2);
  for (uint32_t i = 0; i < frames; ++i) {
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(3000 * std::sin(2 * kPi * 440 * i / rate))));
  }
  ASSERT_TRUE(out.good()) << path;
}

void WriteOggPages(std::FILE* f, ogg_stream_state* os, bool flush) {
  ogg_page page;
  while ((flush ? ogg_stream_flush(os, &page) : ogg_stream_pageout(os, &page)) != 0) {
    std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f);
    std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f);
  }
}

// A mono Ogg Vorbis file with a quiet tone, encoded with libvorbisenc.
void WriteOgg(const std::string& path, double seconds) {
  const int rate = 22050;
  vorbis_info vi;
  vorbis_info_init(&vi);
  ASSERT_EQ(vorbis_encode_init_vbr(&vi, 1, rate, 0.1f), 0);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);

  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  WriteOggPages(f, &os, true);

  auto drain = [&] {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
        ogg_stream_packetin(&os, &packet);
        WriteOggPages(f, &os, false);
      }
    }
  };
  const int total = static_cast<int>(seconds * rate);
  for (int done = 0; done < total;) {
    const int n = std::min(1024, total - done);
    float** buffer = vorbis_analysis_buffer(&vd, n);
    for (int i = 0; i < n; ++i) buffer[0][i] = 0.1f * std::sin(2 * kPi * 330 * (done + i) / rate);
    vorbis_analysis_wrote(&vd, n);
    done += n;
    drain();
  }
  vorbis_analysis_wrote(&vd, 0);
  drain();
  WriteOggPages(f, &os, true);
  std::fclose(f);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
}

// Moves the virtual clock on a millisecond at a time until the condition
// holds: the milliseconds that took, or -1 once `limit` have passed.
int AdvanceUntil(const std::function<bool()>& condition, int limit = 5000) {
  for (int ms = 0; ms <= limit; ++ms) {
    if (condition()) return ms;
    platform_test::AdvanceClock(1);
  }
  return -1;
}

// One frame of the game's pace.
void Frame() { platform_test::AdvanceClock(17); }

// Every test runs in a fresh folder of its own with a data/ folder for the
// files it writes, headless, with the game's sound state reset.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::UseHeadlessPlatform();
    fs::create_directory("data");
    for (int i = 0; i < 40; ++i) SoundHandles[i] = SoundCooldownFrames[i] = SoundCooldowns[i] = 0;
    for (int i = 0; i < 4; ++i) MusicHandles[i] = MusicSlotModes[i] = 0;
    CurrentMusicSlot = -1;
  }
  void TearDown() override { platform_test::Reset(); }

  testsupport::GameFolder folder_{false};
};

// --- the platform layer --------------------------------------------------------

TEST(SoundVolume, ScaleIsHundredthsOfADecibel) {
  struct Case {
    int volume;
    int mixer;
  };
  const Case cases[] = {
      {10000, 128}, {9000, 40}, {8700, 29}, {8000, 13},  // -20 dB: a tenth of the amplitude
      {6000, 1},    {0, 0},     {-50, 0},   {12000, 128},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::MixerVolumeFor(c.volume), c.mixer) << c.volume;
}

using SoundLayerTest = SoundTest;

TEST_F(SoundLayerTest, UnusableHandlesDoNothingAndNeverReportPlaying) {
  WriteWav("data/a.wav", 0.3);
  std::ofstream("data/broken.wav") << "RIFF this is no sound at all";
  std::ofstream("data/broken.ogg") << "OggS this is no music at all";
  ASSERT_EQ(InitSoundMem(FALSE), 0);

  EXPECT_EQ(LoadSoundMem("data/missing.wav", 3, -1), -1);
  EXPECT_EQ(LoadSoundMem("data/broken.wav", 3, -1), -1);
  ASSERT_EQ(SetCreateSoundDataType(DX_SOUNDDATATYPE_MEMPRESS), 0);
  EXPECT_EQ(LoadSoundMem("data/missing.ogg", 3, -1), -1);
  EXPECT_EQ(LoadSoundMem("data/broken.ogg", 3, -1), -1);
  ASSERT_EQ(SetCreateSoundDataType(DX_SOUNDDATATYPE_MEMNOPRESS), 0);

  const int deleted = LoadSoundMem("data/a.wav", 3, -1);
  ASSERT_GT(deleted, 0);
  ASSERT_EQ(PlaySoundMem(deleted, DX_PLAYTYPE_LOOP, TRUE), 0);
  ASSERT_EQ(CheckSoundMem(deleted), 1);
  ASSERT_EQ(DeleteSoundMem(deleted), 0);
  const int fresh = LoadSoundMem("data/a.wav", 3, -1);
  EXPECT_GT(fresh, deleted) << "handle numbers are never reused";

  for (int handle : {0, -1, deleted, fresh + 1000}) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(PlaySoundMem(handle, DX_PLAYTYPE_BACK, TRUE), -1);
    EXPECT_EQ(SetVolumeSoundMem(8000, handle), -1);
    EXPECT_EQ(StopSoundMem(handle), -1);
    EXPECT_NE(CheckSoundMem(handle), 1);
    EXPECT_EQ(DeleteSoundMem(handle), -1);
    EXPECT_FALSE(platform_test::SoundIsPlaying(handle));
  }
  // The deleted handle stopped sounding; the fresh one is untouched by all that.
  EXPECT_EQ(CheckSoundMem(fresh), 0);
}

int OpenFiles() {
  int n = 0;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) n += e.exists() ? 1 : 0;
  return n;
}

// An effect file's RIFF header is checked against its length before the
// mixer sees it: a refused file loads as a missing one would, leaves no file
// open, and is named once on standard error.
TEST_F(SoundLayerTest, EffectsWhoseHeadersDoNotFitTheFileAreRefused) {
  const std::vector<hostile::File> files = hostile::Files();
  std::string listFirst = hostile::Wav(400, 400);  // a LIST chunk of odd size before the format
  listFirst.insert(12, std::string("LIST") + std::string("\x03\0\0\0", 4) + "abc" + '\0');
  std::string shortFormat = hostile::Wav(4, 4);
  shortFormat[16] = 14;
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;  // nullptr: it loads
  };
  const Case cases[] = {
      {"the oversized WAV", files[2].bytes,
       "its sample data declares 3100000000 bytes, more than the 257 left in the file"},
      {"the truncated WAV", files[3].bytes, "its format declares 16 bytes, more than the 10 left"},
      {"the WAV that is not RIFF", files[4].bytes, "not a RIFF WAVE file"},
      {"an empty file", "", "shorter than a RIFF header (0 bytes)"},
      {"no samples", hostile::Wav(0, 0).substr(0, 36), "cut short before its samples"},
      {"a format too short", shortFormat, "its format is cut short"},
      {"a chunk larger than the file", hostile::Wav(4, 2).replace(36, 4, "JUNK"),
       "a chunk declares 4 bytes, more than the 2 left"},
      {"samples exactly as long as declared", hostile::Wav(400, 400), nullptr},
      {"other chunks first", listFirst, nullptr},
  };
  InitSoundMem(FALSE);
  const int openBefore = OpenFiles();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = "data/case" + std::to_string(n++) + ".wav";
    testsupport::WriteFile(path, c.bytes);
    testing::internal::CaptureStderr();
    const int handle = LoadSoundMem(path.c_str(), 3, -1);
    const int again = LoadSoundMem(path.c_str(), 3, -1);
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.why) {
      EXPECT_EQ(handle, -1);
      EXPECT_EQ(again, -1);
      EXPECT_EQ(said.rfind("korven: " + path + " is not loaded: ", 0), 0u) << said;
      EXPECT_NE(said.find(c.why), std::string::npos) << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "named once: " << said;
    } else {
      EXPECT_GT(handle, 0) << said;
      EXPECT_EQ(said, "");
      DeleteSoundMem(handle);
      DeleteSoundMem(again);
    }
  }
  EXPECT_EQ(OpenFiles(), openBefore) << "no file is left open";
}

TEST_F(SoundLayerTest, WavAndOggReportTheirEndAndLoopsKeepGoing) {
  WriteWav("data/short.wav", 0.2);
  WriteOgg("data/short.ogg", 0.2);
  InitSoundMem(FALSE);
  const int effect = LoadSoundMem("data/short.wav", 3, -1);
  const int loopedEffect = LoadSoundMem("data/short.wav", 3, -1);
  SetCreateSoundDataType(DX_SOUNDDATATYPE_MEMPRESS);
  const int music = LoadSoundMem("data/short.ogg", 3, -1);
  ASSERT_GT(effect, 0);
  ASSERT_GT(music, 0);

  PlaySoundMem(effect, DX_PLAYTYPE_BACK, TRUE);
  PlaySoundMem(loopedEffect, DX_PLAYTYPE_LOOP, TRUE);
  PlaySoundMem(music, DX_PLAYTYPE_BACK, TRUE);
  EXPECT_EQ(CheckSoundMem(effect), 1);
  EXPECT_EQ(CheckSoundMem(music), 1);
  // Each sounds for its length, 200 ms (the Ogg encoder may pad a little).
  int effectEnd = -1, musicEnd = -1;
  for (int ms = 0; ms <= 1000 && (effectEnd < 0 || musicEnd < 0); ++ms) {
    if (effectEnd < 0 && CheckSoundMem(effect) == 0) effectEnd = ms;
    if (musicEnd < 0 && CheckSoundMem(music) == 0) musicEnd = ms;
    platform_test::AdvanceClock(1);
  }
  EXPECT_EQ(effectEnd, 200);
  EXPECT_GE(musicEnd, 200);
  EXPECT_LE(musicEnd, 230);
  EXPECT_EQ(CheckSoundMem(loopedEffect), 1) << "a looping effect outlasts its length";

  PlaySoundMem(music, DX_PLAYTYPE_LOOP, TRUE);
  platform_test::AdvanceClock(500);
  EXPECT_EQ(CheckSoundMem(music), 1) << "looping music outlasts its length";
  EXPECT_EQ(platform_test::SoundPlayCount(music), 2);
  EXPECT_EQ(StopSoundMem(music), 0);
  EXPECT_EQ(StopSoundMem(loopedEffect), 0);
  EXPECT_EQ(CheckSoundMem(music), 0);
  EXPECT_EQ(CheckSoundMem(loopedEffect), 0);
}

TEST_F(SoundLayerTest, FourthPlayOfThreeBuffersRestartsTheOldestCopy) {
  WriteWav("data/long.wav", 1.0);
  InitSoundMem(FALSE);
  const int handle = LoadSoundMem("data/long.wav", 3, -1);
  ASSERT_GT(handle, 0);

  // Copies start at 0, 0.4 and 0.5 s, a fourth at 0.6 s. Restarting the
  // oldest leaves three copies sounding at 1.2 s, after the first copy's
  // natural end and before the second's; skipping the fourth play, or
  // restarting another copy, leaves two.
  PlaySoundMem(handle, DX_PLAYTYPE_BACK, TRUE);
  platform_test::AdvanceClock(400);
  PlaySoundMem(handle, DX_PLAYTYPE_BACK, TRUE);
  platform_test::AdvanceClock(100);
  PlaySoundMem(handle, DX_PLAYTYPE_BACK, TRUE);
  EXPECT_EQ(platform::SoundCopiesPlaying(handle), 3);
  platform_test::AdvanceClock(100);
  PlaySoundMem(handle, DX_PLAYTYPE_BACK, TRUE);
  EXPECT_EQ(platform::SoundCopiesPlaying(handle), 3) << "never more than three copies";
  platform_test::AdvanceClock(600);
  EXPECT_EQ(platform::SoundCopiesPlaying(handle), 3);
  // The restarted copy is the last to end, a second after its restart.
  EXPECT_EQ(AdvanceUntil([&] { return CheckSoundMem(handle) == 0; }), 400);
}

TEST_F(SoundLayerTest, ChannelTakenOverByAnotherHandleDoesNotCountForTheOld) {
  WriteWav("data/short.wav", 0.1);
  WriteWav("data/long.wav", 1.0);
  InitSoundMem(FALSE);
  const int first = LoadSoundMem("data/short.wav", 1, -1);
  const int second = LoadSoundMem("data/long.wav", 1, -1);
  PlaySoundMem(first, DX_PLAYTYPE_BACK, TRUE);
  ASSERT_EQ(CheckSoundMem(first), 1);
  // Not asked in between, the first handle still remembers its channel when
  // that channel, free again, goes to the second play.
  platform_test::AdvanceClock(400);
  PlaySoundMem(second, DX_PLAYTYPE_BACK, TRUE);
  EXPECT_EQ(CheckSoundMem(second), 1);
  EXPECT_EQ(CheckSoundMem(first), 0);
  EXPECT_FALSE(platform_test::SoundIsPlaying(first));
  // Stopping the old handle must not silence the channel's new owner.
  StopSoundMem(first);
  EXPECT_EQ(CheckSoundMem(second), 1);
  // Nor may deleting it.
  DeleteSoundMem(first);
  EXPECT_EQ(CheckSoundMem(second), 1);
}

TEST_F(SoundLayerTest, OneMusicTrackSoundsAtATime) {
  WriteOgg("data/a.ogg", 1.0);
  WriteOgg("data/b.ogg", 1.0);
  InitSoundMem(FALSE);
  SetCreateSoundDataType(DX_SOUNDDATATYPE_MEMPRESS);
  const int a = LoadSoundMem("data/a.ogg", 3, -1);
  const int b = LoadSoundMem("data/b.ogg", 3, -1);
  PlaySoundMem(a, DX_PLAYTYPE_LOOP, TRUE);
  PlaySoundMem(b, DX_PLAYTYPE_BACK, TRUE);
  EXPECT_EQ(CheckSoundMem(a), 0);
  EXPECT_EQ(CheckSoundMem(b), 1);
  // Stopping or deleting the track that no longer plays leaves the other alone.
  StopSoundMem(a);
  DeleteSoundMem(a);
  EXPECT_EQ(CheckSoundMem(b), 1);
  // Setting the volume of a playing track is fine too.
  EXPECT_EQ(SetVolumeSoundMem(5000, b), 0);
  EXPECT_EQ(CheckSoundMem(b), 1);
}

TEST_F(SoundLayerTest, WithoutAnAudioDeviceTheGameRunsSilent) {
  WriteWav("data/a.wav", 0.3);
  WriteOgg("data/stage1.ogg", 0.3);
  WriteOgg("data/warning.ogg", 0.3);
  WriteOgg("data/boss1.ogg", 0.3);
  platform::UseAudioDriverForTests("no-such-audio-driver");
  EXPECT_EQ(InitSoundMem(FALSE), 0);

  const int effect = LoadSoundMem("data/a.wav", 3, -1);
  EXPECT_GT(effect, 0) << "files that exist still load";
  EXPECT_EQ(LoadSoundMem("data/missing.wav", 3, -1), -1);
  testsupport::WriteFile("data/oversized.wav", hostile::Files()[2].bytes);
  EXPECT_EQ(LoadSoundMem("data/oversized.wav", 3, -1), -1) << "refused as with a device";
  EXPECT_EQ(SetVolumeSoundMem(8000, effect), 0);
  PlaySoundMem(effect, DX_PLAYTYPE_BACK, TRUE);
  EXPECT_EQ(CheckSoundMem(effect), 0);
  EXPECT_EQ(StopSoundMem(effect), 0);

  // The boss cue goes on: the silent jingle counts as ended at once.
  LoadMusicSet(1);
  EXPECT_GT(MusicHandles[0], 0);
  PlayMusicSlot(0);
  for (int frame = 0; frame < 3; ++frame) {
    PlayMusicSlot(1);
    PlayMusicSlot(2);
  }
  EXPECT_EQ(CurrentMusicSlot, 2);
  EXPECT_EQ(MusicSlotModes[1], 3);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(CheckSoundMem(MusicHandles[slot]), 0);
  EXPECT_EQ(DeleteSoundMem(effect), 0);
}

// --- sound effects ---------------------------------------------------------------

const char* const kEffectFiles[40] = {
    nullptr,
    "hit",           "bak1",         "tekitama",     "tekitama2",     "bak2",
    "bak3",          "cursol",       "jikishot_m1",  "jikishot_c3_2", "charge",
    "boss_laser",    "item_bonus",   "tekitama3",    "decide",        "maxim",
    "baku4",         "baku5",        "jikishot_s1",  "jikishot_c3",   "jikishot_s2",
    "jikishot_m2",   "jikishot_m3",  "jikishot_c2",  "jikishot_s3",   "jikishot_c1",
    "jikishot_s2_2", "power_up",     "extend",       "jikishot_m4",   "jikishot_s4",
    "jikishot_c4",   "wincrash",     "new_beam",     "new_laser",     "new_laser2",
    "new_gun",       "new_gun2",     "new_fire",     "new_mizu",
};

class SoundEffectTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    for (int id = 1; id < 40; ++id) WriteWav(std::string("data/") + kEffectFiles[id] + ".wav", 0.05);
    InitSoundMem(FALSE);
    LoadSoundEffects();
  }
};

TEST_F(SoundEffectTest, EveryEffectLoadsFromItsFile) {
  for (int id = 1; id < 40; ++id) {
    EXPECT_GT(SoundHandles[id], 0) << kEffectFiles[id];
    EXPECT_EQ(CheckSoundMem(SoundHandles[id]), 0) << kEffectFiles[id];
  }
  PlaySoundEffect(14);
  EXPECT_EQ(CheckSoundMem(SoundHandles[14]), 1);
}

TEST_F(SoundEffectTest, CooldownsLetAnEffectSoundOnceEveryFewFrames) {
  struct Case {
    int id;
    int cooldown;
  };
  const Case cases[] = {{1, 3},  {7, 3},  {39, 3}, {24, 4},  {25, 4},
                        {29, 4}, {11, 8}, {12, 8}, {34, 10}, {35, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const int handle = SoundHandles[c.id];
    const int before = platform_test::SoundPlayCount(handle);
    // Ten hits in one frame sound once.
    for (int i = 0; i < 10; ++i) PlaySoundEffect(c.id);
    EXPECT_EQ(platform_test::SoundPlayCount(handle), before + 1);
    // Called every frame, it sounds again exactly `cooldown` frames later.
    int frame = 0;
    while (platform_test::SoundPlayCount(handle) == before + 1 && frame < 20) {
      TickSoundCooldowns();
      frame += 1;
      PlaySoundEffect(c.id);
    }
    EXPECT_EQ(frame, c.cooldown);
    EXPECT_EQ(platform_test::SoundPlayCount(handle), before + 2);
  }
}

TEST_F(SoundEffectTest, IdsOutsideTheTableDoNothing) {
  for (int id : {0, -1, 40, 1000, -2147483647}) PlaySoundEffect(id);
  for (int id = 0; id < 40; ++id) EXPECT_EQ(SoundCooldowns[id], 0);
  for (int id = 1; id < 40; ++id) EXPECT_EQ(platform_test::SoundPlayCount(SoundHandles[id]), 0);
}

// --- music -----------------------------------------------------------------------

class MusicTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    InitSoundMem(FALSE);
  }
  // One frame of the boss cue: the frame loop's own step, with the cue set.
  static void BossCue(int stage) {
    Stage = stage;
    BossMusicCue = 1;
    PlayBossMusicCue();
  }
};

class BossCueTest : public MusicTest, public ::testing::WithParamInterface<int> {};

TEST_P(BossCueTest, JingleOnceThenTheLoopingBossMusic) {
  const int stage = GetParam();
  WriteOgg("data/stage" + std::to_string(stage) + ".ogg", 0.3);
  WriteOgg("data/warning.ogg", 0.3);
  WriteOgg("data/boss" + std::to_string(stage) + ".ogg", 0.3);
  LoadMusicSet(stage);
  const int stageMusic = MusicHandles[0];
  const int jingle = MusicHandles[1];
  const int boss = MusicHandles[2];
  ASSERT_GT(stageMusic, 0);
  ASSERT_GT(jingle, 0);
  ASSERT_GT(boss, 0);
  EXPECT_EQ(CurrentMusicSlot, -1);

  PlayMusicSlot(0);
  PlayMusicSlot(0);  // calling again does not restart it
  platform_test::AdvanceClock(500);
  EXPECT_EQ(CheckSoundMem(stageMusic), 1) << "the stage music loops";
  EXPECT_EQ(platform_test::SoundPlayCount(stageMusic), 1);
  // Until the cue is set, the frame loop's cue step leaves it alone.
  Stage = stage;
  BossMusicCue = 0;
  PlayBossMusicCue();
  EXPECT_EQ(CurrentMusicSlot, 0);

  // The cue's first frame cuts the stage music for the jingle.
  BossCue(stage);
  EXPECT_EQ(CheckSoundMem(stageMusic), 0);
  EXPECT_EQ(CheckSoundMem(jingle), 1);
  EXPECT_EQ(CurrentMusicSlot, 1);

  // While the jingle sounds, the cue does nothing.
  int framesWithJingle = 0;
  while (CheckSoundMem(jingle) == 1 && framesWithJingle < 200) {
    Frame();
    BossCue(stage);
    if (CurrentMusicSlot == 1) {
      framesWithJingle += 1;
      EXPECT_EQ(CheckSoundMem(boss), 0);
    }
  }
  // The first frame after the jingle starts the boss music: the 0.3 s jingle
  // sounded through 18 frames of 17 ms.
  if (CurrentMusicSlot == 1) BossCue(stage);
  EXPECT_GE(framesWithJingle, 17);
  EXPECT_LE(framesWithJingle, 19);
  EXPECT_EQ(CurrentMusicSlot, 2);
  EXPECT_EQ(MusicSlotModes[1], 3);
  EXPECT_EQ(CheckSoundMem(boss), 1);

  // From then on the cue neither restarts the boss music nor brings back the jingle.
  for (int frame = 0; frame < 30; ++frame) {
    Frame();
    BossCue(stage);
  }
  EXPECT_EQ(CheckSoundMem(boss), 1) << "the boss music loops";
  EXPECT_EQ(CheckSoundMem(jingle), 0);
  EXPECT_EQ(platform_test::SoundPlayCount(jingle), 1);
  EXPECT_EQ(platform_test::SoundPlayCount(boss), 1);
  EXPECT_EQ(platform_test::SoundPlayCount(stageMusic), 1);

  // A new set stops the boss music and brings the jingle back.
  LoadMusicSet(stage);
  EXPECT_EQ(CheckSoundMem(boss), -1);
  EXPECT_EQ(MusicSlotModes[1], 2);
  BossCue(stage);
  EXPECT_EQ(CheckSoundMem(MusicHandles[1]), 1);
}

INSTANTIATE_TEST_SUITE_P(Stages1To6, BossCueTest, ::testing::Range(1, 7));

TEST_F(MusicTest, LastStageBossMusicCutsInWithoutAJingle) {
  WriteOgg("data/stage7.ogg", 0.3);
  WriteOgg("data/warning.ogg", 0.3);
  WriteOgg("data/boss7.ogg", 0.3);
  LoadMusicSet(7);
  const int stageMusic = MusicHandles[0];
  const int boss = MusicHandles[2];

  // The stage music plays once.
  PlayMusicSlot(0);
  EXPECT_EQ(CheckSoundMem(stageMusic), 1);
  EXPECT_GE(AdvanceUntil([&] { return CheckSoundMem(stageMusic) == 0; }), 300);
  PlayMusicSlot(0);
  EXPECT_EQ(platform_test::SoundPlayCount(stageMusic), 1) << "the current slot is not restarted";

  // Replayed, it is cut by the boss music at the cue's first frame.
  LoadMusicSet(7);
  PlayMusicSlot(0);
  BossCue(7);
  EXPECT_EQ(CheckSoundMem(MusicHandles[0]), 0);
  EXPECT_EQ(CheckSoundMem(MusicHandles[2]), 1);
  EXPECT_EQ(CurrentMusicSlot, 2);
  for (int frame = 0; frame < 30; ++frame) {
    Frame();
    BossCue(7);
  }
  EXPECT_EQ(CheckSoundMem(MusicHandles[2]), 1) << "the boss music loops";
  EXPECT_EQ(platform_test::SoundPlayCount(MusicHandles[2]), 1);
  EXPECT_EQ(platform_test::SoundPlayCount(MusicHandles[1]), 0);
  EXPECT_EQ(platform_test::SoundPlayCount(boss), 0) << "the first set's boss music never played";
}

TEST_F(MusicTest, SilenceSetStopsTheBossMusicAndKeepsTheCueQuiet) {
  WriteOgg("data/stage7.ogg", 0.3);
  WriteOgg("data/boss7.ogg", 0.3);
  LoadMusicSet(7);
  PlayMusicSlot(0);
  PlayMusicSlot(2);
  const int boss = MusicHandles[2];
  ASSERT_EQ(CheckSoundMem(boss), 1);

  LoadMusicSet(11);
  EXPECT_EQ(CheckSoundMem(boss), -1) << "stopped and deleted";
  EXPECT_FALSE(platform_test::SoundIsPlaying(boss));
  EXPECT_EQ(CurrentMusicSlot, -1);
  for (int frame = 0; frame < 5; ++frame) {
    BossCue(3);
    BossCue(7);
  }
  for (int slot = 0; slot < 4; ++slot) EXPECT_NE(CheckSoundMem(MusicHandles[slot]), 1) << slot;
}

TEST_F(MusicTest, ScreenSetsPlayTheirOneTrackOnce) {
  const struct {
    int set;
    const char* file;
  } sets[] = {{0, "data/opdemo.ogg"}, {8, "data/mdemo.ogg"}, {9, "data/ending.ogg"},
              {10, "data/gameover.ogg"}};
  for (const auto& s : sets) WriteOgg(s.file, 0.2);
  for (const auto& s : sets) {
    SCOPED_TRACE(s.set);
    LoadMusicSet(s.set);
    EXPECT_EQ(MusicHandles[1], -1);
    EXPECT_EQ(MusicHandles[2], -1);
    PlayMusicSlot(0);
    EXPECT_EQ(CheckSoundMem(MusicHandles[0]), 1);
    EXPECT_GE(AdvanceUntil([&] { return CheckSoundMem(MusicHandles[0]) == 0; }), 200);
  }
  // A slot a one-track set leaves empty plays nothing but still becomes current.
  PlayMusicSlot(2);
  EXPECT_EQ(CurrentMusicSlot, 2);
  // Sets and slots outside the table are ignored.
  const int track = MusicHandles[0];
  LoadMusicSet(12);
  LoadMusicSet(-1);
  PlayMusicSlot(4);
  PlayMusicSlot(-1);
  EXPECT_EQ(MusicHandles[0], track);
  EXPECT_EQ(CurrentMusicSlot, 2);
}

}  // namespace
