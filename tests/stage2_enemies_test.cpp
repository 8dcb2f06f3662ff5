// Stage 2's own enemies: the difficulty selectors, the craft from behind with
// its companion and the boss music cue, the pods' homing missile, the gunship
// that holds band 3, the boss launcher's re-entering missile, and every kind
// flown to its end.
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

// Several tests call SetUp and TearDown themselves for each case in a loop. The first case
// therefore sets up a field the framework has already set up, and the framework's closing TearDown
// runs on one already torn down, so both must tolerate being repeated.
class Stage2Enemies : public EnemyField {
 protected:
  void SetUp() override {
    EnemyField::SetUp();
    // Comes after the base set-up, so stage 2 holds whatever stage that leaves behind.
    Stage = 2;
  }
  void TearDown() override {
    EnemyField::TearDown();
    testsupport::ResetPlayField();
  }

  // Returns live pointers in list order. A later Frame may take the objects out of the list, so
  // check InList before relying on an old result.
  std::vector<GameObject*> OfKind(int32_t kind) const {
    std::vector<GameObject*> out;
    for (GameObject* r = EnemyList.head; r; r = r->next) {
      if (r->kind == kind) out.push_back(r);
    }
    return out;
  }
  std::vector<GameObject*> BulletsOfKind(int32_t kind) const {
    std::vector<GameObject*> out;
    for (GameObject* b : Bullets()) {
      if (b->kind == kind) out.push_back(b);
    }
    return out;
  }
};

const char* const DifficultyName[4] = {"EASY", "NORMAL", "HARD", "INSANE"};

// The parameter 544202 splits into 544 (divided by 1000) and 202 (the remainder). On HARD and
// INSANE the selector becomes kind 22 with companion 21 at the opposite edge; on EASY and NORMAL
// it becomes kind 5 in the selector's own place.
TEST_F(Stage2Enemies, SelectorsBecomeTheCraftOfTheirDifficultyAndAreNeverSeen) {
  for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
    const bool hard = difficulty >= 2;
    const std::string where = DifficultyName[difficulty];
    // Kind 23, upper and lower half: the parameter packs heading, height, speed.
    for (const int32_t y : {-60, 0, 60}) {
      SetUp();
      Difficulty = difficulty;
      Spawn(23, 380, y, 544202);
      // Comparing the random state around the frame proves that the replacement draws no random
      // numbers, so a selector does not shift the sequence for whatever comes after it.
      const uint32_t before = RandomState();
      Frame();
      EXPECT_EQ(CountKind(23), 0) << where << ": gone in its first walk";
      EXPECT_EQ(DrawsBetween(before, RandomState()), 0) << where;
      if (hard) {
        ASSERT_EQ(OfKind(22).size(), 1u) << where;
        const GameObject* craft = OfKind(22)[0];
        EXPECT_EQ(craft->posX, -380 * Px) << where;
        // Only the sign of the selector's y matters here: -60 and 0 both give -202 px, 60 gives
        // 202 px. A y of zero counts as the upper half.
        EXPECT_EQ(craft->posY, (y <= 0 ? -202 : 202) * Px) << where << " y " << y;
        // The craft's speed is 6 times its small parameter plus 36. Here 2 gives 48; in the next
        // test the parameter 1 gives 42.
        EXPECT_EQ(craft->speed, 2 * 6 + 36) << where;
        EXPECT_EQ(craft->angle, 0) << "it faces right, into the field";
        ASSERT_EQ(OfKind(21).size(), 1u) << "its companion";
        EXPECT_EQ(OfKind(21)[0]->posX, craft->posX + 11 * Px);
        EXPECT_EQ(OfKind(21)[0]->posY, craft->posY - 11 * Px);
        EXPECT_EQ(OfKind(5).size(), 0u);
      } else {
        ASSERT_EQ(OfKind(5).size(), 1u) << where;
        const GameObject* craft = OfKind(5)[0];
        EXPECT_EQ(craft->posX, 380 * Px);
        EXPECT_EQ(craft->posY, y * Px);
        EXPECT_EQ(craft->heading, 544) << "p / 1000";
        EXPECT_EQ(OfKind(22).size() + OfKind(21).size(), 0u);
      }
      TearDown();
    }
    // Kind 29: a jet robot on HARD and INSANE, nothing otherwise.
    SetUp();
    Difficulty = difficulty;
    Spawn(29, 380, -100, 513);
    Frame();
    EXPECT_EQ(CountKind(29), 0) << where;
    ASSERT_EQ(OfKind(1).size(), hard ? 1u : 0u) << where;
    if (hard) {
      EXPECT_EQ(OfKind(1)[0]->posY, -100 * Px);
      EXPECT_EQ(OfKind(1)[0]->work5, 1) << "the odd parameter makes it crippleable";
    }
    TearDown();
  }
}

