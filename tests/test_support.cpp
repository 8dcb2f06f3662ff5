/*
 * Gives the tests a controlled place to run the game in: scratch folders, a headless platform, a
 * known play field, and files and pictures to compare. A listener registered at program start
 * wraps each test in a snapshot of the game's globals, so a helper such as SetUpPracticeGame can
 * write them without cleaning up after itself. Tests that need the whole program go through
 * StartHeadless, which prepares the platform before start-up runs. Behaviour tests call
 * ResetPlayField to write the stage state directly. The BMP writer and reader share one layout and
 * build on WriteFile and ReadFile.
 */
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/angles.h"
#include "core/globals.h"
#include "core/loops.h"
#include "core/random.h"
#include "core/sprites.h"
#include "core/startup.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"

namespace fs = std::filesystem;

namespace testsupport {

// The old working folder is noted before anything changes, so the destructor can return to it.
// mkdtemp overwrites the X's of the pattern in place, which is why the string is a modifiable
// local and is copied to path_ only afterwards. A failed link lands in ec and leaves the folder
// without data.
GameFolder::GameFolder(bool withData) {
  previous_ = fs::current_path().string();
  std::string pattern = (fs::temp_directory_path() / "korven-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  path_ = pattern;
  const fs::path data = fs::path(KORVEN_BUILD_DIR) / "data";
  std::error_code ec;
  if (withData && fs::exists(data)) fs::create_directory_symlink(data, fs::path(path_) / "data", ec);
  fs::current_path(path_);
}

// Steps out of the folder before deleting it. The error_code overloads keep a filesystem error
// from throwing out of a destructor. remove_all deletes the data link itself and does not follow
// it, so the build's own data folder stays.
GameFolder::~GameFolder() {
  std::error_code ec;
  fs::current_path(previous_, ec);
  fs::remove_all(path_, ec);
}

// The default member initialisers do the saving: constructing a Words copies the globals as they
// stand at that moment. A word added here also needs its line in the destructor below, or it is
// saved and not put back.
struct KeepGameWords::Words {
  int32_t difficulty = Difficulty, stage = Stage, lastStage = LastStage, gameMode = GameMode;
  int32_t gameResult = GameResult, leaveStage = LeaveStage, windowClosed = WindowClosed;
  int32_t abortGame = AbortGame, quitRequested = QuitRequested, titleScreen = TitleScreen;
  WeaponChoiceRecord weapons = WeaponChoice;
  int32_t menuRank = MenuRank, menuPower = MenuPower, menuShield = MenuShield;
  int32_t gameRank = GameRank, power = Power, shield = Shield, score = Score;
  int32_t hitCount = HitCount;
  // A built-in array cannot initialise a std::array directly, so to_array makes the copy. The
  // sizes must match the globals' own, or this does not compile.
  std::array<int32_t, 4> highScores = std::to_array(HighScores);
  std::array<int32_t, 4> stageSelectLimit = std::to_array(StageSelectLimit);
  std::array<ClearRecord, 4> clearRecords = std::to_array(ClearRecords);
  std::array<ClearRecord, 4> clearRecordsAtStart = std::to_array(ClearRecordsAtStart);
  std::array<int32_t, 7> keyBindings = std::to_array(KeyBindings);
  std::array<int32_t, 6> padBindings = std::to_array(PadBindings);
};

KeepGameWords::KeepGameWords() : saved_(std::make_unique<Words>()) {}

KeepGameWords::~KeepGameWords() {
  const Words& w = *saved_;
  Difficulty = w.difficulty;
  Stage = w.stage;
  LastStage = w.lastStage;
  GameMode = w.gameMode;
  GameResult = w.gameResult;
  LeaveStage = w.leaveStage;
  WindowClosed = w.windowClosed;
  AbortGame = w.abortGame;
  QuitRequested = w.quitRequested;
  TitleScreen = w.titleScreen;
  WeaponChoice = w.weapons;
  MenuRank = w.menuRank;
  MenuPower = w.menuPower;
  MenuShield = w.menuShield;
  GameRank = w.gameRank;
  Power = w.power;
  Shield = w.shield;
  Score = w.score;
  HitCount = w.hitCount;
  std::copy(w.highScores.begin(), w.highScores.end(), HighScores);
  std::copy(w.stageSelectLimit.begin(), w.stageSelectLimit.end(), StageSelectLimit);
  std::copy(w.clearRecords.begin(), w.clearRecords.end(), ClearRecords);
  std::copy(w.clearRecordsAtStart.begin(), w.clearRecordsAtStart.end(), ClearRecordsAtStart);
  std::copy(w.keyBindings.begin(), w.keyBindings.end(), KeyBindings);
  std::copy(w.padBindings.begin(), w.padBindings.end(), PadBindings);
}

namespace {

// The test binary also runs as one process: what a test played must not
// steer the next. Around every test the game words are kept, and after it
// the object lists are emptied, as a fresh process would find them.
class FreshGameStatePerTest : public ::testing::EmptyTestEventListener {
  // GoogleTest calls this before it constructs the test's fixture and calls OnTestEnd after
  // destroying it, so changes made by a fixture's constructor or destructor are covered too.
  void OnTestStart(const ::testing::TestInfo&) override { kept_ = std::make_unique<KeepGameWords>(); }
  void OnTestEnd(const ::testing::TestInfo&) override {
    kept_.reset();
    EmptyPlayLists(true);
    ReplayEntryList.FreeAll();
  }
  std::unique_ptr<KeepGameWords> kept_;
};

// The initialiser runs before main, so the listener is in place before the first test. GoogleTest
// takes ownership of the appended object and deletes it.
const bool FreshGameStateKept = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGameStatePerTest);
  return true;
}();

}  // namespace

