// Gunships: each holds its band while it exists, flies its script to its cull
// and fires its own pattern; an odd spawn parameter makes kinds 32 and 33
// break off when badly hurt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "core/random.h"
#include "core/rules.h"
#include "tests/big_object_field.h"

namespace {

using bigtest::BigObjectField;

// Shared steps for the gunship tests: telling new bullets from old ones, and clearing the band
// timers so that a value seen after a frame was set in that frame.
class Gunships : public BigObjectField {
 protected:
  // The bullets of a kind fired during one frame.
  std::vector<GameObject*> FrameWithBullets(int32_t kind) {
    // New bullets join the list behind the old tail, so the walk starts after it, or at the head
    // if the list was empty. The old tail must still be linked after the frame.
    const GameObject* last = EnemyBulletList.tail;
    Frame();
    std::vector<GameObject*> out;
    for (GameObject* b = last ? last->next : EnemyBulletList.head; b; b = b->next) {
      if (b->kind == kind) out.push_back(b);
    }
    return out;
  }
  static void ClearBands() {
    for (int32_t& t : BandTimers) t = 0;
  }
};

class Gunship32 : public Gunships, public ::testing::WithParamInterface<int32_t> {};

}  // namespace

TEST_P(Gunship32, HidesItsGunThroughTheEntryThenSweepsBrakesAndDashes) {
  Difficulty = GetParam();
  const size_t fanSize = Difficulty >= 2 ? 5 : 3;
  // The even parameter 512 keeps the break-off out of this flight, which therefore runs through
  // work0 4 (entry), 1 (hover), 2 (brake) and 3 (dash).
  GameObject* g = Spawn(32, 380, -100, 512);
  int entryEnd = -1, brakeAt = -1, dashAt = -1, goneAt = -1;
  std::vector<size_t> fans;
  for (int f = 1; f < 3000; ++f) {
    ClearBands();
    // Renewed before every frame so that it does not run out during the long flight.
    InvulnerableTimer = 2;
    const std::vector<GameObject*> shots = FrameWithBullets(3);
    if (!InList(BigEnemyList, g)) {
      goneAt = f;
      break;
    }
    if (g->work0 == 4) {
      EXPECT_EQ(BandTimers[0], 8) << "band 1 while above the middle";
      EXPECT_TRUE(shots.empty()) << "no fire during the entry";
      // The first frame is left out: the sub-sprites are only required to be hidden from the
      // second one on.
      if (f > 1) {
        EXPECT_EQ(g->subSpriteKind[0], 0);
        EXPECT_EQ(g->subSpriteKind[1], 0);
      }
      EXPECT_LT(g->animFrame, 4);
      continue;
    }
    // After the entry either the first or the fifth band may be held, but there must be no frame
    // without one.
    EXPECT_TRUE(BandTimers[0] == 8 || BandTimers[4] == 8) << "frame " << f;
    if (entryEnd < 0) {
      entryEnd = f;
      EXPECT_EQ(g->work0, 1) << "the entry ends straight in the hover";
      EXPECT_EQ(g->scalePercent, 100);
      EXPECT_GE(g->scoreMultiplier, 7);
      EXPECT_EQ(g->subSpriteKind[0], 32);
      EXPECT_EQ(g->subSpriteKind[1], 32);
    }
    if (!shots.empty()) fans.push_back(shots.size());
    if (brakeAt < 0 && g->work0 == 2) {
      brakeAt = f;
      EXPECT_GT(g->age, 560);
    }
    if (dashAt < 0 && g->work0 == 3) dashAt = f;
  }
  EXPECT_GT(entryEnd, 80);
  ASSERT_FALSE(fans.empty());
  for (const size_t n : fans) EXPECT_EQ(n, fanSize);
  // The marks start at -1, so this chain also fails when a phase was never seen, not only when the
  // phases come in the wrong order.
  EXPECT_GT(brakeAt, entryEnd);
  EXPECT_GT(dashAt, brakeAt);
  EXPECT_GT(goneAt, dashAt);
  ClearBands();
  Frame();
  EXPECT_EQ(BandTimers[0] + BandTimers[4], 0) << "the band frees once it is gone";
}

// One value on each side of the step at 2: difficulty 1 expects fans of 3 bullets, difficulty 3
// fans of 5.
INSTANTIATE_TEST_SUITE_P(Difficulties, Gunship32, ::testing::Values(1, 3));