TEST_F(Stage2Enemies, CraftFromBehindTurnsOnTheFieldAndDiesWhenTheBossMusicStarts) {
  // The largest turn per update on each difficulty, in angle units of 1024 to the circle, where 0
  // faces right and 512 left.
  const int32_t rates[4] = {2, 3, 4, 5};
  for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
    SetUp();
    Difficulty = difficulty;
    Player.posY = 150 * Px;
    GameObject* lead = Spawn(22, -380, -121, 1);
    Frame();
    GameObject* companion = OfKind(21).at(0);
    EXPECT_EQ(lead->speed, 42);
    EXPECT_EQ(companion->heading, 0);
    // Straight on until it is past x = -180, then it turns toward the player
    // and trails puffs; the companion speeds up on every difficulty.
    int32_t biggestTurn = 0;
    for (int i = 0; i < 120; ++i) {
      const int32_t angle = lead->angle;
      // The position is read before the frame and work0 after it, so the frame in which work0
      // changes is exempt from the straight-flight check.
      const bool beyond = lead->posX > -180 * Px;
      Frame();
      if (!beyond && lead->work0 == 0) {
        EXPECT_EQ(lead->angle, 0);
      }
      // A craft already facing its target turns less than it may, so the largest turn is kept.
      // Comparing it for equality shows both that the full rate is reached and that it is never
      // exceeded.
      biggestTurn = std::max(biggestTurn, std::abs(AngleDifference(lead->angle, angle)));
    }
    EXPECT_EQ(biggestTurn, rates[difficulty]) << DifficultyName[difficulty];
    EXPECT_GT(CountKind(6), 0) << "the trail";
    EXPECT_GT(companion->speed, 42) << DifficultyName[difficulty];
    EXPECT_EQ(companion->animFrame, 0) << "the stage-2 companion is not animated";
    // The cue puts the lead into state 3 in the next frame, and the frame after that removes it
    // from the list. The companion must stay unaffected, which the loop below relies on.
    BossMusicCue = 1;
    Frame();
    EXPECT_EQ(lead->state, 3);
    Frame();
    EXPECT_FALSE(InList(lead));
    // The companion flies on to the right until the cull takes it.
    while (companion->state == 2) Frame();
    EXPECT_GT(companion->posX, 440 * Px);
    Frame();
    EXPECT_FALSE(InList(companion));
    TearDown();
  }
}