void UseHeadlessPlatform() {
  platform_test::UseHeadless(true);
  platform_test::Reset();
  platform_test::UseVirtualClock(true);
  platform_test::SetRasterize(true);
  platform_test::SetMessageBoxAnswer(IDNO);
  // The stage pictures an earlier test in this process loaded died with the
  // platform's reset: the game's tables forget them, as in a new process.
  FreeStageGraphics();
  LoadedGraphicsStage = 0;
}

bool StartHeadless() {
  UseHeadlessPlatform();
  return StartUp() == 0;
}

// Of the words set here, the listener puts back only Stage, Difficulty, GameRank, Score, Power and
// Shield after a test. The others keep what the test left in them until something sets them again.
void ResetPlayField() {
  BuildTrigTables();
  SeedRandom(1);
  EmptyPlayLists(true);
  Stage = 1;
  Difficulty = 1;
  GameRank = 0;
  Score = 0;
  StageFrame = 150;
  BossStatus = 10;
  BossTimer = 5000;
  BossMusicCue = 0;
  TimelineTick = 0;
  TimelineCursor = 0;
  ScrollFraction = 0;
  ScrollPixels = 0;
  NearLayerX = 0;
  FarLayerX = 0;
  ScrollDistance = 0;  // the large objects of stages 5 to 7 act by it
  FarLayerSteps = 0;
  MidBossOver = 0;
  MidBossActive = 0;
  MidBossSeen = 0;
  MidBossCount = 0;
  RobotCount = 0;
  BigObjectCount = 0;
  BulletCancelTimer = 0;
  SceneryState = 0;
  GroundFirePoint[0] = GroundFirePoint[1] = -1000 * Px;
  ScreenFlash = 0;
  ScrollSpeed = 512;
  for (int32_t& t : BandTimers) t = 0;
  DeathTimer = 0;
  InvulnerableTimer = 0;
  Shield = 0;
  Power = 15;
  PlayFieldHalfWidth = 320;
  PlayFieldHalfHeight = 224;
  // The reset comes first so that the position, hit points and hit size below are what remains in
  // the player.
  ResetGameObject(&Player);
  Player.posX = -240 * Px;
  Player.posY = 0;
  Player.hitPoints = 3;
  Player.hitHalfWidth[0] = 6;
  Player.hitHalfHeight[0] = 6;
}

// Replays the generator from the first state and counts steps until the second appears; equal
// states give 0. The generator's own state is put back, so measuring does not disturb the draws of
// the test.
int DrawsBetween(uint32_t before, uint32_t after) {
  const uint32_t saved = RandomState();
  SetRandomState(before);
  int n = 0;
  while (RandomState() != after && n < 100000) {
    Random();
    ++n;
  }
  SetRandomState(saved);
  return n;
}

