// Stage 6 played through headless, in the real stage loop: its waves, the
// twin mid-bosses and the missile controller between them, the jump, the
// WARNING and the boss through its phases, the tally and the start of stage
// 7, with a robot that holds its fire button and flies between the twins'
// heights. The robot is kept from harm (invulnerable every frame) so the run
// always gets through; the same run twice must play the same game. The run
// is undrawn but for the frames kept as pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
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
  int upperAt = -1, lowerAt = -1, controllerAt = -1;
  int jumpAt = -1, controllerGoneAt = -1;
  int warningAt = -1, bossAt = -1, bossBeatenAt = -1;
  int32_t bossTimerAtWin = -1;
  int tallyAt = -1, stage7At = -1;
  int frames = 0;
  int torpedoes = 0;
  std::set<int32_t> bossPhases;
  int phase1At = -1, latePhaseAt = -1;
  int32_t scoreAtTally = 0;
  std::map<std::string, int> wanted;  // picture name -> frame
  std::map<std::string, std::vector<uint32_t>> pictures;
  std::vector<uint64_t> hashes;
  bool drawPictures = false;
};

RunLog* Log = nullptr;

GameObject* FindBig(int32_t kind) {
  for (GameObject* o = BigEnemyList.head; o; o = o->next) {
    if (o->kind == kind) return o;
  }
  return nullptr;
}

// Keeps a frame at least `ahead` frames on, the first in which the robot,
// blinking while it is kept from harm, is drawn (StageFrame % 3 == 2).
void Want(RunLog& log, const std::string& name, int ahead) {
  if (!log.drawPictures || log.wanted.count(name)) return;
  int k = ahead;
  while ((StageFrame + k) % 3 != 2) ++k;
  log.wanted[name] = log.frames + k;
}

// A kept frame is drawn with the frame before it, whose end clears the
// screen the kept one is drawn on.
bool Drawn(const RunLog& log, int frame) {
  for (const auto& [name, f] : log.wanted) {
    if (f == frame || f == frame + 1) return true;
  }
  return false;
}

// The scripted pilot: fire all the time and fly between the heights of the
// twins and the centre line, a steady climb or dive toward each in turn.
void Steer(int frame) {
  static constexpr int32_t Heights[4] = {-146, 0, 146, 0};
  const int32_t target = Heights[(frame / 200) % 4] * Px;
  platform_test::SetKey(KeyBindings[KeyShot], true);
  platform_test::SetKey(KeyBindings[KeyUp], Player.posY > target + 4 * Px);
  platform_test::SetKey(KeyBindings[KeyDown], Player.posY < target - 4 * Px);
}

