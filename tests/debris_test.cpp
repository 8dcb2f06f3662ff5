// Debris: each kind's animation and removal, the emitters, the sounds, the
// random draws of an explosion and how the ground carries the pieces.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/spawn.h"

namespace {

// Puts debris records into the global DebrisList and steps them with a local DebrisManager, then
// checks the list, the records and a few globals after chosen numbers of updates. One update walks
// the list from head to tail and also reaches records appended during that walk, so a new blast or
// spray is already started and moved in the frame it is made. Stage, scroll and sound state are
// globals shared by the tests, so SetUp puts them back to known values, and two tests call it
// again for each table row.
class Debris : public ::testing::Test {
 protected:
  // The trig tables must exist before a piece moves, and StartStage puts the ground factor back to
  // 1. With both scroll speeds at 0, a piece moves only by its own speed until a test sets the
  // scroll.
  void SetUp() override {
    BuildTrigTables();
    DebrisList.Clear();
    manager.Init(&DebrisList);
    manager.StartStage();
    Stage = 3;  // ground factor 1
    StageFrame = 1;
    ScrollSpeed = 0;
    VerticalScrollSpeed = 0;
    ScrollDistance = 0;
    // Armed cooldowns: an effect that plays shows in SoundCooldowns.
    for (int32_t& c : SoundCooldownFrames) c = 1;
    for (int32_t& c : SoundCooldowns) c = 0;
  }
  void TearDown() override { DebrisList.Clear(); }

  // One record of the kind, as the centre of an explosion without pieces.
  GameObject* One(int32_t kind, int32_t x = 0, int32_t y = 0, int32_t speed = 0) {
    // The speed goes to the centre record. The last argument, the piece count, is 0, so just one
    // record is appended and the tail is that record.
    SpawnExplosion(&DebrisList, x, y, 0, speed, 0, kind, 0);
    return DebrisList.tail;
  }

  std::vector<int32_t> Kinds() const {
    std::vector<int32_t> kinds;
    for (GameObject* r = DebrisList.head; r; r = r->next) kinds.push_back(r->kind);
    return kinds;
  }

  static bool Sounded(int id) { return SoundCooldowns[id] != 0; }

  DebrisManager manager{};
};

TEST_F(Debris, EachKindStepsItsFramesAndLeavesAfterItsLastStep) {
  struct Case {
    int32_t kind, halfWidth, halfHeight, period, frames, steps;
  };
  const std::vector<Case> cases = {
      {0, 100, 100, 3, 12, 11}, {1, 48, 48, 3, 12, 11}, {2, 24, 24, 2, 12, 11},
      {3, 10, 10, 4, 5, 4},     {4, 10, 10, 6, 6, 5},   {5, 99, 156, 4, 12, 11},
      {6, 53, 51, 8, 4, 3},     {7, 20, 23, 2, 5, 4},   {8, 40, 40, 3, 7, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    DebrisList.Clear();
    GameObject* piece = One(c.kind);
    // A frame lasts period + 1 updates. Kind 0 has 11 steps and period 3, so it lives (11 + 1) *
    // (3 + 1) = 48 updates: frame 1 shows from update 4, and update 48 removes it.
    const int lifetime = (c.steps + 1) * (c.period + 1);
    for (int update = 1; update < lifetime; ++update) {
      manager.Update();
      ASSERT_EQ(DebrisList.head, piece) << "update " << update;
      EXPECT_EQ(piece->animFrame, (update / (c.period + 1)) % c.frames) << "update " << update;
    }
    // State and half sizes are read while the piece is still listed; after the next update only
    // its address is compared.
    EXPECT_EQ(piece->state, 2);
    EXPECT_EQ(piece->hitHalfWidth[0], c.halfWidth);
    EXPECT_EQ(piece->hitHalfHeight[0], c.halfHeight);
    manager.Update();
    EXPECT_NE(DebrisList.head, piece) << "removed in update " << lifetime;
  }
}

TEST_F(Debris, EmittersSetOffTwoExplosionsAndLeaveAfter16Updates) {
  for (int32_t emitter : {100, 101, 102}) {
    SCOPED_TRACE(testing::Message() << "emitter " << emitter);
    DebrisList.Clear();
    One(emitter, 10 * Px, 20 * Px);
    const int32_t blast = emitter - 100;
    // The first blast comes in update 8 and the second in update 16, the same update that removes
    // the emitter. The first blast is still running then, so two blasts remain.
    for (int i = 1; i <= 7; ++i) manager.Update();
    EXPECT_EQ(Kinds(), std::vector<int32_t>{emitter});
    manager.Update();
    ASSERT_EQ(Kinds(), (std::vector<int32_t>{emitter, blast}));
    EXPECT_EQ(DebrisList.tail->state, 2) << "started in the frame it was made";
    EXPECT_EQ(DebrisList.tail->animCounter, 1);
    EXPECT_EQ(DebrisList.tail->posX, 10 * Px);
    for (int i = 9; i <= 15; ++i) manager.Update();
    EXPECT_EQ(Kinds().front(), emitter);
    manager.Update();
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{blast, blast})) << "gone after its 16th update";
  }
}

