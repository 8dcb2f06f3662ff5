#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/record_files.h"
#include "core/replay.h"
#include "core/state_hash.h"
#include "platform/PlatformTest.h"
#include "playfield/weapons.h"
#include "tests/playfield_support.h"
#include "tests/test_support.h"
#include "tools/replay/replay_check.h"

namespace fs = std::filesystem;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

std::string BufferBytes(size_t from, size_t count) {
  return std::string(reinterpret_cast<const char*>(ReplayBuffer) + from, count);
}

std::vector<std::string> EntryNames() {
  std::vector<std::string> names;
  int32_t index = 0;
  for (const ReplayEntry* e = ReplayEntryList.head; e; e = e->next, ++index) {
    EXPECT_EQ(e->index, index) << e->fileName;
    names.push_back(e->fileName);
  }
  return names;
}

class ReplayFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateRecordFolders();
    GameMode = 0;
  }
  void TearDown() override { ReplayEntryList.FreeAll(); }
  testsupport::GameFolder folder{false};
};

}  // namespace

TEST_F(ReplayFiles, TheWeaponChoiceIsRecordedAndForeignHeadersPlayAsValidOnes) {
  WeaponChoice = {1, 2, 3, 1};
  GameMode = 0;
  ReplayPosition = 32;
  SyncWeaponChoiceWithReplay();
  EXPECT_EQ(ReplayPosition, 36);
  EXPECT_EQ(BufferBytes(33, 4), std::string("\x01\x02\x03\x01", 4));

  struct Case {
    const char* header;  // bytes 33..36
    WeaponChoiceRecord expected;
  };
  const Case cases[] = {
      {"\x03\x00\x02\x01", {3, 0, 2, 1}},
      {"0000", {0, 0, 0, 0}},           // what a short file leaves: '0' is 48
      {"\x04\xff\x80\x02", {0, 0, 0, 0}},  // out of range, negative as signed bytes
      {"\x01\x01\x01\x30", {1, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    std::memcpy(ReplayBuffer + 33, c.header, 4);
    for (int mode : {1, 3}) {
      WeaponChoice = {9, 9, 9, 9};
      GameMode = mode;
      ReplayPosition = 32;
      SyncWeaponChoiceWithReplay();
      EXPECT_EQ(ReplayPosition, 36);
      EXPECT_EQ(WeaponChoice.main, c.expected.main) << "mode " << mode;
      EXPECT_EQ(WeaponChoice.sub, c.expected.sub);
      EXPECT_EQ(WeaponChoice.charge, c.expected.charge);
      EXPECT_EQ(WeaponChoice.rotation, c.expected.rotation);
    }
  }
  // Stage select neither records nor reads, but the position still moves on.
  std::memcpy(ReplayBuffer + 33, "\x01\x02\x03\x01", 4);
  WeaponChoice = {2, 2, 2, 0};
  GameMode = 2;
  ReplayPosition = 32;
  SyncWeaponChoiceWithReplay();
  EXPECT_EQ(ReplayPosition, 36);
  EXPECT_EQ(WeaponChoice.main, 2);
  EXPECT_EQ(BufferBytes(33, 4), std::string("\x01\x02\x03\x01", 4));
}

TEST_F(ReplayFiles, ASavedReplayIsTheWholeBufferUnderItsName) {
  EXPECT_EQ(ReplayFileName(1, 1, 2, 3, 1234567), "replay/normal/normal_123_001234567.rpy");
  EXPECT_EQ(ReplayFileName(3, 0, 0, 0, 99999999), "replay/insane/insane_000_099999999.rpy");
  EXPECT_EQ(ReplayFileName(4, 1, 2, 3, 0), "");
  EXPECT_EQ(ReplayFileName(-1, 1, 2, 3, 0), "");
  EXPECT_EQ(ReplayEntryPath(2, "x.rpy"), "replay/hard/x.rpy");
  EXPECT_EQ(ReplayEntryPath(7, "x.rpy"), "");

  for (int i = 0; i < ReplayBufferSize; ++i) ReplayBuffer[i] = static_cast<uint8_t>(i * 7 % 251);
  Difficulty = 2;
  WeaponChoice = {3, 1, 0, 0};
  Score = 4200;
  ASSERT_TRUE(SaveReplay());
  const std::string path = "replay/hard/hard_310_000004200.rpy";
  const std::string saved = ReadFile(path);
  ASSERT_EQ(saved.size(), static_cast<size_t>(ReplayBufferSize));
  EXPECT_EQ(saved, BufferBytes(0, ReplayBufferSize));
  EXPECT_FALSE(FileExists(path + ".tmp"));

  // Saving again under the same name replaces the file.
  ReplayBuffer[5000] ^= 0xFF;
  ASSERT_TRUE(SaveReplay());
  EXPECT_EQ(ReadFile(path), BufferBytes(0, ReplayBufferSize));
}

TEST_F(ReplayFiles, AFailedSaveSaysSoAndLeavesTheOlderFileWhole) {
  Difficulty = 1;
  WeaponChoice = {0, 1, 2, 0};
  Score = 10;
  const std::string path = ReplayFileName(1, 0, 1, 2, 10);
  WriteFile(path, "older replay");
  // Nothing can be written beside it (a folder sits where the temporary file goes).
  fs::create_directory(path + ".tmp");
  EXPECT_FALSE(SaveReplay());
  EXPECT_EQ(ReadFile(path), "older replay");

  // A difficulty whose folder is gone saves nothing, and says so.
  fs::remove_all("replay/easy");
  Difficulty = 0;
  EXPECT_FALSE(SaveReplay());
  EXPECT_FALSE(FileExists("replay/easy"));
  Difficulty = 9;
  EXPECT_FALSE(SaveReplay());
}

TEST_F(ReplayFiles, LoadingFillsWhatAFileDoesNotSupplyWithZeroCharacters) {
  std::string hundred(100, '\0');
  for (int i = 0; i < 100; ++i) hundred[i] = static_cast<char>(i + 1);
  WriteFile("replay/normal/short.rpy", hundred);
  std::memset(ReplayBuffer, 0x11, sizeof ReplayBuffer);
  ASSERT_TRUE(LoadReplayFile("replay/normal/short.rpy"));
  EXPECT_EQ(BufferBytes(0, 100), hundred);
  EXPECT_EQ(BufferBytes(100, ReplayBufferSize - 100), std::string(ReplayBufferSize - 100, '0'));

  // A missing file (or a folder) plays '0' everywhere.
  fs::create_directory("replay/normal/folder.rpy");
  for (const char* path : {"replay/normal/missing.rpy", "replay/normal/folder.rpy"}) {
    std::memset(ReplayBuffer, 0x11, sizeof ReplayBuffer);
    LoadReplayFile(path);
    EXPECT_EQ(BufferBytes(0, ReplayBufferSize), std::string(ReplayBufferSize, '0')) << path;
  }
  EXPECT_FALSE(LoadReplayFile("replay/normal/missing.rpy"));

  // A longer file gives its first 216000 bytes.
  std::string longer(ReplayBufferSize + 500, 'a');
  longer[ReplayBufferSize - 1] = 'z';
  WriteFile("option/mihon.rpy", longer);
  ASSERT_TRUE(LoadReplayFile(DemoReplayPath));
  EXPECT_EQ(ReplayBuffer[ReplayBufferSize - 1], 'z');
  EXPECT_EQ(ReplayBuffer[0], 'a');
}

TEST_F(ReplayFiles, TheListingKeepsFilesOfFourTo28CharactersEndingInRpy) {
  const std::string name28 = std::string(24, 'a') + ".rpy";
  const std::string name29 = std::string(25, 'b') + ".rpy";
  for (const std::string& name :
       {std::string("normal_123_000001000.rpy"), std::string(".rpy"), name28, name29,
        std::string("notes.txt"), std::string("old.rpy.tmp"), std::string("z.rpy")})
    WriteFile("replay/normal/" + name, "x");
  fs::create_directory("replay/normal/x.rpy");
  WriteFile("replay/hard/other.rpy", "x");

  EXPECT_EQ(ListReplayFiles(1), 4);
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{".rpy", name28, "normal_123_000001000.rpy", "z.rpy"}));
  // Each listing starts afresh, and lists only its own difficulty.
  EXPECT_EQ(ListReplayFiles(2), 1);
  EXPECT_EQ(EntryNames(), std::vector<std::string>{"other.rpy"});
  EXPECT_EQ(ListReplayFiles(0), 0);
  EXPECT_EQ(ReplayEntryList.head, nullptr);
  fs::remove_all("replay/insane");
  EXPECT_EQ(ListReplayFiles(3), 0);
  EXPECT_EQ(ListReplayFiles(4), 0);
  EXPECT_EQ(ListReplayFiles(-1), 0);
}

