// Stage 4's large objects, each run to its end: the transport's wake, the
// shore line and the shot splashes left of it, the tank holding band 5, the
// rising craft with its spray (at most two up), the silos by their
// parameters and the ground structure toppling.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/loops.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "playfield/timeline.h"
#include "tests/big_object_field.h"
#include "tests/playfield_support.h"

namespace {

using bigtest::BigObjectField;

// Indexed by the suite's parameter, which the tests also assign to Difficulty. Range(0, 4) at the
// end of the file yields 0 to 3, so a wider range would read past this table.
const char* const DifficultyNames[4] = {"Easy", "Normal", "Hard", "Insane"};

// Drives two managers over the global object lists: the base's Frame moves the enemies and the big
// list, and stageObjects moves StageObjectList. Since the lists and stage settings are globals,
// each test has to leave them fit for the next one.
class Stage4Objects : public BigObjectField {
 protected:
  void SetUp() override {
    BigObjectField::SetUp();
    Stage = 4;
    ScrollSpeed = 1024;
    savedSceneryState = SceneryState;
    // StageObjectList fills the first two list arguments, so this manager's Update walks the stage
    // objects in the way the base walks the big list.
    stageObjects.Init(&StageObjectList, &StageObjectList, &EnemyList, &EnemyBulletList,
                      &FlashList, &DebrisList, &Player, &ItemList, &PopupList);
  }
  // SceneryState outlives the shore line that writes it, so the saved value has to go back, or a
  // later test would start with this one's line.
  void TearDown() override {
    BigObjectField::TearDown();
    SceneryState = savedSceneryState;
    Stage = 1;
    ScrollSpeed = 512;
  }

  // A frame of both walks, the big list first; what each frame spawned.
  struct Spawned {
    std::vector<GameObject*> enemies, bullets;
  };
  // Finds new objects by position in the list: both tails are noted before the update, and
  // whatever hangs behind them afterwards was added by it. This needs spawns to append at the
  // tail. A null tail means the list was empty, so the walk then begins at the head.
  Spawned Step() {
    const GameObject* lastEnemy = EnemyList.tail;
    const GameObject* lastBullet = EnemyBulletList.tail;
    Frame();
    // This comes after Frame, so a stage object made by a big object, such as a craft's spray,
    // already gets its start-up in the same Step.
    stageObjects.Update(1);
    Spawned s;
    for (GameObject* e = lastEnemy ? lastEnemy->next : EnemyList.head; e; e = e->next) {
      s.enemies.push_back(e);
    }
    for (GameObject* b = lastBullet ? lastBullet->next : EnemyBulletList.head; b; b = b->next) {
      s.bullets.push_back(b);
    }
    return s;
  }
  GameObject* SpawnStageObject(int32_t kind, int32_t xPx, int32_t yPx, int32_t param) {
    return SpawnBigObject(kind, &StageObjectList, xPx * Px, yPx * Px, param);
  }

  BossManager stageObjects{};
  int32_t savedSceneryState = 0;
};

class Stage4ObjectsByDifficulty : public Stage4Objects,
                                  public ::testing::WithParamInterface<int32_t> {};

std::string NameOf(const ::testing::TestParamInfo<int32_t>& info) {
  return DifficultyNames[info.param];
}

}  // namespace

