// The final boss in the boss manager's walk: its start-up with the music
// cue and the drifting pieces, the rise and the brake, the drift, the turns
// of the core's cycle with its beams, the parts' attacks by difficulty, the
// big gun's end that wakes the missile part, and the endings that leave a
// hazard circle behind.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "tests/big_object_field.h"

namespace {

using bigtest::BigObjectField;

class FinalBoss : public BigObjectField {
 protected:
  void SetUp() override {
    BigObjectField::SetUp();
    Stage = 7;
    ScrollSpeed = 1024;
    GlobalShotManager.Init(&BigEnemyList, &StageObjectList, &EnemyList, &EnemyBulletList,
                           &FlashList, &DebrisList, &Player, &GlobalShotTable, &ItemList,
                           &PopupList);
  }
  void TearDown() override {
    BigObjectField::TearDown();
    Stage = 1;
    Difficulty = 1;
    ScrollSpeed = 512;
    BossStatus = 10;
    BossTimer = 5000;
    BossMusicCue = 0;
    FinalBossDrift = 0;
    HazardCircle = {10000, 10000, 0};
    EffectPoint = {0, 0};
    BulletCancelTimer = 0;
  }

  // The body as the stage-7 timeline sends it, below the field; its first
  // update spawns the parts.
  void Arrive() {
    body = Spawn(1, 0, 360, 512);
    Frame();
    core = OfKind(BigEnemyList, 2).at(0);
    gun = OfKind(BigEnemyList, 3).at(0);
    mount = OfKind(BigEnemyList, 4).at(0);
    bigGun = OfKind(BigEnemyList, 5).at(0);
    missilePart = OfKind(BigEnemyList, 6).at(0);
  }
  // Up to the frame in which the body has stopped and turns to follow.
  void ArriveAndStop() {
    Arrive();
    ASSERT_TRUE(RunUntil([&] { return body->work0 == 1; }, 400));
  }
  // Frames until the core's age is the given value.
  void RunToCoreAge(int32_t age) {
    ASSERT_TRUE(RunUntil([&] { return core->age == age; }, 4000)) << "core age " << age;
  }
  // Bullets of a kind in the list (the bullet manager does not run here).
  static int Bullets(int32_t kind) { return CountKind(EnemyBulletList, kind); }

  GameObject* body = nullptr;
  GameObject* core = nullptr;
  GameObject* gun = nullptr;
  GameObject* mount = nullptr;
  GameObject* bigGun = nullptr;
  GameObject* missilePart = nullptr;
};

TEST_F(FinalBoss, ItsFirstUpdatesStartTheMusicAndBringThePartsAndFourDriftingPieces) {
  body = Spawn(1, 0, 360, 512);
  EXPECT_EQ(BossMusicCue, 0);
  Frame();
  EXPECT_EQ(BossMusicCue, 1) << "the body cues the boss music in its start-up";
  EXPECT_EQ(BossStatus, 9);
  EXPECT_EQ(body->work6, -1);
  // The parts in the order spawned, right behind the body.
  struct Part {
    int32_t kind, slot, dx, dy, preset;
  };
  const Part parts[] = {{2, 0, 0, 0, 1}, {3, 1, -92, -60, 1}, {4, 2, 27, 10, 0},
                        {6, 3, 30, -66, 0}, {5, 4, 0, 0, 1}};
  const GameObject* r = body->next;
  for (const Part& p : parts) {
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, p.kind);
    EXPECT_EQ(r->partSlot, p.slot);
    EXPECT_EQ(r->anchorX, p.dx * Px);
    EXPECT_EQ(r->anchorY, p.dy * Px);
    EXPECT_EQ(body->partTable[p.slot], p.preset) << "slot " << p.slot;
    EXPECT_EQ(r->state, 2) << "initialised later in the same walk";
    r = r->next;
  }
  EXPECT_EQ(CountKind(EnemyList, 20), 0);
  Frame();
  EXPECT_EQ(body->work6, 0);
  std::vector<int32_t> xs;
  for (const GameObject* e : OfKind(EnemyList, 20)) {
    xs.push_back(e->posX / Px);
    EXPECT_EQ(e->posY, 193 * Px);
  }
  EXPECT_EQ(xs, (std::vector<int32_t>{400, 240, 80, -80}));
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(CountKind(EnemyList, 20), 4) << "once only";
}