TEST_F(ReplayFiles, TheListingStopsAtAThousandInNameOrder) {
  std::vector<std::string> names;
  for (int i = 1199; i >= 0; --i) {
    char name[32];
    std::snprintf(name, sizeof name, "r%04d.rpy", i);
    WriteFile(std::string("replay/easy/") + name, "");
  }
  ASSERT_EQ(ListReplayFiles(0), 1000);
  const std::vector<std::string> listed = EntryNames();
  ASSERT_EQ(listed.size(), 1000u);
  EXPECT_EQ(listed.front(), "r0000.rpy");
  EXPECT_EQ(listed.back(), "r0999.rpy");
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
}

// --- whole games through the replay checker ----------------------------------

namespace {

// Runs korven-replay (a process of its own) with its output in a file.
int RunTool(const std::string& arguments, const std::string& output) {
  const std::string command = std::string(KORVEN_BUILD_DIR) + "/korven-replay " + arguments +
                              " > " + output + " 2> " + output + ".err";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ReplayGames : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(replaycheck::StartHeadlessGame(false)); }
  void TearDown() override {
    replaycheck::ShutDownGame();
    platform_test::SetRasterize(true);  // the games here run undrawn; later tests draw
  }

  // Short stages, so that a test game passes through all of them.
  static replaycheck::Options ShortStages() {
    replaycheck::Options o;
    o.stageFrames = 700;
    return o;
  }
  testsupport::GameFolder folder{true};
};

}  // namespace

