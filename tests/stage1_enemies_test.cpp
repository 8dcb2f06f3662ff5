// Stage 1's own enemies: the fighter's entry and bursts, the gun carrier's
// band, volleys and crippling, the generator, the companion pair and the boss
// music cue, the shell casing, the homing missile, the small death burst, and
// every kind flown to its end.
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

using enemytest::EnemyField;

// Tests with several cases call SetUp and TearDown themselves, so that each case starts from a
// newly set up field. GoogleTest also calls both around the test body. SetUp therefore runs twice
// in a row before the first case and TearDown twice after the last, and both have to bear that.
class Stage1Enemies : public EnemyField {
 protected:
  // Puts the generator where its next draw is r (mod 4).
  static void NextDrawMod4(int32_t r) {
    // Tries seeds 1, 2, 3, ... until the first draw has the wanted remainder. That trial uses the
    // draw up, so the same seed is set again to make it the next one. Nothing may draw between
    // this call and the update under test. r must be 0 to 3, or the search never ends.
    for (uint32_t seed = 1;; ++seed) {
      SeedRandom(seed);
      if (Random() % 4 == r) {
        SeedRandom(seed);
        return;
      }
    }
  }
};

// One entry: the spawn parameter, the forced draw r, and what the first update must leave behind.
// When aimed is true the heading field is ignored and the test works the heading out itself.
struct FighterEntryCase {
  int32_t param, r;
  int32_t draws, speed, dyPx;  // dyPx from the player's height; 999 = its own
  bool aimed;
  int32_t heading;
};

// Parameter 512 spends one draw to choose a height relative to the player: with the player at 30
// px, r = 0 or 1 gives 95, r = 2 gives -65 and r = 3 gives 15 px. Parameters 578 and 448 draw
// nothing, keep the spawn height of 100 px and serve as the heading themselves.
TEST_F(Stage1Enemies, FighterEntryByParameter) {
  const std::vector<FighterEntryCase> cases = {
      {512, 0, 1, 40, 65, true, 0},  {512, 1, 1, 40, 65, true, 0},
      {512, 2, 1, 40, -95, true, 0}, {512, 3, 1, 40, -15, false, 528},
      {578, 0, 0, 44, 999, false, 578}, {448, 0, 0, 44, 999, false, 448},
  };
  for (const FighterEntryCase& c : cases) {
    SetUp();
    Player.posY = 30 * Px;
    NextDrawMod4(c.r);
    GameObject* e = Spawn(20, 400, 100, c.param);
    const uint32_t before = RandomState();
    Frame();
    const std::string where = "param " + std::to_string(c.param) + " r " + std::to_string(c.r);
    EXPECT_EQ(DrawsBetween(before, RandomState()), c.draws) << where;
    EXPECT_EQ(e->speed, c.speed) << where;
    EXPECT_EQ(e->posY, c.dyPx == 999 ? 100 * Px : Player.posY + c.dyPx * Px) << where;
    int32_t heading = c.heading;
    if (c.aimed) {
      // The aim is at a point 10 px left of the player, taken from the enemy's new height, and is
      // then held within 128 units either side of 512. A heading computed from the spawn height
      // would not match.
      heading = DirectionTo(e->posX, e->posY, Player.posX - 10 * Px, Player.posY);
      heading = heading < 384 ? 384 : (heading > 640 ? 640 : heading);
    }
    EXPECT_EQ(e->heading, heading) << where;
    EXPECT_EQ(e->animFrame, heading >= 544 ? 4 : 0) << where;
    EXPECT_EQ(e->work0, c.param == 512 ? 1 : 0) << where;
    TearDown();
  }
}

TEST_F(Stage1Enemies, FighterAtTheRightEdgeFiresEveryUpdateButNeverOnEasy) {
  for (int32_t difficulty : {0, 1, 3}) {
    SetUp();
    Difficulty = difficulty;
    GameObject* e = Spawn(20, 316, 150, 768);  // straight up along the right edge
    Frame();
    int onScreenUpdates = 0;
    while (InList(e)) {
      const int before = BulletCount();
      Frame();
      if (!InList(e)) break;
      EXPECT_EQ(e->age, 0);
      // The bullet leaves 12 px below the fighter's centre, so firing goes on until the centre has
      // risen past -236 px, not -224.
      const bool muzzleOnScreen = e->posY + 12 * Px >= -224 * Px;
      onScreenUpdates += muzzleOnScreen;
      EXPECT_EQ(BulletCount() - before, difficulty == 0 || !muzzleOnScreen ? 0 : 1)
          << "difficulty " << difficulty;
    }
    // Without this lower bound the test would also pass if the fighter left at once and the loop
    // checked next to nothing.
    EXPECT_GT(onScreenUpdates, 40);
    for (GameObject* b : Bullets()) {
      EXPECT_EQ(b->kind, 1);
      EXPECT_EQ(b->angle, 512);
      EXPECT_EQ(b->work3, 5400);
    }
    TearDown();
  }
}

