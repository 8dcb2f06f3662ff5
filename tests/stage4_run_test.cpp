// Stage 4 played through headless, in the real stage loop, from its start to
// the start of stage 5: the water waves with their rising crafts, the shore
// line and the silos, the enemy mid-boss, the transport at the WARNING, the
// walking robot and the tally. The game is a practice start at stage 4 with
// the power a player would bring; the pilot holds SHOT, sweeps the height
// and, at the boss, closes in level with the core. It is kept from harm
// (invulnerable every frame) so the run always gets through; the same run
// twice must play the same game.
#include <gtest/gtest.h>

#include <algorithm>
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
  int shoreAt = -1, shoreLines = 0;
  int craftAt = -1, sprayAt = -1, maxCrafts = 0;
  int tankAt = -1;
  int craftRowsWhileTank = 0, craftsWhileTank = 0, craftRowsSpawned = 0;
  int bandThreeRowsWhileMidBoss = 0, bandThreeSpawnsWhileMidBoss = 0, bandThreeSpawns = 0;
  int midBossGoneAt = -1;
  bool midBossUp = false;
  const GameObject* lastEnemy = nullptr;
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

// The pictures taken in the first run: name -> frame, and what was seen.
struct Picture {
  int frame = -1;
  bool saved = false;
  // Pixel counts of what the picture must show, taken where the objects were.
  std::map<std::string, int> seen;
};
struct PictureSet {
  std::map<std::string, Picture> wanted;
  void Want(const std::string& name, int frame) {
    if (!wanted.count(name)) wanted[name].frame = frame;
  }
};
PictureSet* Pictures = nullptr;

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

// Before the boss: fire and sweep the height slowly. At the boss: level with
// the core while the body holds its height (the aim turns while moving up
// or down, and straightens when still), and from its second phase on close
// in up to x 60 (it keeps 400 px ahead only until it reaches 280 px).
void Pilot() {
  const int f = StageFrame;
  platform_test::SetKey(KeyBindings[KeyShot], true);
  const GameObject* body = FindBig(1);
  if (body == nullptr) {
    const int phase = (f / 240) % 4;
    platform_test::SetKey(KeyBindings[KeyUp], phase == 1 && f % 3 == 0);
    platform_test::SetKey(KeyBindings[KeyDown], phase == 3 && f % 3 == 0);
    platform_test::SetKey(KeyBindings[KeyRight], false);
    return;
  }
  const int32_t y = 160 * Px;
  platform_test::SetKey(KeyBindings[KeyUp], Player.posY > y + 6 * Px);
  platform_test::SetKey(KeyBindings[KeyDown], Player.posY < y - 6 * Px);
  platform_test::SetKey(KeyBindings[KeyRight], body->work6 >= 2 && Player.posX < 60 * Px);
}

// The generated pictures' own colours (core/sprite_layout.cpp).
constexpr uint32_t CraftRed = 0xD03020;     // rising craft
constexpr uint32_t SprayWhite = 0xE0F0FF;   // water spray
constexpr uint32_t Steel = 0x8C8C9C;        // silo
constexpr uint32_t RocketSilver = 0xC0C0C8;  // the rockets from below
constexpr uint32_t RocketNose = 0xE05030;
constexpr uint32_t MidBossRed = 0xA02828;
constexpr uint32_t CoreRed = 0xA02828;      // the walker's core
constexpr uint32_t GunOrange = 0xF08020;    // shoulder guns
constexpr uint32_t TransportGrey = 0x806060;
constexpr uint32_t WindowLit = 0xE0A050;     // the shore's buildings

int32_t ScreenX(int32_t x) { return x / Px + 320; }
int32_t ScreenY(int32_t y) { return y / Px + 224; }

