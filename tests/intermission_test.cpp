// The intermission: its four scenes run to the end and cut short, what each
// scene shows, and how its actors are drawn.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/random.h"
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

class Intermission : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartHeadless());
    savedRandom = RandomState();
  }
  void TearDown() override {
    FreeIntermissionPictures(pictures);
    Uninstall();
    platform_test::SetRasterize(true);
    ShutDown();
    SetRandomState(savedRandom);
    flow.Restore();
  }

  // A picture of the scene's own, drawn alone as the scene draws it.
  std::vector<uint32_t> Alone(const ActorView& v) {
    return Drawn([&] {
      DrawRotaGraph(v.x, v.y, v.scale / 100.0, 0.0, IntermissionActorPicture(pictures, v.kind, v.frame), TRUE);
    });
  }

  IntermissionPictures pictures;
  uint32_t savedRandom = 0;
  testsupport::SavedFlow flow;
  testsupport::GameFolder folder;
};

const ActorView* First(const std::vector<ActorView>& v, int kind) {
  for (const ActorView& a : v)
    if (a.kind == kind) return &a;
  return nullptr;
}

}  // namespace

TEST_F(Intermission, TheFourScenesPlayToTheEndWithASkipHeldFromTheStageDoingNothing) {
  SeedRandom(1);
  const uint32_t seeded = RandomState();
  SetRandomState(777);
  platform_test::SetKey(KeyBindings[KeyShot], true);  // held from the stage, all through

  // Frame n of the screen shows t = n - 1.
  const std::map<int, std::string> keep = {{9, ""},
                                           {301, "intermission_launch.png"},
                                           {801, "intermission_flight.png"},
                                           {1401, "intermission_formation.png"},
                                           {2701, "intermission_approach.png"},
                                           {3201, ""}};
  std::map<int, std::vector<ActorView>> scene, front;
  int observed = 0;
  SceneWatch watch([&](CutsceneId id, int t, const CutsceneActorList* a, const CutsceneActorList* b) {
    EXPECT_EQ(id, CutsceneId::Intermission);
    EXPECT_EQ(t, observed) << "one frame after another";
    ++observed;
    if (keep.count(t + 1) || t == 599 || t == 600 || t == 1001 || t == 1900) {
      scene[t] = View(a);
      front[t] = View(b);
    }
  });
  int presented = 0;
  auto frames = KeepFrames(PlayIntermission, keep, nullptr, presented);
  EXPECT_EQ(presented, 3201) << "t = 0 to 3200";
  EXPECT_EQ(observed, 3201);
  EXPECT_EQ(StageFrame, 3201);
  EXPECT_EQ(CurrentMusicSlot, 0);
  EXPECT_EQ(platform_test::SoundPlayCount(MusicHandles[0]), 1) << "the intermission's music, started at its entry";
  // Seeded with 1 at entry: the craft's 167 puffs of smoke (one draw each) and
  // 27 sparks (three each), then the flyer's 133 puffs of vapour.
  EXPECT_EQ(testsupport::DrawsBetween(seeded, RandomState()), 167 + 3 * 27 + 133);

  // At t = 600 the launch is gone at once, smoke and sparks with it.
  for (int kind : {1, 2, 3, 4}) EXPECT_GT(CountKind(scene[599], kind), 0) << "kind " << kind;
  EXPECT_EQ(CountKind(front[599], 5), 1);
  ASSERT_EQ(scene[600].size(), 1u);
  EXPECT_EQ(scene[600][0].kind, 6);
  EXPECT_TRUE(front[600].empty());
  // The formation: seven leaders, their 18 escorts; the approach begins with the base alone.
  EXPECT_EQ(CountKind(scene[1001], 8), 7);
  EXPECT_EQ(scene[1001].size(), 7u + 6 + 6 + 6);
  ASSERT_EQ(scene[1900].size(), 1u);
  EXPECT_EQ(scene[1900][0].kind, 11);

  LoadIntermissionPictures(pictures);
  // t = 8: stripes half open, over the launch.
  const std::vector<uint32_t>& wipe = frames[9];
  for (int k = 0; k < 40; ++k) {
    EXPECT_TRUE(BlackRegion(wipe, 16 * k, 0, 8, 480)) << "stripe " << k;
    EXPECT_FALSE(BlackRegion(wipe, 16 * k + 8, 0, 8, 480)) << "gap " << k;
  }

  // The launch: the sky above, the craft climbing, the ground band in front.
  const std::vector<uint32_t>& launch = frames[301];
  const std::vector<uint32_t> sky = Drawn([&] { DrawGraph(0, 0, pictures.skyBack, TRUE); });
  EXPECT_TRUE(SameRegion(launch, sky, 0, 0, 640, 40));
  const std::vector<uint32_t> band = Drawn([&] { DrawGraph(0, 315, pictures.skyFront, TRUE); });
  EXPECT_GT(Shown(launch, band, 0, 400, 300, 50), 0.99);
  const ActorView* craft = First(scene[300], 2);
  ASSERT_NE(craft, nullptr);
  EXPECT_LT(craft->y, 312 - 100) << "well above the pad";
  EXPECT_GT(Shown(launch, Alone(*craft), craft->x - 17, craft->y - 45, 34, 30), 0.98) << "its nose, over the sky";

  // The flight: the flyer's nose, ahead of its vapour.
  const ActorView* flyer = First(scene[800], 6);
  ASSERT_NE(flyer, nullptr);
  EXPECT_GT(Shown(frames[801], Alone(*flyer), flyer->x + 15, flyer->y - 39, 38, 78), 0.95);

  // The formation: the lone leader of the first row, clear of the others.
  const ActorView* leader = First(scene[1400], 8);
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->frame, 2);
  EXPECT_GT(Shown(frames[1401], Alone(*leader), leader->x - 65, leader->y - 28, 130, 56), 0.98);
  EXPECT_GT(LitPixels(frames[1401]), 640 * 100) << "space behind them";

  // The approach: the last stage's sky, and the base drifting in on the right.
  const std::vector<uint32_t> approach = Drawn([&] { DrawGraph(0, 0, pictures.approachUpper, TRUE); });
  EXPECT_TRUE(SameRegion(frames[2701], approach, 0, 0, 640, 20));
  const ActorView* base = First(scene[2700], 11);
  ASSERT_NE(base, nullptr);
  EXPECT_GT(base->x, 320);
  EXPECT_GT(Shown(frames[2701], Alone(*base), base->x, base->y - 64, 136, 128), 0.98);
  EXPECT_GT(CountKind(scene[2700], 12) + CountKind(scene[2700], 13), 0) << "craft diving in";

  // The last frame has no background and is covered: black.
  EXPECT_TRUE(BlackRegion(frames[3201], 0, 0, 640, 480));
}