TEST_F(ReplayGames, ARecordedGameSavedAndLoadedPlaysBackTheSame) {
  const replaycheck::Options options = ShortStages();
  const replaycheck::InputScript input = replaycheck::SeededRandomInput(11);
  const replaycheck::GameRun recorded = replaycheck::RecordGame(options, 123, 1, input);
  ASSERT_GE(recorded.stages.size(), 3u);
  EXPECT_EQ(recorded.stages.front().stage, 1);
  EXPECT_EQ(BufferBytes(33, 4), std::string("\x01\x02\x03\x01", 4));

  // From the 150th update of each stage on, one byte per update follows the
  // header, stage after stage: what the keys held in that frame gave.
  auto expectedByte = [](int32_t flags) {
    if ((flags & ActionUp) && (flags & ActionDown)) flags &= ~(ActionUp | ActionDown);
    if ((flags & ActionLeft) && (flags & ActionRight)) flags &= ~(ActionLeft | ActionRight);
    return flags;
  };
  int32_t position = 36;
  int64_t gameFrame = 0;
  for (const replaycheck::StageResult& stage : recorded.stages) {
    // A stage passed by the test's cut runs no update in its last frame.
    const int64_t updates = stage.frames - (stage.frames == options.stageFrames + 1 ? 1 : 0);
    for (int64_t f = 149; f < updates; ++f) {
      ++position;
      ASSERT_EQ(ReplayBuffer[position], expectedByte(input(gameFrame + f)))
          << "stage " << stage.stage << " update " << f + 1;
    }
    gameFrame += stage.frames;
  }
  EXPECT_EQ(recorded.replayPosition, position);
  const std::string recording = BufferBytes(0, static_cast<size_t>(recorded.replayPosition) + 1);

  Difficulty = 1;
  WeaponChoice = {1, 2, 3, 1};
  Score = recorded.score;
  ASSERT_TRUE(SaveReplay());
  std::memset(ReplayBuffer, 0x3F, sizeof ReplayBuffer);  // nothing survives in memory
  WeaponChoice = {0, 0, 0, 0};
  ASSERT_TRUE(LoadReplayFile(ReplayFileName(1, 1, 2, 3, recorded.score)));
  EXPECT_EQ(BufferBytes(0, recording.size()), recording);

  const replaycheck::GameRun played = replaycheck::PlayReplay(options);
  EXPECT_EQ(replaycheck::FormatRun(played), replaycheck::FormatRun(recorded));
  EXPECT_EQ(played.replayPosition, recorded.replayPosition) << "read as far as it was written";
  EXPECT_EQ(WeaponChoice.main, 1);
  EXPECT_EQ(WeaponChoice.rotation, 1);
}