TEST_F(Stage4Objects, TransportCrossesBehindThePlayLeavingAWakeUntilCulled) {
  GameObject* t = Spawn(10, -360, 150, 512);
  int wakes = 0, frames = 0;
  while (InList(BigEnemyList, t) && frames < 1000) {
    const int32_t x = t->posX;
    const Spawned s = Step();
    ++frames;
    if (!InList(BigEnemyList, t)) break;
    EXPECT_EQ(t->scalePercent, 80) << "behind the play: never shot, never touching";
    // The first Step is the transport's start-up, so the steady speed holds only from the second
    // one.
    if (frames > 1) {
      EXPECT_EQ(t->posX - x, CosTable[0] * 30);
    }
    EXPECT_EQ(t->posY, 150 * Px);
    for (const GameObject* e : s.enemies) {
      EXPECT_EQ(e->kind, 24);
      // Exact equality works because the splash is placed from the transport's position after its
      // move and has not yet drifted with the scroll itself.
      EXPECT_EQ(e->posX, t->posX - 14 * Px);
      EXPECT_EQ(e->posY, t->posY + 43 * Px);
      EXPECT_EQ(e->angle, 0) << "the transport's splash";
      ++wakes;
    }
  }
  // 800 px at about 3.7 px a frame to 120 px beyond the right edge.
  EXPECT_NEAR(frames, 800 * 1024 / (CosTable[0] * 30) + 1, 2);
  // One splash comes every fourth update. Two frames do not count, the start-up and the one that
  // culls the transport: 214 frames would give 212 / 4 = 53.
  EXPECT_EQ(wakes, (frames - 2) / 4);

  // Once the boss is beaten it stops where it is.
  t = Spawn(10, 0, 150, 512);
  Step();
  Step();
  BossStatus = 0;
  // One Step lets the transport notice the change before its resting x is taken, so a last move in
  // that Step would not fail the test.
  Step();
  const int32_t x = t->posX;
  for (int f = 0; f < 50; ++f) Step();
  EXPECT_EQ(t->state, 3);
  EXPECT_EQ(t->posX, x);
  EXPECT_TRUE(InList(BigEnemyList, t));
}

TEST_F(Stage4Objects, ShotsSplashLeftOfTheMovingShoreLineAndTheSplashPlaysOut) {
  // The shot manager gets the same global lists as the fixture, so a splash it makes lands in the
  // StageObjectList that is searched below.
  GlobalShotManager.Init(&BigEnemyList, &StageObjectList, &EnemyList, &EnemyBulletList,
                         &FlashList, &DebrisList, &Player, &GlobalShotTable, &ItemList,
                         &PopupList);
  GameObject* shore = SpawnStageObject(21, 320, 0, 0);
  Step();
  EXPECT_EQ(SceneryState, 320 * Px) << "in its first update, whatever the state";
  Step();
  EXPECT_EQ(shore->posX, 320 * Px - 1024);
  EXPECT_EQ(SceneryState, shore->posX);
  EXPECT_EQ(shore->scalePercent, 98);

  // A shot going down below the surface, left of the line: a splash at its
  // x and 208 px. One right of the line makes none.
  ScrollSpeed = 0;
  // The last argument is a direction in units of 1024 to the full turn, with y growing downward,
  // so 256 points straight down. If either shot failed to start, the splash count would prove
  // nothing, hence the ASSERT.
  ASSERT_TRUE(GlobalShotManager.FireShot(0, 1, -100 * Px, 215 * Px, 256));
  ASSERT_TRUE(GlobalShotManager.FireShot(1, 1, 310 * Px, 215 * Px, 256));
  GlobalShotManager.Update();
  const auto splashes = OfKind(StageObjectList, 22);
  ASSERT_EQ(splashes.size(), 1u);
  GameObject* splash = splashes[0];
  const int32_t shotX = splash->posX;
  EXPECT_NEAR(shotX, -100 * Px, 40 * Px) << "where the shot was";
  EXPECT_EQ(splash->posY, 208 * Px);
  EXPECT_EQ(splash->angle, 512);

  // Six frames of four updates each, drifting with the scroll, then gone.
  ScrollSpeed = 1024;
  // Holds the frame shown after each update the splash survives. Entry 0 is the start-up and entry
  // n belongs to age n, showing frame n / 4: 3 / 4 = 0, 4 / 4 = 1 and 22 / 4 = 5. The 25th update
  // removes the splash and adds no entry.
  std::vector<int32_t> frames;
  int updates = 0;
  while (InList(StageObjectList, splash) && updates < 100) {
    stageObjects.Update(1);
    ++updates;
    if (InList(StageObjectList, splash)) frames.push_back(splash->animFrame);
  }
  EXPECT_EQ(updates, 25) << "its start-up and 24 updates";
  ASSERT_EQ(frames.size(), 24u);
  EXPECT_EQ(frames[1], 0);
  EXPECT_EQ(frames[3], 0);
  EXPECT_EQ(frames[4], 1);
  EXPECT_EQ(frames[22], 5);
  EXPECT_EQ(OfKind(StageObjectList, 22).size(), 0u);

  // The line is culled 120 px beyond the left edge and keeps its last x.
  shore->posX = -439 * Px;
  // At 1 px an update, two updates take the line from -439 px to -441 px, just past the limit. The
  // third must then leave SceneryState alone.
  stageObjects.Update(1);
  stageObjects.Update(1);
  const int32_t last = SceneryState;
  stageObjects.Update(1);
  EXPECT_FALSE(InList(StageObjectList, shore));
  EXPECT_LT(last, -440 * Px);
  EXPECT_EQ(SceneryState, last);
  // The shots sit in a global table, and the one that made no splash could otherwise live on into
  // a later test.
  GlobalShotTable.Clear();
}

