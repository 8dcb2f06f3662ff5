// Stage 4 played through headless, in the real stage loop, from its start to
// the start of stage 5: the water waves with their rising crafts, the shore
// line and the silos, the enemy mid-boss, the transport at the WARNING, the
// walking robot and the tally. The game is a practice start at stage 4 with
// the power a player would bring; the pilot holds SHOT, sweeps the height
// and, at the boss, closes in level with the core. It is kept from harm
// (invulnerable every frame) so the run always gets through; the same run
// twice must play the same game.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/globals.h"
#include "core/loops.h"
#include "core/startup.h"
#include "core/state_hash.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "playfield/timeline.h"
#include "tests/test_support.h"

namespace {

struct RunLog {
  int shoreAt = -1, shoreLines = 0;
  int craftAt = -1, sprayAt = -1, maxCrafts = 0;
  int tankAt = -1;
  int craftRowsWhileTank = 0, craftsWhileTank = 0, craftRowsSpawned = 0;
  int32_t cursor = 0;
  bool tankUp = false;
  const GameObject* lastBig = nullptr;
  int siloLaunchAt = -1;
  int midBossAt = -1;
  int transportAt = -1, warningAt = -1;
  int bossAt = -1, bossBeatenAt = -1;
  int32_t bossTimerAtWin = -1;
  int tallyAt = -1, stage5At = -1;
  int frames = 0;
  int32_t scoreAtTally = 0;
  std::vector<uint64_t> hashes;
};

RunLog* Log = nullptr;

int CountKind(const EntityList& list, int32_t kind) {
  int n = 0;
  for (const GameObject* o = list.head; o; o = o->next) n += o->kind == kind ? 1 : 0;
  return n;
}

const GameObject* FindBig(int32_t kind) {
  for (const GameObject* o = BigEnemyList.head; o; o = o->next) {
    if (o->kind == kind) return o;
  }
  return nullptr;
}

// Before the boss: fire and sweep the height slowly. At the boss: right up
// to x 60 and level with the core while the body still holds its height
// (the aim turns while moving up or down, and straightens when still).
void Pilot() {
  const int f = StageFrame;
  platform_test::SetKey(KeyBindings[KeyShot], true);
  if (FindBig(1) == nullptr) {
    const int phase = (f / 240) % 4;
    platform_test::SetKey(KeyBindings[KeyUp], phase == 1 && f % 3 == 0);
    platform_test::SetKey(KeyBindings[KeyDown], phase == 3 && f % 3 == 0);
    platform_test::SetKey(KeyBindings[KeyRight], false);
    return;
  }
  const int32_t y = 160 * Px;
  platform_test::SetKey(KeyBindings[KeyUp], Player.posY > y + 6 * Px);
  platform_test::SetKey(KeyBindings[KeyDown], Player.posY < y - 6 * Px);
  platform_test::SetKey(KeyBindings[KeyRight], Player.posX < 60 * Px);
}

void Observe(FrameStep step) {
  RunLog& log = *Log;
  if (step == StepFrameStart) {
    if (Stage == 5) {
      if (log.stage5At < 0) log.stage5At = log.frames;
      platform_test::SetKey(KeyBindings[KeyReset], true);
      return;
    }
    ++log.frames;
    Pilot();
    InvulnerableTimer = 2;
    log.tankUp = FindBig(23) != nullptr;
    log.lastBig = BigEnemyList.tail;
    return;
  }
  if (step == StepUpdatePlayer) {
    // The craft rows the timeline used this frame, and what they brought.
    int rows = 0;
    for (; log.cursor < TimelineCursor; ++log.cursor) rows += StageTimeline[3][log.cursor].code == 5024;
    if (rows == 0) return;
    int spawned = 0;
    for (const GameObject* o = log.lastBig ? log.lastBig->next : BigEnemyList.head; o; o = o->next) {
      spawned += o->kind == 24;
    }
    if (log.tankUp) {
      log.craftRowsWhileTank += rows;
      log.craftsWhileTank += spawned;
    }
    log.craftRowsSpawned += spawned;
    return;
  }
  if (step == StepManagers) {
    const int crafts = CountKind(BigEnemyList, 24);
    if (crafts > log.maxCrafts) log.maxCrafts = crafts;
    if (log.craftAt < 0 && crafts > 0) log.craftAt = log.frames;
    if (log.sprayAt < 0 && CountKind(StageObjectList, 25) > 0) log.sprayAt = log.frames;
    if (log.tankAt < 0 && FindBig(23)) log.tankAt = log.frames;
    // The silos launch from below the field.
    for (const GameObject* e = EnemyList.head; e; e = e->next) {
      if (log.siloLaunchAt < 0 && e->age <= 1 && e->posY > 250 * Px &&
          (e->kind == 1 || e->kind == 2 || e->kind == 22)) {
        log.siloLaunchAt = log.frames;
      }
    }
    if (log.midBossAt < 0 && CountKind(EnemyList, 15) > 0) log.midBossAt = log.frames;
    if (log.transportAt < 0 && FindBig(10)) log.transportAt = log.frames;
    if (log.warningAt < 0) {
      for (const Popup* p = PopupList.head; p; p = p->next) {
        if (p->kind >= 25 && p->kind <= 34) log.warningAt = log.frames;
      }
    }
    if (log.bossAt < 0 && FindBig(1)) log.bossAt = log.frames;
    if (log.bossBeatenAt < 0 && log.bossAt > 0 && BossStatus <= 0) {
      log.bossBeatenAt = log.frames;
      log.bossTimerAtWin = BossTimer;
    }
  }
  if (step == StepEndFrame) {
    const int lines = CountKind(StageObjectList, 21);
    if (lines > log.shoreLines) log.shoreLines = lines;
    if (log.shoreAt < 0 && lines > 0) log.shoreAt = log.frames;
    if (log.tallyAt < 0 && StageEndCounter > 200) {
      log.tallyAt = log.frames;
      log.scoreAtTally = Score;
    }
    if (log.frames % 100 == 0) log.hashes.push_back(HashGameState());
  }
}

struct PracticeStart {
  int32_t rank, power, shield;
};

RunLog PlayStageFour() {
  RunLog log;
  Log = &log;
  FrameStepObserver = Observe;
  platform_test::SetKey(KeyBindings[KeyReset], false);
  const PracticeStart saved{MenuRank, MenuPower, MenuShield};
  // A practice start at stage 4 with power 90.
  GameMode = 2;
  MenuRank = 0;
  MenuPower = 6;
  MenuShield = 0;
  WeaponChoice = {0, 0, 0, 0};
  Difficulty = 1;
  Stage = 4;
  LastStage = 7;
  SetUpGame();
  RunStageLoop();
  FrameStepObserver = nullptr;
  Log = nullptr;
  log.hashes.push_back(HashGameState());
  for (int key : {KeyReset, KeyShot, KeyUp, KeyDown, KeyRight}) {
    platform_test::SetKey(KeyBindings[key], false);
  }
  EndGame();
  MenuRank = saved.rank;
  MenuPower = saved.power;
  MenuShield = saved.shield;
  GameMode = 0;
  return log;
}

// The frame in which a row of this time fires: a tick every second frame,
// the first frame counting tick 0.
int FrameOf(int time) { return (time * 8 - 640) * 2 + 1; }

}  // namespace

