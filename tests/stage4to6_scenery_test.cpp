// The scenery controllers of stages 4, 5 and 6: their scroll speeds, the
// shore line and shore pictures of stage 4, the drifting objects of stages 5
// and 6 and the two wrapping rows of stage 6 with their entry points.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "core/globals.h"
#include "core/loops.h"
#include "core/spawn.h"
#include "playfield/stage_controller.h"
#include "tests/test_support.h"

namespace {

struct New {
  int32_t x, y;  // px
  int32_t picture;
};

class SceneryFourToSix : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetPlayField();
    saved = {ScrollDistance, FarLayerSteps, SceneryState, {Stage6SceneryX[0], Stage6SceneryX[1]}};
    ScrollDistance = 0;
    FarLayerSteps = 0;
    StageFrame = 0;
    controller.InitStage4To7(&SceneryList[0], &SceneryList[2], &DebrisList, 0, &StageObjectList);
  }
  void TearDown() override {
    EmptyPlayLists(true);
    ScrollDistance = saved.distance;
    FarLayerSteps = saved.steps;
    SceneryState = saved.sceneryState;
    Stage6SceneryX[0] = saved.entries[0];
    Stage6SceneryX[1] = saved.entries[1];
    BossMusicCue = 0;
    ScrollSpeed = 512;
    Stage = 1;
  }

  // One controller update of the stage; the pictures it added to its list.
  std::vector<New> Update() {
    std::set<const SceneryObject*> before;
    for (const SceneryObject* o = SceneryList[0].head; o; o = o->next) before.insert(o);
    switch (Stage) {
      case 4: controller.UpdateStage4(); break;
      case 5: controller.UpdateStage5(); break;
      case 6: controller.UpdateStage6(); break;
      default: break;
    }
    std::vector<New> out;
    for (const SceneryObject* o = SceneryList[0].head; o; o = o->next) {
      if (!before.count(o)) out.push_back({o->posX / Px, o->posY / Px, o->picture});
    }
    return out;
  }

  static std::vector<const GameObject*> StageObjects(int32_t kind) {
    std::vector<const GameObject*> out;
    for (const GameObject* o = StageObjectList.head; o; o = o->next) {
      if (o->kind == kind) out.push_back(o);
    }
    return out;
  }

  StageController controller{};
  struct Saved {
    int32_t distance, steps, sceneryState, entries[2];
  } saved{};
};

}  // namespace

TEST_F(SceneryFourToSix, StageFourScrollsAtOneThenSpeedsUpOverTheShore) {
  Stage = 4;
  struct Case {
    int32_t distance, speedBefore, speedAfter;
  };
  const Case cases[] = {
      {0, 512, 1024},    {2799, 2048, 1024}, {2800, 1024, 1040},
      {3000, 2040, 2048}, {3000, 2048, 2048},
  };
  for (const Case& c : cases) {
    StageFrame = 10;
    ScrollDistance = c.distance;
    ScrollSpeed = c.speedBefore;
    Update();
    EXPECT_EQ(ScrollSpeed, c.speedAfter) << "distance " << c.distance;
  }
}

TEST_F(SceneryFourToSix, StageFourShoreLineComesAtTwelveHundredAndHoldsTheSplashLineUntilThen) {
  Stage = 4;
  StageFrame = 1;
  SceneryState = 0;
  Update();
  EXPECT_EQ(SceneryState, 320 * Px) << "the shot splashes' line before the shore comes";
  SceneryState = 5;
  ScrollDistance = 1199;
  StageFrame = 2;
  Update();
  EXPECT_EQ(SceneryState, 320 * Px);
  // The distance stays 1200 for two frames at the stage's speed: one shore
  // line object for each; the line is theirs from now on.
  for (int f = 0; f < 2; ++f) {
    ScrollDistance = 1200;
    SceneryState = 7;
    Update();
    EXPECT_EQ(SceneryState, 7);
  }
  ScrollDistance = 1201;
  Update();
  const auto shore = StageObjects(21);
  ASSERT_EQ(shore.size(), 2u);
  for (const GameObject* o : shore) {
    EXPECT_EQ(o->posX, 320 * Px);
    EXPECT_EQ(o->posY, 0);
    EXPECT_EQ(o->angle, 0);
    EXPECT_EQ(o->state, 1);
  }
}

