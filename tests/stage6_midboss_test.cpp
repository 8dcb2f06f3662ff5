// Stage 6's twin mid-bosses: each twin's flight, turret and guns on every
// difficulty, left alone to its cull; a twin shot down and its death
// sequence; and the end of the section, one jump whether the twins are shot
// down or leave, with the missile controller gone right after.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "tests/big_object_field.h"

namespace {

const char* const DifficultyNames[4] = {"EASY", "NORMAL", "HARD", "INSANE"};

struct TwinLog {
  int frames = 0;
  int32_t stopX = 0;         // where it stopped braking in from the right
  int brakeUpdates = 0;
  // Both are -1 until the change of phase is seen. They use different clocks: fightFrom is a frame
  // of the flight, leaveFrom the twin's own age.
  int fightFrom = -1, leaveFrom = -1;
  std::map<int, int> volleySizes;  // gun bullets per volley -> how many such volleys
  int hatchLines = 0;
  // These start true and can only be cleared, so one bad update anywhere in the flight is enough
  // to fail the check at its end.
  bool aimInRange = true, aimSteps = true, level = true;
};

class Stage6Twins : public bigtest::BigObjectField {
 protected:
  void SetUp() override {
    BigObjectField::SetUp();
    Stage = 6;
  }
  void TearDown() override {
    BigObjectField::TearDown();
    flow.Restore();
  }
  testsupport::SavedFlow flow;

  // The twins come in beyond the right edge as mirror images, 146 px above and below the middle
  // line.
  GameObject* Upper() { return Spawn(15, 540, -146, 512); }
  GameObject* Lower() { return Spawn(16, 540, 146, 512); }

  // The bullets of each kind appended since the list had `before` of them.
  static std::map<int32_t, int> NewBullets(size_t before) {
    std::map<int32_t, int> out;
    size_t i = 0;
    // Skipping the first `before` entries finds the new bullets only because they are added at the
    // tail.
    for (const GameObject* r = EnemyBulletList.head; r; r = r->next, ++i) {
      if (i >= before) out[r->kind] += 1;
    }
    return out;
  }