// Pixels inside the play field within a box of half size (w, h) around a
// position, of one colour or passing a test.
template <class Test>
int CountAround(const std::vector<uint32_t>& px, int32_t x, int32_t y, int w, int h, Test test) {
  int n = 0;
  const int cx = ScreenX(x), cy = ScreenY(y);
  for (int sy = std::max(0, cy - h); sy < std::min(448, cy + h); ++sy) {
    for (int sx = std::max(0, cx - w); sx < std::min(640, cx + w); ++sx) {
      n += test(px[static_cast<size_t>(sy) * 640 + sx]) ? 1 : 0;
    }
  }
  return n;
}
int CountColour(const std::vector<uint32_t>& px, int32_t x, int32_t y, int w, int h, uint32_t c) {
  return CountAround(px, x, y, w, h, [c](uint32_t p) { return p == c; });
}
bool Bluish(uint32_t p) {
  const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return b > g && g > r;
}
bool Earthen(uint32_t p) {  // the dark land behind the shore at night
  const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return r >= g && g > b && r > 16;
}

// What each picture must show, counted where its objects are.
void Measure(const std::string& name, const std::vector<uint32_t>& px, Picture& p) {
  auto& seen = p.seen;
  if (name == "craft") {
    for (const GameObject* o = BigEnemyList.head; o; o = o->next) {
      if (o->kind == 24) seen["craft"] = std::max(seen["craft"], CountColour(px, o->posX, o->posY, 40, 40, CraftRed));
    }
    for (const GameObject* o = StageObjectList.head; o; o = o->next) {
      if (o->kind == 25) seen["spray"] += CountColour(px, o->posX, o->posY, 31, 31, SprayWhite);
    }
  } else if (name == "shore") {
    // The near layer's band: water left of the shore line, land well right of it.
    const int32_t shore = SceneryState;
    seen["water"] = CountAround(px, shore - 100 * Px, 186 * Px, 60, 20, Bluish);
    seen["land"] = CountAround(px, shore + 260 * Px, 186 * Px, 40, 20, Earthen);
    seen["windows"] = CountAround(px, 0, 130 * Px, 320, 90, [](uint32_t c) { return c == WindowLit; });
  } else if (name == "silo") {
    for (const GameObject* o = BigEnemyList.head; o; o = o->next) {
      if (o->kind != 26 || o->work1 != 1 || o->posX < -300 * Px || o->posX > 300 * Px) continue;
      seen["silo"] = std::max(seen["silo"], CountColour(px, o->posX, o->posY, 40, 60, Steel));
    }
    for (const GameObject* e = EnemyList.head; e; e = e->next) {
      if (e->kind != 22) continue;
      // Its trail of smoke covers its tail: count the body and the nose.
      seen["rockets"] += CountAround(px, e->posX, e->posY, 24, 24, [](uint32_t c) {
        return c == RocketSilver || c == RocketNose;
      });
    }
  } else if (name == "midboss") {
    for (const GameObject* e = EnemyList.head; e; e = e->next) {
      if (e->kind == 15) seen["midboss"] = CountColour(px, e->posX, e->posY, 93, 47, MidBossRed);
    }
  } else if (name == "warning") {
    for (const GameObject* o = BigEnemyList.head; o; o = o->next) {
      if (o->kind == 10) seen["transport"] = CountColour(px, o->posX, o->posY, 120, 32, TransportGrey);
    }
  } else if (name == "walker") {
    for (const GameObject* o = BigEnemyList.head; o; o = o->next) {
      if (o->kind == 2) seen["core"] = CountColour(px, o->posX, o->posY, 60, 70, CoreRed);
      if (o->kind == 7 || o->kind == 8) {
        seen["shoulder guns"] += CountColour(px, o->posX, o->posY, 65, 65, GunOrange);
      }
    }
  } else if (name == "tally") {
    seen["text"] = CountAround(px, 0, 0, 320, 224, [](uint32_t c) {
      return (c >> 16) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200;
    });
    seen["black"] = CountAround(px, 0, 0, 320, 224, [](uint32_t c) { return c == 0; });
  }
}

