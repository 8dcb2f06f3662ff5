// The stage-5 fortress: it keeps its place on the scrolling background until
// it is past x 151 px and then stands; what its main gun's death and the
// scroll's stop open up; the intervals that grow with the parts still alive;
// the laser guns' three patterns; and the wreck that stays, drifting right.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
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

constexpr int32_t CoreSlot = 0, MainGunSlot = 1, UpperLaserSlot = 8, LowerLaserSlot = 9;

class Fortress : public BigObjectField {
 protected:
  void SetUp() override {
    BigObjectField::SetUp();
    Stage = 5;
  }
  void TearDown() override {
    BigObjectField::TearDown();
    Stage = 1;
    Difficulty = 1;
    ScrollSpeed = 512;
  }

  // The body where the timeline sends it, or already past the stand line.
  GameObject* SpawnBody(int32_t xPx = 500) {
    body = Spawn(1, xPx, -1, 512);
    Frame();
    return body;
  }
  GameObject* Part(int32_t slot) const {
    for (GameObject* r = BigEnemyList.head; r; r = r->next) {
      if (r->parent == body && r->partSlot == slot && r->kind != 1) return r;
    }
    return nullptr;
  }
  std::vector<GameObject*> Hatches() const {
    std::vector<GameObject*> out;
    for (int32_t s = 2; s <= 7; ++s) out.push_back(Part(s));
    return out;
  }
  void Destroy(int32_t slot) {
    GameObject* p = Part(slot);
    ASSERT_NE(p, nullptr) << "slot " << slot;
    ShootDown(p);
  }
  // What one frame fired, by bullet kind and by enemy kind.
  struct Fired {
    std::map<int32_t, int> bullets, enemies;
    std::vector<GameObject*> craft;
  };
  Fired FrameFired() {
    const GameObject* lastBullet = EnemyBulletList.tail;
    const GameObject* lastEnemy = EnemyList.tail;
    Frame();
    Fired f;
    for (GameObject* b = lastBullet ? lastBullet->next : EnemyBulletList.head; b; b = b->next) {
      f.bullets[b->kind] += 1;
    }
    for (GameObject* e = lastEnemy ? lastEnemy->next : EnemyList.head; e; e = e->next) {
      f.enemies[e->kind] += 1;
      f.craft.push_back(e);
    }
    return f;
  }
  // The frames (counted from the call) in which the predicate held, over n frames.
  std::vector<int> FramesWhere(int n, const std::function<bool(const Fired&)>& pred) {
    std::vector<int> at;
    for (int i = 1; i <= n; ++i) {
      if (pred(FrameFired())) at.push_back(i);
    }
    return at;
  }
  static std::vector<int> Gaps(const std::vector<int>& at) {
    std::vector<int> gaps;
    for (size_t i = 1; i < at.size(); ++i) gaps.push_back(at[i] - at[i - 1]);
    return gaps;
  }

  GameObject* body = nullptr;
};

TEST_F(Fortress, SixteenPartsInTheirSlotsAndTheHarderMainGun) {
  for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
    SetUp();
    Difficulty = difficulty;
    SpawnBody();
    EXPECT_EQ(BossStatus, 9);
    EXPECT_EQ(Count(BigEnemyList), 17);
    const std::map<int32_t, int32_t> kinds = {{0, 2},   {1, difficulty >= 2 ? 9 : 3},
                                              {2, 4},   {7, 4},
                                              {8, 7},   {9, 8},
                                              {10, 10}, {13, 10},
                                              {14, 5},  {15, 6}};
    for (const auto& [slot, kind] : kinds) {
      ASSERT_NE(Part(slot), nullptr) << slot;
      EXPECT_EQ(Part(slot)->kind, kind) << "slot " << slot << " difficulty " << difficulty;
    }
    // Only the core, the main gun, the hatches and the laser guns count.
    for (int32_t s = 0; s < 20; ++s) EXPECT_EQ(body->partTable[s], s <= 9 ? 1 : 0) << s;
    EXPECT_EQ(Part(10)->angle, 640) << "the vents start tilted";
    TearDown();
  }
}