TEST_F(Debris, ExplosionsSoundWhenTheyStart) {
  struct Case {
    int32_t kind;
    int sound;
  };
  for (const Case& c : std::vector<Case>{{0, 17}, {1, 5}, {2, 5}, {5, 16}, {3, 0}, {4, 0},
                                          {6, 0}, {7, 0}, {8, 0}, {100, 0}}) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    // Clears the list and zeroes the cooldowns, so a sound from the previous row cannot count for
    // this one.
    SetUp();
    One(c.kind);
    manager.Update();
    // A row with sound 0 expects silence, because 0 matches none of the three ids. Emitter 100 is
    // such a row: its first blast is only due in update 8.
    for (int id : {5, 16, 17}) EXPECT_EQ(Sounded(id), id == c.sound) << "sound " << id;
  }
}

TEST_F(Debris, ExplosionDrawsAreTakenInOrderAndEveryPieceStartsAtOnce) {
  SeedRandom(1);
  struct Draws {
    int32_t delay, angle, speed;
  };
  std::vector<Draws> expected;
  // Repeats the draws the spawn is expected to make: delay 0 to 3, angle 0 to 1023, speed 16 to
  // 21. Separate statements fix their order, which must match the spawn's order for each piece.
  for (int i = 0; i < 3; ++i) {
    Draws d{};
    d.delay = Random() % 4;
    d.angle = Random() % 1024;
    d.speed = 16 + Random() % 6;
    expected.push_back(d);
  }
  const uint32_t afterDraws = RandomState();

  SeedRandom(1);
  SpawnExplosion(&DebrisList, 50 * Px, -30 * Px, 16, 4, 3, 1, 5);
  // An equal generator state after the same seed shows that the spawn took these nine draws and no
  // more.
  EXPECT_EQ(RandomState(), afterDraws) << "count 5 makes three pieces, three draws each";
  ASSERT_EQ(Kinds(), (std::vector<int32_t>{1, 3, 3, 3}));
  GameObject* piece = DebrisList.head->next;
  for (const Draws& d : expected) {
    EXPECT_EQ(piece->spawnDelay, d.delay);
    EXPECT_EQ(piece->angle, d.angle);
    EXPECT_EQ(piece->speed, d.speed);
    piece = piece->next;
  }

  // One update moves each piece by one step at its full drawn speed, since kind 3 first slows in
  // its fifth update.
  manager.Update();
  EXPECT_EQ(RandomState(), afterDraws) << "the walk itself draws nothing";
  piece = DebrisList.head->next;
  for (const Draws& d : expected) {
    EXPECT_EQ(piece->state, 2) << "delay " << d.delay << " changes nothing";
    EXPECT_EQ(piece->hitHalfWidth[0], 10);
    EXPECT_EQ(piece->posX, 50 * Px + CosTable[d.angle] * d.speed);
    EXPECT_EQ(piece->posY, -30 * Px + SinTable[d.angle] * d.speed);
    piece = piece->next;
  }
  EXPECT_EQ(DebrisList.head->posX, 50 * Px + CosTable[512] * 4) << "the centre moves too";
}

TEST_F(Debris, PiecesSlowByOnePerStepDownToTwo) {
  GameObject* piece = One(3, 0, 0, 5);  // period 4: a step every 5 updates
  std::vector<int32_t> speeds;
  for (int i = 0; i < 20; ++i) {
    manager.Update();
    speeds.push_back(piece->speed);
  }
  // Index i holds the speed after update i + 1, so index 4 is the fifth update, where the first
  // step takes 5 down to 4. The fourth step, at index 19, leaves the speed at 2.
  EXPECT_EQ(speeds[3], 5);
  EXPECT_EQ(speeds[4], 4);
  EXPECT_EQ(speeds[9], 3);
  EXPECT_EQ(speeds[14], 2);
  EXPECT_EQ(speeds[19], 2);
}

