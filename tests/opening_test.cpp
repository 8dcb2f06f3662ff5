// The logos at start-up and the opening demo at the start of every pass of
// the outer loop: run to their ends and cut short, their pictures, and the
// music that plays after them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/input.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/sprites.h"
#include "core/startup.h"
#include "frontend/screens.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/menu_script.h"
#include "tests/test_support.h"

using namespace menutest;

namespace {

class Opening : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::StartHeadless()); }
  void TearDown() override {
    Uninstall();
    platform_test::SetRasterize(true);
    ShutDown();
    flow.Restore();
  }
  // The screen run with only the frames named drawn and kept (menu_script.h).
  std::map<int, std::vector<uint32_t>> Frames(const std::function<void()>& screen,
                                              const std::map<int, std::string>& keep,
                                              const std::function<void(int)>& keys = nullptr) {
    return KeepFrames(screen, keep, keys, presented);
  }
  int presented = 0;

  testsupport::SavedFlow flow;
  testsupport::GameFolder folder;
};

// The sum of the red, green and blue of every pixel.
long long Brightness(const std::vector<uint32_t>& frame) {
  long long sum = 0;
  for (uint32_t p : frame) sum += (p >> 16 & 255) + (p >> 8 & 255) + (p & 255);
  return sum;
}

}  // namespace

TEST_F(Opening, TheLogosShowThreePicturesAndTheStripFadedInAndOutAndCannotBeSkipped) {
  const int logos[3] = {LoadGraph("data/logo/brivel.bmp"), LoadGraph("data/logo/tivo.bmp"),
                        LoadGraph("data/logo/lombe.bmp")};
  const int strip = DerivationGraph(0, 23, 410, 65, LoadedCommonSheet("data/titleback.bmp"));
  platform_test::SetKey(KeyBindings[KeyShot], true);  // SHOT held and tapped: nothing changes
  auto frames = Frames(ShowLogos,
                       {{1, ""}, {8, ""}, {40, "logo_brivel.png"}, {72, ""}, {120, "logo_tivo.png"},
                        {200, "logo_lombe.png"}, {280, "logo_title_strip.png"}, {319, ""}},
                       [](int n) { platform_test::SetKey(KeyBindings[KeyShot], n % 20 < 10); });
  EXPECT_EQ(presented, 319);

  // With the veil open (frames 16 to 64 of each picture) the picture shows as it is.
  const std::vector<uint32_t> expected[4] = {
      Drawn([&] { DrawGraph(0, 0, logos[0], TRUE); }), Drawn([&] { DrawGraph(0, 0, logos[1], TRUE); }),
      Drawn([&] { DrawGraph(0, 0, logos[2], TRUE); }), Drawn([&] { DrawGraph(119, 220, strip, TRUE); })};
  const int shown[4] = {40, 120, 200, 280};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(frames[shown[i]] == expected[i]) << "picture " << i;
  for (int i = 0; i < 4; ++i) EXPECT_NE(expected[i], expected[(i + 1) % 4]);
  // Fading: frame 1 under a veil of 240, frame 8 of 128, frame 72 of 128, 319 of 240.
  const long long full = Brightness(expected[0]);
  ASSERT_GT(full, 0);
  EXPECT_LT(Brightness(frames[1]), full / 10);
  EXPECT_NEAR(static_cast<double>(Brightness(frames[8])) / full, 0.5, 0.1);
  EXPECT_NEAR(static_cast<double>(Brightness(frames[72])) / full, 0.5, 0.1);
  EXPECT_LT(Brightness(frames[319]), Brightness(expected[3]) / 10);

  // Afterwards the sound is set up and the effects play.
  for (int id = 1; id < 40; ++id) ASSERT_GT(SoundHandles[id], 0) << "effect " << id;
  const int before = platform_test::SoundPlayCount(SoundHandles[14]);
  PlaySoundEffect(14);
  EXPECT_EQ(platform_test::SoundPlayCount(SoundHandles[14]), before + 1);
}

