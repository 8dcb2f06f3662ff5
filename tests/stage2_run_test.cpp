// Stage 2 played through headless, in the real stage loop: the waves from
// both edges, the mid-boss section, the bombardment and the beam sweep, the
// WARNING, the boss and its transformation, the tally and the start of stage
// 3, with a robot that holds its fire button and drifts up and down. The
// robot is kept from harm (invulnerable every frame) so the run always gets
// through; the same run twice must play the same game. The first run draws
// the frames kept as pictures; the second draws nothing, and both must agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/loops.h"
#include "core/random.h"
#include "core/startup.h"
#include "core/state_hash.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "playfield/timeline.h"
#include "tests/test_support.h"

namespace {

struct RunLog {
  int frames = 0;
  int midBossAt = -1, jumpAt = -1, sceneryPhase1At = -1;
  int craftAt = -1, groundFireAt = -1, burningAt = -1;
  int emitterAt = -1, sweepAt = -1, warningAt = -1, bossAt = -1, transformedAt = -1;
  int bossBeatenAt = -1, tallyAt = -1, stage3At = -1;
  int32_t bossTimerAtWin = -1;
  int32_t scoreAtTally = 0;
  bool midBossPods = false;
  std::vector<uint64_t> hashes;
  // Pictures: name -> frame to save, and what was found in the saved frame.
  bool drawn = false;
  std::map<std::string, int> wanted;
  std::map<std::string, std::vector<uint32_t>> pictures;
};

RunLog* Log = nullptr;

const GameObject* FindBig(int32_t kind) {
  for (const GameObject* o = BigEnemyList.head; o; o = o->next) {
    if (o->kind == kind) return o;
  }
  return nullptr;
}

bool GroundBurning() {
  for (const SceneryObject* o = SceneryList[0].head; o; o = o->next) {
    if (o->picture >= 75 && o->picture <= 78 && o->sceneryState == 1) return true;
  }
  return false;
}

void Want(const char* name, int frame) {
  if (Log->drawn && !Log->wanted.count(name)) Log->wanted[name] = frame;
}

void Observe(FrameStep step) {
  RunLog& log = *Log;
  if (step == StepFrameStart) {
    if (Stage == 3) {
      if (log.stage3At < 0) log.stage3At = log.frames;
      platform_test::SetKey(KeyBindings[KeyReset], true);
      return;
    }
    ++log.frames;
    // The scripted pilot: fire all the time; sweep the height slowly, but
    // keep level with the mid-boss's gun mount or the boss's core while
    // they can be hit.
    const int f = StageFrame;
    const int phase = (f / 240) % 4;
    bool up = phase == 1 && f % 3 == 0, down = phase == 3 && f % 3 == 0;
    const GameObject* target = FindBig(2);
    if (!target || target->scalePercent != 100) target = FindBig(15);
    if (target && target->state == 2) {
      const int32_t y = target->posY + target->hitOffsetY[0] * Px;
      up = Player.posY > y + 8 * Px;
      down = Player.posY < y - 8 * Px;
    }
    platform_test::SetKey(KeyBindings[KeyShot], true);
    platform_test::SetKey(KeyBindings[KeyUp], up);
    platform_test::SetKey(KeyBindings[KeyDown], down);
    InvulnerableTimer = 2;
    // Draw only the frames kept as pictures (and the one before, whose frame
    // end clears the screen for it).
    bool draw = false;
    for (const auto& [name, frame] : log.wanted) draw |= frame == log.frames || frame == log.frames + 1;
    platform_test::SetRasterize(draw);
    return;
  }
  if (step == StepManagers) {
    const GameObject* midBoss = FindBig(15);
    if (log.midBossAt < 0 && midBoss) {
      log.midBossAt = log.frames;
      Want("midboss", log.frames + 240);
    }
    if (midBoss && FindBig(16) && FindBig(17)) log.midBossPods = true;
    if (log.jumpAt < 0 && MidBossOver == 1) log.jumpAt = log.frames;
    if (log.craftAt < 0 && FindBig(20)) log.craftAt = log.frames;
    if (log.groundFireAt < 0 && GroundFirePoint[1] > -1000 * Px) log.groundFireAt = log.frames;
    if (log.emitterAt < 0 && FindBig(18)) {
      log.emitterAt = log.frames;
      Want("beam", log.frames + 90);
    }
    if (log.warningAt < 0) {
      for (const Popup* p = PopupList.head; p; p = p->next) {
        if (p->kind >= 25 && p->kind <= 34) log.warningAt = log.frames;
      }
    }
    const GameObject* body = FindBig(1);
    if (log.bossAt < 0 && body) {
      log.bossAt = log.frames;
      Want("boss", log.frames + 400);
    }
    if (log.transformedAt < 0 && body && body->work6 >= 2) {
      log.transformedAt = log.frames;
      Want("transformed", log.frames + 120);
    }
    if (log.bossBeatenAt < 0 && log.bossAt > 0 && BossStatus <= 0) {
      log.bossBeatenAt = log.frames;
      log.bossTimerAtWin = BossTimer;
    }
  }
  if (step == StepControllers) {
    if (log.sceneryPhase1At < 0 && SceneryState == 1) log.sceneryPhase1At = log.frames;
    if (log.sweepAt < 0 && SceneryState == 2) log.sweepAt = log.frames;
    if (log.burningAt < 0 && GroundBurning()) {
      log.burningAt = log.frames;
      Want("burning", log.frames + 40);
    }
  }
  if (step == StepEndFrame) {
    if (log.tallyAt < 0 && StageEndCounter > 200) {
      log.tallyAt = log.frames;
      log.scoreAtTally = Score;
      Want("tally", log.frames + 250);
    }
    for (const auto& [name, frame] : log.wanted) {
      if (frame != log.frames) continue;
      log.pictures[name] = platform_test::LastFramePixels();
      platform_test::SaveLastFramePng(testsupport::ArtifactPath("stage2_run_" + name + ".png"));
    }
    if (log.frames % 100 == 0) log.hashes.push_back(HashGameState());
  }
}

RunLog PlayStageTwo(bool drawn) {
  RunLog log;
  log.drawn = drawn;
  if (drawn) log.wanted["wave"] = 1500;  // the bottom gunship and its band-5 waves
  Log = &log;
  FrameStepObserver = Observe;
  platform_test::SetKey(KeyBindings[KeyReset], false);
  GameMode = 0;
  WeaponChoice = {0, 0, 0, 0};
  Difficulty = 1;
  Stage = 2;
  LastStage = 7;
  const int32_t limit = StageSelectLimit[1];
  SetUpGame();
  SeedRandom(1);  // stage 2 does not reseed: start both runs alike
  RunStageLoop();
  StageSelectLimit[1] = limit;  // the cleared stage raised it for the practice menu
  FrameStepObserver = nullptr;
  Log = nullptr;
  platform_test::SetRasterize(true);
  log.hashes.push_back(HashGameState());
  platform_test::ReleaseAll();
  EndGame();
  return log;
}

// Pixels of exactly this colour in a box of a saved frame.
int CountColour(const std::vector<uint32_t>& frame, uint32_t colour, int x0, int y0, int x1,
                int y1) {
  int n = 0;
  if (frame.size() != 640u * 480u) return 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += (frame[y * 640 + x] & 0xFFFFFF) == colour;
  }
  return n;
}