void Observe(FrameStep step) {
  RunLog& log = *Log;
  if (step == StepFrameStart) {
    if (Stage == 7) {
      if (log.stage7At < 0) log.stage7At = log.frames;
      platform_test::SetKey(KeyBindings[KeyReset], true);
      return;
    }
    ++log.frames;
    Steer(log.frames);
    InvulnerableTimer = 2;
    platform_test::SetRasterize(Drawn(log, log.frames));
    return;
  }
  if (step == StepManagers) {
    if (log.upperAt < 0 && FindBig(15)) {
      log.upperAt = log.frames;
      Want(log, "twins", 400);
    }
    if (log.lowerAt < 0 && FindBig(16)) log.lowerAt = log.frames;
    if (log.controllerAt < 0 && FindBig(17)) log.controllerAt = log.frames;
    if (log.controllerAt > 0 && log.controllerGoneAt < 0 && !FindBig(17)) {
      log.controllerGoneAt = log.frames;
    }
    if (log.jumpAt < 0 && MidBossOver == 1) log.jumpAt = log.frames;
    for (const GameObject* e = EnemyList.head; e; e = e->next) {
      log.torpedoes += (e->kind == 28 && e->age == 0) ? 1 : 0;
    }
    if (log.warningAt < 0) {
      for (const Popup* p = PopupList.head; p; p = p->next) {
        if (p->kind >= 25 && p->kind <= 34) log.warningAt = log.frames;
      }
    }
    const GameObject* body = FindBig(1);
    const GameObject* arm = FindBig(4);
    if (log.bossAt < 0 && body) log.bossAt = log.frames;
    if (body && body->state == 2 && body->work0 == 1) {
      log.bossPhases.insert(body->work6);
      if (log.phase1At < 0 && body->work6 == 1) log.phase1At = log.frames;
      if (log.latePhaseAt < 0 && body->work6 >= 2) log.latePhaseAt = log.frames;
      // The pictures: the boss low with its arm raised, and late with the arm
      // levelled to launch; both while the robot flies at the centre line.
      const bool centred = std::abs(Player.posY) < 8 * Px;
      if (centred && log.phase1At > 0 && log.frames > log.phase1At + 120 && body->work6 == 1 &&
          arm && arm->state == 2 && arm->angle == 384) {
        Want(log, "boss_low", 2);
      }
      if (centred && body->work6 == 2 && arm && arm->state == 2 && arm->angle == 512) {
        Want(log, "boss_late", 2);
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
      Want(log, "tally", 250);
    }
    for (const auto& [name, frame] : log.wanted) {
      if (frame != log.frames) continue;
      EXPECT_TRUE(platform_test::SaveLastFramePng(
          testsupport::ArtifactPath("stage6_run_" + name + ".png")));
      log.pictures[name] = platform_test::LastFramePixels();
    }
    if (log.frames % 100 == 0) log.hashes.push_back(HashGameState());
  }
}

RunLog PlayStageSix(bool drawPictures) {
  RunLog log;
  log.drawPictures = drawPictures;
  Log = &log;
  FrameStepObserver = Observe;
  platform_test::SetKey(KeyBindings[KeyReset], false);
  platform_test::SetRasterize(false);
  GameMode = 0;
  WeaponChoice = {0, 0, 0, 0};
  Difficulty = 1;
  Stage = 6;
  LastStage = 7;
  SetUpGame();
  // As a player who has gathered the items of the five stages before; the
  // generator as stage 5 seeded it, so both runs start alike.
  Power = 120;
  SeedRandom(1);
  RunStageLoop();
  FrameStepObserver = nullptr;
  Log = nullptr;
  log.hashes.push_back(HashGameState());
  platform_test::ReleaseAll();
  platform_test::SetRasterize(true);
  EndGame();
  return log;
}

// Pixels of the play field (above the status panel) inside a box, by a test
// on their colour.
template <class Pred>
int CountIn(const std::vector<uint32_t>& px, int x0, int y0, int x1, int y1, Pred pred) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(410, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(640, x1); ++x) {
      const uint32_t p = px[static_cast<size_t>(y) * 640 + x];
      n += pred((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) ? 1 : 0;
    }
  }
  return n;
}

}  // namespace

