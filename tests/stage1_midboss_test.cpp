// The stage-1 mid-boss section: the mid-boss with its pods, shot down or left
// alone until it gives up; either way the timeline jumps once to the rows
// after it. And the four drop-in craft of the opening.
#include <gtest/gtest.h>

#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "playfield/timeline.h"
#include "tests/big_object_field.h"

namespace {

using bigtest::BigObjectField;

// Test fixture that adds just the spawn helper to BigObjectField. The tests hold raw object
// pointers across frames, so wherever an object may have left the field they ask InList before
// reading it.
class MidBoss : public BigObjectField {
 protected:
  // The same kind, place and angle that the timeline row is checked to produce in
  // TheTimelineWaitsForTheSectionEndAndJumpsOnce, so the direct spawn and the stage's own start
  // alike.
  GameObject* SpawnMidBoss() { return Spawn(15, 500, 160, 576); }
};

// Kind-13 bullets of one frame, in the order they were fired.
std::vector<GameObject*> NewBullets(const GameObject* lastBefore, int32_t kind) {
  std::vector<GameObject*> out;
  // Callers remember the list's tail before a frame and pass it here, which works because new
  // bullets are linked behind it. Null means the list was empty, so everything from the head is
  // new. The remembered bullet must still be linked, or its next pointer no longer leads to the
  // new ones.
  for (GameObject* b = lastBefore ? lastBefore->next : EnemyBulletList.head; b; b = b->next) {
    if (b->kind == kind) out.push_back(b);
  }
  return out;
}

}  // namespace

TEST_F(MidBoss, BringsItsPodsFliesInAndFollowsThePlayer) {
  GameObject* b = SpawnMidBoss();
  Frame();
  // The mid-boss creates its pods in its own first update, so one frame has to run before they can
  // be looked up: itself, the upper pod of kind 16 and the lower of kind 17.
  ASSERT_EQ(Count(BigEnemyList), 3);
  GameObject* upper = OfKind(BigEnemyList, 16).at(0);
  GameObject* lower = OfKind(BigEnemyList, 17).at(0);
  EXPECT_EQ(b->state, 2);
  EXPECT_EQ(upper->state, 2);
  EXPECT_EQ(lower->state, 2);
  EXPECT_EQ(upper->parent, b);
  // Anchors are offsets from the parent, with y growing downwards: 48 px to the right, 60 px above
  // and 44 px below. The position checks at the end of this test add the same offsets to the
  // mid-boss.
  EXPECT_EQ(upper->anchorX, 48 * Px);
  EXPECT_EQ(upper->anchorY, -60 * Px);
  EXPECT_EQ(lower->anchorY, 44 * Px);
  EXPECT_EQ(b->partTable[0], 1);
  EXPECT_EQ(b->partTable[1], 1);
  EXPECT_EQ(b->heading, 576);
  EXPECT_EQ(b->angle, 512);
  EXPECT_EQ(b->speed, 30);
  EXPECT_EQ(b->hitPoints, 12000);
  EXPECT_EQ(upper->scalePercent, 99) << "the pods can be shot but never touch";
  EXPECT_EQ(MidBossActive, 8);

  // It keeps its spawn heading and speed until it is inside the field.
  int32_t prevX = b->posX;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Judged by the position before the frame: an update that began at or beyond 320 px and
        // left it in phase 0 must not have touched the speed. A frame that began inside is not
        // held to this.
        if (b->work0 == 0 && prevX >= 320 * Px) {
          EXPECT_EQ(b->speed, 30);
        }
        prevX = b->posX;
        return b->work0 == 1;
      },
      400));
  EXPECT_LT(b->posX, 320 * Px);
  EXPECT_EQ(b->heading, 0);
  EXPECT_EQ(b->speed, 0);
  // Then it keeps 360 px ahead of the player, at its height; the pods ride along.
  for (int i = 0; i < 500; ++i) Frame();
  EXPECT_NEAR(b->posX, 120 * Px, 40 * Px);
  EXPECT_NEAR(b->posY, -7 * Px, 40 * Px);
  EXPECT_EQ(upper->posX, b->posX + 48 * Px);
  EXPECT_EQ(lower->posY, b->posY + 44 * Px);
}