TEST_F(SceneryFourToSix, StageFourPicturesComeByDistanceOnceEachAndDriftAtSevenEighths) {
  Stage = 4;
  std::vector<std::pair<int32_t, New>> seen;
  // Each distance shows on two frames at the stage's speed; each picture
  // still comes once.
  for (int32_t d = 1100; d <= 2100; ++d) {
    for (int twice = 0; twice < 2; ++twice) {
      StageFrame += 1;
      ScrollDistance = d;
      for (const New& n : Update()) seen.push_back({d, n});
    }
  }
  const std::vector<std::pair<int32_t, New>> want = {
      {1200, {400, 123, 1}}, {1320, {400, 123, 2}}, {1440, {400, 123, 3}},
      {1500, {360, 97, 5}},  {1560, {400, 123, 4}}, {1680, {400, 123, 1}},
      {1800, {400, 123, 2}}, {1920, {400, 123, 3}}, {2000, {360, 97, 5}},
      {2040, {400, 123, 4}},
  };
  ASSERT_EQ(seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(seen[i].first, want[i].first) << i;
    EXPECT_EQ(seen[i].second.x, want[i].second.x) << i;
    EXPECT_EQ(seen[i].second.y, want[i].second.y) << i;
    EXPECT_EQ(seen[i].second.picture, want[i].second.picture) << i;
  }

  // Shown where it came first, then 7/8 of the scroll per frame, at its
  // margin of 600 px it goes.
  EmptyPlayLists(true);
  SceneryObject* o = SpawnScenery(&SceneryList[0], 400 * Px, 123 * Px, 3);
  ScrollDistance = 2100;
  ScrollSpeed = 1024;
  Update();
  EXPECT_EQ(o->sceneryState, 1);
  EXPECT_EQ(o->posX, 400 * Px);
  ScrollDistance = 2200;  // from 2800 on the speed changes; here it stays 1024
  Update();
  EXPECT_EQ(o->posX, 400 * Px - 896);
  o->posX = -600 * Px + 896;
  Update();
  EXPECT_EQ(SceneryList[0].head, o) << "exactly on the margin it stays";
  Update();
  EXPECT_EQ(SceneryList[0].head, nullptr);
}

TEST_F(SceneryFourToSix, StageFiveSlowsToACrawlAndSendsItsDriftersInTwoWindows) {
  Stage = 5;
  ScrollSpeed = 512;
  StageFrame = 1;
  Update();
  EXPECT_EQ(ScrollSpeed, 1024);
  // Below 580 it holds; above, one less per frame down to 128, never faster.
  ScrollDistance = 580;
  StageFrame = 2;
  Update();
  EXPECT_EQ(ScrollSpeed, 1024);
  ScrollDistance = 581;
  for (int f = 0; f < 1000; ++f) {
    StageFrame += 1;
    Update();
  }
  EXPECT_EQ(ScrollSpeed, 128);
  ScrollDistance = 100;
  StageFrame = 2000;
  Update();
  EXPECT_EQ(ScrollSpeed, 128);
  EXPECT_EQ(SceneryList[0].head, nullptr) << "stage 5 has no scenery pictures";

  // The drifters: every 60th frame while below 240 or between 480 and 540,
  // from -380 px, the height by the counter, the variant counter % 3.
  EmptyPlayLists(true);
  StageFrame = 1;
  Update();
  const int32_t heights[12] = {-112, 61, 90, 112, -90, -80, -112, 90, 120, -112, -30, -45};
  struct Step {
    int32_t distance;
    int frame;
    bool spawns;
  };
  const Step steps[] = {{0, 60, true},     {239, 120, true},  {240, 180, false},
                        {480, 240, false}, {481, 300, true},  {539, 359, false},
                        {539, 360, true},  {540, 420, false}, {100, 480, true},
                        {100, 540, true},  {100, 600, true},  {100, 660, true},
                        {100, 720, true},  {100, 780, true},  {100, 840, true},
                        {100, 900, true},  {100, 960, true},  {100, 1020, true}};
  int spawned = 0;
  for (const Step& s : steps) {
    ScrollDistance = s.distance;
    StageFrame = s.frame;
    Update();
    const auto drifters = StageObjects(23);
    if (s.spawns) ++spawned;
    ASSERT_EQ(static_cast<int>(drifters.size()), spawned) << "frame " << s.frame;
    if (!s.spawns) continue;
    const GameObject* d = drifters.back();
    const int c = (spawned - 1) % 12;
    EXPECT_EQ(d->posX, -380 * Px);
    EXPECT_EQ(d->posY, heights[c] * Px) << "spawn " << spawned;
    EXPECT_EQ(d->angle, c % 3) << "spawn " << spawned;
  }
}

