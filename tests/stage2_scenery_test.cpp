// Stage 2's scenery: the opening view and the cycles that stream the city in
// from the right, the skyline of each phase, the ruins the beam sweep makes of
// every standing building at once, the ground that burns inside the stretch
// the bombardment set on fire, the searchlights and the smoke of the ruins.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/random.h"
#include "core/spawn.h"
#include "playfield/stage_controller.h"
#include "tests/test_support.h"

namespace {

using testsupport::DrawsBetween;

// Copied by value in the frame a piece appears, so a record stays readable after its object has
// moved on or been freed.
struct Spawned {
  int frame, layer;
  int32_t x, y;  // px
  int32_t picture;
};

class Stage2Scenery : public ::testing::Test {
 protected:
  // One test also calls this by hand for each of its phases, so it has to work on a field that is
  // already in use, not only on a fresh one.
  void SetUp() override {
    testsupport::ResetPlayField();
    for (auto& list : SceneryList) list.FreeAll();
    Stage = 2;
    StageFrame = 0;
    for (int16_t k = 0; k < 4; ++k) {
      // Each controller gets its own list and the one numbered below it; layer 0 has none below,
      // so it wraps to list 3 instead of indexing -1.
      layers[k].Init(&SceneryList[k], &SceneryList[k == 0 ? 3 : k - 1], &DebrisList, k);
    }
  }
  void TearDown() override {
    for (auto& list : SceneryList) list.FreeAll();
    testsupport::ResetPlayField();
  }

  // One frame of the four controllers, layer 0 first; what each layer put
  // into its own list (besides the smoke of the ruins).
  std::vector<Spawned> RunFrame(int frame) {
    StageFrame = frame;
    std::vector<Spawned> out;
    for (int k = 0; k < 4; ++k) {
      // New pieces are told apart by address: whatever was not in the layer's list just before its
      // own update was added by that update.
      std::set<const SceneryObject*> before;
      for (const SceneryObject* o = SceneryList[k].head; o; o = o->next) before.insert(o);
      layers[k].UpdateStage2();
      for (const SceneryObject* o = SceneryList[k].head; o; o = o->next) {
        // Smoke rises at moments set by the ruins' own timers, not by the stage frame, so it would
        // upset the checks on the streaming cycles.
        if (before.count(o) || (o->picture >= 71 && o->picture <= 74)) continue;
        out.push_back({frame, k, o->posX / Px, o->posY / Px, o->picture});
      }
    }
    return out;
  }
  std::vector<Spawned> RunFrames(int from, int to) {
    std::vector<Spawned> all;
    // Both ends are included, so a following call has to start at `to` + 1 or it runs one frame
    // twice.
    for (int f = from; f <= to; ++f) {
      for (const Spawned& s : RunFrame(f)) all.push_back(s);
    }
    return all;
  }

  // The result keeps list order and points at the live objects, so a pointer is good only while
  // its object is still in the list.
  static std::vector<SceneryObject*> Pictures(int layer, int32_t first, int32_t last) {
    std::vector<SceneryObject*> out;
    for (SceneryObject* o = SceneryList[layer].head; o; o = o->next) {
      if (o->picture >= first && o->picture <= last) out.push_back(o);
    }
    return out;
  }