TEST_F(Gunships, AnOddParameterBreaksOffBelowHalfHitPoints) {
  struct Case {
    int32_t kind, param;
    bool breaksOff;
  };
  // Each kind runs with two parameters that differ only in the lowest bit, so 512 against 513
  // shows that oddness decides and not size.
  const Case cases[] = {{32, 512, false}, {32, 513, true}, {33, 0, false}, {33, 1, true}};
  for (const Case& c : cases) {
    // Called by hand to give each case a fresh field; the test framework does so only once per
    // test.
    SetUp();
    GameObject* g = Spawn(c.kind, 380, 60, c.param);
    // The hit points are lowered only in the hover, so a later change of work0 to 2 in the very
    // next frame can be put down to the damage.
    ASSERT_TRUE(RunUntil([&] { return g->work0 == 1; }, 400));
    g->hitPoints = 499;
    Frame();
    const std::string what = "kind " + std::to_string(c.kind) + " param " + std::to_string(c.param);
    if (!c.breaksOff) {
      EXPECT_EQ(g->work0, 1) << what;
      EXPECT_NE(g->subSpriteKind[1], 0) << what;
      // It hovers its full time, then brakes, dashes and is culled.
      EXPECT_TRUE(RunUntil([&] { return !InList(BigEnemyList, g); }, 3000)) << what;
      continue;
    }
    EXPECT_EQ(g->work0, 2) << what;
    EXPECT_EQ(g->subSpriteKind[1], 0) << "the gun is lost: " << what;
    EXPECT_EQ(g->subSpriteAngle[0], 576);
    if (c.kind == 33) {
      EXPECT_EQ(g->hitHalfWidth[1], 0) << "and its box";
    }
    const int smokeBefore = CountKind(DebrisList, 4);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_GT(CountKind(DebrisList, 4), smokeBefore) << "it trails smoke: " << what;
    ASSERT_TRUE(RunUntil([&] { return g->work0 == 3; }, 200)) << what;
    // The angle has to come back from 576 to 512, that is 64 steps, within these 32 frames.
    for (int i = 0; i < 32; ++i) Frame();
    EXPECT_EQ(g->subSpriteAngle[0], 512) << "the exhaust swings back during the dash";
    EXPECT_TRUE(RunUntil([&] { return !InList(BigEnemyList, g); }, 3000)) << what;
  }
}

TEST_F(Gunships, Kind33AlternatesHeavyShotsAndVolleysAndHoldsBandThree) {
  for (const int32_t difficulty : {1, 3}) {
    SetUp();
    Difficulty = difficulty;
    GameObject* g = Spawn(33, 380, 60, 0);
    std::vector<std::vector<GameObject*>> heavy, volleys;
    // Ends at the fifth volley; the limit of 400 frames only stops a gunship that fires too
    // little, which the counts below then report.
    for (int f = 0; f < 400 && volleys.size() < 5; ++f) {
      ClearBands();
      const GameObject* last = EnemyBulletList.tail;
      Frame();
      EXPECT_EQ(BandTimers[2], 8);
      std::vector<GameObject*> h, v;
      for (GameObject* b = last ? last->next : EnemyBulletList.head; b; b = b->next) {
        (b->kind == 5 ? h : v).push_back(b);
      }
      if (!h.empty()) {
        EXPECT_TRUE(volleys.empty()) << "the first burst is the heavy one";
        heavy.push_back(h);
      }
      if (!v.empty()) {
        volleys.push_back(v);
        const int32_t a = g->angle;
        // With a ship angle of 512, difficulty 3 expects the angles 496, 504, 512, 520 and 528 at
        // one work3. Difficulty 1 expects three bullets on the same angle with work3 2400, 2200
        // and 2000.
        if (difficulty >= 2) {
          ASSERT_EQ(v.size(), 5u);
          for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(v[i]->angle, a - 16 + 8 * i);
            EXPECT_EQ(v[i]->work3, 2400);
          }
        } else {
          ASSERT_EQ(v.size(), 3u);
          for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(v[i]->angle, a);
            EXPECT_EQ(v[i]->work3, 2400 - 200 * i);
          }
        }
      }
    }
    // Three heavy shots against five volleys: the two do not take turns one for one, so a change
    // in the firing rhythm shows up here.
    ASSERT_EQ(heavy.size(), 3u) << "difficulty " << difficulty;
    for (const auto& h : heavy) {
      ASSERT_EQ(h.size(), 1u);
      EXPECT_EQ(h[0]->work3, 4800);
    }
    EXPECT_EQ(volleys.size(), 5u);
  }
}

