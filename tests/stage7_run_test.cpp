// Headless games in stage 7: the timeline spawns its twelve rows at their
// ticks while the robot flies and shoots under scripted keys; and the final
// boss fight to its two ends, the clear and the hazard circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/angles.h"
#include "core/font.h"
#include "core/globals.h"
#include "core/loops.h"
#include "core/random.h"
#include "core/replay.h"
#include "core/sound.h"
#include "core/startup.h"
#include "core/state_hash.h"
#include "frontend/cutscenes.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "playfield/timeline.h"
#include "tests/cutscene_support.h"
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

// --- the final boss fight in the real stage loop ---------------------------------------
// Stage 7 from its start, headless and undrawn but for the pictures kept: a
// robot that fires in bursts and lets its charge go (weapons 1, 2, 0) beats
// the final boss on time and the game ends as a clear; a robot that only
// waits sees the time run out, and the hazard circle grows from the core
// over it, taking the shield 3 to 1 to 0 and then the robot. The robot is
// kept from every other harm; each run twice gives the same state hashes.

namespace {

enum class Pilot { Fights, Waits };

// Pictures to keep: the first frame at which the condition holds.
struct Picture {
  Picture(const char* n, std::function<bool()> d) : name(n), due(std::move(d)) {}
  const char* name;
  std::function<bool()> due;
  bool taken = false;
  bool now = false;  // due in this frame
  std::vector<uint32_t> pixels;
  // Where the robot and the big gun were in that frame (screen px), and the circle.
  int32_t playerX = 0, playerY = 0, bigGunX = 0, bigGunY = 0;
  HazardCircleRecord circle{};
};

struct FinalRun {
  Pilot pilot = Pilot::Fights;
  std::vector<uint64_t> hashes;
  int frames = 0;
  int warningAt = -1, bodyAt = -1, cueAt = -1, stoppedAt = -1, coreGoneAt = -1;
  int32_t bossTimerAtCoreDeath = -1;
  bool jingleHeard = false, bossMusicOn = false;
  bool effectPointRight = true;
  bool coreWasThere = false;
  int flashPeak = 0, glowPeak = 0;
  bool redBackdrop = false, blueBackdrop = false;
  int circleAt = -1;
  std::vector<std::pair<int32_t, int32_t>> shieldAndLives;  // from the circle's first frame
  std::vector<Picture> pictures;
  bool drawing = false;
};
FinalRun* Fight = nullptr;

const GameObject* FirstOfKind(const EntityList& list, int32_t kind) {
  for (const GameObject* o = list.head; o; o = o->next)
    if (o->kind == kind) return o;
  return nullptr;
}

void ObserveFight(FrameStep step) {
  FinalRun& r = *Fight;
  if (step == StepFrameStart) {
    ++r.frames;
    const int f = StageFrame;
    const bool fights = r.pilot == Pilot::Fights;
    // Bursts of fire, then the charge let go: the gauge fills between bursts.
    platform_test::SetKey(KeyBindings[KeyShot], fights && f % 200 < 120);
    platform_test::SetKey(KeyBindings[KeyCharge], fights && f % 200 >= 190);
    InvulnerableTimer = 2;  // no bullet or body touches it; the hazard circle still does
    r.drawing = false;
    for (Picture& p : r.pictures) {
      p.now = !p.taken && p.due();
      r.drawing |= p.now;
    }
    platform_test::SetRasterize(r.drawing);
    return;
  }
  if (step == StepManagers) {
    const GameObject* body = FirstOfKind(BigEnemyList, 1);
    const GameObject* core = FirstOfKind(BigEnemyList, 2);
    if (r.warningAt < 0) {
      for (const Popup* p = PopupList.head; p; p = p->next)
        if (p->kind >= 25 && p->kind <= 34) r.warningAt = r.frames;
    }
    if (r.bodyAt < 0 && body) r.bodyAt = r.frames;
    if (r.cueAt < 0 && BossMusicCue == 1) r.cueAt = r.frames;
    if (r.stoppedAt < 0 && body && body->work0 == 1) r.stoppedAt = r.frames;
    if (core) {
      r.effectPointRight &= EffectPoint.x == core->posX + 120 * Px &&
                            EffectPoint.y == core->posY + 20 * Px;
      if (core->state >= 3 && r.bossTimerAtCoreDeath < 0) r.bossTimerAtCoreDeath = BossTimer;
    } else if (!r.coreWasThere) {
      // (In the walk that removes it the core still set the point once.)
      r.effectPointRight &= EffectPoint.x == -500 * Px && EffectPoint.y == 0;
    } else if (r.coreGoneAt < 0) {
      r.coreGoneAt = r.frames;
    }
    r.coreWasThere = core != nullptr;
    return;
  }
  if (step == StepBossCue) {
    r.jingleHeard |= CurrentMusicSlot == 1;
    if (r.cueAt > 0) r.bossMusicOn = CurrentMusicSlot == 2;
    return;
  }
  if (step == StepTimers) {
    r.flashPeak = std::max(r.flashPeak, SceneryFlash);
    r.glowPeak = std::max(r.glowPeak, Stage7GlowAlpha);
    r.redBackdrop |= Stage7Backdrop.r == 28 && Stage7Backdrop.g == 5 && Stage7Backdrop.b == 5;
    r.blueBackdrop |= Stage7Backdrop.r == 5 && Stage7Backdrop.g == 5 && Stage7Backdrop.b == 28;
    if (HazardCircle.centreX < 10000) {
      if (r.circleAt < 0) r.circleAt = r.frames;
      if (r.shieldAndLives.size() < 400) r.shieldAndLives.push_back({Shield, Player.hitPoints});
    }
    return;
  }
  if (step == StepEndFrame) {
    if (r.drawing) {
      for (Picture& p : r.pictures) {
        if (!p.now) continue;
        p.taken = true;
        p.pixels = platform_test::LastFramePixels();
        p.playerX = ToScreenX(Player.posX) / Px;
        p.playerY = ToScreenY(Player.posY) / Px;
        if (const GameObject* g = FirstOfKind(BigEnemyList, 5)) {
          p.bigGunX = ToScreenX(g->posX) / Px;
          p.bigGunY = ToScreenY(g->posY) / Px;
        }
        p.circle = HazardCircle;
        EXPECT_TRUE(platform_test::SaveLastFramePng(
            testsupport::ArtifactPath(std::string("stage7_") + p.name + ".png")));
      }
      platform_test::SetRasterize(false);
    }
    if (r.frames % 100 == 0) r.hashes.push_back(HashGameState());
  }
}

class FinalFight : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartHeadless());
    platform_test::CloseWindowAfterFrames(40000);  // a safety net only
    // A game as the outer loop starts it, whatever an earlier test left.
    AbortGame = 0;
    WindowClosed = 0;
    QuitRequested = 0;
    for (int d = 0; d < 4; ++d) {
      records_[d] = ClearRecords[d];
      recordsAtStart_[d] = ClearRecordsAtStart[d];
      highScores_[d] = HighScores[d];
    }
  }
  void TearDown() override {
    FrameStepObserver = nullptr;
    Fight = nullptr;
    platform_test::SetFrameHook(nullptr);
    platform_test::SetRasterize(true);
    platform_test::ReleaseAll();
    EmptyPlayLists(true);
    ShutDown();
    for (int d = 0; d < 4; ++d) {
      ClearRecords[d] = records_[d];
      ClearRecordsAtStart[d] = recordsAtStart_[d];
      HighScores[d] = highScores_[d];
    }
    flow_.Restore();
  }

  // One stage-7 game from the stage's start to the end of its stage loop.
  // A waiting robot starts with the full shield, as stage select gives it.
  FinalRun Play(Pilot pilot, std::vector<Picture> pictures = {}) {
    FinalRun run;
    run.pilot = pilot;
    run.pictures = std::move(pictures);
    Fight = &run;
    FrameStepObserver = ObserveFight;
    platform_test::ReleaseAll();
    platform_test::SetRasterize(false);
    SeedRandom(1);  // where the earlier stages would have left it, the same for every run
    Difficulty = GetParam();
    WeaponChoice = {1, 2, 0, 0};
    if (pilot == Pilot::Waits) {
      GameMode = 2;
      LastStage = 6;
      MenuRank = 0;
      MenuPower = 1;
      MenuShield = 3;
    } else {
      GameMode = 0;
      LastStage = 7;
    }
    Stage = 7;
    SetUpGame();
    RunStageLoop();
    FrameStepObserver = nullptr;
    run.hashes.push_back(HashGameState());
    platform_test::SetRasterize(true);
    platform_test::ReleaseAll();
    return run;
  }

  static void ExpectSameGame(const FinalRun& a, const FinalRun& b) {
    EXPECT_EQ(a.frames, b.frames);
    ASSERT_EQ(a.hashes.size(), b.hashes.size());
    for (size_t i = 0; i < a.hashes.size(); ++i)
      ASSERT_EQ(a.hashes[i], b.hashes[i]) << "state hash " << i;
  }

  // The landmarks every run shares: the boss music from the body itself,
  // in the frame it starts, and the glow point on the core.
  static void ExpectTheFinalBossArrived(const FinalRun& r) {
    EXPECT_GT(r.warningAt, 0);
    // The body's row comes 15 time units (240 frames) after the WARNING.
    EXPECT_NEAR(r.bodyAt - r.warningAt, 240, 2);
    EXPECT_EQ(r.cueAt, r.bodyAt) << "the music starts with the body, not with the WARNING";
    EXPECT_FALSE(r.jingleHeard) << "stage 7 has no WARNING jingle";
    EXPECT_TRUE(r.bossMusicOn);
    EXPECT_GT(r.stoppedAt, r.bodyAt + 150) << "it rose from below first";
    EXPECT_TRUE(r.effectPointRight);
  }

 private:
  testsupport::GameFolder folder_{true};
  testsupport::SavedFlow flow_;
  ClearRecord records_[4]{}, recordsAtStart_[4]{};
  int32_t highScores_[4]{};
};