// No cut: the stages end as the game ends them (today, most often a game
// over in stage 1), and the playback must follow it to the same end.
TEST_F(ReplayGames, AGameLeftToItselfPlaysBackToTheSameEnd) {
  replaycheck::Options options;
  options.difficulty = 2;
  options.maxFrames = 30000;
  for (uint32_t seed : {1u, 4u}) {
    const replaycheck::GameRun recorded =
        replaycheck::RecordGame(options, 210, 0, replaycheck::SeededRandomInput(seed));
    Difficulty = 2;
    Score = recorded.score;
    ASSERT_TRUE(SaveReplay());
    std::memset(ReplayBuffer, 0, sizeof ReplayBuffer);
    ASSERT_TRUE(LoadReplayFile(ReplayFileName(2, 2, 1, 0, recorded.score)));
    const replaycheck::GameRun played = replaycheck::PlayReplay(options);
    EXPECT_EQ(replaycheck::FormatRun(played), replaycheck::FormatRun(recorded)) << "seed " << seed;
    EXPECT_EQ(played.result, recorded.result);
  }
}

namespace {

// Everything a game set-up or a stage start must put back, as it stands at
// the start of a stage: the hashed state and the words only the drawing or
// the next stage reads.
std::vector<int64_t> StageStartState() {
  std::vector<int64_t> v = {static_cast<int64_t>(HashGameState()),
                            Stage, LastStage, GameResult, LeaveStage, ControllerStage,
                            ChargeButtonLatch, LaserBurstStep, LaserBurstKind, MoveSpeedFactor,
                            WeaponChoice.main, WeaponChoice.sub, WeaponChoice.charge,
                            WeaponChoice.rotation, FullChargeTime, ChargeAttackTime, BossCoreHp,
                            Stage7GlowAlpha, MaxShieldIconFrame, Stage7Backdrop.r,
                            Stage7Backdrop.g, Stage7Backdrop.b, Stage7Backdrop.alpha,
                            EffectPoint.x, EffectPoint.y, PlayFieldHalfWidth,
                            PlayFieldHalfHeight, ScreenFlash, SceneryFlash, FarLayerX,
                            NearLayerX, ScrollFraction, FarLayerSteps, ScrollPixels,
                            ParallaxDivisor, SpawnClockSpeed, SpawnClockFraction, TimelineCursor,
                            FarLayerY, VerticalScrollSpeed, FarLayerYFraction, NearLayerY,
                            NearLayerYSpeed, NearLayerYFraction, BossMusicCue};
  v.insert(v.end(), std::begin(BossCoreMaxHp), std::end(BossCoreMaxHp));
  v.insert(v.end(), std::begin(Stage6SceneryX), std::end(Stage6SceneryX));
  return v;
}

}  // namespace