// Which frames to draw, from what the run has seen so far, and the frames
// themselves once drawn.
void TakePictures(const RunLog& log) {
  PictureSet& set = *Pictures;
  // A craft well inside the screen, out of the water while its spray lasts.
  for (const GameObject* o = BigEnemyList.head; o; o = o->next) {
    if (o->kind == 24 && o->posX <= 150 * Px && o->age == 26) set.Want("craft", log.frames + 2);
  }
  if (SceneryState <= 0 && log.shoreAt > 0) set.Want("shore", log.frames + 2);
  // A rocket from below, risen into view.
  for (const GameObject* e = EnemyList.head; e; e = e->next) {
    if (e->kind == 22 && e->state == 2 && e->age == 28) set.Want("silo", log.frames + 2);
  }
  if (log.midBossAt > 0) set.Want("midboss", log.midBossAt + 240);
  if (log.warningAt > 0) set.Want("warning", log.warningAt + 90);
  const GameObject* rear = FindBig(7);
  if (rear && rear->work6 == 2) set.Want("walker", log.frames + 2);  // it stands
  if (log.tallyAt > 0) set.Want("tally", log.tallyAt + 250);
  for (auto& [name, p] : set.wanted) {
    if (p.frame != log.frames) continue;
    p.saved = platform_test::SaveLastFramePng(testsupport::ArtifactPath("stage4_run_" + name + ".png"));
    Measure(name, platform_test::LastFramePixels(), p);
  }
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
    if (Pictures) {
      bool draw = false;
      // The frame before too: its end clears the screen the picture is drawn on.
      for (const auto& [name, p] : Pictures->wanted) {
        draw |= p.frame == log.frames || p.frame == log.frames + 1;
      }
      platform_test::SetRasterize(draw);
    }
    Pilot();
    InvulnerableTimer = 2;
    log.tankUp = FindBig(23) != nullptr;
    log.lastBig = BigEnemyList.tail;
    log.midBossUp = CountKind(EnemyList, 15) > 0;
    log.lastEnemy = EnemyList.tail;
    return;
  }
  if (step == StepUpdatePlayer) {
    // The band rows the timeline used this frame, and what they brought.
    int rows = 0, bandThree = 0;
    for (; log.cursor < TimelineCursor; ++log.cursor) {
      const int32_t code = StageTimeline[3][log.cursor].code;
      rows += code == 5024;
      bandThree += code / 1000 == 3;
    }
    if (bandThree > 0) {
      int spawned = 0;
      for (const GameObject* e = log.lastEnemy ? log.lastEnemy->next : EnemyList.head; e;
           e = e->next) {
        spawned += e->kind == 7 || e->kind == 10 || e->kind == 11;
      }
      if (log.midBossUp) {
        log.bandThreeRowsWhileMidBoss += bandThree;
        log.bandThreeSpawnsWhileMidBoss += spawned;
      }
      log.bandThreeSpawns += spawned;
    }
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
      if (e->age > 1 || e->posY <= 250 * Px) continue;
      if (log.siloLaunchAt < 0 && (e->kind == 1 || e->kind == 2 || e->kind == 22)) {
        log.siloLaunchAt = log.frames;
      }

    }
    if (log.midBossAt < 0 && CountKind(EnemyList, 15) > 0) log.midBossAt = log.frames;
    if (log.midBossAt > 0 && log.midBossGoneAt < 0 && CountKind(EnemyList, 15) == 0) {
      log.midBossGoneAt = log.frames;
    }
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
    if (Pictures) TakePictures(log);
  }
}

