// Stage 3 played through headless, in the real stage loop: the deck and its
// crates, the ground units, the mid-boss pair and the jump, the WARNING, the
// land ship and its wreck, the tally and the start of stage 4, with a robot
// that holds its fire button and drifts up and down. The robot is kept from
// harm (invulnerable every frame) so the run always gets through; the same
// run twice must play the same game. Only the frames kept as pictures are
// drawn; each picture is checked for what it is about.
//
// A second run leaves crate debris on the field as the boss dies and follows
// it into stage 4, where the stage objects live on under stage 4's kinds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/loops.h"
#include "core/random.h"
#include "core/spawn.h"
#include "core/startup.h"
#include "core/state_hash.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/test_support.h"

namespace {

// A screen box of a kept picture, around an object's position.
struct Box {
  int x0, y0, x1, y1;
};

Box Around(const GameObject* o, int halfW, int halfH) {
  const int x = o->posX / Px + 320, y = o->posY / Px + 224;
  return {x - halfW, y - halfH, x + halfW, y + halfH};
}

struct Picture {
  std::vector<uint32_t> pixels;
  std::map<std::string, Box> boxes;  // where the objects it is about were drawn
  int beamSegments = 0;              // the turret's heavy beam, as drawn
};

int BeamSegments() {
  int n = 0;
  for (const GameObject* b = EnemyBulletList.head; b; b = b->next) n += b->kind == 32;
  return n;
}

struct RunLog {
  int midBossAt = -1;
  int midBossesSeen = 0;  // most kind-15 enemies on the field at once
  int jumpAt = -1;
  int warningAt = -1;
  int bossAt = -1;
  int bossBeatenAt = -1;
  int32_t bossTimerAtWin = -1;
  int tallyAt = -1;
  int stage4At = -1;
  int frames = 0;
  int32_t scoreAtTally = 0;
  int mostCrates = 0;
  bool tanks = false, carriers = false, rockets = false, drones = false, enemyDrones = false;
  bool beamSeen = false;
  int wreckFrames = 0;  // frames with the body and the cannon in state 4
  int32_t wreckStartX = 0, wreckLastX = 0;
  int32_t scrollBefore800 = -1, scrollTop = 0, scrollAtBoss = 0;
  std::vector<uint64_t> hashes;
  std::map<std::string, int> wanted;  // picture name -> frame to draw and keep
  std::map<std::string, Picture> pictures;