TEST_F(ReplayGames, AReplayPlaysTheSameAfterOtherGamesInTheSameProcess) {
  replaycheck::Options options = ShortStages();
  std::vector<std::vector<int64_t>> starts;
  options.onStageStart = [&starts] { starts.push_back(StageStartState()); };
  // A game through all seven stages with the fan; played back here and in a
  // fresh process, where every stage starts from the program's own start.
  const replaycheck::GameRun recorded =
      replaycheck::RecordGame(options, 321, 0, replaycheck::SeededRandomInput(5));
  ASSERT_EQ(recorded.stages.size(), 7u);
  ASSERT_TRUE(SaveReplayFile("replay/normal/first.rpy"));
  const std::vector<std::vector<int64_t>> firstStarts = starts;

  ASSERT_TRUE(LoadReplayFile("replay/normal/first.rpy"));
  const std::vector<std::string> first = replaycheck::FormatRun(replaycheck::PlayReplay(options));
  ASSERT_EQ(RunTool("--stage-frames 700 --no-draw replay/normal/first.rpy", "fresh.txt"), 0)
      << ReadFile("fresh.txt.err");
  std::string lines;
  for (const std::string& line : first) lines += line + "\n";
  EXPECT_EQ(ReadFile("fresh.txt"), lines);

  // Other games in between, with other weapons, difficulties and input: one
  // to a game over in stage 3, one stopped in the middle of stage 4 with a
  // splash still in the water and a laser burst half-way.
  replaycheck::Options other = ShortStages();
  other.stageFrames = 900;
  other.difficulty = 3;
  const replaycheck::GameRun between =
      replaycheck::RecordGame(other, 131, 1, replaycheck::SeededRandomInput(99));
  ASSERT_FALSE(between.stages.empty());
  EXPECT_NE(replaycheck::FormatStage(between.stages.front()), first.front()) << "the hash sees the game";
  other.maxFrames = 3300;
  other.difficulty = 0;
  int32_t stoppedIn = 0, splashes = 0, burstStep = 0;
  other.onFrame = [&](int64_t frame) {
    if (frame != other.maxFrames) return;
    stoppedIn = Stage;
    splashes = playfield::CountKind(StageObjectList, 22);
    burstStep = LaserBurstStep;
  };
  replaycheck::RecordGame(other, 113, 0, replaycheck::SeededRandomInput(6));
  EXPECT_EQ(stoppedIn, 4);
  EXPECT_GT(splashes, 0);
  EXPECT_GT(burstStep, 0);

  ASSERT_TRUE(LoadReplayFile("replay/normal/first.rpy"));
  starts.clear();
  EXPECT_EQ(replaycheck::FormatRun(replaycheck::PlayReplay(options)), first);
  ASSERT_EQ(starts.size(), firstStarts.size());
  for (size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(starts[i], firstStarts[i]) << "stage start " << i;
}

TEST_F(ReplayGames, TheFrameLimitAbandonsTheGameAndShortFilesPlayAsZeros) {
  replaycheck::Options options = ShortStages();
  options.maxFrames = 1000;
  ASSERT_TRUE(LoadReplayFile("replay/normal/none.rpy") == false);
  const replaycheck::GameRun run = replaycheck::PlayReplay(options);
  EXPECT_TRUE(run.frameLimit);
  EXPECT_EQ(run.frames, 1000);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(Stage, 0);
  ASSERT_GE(run.stages.size(), 1u);
  EXPECT_EQ(run.stages.front().stage, 1);
  EXPECT_EQ(run.stages.front().frames, 701);
  EXPECT_EQ(run.stages.back().frames, 299);
}

// --- the command-line tool ------------------------------------------------------

TEST(ReplayTool, RecordsChecksAndNamesTheFirstStageThatDiffers) {
  testsupport::GameFolder folder{false};
  const std::string common = "--stage-frames 400 --no-draw ";
  // Recorded with the drawing rasterised, checked without: drawing never changes the game.
  ASSERT_EQ(RunTool("--stage-frames 400 --record --seed 4 --weapons 210 game.rpy", "recorded.txt"), 0)
      << ReadFile("recorded.txt.err");
  EXPECT_EQ(ReadFile("game.rpy").size(), static_cast<size_t>(ReplayBufferSize));
  const std::string recorded = ReadFile("recorded.txt");
  EXPECT_EQ(std::count(recorded.begin(), recorded.end(), '\n'), 8) << recorded;  // 7 stages, end
  EXPECT_EQ(recorded.rfind("stage 1 frames 401 ", 0), 0u) << recorded;
  EXPECT_NE(recorded.find("\nend cleared stages 7 "), std::string::npos) << recorded;

  EXPECT_EQ(RunTool(common + "--events --expect recorded.txt game.rpy", "played.txt"), 0)
      << ReadFile("played.txt.err");
  EXPECT_EQ(ReadFile("played.txt"), recorded) << "the landmarks go to standard error";
  // Every line of both outputs ends with its line end, the last one too.
  const std::string events = ReadFile("played.txt.err");
  EXPECT_EQ(events.rfind("event stage stage 1 frame ", 0), 0u) << events;
  EXPECT_NE(events.find("\nevent stage stage 7 frame "), std::string::npos) << events;
  EXPECT_EQ(events.back(), '\n');
  EXPECT_EQ(recorded.back(), '\n');

  // A changed stage-3 line: the check stops there and says so.
  std::string changed = recorded;
  const size_t third = changed.find("stage 3 ");
  ASSERT_NE(third, std::string::npos);
  changed.replace(changed.find(" hash ", third) + 6, 1, "z");
  WriteFile("changed.txt", changed);
  EXPECT_EQ(RunTool(common + "--expect changed.txt game.rpy", "checked.txt"), 1);
  EXPECT_NE(ReadFile("checked.txt.err").find("stage 3 differs"), std::string::npos)
      << ReadFile("checked.txt.err");
  EXPECT_EQ(ReadFile("checked.txt").find("stage 4 "), std::string::npos) << "stops at the difference";

  EXPECT_EQ(RunTool("missing.rpy", "missing.txt"), 2);
  EXPECT_EQ(RunTool("--weapons 9 --record x.rpy", "bad.txt"), 2);
}

// A recorded stage's tally ends on a SHOT press, a playback's skips by
// itself: the recording must print what the playback of its file prints, or
// --expect fails on every game that beats a boss.
TEST(ReplayTool, ARecordingThatBeatsTheStageOneBossChecksAgainstItsOwnOutput) {
  testsupport::GameFolder folder{false};
  const std::string script = std::string(KORVEN_SOURCE_DIR) + "/tests/replays/stage1_easy_000.script";
  const std::string common = "--difficulty easy --no-draw --max-frames 8000 ";
  ASSERT_EQ(RunTool(common + "--events --record --script " + script + " game.rpy", "recorded.txt"), 0)
      << ReadFile("recorded.txt.err");
  const std::string recorded = ReadFile("recorded.txt");
  ASSERT_NE(ReadFile("recorded.txt.err").find("event beaten stage 1 "), std::string::npos)
      << "the script no longer beats the stage-1 boss; search it again with\n"
         "  build/korven-bot --difficulty easy --stages 1 --script-out "
         "tests/replays/stage1_easy_000.script /tmp/stage1.rpy\n"
      << recorded;
  EXPECT_NE(recorded.find("\nstage 2 "), std::string::npos) << recorded;

  EXPECT_EQ(RunTool(common + "--expect recorded.txt game.rpy", "played.txt"), 0)
      << ReadFile("played.txt.err");
  EXPECT_EQ(ReadFile("played.txt"), recorded);
}

// The attract demo as the title menu plays it (NORMAL, ending after stage 3),
// and a replay stopped after a given stage.
TEST(ReplayTool, PlaysAFileAsTheDemoOrUpToAStage) {
  testsupport::GameFolder folder{false};
  const std::string demo = std::string(KORVEN_SOURCE_DIR) + "/tests/replays/demo/mihon";
  EXPECT_EQ(RunTool("--no-draw --demo --expect " + demo + ".txt " + demo + ".rpy", "demo.txt"), 0)
      << ReadFile("demo.txt.err");
  EXPECT_NE(ReadFile("demo.txt").find("\nend abandoned stages 3 "), std::string::npos) << ReadFile("demo.txt");

  ASSERT_EQ(RunTool("--no-draw --stages 2 " + demo + ".rpy", "two.txt"), 0) << ReadFile("two.txt.err");
  const std::vector<std::string> lines = [] {
    std::vector<std::string> v;
    std::istringstream in(ReadFile("two.txt"));
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }();
  ASSERT_EQ(lines.size(), 3u) << ReadFile("two.txt");
  EXPECT_EQ(lines[0], ReadFile(demo + ".txt").substr(0, lines[0].size())) << "the same stage 1 as the demo";
  EXPECT_EQ(lines[2].rfind("end stopped stages 2 ", 0), 0u) << lines[2];
  EXPECT_EQ(RunTool("--demo --record x.rpy", "bad.txt"), 2);
}