TEST_P(Stage4ObjectsByDifficulty, TankHoldsBandFiveRollsRightAndFiresUntilShotDown) {
  Difficulty = GetParam();
  GameObject* tank = Spawn(23, -400, 188, 512);
  std::map<int32_t, int> launched;
  int firstHoming = -1;
  // 500 frames: it is culled 120 px beyond the right edge at about 560.
  for (int f = 1; f <= 500; ++f) {
    // Cleared before every Step, so that reading 8 afterwards shows the tank wrote the timer in
    // this very update and did not merely leave an old value standing.
    BandTimers[4] = 0;
    const int32_t startX = tank->posX;
    const Spawned s = Step();
    EXPECT_EQ(BandTimers[4], 8) << "frame " << f;
    if (f > 1) {
      EXPECT_EQ(tank->posX - startX, CosTable[0] * 12) << "1.5 px right a frame";
    }
    for (const GameObject* e : s.enemies) {
      launched[e->kind] += 1;
      if (e->kind == 20) {
        EXPECT_EQ(e->posX, tank->posX + 56 * Px);
        // The rocket still carries its spawn parameter here. Its own first update, which sets the
        // real launch angle, has not run yet.
        EXPECT_EQ(e->angle, 1);
      } else {
        ASSERT_EQ(e->kind, 23);
        // The homing missile is placed from the tank's x before the move, while the rocket above
        // uses the x after it. Swapping launch and move in the tank would therefore show up here
        // as an error of one step.
        EXPECT_EQ(e->posX, startX - 14 * Px);
        EXPECT_EQ(e->angle, 544);
        EXPECT_GE(startX, -120 * Px) << "homing missiles only once on the screen";
        if (firstHoming < 0) firstHoming = f;
      }
    }
  }
  // The start-up frame launches nothing, which leaves 499 updates, and the integer division counts
  // the full intervals in them. An interval of 40 would give 12 rockets.
  EXPECT_EQ(launched[20], 499 / FireIntervalA(40)) << "rockets from anywhere";
  EXPECT_GT(launched[23], 0);
  EXPECT_GE(firstHoming, 280 * 2 / 3) << "-400 px to -120 px at 1.5 px a frame";

  // Shot down: 600 x the kill factor x the multiplier; two updates, the
  // last drawing 54 numbers; the band is held to the end.
  const int32_t multiplier = tank->scoreMultiplier;
  EXPECT_GE(multiplier, 1);
  Score = 0;
  ShootDown(tank);
  EXPECT_EQ(Score, 600 * DifficultyTable[Difficulty].killScoreFactor * multiplier);
  BandTimers[4] = 0;
  Step();
  EXPECT_EQ(BandTimers[4], 8);
  ASSERT_TRUE(InList(BigEnemyList, tank));
  // Taken directly before the last update, so the count covers that update alone. The exact number
  // matters because every later random value depends on how many were drawn before it.
  const uint32_t before = RandomState();
  Step();
  EXPECT_FALSE(InList(BigEnemyList, tank));
  EXPECT_EQ(DrawsBetween(before, RandomState()), 54);
}