// Colours of the generated pictures (tools/art, by the cut table).
constexpr uint32_t EnemyRed = 0xD03020;    // the stage's craft, the boss's guns
constexpr uint32_t BossRed = 0xA02828;     // the mid-boss's hull, the core, the arms
constexpr uint32_t Fire = 0xFF9020;        // burning ground
constexpr uint32_t Explosion = 0xFF8020;   // the beam's flares
constexpr uint32_t Black = 0x000000;

}  // namespace

TEST(StageTwoRun, MidBossBombardmentBeamSweepWarningBossTallyAndOnToStageThree) {
  testsupport::GameFolder folder(true);
  ASSERT_TRUE(testsupport::StartHeadless());
  platform_test::CloseWindowAfterFrames(60000);  // a safety net only

  const RunLog first = PlayStageTwo(true);
  // The mid-boss row at time 240 fires at tick 1280, in frame 2560; it comes
  // with both pods. Shot down or given up, its end jumps the timeline and
  // marks the city hit in the same frame.
  EXPECT_NEAR(first.midBossAt, 2560, 2);
  EXPECT_TRUE(first.midBossPods);
  ASSERT_GT(first.jumpAt, first.midBossAt);
  EXPECT_LT(first.jumpAt, first.midBossAt + 2400 + 300);
  EXPECT_EQ(first.sceneryPhase1At, first.jumpAt);
  // After the jump, by the rows' times: the bombardment (10146), the beam
  // emitter (10197), WARNING (10215) and the boss (10242).
  EXPECT_NEAR(first.craftAt - first.jumpAt, (10146 - 10080) * 16, 2);
  EXPECT_NEAR(first.emitterAt - first.jumpAt, (10197 - 10080) * 16, 2);
  EXPECT_NEAR(first.warningAt - first.jumpAt, (10215 - 10080) * 16, 2);
  EXPECT_NEAR(first.bossAt - first.jumpAt, (10242 - 10080) * 16, 2);
  // The fire shots set the ground burning; the sweep ruins the city 104
  // frames after the emitter came, and is over before the boss.
  EXPECT_GT(first.groundFireAt, first.craftAt);
  EXPECT_GE(first.burningAt, first.groundFireAt);
  EXPECT_EQ(first.sweepAt - first.emitterAt, 104);
  EXPECT_LT(first.emitterAt + 136, first.bossAt);
  // The boss transforms, is beaten before the time runs out, the tally runs
  // and stage 3 begins.
  ASSERT_GT(first.transformedAt, first.bossAt);
  ASSERT_GT(first.bossBeatenAt, first.transformedAt);
  EXPECT_GT(first.bossTimerAtWin, 0);
  ASSERT_GT(first.tallyAt, first.bossBeatenAt);
  EXPECT_GT(first.scoreAtTally, 0);
  ASSERT_GT(first.stage3At, first.tallyAt);

  // The pictures, each showing what it is kept for (when the build made the
  // game's data; without it every picture is empty).
  const bool data = testsupport::FileExists(std::string(KORVEN_BUILD_DIR) + "/data/jiki.bmp");
  const auto& pics = first.pictures;
  for (const char* name : {"wave", "midboss", "beam", "burning", "boss", "transformed", "tally"}) {
    ASSERT_TRUE(pics.count(name)) << name;
    ASSERT_EQ(pics.at(name).size(), 640u * 480u) << name;
  }
  if (data) {
    EXPECT_GT(CountColour(pics.at("wave"), EnemyRed, 0, 0, 640, 448), 2000) << "a wave of craft";
    EXPECT_GT(CountColour(pics.at("midboss"), BossRed, 0, 0, 640, 448), 5000) << "the mid-boss";
    EXPECT_GT(CountColour(pics.at("beam"), Explosion, 0, 224, 640, 448), 10000)
        << "flares along the ground";
    EXPECT_GT(CountColour(pics.at("burning"), Fire, 0, 150, 640, 240), 1000)
        << "fire on the ground band";
    EXPECT_GT(CountColour(pics.at("boss"), EnemyRed, 0, 0, 640, 448), 3000) << "the guns";
    EXPECT_GT(CountColour(pics.at("boss"), BossRed, 0, 0, 640, 448), 3000) << "the core";
    EXPECT_EQ(CountColour(pics.at("transformed"), EnemyRed, 0, 0, 640, 448), 0)
        << "the guns are gone";
    EXPECT_GT(CountColour(pics.at("transformed"), BossRed, 0, 0, 640, 448), 2000)
        << "the new core and the arms";
    const std::vector<uint32_t>& tally = pics.at("tally");
    EXPECT_GT(640 * 170 - CountColour(tally, Black, 0, 30, 640, 200), 3000) << "the tally's text";
    EXPECT_EQ(CountColour(tally, Black, 0, 250, 640, 448), 640 * 198) << "nothing else";
  }

  // The same game again, undrawn.
  const RunLog second = PlayStageTwo(false);
  EXPECT_EQ(second.frames, first.frames);
  EXPECT_EQ(second.bossBeatenAt, first.bossBeatenAt);
  ASSERT_EQ(second.hashes.size(), first.hashes.size());
  for (size_t i = 0; i < first.hashes.size(); ++i) {
    ASSERT_EQ(second.hashes[i], first.hashes[i]) << "state hash " << i << " (frame "
                                                 << (i + 1) * 100 << ")";
  }
  ShutDown();
}