TEST(StageSixRun, WavesTwinsJumpWarningBossTallyAndOnToStageSevenTheSameWayTwice) {
  // Clearing the stage raises the stage-select limit; both come back after.
  const testsupport::SavedFlow flow;
  int32_t limits[4];
  std::copy(std::begin(StageSelectLimit), std::end(StageSelectLimit), limits);
  testsupport::GameFolder folder(true);
  const bool withData =
      testsupport::FileExists(std::string(KORVEN_BUILD_DIR) + "/data/jiki.bmp");
  ASSERT_TRUE(testsupport::StartHeadless());
  platform_test::CloseWindowAfterFrames(60000);  // a safety net only

  const RunLog first = PlayStageSix(withData);
  // The twins' rows at 288 and 290 fire at ticks 1664 and 1680, 32 frames
  // apart, and the controller's at 292 32 frames later.
  EXPECT_NEAR(first.upperAt, 3328, 2);
  EXPECT_EQ(first.lowerAt - first.upperAt, 32);
  EXPECT_EQ(first.controllerAt - first.lowerAt, 32);
  EXPECT_GT(first.torpedoes, 0) << "the controller launched between the twins";
  ASSERT_GT(first.jumpAt, first.controllerAt);
  EXPECT_LT(first.jumpAt, first.upperAt + 2400 + 400) << "shot down or given up";
  EXPECT_EQ(first.controllerGoneAt, first.jumpAt + 1);
  // After the jump: WARNING at 10185 and the boss at 10200, 1680 and 1920
  // frames later.
  EXPECT_NEAR(first.warningAt - first.jumpAt, 1680, 2);
  EXPECT_NEAR(first.bossAt - first.jumpAt, 1920, 2);
  EXPECT_TRUE(first.bossPhases.count(0) && first.bossPhases.count(1)) << "the boss's cycle ran";
  ASSERT_GT(first.bossBeatenAt, first.bossAt);
  EXPECT_GT(first.bossTimerAtWin, 0) << "beaten before the time ran out";
  ASSERT_GT(first.tallyAt, first.bossBeatenAt);
  EXPECT_GT(first.scoreAtTally, 0);
  ASSERT_GT(first.stage7At, first.tallyAt) << "stage 7 began";

  const RunLog second = PlayStageSix(false);
  EXPECT_EQ(second.frames, first.frames);
  EXPECT_EQ(second.bossBeatenAt, first.bossBeatenAt);
  ASSERT_EQ(second.hashes.size(), first.hashes.size());
  for (size_t i = 0; i < first.hashes.size(); ++i) {
    ASSERT_EQ(second.hashes[i], first.hashes[i]) << "state hash " << i << " (frame "
                                                 << (i + 1) * 100 << ")";
  }
  ShutDown();
  flow.Restore();
  std::copy(std::begin(limits), std::end(limits), StageSelectLimit);

  if (!withData) return;
  for (const char* name : {"twins", "boss_low", "boss_late", "tally"}) {
    ASSERT_TRUE(first.pictures.count(name)) << name;
  }
  auto is = [](uint32_t colour) {
    return [colour](int r, int g, int b) {
      return static_cast<uint32_t>((r << 16) | (g << 8) | b) == colour;
    };
  };
  const auto bossRed = is(0xA02828), steel = is(0x8C8C9C), robotBlue = is(0x3C78FF);
  // Rows of the right half holding the boss's steel: its gun and its arm.
  auto steelRows = [&](const std::vector<uint32_t>& px) {
    int top = -1, bottom = -1;
    for (int y = 0; y < 410; ++y) {
      if (CountIn(px, 320, y, 640, y + 1, steel) < 3) continue;
      if (top < 0) top = y;
      bottom = y;
    }
    return top < 0 ? 0 : bottom - top + 1;
  };
  // Each twin's red hull in its own half.
  const std::vector<uint32_t>& twins = first.pictures.at("twins");
  EXPECT_GT(CountIn(twins, 0, 0, 640, 224, bossRed), 10000);
  EXPECT_GT(CountIn(twins, 0, 224, 640, 410, bossRed), 10000);
  // The boss in two phases: its arm raised while it keeps low, levelled to
  // launch its shells late in the cycle.
  const std::vector<uint32_t>& low = first.pictures.at("boss_low");
  const std::vector<uint32_t>& late = first.pictures.at("boss_late");
  EXPECT_GT(CountIn(low, 320, 0, 640, 410, bossRed), 1000);
  EXPECT_GT(CountIn(late, 320, 0, 640, 410, bossRed), 1000);
  EXPECT_GT(steelRows(low), 100) << "the raised arm reaches across many rows";
  EXPECT_GT(steelRows(late), 20);
  EXPECT_LT(steelRows(late), 80) << "the level arm lies within a band";
  for (const auto* px : {&twins, &low, &late}) {
    EXPECT_GT(CountIn(*px, 0, 0, 320, 410, robotBlue), 300) << "the robot is in the picture";
  }
  // The tally alone: text on black.
  const std::vector<uint32_t>& tally = first.pictures.at("tally");
  EXPECT_GT(CountIn(tally, 0, 0, 640, 410, is(0x000000)), 640 * 410 * 9 / 10);
  EXPECT_GT(CountIn(tally, 0, 0, 640, 220, is(0xF4F4F4)), 3000);
  EXPECT_EQ(CountIn(tally, 0, 0, 640, 410, bossRed), 0);
}