TEST_F(Stage2Enemies, PodMissileHomesFor202UpdatesThenSpeedsUpStraight) {
  // The largest homing turn per update on each difficulty, in the same angle units as above.
  const int32_t rates[4] = {4, 6, 8, 10};
  for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
    SetUp();
    Difficulty = difficulty;
    GameObject* e = Spawn(20, 150, 150, 512);
    Frame();
    ASSERT_EQ(e->angle, 0) << "the start angle replaces the parameter";
    ASSERT_EQ(e->speed, 52);
    EXPECT_EQ(e->hitHalfWidth[1], 5);
    EXPECT_EQ(e->hitOffsetX[0], -10);
    int32_t biggestTurn = 0;
    for (int update = 1; InList(e); ++update) {
      // The player jumps between 150 px above and below the centre every 30 updates, so the
      // missile has to keep turning and gets the chance to reach its full rate.
      Player.posY = (update / 30 % 2 == 0 ? -150 : 150) * Px;
      const int32_t angle = e->angle;
      const int32_t speed = e->speed;
      Frame();
      if (!InList(e)) break;
      const int32_t turn = std::abs(AngleDifference(e->angle, angle));
      if (update <= 202) {
        biggestTurn = std::max(biggestTurn, turn);
        // While homing, the speed falls by one per update to a floor of 40. From the starting 52
        // that takes 12 updates, and it then stays at 40 until homing ends.
        EXPECT_EQ(e->speed, std::max(speed - 1, 40)) << "update " << update;
      } else {
        EXPECT_EQ(turn, 0) << "update " << update;
      }
    }
    EXPECT_EQ(biggestTurn, rates[difficulty]) << DifficultyName[difficulty];
    TearDown();
  }
}

TEST_F(Stage2Enemies, GunshipWithTwoRobotsAboutNeverAppearsButHoldsBandThree) {
  RobotCount = 2;
  GameObject* e = Spawn(24, 380, 0, 512);
  Frame();
  EXPECT_FALSE(InList(e));
  // Index 2 is band 3. The timer is set although the gunship itself is dropped in the same frame.
  EXPECT_EQ(BandTimers[2], 8);
  // The 2 set above is replaced by a fresh count in which the removed gunship is the one robot.
  EXPECT_EQ(RobotCount, 1) << "counted in the walk that removed it";
  // With one robot it comes, and counts as one.
  RobotCount = 1;
  e = Spawn(24, 380, 0, 512);
  Frame();
  ASSERT_TRUE(InList(e));
  EXPECT_EQ(e->state, 2);
  EXPECT_EQ(e->hitPoints, 1200);
  EXPECT_EQ(e->scoreMultiplier, 7) << "8, less the decay of its first update at age 0";
  EXPECT_EQ(RobotCount, 1);
}

struct HoldCase {
  const char* name;
  int midBossAfter;  // updates of holding after which MidBossActive rises; -1 never
  int holdUpdates;   // how long it holds
};

TEST_F(Stage2Enemies, GunshipHoldsAheadOfThePlayerThenLeavesToTheLeft) {
  // The second case raises MidBossActive just before the 101st holding update, and that same
  // update ends the hold, hence 101 rather than 100.
  const HoldCase cases[] = {{"left alone", -1, 361}, {"the mid-boss comes", 100, 101}};
  for (const HoldCase& c : cases) {
    SetUp();
    Player.posY = 80 * Px;
    GameObject* e = Spawn(24, 380, -150, 512);
    int holding = 0;
    int32_t heldAtY = 0;
    int leaving = 0;
    for (int f = 0; f < 2000 && InList(e); ++f) {
      InvulnerableTimer = 2;
      if (e->work0 == 1) ++holding;
      if (c.midBossAfter >= 0 && holding > c.midBossAfter) MidBossActive = 8;
      Frame();
      if (!InList(e)) break;
      // The velocity rule is checked only while the gunship is alive, can be hit and is moving;
      // the other frames are left out.
      if (e->state == 2 && e->collidable == 1 && e->speed != 0) {
        EXPECT_EQ(e->velY, SinTable[WrapAngle(e->heading)] * e->speed * 2)
            << "the vertical step is doubled";
        EXPECT_EQ(e->velX, CosTable[WrapAngle(e->heading)] * e->speed);
      }
      if (e->work0 == 1) heldAtY = e->posY;
      // The first frame seen in the leaving state is skipped; from the second on, the heading must
      // be exactly left.
      if (e->work0 == 3 && ++leaving > 1) {
        EXPECT_EQ(e->heading, 512) << "away to the left";
      }
    }
    EXPECT_EQ(holding, c.holdUpdates) << c.name;
    if (c.midBossAfter < 0) {
      // It starts at -150 px, so ending the hold within 40 px of the player's 80 shows that it
      // really moved to the player's height.
      EXPECT_NEAR(heldAtY, 80 * Px, 40 * Px) << "it keeps to the player's height";
    }
    EXPECT_GT(leaving, 10) << c.name;
    EXPECT_FALSE(InList(e)) << c.name << ": culled off the left edge";
    TearDown();
  }
}