TEST_F(Stage1Enemies, FighterBurstRunningWhenItTurnsToLeaveFiresAllFour) {
  Difficulty = 3;
  GameObject* e = Spawn(20, 200, 0, 578);
  Frame();
  // Both work fields are set by hand between updates to bring about the overlap: the burst counter
  // at its start while the leaving phase begins. The total of four shows that leaving does not cut
  // the burst short.
  e->work1 = 1;  // a burst has just started
  e->work0 = 2;  // and it turns to leave
  while (InList(e)) Frame();
  EXPECT_EQ(BulletCount(), 4);
}

TEST_F(Stage1Enemies, GunCarrierHoldsTheBandOfItsHalf) {
  GameObject* upper = Spawn(23, 300, -100, 512);
  GameObject* lower = Spawn(23, 300, 100, 512);
  for (int i = 0; i < 10; ++i) {
    // The timers are cleared before each update, so finding 20 afterwards proves that the carriers
    // set them again in that very update. Entry 0 belongs to the upper carrier and entry 4 to the
    // lower one.
    BandTimers[0] = BandTimers[4] = 0;
    Frame();
    EXPECT_EQ(BandTimers[0], 20);
    EXPECT_EQ(BandTimers[4], 20);
  }
  // With the lower carrier out of the list, only entry 0 may come back, which shows that neither
  // carrier holds the other's band.
  EnemyList.Remove(lower);
  BandTimers[0] = BandTimers[4] = 0;
  Frame();
  EXPECT_EQ(BandTimers[0], 20);
  EXPECT_EQ(BandTimers[4], 0);
  EXPECT_EQ(upper->state, 2);
}

// Expected volleys in 3000 updates and bullets in each; a volley count of 0 means that the number
// is not checked.
struct VolleyCase {
  int32_t difficulty;
  size_t volleys;
  size_t perVolley;
};

TEST_F(Stage1Enemies, GunCarrierVolleysFromTheSixthCount) {
  for (const VolleyCase& c : {VolleyCase{1, 26, 2}, VolleyCase{0, 26, 2}, VolleyCase{2, 0, 4}}) {
    SetUp();
    Difficulty = c.difficulty;
    GameObject* e = Spawn(23, 150, -100, 512);
    std::vector<std::vector<GameObject*>> volleys;
    std::vector<int32_t> volleyAges;
    for (int i = 0; i < 3000; ++i) {
      // Pinning the carrier to one spot before each update keeps it from flying off, so its firing
      // can be followed for all 3000 updates.
      e->posX = 150 * Px;
      e->posY = -100 * Px;
      const size_t before = Bullets().size();
      Frame();
      const std::vector<GameObject*> all = Bullets();
      if (all.size() > before) {
        // The new bullets are those after the old count, which relies on bullets being appended
        // and earlier ones staying in the list.
        volleys.emplace_back(all.begin() + before, all.end());
        volleyAges.push_back(e->age);
      }
    }
    const std::string where = "difficulty " + std::to_string(c.difficulty);
    ASSERT_FALSE(volleys.empty()) << where;
    const int32_t interval = c.difficulty <= 1 ? FireIntervalB(24) : FireIntervalA(32);
    EXPECT_EQ(volleyAges[0], 6 * interval) << where;
    if (c.volleys != 0) {
      // 26 volleys is the number of steps from 3600 down to 1600 by 80: 2000 / 80 + 1.
      EXPECT_EQ(volleys.size(), c.volleys) << where;
    }
    for (size_t v = 0; v < volleys.size(); ++v) {
      ASSERT_EQ(volleys[v].size(), c.perVolley) << where;
      if (c.perVolley == 2) {
        // Each volley slower than the last: 3600, 3520, ..., 1600.
        EXPECT_EQ(volleys[v][0]->work3, 3600 - 80 * static_cast<int32_t>(v)) << where;
        EXPECT_EQ(volleys[v][0]->kind, 23) << where;
      } else {
        EXPECT_EQ(volleys[v][0]->kind, 23) << where;
        EXPECT_EQ(volleys[v][1]->kind, 23) << where;
        EXPECT_EQ(volleys[v][2]->kind, 20) << where;
        // The second pair flanks the first: each kind-20 bullet lies 96 units outside its kind-23
        // neighbour. WrapAngle is needed because the sum can leave the range of one turn.
        EXPECT_EQ(volleys[v][2]->angle, WrapAngle(volleys[v][0]->angle - 96)) << where;
        EXPECT_EQ(volleys[v][3]->angle, WrapAngle(volleys[v][1]->angle + 96)) << where;
      }
    }
    TearDown();
  }
}