TEST_F(Intermission, AShotPressAfterAReleaseEndsItInThatFrameWithoutDrawingIt) {
  platform_test::SetKey(KeyBindings[KeyShot], true);
  int presented = 0;
  int lastObserved = -1;
  SceneWatch watch([&](CutsceneId, int t, const CutsceneActorList*, const CutsceneActorList*) { lastObserved = t; });
  KeepFrames(PlayIntermission, {}, [](int n) {
    if (n == 30) platform_test::SetKey(KeyBindings[KeyShot], false);
    if (n == 40) platform_test::SetKey(KeyBindings[KeyShot], true);
  }, presented);
  EXPECT_EQ(presented, 40) << "the press seen at t = 40 ends it before its frame end";
  EXPECT_EQ(lastObserved, 39);
}

TEST_F(Intermission, ActorsDrawByTheirKindScaleAndAlphaAndFadedPuffsDrawNothing) {
  LoadIntermissionPictures(pictures);
  // Twelve pictures of smoke and trail, then the empty frame 12; nothing
  // past any kind's table.
  for (int kind : {3, 7}) {
    EXPECT_NE(IntermissionActorPicture(pictures, kind, 11), 0);
    EXPECT_EQ(IntermissionActorPicture(pictures, kind, 12), 0);
    EXPECT_EQ(IntermissionActorPicture(pictures, kind, 13), 0);
  }
  EXPECT_EQ(IntermissionActorPicture(pictures, 6, 3), IntermissionActorPicture(pictures, 6, 1));
  EXPECT_EQ(IntermissionActorPicture(pictures, 9, 12), 0);
  EXPECT_EQ(IntermissionActorPicture(pictures, 2, -1), 0);
  EXPECT_EQ(IntermissionActorPicture(pictures, 15, 0), 0);

  auto actor = [](int kind, int frame, int scale, int alpha) {
    CutsceneActor a;
    ResetCutsceneActor(&a);
    a.kind = kind;
    a.animFrame = frame;
    a.scalePercent = scale;
    a.alpha = alpha;
    a.angle = 512;
    a.state = 2;
    return a;
  };
  auto lit = [&](const CutsceneActor& a) {
    return LitPixels(Drawn([&] { DrawSceneActor(pictures, &a); }));
  };
  const CutsceneActor smoke11 = actor(3, 11, 100, 255), smoke12 = actor(3, 12, 100, 255);
  EXPECT_GT(lit(smoke11), 0);
  EXPECT_EQ(lit(smoke12), 0) << "frame 12 has no picture";
  EXPECT_EQ(lit(actor(2, 1, 0, 255)), 0) << "scale 0";
  EXPECT_EQ(lit(actor(4, 0, 100, -6)), 0) << "an alpha below 0 draws as 0";
  EXPECT_EQ(lit(actor(4, 0, 100, 0)), 0);
  EXPECT_GT(lit(actor(4, 0, 100, 1)), 0);

  // Alpha below 255 blends the picture over what is there.
  auto brightness = [&](const CutsceneActor& a) {
    long long sum = 0;
    for (uint32_t p : Drawn([&] { DrawSceneActor(pictures, &a); })) sum += (p >> 16 & 255) + (p >> 8 & 255) + (p & 255);
    return sum;
  };
  const long long full = brightness(actor(4, 2, 100, 255));
  EXPECT_NEAR(static_cast<double>(brightness(actor(4, 2, 100, 128))) / full, 0.5, 0.05);

  // The escort flattens with its scale: up to 28 px above and below its centre at 100.
  auto rows = [&](const CutsceneActor& a) {
    const std::vector<uint32_t> px = Drawn([&] { DrawSceneActor(pictures, &a); });
    std::set<int> lit;
    for (int i = 0; i < 640 * 480; ++i)
      if (px[i] != 0) lit.insert(i / 640);
    return static_cast<int>(lit.size());
  };
  const int fullRows = rows(actor(10, 0, 100, 255));
  EXPECT_LE(fullRows, 56);
  EXPECT_GE(fullRows, 48);
  EXPECT_NEAR(rows(actor(10, 0, 50, 255)), fullRows / 2, 1);
  EXPECT_EQ(rows(actor(10, 0, 0, 255)), 0);

  // The launch pad stands at its place, wherever the actor is.
  CutsceneActor pad = actor(1, 0, 100, 255);
  pad.posX = 200 * Px;
  const std::vector<uint32_t> padAlone = Drawn([&] { DrawGraph(283, 278, IntermissionActorPicture(pictures, 1, 0), TRUE); });
  EXPECT_EQ(Drawn([&] { DrawSceneActor(pictures, &pad); }), padAlone);
  EXPECT_GT(LitPixels(padAlone), 1000);
}