TEST_F(Stage2Enemies, GunshipFiresItsFrontGunAndItsFanOnlyWhileHolding) {
  for (int32_t difficulty : {0, 1, 2}) {
    SetUp();
    Difficulty = difficulty;
    Player.posY = 0;
    GameObject* e = Spawn(24, 380, 0, 512);
    bool recoiled = false;
    int fanVolleys = 0;
    while (InList(e)) {
      InvulnerableTimer = 2;
      const size_t frontBefore = BulletsOfKind(40).size();
      const int32_t fanBefore = e->work2;
      Frame();
      if (!InList(e)) break;
      if (BulletsOfKind(40).size() > frontBefore) {
        EXPECT_EQ(e->work0, 1) << "the front gun fires only while it holds";
      }
      // work2 going from 0 to 1 marks the start of a fan, so the check looks at starts alone and
      // says nothing about a fan already running.
      if (fanBefore == 0 && e->work2 == 1) {
        EXPECT_EQ(e->work0, 1) << "a fan starts only while it holds";
      }
      recoiled |= e->subSpriteOffsetX[2] == 8 * Px;
      // The third sub-sprite's offset follows work4 in whole pixels. The flag above records that
      // the full 8 px recoil was seen at least once.
      EXPECT_EQ(e->subSpriteOffsetX[2], e->work4 * Px);
      EXPECT_GE(e->subSpriteFrame[1], 1);
      EXPECT_LE(e->subSpriteFrame[1], 4);
      int fan = 0;
      for (GameObject* b : Bullets()) fan += b->kind == 4 && b->age == 0 ? 1 : 0;
      fanVolleys += fan > 0;
    }
    EXPECT_TRUE(recoiled);
    const std::vector<GameObject*> front = BulletsOfKind(40);
    ASSERT_FALSE(front.empty());
    for (const GameObject* b : front) {
      EXPECT_EQ(b->work3, 3600);
    }
    EXPECT_GT(fanVolleys, 0);
    TearDown();
  }
}

TEST_F(Stage2Enemies, GunshipFanShootsBackwardsFromItsTail) {
  for (int32_t difficulty : {1, 3}) {
    SetUp();
    Difficulty = difficulty;
    GameObject* e = Spawn(24, 100, 0, 512);
    Frame();
    Frame();
    // The state is set by hand, so the fan can be tested without waiting for the gunship to fly in
    // and open its gun.
    e->work0 = 1;  // holding
    e->work2 = 4;  // the fan gun is open and firing
    e->subSpriteFrame[1] = 4;
    while (e->age % 4 != 3) Frame();
    // New bullets are appended, so those fired by the next frame follow the old tail, or start at
    // the head if the list was empty.
    const GameObject* last = EnemyBulletList.tail;
    Frame();
    std::vector<GameObject*> fan;
    for (GameObject* b = last ? last->next : EnemyBulletList.head; b; b = b->next) {
      if (b->kind == 4) fan.push_back(b);
    }
    ASSERT_EQ(fan.size(), 4u) << DifficultyName[difficulty];
    // Four shots 80 units apart around 0, which is right and so behind a ship heading left: -120,
    // -40, 40 and 120, with the negative ones wrapped by 1024 to 904 and 984.
    const int32_t angles[4] = {904, 984, 40, 120};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(fan[i]->angle, angles[i]);
      EXPECT_EQ(fan[i]->work3, difficulty >= 2 ? 3200 : 2000);
      EXPECT_EQ(fan[i]->posX, e->posX + 60 * Px);
      EXPECT_EQ(fan[i]->posY, e->posY - 15 * Px);
    }
    TearDown();
  }
}