TEST_F(Debris, TheGroundCarriesPiecesByTheStagesFactor) {
  struct Case {
    int32_t stage, kind, factor;
  };
  for (const Case& c : std::vector<Case>{{1, 3, 8}, {2, 0, 8}, {3, 3, 1}, {6, 7, 1},
                                          {7, 3, 1}, {1, 8, 0}, {7, 8, 0}}) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " kind " << c.kind);
    // Must come before the stage and scroll are set, because SetUp puts stage 3 and zero scroll
    // back.
    SetUp();
    Stage = c.stage;
    ScrollSpeed = 512;
    VerticalScrollSpeed = -100;
    GameObject* piece = One(c.kind);
    manager.Update();
    // The piece has no speed of its own, so the ground alone moves it, against the scroll on both
    // axes. In stage 1 that is -8 * 512 = -4096, or 4 px to the left.
    EXPECT_EQ(piece->posX, -c.factor * 512);
    EXPECT_EQ(piece->posY, c.factor * 100);
    manager.Update();
    EXPECT_EQ(piece->posX, -2 * c.factor * 512) << "4 px per frame in stage 1";
  }
}

TEST_F(Debris, TheSplashSendsUpTwoSpraysThatScrollAway) {
  Stage = 4;
  ScrollSpeed = 256;
  // The speed of 9 is there to show that a splash ignores it. Three updates of 256 * 16 carry it
  // 12 px left and leave its height alone.
  GameObject* splash = One(5, 100 * Px, 180 * Px, 9);
  for (int i = 1; i <= 3; ++i) manager.Update();
  EXPECT_EQ(splash->posX, 100 * Px - 3 * 256 * 16) << "only the scroll moves it, 16 times";
  EXPECT_EQ(splash->posY, 180 * Px);
  EXPECT_EQ(Kinds(), std::vector<int32_t>{5});
  manager.Update();
  ASSERT_EQ(Kinds(), (std::vector<int32_t>{5, 6}));
  GameObject* spray = DebrisList.tail;
  EXPECT_EQ(spray->posX, splash->posX - 256 * 16) << "made at the splash, moved in the same walk";
  EXPECT_EQ(spray->posY, 260 * Px - 256 * 8);
  EXPECT_EQ(spray->hitHalfWidth[0], 53);
  // The second spray follows 12 updates after the first, in update 16, while the first is still in
  // the list.
  for (int i = 5; i <= 15; ++i) manager.Update();
  EXPECT_EQ(Kinds(), (std::vector<int32_t>{5, 6}));
  manager.Update();
  EXPECT_EQ(Kinds(), (std::vector<int32_t>{5, 6, 6}));
}

TEST_F(Debris, TheStageSevenGroundSpeedsUpAndSlowsDownByTheScrollDistance) {
  Stage = 7;
  std::vector<int32_t> factors;
  // Counts the frame up before updating, as the factor steps only on frames divisible by 8. After
  // a clear, factors[i] belongs to the i-th frame of the run, counted from 0.
  auto run = [&](int32_t distance, int frames) {
    for (int i = 0; i < frames; ++i) {
      ++StageFrame;
      ScrollDistance = distance;
      manager.Update();  // empty list: the factor still moves once per frame
      factors.push_back(manager.groundFactor);
    }
  };
  StageFrame = 0;
  run(3799, 16);
  EXPECT_EQ(factors.back(), 1);
  factors.clear();
  run(3800, 40);  // frames 17 to 56: a step on frames 24, 32 and 40, then held at 4
  EXPECT_EQ(factors[6], 1);   // frame 23
  EXPECT_EQ(factors[7], 2);   // frame 24
  EXPECT_EQ(factors[15], 3);  // frame 32
  EXPECT_EQ(factors[23], 4);  // frame 40
  EXPECT_EQ(factors.back(), 4);
  factors.clear();
  run(5100, 40);  // frames 57 to 96: down on 64, 72, 80, then held at 1
  EXPECT_EQ(factors[6], 4);   // frame 63
  EXPECT_EQ(factors[7], 3);   // frame 64
  EXPECT_EQ(factors[23], 1);  // frame 80
  EXPECT_EQ(factors.back(), 1);

  // A piece moves by this frame's factor.
  run(4000, 7);  // frames 97 to 103
  ASSERT_EQ(manager.groundFactor, 1);
  ScrollSpeed = 512;
  GameObject* piece = One(3);
  // Frame 104 is divisible by 8 and the distance is still 4000, so the factor rises first and the
  // piece then moves by the new value.
  StageFrame = 104;
  manager.Update();  // up to 2 on frame 104
  EXPECT_EQ(piece->posX, -2 * 512);

  manager.StartStage();
  EXPECT_EQ(manager.groundFactor, 1) << "every stage starts from 1";
}

}  // namespace