  StageController layers[4]{};
};

TEST_F(Stage2Scenery, TheOpeningViewThenTheCityStreamsInFromTheRight) {
  const std::vector<Spawned> opening = RunFrame(1);
  // The 21 pieces are 7 roofs, 6 pieces at y -40 and 8 at y -12, in that order; the loops below
  // index them from 0, 7 and 13.
  ASSERT_EQ(opening.size(), 21u);
  const int32_t roofs[7] = {-299, -196, -93, 10, 113, 216, 321};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(opening[i].x, roofs[i]);
    EXPECT_EQ(opening[i].y, -64);
    EXPECT_EQ(opening[i].picture, 1 + i % 3);
  }
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(opening[7 + i].x, i < 5 ? -286 + 121 * i : 321);
    EXPECT_EQ(opening[7 + i].picture, 4 + i);
    EXPECT_EQ(opening[7 + i].y, -40);
  }
  for (int i = 0; i < 8; ++i) {
    // The two halves join evenly: -305 + 78 * 4 = 7, so all eight stand 78 px apart while pictures
    // 10 to 13 run through twice.
    EXPECT_EQ(opening[13 + i].x, (i < 4 ? -305 : 7) + 78 * (i % 4));
    EXPECT_EQ(opening[13 + i].picture, 10 + i % 4);
    EXPECT_EQ(opening[13 + i].y, -12);
  }

  // From the right edge: each row at its own phases, its pictures in turn.
  struct Row {
    int layer;
    int32_t y;
    int period;
    // Frame numbers modulo the period at which a piece is due. Period 270 with phases 0 and 135,
    // for example, gives one piece every 135 frames, 17 of them up to frame 2400.
    std::set<int> phases;
    int32_t first, count;
  };
  const Row rows[] = {
      {0, -49, 800, {0, 320}, 36, 1}, {0, -64, 270, {0, 135}, 1, 3},
      {0, -40, 240, {0, 120}, 4, 6},  {0, -12, 129, {0, 65}, 10, 4},
      {1, -20, 65, {0, 38}, 14, 4},
  };
  const std::vector<Spawned> all = RunFrames(2, 2400);
  for (const Row& r : rows) {
    std::vector<Spawned> got;
    for (const Spawned& s : all) {
      // Layer and height together identify a row, because layer 0 carries four rows that differ
      // only in y and pictures.
      if (s.layer == r.layer && s.y == r.y) got.push_back(s);
    }
    int expected = 0;
    for (int f = 2; f <= 2400; ++f) expected += r.phases.count(f % r.period) ? 1 : 0;
    ASSERT_EQ(static_cast<int>(got.size()), expected) << "layer " << r.layer << " y " << r.y;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].x, 380);
      EXPECT_TRUE(r.phases.count(got[i].frame % r.period)) << got[i].frame;
      // Each row starts again at its first picture after the opening view: the roofs there end on
      // picture 1, and the first roof to stream in is picture 1 again.
      EXPECT_EQ(got[i].picture, r.first + static_cast<int32_t>(i) % r.count);
    }
  }
  // Layers 2 and 3: buildings of five pictures at a jittered height.
  for (const Spawned& s : all) {
    if (s.layer == 2) {
      EXPECT_TRUE(s.frame % 50 == 0 || s.frame % 50 == 30);
      EXPECT_GE(s.picture, 20);
      EXPECT_LE(s.picture, 24);
      EXPECT_GE(s.y, -5);
      EXPECT_LE(s.y, 4);
    }
    if (s.layer == 3) {
      EXPECT_TRUE(s.frame % 53 == 0 || s.frame % 53 == 22 || s.frame % 53 == 38);
      EXPECT_GE(s.picture, 28);
      EXPECT_LE(s.picture, 32);
      EXPECT_GE(s.y, 106);
      EXPECT_LE(s.y, 115);
    }
  }
}

TEST_F(Stage2Scenery, EachPhaseHasItsOwnSkyline) {
  struct Case {
    int32_t phase;
    int32_t layer1, layer2Low, layer2High, layer3Low, layer3High;
    int32_t extra2, extra3;  // the rubble pictures of the ruins, 0 = none
  };
  const Case cases[] = {
      {0, 14, 20, 24, 28, 32, 0, 0},
      {1, 16, 23, 27, 31, 35, 0, 0},
      {2, 14, 39, 54, 55, 70, 37, 38},
  };
  for (const Case& c : cases) {
    SetUp();
    // The phase is set before frame 1, so the opening view and everything streamed in after it are
    // made in the same phase.
    SceneryState = c.phase;
    RunFrame(1);
    std::set<int32_t> layer1, rubble2, rubble3;
    for (int f = 2; f <= 1600; ++f) {
      const uint32_t before = RandomState();
      const std::vector<Spawned> spawned = RunFrame(f);
      int draws = 0;
      for (const Spawned& s : spawned) {
        // Shifts the phase's four pictures back to 14 to 17, so one set serves all phases: in
        // phase 1, picture 16 is stored as 14 and 19 as 17.
        if (s.layer == 1) layer1.insert(s.picture - (c.layer1 - 14));
        // Rubble shares the layer with the buildings but has its own height and draw count, so it
        // is taken out before the building checks. The last condition keeps 0 from being matched
        // as a picture.
        if (s.layer == 2 && s.picture == c.extra2 && c.extra2) {
          rubble2.insert(s.frame % 50);
          EXPECT_GE(s.y, 74);
          EXPECT_LE(s.y, 83);
          draws += 1;
          continue;
        }
        if (s.layer == 3 && s.picture == c.extra3 && c.extra3) {
          rubble3.insert(s.frame % 53);
          EXPECT_GE(s.y, 119);
          EXPECT_LE(s.y, 128);
          draws += 1;
          continue;
        }
        if (s.layer == 2) {
          EXPECT_GE(s.picture, c.layer2Low) << "phase " << c.phase;
          EXPECT_LE(s.picture, c.layer2High) << "phase " << c.phase;
          EXPECT_GE(s.y, (c.phase == 2 ? 43 : 0) - 5);
          EXPECT_LE(s.y, (c.phase == 2 ? 43 : 0) + 4);
          // A building costs one draw in phases 0 and 1 and two in phase 2. A phase 2 frame adding
          // one building and one piece of rubble to this layer therefore expects 3 draws from it.
          draws += c.phase == 2 ? 2 : 1;
        }
        if (s.layer == 3) {
          EXPECT_GE(s.picture, c.layer3Low) << "phase " << c.phase;
          EXPECT_LE(s.picture, c.layer3High) << "phase " << c.phase;
          EXPECT_LE(s.y, c.phase == 2 ? 92 : 115);
          draws += c.phase == 2 ? 2 : 1;
        }
      }
      // The smoke of the ruins draws one number each time it rises.
      for (const SceneryObject* o = SceneryList[3].head; o; o = o->next) {
        // RunFrame leaves smoke out of its result, so new puffs are counted in the list itself:
        // picture 71 with its timer at 1 is one that has just risen.
        draws += o->picture == 71 && o->animTimer == 1 ? 1 : 0;
      }
      EXPECT_EQ(DrawsBetween(before, RandomState()), draws) << "frame " << f;
    }
    EXPECT_EQ(layer1, (std::set<int32_t>{14, 15, 16, 17}));
    if (c.extra2) {
      // Comparing whole sets also demands that rubble came at least once; a run without any would
      // leave the set empty and fail.
      EXPECT_EQ(rubble2, std::set<int32_t>{0});
      EXPECT_EQ(rubble3, std::set<int32_t>{0});
    }
    TearDown();
  }
}

