// The ending: its scenes scroll in one after another, the closing panels stop
// the scroll, the closing picture fades in late; SHOT held from the last
// stage skips nothing, a fresh press ends it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/sound.h"
#include "core/startup.h"
#include "frontend/cutscenes.h"
#include "frontend/screens.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/cutscene_support.h"
#include "tests/menu_script.h"
#include "tests/test_support.h"

using namespace menutest;
using namespace cutscenetest;

namespace {

class Ending : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartHeadless());
    savedScroll = ScrollSpeed;
  }
  void TearDown() override {
    FreeEndingPictures(pictures);
    Uninstall();
    platform_test::SetRasterize(true);
    ShutDown();
    ScrollSpeed = savedScroll;
    flow.Restore();
  }

  EndingPictures pictures;
  int32_t savedScroll = 0;
  testsupport::SavedFlow flow;
  testsupport::GameFolder folder;
};

using Key = std::pair<int, int>;  // an actor by kind and param: one of each per ending

}  // namespace

TEST_F(Ending, TheScenesScrollInTheClosingPanelsStopThemAndTheClosingPictureFadesInLate) {
  platform_test::SetKey(KeyBindings[KeyShot], true);  // held from the last stage, all through

  // A first pass, undrawn, watching the actors frame by frame.
  std::map<Key, int> arrived;     // the frame each actor was first seen
  std::map<Key, int32_t> lastX;   // where each was last seen
  std::map<Key, int> left;        // the frame in which each was first missing
  int stopped = -1;               // the first frame with the scroll at 0
  std::vector<ActorView> atStop;
  bool movedAfterStop = false;
  int observed = 0;
  std::map<int, std::vector<ActorView>> views;
  {
    SceneWatch watch([&](CutsceneId id, int t, const CutsceneActorList* list, const CutsceneActorList* none) {
      EXPECT_EQ(id, CutsceneId::Ending);
      EXPECT_EQ(none, nullptr);
      ++observed;
      const std::vector<ActorView> v = View(list);
      std::set<Key> present;
      for (const ActorView& a : v) {
        const Key k{a.kind, a.param};
        present.insert(k);
        if (!arrived.count(k)) arrived[k] = t;
        lastX[k] = a.posX;
      }
      for (const auto& [k, x] : lastX)
        if (!present.count(k) && !left.count(k)) {
          left[k] = t;
          // It left in the walk that carried it from its last place.
          EXPECT_GT(x, -878 * Px) << "kind " << k.first << " param " << k.second;
          EXPECT_LE(x - 1536, -878 * Px) << "kind " << k.first << " param " << k.second;
        }
      if (ScrollSpeed == 0 && stopped < 0) {
        stopped = t;
        atStop = v;
      } else if (stopped >= 0) {
        if (v.size() != atStop.size()) movedAfterStop = true;
        for (size_t i = 0; i < v.size() && i < atStop.size(); ++i)
          movedAfterStop |= v[i].posX != atStop[i].posX || v[i].y != atStop[i].y;
      }
      if (t == 1000) views[t] = v;
    });
    int presented = 0;
    KeepFrames(PlayEnding, {}, nullptr, presented);
    EXPECT_EQ(presented, 5101) << "t = 0 to 5100";
    EXPECT_EQ(observed, 5101);
  }
  EXPECT_EQ(CurrentMusicSlot, 0);
  EXPECT_EQ(platform_test::SoundPlayCount(MusicHandles[0]), 1) << "the ending's music, started at its entry";

  // Scenes 1 to 15 bring their framed picture with its caption, in order,
  // scene 16 the three closing panels; the first comes at once.
  const int kindOf[16] = {0, 15, 17, 16, 17, 16, 16, 16, 17, 16, 18, 15, 17, 17, 18, 17};
  int previous = -1;
  for (int c = 1; c <= 15; ++c) {
    const Key panel{kindOf[c], c}, caption{20, c};
    ASSERT_TRUE(arrived.count(panel)) << "scene " << c;
    ASSERT_TRUE(arrived.count(caption)) << "scene " << c;
    EXPECT_EQ(arrived[caption], arrived[panel] + 1) << "brought by the panel's first update";
    EXPECT_GT(arrived[panel], previous) << "scene " << c;
    previous = arrived[panel];
  }
  EXPECT_EQ(arrived[Key(15, 1)], 0);
  for (int param : {16, 17, 18}) {
    ASSERT_TRUE(arrived.count({19, param}));
    EXPECT_NEAR(arrived[Key(19, param)], 4369, 10) << "6553 px of scroll at 1.5 px a frame";
  }
  EXPECT_EQ(arrived.size(), 33u) << "nothing after the closing panels";
  // The closing panels stop the scroll once in place; nothing moves or leaves after.
  ASSERT_GT(stopped, 0);
  EXPECT_NEAR(stopped - arrived[Key(19, 16)], 301, 1);
  EXPECT_LE(atStop[atStop.size() - 3].posX, -132 * Px);
  EXPECT_FALSE(movedAfterStop);
  for (const auto& [k, t] : left) EXPECT_LT(t, stopped) << "kind " << k.first << " param " << k.second;
  EXPECT_EQ(left.size(), 33u - atStop.size());
  EXPECT_GT(left.size(), 10u);

  // A second pass, drawing the frames to look at (frame n shows t = n - 1).
  const int t0 = stopped;
  const std::map<int, std::string> keep = {{1, ""},
                                           {1001, "ending_scroll.png"},
                                           {t0 + 1, ""},
                                           {t0 + 21, "ending_panels.png"},
                                           {t0 + 80, ""},
                                           {t0 + 101, ""},
                                           {5051, "ending_closing.png"},
                                           {5091, ""},
                                           {5101, ""}};
  int presented = 0;
  auto frames = KeepFrames(PlayEnding, keep, nullptr, presented);
  ASSERT_EQ(presented, 5101);
  LoadEndingPictures(pictures);

  EXPECT_TRUE(BlackRegion(frames[1], 0, 0, 640, 480)) << "t = 0 is covered";
  // Mid-scroll: each picture on the screen in its frame, with its caption.
  int checked = 0;
  for (const ActorView& a : views[1000]) {
    if (a.x < 0 || a.x > 640 - 190) continue;
    if (a.kind >= 15 && a.kind <= 18) {
      const std::vector<uint32_t> image = Drawn([&] { DrawGraph(a.x + 17, a.y + 16, pictures.images[a.param], TRUE); });
      EXPECT_GT(Shown(frames[1001], image, 0, 0, 640, 480), 0.99) << "image " << a.param;
      ++checked;
    } else if (a.kind == 20) {
      const std::vector<uint32_t> caption = Drawn([&] { DrawGraph(a.x, a.y, pictures.captions[a.param], TRUE); });
      EXPECT_GT(Shown(frames[1001], caption, 0, 0, 640, 480), 0.99) << "caption " << a.param;
      ++checked;
    }
  }
  EXPECT_GE(checked, 2);
  // The closing panels in place, one above the other, with their texts.
  const ActorView* closing = &atStop[atStop.size() - 3];
  for (int i = 0; i < 3; ++i) {
    const ActorView& a = closing[i];
    EXPECT_EQ(a.kind, 19);
    const std::vector<uint32_t> panel = Drawn([&] {
      DrawGraph(a.x, a.y, pictures.frames[19], TRUE);
      DrawGraph(a.x, a.y, pictures.captions[a.param], TRUE);
    });
    EXPECT_GT(Shown(frames[t0 + 21], panel, 0, 0, 640, 480), 0.99) << "panel " << a.param;
  }
  // The closing picture: nothing of it for 80 frames after the stop, then
  // it fades in to full strength.
  const std::vector<uint32_t> picture = Drawn([&] { DrawGraph(260, 370, pictures.closing, TRUE); });
  EXPECT_TRUE(SameRegion(frames[t0 + 1], frames[t0 + 80], 260, 370, 120, 54)) << "t = stop + 79";
  EXPECT_FALSE(SameRegion(frames[t0 + 1], frames[t0 + 101], 260, 370, 120, 54)) << "t = stop + 100";
  EXPECT_LT(Shown(frames[t0 + 101], picture, 260, 370, 120, 54), 0.5) << "still faint";
  EXPECT_GT(Shown(frames[5051], picture, 260, 370, 120, 54), 0.99);
  // The stripes close over the last frames.
  for (int k = 0; k < 40; ++k) EXPECT_TRUE(BlackRegion(frames[5091], 16 * k, 0, 6, 480)) << "stripe " << k;
  EXPECT_FALSE(BlackRegion(frames[5091], 6, 0, 10, 480));
  EXPECT_TRUE(BlackRegion(frames[5101], 0, 0, 640, 480));
}

