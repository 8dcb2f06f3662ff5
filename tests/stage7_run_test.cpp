// A headless game in stage 7: the timeline spawns its twelve rows at their
// ticks while the robot flies and shoots under scripted keys.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/globals.h"
#include "core/loops.h"
#include "core/replay.h"
#include "core/startup.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "playfield/timeline.h"
#include "tests/test_support.h"

namespace {

struct Fired {
  int row;
  int32_t tick;
  int frame;
  bool spawned;
};

struct RunWatch {
  std::vector<Fired> fired;
  int32_t cursor = 0;
  std::set<const void*> seen;
  std::vector<int32_t> xs, ys;  // the robot after each update
  bool shotsSeen = false;
};
RunWatch* Watch = nullptr;

bool ListHoldsNewKind(int32_t code) {
  if (code >= 100000) {
    for (const Popup* p = PopupList.head; p; p = p->next) {
      if (p->kind == code - 100000 && !Watch->seen.count(p)) return true;
    }
    return false;
  }
  for (const GameObject* o = BigEnemyList.head; o; o = o->next) {
    if (o->kind == code && !Watch->seen.count(o)) return true;
  }
  return false;
}

// The records present at the start of a frame; a row's spawn is a record
// that was not (nothing is freed between the frame start and the timeline).
void RememberAll() {
  Watch->seen.clear();
  for (const Popup* p = PopupList.head; p; p = p->next) Watch->seen.insert(p);
  for (const GameObject* o = BigEnemyList.head; o; o = o->next) Watch->seen.insert(o);
}

void Observe(FrameStep step) {
  RunWatch& w = *Watch;
  if (step == StepFrameStart) {
    RememberAll();
    // The scripted player: right and fire, then up, then still.
    const int f = StageFrame;
    platform_test::SetKey(KeyBindings[KeyRight], f >= 149 && f < 260);
    platform_test::SetKey(KeyBindings[KeyShot], f >= 149 && f < 260);
    platform_test::SetKey(KeyBindings[KeyUp], f >= 260 && f < 300);
    // Keep the robot alive whatever the stage's objects do.
    if (Player.hitPoints < 3) Player.hitPoints = 3;
  }
  if (step == StepUpdatePlayer) {
    while (w.cursor < TimelineCursor) {
      const TimelineEntry& row = StageTimeline[6][w.cursor];
      w.fired.push_back({w.cursor, TimelineTick, StageFrame, ListHoldsNewKind(row.code)});
      ++w.cursor;
    }
    w.xs.push_back(Player.posX);
    w.ys.push_back(Player.posY);
    for (int s = 0; s < 56; ++s) w.shotsSeen |= GlobalShotTable.shotState[s] != 0;
    if (w.cursor == 12 && StageFrame > 300) platform_test::SetKey(KeyBindings[KeyReset], true);
  }
}

}  // namespace

TEST(StageSevenRun, TheTimelineSpawnsItsRowsAtTheirTicksWhileTheRobotFlies) {
  testsupport::GameFolder folder(false);
  ASSERT_TRUE(testsupport::StartHeadless());
  RunWatch watch;
  Watch = &watch;
  FrameStepObserver = Observe;
  platform_test::CloseWindowAfterFrames(20000);  // a safety net only

  GameMode = 0;
  WeaponChoice = {0, 0, 0, 0};
  Stage = 7;
  LastStage = 7;
  SetUpGame();
  RunStageLoop();
  FrameStepObserver = nullptr;

  ASSERT_EQ(watch.fired.size(), 12u);
  for (const Fired& f : watch.fired) {
    const TimelineEntry& row = StageTimeline[6][f.row];
    EXPECT_EQ(f.tick, row.time * 8 - 640) << "row " << f.row;
    EXPECT_TRUE(f.spawned) << "row " << f.row << " (code " << row.code << ") at frame " << f.frame;
  }
  EXPECT_EQ(watch.fired.front().frame, (97 * 8 - 640) * 2) << "a tick every second frame";

  // Frames 1..149 hold the robot; from 150 it flies right, then up.
  ASSERT_GT(watch.xs.size(), 300u);
  EXPECT_EQ(watch.xs[148], -240 * Px);
  EXPECT_EQ(watch.xs[149], -240 * Px + 5400);
  EXPECT_GT(watch.xs[258], 0);
  EXPECT_LT(watch.ys[298], watch.ys[258]);
  EXPECT_EQ(watch.xs[400], watch.xs[300]) << "still once the keys are up";
  EXPECT_TRUE(watch.shotsSeen);
  EXPECT_EQ(ReplayBuffer[37], ActionRight | ActionShot) << "the first recorded update";
  EXPECT_EQ(ReplayBuffer[37 + 120], ActionUp);
  EXPECT_EQ(ReplayBuffer[37 + 200], 0);

  EndGame();
  ShutDown();
}