// It rises about 3 px a frame up and a little right; from y 80 px it brakes
// every fourth frame for 96 frames. Until it has stopped nothing can be shot
// or touched and nothing fires.
TEST_F(FinalBoss, RisesBrakesFromEightyPixelsAndOnlyThenTurnsTangibleAndFires) {
  Arrive();
  int frames = 0, brakeFrom = -1;
  while (body->work0 == 0 && frames < 400) {
    const int32_t x = body->posX, y = body->posY;
    if (brakeFrom < 0 && y <= 80 * Px) brakeFrom = frames;
    Frame();
    ++frames;
    if (brakeFrom < 0) {
      EXPECT_EQ(body->posY - y, SinTable[832] * 24);
      EXPECT_EQ(body->posX - x, CosTable[832] * 24);
      EXPECT_LT(body->posY - y, -2 * Px);
      EXPECT_GT(body->posX - x, 0);
    }
    if (body->work0 == 1) break;  // the parts behind it see the stop in this same walk
    for (const GameObject* p : {core, gun, mount, bigGun, missilePart}) {
      EXPECT_EQ(p->scalePercent, 98) << "kind " << p->kind << " at frame " << frames;
    }
  }
  ASSERT_EQ(body->work0, 1);
  EXPECT_NEAR(frames - brakeFrom, 96, 3) << "24 speed steps, one every 4 frames";
  EXPECT_EQ(body->speed, 0);
  EXPECT_EQ(body->heading, 0);
  EXPECT_EQ(Count(EnemyBulletList), 0) << "silent on the way up";
  EXPECT_EQ(core->scalePercent, 100);
  EXPECT_EQ(gun->scalePercent, 100);
  EXPECT_EQ(bigGun->scalePercent, 100);
  EXPECT_EQ(gun->scoreMultiplier, 8);
  EXPECT_EQ(bigGun->scoreMultiplier, 8);
  for (int i = 0; i < 1200; ++i) {
    Frame();
    ASSERT_EQ(mount->scalePercent, 98);
    ASSERT_EQ(missilePart->scalePercent, 98);
  }
  EXPECT_GT(Bullets(11), 0) << "the core's volleys";
  EXPECT_GT(Bullets(30), 0) << "the gun's shots";
}

// The gun fires three shots in each window of 440 frames of its age,
// whoever's turn it is.
TEST_F(FinalBoss, TheGunFiresThreeShotsEveryFourHundredFortyFrames) {
  ArriveAndStop();
  ASSERT_TRUE(RunUntil([&] { return gun->age % 440 == 0; }, 440));
  std::map<int32_t, int> perWindow;
  for (int i = 0; i < 440 * 4; ++i) {
    const int before = Bullets(30);
    Frame();
    perWindow[gun->age / 440] += Bullets(30) - before;
  }
  perWindow.erase(gun->age / 440);  // the last window is not complete
  ASSERT_GE(perWindow.size(), 3u);
  for (const auto& [window, shots] : perWindow) EXPECT_EQ(shots, 3) << "window " << window;
}

TEST_F(FinalBoss, TheDriftPushesItRightButNeverPastSixHundredPixels) {
  ArriveAndStop();
  for (int i = 0; i < 50; ++i) Frame();
  FinalBossDrift = 3000;
  for (int i = 0; i < 10; ++i) {
    const int32_t x = body->posX;
    Frame();
    EXPECT_EQ(body->posX, x + body->velX + 3000);
    EXPECT_EQ(core->posX, body->posX) << "the parts follow";
  }
  FinalBossDrift = 100 * Px;
  for (int i = 0; i < 10; ++i) {
    Frame();
    EXPECT_LE(body->posX, 600 * Px);
  }
  EXPECT_EQ(body->posX, 600 * Px);
}

// Each 1200 frames of the core's age begin with its own turn: fan volleys,
// and a beam episode of 280 updates at ages 160 and 460 of the cycle, during
// which the body stops. With the big gun alive the turn is 600 frames (the
// second beam stretches it to 740); once the big gun is gone, 400 (440 with
// the one beam).
TEST_F(FinalBoss, TheCoresTurnShrinksOnceTheBigGunIsGone) {
  ArriveAndStop();
  struct Cycle {
    std::vector<int32_t> beamStarts;  // cycle ages
    int32_t partsTurnFrom = -1;       // the first cycle age of the parts' turn
    bool turnSplitOnce = true;
    int beamLine = 0, beam = 0;       // bullets of one beam episode
    bool heldToAStop = false;
  };
  auto runCycle = [&](int32_t from) {
    Cycle c;
    RunToCoreAge(from - 1);
    for (int32_t age = from; age < from + 1200; ++age) {
      const int line = Bullets(33), beam = Bullets(34);
      const int32_t beamBefore = core->work0;
      Frame();
      EXPECT_EQ(core->age, age);
      if (beamBefore == 0 && core->work0 > 0) c.beamStarts.push_back(age - from);
      if (c.beamStarts.size() == 1) {
        c.beamLine += Bullets(33) - line;
        c.beam += Bullets(34) - beam;
        if (core->work0 > 0) {
          EXPECT_EQ(body->work6, 1) << "the beam holds the body";
        }
        if (core->work0 > 200 && body->speed == 0) c.heldToAStop = true;
      }
      if (body->work5 == 1 && c.partsTurnFrom < 0) c.partsTurnFrom = age - from;
      if (c.partsTurnFrom >= 0 && body->work5 == 0) c.turnSplitOnce = false;
    }
    return c;
  };

  const Cycle withBigGun = runCycle(1200);
  EXPECT_EQ(withBigGun.beamStarts, (std::vector<int32_t>{160, 460}));
  EXPECT_EQ(withBigGun.partsTurnFrom, 740);
  EXPECT_TRUE(withBigGun.turnSplitOnce);
  EXPECT_EQ(withBigGun.beamLine, 20) << "39 updates of warning line, a bullet on even ages";
  EXPECT_EQ(withBigGun.beam, 40) << "80 updates of beam";
  EXPECT_TRUE(withBigGun.heldToAStop);

  ShootDown(bigGun);
  const Cycle without = runCycle(2400);
  EXPECT_EQ(without.beamStarts, (std::vector<int32_t>{160}));
  EXPECT_EQ(without.partsTurnFrom, 440);
  EXPECT_TRUE(without.turnSplitOnce);
}