  // The carried debris run.
  bool leaveDebris = false;
  int debrisLeft = 0;                 // crate debris in the list as stage 4 began
  int stage4Frames = 0;
  bool parentsClean = true;           // no stage object names a parent
};

RunLog* Log = nullptr;

int Count(const EntityList& list, int32_t kind) {
  int n = 0;
  for (const GameObject* o = list.head; o; o = o->next) n += o->kind == kind;
  return n;
}

const GameObject* Find(const EntityList& list, int32_t kind) {
  for (const GameObject* o = list.head; o; o = o->next) {
    if (o->kind == kind) return o;
  }
  return nullptr;
}

// The carried-debris run keeps no pictures.
void Want(RunLog& log, const std::string& name, int frame) {
  if (!log.leaveDebris && !log.wanted.count(name)) log.wanted[name] = frame;
}

bool Drawing(const RunLog& log, int frame) {
  for (const auto& [name, f] : log.wanted) {
    if (f == frame) return true;
  }
  return false;
}

// Where the objects of each picture are, taken in the frame it is drawn.
std::map<std::string, Box> BoxesFor(const std::string& name) {
  std::map<std::string, Box> boxes;
  if (name == "midboss_pair") {
    int i = 0;
    for (const GameObject* o = EnemyList.head; o; o = o->next) {
      if (o->kind == 15) boxes["midboss" + std::to_string(i++)] = Around(o, 110, 70);
    }
  } else if (name == "tank_and_carrier") {
    if (const GameObject* t = Find(BigEnemyList, 23)) boxes["tank"] = Around(t, 55, 20);
    if (const GameObject* c = Find(BigEnemyList, 24)) boxes["carrier"] = Around(c, 55, 20);
  } else if (name == "wreck" || name == "landship_beam") {
    if (const GameObject* c = Find(BigEnemyList, 2)) boxes["ship"] = Around(c, 160, 150);
  }
  return boxes;
}

void Observe(FrameStep step) {
  RunLog& log = *Log;
  if (step == StepFrameStart) {
    if (Stage == 4) {
      if (log.stage4At < 0) {
        log.stage4At = log.frames;
        log.debrisLeft = Count(StageObjectList, 22);
      }
      // Stage 4 runs on with what stage 3 left until the check has seen enough of it.
      for (const GameObject* o = StageObjectList.head; o; o = o->next) {
        if (o->parent) log.parentsClean = false;
      }
      ++log.stage4Frames;
      const bool done = !log.leaveDebris || log.stage4Frames > 300;
      platform_test::SetKey(KeyBindings[KeyReset], done);
      platform_test::SetRasterize(log.stage4Frames % 50 == 0);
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
    platform_test::SetRasterize(Drawing(log, log.frames));
    return;
  }
  if (step == StepManagers) {
    const int midBosses = Count(EnemyList, 15);
    if (log.midBossAt < 0 && midBosses > 0) log.midBossAt = log.frames;
    if (midBosses > log.midBossesSeen) log.midBossesSeen = midBosses;
    if (midBosses == 2) Want(log, "midboss_pair", log.frames + 200);
    if (log.jumpAt < 0 && MidBossOver == 1) log.jumpAt = log.frames;
    const int crates = Count(StageObjectList, 21);
    if (crates > log.mostCrates) log.mostCrates = crates;
    const bool tank = Find(BigEnemyList, 23) != nullptr, carrier = Find(BigEnemyList, 24) != nullptr;
    log.tanks |= tank;
    log.carriers |= carrier;
    log.rockets |= Find(EnemyList, 20) != nullptr;
    log.drones |= Find(BigEnemyList, 25) != nullptr;
    log.enemyDrones |= Find(EnemyList, 22) != nullptr;
    if (tank && carrier) Want(log, "tank_and_carrier", log.frames + 40);
    if (log.bossAt < 0 && Find(BigEnemyList, 1)) {
      log.bossAt = log.frames;
      log.scrollAtBoss = ScrollSpeed;
    }
    if (log.warningAt < 0) {
      for (const Popup* p = PopupList.head; p; p = p->next) {
        if (p->kind == 25) log.warningAt = log.frames;
      }
    }
    if (log.bossBeatenAt < 0 && log.bossAt > 0 && BossStatus <= 0) {
      log.bossBeatenAt = log.frames;
      log.bossTimerAtWin = BossTimer;
    }
    for (const GameObject* b = EnemyBulletList.head; b; b = b->next) {
      if (b->kind == 32) {
        log.beamSeen = true;
        Want(log, "landship_beam", log.frames + 30);
      }
    }
    const GameObject* body = Find(BigEnemyList, 1);
    const GameObject* cannon = Find(BigEnemyList, 2);
    if (body && cannon && body->state == 4 && cannon->state == 4) {
      if (log.wreckFrames == 0) {
        log.wreckStartX = body->posX;
        Want(log, "wreck", log.frames + 60);
      }
      log.wreckLastX = body->posX;
      ++log.wreckFrames;
    }
    // Debris of crates shot as the ship goes down: the boss's death finds it on the deck.
    if (log.leaveDebris && BossCoreHp < 2000 && BossStatus > 0 && log.bossAt > 0) {
      SpawnBigObject(22, &StageObjectList, (100 + 40 * (log.frames % 5)) * Px, 60 * Px, 512);
    }
  }
  if (step == StepEndFrame) {
    if (StageEndCounter == 0 && ScrollDistance < 790) log.scrollBefore800 = ScrollSpeed;
    if (ScrollSpeed > log.scrollTop) log.scrollTop = ScrollSpeed;
    if (log.tallyAt < 0 && StageEndCounter > 200) {
      log.tallyAt = log.frames;
      log.scoreAtTally = Score;
      Want(log, "tally", log.frames + 250);
    }
    if (log.frames % 100 == 0) log.hashes.push_back(HashGameState());
    for (const auto& [name, f] : log.wanted) {
      if (f != log.frames || log.pictures.count(name)) continue;
      log.pictures[name] = {platform_test::LastFramePixels(), BoxesFor(name), BeamSegments()};
      platform_test::SaveLastFramePng(testsupport::ArtifactPath("stage3_run_" + name + ".png"));
    }
  }
}

RunLog PlayStageThree(bool leaveDebris) {
  RunLog log;
  log.leaveDebris = leaveDebris;
  Want(log, "deck", 500);
  Log = &log;
  FrameStepObserver = Observe;
  platform_test::SetKey(KeyBindings[KeyReset], false);
  GameMode = 2;  // stage select: a practice game from stage 3, at full power
  MenuPower = 8;
  MenuShield = 0;
  MenuRank = 0;
  WeaponChoice = {0, 0, 0, 0};
  Difficulty = 1;
  Stage = 3;
  LastStage = 6;
  SeedRandom(1);
  SetUpGame();
  RunStageLoop();
  FrameStepObserver = nullptr;
  Log = nullptr;
  platform_test::SetRasterize(true);
  log.hashes.push_back(HashGameState());
  platform_test::ReleaseAll();
  EndGame();
  return log;
}

// Pixels of exactly this colour (the stand-in pictures fill their shapes
// with their cut's colour) in a box, or in the play field.
int CountColour(const std::vector<uint32_t>& px, uint32_t colour, Box b = {0, 0, 640, 440}) {
  int n = 0;
  for (int y = std::max(0, b.y0); y < std::min(480, b.y1); ++y) {
    for (int x = std::max(0, b.x0); x < std::min(640, b.x1); ++x) n += px[y * 640 + x] == colour;
  }
  return n;
}

int CountWhere(const std::vector<uint32_t>& px, const std::function<bool(uint32_t)>& pred) {
  int n = 0;
  for (int y = 0; y < 440; ++y) {
    for (int x = 0; x < 640; ++x) n += pred(px[y * 640 + x]) ? 1 : 0;
  }
  return n;
}

int CountLit(const std::vector<uint32_t>& px, Box b) {
  int n = 0;
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) n += (px[y * 640 + x] & 0xFFFFFF) != 0;
  }
  return n;
}

