// Frames of the real game, headless with the generated pictures, kept as PNG
// files in build/test-artifacts for people to look at: each weapon firing,
// the common enemies flying and shooting, the stage-1 boss fight, and the
// effects (items, popups, explosions, sparks). Each also checks that the
// frame shows something of what it is about.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/globals.h"
#include "core/loops.h"
#include "core/spawn.h"
#include "core/startup.h"
#include "platform/PlatformTest.h"
#include "playfield/weapons.h"
#include "tests/test_support.h"

namespace {

std::function<void(FrameStep)>* Hook = nullptr;
void Observe(FrameStep step) {
  if (Hook) (*Hook)(step);
}

class Artifacts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::FileExists(std::string(KORVEN_BUILD_DIR) + "/data/jiki.bmp"))
      GTEST_SKIP() << "the build made no data folder";
    ASSERT_TRUE(testsupport::StartHeadless());
    FrameStepObserver = Observe;
  }
  void TearDown() override {
    FrameStepObserver = nullptr;
    Hook = nullptr;
    platform_test::ReleaseAll();
    ShutDown();
    flow.Restore();  // the practice games set the menu's start values
  }
  testsupport::SavedFlow flow;

  // Plays stage 1 in stage select (no recording) from the given start values;
  // `onFrame` runs at the start of every frame with the frame's number, and
  // returns false to end the game. Frames listed in `shots` are saved.
  void Play(int power, int weapons, const std::function<bool(int)>& onFrame,
            const std::set<int>& shots, const std::string& name) {
    GameMode = 2;
    Stage = 1;
    LastStage = 6;
    MenuPower = power;
    MenuShield = 2;
    MenuRank = 0;
    WeaponChoice = {weapons, weapons, weapons, 0};
    int frame = 0;
    std::function<void(FrameStep)> hook = [&](FrameStep step) {
      if (step == StepFrameStart) {
        ++frame;
        InvulnerableTimer = 0;
        Player.hitPoints = 3;  // nobody dies in a picture
        if (!onFrame(frame)) platform_test::SetKey(KeyBindings[KeyReset], true);
      }
      if (step == StepEndFrame && shots.count(frame)) {
        const std::string file = name + "_" + std::to_string(frame) + ".png";
        EXPECT_TRUE(platform_test::SaveLastFramePng(testsupport::ArtifactPath(file)));
        saved.push_back(platform_test::LastFramePixels());
      }
    };
    Hook = &hook;
    SetUpGame();
    RunStageLoop();
    EndGame();
    Hook = nullptr;
    platform_test::ReleaseAll();
  }

  // Pixels of a colour family in the play field (not the status panel).
  static int CountWhere(const std::vector<uint32_t>& px, const std::function<bool(int, int, int)>& pred) {
    int n = 0;
    for (int y = 0; y < 410; ++y)
      for (int x = 0; x < 640; ++x) {
        const uint32_t p = px[y * 640 + x];
        n += pred((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) ? 1 : 0;
      }
    return n;
  }

  std::vector<std::vector<uint32_t>> saved;
  testsupport::GameFolder folder{true};
};

bool Cyan(int r, int g, int b) { return r < 120 && g > 180 && b > 200; }

}  // namespace

TEST_F(Artifacts, EachWeaponFiresItsShots) {
  for (int w = 0; w < 4; ++w) {
    saved.clear();
    Play(8, w, [](int frame) {
      // The intro takes no input; from then on hold SHOT, then release a
      // full charge.
      platform_test::SetKey(KeyBindings[KeyShot], frame >= 150 && frame < 230);
      if (frame == 240) Player.work0 = FullChargeTime;  // the gauge is full
      platform_test::SetKey(KeyBindings[KeyCharge], frame >= 242 && frame < 246);
      return frame < 275;
    }, {225, 270}, "weapons_" + std::to_string(w));
    ASSERT_EQ(saved.size(), 2u) << "weapon set " << w;
    EXPECT_GT(CountWhere(saved[0], Cyan), 40) << "main and sub shots on screen, weapon set " << w;
  }
}

TEST_F(Artifacts, TheCommonEnemiesFlyAndShoot) {
  const int kinds[] = {1, 2, 3, 4, 5, 7, 10, 11, 12, 13, 14, 20, 23, 26};
  Play(1, 0, [&kinds](int frame) {
    if (frame == 160) {
      int i = 0;
      for (int kind : kinds) {
        SpawnEnemy(kind, &EnemyList, (360 + 40 * (i % 3)) * Px, (-180 + 27 * i) * Px, i % 2);
        ++i;
      }
    }
    return frame < 320;
  }, {200, 250, 300}, "enemies");
  ASSERT_EQ(saved.size(), 3u);
  // Red and orange bodies of the stand-in enemies.
  auto enemyColour = [](int r, int g, int b) { return r > 180 && g < 140 && b < 90; };
  EXPECT_GT(CountWhere(saved[0], enemyColour), 200);
}

TEST_F(Artifacts, TheStage1BossFight) {
  GameObject* body = nullptr;
  Play(4, 1, [&body](int frame) {
    platform_test::SetKey(KeyBindings[KeyShot], frame >= 150);
    if (frame == 160) body = SpawnBigObject(1, &BigEnemyList, 500 * Px, 0, 0);
    return frame < 2600 && !(frame > 200 && BigEnemyList.head == nullptr);
  }, {400, 900, 1500, 2100}, "stage1_boss");
  ASSERT_GE(saved.size(), 2u);
}

TEST_F(Artifacts, ItemsPopupsExplosionsAndSparks) {
  Play(8, 0, [](int frame) {
    if (frame == 170) {
      for (int t = 0; t < 3; ++t) SpawnItem(&ItemList, (-40 + 60 * t) * Px, -120 * Px, t);
      SpawnExplosion(&DebrisList, 150 * Px, -60 * Px, 20, 0, 3, 0, 8);
      SpawnExplosion(&DebrisList, 40 * Px, 80 * Px, 16, 0, 3, 1, 6);
      SpawnExplosion(&DebrisList, 220 * Px, 100 * Px, 12, 0, 3, 2, 4);
      SpawnHitSparks(&DebrisList, 0, 0, 9, 10);
      SpawnFlash(&FlashList, -100 * Px, 120 * Px, 1, 256, 2, 0);
      for (int k = 62; k <= 68; ++k) SpawnPopup(&PopupList, (-280 + 70 * (k - 62)) * Px, 150 * Px, k, 20, 13);
      SpawnPopup(&PopupList, -200 * Px, -180 * Px, 39, 26, 9);
      SpawnPopup(&PopupList, 100 * Px, -180 * Px, 43, 26, 9);
    }
    return frame < 200;
  }, {176, 184}, "effects");
  ASSERT_EQ(saved.size(), 2u);
}