TEST_F(Stage2Enemies, GunshipShotDownDiesInSevenUpdatesWithThreeBursts) {
  GameObject* e = Spawn(24, 100, 0, 512);
  for (int i = 0; i < 10; ++i) Frame();
  DestroyEnemy(&Player, e, &PopupList);
  // Random draws per dying update stand in for the bursts: an update without a burst draws
  // nothing, and each burst draws exactly 52.
  std::vector<int> draws;
  int updates = 0;
  while (InList(e)) {
    const uint32_t before = RandomState();
    Frame();
    ++updates;
    draws.push_back(DrawsBetween(before, RandomState()));
  }
  EXPECT_EQ(updates, 7);
  int bursts = 0;
  for (size_t i = 0; i < draws.size(); ++i) {
    if (draws[i] == 0) continue;
    EXPECT_EQ(draws[i], 52) << "dying update " << i + 1;
    EXPECT_GE(i, 1u) << "no burst in the first dying update";
    ++bursts;
  }
  EXPECT_EQ(bursts, 3);
}

TEST_F(Stage2Enemies, ReenteringMissileComesBackAtItsTrackHeight) {
  const int32_t heights[3] = {-180, 0, 180};
  for (int32_t track = 0; track < 3; ++track) {
    SetUp();
    // The parameter carries the track: 894, 895 and 896 give tracks 0, 1 and 2, which return at
    // -180, 0 and 180 px.
    GameObject* e = Spawn(28, 440, 0, 894 + track);
    Frame();
    EXPECT_EQ(e->work1, track);
    EXPECT_EQ(e->speed, 40);
    EXPECT_EQ(e->hitPoints, 160);
    while (e->work0 == 0 && e->age < 160) {
      const uint32_t before = RandomState();
      Frame();
      // The flight out draws nothing; the one draw falls in the frame that switches work0 to 1.
      EXPECT_EQ(DrawsBetween(before, RandomState()), e->work0 == 1 ? 1 : 0);
    }
    ASSERT_EQ(e->work0, 1);
    // It brakes in the update that brought it back.
    EXPECT_EQ(e->speed, 59);
    EXPECT_NEAR(e->posY, heights[track] * Px, 24 * Px);
    EXPECT_NEAR(e->posX, 400 * Px, 8 * Px);
    EXPECT_EQ(e->angle, 512) << "it comes back heading left";
    // Left alone, it stops inside the right edge and fires its volleys.
    const int bulletsBefore = BulletCount();
    while (e->work0 == 1) Frame();
    EXPECT_LT(e->posX, 320 * Px);
    EXPECT_GT(e->posX, 0);
    EXPECT_GT(BulletCount(), bulletsBefore) << "track " << track;
    // Never culled: it goes only once it is left of -400 px.
    int frames = 0;
    while (InList(e) && frames < 3000) {
      EXPECT_TRUE(e->state == 2 || !InList(e));
      Frame();
      ++frames;
    }
    EXPECT_FALSE(InList(e));
    TearDown();
  }
}

