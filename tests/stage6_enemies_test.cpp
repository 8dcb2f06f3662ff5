// Stage 6's own enemies, each flown to its end: the launcher robot's
// admission, sweeps and launches, the spinning craft's spin, band and
// volleys, the curving craft's loop, the torpedo, the slowing shell that
// bursts into a bullet, the mine that grows in before it fires, and the
// death explosions and draws where they are the kind's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "enemy_field.h"

namespace {

// Indexed by Difficulty, 0 to 3, and used only to label failure messages.
const char* const DifficultyNames[4] = {"EASY", "NORMAL", "HARD", "INSANE"};

// The fixture shared by all tests of the file. Tests that fly several cases call SetUp and
// TearDown themselves for each one, on top of the calls the framework makes around the test. Both
// therefore run twice in a row at the ends of such a test and must stand being repeated.
class Stage6Enemies : public enemytest::EnemyField {
 protected:
  void SetUp() override {
    EnemyField::SetUp();
    Stage = 6;
    InvulnerableTimer = 1 << 20;  // nothing here is about hurting the player
  }
  void TearDown() override {
    EnemyField::TearDown();
    flow.Restore();
  }
  testsupport::SavedFlow flow;

  // Frames until the record has left the list (the limit when it has not).
  int RunToEnd(const GameObject* e, int limit = 5000) {
    int frames = 0;
    // Membership is tested before each frame and the record itself is never read, so a pointer
    // whose record has left is fine here. The count includes the frame in which it leaves, and is
    // 0 for a record already gone.
    while (InList(e) && frames < limit) {
      Frame();
      ++frames;
    }
    return frames;
  }

  // The bullets appended since the list had `before` of them.
  std::vector<GameObject*> BulletsSince(size_t before) const {
    std::vector<GameObject*> all = Bullets();
    // New bullets are taken to sit at the tail, so the slice starts `before` entries in. The clamp
    // covers a list that has shrunk: with 5 before and 3 now, the start becomes the end and the
    // result is empty instead of an iterator past the end.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end()};
  }