TEST(StageFourRun, WaterShoreMidBossWarningWalkerTallyAndOnToStageFiveTheSameWayTwice) {
  testsupport::GameFolder folder(false);
  ASSERT_TRUE(testsupport::StartHeadless());
  platform_test::CloseWindowAfterFrames(60000);  // a safety net only

  const RunLog first = PlayStageFour();
  EXPECT_NEAR(first.craftAt, FrameOf(110), 2) << "the first craft rises from the water";
  EXPECT_NEAR(first.sprayAt, first.craftAt, 1) << "with its spray";
  EXPECT_LE(first.maxCrafts, 2) << "at most two up at a time";
  EXPECT_NEAR(first.tankAt, FrameOf(194), 2);
  EXPECT_GT(first.craftRowsWhileTank, 0) << "the level sends crafts while a tank is up";
  EXPECT_EQ(first.craftsWhileTank, 0) << "no craft rises while a tank holds band 5";
  EXPECT_GT(first.craftRowsSpawned, 5);
  // The shore line at distance 1200: 2400 frames at 1 px a frame, twice.
  EXPECT_NEAR(first.shoreAt, 2400, 4);
  EXPECT_EQ(first.shoreLines, 2);
  EXPECT_NEAR(first.midBossAt, FrameOf(235), 2);
  EXPECT_GT(first.siloLaunchAt, FrameOf(286));
  EXPECT_NEAR(first.transportAt, FrameOf(440), 2);
  EXPECT_EQ(first.warningAt, first.transportAt) << "the transport crosses at the WARNING";
  EXPECT_NEAR(first.bossAt, FrameOf(456), 2);
  ASSERT_GT(first.bossBeatenAt, first.bossAt);
  EXPECT_GT(first.bossTimerAtWin, 0) << "beaten before the time ran out";
  ASSERT_GT(first.tallyAt, first.bossBeatenAt);
  EXPECT_GT(first.scoreAtTally, 0);
  ASSERT_GT(first.stage5At, first.tallyAt) << "stage 5 began";

  const RunLog second = PlayStageFour();
  EXPECT_EQ(second.frames, first.frames);
  EXPECT_EQ(second.bossBeatenAt, first.bossBeatenAt);
  ASSERT_EQ(second.hashes.size(), first.hashes.size());
  for (size_t i = 0; i < first.hashes.size(); ++i) {
    ASSERT_EQ(second.hashes[i], first.hashes[i]) << "state hash " << i << " (frame "
                                                 << (i + 1) * 100 << ")";
  }
  ShutDown();
}