constexpr uint32_t CrateColour = 0xB08040;      // a crate of the first picture
constexpr uint32_t MidBossColour = 0xA02828;    // the mid-boss's hull
constexpr uint32_t TankColour = 0xD03020;
constexpr uint32_t CarrierColour = 0xF08020;
constexpr uint32_t ShipColour = 0x8C8C9C;       // the main cannon and its wreck

class StageThreeRun : public ::testing::Test {
 protected:
  // The game's flow, and the practice limit a cleared stage raises.
  testsupport::SavedFlow flow;
  testsupport::KeepGlobals<int32_t> limit{StageSelectLimit[1]};
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartHeadless());
    platform_test::CloseWindowAfterFrames(60000);  // a safety net only
  }
  void TearDown() override {
    ShutDown();
    flow.Restore();
  }

  testsupport::GameFolder folder{true};
};

}  // namespace

TEST_F(StageThreeRun, DeckMidBossPairWarningLandShipWreckTallyAndOnToStageFourTheSameWayTwice) {
  const RunLog first = PlayStageThree(false);
  // The deck fills with crates, the ground units roll, the scroll waits for distance 800.
  EXPECT_GT(first.mostCrates, 40);
  EXPECT_TRUE(first.tanks && first.carriers && first.rockets);
  EXPECT_EQ(first.scrollBefore800, 1024);
  EXPECT_EQ(first.scrollTop, 4096);
  // The pair at times 278 and 280 (ticks 1584 and 1600, frames 3168 and 3200).
  EXPECT_NEAR(first.midBossAt, 3168, 2);
  EXPECT_EQ(first.midBossesSeen, 2);
  ASSERT_GT(first.jumpAt, first.midBossAt);
  EXPECT_LT(first.jumpAt, first.midBossAt + 2800) << "shot down or charged off";
  // After the jump: WARNING at 10185 and the land ship at 10212, 1680 and 2112 frames later.
  EXPECT_NEAR(first.warningAt - first.jumpAt, 1680, 2);
  EXPECT_NEAR(first.bossAt - first.jumpAt, 2112, 2);
  EXPECT_EQ(first.scrollAtBoss, 2048) << "half speed since the WARNING";
  EXPECT_TRUE(first.beamSeen);
  EXPECT_TRUE(first.drones && first.enemyDrones) << "drones launched and braked into enemies";
  ASSERT_GT(first.bossBeatenAt, first.bossAt);
  EXPECT_GT(first.bossTimerAtWin, 0) << "beaten before the time ran out";
  EXPECT_GT(first.wreckFrames, 100);
  EXPECT_LT(first.wreckLastX, first.wreckStartX) << "the wreck drifts with the ground";
  ASSERT_GT(first.tallyAt, first.bossBeatenAt);
  EXPECT_GT(first.scoreAtTally, 0);
  ASSERT_GT(first.stage4At, first.tallyAt) << "stage 4 began";

  // The pictures show what they are about.
  for (const char* name :
       {"deck", "midboss_pair", "tank_and_carrier", "landship_beam", "wreck", "tally"}) {
    ASSERT_TRUE(first.pictures.count(name)) << name;
  }
  EXPECT_GT(CountColour(first.pictures.at("deck").pixels, CrateColour), 3000) << "crates on the deck";
  const Picture& pair = first.pictures.at("midboss_pair");
  ASSERT_EQ(pair.boxes.size(), 2u);
  for (const auto& [name, box] : pair.boxes) {
    EXPECT_GT(CountColour(pair.pixels, MidBossColour, box), 1000) << name;
  }
  const Picture& ground = first.pictures.at("tank_and_carrier");
  ASSERT_EQ(ground.boxes.size(), 2u);
  EXPECT_GT(CountColour(ground.pixels, TankColour, ground.boxes.at("tank")), 300);
  EXPECT_GT(CountColour(ground.pixels, CarrierColour, ground.boxes.at("carrier")), 100);
  const Picture& beam = first.pictures.at("landship_beam");
  ASSERT_EQ(beam.boxes.count("ship"), 1u);
  EXPECT_GT(CountColour(beam.pixels, ShipColour, beam.boxes.at("ship")), 10000) << "the land ship";
  EXPECT_GE(beam.beamSegments, 1) << "its beam";
  auto pink = [](uint32_t p) {
    return (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) < 120 && (p & 0xFF) > 140;
  };
  EXPECT_GT(CountWhere(beam.pixels, pink), 5000) << "the beam's pink rings";
  const Picture& wreck = first.pictures.at("wreck");
  ASSERT_EQ(wreck.boxes.count("ship"), 1u);
  EXPECT_GT(CountColour(wreck.pixels, ShipColour, wreck.boxes.at("ship")), 10000) << "the wreck";
  const std::vector<uint32_t>& tally = first.pictures.at("tally").pixels;
  EXPECT_GT(CountLit(tally, {40, 35, 300, 60}), 300) << "STAGE CLEARED";
  EXPECT_EQ(CountLit(tally, {0, 300, 640, 480}), 0) << "nothing but the tally";

  const RunLog second = PlayStageThree(false);
  EXPECT_EQ(second.frames, first.frames);
  EXPECT_EQ(second.bossBeatenAt, first.bossBeatenAt);
  ASSERT_EQ(second.hashes.size(), first.hashes.size());
  for (size_t i = 0; i < first.hashes.size(); ++i) {
    ASSERT_EQ(second.hashes[i], first.hashes[i]) << "state hash " << i << " (frame "
                                                 << (i + 1) * 100 << ")";
  }
}

// The stage objects are emptied only when the game ends: crate debris still
// falling as the land ship dies is made to die with it, stays, and is walked
// and drawn in stage 4 under that stage's kinds, naming no parent; the
// game's end empties the list.
TEST_F(StageThreeRun, CrateDebrisLeftAtTheBossDeathCarriesIntoStageFourSafely) {
  const RunLog run = PlayStageThree(true);
  ASSERT_GT(run.stage4At, 0) << "stage 4 began";
  EXPECT_GT(run.debrisLeft, 0) << "debris carried over";
  EXPECT_GT(run.stage4Frames, 300);
  EXPECT_TRUE(run.parentsClean);
  EXPECT_EQ(StageObjectList.head, nullptr) << "emptied at the game's end";
}