  // Skips the hit itself and goes straight to the destruction. The record is still listed on
  // return; it plays its death in the frames that follow, one for the slowing shell and two for
  // the launcher and the torpedo, so callers must run those before looking for debris.
  static void ShootDown(GameObject* e) {
    e->hitPoints = -1;
    DestroyEnemy(&Player, e, &PopupList);
  }
};

// --- kind 25 ------------------------------------------------------------------------

TEST_F(Stage6Enemies, NoThirdLauncherWhileTwoAreCounted) {
  GameObject* a = Spawn(25, 300, -100, 512);
  GameObject* b = Spawn(25, 300, 100, 512);
  Frame();
  EXPECT_EQ(MidBossCount, 2);
  EXPECT_EQ(a->state, 2);
  EXPECT_EQ(a->hitPoints, 1000);
  EXPECT_EQ(a->scoreMultiplier, 7) << "8, less the decay in the frame of its start-up";
  EXPECT_EQ(b->work4, 0) << "its first sweep winds up toward the top";
  EXPECT_EQ(a->work4, 1);
  GameObject* third = Spawn(25, 300, 0, 512);
  Frame();
  EXPECT_FALSE(InList(third)) << "removed in the walk it arrives in";
  // The count follows the walk, not the list: the refused launcher raises it to 3 in its own walk,
  // and the next walk, which no longer meets it, brings it back to 2.
  EXPECT_EQ(MidBossCount, 3) << "but still counted by that walk";
  Frame();
  EXPECT_EQ(MidBossCount, 2);
  // With only one counted, another one comes.
  EnemyList.Remove(b);
  // One walk with a single launcher listed, so that the count has come down from 2 before the
  // fourth arrives.
  Frame();
  GameObject* fourth = Spawn(25, 300, 0, 512);
  Frame();
  ASSERT_TRUE(InList(fourth));
  EXPECT_EQ(fourth->state, 2);
}

// Flown from the right edge to its cull on every difficulty: the sweeps time
// launches of fast projectiles along the robot's own unswung aim.
TEST_F(Stage6Enemies, LauncherSweepsLaunchingAlongItsAimThenBrakesAndCharges) {
  for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
    SetUp();
    Difficulty = difficulty;
    const std::string where = DifficultyNames[difficulty];
    Player.posY = -40 * Px;
    GameObject* e = Spawn(25, 380, -100, 512);
    const int32_t interval = FireIntervalD(10);
    std::vector<int32_t> launchAges;
    std::vector<int> perSweep;
    int sweepUpdates = 0;
    bool seen[4] = {};
    int frames = 0;
    while (InList(e) && frames < 3000) {
      // work2 is the sweep's counter, 0 between sweeps. Its value from before the frame is kept
      // because both the start and the end of a sweep show only as a change.
      const int32_t sweepBefore = e->work2;
      Frame();
      ++frames;
      // The robot can leave in this very frame, so its fields are read only after it has been
      // found in the list again.
      if (!InList(e)) break;
      seen[e->work0] = true;
      EXPECT_EQ(e->angle, e->work1) << where << ": the gun never swings";
      if (e->work2 == 1 && sweepBefore == 0) perSweep.push_back(0);
      // Looking at both sides of the frame also counts the update that puts the counter back to 0:
      // a counter going 0, 1, 2, 0 gives three updates.
      if (e->work2 != 0 || sweepBefore != 0) ++sweepUpdates;
      // The new projectiles are started in the walk that launches them, so
      // they are the ones of age 0.
      int launched = 0;
      for (GameObject* r = EnemyList.head; r; r = r->next) {
        if (r->kind != 27 || r->age != 0) continue;
        ++launched;
        EXPECT_EQ(r->state, 2);
        EXPECT_EQ(r->angle, WrapAngle(e->angle)) << where;
        EXPECT_EQ(r->speed, 90);
      }
      if (launched > 0) {
        EXPECT_EQ(launched, 1) << where;
        EXPECT_NE(sweepBefore, 0) << where << ": launches only during a sweep";
        // Launches fall on multiples of the robot's age, not on a delay from the start of the
        // sweep, so the number in a sweep depends on where its window falls. With an interval of
        // 10, for instance, 96 updates can hold 9 or 10 of them; hence the margin of one in the
        // check of each sweep below.
        EXPECT_EQ(e->age % interval, 0) << where;
        launchAges.push_back(e->age);
        ASSERT_FALSE(perSweep.empty());
        ++perSweep.back();
      }
    }
    EXPECT_FALSE(InList(e)) << where << ": charged off the field";
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]) << where;
    // Two sweeps in the 320 updates of holding, each about 96 updates of launches.
    ASSERT_EQ(perSweep.size(), 2u) << where;
    for (const int n : perSweep) {
      EXPECT_GE(n, 96 / interval - 1) << where;
      EXPECT_LE(n, 96 / interval + 1) << where;
    }
    // The bounds are on both sweeps together, 200 to 212 updates. A sweep lasts somewhat longer
    // than its 96 or so updates of launches because it also has a wind-up.
    EXPECT_GE(sweepUpdates, 2 * 100) << where;
    EXPECT_LE(sweepUpdates, 2 * 106) << where;
    // The projectiles fly straight on at 11.25 px a frame until culled.
    EXPECT_TRUE(RunUntil([&] { return CountKind(27) == 0; }, 400)) << where;
    TearDown();
  }
}

// The death takes two frames. The first draws no random numbers and leaves the robot listed; the
// second makes the explosions and removes it. The exact number of draws matters because a changed
// number would shift every later random result.
TEST_F(Stage6Enemies, LauncherDiesWithSixExplosionsDownItsBody) {
  GameObject* e = Spawn(25, 200, 0, 512);
  for (int i = 0; i < 5; ++i) Frame();
  ShootDown(e);
  const int32_t y = e->posY;
  uint32_t before = RandomState();
  Frame();
  EXPECT_TRUE(InList(e));
  EXPECT_EQ(DrawsBetween(before, RandomState()), 0);
  before = RandomState();
  // Counted after the first death frame, so that the entries from this index on are just the six
  // explosions of the second one.
  const size_t centres = DebrisOfKind(2).size();
  Frame();
  EXPECT_FALSE(InList(e));
  // Eight draws for the offsets, then 18 for each pair of explosions.
  EXPECT_EQ(DrawsBetween(before, RandomState()), 8 + 3 * 18);
  const std::vector<GameObject*> blasts = DebrisOfKind(2);
  ASSERT_EQ(blasts.size(), centres + 6);
  const int32_t dy[6] = {30, 30, -99, -99, -30, -30};  // -99: within 8 px of the centre
  for (int k = 0; k < 6; ++k) {
    // The division drops the fraction toward zero, so offsets are compared in whole pixels. The
    // robot's height was read before the two death frames, and the fixed offsets match only if it
    // does not move while dying.
    const int32_t off = (blasts[centres + k]->posY - y) / Px;
    if (dy[k] == -99) {
      EXPECT_LE(std::abs(off), 8) << k;
    } else {
      EXPECT_EQ(off, dy[k]) << k;
    }
  }
}

