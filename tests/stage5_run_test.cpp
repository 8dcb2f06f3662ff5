// Stage 5 played through headless in the real stage loop: its waves with the
// gunships and cruisers, the relays whose carriers bring the sweeping
// gunners, the WARNING and the fortress arriving with the background, the
// scroll's stop at the map's end, the fortress beaten and its wreck, the
// tally and the start of stage 6. A scripted pilot holds its fire button and
// keeps to the height of what it is after; it is kept from harm every frame.
// The same run twice must play the same game. Undrawn but for the frames
// kept as pictures: a cruiser, the fortress standing with its hatches open
// and its laser guns in, and the tally.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <string>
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
  int frames = 0;
  int gunshipAt = -1;
  int gunshipsSeen = 0;
  int cruiserAt = -1;
  int carrierAt = -1;
  int gunnerAt = -1;
  int maxMidBossCount = 0;
  bool midBossFlagSeen = false;
  int warningAt = -1, warningTick = -1;
  int bossAt = -1, bossTick = -1;
  int standAt = -1;
  int scrollStopAt = -1, scrollStopTick = -1;
  int32_t cursorAtStop = -1;
  int mainGunGoneAt = -1;
  int fortressOpenAt = -1;  // hatches open and slid in, laser guns in
  int bossBeatenAt = -1;
  int32_t bossTimerAtWin = -1;
  int wreckDrifts = 0;  // frames of the body in state 4 moving right
  int32_t lastBodyX = 0;
  int tallyAt = -1;
  int32_t scoreAtTally = 0;
  int stage6At = -1;
  std::vector<uint64_t> hashes;
  std::map<std::string, std::vector<uint32_t>> pictures;
  std::map<std::string, int> pictureFrames;
  // Where things were on the frames kept (screen px).
  int cruiserScreenX = 0, cruiserScreenY = 0;
  std::vector<std::pair<int, int>> hatchScreen, laserScreen;
};

RunLog* Log = nullptr;
bool DrawPictures = false;
std::map<std::string, int> Wanted;  // picture name -> frame

GameObject* FindBig(int32_t kind) {
  for (GameObject* o = BigEnemyList.head; o; o = o->next) {
    if (o->kind == kind) return o;
  }
  return nullptr;
}
GameObject* Body() {
  for (GameObject* o = BigEnemyList.head; o; o = o->next) {
    if (o->kind == 1 && o->parent == nullptr) return o;
  }
  return nullptr;
}
GameObject* PartInSlot(const GameObject* body, int32_t slot) {
  for (GameObject* o = BigEnemyList.head; o; o = o->next) {
    if (o->parent == body && o->partSlot == slot && o->kind != 1) return o;
  }
  return nullptr;
}

int ScreenX(int32_t x) { return x / Px + 320; }
int ScreenY(int32_t y) { return y / Px + 224; }

bool FortressOpen(const GameObject* body) {
  for (int32_t s = 2; s <= 7; ++s) {
    const GameObject* h = PartInSlot(body, s);
    if (!h || h->state != 2 || h->work1 != 0) return false;
  }
  for (int32_t s = 8; s <= 9; ++s) {
    const GameObject* g = PartInSlot(body, s);
    if (!g || g->state != 2 || g->work0 != 0) return false;
  }
  return true;
}

// The pilot's height: the middle while waves pass, sweeping slowly; in front
// of the main gun, then clear of the core until the fortress has opened up
// (for its picture), then in front of the core.
int32_t PilotTargetY() {
  RunLog& log = *Log;
  const GameObject* body = Body();
  if (!body) {
    const int phase = (StageFrame / 300) % 4;
    return (phase == 1 ? -120 : phase == 3 ? 120 : 0) * Px;
  }
  if (body->partTable[1] > 0) return 0;
  if (log.fortressOpenAt < 0 || log.frames < log.fortressOpenAt + 30) return -150 * Px;
  return 0;
}