// Share of the pixels in a box with the exact colour.
double ShareOf(const std::vector<uint32_t>& px, uint32_t colour, int x0, int y0, int x1, int y1) {
  int n = 0, all = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, 480); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, 640); ++x) {
      ++all;
      n += (px[y * 640 + x] & 0xFFFFFF) == colour;
    }
  }
  return all == 0 ? 0.0 : static_cast<double>(n) / all;
}

}  // namespace

TEST_P(FinalFight, BeatenOnTimeTheGameEndsAsAClear) {
  const bool normal = GetParam() == 1;
  std::vector<Picture> pictures;
  if (normal) {
    pictures.push_back({"glows", [] { return Stage7GlowAlpha == 125 && ScrollDistance < 3700; }});
    pictures.push_back({"final_boss", [] {
                          const GameObject* b = FirstOfKind(BigEnemyList, 1);
                          return b && b->work0 == 1 && b->age == 300;
                        }});
    pictures.push_back({"backdrop", [] { return ScrollDistance >= 4100; }});
    pictures.push_back({"backdrop_blue", [] { return ScrollDistance >= 4700; }});
  }
  const FinalRun first = Play(Pilot::Fights, pictures);
  EXPECT_EQ(Stage, 0);
  EXPECT_EQ(GameResult, 2) << "all stages cleared";
  ExpectTheFinalBossArrived(first);
  EXPECT_GT(first.bossTimerAtCoreDeath, 0) << "beaten before the time ran out";
  EXPECT_GT(first.coreGoneAt, first.stoppedAt);
  EXPECT_EQ(first.circleAt, -1) << "no hazard circle after a kill";
  EXPECT_EQ(first.flashPeak, 255);
  EXPECT_EQ(first.glowPeak, 125);
  EXPECT_TRUE(first.redBackdrop);

  if (normal) {
    for (const Picture& p : first.pictures) ASSERT_TRUE(p.taken) << p.name;
    const Picture& glows = first.pictures[0];
    const Picture& boss = first.pictures[1];
    const Picture& red = first.pictures[2];
    const Picture& blue = first.pictures[3];
    // The red backdrop fills what the columns and the objects leave free;
    // later it is dark blue.
    EXPECT_GT(ShareOf(red.pixels, 0x1C0505, 0, 0, 640, 448), 0.3);
    EXPECT_GT(ShareOf(blue.pixels, 0x05051C, 0, 0, 640, 448), 0.3);
    EXPECT_EQ(ShareOf(glows.pixels, 0x1C0505, 0, 0, 640, 448), 0.0) << "no backdrop yet";
    // The glow at the robot lightens what is behind it, from its centre 20 px behind the robot.
    auto brightness = [](const std::vector<uint32_t>& px, int cx, int cy) {
      int64_t sum = 0;
      for (int y = cy - 20; y < cy + 20; ++y)
        for (int x = cx - 20; x < cx + 20; ++x) {
          const uint32_t c = px[y * 640 + x];
          sum += ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255);
        }
      return sum / 1600;
    };
    EXPECT_GT(brightness(glows.pixels, glows.playerX - 20, glows.playerY),
              brightness(boss.pixels, boss.playerX - 20, boss.playerY) + 60)
        << "the same spot before the glow rose";
    // The big gun is drawn where it hangs under its mount.
    ASSERT_GT(boss.bigGunX, 0);
    int gunPixels = 0;
    for (int y = boss.bigGunY - 20; y < boss.bigGunY + 20; ++y)
      for (int x = boss.bigGunX - 60; x < boss.bigGunX + 60; ++x)
        gunPixels += (boss.pixels[y * 640 + x] & 0xFFFFFF) != (glows.pixels[y * 640 + x] & 0xFFFFFF);
    EXPECT_GT(gunPixels, 1200);
  }

  const FinalRun second = Play(Pilot::Fights);
  ExpectSameGame(first, second);

  if (!normal) {
    EmptyPlayLists(true);
    return;
  }
  // The end of a clear in normal play: the ending, played whole with SHOT
  // still held from the fight, then " THE END " with the replay prompt (left
  // with SHOT on "do not save"), the clear records and the new emblems.
  const int start = platform_test::PresentedFrames();
  int endingFirst = -1, endingLast = -1;  // frame numbers as the frame hook counts them
  int endingFrames = 0;
  cutscenetest::SceneWatch watch([&](CutsceneId id, int t, const CutsceneActorList*, const CutsceneActorList*) {
    ASSERT_EQ(id, CutsceneId::Ending) << "no intermission after stage 7";
    const int frame = platform_test::PresentedFrames() + 1;  // this one, about to be presented
    if (t == 0) {
      endingFirst = frame;
      platform_test::SetRasterize(false);  // its pictures are the ending's own tests' business
    }
    endingLast = frame;
    ++endingFrames;
  });
  std::vector<uint32_t> theEnd;
  platform_test::SetKey(KeyBindings[KeyShot], true);
  platform_test::SetFrameHook([&](int frame) {
    if (endingLast < 0 || frame <= endingLast) return;  // in the ending, SHOT stays held
    const int n = frame - endingLast;
    platform_test::SetRasterize(true);
    if (n == 100) {
      theEnd = platform_test::LastFramePixels();
      EXPECT_TRUE(platform_test::SaveLastFramePng(testsupport::ArtifactPath("stage7_clear.png")));
    }
    platform_test::SetKey(KeyBindings[KeyShot], n > 170 && n % 20 < 10);
  });
  EndGame();
  platform_test::SetFrameHook(nullptr);
  EXPECT_EQ(endingFirst, start + 1) << "the ending is the first thing after the clear";
  EXPECT_EQ(endingFrames, 5101) << "played whole: SHOT held from the fight does not skip it";
  EXPECT_EQ(endingLast - endingFirst, 5100);
  EXPECT_EQ(ClearRecords[1].clear, 1);
  EXPECT_EQ(HighScores[1], Score);
  ASSERT_EQ(theEnd.size(), 640u * 480u);
  ClearDrawScreen();
  DrawFontText(228, 80, " THE END ");
  const std::vector<uint32_t> text = platform_test::DrawScreenPixels();
  int lit = 0, differ = 0;
  for (int y = 76; y < 112; ++y) {
    for (int x = 200; x < 440; ++x) {
      lit += (text[y * 640 + x] & 0xFFFFFF) != 0;
      differ += (text[y * 640 + x] & 0xFFFFFF) != (theEnd[y * 640 + x] & 0xFFFFFF);
    }
  }
  EXPECT_GT(lit, 100);
  EXPECT_EQ(differ, 0) << "the result screen reads \" THE END \"";
}

