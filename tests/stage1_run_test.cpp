// Stage 1 played through headless, in the real stage loop: the waves, the
// mid-boss section, the WARNING and the boss, the tally and the start of
// stage 2, with a robot that holds its fire button and drifts up and down.
// The robot is kept from harm (invulnerable every frame) so the run always
// gets through; the same run twice must play the same game.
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
  int midBossAt = -1;
  int jumpAt = -1;
  int warningAt = -1;
  int bossAt = -1;
  int bossBeatenAt = -1;
  int32_t bossTimerAtWin = -1;
  int tallyAt = -1;
  int stage2At = -1;
  int frames = 0;
  int32_t scoreAtTally = 0;
  int midBossKinds = 0;  // kinds of the section seen: 15, 16, 17
  std::vector<uint64_t> hashes;
};

RunLog* Log = nullptr;

bool HasBig(int32_t kind) {
  for (const GameObject* o = BigEnemyList.head; o; o = o->next) {
    if (o->kind == kind) return true;
  }
  return false;
}

void Observe(FrameStep step) {
  RunLog& log = *Log;
  if (step == StepFrameStart) {
    if (Stage == 2) {
      if (log.stage2At < 0) log.stage2At = log.frames;
      platform_test::SetKey(KeyBindings[KeyReset], true);
      return;
    }
    ++log.frames;
    // The scripted pilot: fire all the time, sweep the height slowly.
    const int f = StageFrame;
    const int phase = (f / 240) % 4;
    platform_test::SetKey(KeyBindings[KeyShot], true);
    platform_test::SetKey(KeyBindings[KeyUp], phase == 1 && f % 3 == 0);
    platform_test::SetKey(KeyBindings[KeyDown], phase == 3 && f % 3 == 0);
    InvulnerableTimer = 2;
    return;
  }
  if (step == StepManagers) {
    if (log.midBossAt < 0 && HasBig(15)) log.midBossAt = log.frames;
    if (HasBig(15) && HasBig(16) && HasBig(17)) log.midBossKinds = 3;
    if (log.jumpAt < 0 && MidBossOver == 1) log.jumpAt = log.frames;
    if (log.bossAt < 0 && HasBig(1)) log.bossAt = log.frames;
    if (log.warningAt < 0) {
      for (const Popup* p = PopupList.head; p; p = p->next) {
        if (p->kind >= 25 && p->kind <= 34) log.warningAt = log.frames;
      }
    }
    if (log.bossBeatenAt < 0 && log.bossAt > 0 && BossStatus <= 0) {
      log.bossBeatenAt = log.frames;
      log.bossTimerAtWin = BossTimer;
    }
  }
  if (step == StepEndFrame) {
    if (log.tallyAt < 0 && StageEndCounter > 200) {
      log.tallyAt = log.frames;
      log.scoreAtTally = Score;
    }
    if (log.frames % 100 == 0) log.hashes.push_back(HashGameState());
  }
}

RunLog PlayStageOne() {
  RunLog log;
  Log = &log;
  FrameStepObserver = Observe;
  platform_test::SetKey(KeyBindings[KeyReset], false);
  GameMode = 0;
  WeaponChoice = {0, 0, 0, 0};
  Difficulty = 1;
  Stage = 1;
  LastStage = 7;
  SetUpGame();
  RunStageLoop();
  FrameStepObserver = nullptr;
  Log = nullptr;
  log.hashes.push_back(HashGameState());
  platform_test::SetKey(KeyBindings[KeyReset], false);
  platform_test::SetKey(KeyBindings[KeyShot], false);
  platform_test::SetKey(KeyBindings[KeyUp], false);
  platform_test::SetKey(KeyBindings[KeyDown], false);
  EndGame();
  return log;
}

}  // namespace

TEST(StageOneRun, WavesMidBossWarningBossTallyAndOnToStageTwoTheSameWayTwice) {
  testsupport::GameFolder folder(false);
  ASSERT_TRUE(testsupport::StartHeadless());
  platform_test::CloseWindowAfterFrames(60000);  // a safety net only

  const RunLog first = PlayStageOne();
  // The mid-boss row at time 320 fires at tick 1920, in frame 3840.
  EXPECT_NEAR(first.midBossAt, 3840, 2);
  EXPECT_EQ(first.midBossKinds, 3) << "the mid-boss came with both pods";
  ASSERT_GT(first.jumpAt, first.midBossAt);
  EXPECT_LT(first.jumpAt, first.midBossAt + 2400 + 200) << "shot down or given up";
  // After the jump: WARNING at 10124 and the boss at 10136, 704 and 896
  // frames later.
  EXPECT_NEAR(first.warningAt - first.jumpAt, 704, 2);
  EXPECT_NEAR(first.bossAt - first.jumpAt, 896, 2);
  ASSERT_GT(first.bossBeatenAt, first.bossAt);
  EXPECT_GT(first.bossTimerAtWin, 0) << "beaten before the time ran out";
  ASSERT_GT(first.tallyAt, first.bossBeatenAt);
  EXPECT_GT(first.scoreAtTally, 0);
  ASSERT_GT(first.stage2At, first.tallyAt) << "stage 2 began";

  const RunLog second = PlayStageOne();
  EXPECT_EQ(second.frames, first.frames);
  EXPECT_EQ(second.bossBeatenAt, first.bossBeatenAt);
  ASSERT_EQ(second.hashes.size(), first.hashes.size());
  for (size_t i = 0; i < first.hashes.size(); ++i) {
    ASSERT_EQ(second.hashes[i], first.hashes[i]) << "state hash " << i << " (frame "
                                                 << (i + 1) * 100 << ")";
  }
  ShutDown();
}