void Observe(FrameStep step) {
  RunLog& log = *Log;
  if (step == StepFrameStart) {
    if (Stage == 6) {
      if (log.stage6At < 0) log.stage6At = log.frames;
      platform_test::SetKey(KeyBindings[KeyReset], true);
      return;
    }
    ++log.frames;
    const int32_t target = PilotTargetY();
    platform_test::SetKey(KeyBindings[KeyShot], true);
    platform_test::SetKey(KeyBindings[KeyUp], Player.posY > target + 3 * Px);
    platform_test::SetKey(KeyBindings[KeyDown], Player.posY < target - 3 * Px);
    InvulnerableTimer = 2;
    bool draw = false;
    for (const auto& [name, frame] : Wanted) draw |= frame == log.frames;
    platform_test::SetRasterize(DrawPictures && draw);
    return;
  }
  if (step == StepManagers) {
    if (FindBig(21)) {
      if (log.gunshipAt < 0) log.gunshipAt = log.frames;
      const GameObject* g = FindBig(21);
      if (g->age == 1) ++log.gunshipsSeen;
    }
    for (const GameObject* e = EnemyList.head; e; e = e->next) {
      if (e->kind == 20 && e->state == 2 && log.cruiserAt < 0 && e->posX < 120 * Px) {
        log.cruiserAt = log.frames;
        Wanted["cruiser"] = log.frames + 1;
      }
      if (e->kind == 25 && log.gunnerAt < 0) log.gunnerAt = log.frames;
    }
    if (log.carrierAt < 0 && StageObjectList.head) {
      for (const GameObject* o = StageObjectList.head; o; o = o->next) {
        if (o->kind == 22) log.carrierAt = log.frames;
      }
    }
    log.maxMidBossCount = std::max<int>(log.maxMidBossCount, MidBossCount);
    if (MidBossActive > 0) log.midBossFlagSeen = true;
    if (log.warningAt < 0) {
      for (const Popup* p = PopupList.head; p; p = p->next) {
        if (p->kind >= 25 && p->kind <= 34) {
          log.warningAt = log.frames;
          log.warningTick = TimelineTick;
        }
      }
    }
    GameObject* body = Body();
    if (body) {
      if (log.bossAt < 0) {
        log.bossAt = log.frames;
        log.bossTick = TimelineTick;
      }
      if (log.standAt < 0 && body->work0 == 1) log.standAt = log.frames;
      if (log.mainGunGoneAt < 0 && body->partTable[1] == 0) log.mainGunGoneAt = log.frames;
      if (log.fortressOpenAt < 0 && FortressOpen(body)) {
        log.fortressOpenAt = log.frames;
        Wanted["fortress"] = log.frames + 1;
      }
      if (log.bossBeatenAt < 0 && BossStatus <= 0) {
        log.bossBeatenAt = log.frames;
        log.bossTimerAtWin = BossTimer;
      }
    }
  }
  if (step == StepDrawStage) {
    if (log.scrollStopAt < 0 && ScrollSpeed == 0) {
      log.scrollStopAt = log.frames;
      log.scrollStopTick = TimelineTick;
      log.cursorAtStop = TimelineCursor;
    }
  }
  if (step == StepEndFrame) {
    GameObject* body = Body();
    if (body && body->state == 4 && body->posX == log.lastBodyX + 512) ++log.wreckDrifts;
    if (body) log.lastBodyX = body->posX;
    if (log.tallyAt < 0 && StageEndCounter > 200) {
      log.tallyAt = log.frames;
      log.scoreAtTally = Score;
      Wanted["tally"] = log.frames + 250;
    }
    for (const auto& [name, frame] : Wanted) {
      if (frame != log.frames || !DrawPictures) continue;
      log.pictures[name] = platform_test::LastFramePixels();
      log.pictureFrames[name] = frame;
      platform_test::SaveLastFramePng(testsupport::ArtifactPath("stage5_run_" + name + ".png"));
      if (name == "cruiser") {
        for (const GameObject* e = EnemyList.head; e; e = e->next) {
          if (e->kind == 20) {
            log.cruiserScreenX = ScreenX(e->posX);
            log.cruiserScreenY = ScreenY(e->posY);
          }
        }
      }
      if (name == "fortress" && body) {
        for (int32_t s = 2; s <= 7; ++s) {
          const GameObject* h = PartInSlot(body, s);
          log.hatchScreen.push_back({ScreenX(h->posX), ScreenY(h->posY)});
        }
        for (int32_t s = 8; s <= 9; ++s) {
          const GameObject* g = PartInSlot(body, s);
          log.laserScreen.push_back({ScreenX(g->posX), ScreenY(g->posY)});
        }
      }
    }
    if (log.frames % 100 == 0) log.hashes.push_back(HashGameState());
  }
}

RunLog PlayStageFive(bool pictures) {
  RunLog log;
  Log = &log;
  DrawPictures = pictures;
  Wanted.clear();
  FrameStepObserver = Observe;
  platform_test::SetKey(KeyBindings[KeyReset], false);
  // Stage select from stage 5 at full power, as a player who has come this
  // far would have it.
  testsupport::SetUpPracticeGame(5, 6, 8);
  RunStageLoop();
  FrameStepObserver = nullptr;
  Log = nullptr;
  platform_test::SetRasterize(true);
  log.hashes.push_back(HashGameState());
  platform_test::ReleaseAll();
  EndGame();
  return log;
}

// Pixels of a colour family inside a box of the frame.
int CountIn(const std::vector<uint32_t>& px, int x0, int y0, int x1, int y1,
            const std::function<bool(int, int, int)>& pred) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(480, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(640, x1); ++x) {
      const uint32_t p = px[y * 640 + x];
      n += pred((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) ? 1 : 0;
    }
  }
  return n;
}

// Stage select and the menu's choices, and the stage-select limit that
// clearing the stage raises, as they were before the run, whatever ends it.
class RestoredAfterTheRun {
 public:
  RestoredAfterTheRun() {
    std::copy(std::begin(StageSelectLimit), std::end(StageSelectLimit), limits_);
  }
  ~RestoredAfterTheRun() {
    flow_.Restore();
    std::copy(std::begin(limits_), std::end(limits_), StageSelectLimit);
  }