TEST_F(Stage2Scenery, WhenTheBeamHitsEveryStandingBuildingTurnsToRuinsAtOnce) {
  RunFrames(1, 600);
  std::vector<SceneryObject*> tall = Pictures(2, 20, 27), low = Pictures(3, 28, 35);
  ASSERT_GT(tall.size(), 5u);
  ASSERT_GT(low.size(), 5u);
  std::vector<int32_t> tallY, lowY;
  for (const SceneryObject* o : tall) tallY.push_back(o->posY);
  for (const SceneryObject* o : low) lowY.push_back(o->posY);
  SceneryState = 2;
  // 601 leaves 1 modulo 50 and 18 modulo 53, so no new building adds draws of its own to the count
  // below.
  const int frame = 601;  // no building row is due
  ASSERT_TRUE(frame % 50 != 0 && frame % 50 != 30);
  ASSERT_TRUE(frame % 53 != 0 && frame % 53 != 22 && frame % 53 != 38);
  const uint32_t before = RandomState();
  RunFrame(frame);
  EXPECT_EQ(DrawsBetween(before, RandomState()), static_cast<int>(tall.size() + low.size()))
      << "one draw for each building";
  for (size_t i = 0; i < tall.size(); ++i) {
    EXPECT_GE(tall[i]->picture, 39);
    // 39 to 50 is three groups of four pictures; the division by 4 further down relies on groups
    // starting at 39, 43 and 47.
    EXPECT_LE(tall[i]->picture, 50);
    EXPECT_EQ(tall[i]->posY, tallY[i] + 43 * Px) << "it sinks 43 px";
  }
  for (size_t i = 0; i < low.size(); ++i) {
    EXPECT_GE(low[i]->picture, 55);
    EXPECT_LE(low[i]->picture, 66);
    EXPECT_EQ(low[i]->posY, lowY[i] - 23 * Px) << "it rises 23 px";
  }
  // The ruins then animate in their four-picture groups.
  SceneryObject* newest = tall.back();
  const int32_t ruin = newest->picture;
  std::set<int32_t> seen;
  for (int f = frame + 1; f < frame + 25; ++f) {
    RunFrame(f);
    seen.insert(newest->picture);
  }
  EXPECT_GE(seen.size(), 3u);
  for (int32_t p : seen) EXPECT_EQ((p - 39) / 4, (ruin - 39) / 4) << p;
}