// It keeps its place on the background while it approaches, then stands
// once past 151 px; the armour and the vents go on with the background.
TEST_F(Fortress, MovesWithTheScrollUntilPast151ThenStandsAndTheMainGunOpensFire) {
  ScrollSpeed = 1024;
  SpawnBody();
  GameObject* armour = Part(14);
  int standAt = -1, firstShotAt = -1;
  for (int frame = 1; frame <= 700; ++frame) {
    const int32_t x = body->posX, armourX = armour->posX;
    const Fired fired = FrameFired();
    EXPECT_EQ(armour->posX - armourX, -ScrollSpeed);
    if (standAt < 0) {
      EXPECT_EQ(body->posX - x, body->work0 == 0 ? -ScrollSpeed : 0);
      EXPECT_TRUE(fired.bullets.empty()) << "the main gun waits until it stands";
      if (body->work0 == 1) {
        standAt = frame;
        EXPECT_LT(x, 151 * Px);
        EXPECT_GE(x + ScrollSpeed, 151 * Px);
      }
    } else {
      EXPECT_EQ(body->posX, x) << "it stands still on the screen";
      EXPECT_EQ(body->speed, 0);
      if (firstShotAt < 0 && !fired.bullets.empty()) firstShotAt = frame;
    }
  }
  EXPECT_EQ(standAt, 351);  // 350 px at 1 px a frame, then the test finds it past
  ASSERT_GT(firstShotAt, standAt);
  EXPECT_LE(firstShotAt - standAt, FireIntervalB(320));
}

// The scroll stops first: the body keeps speed -1 with no velocity, never
// counts as standing, and neither the main gun nor the core fires.
TEST_F(Fortress, IfTheScrollStopsBeforeTheStandLineNothingEverFires) {
  ScrollSpeed = 1024;
  SpawnBody();
  for (int i = 0; i < 100; ++i) Frame();
  ScrollSpeed = 0;
  Destroy(MainGunSlot);
  int bullets = 0;
  for (int i = 0; i < 1500; ++i) {
    const Fired f = FrameFired();
    for (const auto& [kind, n] : f.bullets) {
      if (kind != 35 && kind != 21) bullets += n;  // the laser guns need only the stopped scroll
    }
  }
  EXPECT_EQ(body->speed, -1);
  EXPECT_EQ(body->work0, 0);
  EXPECT_GT(body->posX, 151 * Px);
  EXPECT_EQ(bullets, 0);
  EXPECT_EQ(body->work6, 1) << "the main gun is gone all the same";
}

struct GateCase {
  bool mainGunGone, scrollStopped;
  bool hatchesOpen, lasersIn, coreFires;
};

TEST_F(Fortress, HatchesNeedTheMainGunGoneAndTheScrollStoppedLasersOnlyTheStop) {
  const std::vector<GateCase> cases = {
      {false, false, false, false, false},
      {false, true, false, true, false},
      {true, false, false, false, true},
      {true, true, true, true, true},
  };
  for (const GateCase& c : cases) {
    SetUp();
    ScrollSpeed = c.scrollStopped ? 0 : 1024;
    SpawnBody(140);  // already past the stand line
    if (c.mainGunGone) Destroy(MainGunSlot);
    int coreLines = 0;
    for (int i = 0; i < 800; ++i) {
      if (!c.scrollStopped) ScrollSpeed = 1024;
      coreLines += FrameFired().bullets[13];
    }
    const std::string where = std::string(c.mainGunGone ? "gun gone" : "gun up") +
                              (c.scrollStopped ? ", scroll stopped" : ", scrolling");
    for (GameObject* h : Hatches()) {
      EXPECT_EQ(h->work1 == 0, c.hatchesOpen) << where;
      EXPECT_EQ(h->animFrame, c.hatchesOpen ? 0 : 2) << where;
      EXPECT_EQ(h->scalePercent, c.hatchesOpen ? 99 : 98) << where << ": shot, never touching";
    }
    for (const int32_t s : {UpperLaserSlot, LowerLaserSlot}) {
      const GameObject* gun = Part(s);
      EXPECT_EQ(gun->work0 == 0, c.lasersIn) << where;
      EXPECT_EQ(gun->scalePercent, c.lasersIn ? 100 : 98) << where;
      EXPECT_EQ(gun->posX, body->posX + gun->anchorX + gun->work0 * Px) << where;
    }
    EXPECT_EQ(coreLines > 0, c.coreFires) << where;
    TearDown();
  }
}