// The big gun shows the difficulty's frame and attacks only in the parts'
// turn: EASY streams, NORMAL streams and sprays, HARD fires the heavy shot,
// INSANE the heavy shot and sprays.
TEST_F(FinalBoss, TheBigGunsAttacksDependOnTheDifficulty) {
  struct Case {
    int32_t difficulty;
    std::set<int32_t> kinds;
  };
  const Case cases[] = {{0, {36}}, {1, {36, 12}}, {2, {31}}, {3, {31, 12}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    Difficulty = c.difficulty;
    ArriveAndStop();
    EXPECT_EQ(bigGun->animFrame, c.difficulty);
    std::set<int32_t> kinds;
    int outOfTurn = 0;
    while (core->age < 2400) {
      std::map<int32_t, int> before;
      for (const int32_t k : {12, 31, 36}) before[k] = Bullets(k);
      Frame();
      for (const int32_t k : {12, 31, 36}) {
        if (Bullets(k) == before[k]) continue;
        kinds.insert(k);
        if (body->work5 == 0) ++outOfTurn;
      }
    }
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(outOfTurn, 0);
    TearDown();
  }
}

// Destroyed at multiplier 8, the gun and the big gun each pay 7333 x the
// kill factor x 8. The big gun's end takes its mount with it and wakes the
// missile part, whose rings begin 160 frames later.
TEST_F(FinalBoss, TheBigGunsEndTakesItsMountAndWakesTheMissilePart) {
  const int32_t factor = DifficultyTable[Difficulty].killScoreFactor;
  ArriveAndStop();
  for (GameObject* part : {gun, bigGun}) {
    SCOPED_TRACE(part->kind);
    Frame();
    if (part->scoreMultiplier != 8) Frame();  // not in the frame its decay came
    ASSERT_EQ(part->scoreMultiplier, 8);
    Score = 0;
    ShootDown(part);
    EXPECT_EQ(Score, 7333 * factor * 8);
  }
  EXPECT_EQ(missilePart->animFrame, 0) << "asleep";
  Frame();
  EXPECT_EQ(body->partTable[4], 0);
  EXPECT_EQ(mount->state, 2) << "it sees its gun gone in the next frame";
  Frame();
  EXPECT_EQ(missilePart->animFrame, 1) << "open and awake";
  EXPECT_EQ(mount->state, 3);
  Frame();
  Frame();
  EXPECT_FALSE(InList(BigEnemyList, mount));
  EXPECT_FALSE(InList(BigEnemyList, bigGun));
  EXPECT_TRUE(InList(BigEnemyList, missilePart));

  int ringAt = -1, ringBullets = 0;
  for (int i = 0; i < 600 && ringAt < 0; ++i) {
    const int before = Bullets(3);
    Frame();
    if (Bullets(3) > before) {
      ringAt = missilePart->fireTimer;
      ringBullets = Bullets(3) - before;
    }
  }
  EXPECT_GE(ringAt, 160);
  EXPECT_LT(ringAt, 160 + FireIntervalC(160));
  EXPECT_EQ(ringBullets, 32);
}

// Awake, the missile part starts its attacks only in the parts' turn: fans
// of kind-22 bullets and bursting missiles; its ring, 64 bullets on HARD,
// ignores the turn.
TEST_F(FinalBoss, TheWokenMissilePartAttacksInThePartsTurn) {
  Difficulty = 2;
  ArriveAndStop();
  ShootDown(bigGun);
  int fans = 0, missiles = 0, startsOutOfTurn = 0, starts = 0;
  std::set<int> ringSizes;
  for (int i = 0; i < 2400; ++i) {
    const int bullets22 = Bullets(22), enemies22 = CountKind(EnemyList, 22), rings = Bullets(3);
    const int32_t attack = missilePart->work3;
    Frame();
    fans += Bullets(22) - bullets22;
    missiles += CountKind(EnemyList, 22) - enemies22;
    if (missilePart->work3 != attack) {
      ++starts;
      if (body->work5 == 0) ++startsOutOfTurn;
    }
    if (Bullets(3) > rings) ringSizes.insert(Bullets(3) - rings);
  }
  EXPECT_GT(starts, 8) << "every kind of attack came round";
  EXPECT_EQ(startsOutOfTurn, 0);
  EXPECT_GT(fans, 0);
  EXPECT_GT(missiles, 0);
  EXPECT_EQ(ringSizes, (std::set<int>{64}));
}

// The core's end: shot to death it leaves no hazard circle; dying with hit
// points left (rammed at 100 or fewer, or at time over) it marks its screen
// position as the circle's centre. The glow point follows it while it dies.
TEST_F(FinalBoss, ACoreDyingWithHitPointsLeftSetsTheHazardCircle) {
  enum Way { Shot, Rammed, TimeOver };
  struct Case {
    const char* what;
    Way way;
    bool circle;
  };
  const Case cases[] = {{"shot", Shot, false}, {"rammed", Rammed, true},
                        {"time over", TimeOver, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ArriveAndStop();
    for (int i = 0; i < 20; ++i) Frame();
    switch (c.way) {
      case Shot:
        ShootDown(core);
        break;
      case Rammed:
        core->hitPoints = 100;
        Player.posX = core->posX - 15 * Px;  // on its second box
        Player.posY = core->posY + 22 * Px;
        break;
      case TimeOver:
        BossTimer = 0;
        break;
    }
    bool followed = true;
    for (int i = 0; i < 4 && InList(BigEnemyList, core); ++i) {
      Frame();
      followed &= EffectPoint.x == core->posX + 120 * Px && EffectPoint.y == core->posY + 20 * Px;
    }
    EXPECT_TRUE(followed);
    EXPECT_EQ(core->state, 4) << "it waits for the body";
    EXPECT_EQ(body->state, 3);
    EXPECT_EQ(Player.hitPoints, c.way == Rammed ? 2 : 3);
    if (c.circle) {
      EXPECT_EQ(HazardCircle.centreX, ToScreenX(core->posX) / Px);
      EXPECT_EQ(HazardCircle.centreY, ToScreenY(core->posY) / Px);
    } else {
      EXPECT_EQ(HazardCircle.centreX, 10000);
    }
    TearDown();
  }
}

// The wreck's death sequence: four shock rings around it at counter 60, a
// sound and a double burst of 20 draws whenever the counter % 5 is 1, and 52
// draws in the last update.
TEST_F(FinalBoss, TheWreckBurstsEveryFifthUpdateAndRingsFourTimes) {
  ArriveAndStop();
  for (int i = 0; i < 20; ++i) Frame();
  ShootDown(core);
  // The parts are gone within a few frames; from then on the body alone draws.
  ASSERT_TRUE(RunUntil([&] { return body->collidable == 5; }, 20));
  std::map<int32_t, int> draws;
  while (InList(BigEnemyList, body) && body->state == 3) {
    const uint32_t before = RandomState();
    const int flashes = Count(FlashList);
    Frame();
    draws[body->collidable] = DrawsBetween(before, RandomState());
    if (body->collidable == 60) {
      std::set<std::pair<int32_t, int32_t>> rings;
      for (const GameObject* f = FlashList.head; f; f = f->next) {
        if (f->kind == 2) rings.insert({(f->posX - body->posX) / Px, (f->posY - body->posY) / Px});
      }
      EXPECT_EQ(Count(FlashList) - flashes, 4);
      EXPECT_EQ(rings, (std::set<std::pair<int32_t, int32_t>>{
                           {-80, -80}, {80, -80}, {-80, 80}, {80, 80}}));
    }
  }
  EXPECT_EQ(body->state, 4);
  ASSERT_EQ(draws.rbegin()->first, 81) << "the core's death set the counter going at 1";
  for (const auto& [counter, n] : draws) {
    const int expected = counter == 81 ? 52 : counter % 5 == 1 ? 20 : 0;
    EXPECT_EQ(n, expected) << "counter " << counter;
  }
  EXPECT_EQ(BossStatus, 0);
  EXPECT_EQ(BulletCancelTimer, 20);
}

}  // namespace