TEST_F(Stage4Objects, NoCraftRisesWhileATankHoldsBandFive) {
  // The real player update runs the timeline and counts the bands down.
  playfield::EnterStage(4);
  playfield::SkipIntro();
  ScrollSpeed = 1024;
  // The timeline is a global table indexed by stage minus one, so row set 3 is stage 4. Its first
  // four rows are replaced for this test and must be put back.
  TimelineEntry saved[4];
  for (int i = 0; i < 4; ++i) saved[i] = StageTimeline[3][i];
  StageTimeline[3][0] = {23, -400, 188, 512, 80};
  // A kind of 5024 brings object 24 only if band 5 is free. While the band is held the row is
  // still used up and its craft is lost, not postponed.
  StageTimeline[3][1] = {5024, 150, 280, 512, 81};
  StageTimeline[3][2] = {5024, 0, 280, 512, 120};
  StageTimeline[3][3] = {0, 0, 0, 0, 0};
  int crafts = 0;
  GameObject* tank = nullptr;
  for (int f = 0; f < 800 && TimelineCursor < 3; ++f) {
    playfield::UpdatePlayerWith(0);
    if (!tank && !OfKind(BigEnemyList, 23).empty()) tank = OfKind(BigEnemyList, 23)[0];
    crafts += static_cast<int>(OfKind(BigEnemyList, 24).size());
    // A cursor of 2 means the first craft row has been consumed. The tank is killed only now, so
    // its band timer can run out before the third row is reached.
    if (TimelineCursor == 2 && tank && InList(BigEnemyList, tank) && tank->state == 2) {
      EXPECT_EQ(crafts, 0) << "the craft's row was used up while the tank lived";
      ShootDown(tank);
    }
    // Renewed every frame, so that a hit on the player cannot disturb the run.
    InvulnerableTimer = 2;
    Step();
    for (GameObject* c : OfKind(BigEnemyList, 24)) c->state = 0;  // counted once
  }
  // The loop above must not use ASSERT: returning early would skip this and leave the test's rows
  // in the table for whatever runs next.
  for (int i = 0; i < 4; ++i) StageTimeline[3][i] = saved[i];
  GameMode = 0;
  EXPECT_NE(tank, nullptr);
  EXPECT_EQ(TimelineCursor, 3);
  EXPECT_EQ(crafts, 1) << "the second row, after the tank, brings its craft";
}

TEST_F(Stage4Objects, AtMostTwoCraftsUpAndAThirdLeavesWithoutItsSpray) {
  GameObject* a = Spawn(24, 0, 280, 512);
  Step();
  GameObject* b = Spawn(24, 150, 280, 512);
  Step();
  EXPECT_EQ(BigObjectCount, 2);
  EXPECT_EQ(CountKind(StageObjectList, 25), 4) << "two sprays each";
  GameObject* c = Spawn(24, 300, 280, 512);
  Step();
  EXPECT_FALSE(InList(BigEnemyList, c)) << "removed in its first update";
  EXPECT_EQ(CountKind(StageObjectList, 25), 4) << "and made no spray";
  EXPECT_TRUE(InList(BigEnemyList, a));
  EXPECT_TRUE(InList(BigEnemyList, b));
  // The sprays: at the craft's sides at 193 px; frame pairs (0, 1) to
  // (10, 11) flickering every 4 updates, gone after 48 updates.
  const auto sprays = OfKind(StageObjectList, 25);
  EXPECT_EQ(sprays[1]->posX - sprays[0]->posX, 40 * Px);
  // Three Steps have passed since the first craft was spawned. The first was the sprays' start-up,
  // which does not drift, so two scroll steps remain.
  EXPECT_EQ(sprays[0]->posX, -20 * Px - 2 * ScrollSpeed) << "drifting with the scroll";
  EXPECT_EQ(sprays[0]->posY, 193 * Px);
  EmptyPlayLists(true);
  GameObject* spray = SpawnStageObject(25, 0, 193, 512);
  std::vector<int32_t> frames;
  for (int u = 0; u < 100; ++u) {
    stageObjects.Update(1);
    if (!InList(StageObjectList, spray)) break;
    frames.push_back(spray->animFrame);
  }
  ASSERT_EQ(frames.size(), 48u) << "its start-up and 47 updates; it leaves in the 48th";
  for (size_t u = 1; u < frames.size(); ++u) {
    const int32_t age = static_cast<int32_t>(u);
    // The first term flips between 0 and 1 every 4 updates, the second moves on to the next pair
    // every 8. Age 13 gives 1 + 2 * 1 = 3, and the last age, 47, gives 1 + 2 * 5 = 11.
    EXPECT_EQ(frames[u], (age / 4) % 2 + 2 * (age / 8)) << "age " << age;
  }
  EXPECT_EQ(frames.back(), 11);
}