TEST_F(Stage2Enemies, ReenteringMissileFiresSixVolleysOnceStoppedUnlessItIsTooLate) {
  struct VolleyCase {
    int32_t difficulty;
    int32_t kind;
    std::vector<int> perVolley;
  };
  // On EASY and NORMAL the sixth volley counts but fires nothing, which makes 12 bullets in all;
  // on HARD and INSANE the six volleys make 21.
  const VolleyCase cases[] = {
      {0, 39, {1, 2, 2, 3, 4, 0}},
      {1, 39, {1, 2, 2, 3, 4, 0}},
      {2, 11, {4, 4, 4, 3, 3, 3}},
      {3, 11, {4, 4, 4, 3, 3, 3}},
  };
  for (const VolleyCase& c : cases) {
    SetUp();
    Difficulty = c.difficulty;
    GameObject* e = Spawn(28, 100, -100, 895);
    Frame();
    // Put it back on the field, nearly stopped.
    e->work0 = 1;
    e->speed = 2;
    Frame();
    std::vector<int> volleys;
    std::vector<int32_t> speeds;
    while (e->work0 == 1) {
      const int before = BulletCount();
      const int32_t volley = e->work2;
      Frame();
      // Volleys are recognised by their counter, not by new bullets; otherwise the empty sixth one
      // would be missed.
      if (e->work2 != volley) {
        volleys.push_back(BulletCount() - before);
        EXPECT_EQ(e->age % 8, 1) << "volleys come on every eighth age";
      }
    }
    EXPECT_EQ(volleys, c.perVolley) << DifficultyName[c.difficulty];
    EXPECT_EQ(e->angle, 512) << "then it leaves to the left";
    for (GameObject* b : Bullets()) {
      EXPECT_EQ(b->kind, c.kind);
      if (c.kind == 39) {
        EXPECT_EQ(b->angle, 512);
        speeds.push_back(b->work3);
      }
    }
    if (c.kind == 39) {
      // work3 in firing order, grouped by volley: 0; 16, -16; 32, -32; 48, 0, -48; 64, 24, -24,
      // -64. Each volley is symmetric about zero.
      const std::vector<int32_t> fan = {0, 16, -16, 32, -32, 48, 0, -48, 64, 24, -24, -64};
      EXPECT_EQ(speeds, fan);
    }
    TearDown();
  }
  // Still braking when its age passes 160: it leaves and never fires.
  SetUp();
  GameObject* e = Spawn(28, 100, -100, 895);
  Frame();
  e->work0 = 1;
  e->speed = 60;
  // Only 40 updates remain before age 160, while the speed is still 60, so the age limit comes
  // before the stop.
  e->age = 120;
  while (InList(e)) Frame();
  EXPECT_EQ(BulletCount(), 0);
}

struct EndCase {
  int32_t kind, xPx, yPx, param, difficulty;
  bool shoot;  // shot down on its 30th update (else it leaves or is culled)
};

TEST_F(Stage2Enemies, EveryKindRunsToItsEnd) {
  std::vector<EndCase> cases;
  for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
    // NORMAL and INSANE shoot the enemies down; EASY and HARD let them run their course.
    const bool shoot = difficulty % 2 == 1;
    cases.push_back({20, 150, 150, 0, difficulty, shoot});
    for (int32_t param : {0, 1, 2}) {
      cases.push_back({22, -380, -160 + 100 * param, param, difficulty, shoot});
      cases.push_back({21, -380, 80, param, difficulty, shoot});
    }
    // The selectors, kinds 23 and 29, are never shot: they vanish in their first frame, long
    // before the 30th. Only the selector is followed here, not the craft it becomes.
    cases.push_back({23, 380, -100, 480160, difficulty, false});
    cases.push_back({24, 380, 60, 512, difficulty, shoot});
    for (int32_t param : {894, 895, 896}) cases.push_back({28, 300, -60, param, difficulty, shoot});
    cases.push_back({29, 380, 100, 512, difficulty, false});
  }
  for (const EndCase& c : cases) {
    SetUp();
    Difficulty = c.difficulty;
    GameObject* e = Spawn(c.kind, c.xPx, c.yPx, c.param);
    const std::string where = "kind " + std::to_string(c.kind) + " param " +
                              std::to_string(c.param) + " difficulty " +
                              std::to_string(c.difficulty);
    int frames = 0;
    // The limit turns an enemy that never leaves into a failed check instead of an endless loop.
    while (InList(e) && frames < 3000) {
      InvulnerableTimer = 2;
      if (c.shoot && frames == 30 && e->state == 2) DestroyEnemy(&Player, e, &PopupList);
      Frame();
      ++frames;
    }
    EXPECT_FALSE(InList(e)) << where;
    if (c.shoot) {
      // The shot lands after 30 frames. Two dying updates make 32; the gunship takes seven, as in
      // its own test, which makes 37.
      EXPECT_EQ(frames, c.kind == 24 ? 37 : 32) << where;
    }
    TearDown();
  }
}

}  // namespace