RunLog PlayStageFour() {
  RunLog log;
  Log = &log;
  FrameStepObserver = Observe;
  platform_test::SetKey(KeyBindings[KeyReset], false);
  const testsupport::SavedFlow flow;
  // Clearing the stage raises its difficulty's stage-select limit.
  int32_t limits[4];
  for (int d = 0; d < 4; ++d) limits[d] = StageSelectLimit[d];
  // A practice start at stage 4 with power 90.
  testsupport::SetUpPracticeGame(4, 7, 6);
  // Stage 4 does not reseed the generator (stages 1 and 5 do): a practice
  // start takes it as the menu left it. Both runs start from the same one.
  SeedRandom(1);
  RunStageLoop();
  FrameStepObserver = nullptr;
  Log = nullptr;
  log.hashes.push_back(HashGameState());
  for (int key : {KeyReset, KeyShot, KeyUp, KeyDown, KeyRight}) {
    platform_test::SetKey(KeyBindings[key], false);
  }
  EndGame();
  flow.Restore();
  for (int d = 0; d < 4; ++d) StageSelectLimit[d] = limits[d];
  return log;
}

// The frame in which a row of this time fires: a tick every second frame,
// the first frame counting tick 0.
int FrameOf(int time) { return (time * 8 - 640) * 2 + 1; }

// Leaves the renderer drawing and the game shut down however the test ends.
struct ShutDownAfterwards {
  ~ShutDownAfterwards() {
    Pictures = nullptr;
    platform_test::SetRasterize(true);
    ShutDown();
  }
};

}  // namespace

TEST(StageFourRun, WaterShoreMidBossWarningWalkerTallyAndOnToStageFiveTheSameWayTwice) {
  testsupport::GameFolder folder(true);
  const bool withData =
      testsupport::FileExists(std::string(KORVEN_BUILD_DIR) + "/data/boss4.bmp");
  ASSERT_TRUE(testsupport::StartHeadless());
  const ShutDownAfterwards shutDown;
  platform_test::CloseWindowAfterFrames(60000);  // a safety net only

  // The first run draws only the frames it keeps as pictures.
  PictureSet pictures;
  if (withData) Pictures = &pictures;
  platform_test::SetRasterize(!withData);
  const RunLog first = PlayStageFour();
  Pictures = nullptr;
  platform_test::SetRasterize(false);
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
  ASSERT_GT(first.midBossGoneAt, first.midBossAt);
  EXPECT_GT(first.bandThreeRowsWhileMidBoss, 0) << "the level sends band-3 waves while it is up";
  EXPECT_EQ(first.bandThreeSpawnsWhileMidBoss, 0) << "they wait while the mid-boss holds band 3";
  EXPECT_GT(first.bandThreeSpawns, 0) << "and come once it is gone";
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
  if (!withData) GTEST_SKIP() << "the build made no data folder: no pictures";
  for (const char* name : {"craft", "shore", "silo", "midboss", "warning", "walker", "tally"}) {
    EXPECT_TRUE(pictures.wanted[name].saved) << name;
  }
  auto seen = [&pictures](const char* picture, const char* what) {
    return pictures.wanted[picture].seen[what];
  };
  EXPECT_GT(seen("craft", "craft"), 800) << "the craft out of the water";
  EXPECT_GT(seen("craft", "spray"), 30) << "and its spray";
  EXPECT_GT(seen("shore", "water"), 60 * 40 * 3 / 4);
  EXPECT_GT(seen("shore", "land"), 40 * 40 * 3 / 4);
  EXPECT_GT(seen("shore", "windows"), 50) << "the buildings along the shore";
  EXPECT_GT(seen("silo", "silo"), 400) << "the silo that launched (its hatch is open below)";
  EXPECT_GT(seen("silo", "rockets"), 25) << "its rocket rising from below, through its smoke";
  EXPECT_GT(seen("midboss", "midboss"), 3000);
  EXPECT_GT(seen("warning", "transport"), 1000);
  EXPECT_GT(seen("walker", "core"), 3000);
  EXPECT_GT(seen("walker", "shoulder guns"), 150);
  EXPECT_GT(seen("tally", "text"), 1500);
  EXPECT_GT(seen("tally", "black"), 640 * 448 * 8 / 10) << "only the tally is drawn";
}