// A file that cannot be opened gives an empty string, the same as an empty file. ReadBmp relies on
// this to reject a missing picture by its size.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

void WriteBmp(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes (15 + 3) &
  // ~3 = 16.
  const int rowBytes = (width * 3 + 3) & ~3;
  const uint32_t dataSize = static_cast<uint32_t>(rowBytes * height);
  // The 54 bytes are the 14-byte file header and the 40-byte info header. Filling with zeros also
  // sets the fields not written below, among them the compression at 30, where 0 means
  // uncompressed, and the row padding.
  std::string out(54 + dataSize, '\0');
  auto put16 = [&out](size_t at, uint16_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8);
  };
  auto put32 = [&out](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, 54 + dataSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  put16(26, 1);
  put16(28, 24);
  put32(34, dataSize);
  for (int y = 0; y < height; ++y) {
    const size_t row = 54 + static_cast<size_t>(height - 1 - y) * rowBytes;  // bottom-up
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      // Blue is stored first: 0x112233 becomes the bytes 33 22 11.
      out[row + x * 3] = static_cast<char>(p & 0xFF);
      out[row + x * 3 + 1] = static_cast<char>((p >> 8) & 0xFF);
      out[row + x * 3 + 2] = static_cast<char>((p >> 16) & 0xFF);
    }
  }
  WriteFile(path, out);
}

// The pattern follows StageFrame, not the argument, so it starts over whenever StageFrame does.
int32_t WholeGamePilot(int64_t) {
  const int32_t f = StageFrame;
  int32_t flags = 0;
  // In each 200 frames, 0 to 119 fire, 120 to 189 press neither button and 190 to 199 hold the
  // charge action.
  if (f % 200 < 120) flags |= ActionShot;
  if (f % 200 >= 190) flags |= ActionCharge;
  // Four phases of 240 frames make a cycle of 960: up is pressed during frames 240 to 479, down
  // during 720 to 959. One frame in three gives 80 presses each way, so the drift balances out.
  const int32_t phase = Stage == 7 ? 0 : (f / 240) % 4;
  if (phase == 1 && f % 3 == 0) flags |= ActionUp;
  if (phase == 3 && f % 3 == 0) flags |= ActionDown;
  return flags;
}

bool ReadBmp(const std::string& path, Bmp& out) {
  const std::string data = ReadFile(path);
  if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return false;
  // Going through unsigned char matters where char is signed: a byte of 0x80 or more would
  // otherwise widen to a negative number and set the higher bits.
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(data[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(data[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(data[at + 3])) << 24;
  };
  out.width = static_cast<int>(u32(18));
  out.height = static_cast<int>(u32(22));
  out.bits = static_cast<unsigned char>(data[28]);
  // The start of the pixels is taken from the header, so a file with a longer header than
  // WriteBmp's 54 bytes is read as well.
  const uint32_t offset = u32(10);
  const int rowBytes = (out.width * 3 + 3) & ~3;
  if (out.bits != 24 || u32(30) != 0 || data.size() < offset + static_cast<size_t>(rowBytes) * out.height)
    return false;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // Undoes the bottom-up order: in a picture 3 rows high, the top row, y = 0, is the third one
    // stored.
    const size_t row = offset + static_cast<size_t>(out.height - 1 - y) * rowBytes;
    for (int x = 0; x < out.width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(data.data() + row + x * 3);
      out.pixels[static_cast<size_t>(y) * out.width + x] = p[2] << 16 | p[1] << 8 | p[0];
    }
  }
  return true;
}

std::string ArtifactPath(const std::string& name) {
  const fs::path dir = fs::path(KORVEN_BUILD_DIR) / "test-artifacts";
  std::error_code ec;
  fs::create_directories(dir, ec);
  return (dir / name).string();
}

// Every global written here is among those KeepGameWords saves. They are all set before SetUpGame
// runs, so that it starts from these choices and not from an earlier game's.
void SetUpPracticeGame(int32_t stage, int32_t lastStage, int32_t menuPower) {
  GameMode = 2;
  Stage = stage;
  LastStage = lastStage;
  MenuPower = menuPower;
  MenuShield = 0;
  MenuRank = 0;
  WeaponChoice = {0, 0, 0, 0};
  Difficulty = 1;
  SetUpGame();
}

}  // namespace testsupport