 private:
  const testsupport::SavedFlow flow_;
  int32_t limits_[4];
};

}  // namespace

TEST(StageFiveRun, GunshipsRelaysTheFortressItsWreckTallyAndOnToStageSixTheSameWayTwice) {
  const RestoredAfterTheRun restored;
  testsupport::GameFolder folder(true);
  const bool pictures = testsupport::FileExists(std::string(KORVEN_BUILD_DIR) + "/data/jiki.bmp");
  ASSERT_TRUE(testsupport::StartHeadless());
  platform_test::CloseWindowAfterFrames(60000);  // a safety net only

  const RunLog first = PlayStageFive(pictures);
  // Gunships and cruisers, then the carriers with their gunners, counted as
  // mid-bosses without the mid-boss flag.
  EXPECT_GT(first.gunshipAt, 0);
  EXPECT_GE(first.gunshipsSeen, 1);
  EXPECT_GT(first.cruiserAt, 0);
  ASSERT_GT(first.carrierAt, 0);
  EXPECT_GT(first.gunnerAt, first.carrierAt);
  EXPECT_GE(first.maxMidBossCount, 1);
  EXPECT_FALSE(first.midBossFlagSeen);
  // WARNING at 363 and the fortress at 373, by the clock; every row of the
  // stage was reached before the scroll stopped at the map's end.
  EXPECT_EQ(first.warningTick, 2264);
  EXPECT_EQ(first.bossTick, 2344);
  ASSERT_GT(first.scrollStopAt, first.bossAt);
  EXPECT_EQ(first.scrollStopTick, 2693) << "the last tick of the stage";
  EXPECT_EQ(first.cursorAtStop, 114);
  // The fortress stood before the scroll stopped, lost its main gun, opened
  // up, was beaten in time and stayed as a drifting wreck until the tally.
  ASSERT_GT(first.standAt, first.bossAt);
  EXPECT_LT(first.standAt, first.scrollStopAt);
  ASSERT_GT(first.mainGunGoneAt, first.standAt);
  ASSERT_GT(first.fortressOpenAt, first.mainGunGoneAt);
  EXPECT_GE(first.fortressOpenAt, first.scrollStopAt + 400) << "the laser guns slide 400 updates";
  ASSERT_GT(first.bossBeatenAt, first.fortressOpenAt);
  EXPECT_GT(first.bossTimerAtWin, 0) << "beaten before the time ran out";
  EXPECT_GT(first.wreckDrifts, 100);
  ASSERT_GT(first.tallyAt, first.bossBeatenAt);
  EXPECT_GT(first.scoreAtTally, 0);
  ASSERT_GT(first.stage6At, first.tallyAt) << "stage 6 began";

  if (pictures) {
    ASSERT_EQ(first.pictures.size(), 3u);
    auto reddish = [](int r, int g, int b) { return r > 150 && g < 110 && b < 90; };
    auto steel = [](int r, int g, int b) {
      return r > 100 && r < 180 && g > 100 && g < 180 && b > 110 && b < 200 && b >= r;
    };
    // The cruiser's hull around its position.
    const auto& cruiser = first.pictures.at("cruiser");
    EXPECT_GT(CountIn(cruiser, first.cruiserScreenX - 90, first.cruiserScreenY - 25,
                      first.cruiserScreenX + 90, first.cruiserScreenY + 25, reddish),
              1500);
    // The six open hatches along the top and bottom edges and the two laser
    // guns in place at the right edge, both half on the screen.
    const auto& fortress = first.pictures.at("fortress");
    ASSERT_EQ(first.hatchScreen.size(), 6u);
    for (const auto& [x, y] : first.hatchScreen) {
      if (y < 0 || y > 448) continue;
      EXPECT_GT(CountIn(fortress, x - 50, y - 40, x + 50, y + 40, reddish), 800)
          << "hatch at " << x << ", " << y;
    }
    for (const auto& [x, y] : first.laserScreen) {
      EXPECT_GT(CountIn(fortress, x - 60, y - 15, x + 60, y + 15, steel), 250)
          << "laser gun at " << x << ", " << y;
    }
    // The tally: text in the font's light colours over the play field.
    const auto& tally = first.pictures.at("tally");
    auto light = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    EXPECT_GT(CountIn(tally, 0, 0, 640, 448, light), 1000);
  }

  const RunLog second = PlayStageFive(false);
  EXPECT_EQ(second.frames, first.frames);
  EXPECT_EQ(second.bossBeatenAt, first.bossBeatenAt);
  ASSERT_EQ(second.hashes.size(), first.hashes.size());
  for (size_t i = 0; i < first.hashes.size(); ++i) {
    ASSERT_EQ(second.hashes[i], first.hashes[i])
        << "state hash " << i << " (frame " << (i + 1) * 100 << ")";
  }
  ShutDown();
}