// --- kind 26 ------------------------------------------------------------------------

struct SpinCase {
  int32_t param;
  int32_t difficulty;
  int band;    // BandTimers entry it holds
  int32_t spin;  // the sign of its spin
};

TEST_F(Stage6Enemies, SpinningCraftSpinsHoldsItsBandAndFiresFourGunVolleys) {
  const SpinCase cases[] = {
      {511, 1, 4, 1}, {512, 1, 0, -1}, {511, 2, 4, 1}, {512, 3, 0, -1}, {512, 0, 0, -1}};
  for (const SpinCase& c : cases) {
    SetUp();
    Difficulty = c.difficulty;
    const std::string where =
        "param " + std::to_string(c.param) + " " + DifficultyNames[c.difficulty];
    GameObject* e = Spawn(26, 380, -60, c.param);
    std::vector<int32_t> volleySpeeds;
    bool phases[4] = {};
    int frames = 0;
    while (InList(e) && frames < 3000) {
      // Cleared before each frame, so that an 8 found afterwards was written by that frame and a 0
      // means that it left the band alone.
      BandTimers[0] = BandTimers[4] = 0;
      const int32_t angleBefore = e->angle;
      const int32_t spinBefore = e->work2;
      const size_t bulletsBefore = Bullets().size();
      Frame();
      ++frames;
      // In its spawn frame the spin is not set yet: that update holds Band 1.
      EXPECT_EQ(BandTimers[frames == 1 ? 0 : c.band], 8) << where;
      // 4 - band names the other of the two entries: 0 for 4, and 4 for 0.
      EXPECT_EQ(BandTimers[frames == 1 ? 4 : 4 - c.band], 0) << where;
      if (!InList(e) || frames < 2) continue;
      phases[e->work0] = true;
      // The turn uses the spin from before the update, so a spin changed in this update shows in
      // the angle only from the next one.
      EXPECT_EQ(e->angle, WrapAngle(angleBefore + spinBefore)) << where << ": it spins always";
      EXPECT_LE(std::abs(e->work2), 20);
      EXPECT_TRUE(e->work2 == 0 || (e->work2 > 0) == (c.spin > 0)) << where;
      const std::vector<GameObject*> volley = BulletsSince(bulletsBefore);
      if (volley.empty()) continue;
      ASSERT_EQ(volley.size(), 4u) << where;
      EXPECT_EQ(e->work0, 1) << where << ": it fires while it drifts";
      // With 1024 units to the circle these are 45 and 135 degrees to either side, the four
      // diagonals of the craft. They are added to the angle it has after this update's turn, and
      // the sum wraps: 1000 + 128 gives 104.
      const int32_t turns[4] = {128, -128, 384, -384};
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(volley[k]->kind, 1);
        EXPECT_EQ(volley[k]->work3, volley[0]->work3);
        // Aimed bullets that pass the player's safety test keep their angle.
        EXPECT_EQ(volley[k]->angle, WrapAngle(e->angle + turns[k])) << where;
      }
      volleySpeeds.push_back(volley[0]->work3);
    }
    EXPECT_FALSE(InList(e)) << where << ": it leaves";
    EXPECT_TRUE(phases[1] && phases[2] && phases[3]) << where;
    ASSERT_GE(volleySpeeds.size(), 10u) << where;
    for (size_t v = 0; v < volleySpeeds.size(); ++v) {
      // From Hard on each volley is 40 faster than the one before, from 1600 up to the cap of
      // 3200, which volley 40 reaches (1600 + 40 * 40). Below Hard the speed stays at 1600.
      const int32_t expected =
          c.difficulty >= 2 ? std::min(1600 + 40 * static_cast<int32_t>(v), 3200) : 1600;
      EXPECT_EQ(volleySpeeds[v], expected) << where << " volley " << v;
    }
    TearDown();
  }
}

// --- kind 29 ------------------------------------------------------------------------