TEST_F(Stage1Enemies, GunCarrierShotBelowAQuarterSinksAwaySmoking) {
  GameObject* e = Spawn(23, 250, -60, 512);
  for (int i = 0; i < 300; ++i) Frame();
  // Crippling takes two updates: the first sees the low hit points and sets off the explosion, the
  // second drops the two sub-sprites, gives up the band and starts the sinking.
  e->hitPoints = 399;
  const size_t pieces = DebrisOfKind(3).size();
  Frame();
  EXPECT_EQ(e->subSpriteFrame[0], 1);
  EXPECT_EQ(DebrisOfKind(3).size(), pieces + 4);  // one explosion of four pieces
  const int bullets = BulletCount();
  const size_t smoke = DebrisOfKind(4).size();
  BandTimers[0] = 0;
  Frame();
  EXPECT_EQ(e->subSpriteKind[1], 0);
  EXPECT_EQ(e->subSpriteKind[2], 0);
  EXPECT_EQ(BandTimers[0], 0);
  EXPECT_EQ(e->speed, 12);
  EXPECT_EQ(e->heading, 320);
  int frames = 1;
  while (InList(e) && frames < 2000) {
    Frame();
    ++frames;
  }
  EXPECT_FALSE(InList(e));
  EXPECT_EQ(BulletCount(), bullets);
  const size_t puffs = DebrisOfKind(4).size() - smoke;
  // One puff per six updates, with one either way because the count need not begin on the beat:
  // 100 updates give 16, so 15 to 17 pass.
  EXPECT_GE(puffs, static_cast<size_t>(frames / 6 - 1));
  EXPECT_LE(puffs, static_cast<size_t>(frames / 6 + 1));
  EXPECT_EQ(DebrisOfKind(3).size(), pieces + 4);  // exploded only once
}

TEST_F(Stage1Enemies, GunCarrierDiesInTwoUpdatesWithFourCornerBlasts) {
  GameObject* e = Spawn(23, 200, 0, 512);
  for (int i = 0; i < 20; ++i) Frame();
  DestroyEnemy(&Player, e, &PopupList);
  // The position is copied now because the carrier is out of the list by the time the corner
  // blasts are compared with it.
  const int32_t x = e->posX, y = e->posY;
  uint32_t before = RandomState();
  Frame();
  EXPECT_TRUE(InList(e));
  // Draw counts are checked exactly because one draw more or less would shift the random numbers
  // that everything later receives.
  EXPECT_EQ(DrawsBetween(before, RandomState()), 12);
  before = RandomState();
  Frame();
  EXPECT_FALSE(InList(e));
  EXPECT_EQ(DrawsBetween(before, RandomState()), 24);
  const std::vector<GameObject*> corners = DebrisOfKind(1);
  ASSERT_EQ(corners.size(), 4u);
  const int32_t dx[4] = {-48, 48, -48, 48}, dy[4] = {-48, -48, 48, 48};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(corners[k]->posX, x + dx[k] * Px);
    EXPECT_EQ(corners[k]->posY, y + dy[k] * Px);
  }
}