TEST_P(Stage4ObjectsByDifficulty, CraftSurfacesApproachesBrakesAndChargesWithItsVolleys) {
  Difficulty = GetParam();
  const bool hard = Difficulty >= 2;
  Player.posY = 40 * Px;
  GameObject* c = Spawn(24, 150, 280, 512);
  int activeAt = -1, approachAt = -1, brakeAt = -1, chargeAt = -1;
  int volleys = 0, missiles = 0;
  int32_t chargeHeading = -1;
  for (int f = 1; f < 2000 && InList(BigEnemyList, c); ++f) {
    InvulnerableTimer = 2;
    // The craft's state is copied before the Step because the update places its parts and decides
    // whether it may turn from these old values.
    const int32_t angleBefore = c->angle;
    const int32_t phaseBefore = c->work0;
    const int32_t volleyBefore = c->work2;
    const Spawned s = Step();
    if (!InList(BigEnemyList, c)) break;
    if (activeAt < 0 && c->scalePercent == 100) activeAt = f;
    // work0 is the phase and only the first frame of each is noted: 0 surfacing, 1 approach, 2
    // brake, 3 charge. The order is checked after the loop.
    if (approachAt < 0 && c->work0 == 1) approachAt = f;
    if (brakeAt < 0 && c->work0 == 2) brakeAt = f;
    if (chargeAt < 0 && c->work0 == 3) {
      chargeAt = f;
      chargeHeading = c->heading;
    }
    if (chargeAt > 0) {
      EXPECT_EQ(c->heading, chargeHeading) << "straight along its last aim";
    }
    // The facing is locked from the brake on, and also while a volley is running, which work2
    // above 0 marks. The later rings of a volley thus keep the direction of the first.
    if (phaseBefore >= 2 || volleyBefore > 0) {
      EXPECT_EQ(c->angle, angleBefore) << "its facing is frozen, frame " << f;
    }
    if (f == 1) continue;  // its start-up
    // The turret and the hit circle turn with the craft (placed before it turns).
    const int32_t ox = RotatedOffsetX(0, 2, -23, angleBefore);
    const int32_t oy = RotatedOffsetY(0, 2, -23, angleBefore);
    EXPECT_EQ(c->subSpriteOffsetX[0], ox - 7 * Px);
    // Hit offsets are whole pixels while sprite offsets are in Px units, so the sum is divided by
    // Px before the last 7 px are taken off.
    EXPECT_EQ(c->hitOffsetY[0], (oy + 14 * Px) / Px - 7);
    if (!s.bullets.empty()) {
      // Three rings of seven from the muzzle 40 px along the facing.
      ASSERT_EQ(s.bullets.size(), 21u) << "frame " << f;
      const int32_t a = c->angle;
      // On the two upper difficulties the second and third rings are aimed 24 units to either side
      // of the facing. Below that all three share one angle. The wrap matters near 0, where a - 24
      // would turn negative.
      const int32_t ringAngles[3] = {a, hard ? WrapAngle(a - 24) : a, hard ? WrapAngle(a + 24) : a};
      for (int ring = 0; ring < 3; ++ring) {
        for (int k = 0; k < 7; ++k) {
          // Bullets arrive ring by ring, the middle one first and then the six around it, so the
          // third ring's middle bullet is at index 14.
          const GameObject* b = s.bullets[ring * 7 + k];
          EXPECT_EQ(b->kind, 33);
          EXPECT_EQ(b->angle, ringAngles[ring]);
          EXPECT_EQ(b->posX, RotatedOffsetX(c->posX, -40, 0, a));
          if (k > 0) {
            // Sixths of a 1024-unit turn, rounded to even numbers. The middle bullet, k = 0, has
            // no such direction and is left out of the check.
            static constexpr int32_t Turns[6] = {0, 170, 342, 512, 682, 854};
            EXPECT_EQ(b->work0, WrapAngle(ringAngles[ring] + Turns[k - 1]));
          }
        }
      }
      ++volleys;
    }
    for (const GameObject* e : s.enemies) {
      EXPECT_EQ(e->kind, 21);
      EXPECT_EQ(e->angle, 544);
      EXPECT_LT(c->work0, 2) << "launches only while surfacing or approaching";
      ++missiles;
    }
  }
  EXPECT_EQ(activeAt, 10) << "shootable once out of the water";
  EXPECT_GT(approachAt, activeAt);
  EXPECT_GT(brakeAt, approachAt);
  EXPECT_GE(brakeAt, 360);
  EXPECT_GT(chargeAt, brakeAt);
  EXPECT_GT(volleys, 0);
  EXPECT_GT(missiles, 0);
  EXPECT_FALSE(InList(BigEnemyList, c)) << "culled after its charge";
}