namespace {

struct EndCase {
  const char* name;
  int framesBefore;
  bool shot;  // else the time runs out
  // Value of work0 expected after framesBefore frames. The tests see it as 0 while flying in, 1
  // while following, 2 while slowing down to give up and 3 while leaving.
  int32_t phase;
};

class MidBossDeath : public MidBoss, public ::testing::WithParamInterface<EndCase> {};

}  // namespace

TEST_P(MidBossDeath, EndsTheSectionOnceAtItsSixtiethDyingUpdate) {
  const EndCase& c = GetParam();
  GameObject* b = SpawnMidBoss();
  for (int i = 0; i < c.framesBefore; ++i) Frame();
  ASSERT_EQ(b->work0, c.phase);
  // Read before the kill, so the expected score is built from the multiplier that was in force
  // when the shot landed.
  const int32_t multiplier = b->scoreMultiplier;
  if (c.shot) {
    ShootDown(b);
    EXPECT_EQ(Score, 12000 * 4 * multiplier) << "its own value, at NORMAL's factor 4";
  } else {
    BossTimer = 0;
  }
  // When time runs out nothing has died yet at this point, so the comparison at the end also shows
  // that a death by time over pays nothing.
  const int32_t scoreAfterKill = Score;
  // At time over the walk makes it dying only after this frame's update.
  const int late = c.shot ? 0 : 1;
  int jumpedAt = -1, ringAt = -1, goneAt = -1;
  for (int u = 1; u <= 100; ++u) {
    const uint32_t before = RandomState();
    Frame();
    const int draws = DrawsBetween(before, RandomState());
    if (!InList(BigEnemyList, b)) {
      goneAt = u;
      break;
    }
    // State 3 holds through dying update 80 and state 4 is seen after update 81. Update 82 removes
    // the object, which the check above catches before this line reads it.
    EXPECT_EQ(b->state, u - late <= 80 ? 3 : 4) << "update " << u;
    if (u > late) {
      EXPECT_EQ(BulletCancelTimer, 20);
    }
    // Noted once, in the first frame that shows the flag, because MidBossOver stays set
    // afterwards.
    if (MidBossOver == 1 && jumpedAt < 0) {
      jumpedAt = u;
      EXPECT_EQ(TimelineTick, MidBossJumpTick);
      // Moving the tick off the jump target makes a second jump visible: it would put
      // MidBossJumpTick back and fail the check after the loop.
      TimelineTick = MidBossJumpTick + 7;  // the clock runs on
    }
    if (ringAt < 0 && CountKind(FlashList, 2) > 0) ringAt = u;
    if (u - late == 11) {
      EXPECT_EQ(draws, 20) << "one burst";
    }
    if (u - late == 81) {
      EXPECT_EQ(draws, 12 + 20 + 20) << "the last explosion and two bursts";
    }
  }
  EXPECT_EQ(jumpedAt, 60 + late);
  EXPECT_EQ(ringAt, 60 + late);
  EXPECT_EQ(goneAt, 82 + late);
  EXPECT_EQ(TimelineTick, MidBossJumpTick + 7) << "the jump happens once";
  // The loop stops in the very frame the mid-boss leaves the list, so the pods must be gone by
  // that same frame.
  EXPECT_EQ(Count(BigEnemyList), 0) << "the pods died with it";
  EXPECT_EQ(Score, scoreAfterKill) << "the pods pay nothing when they die with it";
  EXPECT_EQ(BossStatus, 10) << "a mid-boss leaves the boss state alone";
}

