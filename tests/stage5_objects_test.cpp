// Stage 5's large objects: the gunship's entry, beam and exit and its dying
// bullet cancel, the relay that becomes a carrier, the carrier delivering its
// robot, and the drifter of stages 5 and 6.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "tests/big_object_field.h"

namespace {

using bigtest::BigObjectField;

// Drives one large object at a time through its updates and compares its position, state, timers
// and offspring with exact expected values. A test spawns the object into BigEnemyList or
// StageObjectList, then steps it with Frame, or with FrameBoth when StageObjectList is involved.
// Everything observed lives in global lists and counters, so tests that loop over cases call SetUp
// and TearDown around each case. The test framework also calls both around the whole test, so each
// must bear being run twice in a row.
class Stage5Objects : public BigObjectField {
 protected:
  void SetUp() override {
    BigObjectField::SetUp();
    Stage = 5;
    stageObjects.Init(&StageObjectList, &StageObjectList, &EnemyList, &EnemyBulletList, &FlashList,
                      &DebrisList, &Player, &ItemList, &PopupList);
  }
  void TearDown() override {
    BigObjectField::TearDown();
    // These globals outlive the fixture. The beam test changes Difficulty and the exit test raises
    // ScrollDistance, so without this reset a later test would start from their values.
    Stage = 1;
    Difficulty = 1;
    ScrollDistance = 0;
  }
  // One frame of both boss-manager passes.
  void FrameBoth() {
    MainBossManager.Update(0);
    stageObjects.Update(1);
    // No stage loop runs here, so the frame clock is advanced by hand, after both passes, so that
    // both see the same value.
    StageFrame += 1;
  }
  BossManager stageObjects{};
};

// --- the large gunship ---------------------------------------------------------------------

TEST_F(Stage5Objects, GunshipEntersHoldsBandThreeAndFightsAheadOfThePlayer) {
  GameObject* g = Spawn(21, 460, 0, 512);
  Frame();
  EXPECT_EQ(BandTimers[2], 8);
  EXPECT_EQ(g->hitPoints, 7200);
  EXPECT_EQ(g->scoreMultiplier, 7);  // 8, less the decay of its first update at age 0
  int fightingAt = -1;
  for (int frame = 1; frame <= 400; ++frame) {
    // Clearing the timer before each update shows that the gunship writes 8 every time, not just
    // once on entry.
    BandTimers[2] = 0;
    Frame();
    EXPECT_EQ(BandTimers[2], 8);
    if (fightingAt < 0 && g->work0 == 1) fightingAt = frame;
  }
  // The first Frame runs before the loop and is not counted, so frame 129 is the 130th update
  // since spawning.
  EXPECT_EQ(fightingAt, 129);  // 32 speed steps of four updates, then below 0
  // It stays on the field ahead of the player, near its target box
  // (0..320 px, -35..40 px).
  EXPECT_GE(g->posX, 0);
  // Checked once, after the last looped update, with 10 px allowed beyond the right edge of the
  // box.
  EXPECT_LE(g->posX, 330 * Px);
  EXPECT_LT(std::abs(g->posY), 80 * Px);
}

// A warning line of 25 harmless segments, then the burning beam for 110,
// 130, 150 or 170 updates, one segment every other update, hanging on the
// gunship; the first beam at age 160.
TEST_F(Stage5Objects, GunshipBeamWarnsThenBurnsLongerOnHarderDifficulties) {
  for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
    SetUp();
    Difficulty = difficulty;
    GameObject* g = Spawn(21, 460, 0, 512);
    std::map<int32_t, int> segments;
    int32_t firstAge = -1;
    // At one segment every other update, 25 warning and at most 85 burning segments need about 220
    // updates. Counted from age 160 that ends near 380, so 450 takes in the longest beam.
    while (g->age < 450) {
      // Segments are appended, so those after the old tail are the ones this update fired; with an
      // empty list the walk starts at the head. The old tail must survive the update for its next
      // pointer to be usable.
      const GameObject* last = EnemyBulletList.tail;
      Frame();
      for (const GameObject* b = last ? last->next : EnemyBulletList.head; b; b = b->next) {
        segments[b->kind] += 1;
        EXPECT_EQ(b->parent, g);
        EXPECT_EQ(b->work4, g->posX - 163 * Px);  // the muzzle, in play-field terms
        EXPECT_EQ(b->work5, g->posY + 70 * Px);
        if (firstAge < 0) firstAge = g->age;
      }
    }
    const std::string where = "difficulty " + std::to_string(difficulty);
    EXPECT_EQ(firstAge, 160) << where;
    EXPECT_EQ(segments[33], 25) << where;
    // Half of 110, 130, 150 and 170 updates: 55, 65, 75 and 85 segments.
    EXPECT_EQ(segments[34], 55 + 10 * difficulty) << where;
    EXPECT_EQ(g->work1, 0) << where << ": one beam so far";
    TearDown();
  }
}