TEST_F(Stage4Objects, CraftBreaksOffAtOnceWhileTheMidBossIsUpAndDiesInTwoUpdates) {
  GameObject* c = Spawn(24, 0, 280, 512);
  while (c->work0 == 0) Step();
  ASSERT_EQ(c->work0, 1);
  MidBossCount = 1;
  Step();
  EXPECT_EQ(c->work0, 2) << "it leaves the approach in its first update of it";
  MidBossCount = 0;

  Score = 0;
  ShootDown(c);
  EXPECT_EQ(Score, 360 * DifficultyTable[Difficulty].killScoreFactor) << "multiplier 1";
  Step();
  ASSERT_TRUE(InList(BigEnemyList, c));
  const uint32_t before = RandomState();
  Step();
  EXPECT_FALSE(InList(BigEnemyList, c));
  EXPECT_EQ(DrawsBetween(before, RandomState()), 62);
}

TEST_F(Stage4Objects, SilosOpenAtTheirTriggerAndLaunchByVariant) {
  struct Case {
    int32_t x, param;
    int32_t opensAt;  // px
    int32_t launches, every, angle;
  };
  // In these rows the parameter splits into param / 10, the x in pixels at which the silo opens,
  // and param % 10, which picks the launch. 1202 opens at 120 px and sends kind 2, while 800 opens
  // at 80 px and, with a last digit of 0, sends rockets of kind 22.
  const Case cases[] = {
      {400, 1201, 120, 1, 120, 768},
      {400, 1202, 120, 2, 120, 768},
      {400, 0, 0, 22, 40, 544},
      {440, 1002, 100, 2, 120, 768},
      {440, 800, 80, 22, 40, 544},
  };
  for (const Case& k : cases) {
    EmptyPlayLists(true);
    GameObject* s = Spawn(26, k.x, 206, k.param);
    int openedAt = -1;
    std::vector<int> launchFrames;
    // At 1 px a frame, 1200 frames carry a silo from 440 px to about -760 px. That is far beyond
    // the left edge, which the checks for launching off screen and never being culled rely on.
    for (int f = 1; f <= 1200; ++f) {
      const Spawned sp = Step();
      if (openedAt < 0 && s->work1 == 1) {
        openedAt = f;
        // Together the two bounds pin the opening to the first frame at or past the trigger: one
        // frame earlier, 1024 units further right, the silo was still short of it.
        EXPECT_LE(s->posX, k.opensAt * Px) << k.param;
        EXPECT_GT(s->posX + 1024, k.opensAt * Px) << k.param;
      }
      for (const GameObject* e : sp.enemies) {
        EXPECT_EQ(e->kind, k.launches) << k.param;
        EXPECT_EQ(e->angle, k.angle) << k.param;
        EXPECT_EQ(e->posY, 280 * Px) << "from below the field";
        EXPECT_EQ(e->posX, s->posX);
        EXPECT_GE(s->subSpriteOffsetY[0], 60 * Px) << "only once the hatch is half open";
        if (k.launches != 22) {
          EXPECT_GE(s->posX, -80 * Px) << "robots only while near";
        }
        launchFrames.push_back(f);
      }
    }
    ASSERT_GT(openedAt, 0) << k.param;
    EXPECT_EQ(s->subSpriteOffsetY[0], 120 * Px) << "the hatch stops fully open";
    ASSERT_GE(launchFrames.size(), 1u) << k.param;
    for (size_t i = 1; i < launchFrames.size(); ++i) {
      EXPECT_EQ(launchFrames[i] - launchFrames[i - 1], k.every) << k.param;
    }
    // f starts at 1 while the age starts at 0, so a launch at a multiple of the interval leaves
    // remainder 1: age 360 is frame 361, and 361 % 120 = 1.
    EXPECT_EQ(launchFrames[0] % k.every, 1) << "on the age, counted from its first update";
    EXPECT_TRUE(InList(BigEnemyList, s)) << "never culled";
    if (k.launches == 22) {
      EXPECT_GT(launchFrames.back(), 1100) << "it keeps launching off screen";
    }
  }

  // At 520 px with 2400 it is gone in its first active update; once the
  // boss is beaten a silo stops where it is.
  EmptyPlayLists(true);
  GameObject* gone = Spawn(26, 520, 206, 2400);
  GameObject* stays = Spawn(26, 0, 206, 0);
  Step();
  Step();
  EXPECT_FALSE(InList(BigEnemyList, gone));
  BossStatus = 0;
  Step();
  const int32_t x = stays->posX;
  // Stopping also means holding fire: with parameter 0 this silo would otherwise launch every 40
  // updates, so 100 quiet Steps are long enough to tell.
  for (int f = 0; f < 100; ++f) EXPECT_TRUE(Step().enemies.empty());
  EXPECT_EQ(stays->state, 3);
  EXPECT_EQ(stays->posX, x);
}