TEST_F(Ending, AFreshShotPressEndsItInThatFrame) {
  platform_test::SetKey(KeyBindings[KeyShot], true);
  int presented = 0;
  KeepFrames(PlayEnding, {}, [](int n) {
    if (n == 100) platform_test::SetKey(KeyBindings[KeyShot], false);
    if (n == 150) platform_test::SetKey(KeyBindings[KeyShot], true);
  }, presented);
  EXPECT_EQ(presented, 150);
}

TEST_F(Ending, EveryPictureItCutsIsDrawnAndThePicturesAndTheTileHaveNoHoles) {
  LoadEndingPictures(pictures);
  for (int kind = 15; kind <= 20; ++kind) {
    const Coverage c = CoverageOf(pictures.frames[kind]);
    EXPECT_GT(c.lit, c.area / 4) << "frame of kind " << kind;
  }
  for (int param = 1; param <= 18; ++param) {
    const Coverage c = CoverageOf(pictures.captions[param]);
    ASSERT_GT(c.area, 0) << "caption " << param;
    EXPECT_GT(c.lit, c.area / 20) << "caption " << param;
    EXPECT_LT(c.lit, c.area) << "caption " << param << ": letters on its plate, not a box";
  }
  for (int32_t whole : {pictures.tile, pictures.closing}) {
    const Coverage c = CoverageOf(whole);
    EXPECT_GT(c.area, 0);
    EXPECT_EQ(c.lit, c.area);
  }
  for (int param = 1; param <= 15; ++param) {
    const Coverage c = CoverageOf(pictures.images[param]);
    ASSERT_GT(c.area, 0) << "picture " << param;
    EXPECT_EQ(c.lit, c.area) << "picture " << param;
  }
}
