// Stage 1 in pictures: headless frames of a whole stage-1 game with the
// generated pictures, kept as PNG files in build/test-artifacts for people to
// look at: the drop-in craft, a wave, the mid-boss, the WARNING banner, the
// boss and the tally.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/globals.h"
#include "core/loops.h"
#include "core/startup.h"
#include "platform/PlatformTest.h"
#include "tests/test_support.h"

namespace {

struct PictureRun {
  int frame = 0;
  int midBossAt = -1, warningAt = -1, bossAt = -1, tallyAt = -1;
  std::map<std::string, int> wanted;  // name -> frame to save
  std::map<std::string, bool> saved;
};
PictureRun* Pictures = nullptr;

bool HasBig(int32_t kind) {
  for (const GameObject* o = BigEnemyList.head; o; o = o->next) {
    if (o->kind == kind) return true;
  }
  return false;
}

void Observe(FrameStep step) {
  PictureRun& r = *Pictures;
  if (step == StepFrameStart) {
    if (Stage != 1) {
      platform_test::SetKey(KeyBindings[KeyReset], true);
      return;
    }
    ++r.frame;
    const int f = StageFrame;
    platform_test::SetKey(KeyBindings[KeyShot], f >= 150);
    platform_test::SetKey(KeyBindings[KeyUp], (f / 240) % 4 == 1 && f % 3 == 0);
    platform_test::SetKey(KeyBindings[KeyDown], (f / 240) % 4 == 3 && f % 3 == 0);
    InvulnerableTimer = 2;  // nobody is hurt in a picture (no blink either)
    return;
  }
  if (step == StepManagers) {
    if (r.midBossAt < 0 && HasBig(15)) {
      r.midBossAt = r.frame;
      r.wanted["midboss"] = r.frame + 300;
    }
    if (r.warningAt < 0) {
      for (const Popup* p = PopupList.head; p; p = p->next) {
        if (p->kind >= 25 && p->kind <= 34) {
          r.warningAt = r.frame;
          r.wanted["warning"] = r.frame + 60;
        }
      }
    }
    if (r.bossAt < 0 && HasBig(1)) {
      r.bossAt = r.frame;
      r.wanted["boss"] = r.frame + 400;
    }
  }
  if (step == StepEndFrame) {
    if (r.tallyAt < 0 && StageEndCounter > 200) {
      r.tallyAt = r.frame;
      r.wanted["tally"] = r.frame + 250;
    }
    for (const auto& [name, frame] : r.wanted) {
      if (frame != r.frame) continue;
      r.saved[name] = platform_test::SaveLastFramePng(
          testsupport::ArtifactPath("stage1_run_" + name + ".png"));
    }
  }
}

}  // namespace

TEST(Stage1Pictures, AWaveTheMidBossTheWarningTheBossAndTheTally) {
  testsupport::GameFolder folder(true);
  if (!testsupport::FileExists(std::string(KORVEN_BUILD_DIR) + "/data/jiki.bmp"))
    GTEST_SKIP() << "the build made no data folder";
  ASSERT_TRUE(testsupport::StartHeadless());
  platform_test::CloseWindowAfterFrames(60000);  // a safety net only
  PictureRun run;
  // The opening craft and drop-ins, and a band wave.
  run.wanted["dropins"] = 1000;
  run.wanted["wave"] = 2560;
  Pictures = &run;
  FrameStepObserver = Observe;
  GameMode = 0;
  WeaponChoice = {0, 0, 0, 0};
  Difficulty = 1;
  Stage = 1;
  LastStage = 7;
  SetUpGame();
  RunStageLoop();
  FrameStepObserver = nullptr;
  Pictures = nullptr;
  EndGame();
  platform_test::ReleaseAll();
  ShutDown();
  for (const char* name : {"dropins", "wave", "midboss", "warning", "boss", "tally"}) {
    EXPECT_TRUE(run.saved[name]) << name;
  }
}