TEST_F(Gunships, Kind35HoldsItsPlaceAndBandFiveUntilItIsTimeToLeave) {
  enum Trigger { Age, MidBossUp, FastScroll };
  struct Case {
    Trigger trigger;
    int32_t difficulty;
    size_t volleySize;
  };
  // The volley is smaller at the higher difficulty, 3 bullets against 5. The two outside triggers
  // run at difficulty 1 only.
  const Case cases[] = {{Age, 1, 5}, {Age, 3, 3}, {MidBossUp, 1, 5}, {FastScroll, 1, 5}};
  for (const Case& c : cases) {
    SetUp();
    Difficulty = c.difficulty;
    GameObject* g = Spawn(35, 380, 150, 0);
    int holdAt = -1, leaveAt = -1, goneAt = -1;
    int32_t holdX = 0, lastX = 0;
    std::vector<size_t> volleys;
    for (int f = 1; f < 2000; ++f) {
      // The trigger is set before the frame is run, and the ship must react in that same frame:
      // leaveAt has to equal holdAt + 50.
      if (holdAt > 0 && f == holdAt + 50) {
        if (c.trigger == MidBossUp) MidBossCount = 1;
        if (c.trigger == FastScroll) ScrollSpeed = 1025;
      }
      ClearBands();
      const std::vector<GameObject*> shots = FrameWithBullets(23);
      // Checked before the test for removal, so the band must be held even in the frame that culls
      // the ship.
      EXPECT_EQ(BandTimers[4], 8) << "frame " << f;
      if (!InList(BigEnemyList, g)) {
        goneAt = f;
        break;
      }
      lastX = g->posX;
      if (!shots.empty()) volleys.push_back(shots.size());
      if (holdAt < 0 && g->work6 == 1) {
        holdAt = f;
        holdX = g->posX;
        // 296960 is 290 * 1024, so with 1024 position units to a pixel the ship holds at 290 px or
        // further right.
        EXPECT_GT(holdX, 296959);
        EXPECT_EQ(g->work0, 1);
      }
      if (g->work6 == 1) {
        EXPECT_EQ(g->posX, holdX) << "holding, it does not drift with the ground";
      }
      if (leaveAt < 0 && g->work0 == 2) {
        leaveAt = f;
        if (c.trigger == Age) {
          EXPECT_GT(g->age, 480);
        } else {
          EXPECT_EQ(f, holdAt + 50);
        }
      }
    }
    ASSERT_GT(holdAt, 0);
    ASSERT_GT(leaveAt, holdAt);
    ASSERT_GT(goneAt, leaveAt);
    EXPECT_LT(lastX, -440 * Px) << "it leaves with the ground";
    ASSERT_FALSE(volleys.empty());
    for (const size_t n : volleys) EXPECT_EQ(n, c.volleySize);
    ClearBands();
    Frame();
    EXPECT_EQ(BandTimers[4], 0);
  }
}

TEST_F(Gunships, DieInTwoUpdatesAndPayTheirValue) {
  struct Case {
    int32_t kind, value;
    // Random numbers drawn in the first dying update. The second one draws the same again plus 62,
    // so kind 33 gives 12 and then 74.
    int firstDraws;
  };
  const Case cases[] = {{32, 1000, 0}, {33, 1000, 12}, {35, 640, 0}};
  for (const Case& c : cases) {
    SetUp();
    GameObject* g = Spawn(c.kind, 380, 60, 0);
    ASSERT_TRUE(RunUntil([&] { return g->state == 2 && g->work0 != 4; }, 300));
    // Read before the kill, because the score is checked against the multiplier in force when the
    // ship is shot. Kind 35 at multiplier 7 pays 640 * 4 * 7 = 17920.
    const int32_t multiplier = g->scoreMultiplier;
    ShootDown(g);
    EXPECT_EQ(Score, c.value * 4 * multiplier) << "kind " << c.kind;
    EXPECT_EQ(Count(ItemList), 0) << "no items";
    ClearBands();
    uint32_t before = RandomState();
    Frame();
    EXPECT_TRUE(InList(BigEnemyList, g));
    EXPECT_EQ(DrawsBetween(before, RandomState()), c.firstDraws) << "kind " << c.kind;
    // The sum covers each band a gunship can hold, so one check serves all three kinds; 8 means a
    // single band was renewed.
    EXPECT_EQ(BandTimers[0] + BandTimers[2] + BandTimers[4], 8) << "dying, it still holds its band";
    before = RandomState();
    Frame();
    EXPECT_FALSE(InList(BigEnemyList, g));
    // The spread of six (8 offsets and 18 debris pieces), after what every
    // dying update makes.
    EXPECT_EQ(DrawsBetween(before, RandomState()), c.firstDraws + 62) << "kind " << c.kind;
  }
}