TEST_F(Stage5Objects, GunshipLeavesLateInTheStageOrAfter1600Updates) {
  for (const bool late : {true, false}) {
    SetUp();
    GameObject* g = Spawn(21, 460, 0, 512);
    int leftAt = -1, flameAt = -1;
    for (int frame = 1; frame <= 2200 && InList(BigEnemyList, g); ++frame) {
      // Set before the update, so the gunship reacts within that same frame and leftAt is exactly
      // 300.
      if (late && frame == 300) ScrollDistance = 441;
      Frame();
      // The update may have removed the gunship, so its fields are read only while it is still
      // listed.
      if (!InList(BigEnemyList, g)) break;
      if (leftAt < 0 && g->work0 >= 2) leftAt = frame;
      if (flameAt < 0 && g->subSpriteFrame[0] > 0) flameAt = frame;
    }
    EXPECT_EQ(leftAt, late ? 300 : 1603) << late;
    EXPECT_GT(flameAt, leftAt) << late;
    EXPECT_FALSE(InList(BigEnemyList, g)) << late << ": gone by the cull";
    TearDown();
  }
}

TEST_F(Stage5Objects, DyingGunshipCancelsEveryBulletForThreeUpdatesAndDrawsThirtyNine) {
  // Two ways to die, by the boss's defeat and by being shot down, must give the same three
  // updates.
  for (const bool bossBeaten : {false, true}) {
    SetUp();
    GameObject* g = Spawn(21, 460, 0, 512);
    for (int i = 0; i < 200; ++i) Frame();
    const int32_t scoreBefore = Score;
    if (bossBeaten) {
      BossStatus = 0;
      Frame();  // the walk makes it dying after this update
      ASSERT_EQ(g->state, 3);
    } else {
      ShootDown(g);
    }
    std::vector<int> draws;
    for (int i = 0; i < 3; ++i) {
      // Zeroed each time, so a 20 afterwards was written by this very update.
      BulletCancelTimer = 0;
      const uint32_t before = RandomState();
      Frame();
      EXPECT_EQ(BulletCancelTimer, 20) << bossBeaten << " update " << i;
      // Counting per update fixes when the random numbers are drawn as well as how many; a shifted
      // draw would change what later users of the shared sequence get.
      draws.push_back(DrawsBetween(before, RandomState()));
    }
    EXPECT_FALSE(InList(BigEnemyList, g)) << bossBeaten;
    EXPECT_EQ(draws, (std::vector<int>{0, 39, 0})) << bossBeaten;
    EXPECT_EQ(CountKind(FlashList, 2), 1) << "the shock ring";
    EXPECT_EQ(Score, scoreBefore) << "it scores nothing";
    TearDown();
  }
}

// The beam hangs on the gunship: once it dies, no segment burns on.
TEST_F(Stage5Objects, BeamSegmentsGoWithTheirDyingGunship) {
  EnemyBulletManager bullets{};
  bullets.Init(&EnemyBulletList, &DebrisList, &Player, &GlobalShotTable, &ItemList);
  GameObject* g = Spawn(21, 460, 0, 512);
  auto burning = [g] {
    int n = 0;
    for (const GameObject* b = EnemyBulletList.head; b; b = b->next) {
      // The parent is only compared as a pointer, never read through.
      n += (b->kind == 34 && b->parent == g && b->state == 2 && b->animFrame < 8) ? 1 : 0;
    }
    return n;
  };
  while (g->age < 260) {
    Frame();
    // Bullets update after the gunship, so in the round after ShootDown they already meet a dying
    // parent.
    bullets.Update();
  }
  ASSERT_GT(burning(), 10) << "the beam burns";
  ShootDown(g);
  Frame();
  bullets.Update();
  EXPECT_EQ(burning(), 0);
  for (int i = 0; i < 40; ++i) {
    Frame();
    bullets.Update();
  }
  EXPECT_EQ(CountKind(EnemyBulletList, 33) + CountKind(EnemyBulletList, 34), 0);
}