TEST_F(Intermission, EveryPictureItCutsIsDrawnAndItsBackgroundsHaveNoHoles) {
  LoadIntermissionPictures(pictures);
  const int frames[IntermissionActorKinds] = {0, 1, 5, 12, 6, 8, 4, 12, 3, 12, 4, 1, 5, 5, 8};
  for (int kind = 1; kind < IntermissionActorKinds; ++kind)
    for (int f = 0; f < frames[kind]; ++f) {
      const Coverage c = CoverageOf(IntermissionActorPicture(pictures, kind, f));
      ASSERT_GT(c.area, 0) << "kind " << kind << " frame " << f;
      EXPECT_GT(c.lit, c.area / 20) << "kind " << kind << " frame " << f;
    }
  // What lies behind the actors covers its whole rectangle: a hole would show black.
  for (int32_t background : {pictures.skyBack, pictures.sky2, pictures.space}) {
    const Coverage c = CoverageOf(background);
    EXPECT_GT(c.area, 640 * 200);
    EXPECT_EQ(c.lit, c.area);
  }
  // The band in front is open above the edge of the apron, so the flames show there.
  const Coverage band = CoverageOf(pictures.skyFront);
  EXPECT_LT(band.lit, band.area);
  EXPECT_GT(band.lit, band.area * 3 / 4);
}
