// Stage 3's deck crates and their debris, the ground tanks and carriers
// holding Band 5, and the drone that brakes into an enemy: each spawned on a
// stage-3 play field, with the real shot manager where shots matter, and run
// to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/loops.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/sound.h"
#include "core/spawn.h"
#include "tests/playfield_support.h"
#include "tests/test_support.h"

namespace {

using playfield::CountKind;
using testsupport::DrawsBetween;

class Ground : public ::testing::Test {
 protected:
  testsupport::KeepGlobals<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t> kept{Stage, Difficulty, ScrollSpeed, GameMode, Score, InvulnerableTimer, StageFrame, BossStatus};
  // Saved in the constructor, which runs once a test. Some tests call SetUp a second time before
  // any TearDown, and saving there would record the altered value 1 as the original.
  Ground() : savedCrashCooldown(SoundCooldownFrames[32]) {}

  void SetUp() override {
    playfield::EnterStage(3, 4);
    // A fixed seed makes every run draw the same numbers.
    SeedRandom(1);
    Difficulty = 1;
    ScrollSpeed = 1024;
    InvulnerableTimer = 0;
    DeathTimer = 0;
    for (int32_t& t : BandTimers) t = 0;
    MainBossManager.Init(&BigEnemyList, &StageObjectList, &EnemyList, &EnemyBulletList,
                         &FlashList, &DebrisList, &Player, &ItemList, &PopupList);
    stageObjects.Init(&StageObjectList, &StageObjectList, &EnemyList, &EnemyBulletList,
                      &FlashList, &DebrisList, &Player, &ItemList, &PopupList);
    enemies.Init(&EnemyList, &BigEnemyList, &EnemyBulletList, &FlashList, &DebrisList, &Player,
                 &ItemList, &PopupList);
    SoundCooldownFrames[32] = 1;  // a play of the crash shows in its cooldown
    SoundCooldowns[32] = 0;
  }
  void TearDown() override {
    SoundCooldownFrames[32] = savedCrashCooldown;
    SoundCooldowns[32] = 0;
    EmptyPlayLists(true);
  }

  // The frame loop's walks: big objects, enemies, shots, then the stage objects.
  void Frame() {
    // The order shows in the results: enemies walk after the big objects, so a rocket or drone
    // enemy made by a big object gets its first update in the same frame. Shots walk before the
    // stage objects and so meet a crate as its previous update left it.
    MainBossManager.Update(0);
    enemies.Update();
    GlobalShotManager.Update();
    stageObjects.Update(1);
    StageFrame += 1;
  }

  // Compares addresses and never reads through the pointer, so it can be asked about an object
  // that has already been removed.
  static bool InList(const EntityList& list, const GameObject* r) {
    for (const GameObject* o = list.head; o; o = o->next) {
      if (o == r) return true;
    }
    return false;
  }
  static std::vector<GameObject*> OfKind(const EntityList& list, int32_t kind) {
    std::vector<GameObject*> out;
    for (GameObject* o = list.head; o; o = o->next) {
      if (o->kind == kind) out.push_back(o);
    }
    return out;
  }

  GameObject* Crate(int32_t xPx, int32_t yPx, int32_t param) {
    // The deck's parameter travels in the argument that is the angle for other kinds; the crate's
    // first update turns it into a picture and sets the angle to 512.
    return SpawnBigObject(21, &StageObjectList, xPx * Px, yPx * Px, param);
  }