TEST_F(Stage2Scenery, TheGroundBurnsOnlyInsideTheStretchAndKeepsBurning) {
  RunFrame(1);
  for (int f = 2; f <= 100; ++f) RunFrame(f);
  EXPECT_TRUE(Pictures(0, 75, 78).empty()) << "nothing burns before the bombardment";
  // The stretch drifts left as fast as the band does (twice the near layer).
  GroundFirePoint[0] = -150 * Px;
  GroundFirePoint[1] = 50 * Px;
  std::vector<SceneryObject*> inside, outside;
  for (SceneryObject* o : Pictures(0, 4, 9)) {
    // The frame moves the piece and the stretch before the outcome is read, so the piece's next
    // position is compared with the stretch's next ends, -151 and 49 px.
    const int32_t next = o->posX - 2 * ScrollSpeed;
    if (next >= -151 * Px && next <= 49 * Px) {
      inside.push_back(o);
    } else {
      outside.push_back(o);
    }
  }
  ASSERT_FALSE(inside.empty());
  ASSERT_FALSE(outside.empty());
  const uint32_t before = RandomState();
  RunFrame(101);
  EXPECT_EQ(GroundFirePoint[0], -151 * Px);
  EXPECT_EQ(GroundFirePoint[1], 49 * Px);
  // One draw for each piece that catches fire. Frame 101 brings in no building, so nothing else
  // adds to the count.
  EXPECT_EQ(DrawsBetween(before, RandomState()), static_cast<int>(inside.size()));
  for (const SceneryObject* o : inside) {
    EXPECT_GE(o->picture, 75);
    EXPECT_LE(o->picture, 78);
  }
  for (const SceneryObject* o : outside) EXPECT_LT(o->picture, 10);
  // The stretch is gone: what burns keeps burning, its flames moving.
  GroundFirePoint[0] = GroundFirePoint[1] = -1000 * Px;
  std::set<int32_t> flames;
  for (int f = 102; f < 140; ++f) {
    RunFrame(f);
    for (const SceneryObject* o : inside) flames.insert(o->picture);
  }
  EXPECT_EQ(flames, (std::set<int32_t>{75, 76, 77, 78}));
  for (const SceneryObject* o : outside) EXPECT_LT(o->picture, 10);
  // Far off to the left, a stretch counts as none.
  GroundFirePoint[0] = -1023999;
  GroundFirePoint[1] = -1020000;
  RunFrame(140);
  EXPECT_EQ(GroundFirePoint[0], -1024000);
  EXPECT_EQ(GroundFirePoint[1], -1020000 - 2 * ScrollSpeed);
}

TEST_F(Stage2Scenery, TheSearchlightBlinksAndSwings) {
  // Placed by hand because the cycle first brings a searchlight at frame 320, after the frames run
  // here.
  SceneryObject* light = SpawnScenery(&SceneryList[0], 100 * Px, -49 * Px, 36);
  RunFrame(5);
  EXPECT_EQ(light->drawAngle, 512);
  int shown = 0;
  int32_t lowest = 512, highest = 512;
  for (int f = 6; f < 206; ++f) {
    const int32_t x = light->posX;
    RunFrame(f);
    // One and a half times the scroll speed, multiplied before dividing so that integer division
    // does not cut the factor down to 1.
    EXPECT_EQ(light->posX, x - ScrollSpeed * 15 / 10);
    shown += light->blend == 196;
    if (light->blend != 196) {
      EXPECT_EQ(light->blend, 0);
    }
    lowest = std::min(lowest, light->drawAngle);
    highest = std::max(highest, light->drawAngle);
  }
  EXPECT_EQ(shown, 100) << "every other frame";
  // The beam swings 128 to either side of its starting angle: 512 - 128 = 384 and 512 + 128 = 640.
  EXPECT_EQ(lowest, 384);
  EXPECT_EQ(highest, 640);
}

TEST_F(Stage2Scenery, SmokeRisesFromTheRuinsAndGoes) {
  SceneryState = 2;
  SceneryObject* ruin = SpawnScenery(&SceneryList[3], 300 * Px, 120 * Px, 38);
  RunFrame(5);
  SceneryObject* smoke = nullptr;
  int frames = 0;
  while (!smoke && frames < 60) {
    const uint32_t before = RandomState();
    RunFrame(6 + frames);
    ++frames;
    std::vector<SceneryObject*> puffs = Pictures(3, 71, 74);
    if (!puffs.empty()) {
      smoke = puffs[0];
      EXPECT_EQ(ruin->animTimer % 40, 0);
      EXPECT_EQ(smoke->posY, ruin->posY) << "at the ruin's own height";
      // Only a lower bound, since a building due in the same frame draws numbers as well.
      EXPECT_GE(DrawsBetween(before, RandomState()), 1);
    }
  }
  ASSERT_NE(smoke, nullptr);
  EXPECT_GE(smoke->posX, -200 * Px);
  EXPECT_LT(smoke->posX, 400 * Px);
  // It rises as it drifts and is gone after its four pictures.
  const int32_t y = smoke->posY;
  int32_t lastY = y;
  std::set<int32_t> pictures;
  int life = 0;
  while (life < 100) {
    RunFrame(100 + life);
    ++life;
    const std::vector<SceneryObject*> puffs = Pictures(3, 71, 74);
    // The order matters: the address is compared first, so the puff's state is read only while it
    // is still in the list.
    if (puffs.empty() || puffs[0] != smoke || smoke->sceneryState == 0) break;
    lastY = smoke->posY;
    pictures.insert(smoke->picture);
  }
  // The count includes the frame in which the puff is found gone; the limit of 100 only keeps the
  // loop from running on.
  EXPECT_LE(life, 33);
  EXPECT_EQ(pictures, (std::set<int32_t>{71, 72, 73, 74}));
  EXPECT_LT(lastY, y);
}

}  // namespace