// Flying in takes more than 80 frames and less than 400, so these counts catch it in phase 0 and
// phase 1. The test asserts the phase, so a change to the entry shows up there first.
INSTANTIATE_TEST_SUITE_P(
    Ways, MidBossDeath,
    ::testing::Values(EndCase{"ShotInItsEntry", 80, true, 0},
                      EndCase{"ShotWhileFollowing", 400, true, 1},
                      EndCase{"AtTimeOver", 400, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MidBoss, LeftAloneItGivesUpAfter2400FramesAndLeavesWithoutAWord) {
  GameObject* b = SpawnMidBoss();
  GameObject* upper = nullptr;
  int slowingAt = -1, leavingAt = -1, goneAt = -1;
  int streamShotsAtSlowing = 0, podAttacksAfterSlowing = 0;
  int32_t podPhase = 0;
  for (int f = 1; f <= 4000; ++f) {
    // Renewed before each frame so that the player comes to no harm during the long wait.
    InvulnerableTimer = 2;
    Frame();
    if (f == 1) upper = OfKind(BigEnemyList, 16).at(0);
    if (!InList(BigEnemyList, b)) {
      goneAt = f;
      break;
    }
    if (slowingAt < 0 && b->work0 == 2) {
      slowingAt = f;
      EXPECT_EQ(b->age, 2402) << "it gives up in the update after its age passed 2400";
      // The shots are compared as totals in the list, here and after the loop, so the check relies
      // on fired shots staying listed for the whole run.
      streamShotsAtSlowing = CountKind(EnemyBulletList, 30);
    }
    if (InList(BigEnemyList, upper)) {
      // Counts the step from phase 0 to 1, the start of an attack. One already under way when the
      // mid-boss begins to slow is therefore not counted.
      if (slowingAt > 0 && podPhase == 0 && upper->work0 == 1) ++podAttacksAfterSlowing;
      podPhase = upper->work0;
    }
    if (leavingAt < 0 && b->work0 == 3) {
      leavingAt = f;
      EXPECT_EQ(b->heading, 448);
    }
    // The section ends in its first update as a leaver.
    if (leavingAt > 0 && f == leavingAt + 1) {
      EXPECT_EQ(MidBossOver, 1);
      EXPECT_EQ(TimelineTick, MidBossJumpTick);
      // A value far from the jump target, so that a second jump would overwrite it and be noticed
      // after the loop.
      TimelineTick = 5;
    }
    if (leavingAt < 0 || f == leavingAt) {
      EXPECT_EQ(MidBossOver, 0) << "frame " << f;
    }
    if (leavingAt > 0) {
      EXPECT_LE(b->speed, 40);
    }
  }
  ASSERT_GT(slowingAt, 0);
  ASSERT_GT(leavingAt, slowingAt);
  ASSERT_GT(goneAt, leavingAt);
  EXPECT_EQ(TimelineTick, 5) << "no second jump";
  EXPECT_EQ(Count(BigEnemyList), 0) << "its pods went with it";
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(CountKind(FlashList, 2), 0) << "no shock ring";
  EXPECT_EQ(BulletCancelTimer, 0);
  EXPECT_EQ(CountKind(EnemyBulletList, 30), streamShotsAtSlowing) << "no stream once it gives up";
  EXPECT_EQ(podAttacksAfterSlowing, 0);
  // Every forward shot ejected a shell casing; the streams came in eights
  // (the one starting at age 2400 was cut short by the turn).
  EXPECT_EQ(CountKind(EnemyList, 27), streamShotsAtSlowing);
  EXPECT_EQ(streamShotsAtSlowing % 8, 1);
  // Together with the remainder of 1 this means at least 65 shots: eight full streams and the
  // single shot of the one cut short.
  EXPECT_GE(streamShotsAtSlowing, 8 * 8);
}

namespace {

struct FanCase {
  const char* name;
  int32_t difficulty;
  bool podsShot;
  int32_t period;        // fireTimer frames to the first fan
  int32_t volleyBase;    // the fan's volley interval is FireIntervalD(this)
  int32_t volleySize;
};

class MidBossFan : public MidBoss, public ::testing::WithParamInterface<FanCase> {};

}  // namespace

TEST_P(MidBossFan, ComesSoonerAndFasterOnceThePodsAreLost) {
  const FanCase& c = GetParam();
  Difficulty = c.difficulty;
  GameObject* b = SpawnMidBoss();
  Frame();
  if (c.podsShot) {
    // Possible only after the first frame, which creates the pods.
    ShootDown(OfKind(BigEnemyList, 16).at(0));
    ShootDown(OfKind(BigEnemyList, 17).at(0));
  }
  const int32_t interval = FireIntervalD(c.volleyBase);
  int fanStartAge = -1;
  int volleys = 0;
  bool smoke = false;
  // Runs one frame past the fan. With a start at age 280 its 52 updates are ages 280 to 331, and
  // the last pass ends at 332, where work2 must be back at 0. The 600 frames are a limit in case
  // no fan starts.
  for (int f = 0; f < 600 && (fanStartAge < 0 || b->age <= fanStartAge + 51); ++f) {
    const GameObject* lastBullet = EnemyBulletList.tail;
    // Half the fan's width and its bullet speed. Both change during the fan, so they are saved
    // before the update that fires with them.
    const int32_t widthBefore = b->work4;
    const int32_t speedBefore = b->work5;
    Frame();
    if (fanStartAge < 0 && b->work2 == 1) {
      fanStartAge = b->age;
      EXPECT_EQ(b->age, c.period);
    }
    for (const GameObject* d = DebrisList.head; d; d = d->next) smoke |= d->kind == 4;
    const std::vector<GameObject*> fan = NewBullets(lastBullet, 13);
    if (fan.empty()) continue;
    ASSERT_GE(fanStartAge, 0) << "no fan bullet before the fan starts";
    EXPECT_EQ(b->age % interval, 0);
    ASSERT_EQ(static_cast<int32_t>(fan.size()), c.volleySize);
    // The fan fired with the width and speed it had at the start of the update
    // (the very first volley: 192 and 3600).
    const int32_t w = b->age == fanStartAge ? 192 : widthBefore;
    const int32_t s = b->age == fanStartAge ? 3600 : speedBefore;
    const int32_t a = b->work3;
    if (c.difficulty >= 2) {
      // In firing order: a pair 24 to either side of each edge, then the edge, the centre and the
      // other edge, all at one speed. For w = 192 the offsets from a are 168, 216, -216, -168,
      // 192, 0 and -192.
      const int32_t angles[7] = {a + w - 24, a + w + 24, a - w - 24, a - w + 24, a + w, a, a - w};
      for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(fan[i]->angle, WrapAngle(angles[i])) << i;
        EXPECT_EQ(fan[i]->work3, s) << i;
      }
    } else {
      // Three rows of three, each row faster than the one before. With s = 3600 the rows fly at
      // 10, 11 and 12 sixteenths: 2250, 2475 and 2700.
      for (int i = 0; i < 9; ++i) {
        const int32_t angle = i % 3 == 0 ? a + w : (i % 3 == 1 ? a : a - w);
        EXPECT_EQ(fan[i]->angle, WrapAngle(angle)) << i;
        EXPECT_EQ(fan[i]->work3, s * (10 + i / 3) / 16) << i;
      }
    }
    ++volleys;
  }
  ASSERT_GE(fanStartAge, 0);
  EXPECT_EQ(b->work2, 0) << "a fan lasts 52 updates";
  int expected = 0;
  // Volleys fall on ages divisible by the interval, not at steps counted from the fan's start. An
  // interval of 20 and a start at 280 would give three: 280, 300 and 320.
  for (int32_t age = fanStartAge; age <= fanStartAge + 51; ++age) expected += age % interval == 0;
  EXPECT_EQ(volleys, expected);
  EXPECT_EQ(smoke, c.podsShot) << "a lost pod leaves its mount smoking";
}

INSTANTIATE_TEST_SUITE_P(Cases, MidBossFan,
                         ::testing::Values(FanCase{"BothPods", 1, false, 280, 20, 9},
                                           FanCase{"NoPods", 1, true, 160, 10, 9},
                                           FanCase{"NoPodsHard", 2, true, 160, 10, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MidBoss, PodsFireFourVolleysThatFanOutAndSlowOnHard) {
  struct Case {
    int32_t difficulty;
    int32_t upper[4][3];  // angles of each volley
    int32_t speeds[4];
  };
  // On difficulty 2 the first angle opens by 64 per volley and the second by 32 while the third
  // stays at 512, and the speed drops by 480. The lower pod's angles are 1024 minus these, so 528
  // becomes 496.
  const Case cases[] = {
      {1,
       {{528, 520, 512}, {528, 520, 512}, {528, 520, 512}, {528, 520, 512}},
       {2000, 2000, 2000, 2000}},
      {2,
       {{528, 520, 512}, {592, 552, 512}, {656, 584, 512}, {720, 616, 512}},
       {3600, 3120, 2640, 2160}},
  };
  for (const Case& c : cases) {
    SetUp();
    Difficulty = c.difficulty;
    Spawn(15, 500, 160, 576);
    Frame();
    GameObject* upper = OfKind(BigEnemyList, 16).at(0);
    std::vector<std::vector<GameObject*>> volleys;
    bool attacked = false;
    for (int f = 0; f < 900; ++f) {
      const GameObject* lastBullet = EnemyBulletList.tail;
      Frame();
      attacked |= upper->work0 > 0;
      const std::vector<GameObject*> shots = NewBullets(lastBullet, 1);
      if (!shots.empty()) volleys.push_back(shots);
      // Phase 0 is also the state before the first attack, so a return to it counts as the end
      // only once an attack has been seen.
      if (attacked && upper->work0 == 0) break;
    }
    ASSERT_EQ(volleys.size(), 4u) << "difficulty " << c.difficulty;
    for (int v = 0; v < 4; ++v) {
      ASSERT_EQ(volleys[v].size(), 6u) << "three from each pod";
      for (int i = 0; i < 3; ++i) {
        // The upper pod is walked first; the lower one mirrors it about 512.
        const GameObject* up = volleys[v][i];
        const GameObject* down = volleys[v][3 + i];
        EXPECT_EQ(up->angle, c.upper[v][i]) << "volley " << v << " shot " << i;
        EXPECT_EQ(down->angle, 1024 - c.upper[v][i]) << "volley " << v;
        EXPECT_EQ(up->work3, c.speeds[v]);
        EXPECT_EQ(down->work3, c.speeds[v]);
        // Muzzles 32 px ahead of each pod, the upper one 2 px higher.
        EXPECT_EQ(down->anchorY - up->anchorY, (44 + 60 + 2) * Px);
        EXPECT_EQ(down->anchorX, up->anchorX);
      }
    }
  }
}

// The section end as the stage sees it: the timeline sends the mid-boss,
// waits behind it, and after the jump the second section's first row comes
// 80 frames later.
TEST_F(MidBoss, TheTimelineWaitsForTheSectionEndAndJumpsOnce) {
  for (const bool shoot : {true, false}) {
    SetUp();
    // Pins the two table rows that the cursor values below depend on. If rows are added before
    // them, these checks fail first.
    ASSERT_EQ(StageTimeline[0][81].code, 15);
    ASSERT_EQ(StageTimeline[0][82].time, 10085);
    TimelineCursor = 81;
    // A row's time becomes a tick as time * 8 - 640, so the row at 320 is due at 1920 and the
    // clock starts one tick short of it, at 1919.
    TimelineTick = 320 * 8 - 640 - 1;
    SpawnClockFraction = 0;
    SpawnClockSpeed = 512;
    ParallaxDivisor = 2;
    int jumpedAt = -1, secondAt = -1, jumps = 0;
    int32_t lastTick = TimelineTick;
    GameObject* b = nullptr;
    for (int f = 1; f <= 4000 && secondAt < 0; ++f) {
      UpdateScrollAndTimeline();
      if (!b && !BigEnemyList.head) {
        EXPECT_LT(TimelineTick, 1920);
      }
      // Looked at between the timeline and Frame, while it still has its spawn values; its first
      // update turns the angle from 576 to 512.
      if (!b && BigEnemyList.head) {
        b = BigEnemyList.head;
        EXPECT_EQ(b->kind, 15);
        EXPECT_EQ(b->posX, 500 * Px);
        EXPECT_EQ(b->posY, 160 * Px);
        EXPECT_EQ(b->angle, 576);
      }
      Frame();
      // Shot as soon as it follows the player. Dying takes it out of state 2, so it is not shot
      // again.
      if (shoot && b && InList(BigEnemyList, b) && b->state == 2 && b->work0 == 1) ShootDown(b);
      // The clock moves by at most one tick a frame, so a larger step can only be a jump.
      if (TimelineTick - lastTick > 1) ++jumps;
      if (TimelineTick == MidBossJumpTick && jumpedAt < 0) jumpedAt = f;
      lastTick = TimelineTick;
      if (TimelineCursor > 82) {
        EXPECT_EQ(CountKind(EnemyList, 26), 1);
        secondAt = f;
      } else if (b && jumpedAt < 0) {
        EXPECT_EQ(TimelineCursor, 82) << "the cursor waits at the second section";
      }
    }
    ASSERT_GT(jumpedAt, 0) << (shoot ? "shot" : "left alone");
    EXPECT_EQ(jumps, 1);
    EXPECT_NEAR(secondAt - jumpedAt, 80, 1);
  }
}

TEST_F(MidBoss, DropInCraftAreStruckAndBlowThemselvesUpHarmlessly) {
  struct Spot {
    int32_t x, y;
  };
  // The four spots the timeline sends them from.
  const Spot spots[] = {{-300, -254}, {-390, -180}, {-160, -254}, {-390, -160}};
  for (const Spot& s : spots) {
    SetUp();
    GameObject* c = Spawn(18, s.x, s.y, 0);
    int brakeAt = -1, launchAt = -1, strikeAt = -1, goneAt = -1, lastDraws = -1;
    for (int f = 1; f <= 400; ++f) {
      // The player sitting right on it comes to no harm.
      Player.posX = c->posX;
      Player.posY = c->posY;
      const uint32_t before = RandomState();
      Frame();
      if (!InList(BigEnemyList, c)) {
        goneAt = f;
        lastDraws = DrawsBetween(before, RandomState());
        break;
      }
      if (f == 1) {
        EXPECT_EQ(c->scalePercent, 98);
        EXPECT_EQ(c->heading, 128);
        EXPECT_EQ(c->subSpriteKind[0], 0);
      }
      if (brakeAt < 0 && c->work0 == 1) brakeAt = f;
      // Sub-sprite 0 is what strikes the craft: it appears 240 px to the right, closes to under 20
      // px, and is cleared as the craft enters phase 3 and is thrown back at speed -16.
      if (launchAt < 0 && c->subSpriteKind[0] == 18) {
        launchAt = f;
        EXPECT_EQ(c->speed, 8);
        EXPECT_EQ(c->subSpriteOffsetX[0], 240 * Px);
      }
      if (strikeAt < 0 && c->work0 == 3) {
        strikeAt = f;
        EXPECT_EQ(c->subSpriteKind[0], 0);
        EXPECT_EQ(c->speed, -16);
        EXPECT_LT(c->subSpriteOffsetX[0] / Px, 20);
      }
    }
    EXPECT_EQ(brakeAt, 122) << "120 active frames of drifting";
    EXPECT_GT(launchAt, brakeAt);
    EXPECT_GT(strikeAt, launchAt);
    EXPECT_EQ(goneAt, strikeAt + 42);
    EXPECT_EQ(lastDraws, 18);
    EXPECT_EQ(Player.hitPoints, 3);
    EXPECT_EQ(Score, 0);
  }
  // Never culled, however far away.
  SetUp();
  GameObject* far = Spawn(18, -3000, 3000, 0);
  Frame();
  Frame();
  EXPECT_TRUE(InList(BigEnemyList, far));
}