// The core's lines wait FireIntervalD(30 x hatches + 200) from the last one;
// the laser guns' single shots FireIntervalD(50 x hatches + 260); the hatches'
// launches FireIntervalB(50 x laser guns + 200).
TEST_F(Fortress, IntervalsGrowWithThePartsStillAlive) {
  for (const int32_t difficulty : {1, 3}) {
    for (const bool stripped : {false, true}) {
      SetUp();
      Difficulty = difficulty;
      ScrollSpeed = 0;
      SpawnBody(140);
      Destroy(MainGunSlot);
      for (int i = 0; i < 420; ++i) Frame();  // the laser guns slide in; the hatches are in
      const std::string where =
          "difficulty " + std::to_string(difficulty) + (stripped ? ", stripped" : ", whole");
      if (!stripped) {
        const std::vector<int> launches = FramesWhere(
            4 * FireIntervalB(300) + 2, [](const Fired& f) { return !f.craft.empty(); });
        ASSERT_GE(launches.size(), 3u) << where;
        for (const int gap : Gaps(launches)) EXPECT_EQ(gap, FireIntervalB(300)) << where;
      }
      if (stripped) {
        for (int32_t s = 2; s <= 7; ++s) Destroy(s);
        for (int i = 0; i < 3; ++i) Frame();
      }
      const int32_t hatches = stripped ? 0 : 6;
      const std::vector<int> lines =
          FramesWhere(3 * FireIntervalD(hatches * 30 + 200) + 2,
                      [](const Fired& f) { return f.bullets.count(13) > 0; });
      ASSERT_GE(lines.size(), 2u) << where;
      for (const int gap : Gaps(lines)) EXPECT_EQ(gap, FireIntervalD(hatches * 30 + 200)) << where;
      const GameObject* lower = Part(LowerLaserSlot);
      std::vector<int> shots;
      int frame = 0;
      for (int i = 0; i < 3 * FireIntervalD(260 + 50 * hatches) + 2; ++i) {
        const GameObject* last = EnemyBulletList.tail;
        Frame();
        ++frame;
        for (const GameObject* b = last ? last->next : EnemyBulletList.head; b; b = b->next) {
          if (b->kind == 35 && b->posX < lower->posX && b->posY > 0) shots.push_back(frame);
        }
      }
      ASSERT_GE(shots.size(), 2u) << where;
      for (const int gap : Gaps(shots)) EXPECT_EQ(gap, FireIntervalD(260 + 50 * hatches)) << where;
      TearDown();
    }
  }
}

TEST_F(Fortress, HatchesLaunchCraftCarryingTheNumberOfHatchesLeft) {
  ScrollSpeed = 0;
  SpawnBody(140);
  Destroy(MainGunSlot);
  Destroy(2);  // one upper outer hatch down: five left
  Destroy(UpperLaserSlot);
  Destroy(LowerLaserSlot);
  std::vector<std::vector<GameObject*>> volleys;
  for (int i = 0; i < 2000 && volleys.size() < 4; ++i) {
    const Fired f = FrameFired();
    if (!f.craft.empty()) volleys.push_back(f.craft);
  }
  ASSERT_EQ(volleys.size(), 4u);
  // The middle pair and the other hatches in turn.
  EXPECT_EQ(volleys[0].size(), 2u);
  EXPECT_EQ(volleys[1].size(), 3u);
  EXPECT_EQ(volleys[2].size(), 2u);
  for (const auto& v : volleys) {
    for (const GameObject* craft : v) {
      EXPECT_EQ(craft->kind, 26);
      EXPECT_EQ(craft->angle, 5);
      EXPECT_LT(std::abs(craft->posY), 224 * Px) << "launched inward, onto the field";
    }
  }
}

struct PatternCase {
  int32_t difficulty;
  int perPattern[3];  // bullets of one gun's pattern 0, 1, 2
};