TEST_F(SceneryFourToSix, StageSixRunsFastThenBackAtTheBossThroughZero) {
  Stage = 6;
  StageFrame = 1;
  Update();
  EXPECT_EQ(ScrollSpeed, 4096);
  StageFrame = 2;
  FarLayerSteps = 2000;
  ScrollSpeed = 8180;
  Update();
  EXPECT_EQ(ScrollSpeed, 8192);
  Update();
  EXPECT_EQ(ScrollSpeed, 8192);
  // The boss music cue turns it back by 32 a frame, through exactly 0 (a
  // frame with forward entries) down to -8192.
  BossMusicCue = 1;
  ScrollSpeed = 64;
  std::vector<int32_t> speeds;
  for (int f = 0; f < 300; ++f) {
    StageFrame += 1;
    Update();
    speeds.push_back(ScrollSpeed);
  }
  EXPECT_EQ(speeds[0], 32);
  EXPECT_EQ(speeds[1], 0);
  EXPECT_EQ(speeds[2], -32);
  EXPECT_EQ(speeds.back(), -8192);
}

TEST_F(SceneryFourToSix, StageSixRowsFillTheViewThenEnterFromTheRightAndFromTheLeftWhenBack) {
  Stage = 6;
  // Forward: two far steps a frame, as at 4096.
  std::vector<std::pair<int32_t, New>> seen;
  for (int f = 1; f <= 300; ++f) {
    StageFrame = f;
    FarLayerSteps = 2 * (f - 1);
    for (const New& n : Update()) seen.push_back({FarLayerSteps, n});
  }
  // At step 2 the rows already in view: three ceiling pieces and the lights
  // above and below; then a ceiling piece every 360 steps from 360, lights
  // every 160 from 240, all at 360 px.
  int ceiling = 0, lights = 0;
  for (const auto& [steps, n] : seen) {
    if (steps == 2) continue;
    EXPECT_EQ(n.x, 360) << "step " << steps;
    if (n.picture == 1) {
      EXPECT_EQ(steps, 360 + 360 * ceiling) << "ceiling " << ceiling;
      EXPECT_EQ(n.y, -32);
      ++ceiling;
    } else {
      EXPECT_EQ(n.picture, 2);
      EXPECT_EQ(steps, 240 + 160 * (lights / 2)) << "lights " << lights;
      EXPECT_EQ(n.y, lights % 2 == 0 ? -93 : 81);
      ++lights;
    }
  }
  EXPECT_EQ(ceiling, 1);
  EXPECT_EQ(lights, 6);
  int first = 0;
  for (const auto& [steps, n] : seen) first += steps == 2;
  EXPECT_EQ(first, 3 + 8);

  // The lights animate together; the ceiling moves at 33/64, the lights at
  // 19/32 of the scroll.
  const SceneryObject* ceilingPiece = nullptr;
  const SceneryObject* light = nullptr;
  for (const SceneryObject* o = SceneryList[0].head; o; o = o->next) {
    if (o->picture == 1 && !ceilingPiece) ceilingPiece = o;
    if (o->picture >= 2 && !light) light = o;
  }
  ASSERT_TRUE(ceilingPiece && light);
  const int32_t cx = ceilingPiece->posX, lx = light->posX;
  StageFrame = 301;
  FarLayerSteps = 600;
  Update();
  EXPECT_EQ(ceilingPiece->posX, cx - 4096 * 33 / 64);
  EXPECT_EQ(light->posX, lx - 4096 * 19 / 32);
  for (const SceneryObject* o = SceneryList[0].head; o; o = o->next) {
    if (o->picture != 1) {
      EXPECT_EQ(o->picture, 2 + (301 / 8) % 4);
    }
  }

  // While forward, each row's entry x follows its leftmost picture, kept
  // left of the screen within one picture width (360 px and 160 px).
  int32_t leftCeiling = 1 << 30, leftLight = 1 << 30;
  for (const SceneryObject* o = SceneryList[0].head; o; o = o->next) {
    if (o->picture == 1) leftCeiling = std::min(leftCeiling, o->posX);
    if (o->picture >= 2) leftLight = std::min(leftLight, o->posX);
  }
  auto inRange = [](int32_t v, int32_t low, int32_t step) {
    while (v > -360 * Px) v -= step * Px;
    while (v <= low * Px) v += step * Px;
    return v;
  };
  EXPECT_EQ(Stage6SceneryX[0], inRange(leftCeiling, -1080, 360));
  EXPECT_EQ(Stage6SceneryX[1], inRange(leftLight, -540, 160));

  // Scrolling back at the boss: the next pieces of each row enter at its
  // entry x, which from the first backward entry on stays where it was.
  FarLayerSteps = 2000;
  ScrollSpeed = -8192;
  BossMusicCue = 1;
  std::vector<New> back;
  int32_t entryAtTurn[2] = {0, 0};
  for (int f = 0; f < 600; ++f) {
    StageFrame += 1;
    FarLayerSteps += 4;
    entryAtTurn[0] = controller.counters[5] ? entryAtTurn[0] : Stage6SceneryX[0];
    entryAtTurn[1] = controller.counters[7] ? entryAtTurn[1] : Stage6SceneryX[1];
    for (const New& n : Update()) back.push_back(n);
  }
  EXPECT_EQ(controller.counters[5], 1);
  EXPECT_EQ(controller.counters[7], 1);
  int backCeiling = 0, backLights = 0;
  for (const New& n : back) {
    if (n.picture == 1) {
      EXPECT_EQ(n.x, entryAtTurn[0] / Px);
      ++backCeiling;
    } else {
      EXPECT_EQ(n.x, entryAtTurn[1] / Px);
      ++backLights;
    }
  }
  EXPECT_GE(backCeiling, 3);
  EXPECT_GE(backLights, 10);
  EXPECT_LE(entryAtTurn[0], -360 * Px);
  EXPECT_LE(entryAtTurn[1], -360 * Px);
}

TEST_F(SceneryFourToSix, StageSixSendsItsDriftersEveryFortyFramesEarlyInTheStage) {
  Stage = 6;
  const int32_t heights[12] = {-112, 41, 70, 92, -90, -80, -112, 90, 120, -112, -30, -45};
  int spawned = 0;
  for (int f = 1; f <= 400; ++f) {
    StageFrame = f;
    FarLayerSteps = 2 * (f - 1);
    Update();
    const auto drifters = StageObjects(23);
    const bool due = f % 40 == 0 && FarLayerSteps < 560;
    if (due) ++spawned;
    ASSERT_EQ(static_cast<int>(drifters.size()), spawned) << "frame " << f;
    if (!due) continue;
    const int c = (spawned - 1) % 12;
    EXPECT_EQ(drifters.back()->posX, -380 * Px);
    EXPECT_EQ(drifters.back()->posY, heights[c] * Px);
    EXPECT_EQ(drifters.back()->angle, c % 2);
  }
  EXPECT_EQ(spawned, 7) << "frames 40 to 280: the steps reach 560 at frame 281";
}