TEST_P(FinalFight, TimeOverTheHazardCircleTakesTheShieldThenTheRobot) {
  const bool normal = GetParam() == 1;
  std::vector<Picture> pictures;
  if (normal) {
    pictures.push_back({"hazard_circle", [] { return HazardCircle.radius == 640; }});
  }
  const FinalRun first = Play(Pilot::Waits, pictures);
  EXPECT_EQ(GameResult, 1) << "the game is over";
  ExpectTheFinalBossArrived(first);
  EXPECT_EQ(first.bossTimerAtCoreDeath, 0) << "the time ran out";
  ASSERT_GT(first.circleAt, first.stoppedAt);
  // The circle grows by 16 px a frame; once it covers the robot the shield
  // goes 3 to 1, then 1 to 0, and in the third frame the robot.
  std::vector<std::pair<int32_t, int32_t>> changes;
  for (const auto& sl : first.shieldAndLives)
    if (changes.empty() || changes.back() != sl) changes.push_back(sl);
  EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{3, 3}, {1, 3}, {0, 3}, {0, 0}}));
  size_t hitAt = 0;
  while (hitAt < first.shieldAndLives.size() && first.shieldAndLives[hitAt].first == 3) ++hitAt;
  ASSERT_LT(hitAt + 2, first.shieldAndLives.size());
  EXPECT_EQ(first.shieldAndLives[hitAt + 1], (std::pair<int32_t, int32_t>{0, 3}));
  EXPECT_EQ(first.shieldAndLives[hitAt + 2], (std::pair<int32_t, int32_t>{0, 0}));

  if (normal) {
    const Picture& p = first.pictures.at(0);
    ASSERT_TRUE(p.taken);
    // Red is added inside the circle, nothing outside it (below the boss gauge).
    int inside = 0, insideRed = 0, outside = 0, outsideRed = 0;
    for (int y = 60; y < 440; y += 4) {
      for (int x = 0; x < 640; x += 4) {
        const int dx = x - p.circle.centreX, dy = y - p.circle.centreY;
        const int d2 = dx * dx + dy * dy;
        const bool red = ((p.pixels[y * 640 + x] >> 16) & 255) >= 128;
        if (d2 < (p.circle.radius - 3) * (p.circle.radius - 3)) {
          ++inside;
          insideRed += red;
        } else if (d2 > (p.circle.radius + 3) * (p.circle.radius + 3)) {
          ++outside;
          outsideRed += red;
        }
      }
    }
    ASSERT_GT(inside, 500);
    EXPECT_GT(insideRed, inside * 95 / 100);
    EXPECT_LT(outsideRed, outside / 5);
  }

  const FinalRun second = Play(Pilot::Waits);
  ExpectSameGame(first, second);
  EmptyPlayLists(true);
}

std::string DifficultyName(const ::testing::TestParamInfo<int32_t>& p) {
  static const char* const Names[4] = {"Easy", "Normal", "Hard", "Insane"};
  return Names[p.param];
}

INSTANTIATE_TEST_SUITE_P(Difficulties, FinalFight, ::testing::Values(0, 1, 2, 3), DifficultyName);