TEST_F(Opening, AClosedWindowEndsTheLogosAndTheDemo) {
  platform_test::CloseWindowAfterFrames(platform_test::PresentedFrames() + 10);
  Frames(ShowLogos, {});
  EXPECT_EQ(presented, 10);
  EXPECT_EQ(WindowClosed, 1);
  for (int id = 1; id < 40; ++id) ASSERT_GT(SoundHandles[id], 0) << "the sound is set up all the same";
  Frames(PlayOpeningDemo, {});
  EXPECT_EQ(presented, 0);
}

TEST_F(Opening, TheDemoPlaysItsSceneToTheTitlePicture) {
  const int chars = LoadGraph("data/demo_chr.bmp");
  const int rising = DerivationGraph(1 + 123, 1, 122, 129, chars);  // pose 1
  SeedRandom(1);
  const uint32_t randomBefore = RandomState();
  // Frame n shows t = n - 1.
  auto frames = Frames(PlayOpeningDemo, {{301, "demo_station.png"}, {701, "demo_robot.png"},
                                         {1001, "demo_escorts.png"}, {1501, "demo_small_logo.png"},
                                         {1680, "demo_title.png"}});
  EXPECT_EQ(presented, 1680) << "t = 0 to 1680, the last frame ending the demo without its frame end";
  EXPECT_EQ(StageFrame, 1680);
  EXPECT_EQ(testsupport::DrawsBetween(randomBefore, RandomState()), 20) << "one draw per puff";
  EXPECT_EQ(CurrentMusicSlot, 0);
  EXPECT_TRUE(platform_test::SoundIsPlaying(MusicHandles[0])) << "the demo's music plays on";

  for (int n : {301, 701, 1001, 1501, 1680}) ASSERT_EQ(frames[n].size(), 640u * 480u) << "frame " << n;
  // t = 700: the robot, rising on its sled, at x -122 + 701 x 320 / 1024 px:
  // its picture where nothing is drawn over it (the track starts at y 362).
  const std::vector<uint32_t> robot = Drawn([&] { DrawGraph(97, 267, rising, TRUE); });
  int opaque = 0, matching = 0;
  for (int y = 267; y < 362; ++y)
    for (int x = 97; x < 97 + 122; ++x)
      if (robot[y * 640 + x] != 0) {
        ++opaque;
        matching += frames[701][y * 640 + x] == robot[y * 640 + x];
      }
  EXPECT_GT(opaque, 2000);
  EXPECT_GT(matching, opaque * 98 / 100);

  // The demo's last frame is the title menu's picture above its texts.
  std::vector<uint32_t> menu;
  KeyScript script;
  script.Wait(1).Then([&] { menu = platform_test::LastFramePixels(); }).Tap(Escape);
  TitleScreen = 0;
  script.Install();
  RunTitleMenu();
  Uninstall();
  EXPECT_TRUE(SameRegion(frames[1680], menu, 0, 0, 640, 240));
}

TEST_F(Opening, ShotSkipsTheDemoOnlyWhenPressedAfterAReleaseAndTheMusicPlaysOnInTheMenu) {
  platform_test::SetKey(KeyBindings[KeyShot], true);  // held from the screen before
  Frames(PlayOpeningDemo, {}, [](int n) {
    if (n == 30) platform_test::SetKey(KeyBindings[KeyShot], false);
    if (n == 40) platform_test::SetKey(KeyBindings[KeyShot], true);
  });
  EXPECT_EQ(presented, 40) << "the press ends the demo in its frame, without drawing it";
  const int music = MusicHandles[0];
  EXPECT_TRUE(platform_test::SoundIsPlaying(music));

  bool playingInMenu = false;
  KeyScript script;
  script.Release(KeyZ).Wait(20).Then([&] { playingInMenu = platform_test::SoundIsPlaying(music); }).Tap(Escape);
  TitleScreen = 0;
  script.Install();
  RunTitleMenu();
  Uninstall();
  EXPECT_TRUE(playingInMenu);
  EXPECT_EQ(MusicHandles[0], music);
  EXPECT_EQ(platform_test::SoundPlayCount(music), 1) << "the menu neither stops nor restarts it";
}