  // The same manager class as MainBossManager, run over the stage objects' list instead of the big
  // enemies'.
  BossManager stageObjects{};
  EnemyManager enemies{};
  int32_t savedCrashCooldown;
};

TEST_F(Ground, ACrateShowsTheDecksPictureAndRidesWithTheDeck) {
  const struct {
    // The mapping is not a plain subtraction: 13 and 15 share frame 3, 14 gives 2, and a parameter
    // outside 11 to 17 falls back to 0.
    int32_t param, frame;
  } cases[] = {{11, 0}, {12, 1}, {13, 3}, {14, 2}, {15, 3}, {16, 4}, {17, 5}, {99, 0}, {0, 0}};
  for (const auto& c : cases) {
    GameObject* crate = Crate(200, 0, c.param);
    Frame();
    EXPECT_EQ(crate->animFrame, c.frame) << "param " << c.param;
    EXPECT_EQ(crate->angle, 512);
    EXPECT_EQ(crate->subSpriteOffsetX[0], 18) << "its draw offset, in whole px";
    EXPECT_EQ(crate->subSpriteOffsetY[0], 18);
  }
  StageObjectList.Clear();
  // Starting 12 px right of the limit and moving 7/8 px a frame, it crosses 328 px within the 20
  // frames, so both branches below are reached.
  GameObject* crate = Crate(340, 0, 11);
  Frame();
  EXPECT_EQ(crate->scalePercent, 98);
  int shootable = 0;
  for (int i = 0; i < 20; ++i) {
    const int32_t x = crate->posX;
    Frame();
    EXPECT_EQ(crate->posX, x - 1024 * 7 / 8) << "7/8 of the near layer";
    // The position before the move decides: a crate that starts the frame at 328.6 px and ends it
    // at 327.7 is still not shootable in that frame.
    if (crate->scalePercent == 99) {
      ++shootable;
      EXPECT_LE(x, 328 * Px) << "shootable once it was left of 328 px";
    } else {
      EXPECT_GT(x, 328 * Px);
    }
  }
  EXPECT_GT(shootable, 0);
}

TEST_F(Ground, ShotsPassThroughACrateRightOf328AndBreakItLeftOfIt) {
  // With no scroll the crates stay where they were put, on either side of 328 px and in line with
  // the shots.
  ScrollSpeed = 0;
  GameObject* far = Crate(345, 0, 11);
  GameObject* near = Crate(300, 100, 11);
  Frame();
  Frame();  // active: shootable once left of 328 px
  ASSERT_EQ(near->scalePercent, 99);
  ASSERT_TRUE(GlobalShotManager.FireShot(0, 1, 330 * Px, 0, 0));
  ASSERT_TRUE(GlobalShotManager.FireShot(1, 1, 290 * Px, 100 * Px, 0));
  // Taken after the setup frames, so the difference holds only what breaking the near crate pays.
  const int32_t score = Score;
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(far->hitPoints, 4) << "scale 98: the shot passed";
  EXPECT_TRUE(InList(StageObjectList, far));
  EXPECT_FALSE(InList(StageObjectList, near)) << "broken and gone";
  EXPECT_EQ(Score - score, 4 * DifficultyTable[1].killScoreFactor);
  EXPECT_NE(SoundCooldowns[32], 0) << "the crash";
  const std::vector<GameObject*> debris = OfKind(StageObjectList, 22);
  ASSERT_EQ(debris.size(), 1u);
  EXPECT_EQ(debris[0]->subSpriteOffsetX[0], 32);
  EXPECT_EQ(debris[0]->subSpriteOffsetY[0], 34);
}

TEST_F(Ground, DebrisFallsFasterAndFasterThroughFourFramesAndEnds) {
  GameObject* d = SpawnBigObject(22, &StageObjectList, 0, 0, 512);
  Frame();
  EXPECT_EQ(d->scalePercent, 98) << "intangible";
  // The update that set the debris up counts as the first, and the one that removes it is counted
  // before the loop breaks.
  int updates = 1;
  int32_t fall = 1024;
  std::vector<int32_t> frames;
  while (InList(StageObjectList, d)) {
    const int32_t x = d->posX, y = d->posY;
    Frame();
    ++updates;
    if (!InList(StageObjectList, d)) break;
    EXPECT_EQ(d->posX, x - 1024 * 7 / 8 + 512) << "half a pixel a frame against the ground";
    EXPECT_EQ(d->posY - y, fall);
    // The fall starts at 1 px a frame and gains 64 units each time: 1024, 1088, 1152 and so on, up
    // to 2368 in the 22nd and last measured step.
    fall += 64;
    frames.push_back(d->animFrame);
  }
  EXPECT_EQ(updates, 24) << "four frames of six updates";
  EXPECT_EQ(frames.front(), 0);
  EXPECT_EQ(frames.back(), 3);
}

TEST_F(Ground, TanksAndCarriersHoldBandFiveTheTankAimsOnlyIntoTheUpperLeft) {
  for (const int32_t kind : {23, 24}) {
    GameObject* unit = SpawnBigObject(kind, &BigEnemyList, (kind == 23 ? 380 : -380) * Px,
                                      (kind == 23 ? 172 : 213) * Px, 512);
    for (int i = 0; i < 5; ++i) {
      // Cleared before each frame, so a value of 8 can only have been written during that frame;
      // the unit has to renew its hold in every update, its first included.
      BandTimers[4] = 0;
      Frame();
      EXPECT_EQ(BandTimers[4], 8) << "kind " << kind;
    }
    EXPECT_EQ(unit->scalePercent, 99) << "shot, never touched";
    unit->state = 3;  // dying, it still holds the band
    BandTimers[4] = 0;
    Frame();
    EXPECT_EQ(BandTimers[4], 8) << "kind " << kind;
    // The first unit has to go, or its hold on the band would hide a failure of the second.
    BigEnemyList.Clear();
  }

  // It crawls left at 1 px a frame over the ground; its turret only aims up and to the left.
  GameObject* tank = SpawnBigObject(23, &BigEnemyList, 200 * Px, 172 * Px, 512);
  Frame();
  const struct {
    int32_t playerX, playerY, limit;
  } aims[] = {{300, 200, 512}, {300, -200, 768}, {-240, -224, -1}};
  for (const auto& a : aims) {
    Player.posX = a.playerX * Px;
    Player.posY = a.playerY * Px;
    tank->posX = 200 * Px;
    for (int i = 0; i < 120; ++i) {
      const int32_t x = tank->posX;
      // New bullets are appended, so those fired in this frame follow the old tail, or start at
      // the head if the list was empty.
      const GameObject* last = EnemyBulletList.tail;
      Frame();
      EXPECT_EQ(tank->posX, x + CosTable[512] * 8 - ScrollSpeed);
      EXPECT_GE(tank->angle, 512);
      EXPECT_LE(tank->angle, 768);
      EXPECT_EQ(tank->subSpriteAngle[1], tank->angle) << "the turret";
      for (const GameObject* b = last ? last->next : EnemyBulletList.head; b; b = b->next) {
        EXPECT_EQ(b->angle, tank->angle);
        EXPECT_EQ(b->kind, 1);
        EXPECT_EQ(b->work3, 4000);
        EXPECT_EQ(tank->age % FireIntervalC(50), 2);
      }
      // Put back after each frame, so the direction to the player stays the same while the turret
      // takes its 120 frames to turn.
      tank->posX = 200 * Px;
    }
    if (a.limit >= 0) {
      EXPECT_EQ(tank->angle, a.limit) << "the nearest limit";
    } else {
      EXPECT_GT(tank->angle, 560);
      EXPECT_LT(tank->angle, 700);
    }
  }
  // The bullet checks above sit in a loop that passes when nothing is fired, so this makes sure
  // that something was.
  EXPECT_GT(CountKind(EnemyBulletList, 1), 0);
}

TEST_F(Ground, TheCarrierDrivesAgainstTheScrollDroppingOffRockets) {
  GameObject* carrier = SpawnBigObject(24, &BigEnemyList, -380 * Px, 213 * Px, 0);
  Frame();
  int rockets = 0;
  int updates = 0;
  int32_t lastX = carrier->posX;
  while (InList(BigEnemyList, carrier) && updates < 1000) {
    const int32_t x = carrier->posX, y = carrier->posY;
    const GameObject* last = EnemyList.tail;
    Frame();
    ++updates;
    if (!InList(BigEnemyList, carrier)) break;
    // Recorded before the test for state 0, so the position at which the carrier was culled counts
    // too.
    lastX = carrier->posX;
    if (carrier->state == 0) continue;  // culled, it leaves in the next walk
    // The tank's factor 8 makes 1 px a frame, so 28 makes 3.5 px; less 1 px of scroll, the carrier
    // gains 2.5 px a frame and crosses in about 330 updates, well under the limit of 1000.
    EXPECT_EQ(carrier->posX, x + CosTable[0] * 28 - ScrollSpeed);
    for (const GameObject* e = last ? last->next : EnemyList.head; e; e = e->next) {
      if (e->kind != 20) continue;
      ++rockets;
      EXPECT_EQ(carrier->age % FireIntervalC(40), 0);
      EXPECT_EQ(e->angle, 640) << "the stage-3 rocket, up and to the left";
      // Launched from (-26, -13) px and already moved once.
      EXPECT_LT(std::abs(e->posX - (x + CosTable[0] * 28 - ScrollSpeed - 26 * Px)), 3 * Px);
      EXPECT_LT(std::abs(e->posY - (y - 13 * Px)), 3 * Px);
    }
  }
  EXPECT_GT(lastX, (320 + 120) * Px) << "culled past the right edge";
  EXPECT_GE(rockets, 5);
}

TEST_F(Ground, AShotDownUnitDiesInTwoUpdatesDrawingEighteenInTheSecond) {
  for (const int32_t kind : {23, 24}) {
    GameObject* unit = SpawnBigObject(kind, &BigEnemyList, 0, 150 * Px, 512);
    Frame();
    const int32_t score = Score;
    unit->hitPoints = -1;
    DestroyBigObject(&Player, &ItemList, unit, &PopupList);
    EXPECT_EQ(Score - score, 15 * DifficultyTable[1].killScoreFactor) << "kind " << kind;
    // The two updates are measured apart, to show that the first draws nothing and all 18 numbers
    // fall in the second.
    const uint32_t r0 = RandomState();
    Frame();
    EXPECT_EQ(DrawsBetween(r0, RandomState()), 0) << "kind " << kind;
    ASSERT_TRUE(InList(BigEnemyList, unit));
    const uint32_t r1 = RandomState();
    Frame();
    EXPECT_EQ(DrawsBetween(r1, RandomState()), 18) << "kind " << kind;
    EXPECT_FALSE(InList(BigEnemyList, unit)) << "no wreck";
  }
}

TEST_F(Ground, ADroneHomesWhileItBrakesThenBecomesAnEnemyWithWhatItHas) {
  const struct {
    // The lowest bit of the angle picks the variant: 851 and 1001 are odd and give 1. The drone
    // has 10 hit points, so 4 damage leaves the enemy 6.
    int32_t angle, damage, enemyHitPoints, variant;
  } cases[] = {{800, 0, 10, 0}, {851, 0, 10, 1}, {900, 4, 6, 0}, {1001, 10, 0, 1}};
  for (const auto& c : cases) {
    SetUp();
    InvulnerableTimer = 100000;  // it flies through the player unharmed
    GameObject* drone = SpawnBigObject(25, &BigEnemyList, 100 * Px, 0, c.angle);
    Frame();
    drone->hitPoints -= c.damage;
    const std::string at = "angle " + std::to_string(c.angle);
    EXPECT_EQ(drone->animFrame, c.variant == 1 ? 4 : 0) << at;
    int flying = 0;
    int32_t x = 0, y = 0, angle = 0;
    while (InList(BigEnemyList, drone)) {
      // Copied before each update, because the drone is gone after the one that turns it into an
      // enemy and these are then the last values it had.
      x = drone->posX;
      y = drone->posY;
      angle = drone->angle;
      const int32_t speed = drone->speed;
      Frame();
      if (!InList(BigEnemyList, drone)) break;
      ++flying;
      EXPECT_EQ(drone->speed, speed - 1) << at;
      // It turns by at most 2 a frame; AngleDifference keeps a step across the end of the circle
      // from looking like a full turn.
      EXPECT_LE(std::abs(AngleDifference(drone->angle, angle)), 2) << at;
      EXPECT_GE(drone->animFrame, 4 * c.variant) << at;
      EXPECT_LE(drone->animFrame, 4 * c.variant + 3) << at;
    }
    EXPECT_EQ(flying, 18) << at << ": it turns in its 19th update";
    const std::vector<GameObject*> enemy = OfKind(EnemyList, 22);
    ASSERT_EQ(enemy.size(), 1u) << at;
    EXPECT_EQ(enemy[0]->posX, x) << at << ": where the drone was";
    EXPECT_EQ(enemy[0]->posY, y) << at;
    EXPECT_EQ(enemy[0]->angle, angle) << at << ": facing as it did";
    EXPECT_EQ(enemy[0]->hitPoints, c.enemyHitPoints) << at;
    EXPECT_EQ(enemy[0]->work3, c.variant) << at;
    TearDown();
  }
}

TEST_F(Ground, ADroneShotInFlightNeverBecomesAnEnemyAndTheSecondVariantBurstsOnce) {
  for (const int32_t angle : {800, 801}) {
    SetUp();
    Difficulty = 3;
    GameObject* drone = SpawnBigObject(25, &BigEnemyList, 100 * Px, 0, angle);
    for (int i = 0; i < 5; ++i) Frame();
    // The ring is laid around the angle the drone had when shot, so it is read before the drone
    // dies and is removed.
    const int32_t facing = drone->angle;
    drone->hitPoints = -1;
    DestroyBigObject(&Player, &ItemList, drone, &PopupList);
    EXPECT_EQ(Score, 0) << "a drone pays nothing";
    // More updates than its death takes, so a second burst would show as more than five bullets.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_FALSE(InList(BigEnemyList, drone));
    EXPECT_EQ(CountKind(EnemyList, 22), 0);
    std::vector<int32_t> ring;
    for (const GameObject* b = EnemyBulletList.head; b; b = b->next) ring.push_back(b->angle);
    if (angle % 2 == 0) {
      EXPECT_TRUE(ring.empty());
    } else {
      const std::vector<int32_t> want = {WrapAngle(facing - 240), WrapAngle(facing - 120), facing,
                                         WrapAngle(facing + 120), WrapAngle(facing + 240)};
      EXPECT_EQ(ring, want) << "five on HARD and INSANE, once";
    }
    TearDown();
  }
}

}  // namespace