TEST_F(Stage6Enemies, CurvingCraftBrakesThenLoopsBackFiringAhead) {
  struct Case {
    int32_t yPx;
    int32_t difficulty;
    // The two headings mirror each other about 512, straight left: 512 - 160 for the upper craft
    // and 512 + 160 for the lower one.
    int32_t target;
  };
  for (const Case& c : {Case{-120, 1, 352}, Case{120, 1, 672}, Case{-120, 2, 352},
                        Case{120, 3, 672}}) {
    SetUp();
    Difficulty = c.difficulty;
    const std::string where =
        "y " + std::to_string(c.yPx) + " " + DifficultyNames[c.difficulty];
    GameObject* e = Spawn(29, 380, c.yPx, 512);
    std::vector<int32_t> headings;
    int volleys = 0;
    int frames = 0;
    while (InList(e) && frames < 3000) {
      const size_t before = Bullets().size();
      Frame();
      ++frames;
      if (!InList(e)) break;
      // Only headings of phase 1, the loop, are collected; the flight before it would break the
      // check that the turn goes one way.
      if (e->work0 == 1) headings.push_back(e->heading);
      const std::vector<GameObject*> volley = BulletsSince(before);
      if (volley.empty()) continue;
      ++volleys;
      ASSERT_EQ(volley.size(), c.difficulty >= 2 ? 3u : 1u) << where;
      // The picture keeps facing left while the heading turns, and the guns follow the picture.
      // From Hard on two more bullets flank the first, 48 units to each side.
      EXPECT_EQ(volley[0]->angle, 512) << where << ": straight ahead of its picture";
      EXPECT_EQ(e->angle, 512);
      if (volley.size() == 3) {
        EXPECT_EQ(volley[1]->angle, 464);
        EXPECT_EQ(volley[2]->angle, 560);
      }
    }
    EXPECT_FALSE(InList(e)) << where;
    ASSERT_FALSE(headings.empty()) << where;
    EXPECT_EQ(headings.front(), 0) << where << ": it first moves to the right";
    // It turns one way only, through down (upper) or up (lower), to its target.
    EXPECT_TRUE(std::find(headings.begin(), headings.end(), c.target) != headings.end())
        << where;
    for (size_t i = 1; i < headings.size(); ++i) {
      // The signed difference is needed because the lower craft turns down through 0: from 0 to
      // 1018 is a step of -6, where a plain subtraction would give 1018.
      const int32_t d = AngleDifference(headings[i], headings[i - 1]);
      EXPECT_TRUE(c.target == 352 ? d >= 0 : d <= 0) << where;
      EXPECT_LE(std::abs(d), 6) << where;
    }
    EXPECT_GT(volleys, 0) << where;
    TearDown();
  }
}

// --- kinds 27, 28, 30 and 31, the things the launcher and the boss send --------------------

TEST_F(Stage6Enemies, TorpedoSpeedsUpAndBlowsUpAlongItsHull) {
  GameObject* e = Spawn(28, 380, 40, 1);
  Frame();
  // The spawn parameter was 1, so the torpedo does not take its angle from it.
  EXPECT_EQ(e->angle, 512);
  EXPECT_EQ(e->speed, 50);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(e->speed, 60) << "1 faster every second update";
  const int32_t x = e->posX;
  ShootDown(e);
  Frame();
  const uint32_t before = RandomState();
  const size_t centres = DebrisOfKind(2).size();
  Frame();
  EXPECT_FALSE(InList(e));
  // Three pairs of explosions at 18 draws a pair. Unlike the launcher it draws nothing for
  // offsets, so each position below can be checked exactly.
  EXPECT_EQ(DrawsBetween(before, RandomState()), 54);
  const std::vector<GameObject*> blasts = DebrisOfKind(2);
  ASSERT_EQ(blasts.size(), centres + 6);
  const int32_t dx[6] = {-30, -30, 0, 0, 30, 30};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(blasts[centres + k]->posX, x + dx[k] * Px) << k;

  // Left alone, it crosses the field and is culled past the left edge.
  SetUp();
  // The field has been set up anew, so the old pointer is dropped and a fresh torpedo takes its
  // place.
  e = Spawn(28, 380, 40, 1);
  EXPECT_LT(RunToEnd(e), 400);
  EXPECT_FALSE(InList(e));
}

TEST_F(Stage6Enemies, ProjectileFliesStraightAndDiesInTheSmallBurst) {
  // 448 lies 64 units off straight left, so both axes move and both tables are checked. The first
  // frame is its start-up; the step is measured over the second.
  GameObject* e = Spawn(27, 0, 0, 448);
  Frame();
  const int32_t x = e->posX, y = e->posY;
  Frame();
  EXPECT_EQ(e->posX - x, CosTable[448] * 90);
  EXPECT_EQ(e->posY - y, SinTable[448] * 90);
  ShootDown(e);
  EXPECT_EQ(RunToEnd(e), 2);
}