// --- the relay and the carrier -------------------------------------------------------------

TEST_F(Stage5Objects, RelayBecomesACarrierThatDeliversOneRobotNearTheCentreLine) {
  for (const int32_t y : {-174, 174}) {
    SetUp();
    GameObject* relay = Spawn(24, -380, y, 512);
    FrameBoth();
    EXPECT_FALSE(InList(BigEnemyList, relay)) << y;
    ASSERT_EQ(CountKind(StageObjectList, 22), 1) << y;
    GameObject* carrier = StageObjectList.head;
    EXPECT_EQ(carrier->posX, -380 * Px);
    EXPECT_EQ(carrier->posY, y * Px);
    int deliveredAt = -1, frames = 0;
    while (InList(StageObjectList, carrier) && frames < 1000) {
      EXPECT_LT(carrier->scalePercent, 99) << "never shootable";
      const GameObject* last = EnemyList.tail;
      FrameBoth();
      ++frames;
      if (!InList(StageObjectList, carrier)) break;
      // A changed tail means something was appended; the second test covers a list that has become
      // empty.
      if (EnemyList.tail != last && EnemyList.tail) {
        const GameObject* robot = EnemyList.tail;
        EXPECT_EQ(deliveredAt, -1) << "one robot only";
        deliveredAt = frames;
        EXPECT_EQ(robot->kind, 25);
        EXPECT_EQ(robot->angle, 512);
        EXPECT_EQ(robot->posX, carrier->posX - 9 * Px);  // it stopped to drop it
        EXPECT_LT(std::abs(robot->posY - 12 * Px), 150 * Px);
      }
    }
    EXPECT_GT(deliveredAt, 0) << y;
    EXPECT_FALSE(InList(StageObjectList, carrier)) << y << ": it vanished after delivering";
    EXPECT_LE(frames - deliveredAt, 6) << y;
    TearDown();
  }
}

// --- the drifter ---------------------------------------------------------------------------

struct DrifterCase {
  // Speed climbs from speed to top in steps of one, each at an age divisible by every: 8 to 16
  // with 16 is eight raises, at multiples of 16.
  int32_t stage, variant, speed, top, every;
};

TEST_F(Stage5Objects, DrifterSpeedsUpByItsVariantOncePastTheCentreInStagesFiveAndSix) {
  const std::vector<DrifterCase> cases = {{5, 0, 8, 16, 16},
                                          {5, 1, 12, 24, 12},
                                          {5, 2, 16, 32, 8},
                                          {6, 0, 8, 16, 16},
                                          {6, 1, 12, 24, 12}};
  for (const DrifterCase& c : cases) {
    SetUp();
    Stage = c.stage;
    // Takes the position already scaled by Px, whereas Spawn takes whole pixels.
    GameObject* d = SpawnBigObject(23, &StageObjectList, -380 * Px, 50 * Px, c.variant);
    FrameBoth();
    const std::string where =
        "stage " + std::to_string(c.stage) + " variant " + std::to_string(c.variant);
    EXPECT_EQ(d->animFrame, c.variant) << where;
    EXPECT_EQ(d->scalePercent, 98) << where;
    std::vector<int32_t> raisedAt;
    while (InList(StageObjectList, d)) {
      const int32_t speed = d->speed;
      const int32_t x = d->posX;
      FrameBoth();
      if (!InList(StageObjectList, d) || d->state != 2) continue;  // culled
      EXPECT_EQ(d->posY, 50 * Px) << where;
      // velX is read after the update and still equals the distance moved, so a raised speed
      // already counts in the update that raises it.
      EXPECT_EQ(d->posX - x, d->velX) << where;
      EXPECT_GT(d->velX, 0) << where << ": straight to the right";
      if (d->speed != speed) {
        EXPECT_GT(x, 0) << where << ": only once past the centre";
        raisedAt.push_back(d->age);
      }
    }
    ASSERT_EQ(static_cast<int32_t>(raisedAt.size()), c.top - c.speed) << where;
    for (const int32_t age : raisedAt) EXPECT_EQ(age % c.every, 0) << where;
    TearDown();
  }
}

}  // namespace
