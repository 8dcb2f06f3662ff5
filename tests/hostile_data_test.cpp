// The game started headless on a data folder of the build's files with the
// hostile ones put in their place: it reaches its title menu at once and
// names each refused file once on standard error.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "core/globals.h"
#include "core/startup.h"
#include "frontend/screens.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/hostile_files.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// data/ as links to the build's files, but for the ones replaced.
void InstallData(const std::vector<hostile::File>& replaced) {
  std::set<std::string> names;
  for (const hostile::File& f : replaced) names.insert(fs::path(f.installAs).filename().string());
  fs::create_directory("data");
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(KORVEN_BUILD_DIR) / "data")) {
    const std::string name = e.path().filename().string();
    if (!names.count(name)) fs::create_symlink(e.path(), fs::path("data") / name);
  }
  for (const hostile::File& f : replaced) testsupport::WriteFile(f.installAs, f.bytes);
}

}  // namespace

TEST(HostileData, TheGameReachesItsTitleMenuAndNamesEachRefusedFileOnce) {
  if (!testsupport::FileExists(std::string(KORVEN_BUILD_DIR) + "/data/jiki.bmp"))
    GTEST_SKIP() << "the build made no data folder";
  testsupport::GameFolder folder(false);
  const std::vector<hostile::File> files = hostile::Files();
  InstallData(files);
  testsupport::UseHeadlessPlatform();

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point menuShown{};
  int menuFrames = 0, lit = 0;
  testing::internal::CaptureStderr();
  ASSERT_EQ(StartUp(), 0);
  const int before = platform_test::PresentedFrames();
  platform_test::SetFrameHook([&](int presented) {
    const int frame = presented - before;
    menuFrames = frame;
    if (frame == 1) menuShown = Clock::now();
    if (frame == 20) {
      for (uint32_t p : platform_test::LastFramePixels()) lit += p != 0;
      platform_test::SaveLastFramePng(testsupport::ArtifactPath("hostile_data_title_menu.png"));
    }
    if (frame == 30) platform_test::SetKey(KEY_INPUT_ESCAPE, true);
    if (frame > 600) platform_test::CloseWindowNow();  // a safety net only
  });
  TitleScreen = 0;
  RunTitleMenu();
  platform_test::SetFrameHook(nullptr);
  platform_test::ReleaseAll();
  ShutDown();
  const std::string said = testing::internal::GetCapturedStderr();

  EXPECT_EQ(menuFrames, 30) << "Escape on the menu's 30th frame ends the program";
  EXPECT_EQ(AbortGame, 1);
  const double seconds = std::chrono::duration<double>(menuShown - start).count();
  EXPECT_LT(seconds, 5.0) << "the title menu took " << seconds << " s";
  EXPECT_GT(lit, 2000) << "the menu draws without its background";

  // One line per refused file, naming it; nothing else.
  std::istringstream lines(said);
  std::string line;
  std::multiset<std::string> named;
  while (std::getline(lines, line)) {
    if (line.rfind("korven: ", 0) != 0) continue;
    bool known = false;
    for (const hostile::File& f : files)
      if (line.rfind(std::string("korven: ") + f.installAs + " is not loaded: ", 0) == 0) {
        named.insert(f.installAs);
        known = true;
      }
    EXPECT_TRUE(known) << line;
  }
  for (const hostile::File& f : files) EXPECT_EQ(named.count(f.installAs), 1u) << f.installAs << "\n" << said;
}