TEST_F(Stage1Enemies, GeneratorSendsPairsFromBelowAndRightFor500Updates) {
  InvulnerableTimer = 1;  // craft flying through the player draw nothing for the hit
  GameObject* e = Spawn(24, 100, 50, 0);
  const uint32_t before = RandomState();
  int frames = 0;
  int sent = 0;
  while (InList(e) && frames < 1000) {
    Frame();
    ++frames;
    if (frames > 1 && InList(e)) {
      EXPECT_EQ(e->posX, 0);
      EXPECT_EQ(e->posY, 0);
    }
    // New craft are initialised in the walk they are spawned in.
    for (GameObject* r = EnemyList.head; r; r = r->next) {
      // A craft has age 0 only in the update that spawned it, so each is counted once.
      if (r->kind == 25 && r->age == 0) ++sent;
    }
  }
  EXPECT_EQ(frames, 502);  // start-up, then 501 active updates
  const int32_t interval = FireIntervalA(20);
  // Integer division drops the unfinished interval. With an interval of 20, 501 / 20 = 25 pairs,
  // or 50 craft, each costing one draw.
  EXPECT_EQ(sent, 2 * (501 / interval));
  EXPECT_EQ(DrawsBetween(before, RandomState()), 2 * (501 / interval));

  // Its last update still sends a pair.
  SetUp();
  e = Spawn(24, 0, 0, 0);
  Frame();
  Frame();
  // Sets the age one short of the first multiple of the interval above 500. With an interval of 20
  // that is 26 * 20 - 1 = 519, so the next update reaches 520, where sending a pair and ending
  // fall together.
  e->age = (500 / interval + 1) * interval - 1;
  Frame();
  EXPECT_FALSE(InList(e));
  EXPECT_EQ(CountKind(25), 2);
}

TEST_F(Stage1Enemies, CompanionPairAndTheBossMusicCue) {
  for (int32_t difficulty : {0, 1, 3}) {
    SetUp();
    Difficulty = difficulty;
    GameObject* lead = Spawn(26, 330, 20, 1);
    Frame();
    ASSERT_EQ(CountKind(21), 1);
    GameObject* companion = EnemyList.tail;
    EXPECT_EQ(companion->posX, 319 * Px);
    EXPECT_EQ(companion->posY, 9 * Px);
    EXPECT_EQ(lead->speed, 42);
    EXPECT_EQ(companion->speed, 42);
    // Puffs start once the lead has passed x = 180, one per update.
    while (lead->work0 == 0) {
      EXPECT_EQ(CountKind(6), 0);
      Frame();
    }
    const int puffs = CountKind(6);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(CountKind(6), puffs + 10);
    if (difficulty == 0) {
      EXPECT_EQ(lead->angle, 512);  // no turn on EASY, but faster
      EXPECT_GT(lead->speed, 42);
    } else {
      EXPECT_NE(lead->angle, 512);
    }
    // The cue makes the lead start dying in one update and vanish in the next, while the companion
    // flies on in state 2.
    BossMusicCue = 1;
    Frame();
    EXPECT_EQ(lead->state, 3);
    const uint32_t before = RandomState();
    Frame();
    EXPECT_FALSE(InList(lead));  // made dying while collidable: done in one update
    EXPECT_EQ(DrawsBetween(before, RandomState()), 18);
    EXPECT_TRUE(InList(companion));
    EXPECT_EQ(companion->state, 2);
    TearDown();
  }
}

// The gun carrier is left out because its death draws 12 and then 24 times; the kinds here draw
// nothing in the first update and 18 times in the second.
TEST_F(Stage1Enemies, ShotDownEnemyTakesTwoUpdatesAndEighteenDraws) {
  for (int32_t kind : {20, 21, 25, 26, 28}) {
    SetUp();
    GameObject* e = Spawn(kind, 200, 0, kind == 20 ? 578 : 0);
    for (int i = 0; i < 3; ++i) Frame();
    DestroyEnemy(&Player, e, &PopupList);
    uint32_t before = RandomState();
    const size_t plain = DebrisOfKind(1).size();
    Frame();
    EXPECT_TRUE(InList(e)) << kind;
    EXPECT_EQ(DrawsBetween(before, RandomState()), 0) << kind;
    EXPECT_EQ(DebrisOfKind(1).size(), plain + 1) << kind;
    before = RandomState();
    Frame();
    EXPECT_FALSE(InList(e)) << kind;
    EXPECT_EQ(DrawsBetween(before, RandomState()), 18) << kind;
    EXPECT_EQ(DebrisOfKind(2).size(), 2u) << kind;
    TearDown();
  }
}

TEST_F(Stage1Enemies, ShellCasingFallsUntouchableAndLeavesByTheCull) {
  GameObject* e = Spawn(27, 100, -200, 700);
  Frame();
  EXPECT_EQ(e->state, 3);
  EXPECT_EQ(e->scalePercent, 98);
  EXPECT_EQ(e->angle, 512);
  EXPECT_EQ(e->posX, 104 * Px);
  EXPECT_EQ(e->work0, 160);
  Frame();
  EXPECT_EQ(e->posX, 108 * Px);
  // After two updates the casing has fallen by exactly 160, the value work0 held after the first,
  // while it drifts 4 px right per update.
  EXPECT_EQ(e->posY, -200 * Px + 160);
  int frames = 2;
  while (InList(e) && frames < 1000) {
    Frame();
    ++frames;
  }
  EXPECT_FALSE(InList(e));
  EXPECT_LT(frames, 200);
}