TEST_F(Stage6Enemies, SlowingShellBurstsIntoABulletEvenWhenShotDown) {
  for (const bool shot : {false, true}) {
    SetUp();
    GameObject* e = Spawn(30, 200, 30, 512);
    Frame();
    int active = 0;
    while (e->state == 2 && active < 100) {
      // Shot after 10 updates, when by the same braking its speed is still 90 - 10 * 3 = 60, so
      // this burst cannot come from having stopped.
      if (shot && active == 10) {
        ShootDown(e);
        break;
      }
      Frame();
      ++active;
    }
    if (!shot) {
      EXPECT_EQ(active, 30) << "it slows from 90 by 3 an update";
      EXPECT_EQ(e->speed, 0);
      EXPECT_EQ(e->animFrame, 1);
    }
    // Read before the frame that bursts it: the bullet must appear exactly here, whether the shell
    // stopped by itself or was shot.
    const int32_t x = e->posX, y = e->posY;
    Frame();
    ASSERT_FALSE(InList(e)) << (shot ? "shot" : "slowed");
    const std::vector<GameObject*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(bullets[0]->kind, 32);
    EXPECT_EQ(bullets[0]->work3, 4800);
    EXPECT_EQ(bullets[0]->angle, 512);
    EXPECT_EQ(bullets[0]->posX, x);
    EXPECT_EQ(bullets[0]->posY, y);
    EXPECT_EQ(bullets[0]->itemDrop, 0) << "no muzzle flash";
    EXPECT_EQ(DebrisOfKind(1).size(), 1u);
    TearDown();
  }
}

TEST_F(Stage6Enemies, MineGrowsInThenFiresSidewaysFromItsSpinningBody) {
  for (const int32_t difficulty : {1, 2}) {
    for (const int32_t param : {90, 935}) {
      SetUp();
      Difficulty = difficulty;
      const std::string where =
          std::string(DifficultyNames[difficulty]) + " param " + std::to_string(param);
      GameObject* e = Spawn(31, 100, 0, param);
      Frame();
      EXPECT_EQ(e->scalePercent, 10) << where;
      EXPECT_EQ(e->heading, param) << where;
      int volleys = 0;
      int frames = 0;
      while (InList(e) && frames < 3000) {
        const int32_t angleBefore = e->angle;
        const int32_t scaleBefore = e->scalePercent;
        const size_t before = Bullets().size();
        Frame();
        ++frames;
        if (!InList(e)) break;
        EXPECT_EQ(e->scalePercent, std::min(scaleBefore + 4, 100)) << where;
        // It starts at 10 and gains 4 an update: 98 after 22 updates, then 102 cut to 100 at the
        // 23rd.
        if (frames == 23) {
          EXPECT_EQ(e->scalePercent, 100) << where;
        }
        // The lowest bit of the spawn parameter picks the way it spins, so 935 turns by +4 and 90
        // by -4. The whole parameter is also its heading.
        EXPECT_EQ(e->angle, WrapAngle(angleBefore + (param & 1 ? 4 : -4))) << where;
        const std::vector<GameObject*> volley = BulletsSince(before);
        if (volley.empty()) continue;
        ++volleys;
        ASSERT_EQ(volley.size(), difficulty >= 2 ? 6u : 2u) << where;
        const int32_t speeds[3] = {1800, 1700, 1600};
        for (size_t k = 0; k < volley.size(); ++k) {
          EXPECT_EQ(volley[k]->kind, 2);
          // Bullets come in pairs of one speed, a quarter turn to either side of the body: k of 0
          // and 1 fly at 1800, 2 and 3 at 1700, 4 and 5 at 1600. Normal fires the first pair
          // alone.
          EXPECT_EQ(volley[k]->work3, speeds[k / 2]) << where;
          EXPECT_EQ(volley[k]->angle, WrapAngle(e->angle + (k % 2 == 0 ? 256 : -256))) << where;
        }
      }
      EXPECT_FALSE(InList(e)) << where << ": it drifts off at speed 12";
      EXPECT_GT(volleys, 3) << where;
      TearDown();
    }
  }
}

TEST_F(Stage6Enemies, MineDueToFireBeforeItHasGrownStaysSilent) {
  GameObject* e = Spawn(31, 100, 0, 90);
  Frame();
  e->age = FireIntervalD(32) - 1;  // its first active update falls on a volley
  Frame();
  EXPECT_EQ(e->age % FireIntervalD(32), 0);
  // 10 plus one step of 4 shows that the active update did run, so the empty bullet list means a
  // volley held back and not an update missed.
  EXPECT_EQ(e->scalePercent, 14);
  EXPECT_EQ(BulletCount(), 0);
}

}  // namespace