TEST_F(Stage4Objects, StructureDriftsFasterThanTheGroundAndTopplesWhenShot) {
  GameObject* s = Spawn(27, 400, 145, 512);
  Step();
  EXPECT_EQ(s->scalePercent, 99) << "shot, never touching";
  const int32_t x = s->posX;
  Step();
  // An eighth faster than the ground, 1152 units against 1024 a frame.
  EXPECT_EQ(x - s->posX, 1024 * 9 / 8);
  for (int f = 0; f < 30; ++f) Step();
  const int32_t multiplier = s->scoreMultiplier;
  Score = 0;
  ShootDown(s);
  EXPECT_EQ(Score, 600 * DifficultyTable[Difficulty].killScoreFactor * multiplier);
  // Five explosion pairs, 18 draws each, at counters 1, 4, 8, 12 and 16; the
  // top slides off, tilts and falls ever faster; the wreck stays until culled.
  int pairs = 0;
  int32_t lastDrop = 0;
  for (int counter = 1; counter <= 40; ++counter) {
    const uint32_t before = RandomState();
    const int32_t topY = s->subSpriteOffsetY[0];
    Step();
    const int draws = DrawsBetween(before, RandomState());
    const bool pair = counter == 1 || (counter < 20 && counter % 4 == 0);
    EXPECT_EQ(draws, pair ? 18 : 0) << "counter " << counter;
    pairs += pair;
    EXPECT_EQ(s->animFrame, 1);
    // The drop per update may stay equal or grow but never shrink, which tests the accelerating
    // fall without fixing its exact curve.
    EXPECT_GE(s->subSpriteOffsetY[0] - topY, lastDrop);
    lastDrop = s->subSpriteOffsetY[0] - topY;
  }
  EXPECT_EQ(pairs, 5);
  EXPECT_EQ(s->state, 3);
  EXPECT_EQ(s->subSpriteAngle[0], 512 - 20);
  // The top slides 512 units, half a pixel, in each of the 40 updates: 20 px in all, from -27 px
  // to -47 px.
  EXPECT_EQ(s->subSpriteOffsetX[0], -27 * Px - 40 * 512);
  for (int f = 0; f < 2000 && InList(BigEnemyList, s); ++f) Step();
  EXPECT_FALSE(InList(BigEnemyList, s)) << "culled beyond the left edge";
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage4ObjectsByDifficulty, ::testing::Range(0, 4), NameOf);