  // Flies a twin left alone until it has gone, watching its turret and guns.
  TwinLog FlyAlone(GameObject* t, int32_t lo, int32_t hi, int32_t gunKind) {
    TwinLog log;
    const int32_t y = t->posY;
    int32_t lastAim = 512;
    while (InList(BigEnemyList, t) && log.frames < 4000) {
      size_t before = 0;
      for (const GameObject* r = EnemyBulletList.head; r; r = r->next) ++before;
      // Phase and position are kept from before the frame: the update acts on those, and a change
      // of phase shows only by comparing the two sides.
      const int32_t phaseBefore = t->work0;
      const int32_t xBefore = t->posX;
      Frame();
      ++log.frames;
      if (!InList(BigEnemyList, t)) break;
      if (t->posY != y) log.level = false;
      if (t->state == 2 && log.frames > 1) {
        const int32_t aim = t->subSpriteAngle[0];
        if (aim < lo || aim > hi) log.aimInRange = false;
        if (std::abs(AngleDifference(aim, lastAim)) > 1) log.aimSteps = false;
        lastAim = aim;
      }
      // Counts the updates that began left of 190 px while still flying in. Losing 1 of speed
      // every third update, 30 takes about 30 * 3 = 90 of them to use up.
      if (phaseBefore == 0 && xBefore < 190 * Px) ++log.brakeUpdates;
      if (phaseBefore == 0 && t->work0 == 1) {
        log.stopX = t->posX;
        log.fightFrom = log.frames;
      }
      if (phaseBefore == 1 && t->work0 == 2) log.leaveFrom = t->age;
      // Not const, because indexing the map adds a 0 for a kind that was not fired, which lets the
      // tests below treat it as no shots.
      std::map<int32_t, int> shots = NewBullets(before);
      if (shots[gunKind] > 0) log.volleySizes[shots[gunKind]] += 1;
      if (shots[13] > 0) {
        EXPECT_EQ(shots[13], 3) << "three speeds of one hatch line";
        ++log.hatchLines;
      }
    }
    return log;
  }
};

TEST_F(Stage6Twins, EachTwinLeftAloneFightsItsTimeAndLeavesUnpaid) {
  struct Case {
    bool upper;
    int32_t difficulty;
    std::set<int> volleys;  // bullets per gun volley
  } const cases[] = {
      {true, 0, {9}},     {true, 1, {9}},     {true, 2, {3, 4}}, {true, 3, {3, 4}},
      {false, 0, {3}},    {false, 1, {3}},    {false, 3, {3}},
  };
  for (const Case& c : cases) {
    SetUp();
    Difficulty = c.difficulty;
    const std::string where =
        std::string(c.upper ? "upper " : "lower ") + DifficultyNames[c.difficulty];
    GameObject* t = c.upper ? Upper() : Lower();
    // Each turret covers an eighth of a turn from straight left toward the middle line: 512 down
    // to 384 for the upper twin, which points down and left, and 512 up to 640 for the lower one.
    const TwinLog log = FlyAlone(t, c.upper ? 384 : 512, c.upper ? 512 : 640, c.upper ? 30 : 31);
    EXPECT_FALSE(InList(BigEnemyList, t)) << where << ": culled beyond the left edge";
    EXPECT_LT(log.frames, 4000) << where;
    EXPECT_TRUE(log.level) << where << ": a twin never moves vertically";
    EXPECT_TRUE(log.aimInRange) << where;
    EXPECT_TRUE(log.aimSteps) << where << ": one unit an update";
    // Once past 190 px it brakes from 30 by 1 every third update.
    EXPECT_GE(log.brakeUpdates, 88) << where;
    EXPECT_LE(log.brakeUpdates, 90) << where;
    EXPECT_GT(log.stopX, 0) << where;
    EXPECT_LT(log.stopX, 40 * Px) << where;
    EXPECT_EQ(log.leaveFrom, 2402) << where << ": it turned in the update of age 2401";
    std::set<int> sizes;
    for (const auto& [n, count] : log.volleySizes) sizes.insert(n);
    // The sets must match exactly, so where 3 and 4 are listed both sizes have to occur and no
    // other may.
    EXPECT_EQ(sizes, c.volleys) << where;
    EXPECT_GT(log.hatchLines, 10) << where;
    EXPECT_EQ(Score, 0) << where;
    TearDown();
  }
}

TEST_F(Stage6Twins, ABurstOfTheUpperTwinFiresEveryThirdStepOnNormal) {
  GameObject* t = Upper();
  Frame();
  // Placed by hand after the first frame, so that its start-up does not overwrite these values. At
  // age 239 the next update is number 240, which opens a burst.
  t->work0 = 1;  // fighting, in place
  t->speed = 0;
  t->posX = 150 * Px;
  t->age = 239;
  int steps = 0, volleys = 0;
  do {
    const size_t before = static_cast<size_t>(Count(EnemyBulletList));
    Frame();
    steps += t->age % FireIntervalD(24) == 0;
    // The loop tests work1 only after a frame, since it is the first frame here that starts the
    // burst.
    volleys += NewBullets(before)[30] > 0;
  } while (t->work1 > 0);
  EXPECT_GE(steps, 160 / FireIntervalD(24));
  EXPECT_LE(steps, 160 / FireIntervalD(24) + 1);
  // Volleys come on steps 1, 4, 7 and so on, which is a third of the steps rounded up: 6 steps
  // give 2 volleys and 7 give 3.
  EXPECT_EQ(volleys, (steps + 2) / 3);
}

TEST_F(Stage6Twins, TheLowerTwinsBurstClosesItsSpreadOver80Updates) {
  for (const int32_t difficulty : {1, 2}) {
    SetUp();
    Difficulty = difficulty;
    GameObject* t = Lower();
    Frame();
    t->work0 = 1;
    t->speed = 0;
    t->posX = 150 * Px;
    t->age = 199;
    Frame();
    ASSERT_EQ(t->work5, 158) << "160, less the first update's 2";
    const int32_t aim = t->subSpriteAngle[0];
    int updates = 1;
    std::vector<int32_t> spreads;
    while (t->work1 > 0) {
      const size_t before = static_cast<size_t>(Count(EnemyBulletList));
      // Taken before the frame because a volley uses the spread as it stood before that update's 2
      // came off.
      const int32_t s = t->work5;
      Frame();
      ++updates;
      EXPECT_EQ(t->subSpriteAngle[0], aim) << "the turret holds still in a burst";
      std::vector<GameObject*> volley;
      size_t i = 0;
      for (GameObject* r = EnemyBulletList.head; r; r = r->next, ++i) {
        if (i >= before && r->kind == 31) volley.push_back(r);
      }
      if (volley.empty()) continue;
      ASSERT_EQ(volley.size(), 3u);
      // Below Hard the fan is half as wide again: a counter of 100 puts 150 units between
      // neighbouring bullets, against 100 from Hard on.
      const int32_t spread = difficulty >= 2 ? s : s * 3 / 2;
      EXPECT_EQ(AngleDifference(volley[1]->angle, volley[0]->angle), spread);
      spreads.push_back(spread);
    }
    // The counter runs from 160 to 0 by 2 an update, which is 80 updates, with the one that opened
    // the burst already counted.
    EXPECT_EQ(updates, 80);
    ASSERT_GE(spreads.size(), 2u);
    EXPECT_GT(spreads.front(), spreads.back());
    TearDown();
  }
}

TEST_F(Stage6Twins, AShotDownTwinPaysAndDiesCancellingBulletsFourFramesAtATime) {
  for (const bool upper : {true, false}) {
    SetUp();
    GameObject* t = upper ? Upper() : Lower();
    for (int f = 0; f < 300; ++f) Frame();
    const int32_t multiplier = t->scoreMultiplier;
    // The drop comes at age 0 as well as at 260, hence the extra 1: at an age of about 300 it is 8
    // - 1 - 1 = 6.
    EXPECT_EQ(multiplier, 8 - (t->age / 260) - 1) << "8, dropping every 260 updates of age";
    ShootDown(t);
    EXPECT_EQ(Score, 10000 * DifficultyTable[1].killScoreFactor * multiplier);
    const int32_t y = t->posY;
    int updates = 0;
    int rings = 0;
    std::vector<int> draws;
    while (InList(BigEnemyList, t)) {
      // Reset each time, so that the 4 found below proves this update cancelled bullets itself.
      BulletCancelTimer = 0;
      const uint32_t before = RandomState();
      const int flashes = Count(FlashList);
      Frame();
      ++updates;
      // Stored before the test for leaving, so the frame that removes the twin has an entry too.
      // Entry n belongs to update n + 1: draws[80] is counter 81 and draws[81] the removal.
      draws.push_back(DrawsBetween(before, RandomState()));
      rings += Count(FlashList) - flashes;
      if (!InList(BigEnemyList, t)) break;
      if (t->state == 3) {
        EXPECT_EQ(BulletCancelTimer, 4);
        // The twins drift apart as they die, the upper one up and the lower one down.
        EXPECT_EQ(t->posY - y, (upper ? -512 : 512) * updates) << "half a pixel a frame";
      }
    }
    EXPECT_EQ(updates, 82) << "81 dying updates, then state 4";
    EXPECT_EQ(rings, 1);
    EXPECT_EQ(draws[0], 20) << "counter 1";
    EXPECT_EQ(draws[1], 0);
    EXPECT_EQ(draws[80], 52) << "counter 81: the last explosion and two bursts";
    EXPECT_EQ(draws[81], 0);
    TearDown();
  }
}

TEST_F(Stage6Twins, BothDyingAtOnceEachHoldsOnlyItsOwnBand) {
  GameObject* upper = Upper();
  GameObject* lower = Lower();
  for (int f = 0; f < 50; ++f) Frame();
  ShootDown(upper);
  for (int f = 0; f < 20; ++f) Frame();
  ShootDown(lower);
  bool bothDying = false;
  while (InList(BigEnemyList, upper) || InList(BigEnemyList, lower)) {
    BandTimers[0] = BandTimers[4] = 0;
    // Membership is read before the frame because a twin still holds its band in the update that
    // removes it.
    const bool upperIn = InList(BigEnemyList, upper), lowerIn = InList(BigEnemyList, lower);
    bothDying |= upperIn && lowerIn && upper->state == 3 && lower->state == 3;
    Frame();
    EXPECT_EQ(BandTimers[0], upperIn ? 8 : 0);
    EXPECT_EQ(BandTimers[4], lowerIn ? 8 : 0);
  }
  EXPECT_TRUE(bothDying);
}

// The whole section as the timeline places it, through the real frame's
// managers order for the big objects: the twins, the controller 64 frames on.
TEST_F(Stage6Twins, TheSectionEndsWithOneJumpAndTheControllerLeavesRightAfter) {
  enum Ending { BothShot, BothLeave, OneShotOneLeaves };
  for (const Ending ending : {BothShot, BothLeave, OneShotOneLeaves}) {
    SetUp();
    TimelineTick = 1696;
    GameObject* upper = Upper();
    GameObject* lower = nullptr;
    GameObject* controller = nullptr;
    int jumps = 0, jumpFrame = -1, controllerGone = -1;
    for (int f = 1; f <= 4000; ++f) {
      if (f == 33) lower = Lower();
      if (f == 65) controller = Spawn(17, 0, 0, 512);
      if (ending != BothLeave && f == 400) ShootDown(upper);
      if (ending == BothShot && f == 420) ShootDown(lower);
      const int32_t tick = TimelineTick;
      Frame();
      // Nothing else moves the clock in this loop, so a changed tick is the jump.
      if (TimelineTick != tick) {
        ++jumps;
        jumpFrame = f;
        EXPECT_EQ(TimelineTick, 80000);
        EXPECT_EQ(BigObjectCount, 0);
        EXPECT_TRUE(InList(BigEnemyList, controller)) << "it has had its update this frame";
        // Moving off 80000 also makes a second jump visible: writing the same value again would
        // otherwise look like no change.
        TimelineTick = 80003;  // the clock moves on
      }
      if (controller && controllerGone < 0 && !InList(BigEnemyList, controller)) {
        controllerGone = f;
      }
      // A further 100 frames are run after the controller has gone, to catch a late second jump.
      if (controllerGone > 0 && f > controllerGone + 100) break;
    }
    EXPECT_EQ(jumps, 1) << ending;
    EXPECT_EQ(MidBossOver, 1) << ending;
    EXPECT_EQ(controllerGone, jumpFrame + 1) << ending;
    EXPECT_EQ(Count(BigEnemyList), 0) << ending;
    if (ending == BothLeave) {
      EXPECT_GT(jumpFrame, 2400) << "they leave after 2400 updates";
    }
    if (ending == BothShot) {
      // The second twin is shot at frame 420 and takes 82 updates to go, so the jump is due at
      // about frame 501.
      EXPECT_LT(jumpFrame, 520) << "right after the second death";
    }
    TearDown();
  }
}

}  // namespace