TEST_F(Stage1Enemies, HomingMissileTurnsFor162UpdatesThenSpeedsUpStraight) {
  const int32_t rates[4] = {4, 6, 8, 10};
  for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
    SetUp();
    Difficulty = difficulty;
    GameObject* e = Spawn(28, 200, 150, 0);
    Frame();
    ASSERT_EQ(e->angle, 768);
    ASSERT_EQ(e->speed, 50);
    int32_t biggestTurn = 0;
    for (int update = 1; InList(e); ++update) {
      // A player sweeping up and down keeps the aim moving.
      Player.posY = (update / 30 % 2 == 0 ? -150 : 150) * Px;
      const int32_t angle = e->angle;
      const int32_t speed = e->speed;
      Frame();
      if (!InList(e)) break;
      // AngleDifference is used because a plain subtraction would report a huge turn when the
      // angle wraps past zero.
      const int32_t turn = std::abs(AngleDifference(e->angle, angle));
      if (update <= 162) {
        biggestTurn = std::max(biggestTurn, turn);
        // Speed drops by one per update from 50 and stays at 25 from the 25th update on. After
        // update 162 it rises by one every fourth update, up to 60.
        EXPECT_EQ(e->speed, std::max(speed - 1, 25)) << "update " << update;
      } else {
        EXPECT_EQ(turn, 0) << "update " << update;
        EXPECT_EQ(e->speed, e->age % 4 == 1 ? std::min(speed + 1, 60) : speed)
            << "update " << update;
      }
    }
    // Equality checks both sides: the missile never turns faster than its rate, and the sweeping
    // player makes it reach that rate.
    EXPECT_EQ(biggestTurn, rates[difficulty]) << "difficulty " << difficulty;
    TearDown();
  }
}

struct EndCase {
  int32_t kind, xPx, yPx, param, difficulty;
  bool shoot;  // shot down on its 30th update (else it leaves or is culled)
};

TEST_F(Stage1Enemies, EveryKindRunsToItsEnd) {
  std::vector<EndCase> cases;
  for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
    // Odd difficulties shoot the enemy down and even ones let it leave. The generator and the
    // casing are never shot; the casing is in state 3 from its first update, so the state check
    // below would refuse it.
    const bool shoot = difficulty % 2 == 1;
    for (int32_t param : {578, 512, 448}) cases.push_back({20, 400, 100, param, difficulty, shoot});
    for (int32_t param : {0, 1, 2}) {
      cases.push_back({26, 400, -60 + 60 * param, param, difficulty, shoot});
      cases.push_back({21, 400, 80, param, difficulty, shoot});
    }
    cases.push_back({23, 420, -120, 512, difficulty, shoot});
    cases.push_back({23, 420, 120, 500, difficulty, shoot});
    cases.push_back({24, 0, 0, 0, difficulty, false});
    cases.push_back({25, 384, 100, 640, difficulty, shoot});
    cases.push_back({27, -100, 0, 512, difficulty, false});
    cases.push_back({28, 150, 100, 768, difficulty, shoot});
  }
  for (const EndCase& c : cases) {
    SetUp();
    Difficulty = c.difficulty;
    GameObject* e = Spawn(c.kind, c.xPx, c.yPx, c.param);
    const std::string where = "kind " + std::to_string(c.kind) + " param " +
                              std::to_string(c.param) + " difficulty " +
                              std::to_string(c.difficulty);
    int frames = 0;
    // The limit turns an enemy that never leaves into a failed check instead of a hang.
    while (InList(e) && frames < 3000) {
      if (c.shoot && frames == 30 && e->state == 2) DestroyEnemy(&Player, e, &PopupList);
      Frame();
      ++frames;
    }
    EXPECT_FALSE(InList(e)) << where;
    if (c.shoot) {
      // 30 updates alive and two dying. An enemy not in state 2 at that moment is not shot, and
      // this check then fails unless it happens to leave on the same count.
      EXPECT_EQ(frames, 32) << where;
    }
    TearDown();
  }
}

}  // namespace