TEST_F(Fortress, LaserGunsCycleTheirThreePatternsTogether) {
  const std::vector<PatternCase> cases = {{1, {18, 20, 18}}, {2, {20, 60, 36}}};
  for (const PatternCase& c : cases) {
    SetUp();
    Difficulty = c.difficulty;
    ScrollSpeed = 0;
    SpawnBody(140);
    for (int i = 0; i < 405; ++i) Frame();
    GameObject* upper = Part(UpperLaserSlot);
    GameObject* lower = Part(LowerLaserSlot);
    ASSERT_EQ(upper->work0, 0);
    std::map<int32_t, int> byPattern[2];
    int32_t lastPattern = -1;
    std::vector<int32_t> order;
    // The first run of each pattern, up to the start of the fourth.
    for (int i = 0; i < 5 * FireIntervalD(400) && order.size() <= 3; ++i) {
      const GameObject* last = EnemyBulletList.tail;
      Frame();
      EXPECT_EQ(upper->work6, lower->work6);
      EXPECT_EQ(upper->work2, lower->work2);
      if (upper->work2 > 0 && upper->work6 != lastPattern) {
        order.push_back(upper->work6);
        lastPattern = upper->work6;
      }
      if (order.size() > 3) break;
      for (const GameObject* b = last ? last->next : EnemyBulletList.head; b; b = b->next) {
        if (b->kind == 21) byPattern[b->posY < 0 ? 0 : 1][lastPattern] += 1;
      }
    }
    const std::string where = "difficulty " + std::to_string(c.difficulty);
    ASSERT_GE(order.size(), 3u) << where;
    EXPECT_EQ(order[0], 0) << where;
    EXPECT_EQ(order[1], 1) << where;
    EXPECT_EQ(order[2], 2) << where;
    for (int gun = 0; gun < 2; ++gun) {
      for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(byPattern[gun][p], c.perPattern[p])
            << where << " gun " << gun << " pattern " << p;
      }
    }
    TearDown();
  }
}

// Beaten, the body goes through its death sequence and then stays in
// state 4, drifting right; the hatch wrecks stay where they died.
TEST_F(Fortress, BeatenItStaysAsADriftingWreckWithItsHatchWrecks) {
  for (int32_t difficulty = 0; difficulty < 4; ++difficulty) {
    SetUp();
    Difficulty = difficulty;
    ScrollSpeed = 0;
    SpawnBody(140);
    const int32_t scoreBefore = Score;
    Destroy(MainGunSlot);
    for (int i = 0; i < 200; ++i) Frame();
    Destroy(3);
    for (int i = 0; i < 3; ++i) Frame();
    const GameObject* shotHatch = Part(3);
    ASSERT_NE(shotHatch, nullptr);
    EXPECT_EQ(shotHatch->state, 4);
    const int32_t wreckX = shotHatch->posX, wreckY = shotHatch->posY;
    EXPECT_GT(Score, scoreBefore) << "the main gun and the hatch pay";
    Destroy(CoreSlot);
    int dyingFor = 0;
    while (body->state != 4 && dyingFor < 200) {
      Frame();
      ++dyingFor;
    }
    const std::string where = "difficulty " + std::to_string(difficulty);
    EXPECT_EQ(dyingFor, 81) << where;  // the core's first dying update, then 80
    EXPECT_EQ(BossStatus, 0);
    for (int i = 0; i < 100; ++i) {
      const int32_t x = body->posX, y = body->posY;
      Frame();
      EXPECT_EQ(body->state, 4) << where;
      EXPECT_EQ(body->posX - x, 512) << where;
      EXPECT_EQ(body->posY, y) << where;
    }
    ASSERT_TRUE(InList(BigEnemyList, body)) << where;
    // What is left: the body and the six hatch wrecks, each where it died.
    EXPECT_EQ(Count(BigEnemyList), 7) << where;
    EXPECT_EQ(CountKind(BigEnemyList, 4), 6) << where;
    for (const GameObject* h : OfKind(BigEnemyList, 4)) {
      EXPECT_EQ(h->state, 4) << where;
      EXPECT_EQ(h->animFrame, 1) << where;
    }
    EXPECT_EQ(shotHatch->posX, wreckX);
    EXPECT_EQ(shotHatch->posY, wreckY);
    TearDown();
  }
}

TEST_F(Fortress, PartsDieWithTheirOwnBlasts) {
  struct Case {
    int32_t slot;
    int lastDraws;  // draws of the second dying update
  };
  // Main gun: 12 + three blasts; laser gun: 12 + two; hatch: 12 + four corners.
  for (const Case c : {Case{MainGunSlot, 12 + 9}, Case{UpperLaserSlot, 12 + 6}, Case{2, 12 + 12}}) {
    SetUp();
    ScrollSpeed = 0;
    SpawnBody(140);
    Frame();
    Destroy(c.slot);
    Frame();
    const uint32_t before = RandomState();
    Frame();
    EXPECT_EQ(DrawsBetween(before, RandomState()), c.lastDraws) << "slot " << c.slot;
    EXPECT_EQ(body->partTable[c.slot], 0);
    TearDown();
  }
}

}  // namespace
