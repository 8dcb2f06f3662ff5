// Stage bullet families in flight, in pictures: headless frames of the real
// game with the generated pictures, kept as PNG files in build/test-artifacts.
// Each scene is played twice from the same start, once with the bullets and
// once without: the bullets must show where they are, and nothing else may
// differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/loops.h"
#include "core/random.h"
#include "core/spawn.h"
#include "core/startup.h"
#include "platform/PlatformTest.h"
#include "tests/test_support.h"

namespace {

constexpr int SpawnFrame = 200;

// Where a bullet's picture may show, in screen pixels.
struct Spot {
  int32_t kind;
  int x, y, halfW, halfH;
};

struct Picture {
  std::vector<uint32_t> pixels;
  std::vector<Spot> spots;  // every bullet on the saved frame
};

struct Scene {
  int stage;
  std::function<void()> spawn;  // at the start of SpawnFrame
  int framesAfter;              // the saved frame, counted from SpawnFrame
};

std::function<void(FrameStep)>* Hook = nullptr;
void Observe(FrameStep step) {
  if (Hook) (*Hook)(step);
}

int ScreenX(int32_t x) { return (x + 320 * Px) / Px; }
int ScreenY(int32_t y) { return (y + 224 * Px) / Px; }

// An object for attached bullets to ride on: no behaviour, it keeps its place.
GameObject* Mount(int32_t xPx, int32_t yPx) {
  auto* o = new GameObject;
  ResetGameObject(o);
  o->state = 2;
  o->posX = xPx * Px;
  o->posY = yPx * Px;
  o->angle = 512;
  o->work1 = 1;  // "firing", for the stage-2 laser line
  BigEnemyList.Append(o);
  return o;
}

class BulletPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::FileExists(std::string(KORVEN_BUILD_DIR) + "/data/jiki.bmp"))
      GTEST_SKIP() << "the build made no data folder";
    ASSERT_TRUE(testsupport::StartHeadless());
    platform_test::SetRasterize(true);  // whatever an earlier test left
    FrameStepObserver = Observe;
  }
  void TearDown() override {
    FrameStepObserver = nullptr;
    Hook = nullptr;
    platform_test::ReleaseAll();
    ShutDown();
  }

  // Plays the scene's stage in stage select, the robot idle and unharmed;
  // with the bullets spawned or not, the same mounts either way.
  Picture Play(const Scene& scene, bool withBullets, const std::vector<std::pair<int, int>>& mounts,
               const std::string& artifact) {
    Picture picture;
    int frame = 0;
    std::vector<GameObject*> mounted;
    std::function<void(FrameStep)> hook = [&](FrameStep step) {
      if (step == StepFrameStart) {
        ++frame;
        InvulnerableTimer = 2;  // nobody is hurt in a picture (no blink either)
        if (frame == SpawnFrame) {
          mounted.clear();
          for (const auto& [x, y] : mounts) mounted.push_back(Mount(x, y));
          Mounts = &mounted;
          if (withBullets) scene.spawn();
        }
        if (frame > SpawnFrame + scene.framesAfter)
          platform_test::SetKey(KeyBindings[KeyReset], true);
      }
      if (step == StepDrawStage && frame == SpawnFrame + scene.framesAfter) {
        for (const GameObject* b = EnemyBulletList.head; b; b = b->next) {
          const int scale = std::max(100, b->work6);
          const bool line = b->hitHalfWidth[0] >= 10000;  // the stage-2 laser line's picture
          picture.spots.push_back({b->kind, ScreenX(b->posX), ScreenY(b->posY),
                                   line ? 210 : 48 * scale / 100, line ? 12 : 48 * scale / 100});
          if (b->itemDrop > 0)  // a muzzle flash at the spawn point
            picture.spots.push_back({-1, ScreenX(b->anchorX), ScreenY(b->anchorY), 40, 40});
        }
      }
      if (step == StepEndFrame && frame == SpawnFrame + scene.framesAfter) {
        picture.pixels = platform_test::LastFramePixels();
        if (!artifact.empty()) {
          EXPECT_TRUE(platform_test::SaveLastFramePng(testsupport::ArtifactPath(artifact)));
        }
      }
    };
    Hook = &hook;
    testsupport::SetUpPracticeGame(scene.stage, 7, 1);
    // Only stages 1 and 5 reseed: both plays of a scene start alike.
    SeedRandom(1);
    RunStageLoop();
    EndGame();
    Hook = nullptr;
    Mounts = nullptr;
    platform_test::ReleaseAll();
    return picture;
  }

  // Plays the scene with and without its bullets and checks the difference:
  // none outside the bullets' spots, and a visible bullet at each spot of a
  // kind that draws.
  std::vector<bool> Differences(const Scene& scene, const std::string& artifact,
                                const std::vector<std::pair<int, int>>& mounts = {}) {
    const Picture with = Play(scene, true, mounts, artifact);
    const Picture without = Play(scene, false, mounts, "");
    spots = with.spots;
    std::vector<bool> changed(640 * 480, false);
    EXPECT_EQ(with.pixels.size(), without.pixels.size());
    if (with.pixels.size() != 640u * 480u || without.pixels.size() != with.pixels.size())
      return changed;
    int outside = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const size_t i = static_cast<size_t>(y) * 640 + x;
        if (with.pixels[i] == without.pixels[i]) continue;
        changed[i] = true;
        bool inSpot = false;
        for (const Spot& s : spots)
          inSpot |= std::abs(x - s.x) <= s.halfW && std::abs(y - s.y) <= s.halfH;
        outside += !inSpot;
      }
    }
    EXPECT_EQ(outside, 0) << "pixels changed away from every bullet";
    return changed;
  }

  // Changed pixels around a spot (within r px).
  static int ChangedNear(const std::vector<bool>& changed, int cx, int cy, int rx, int ry) {
    int n = 0;
    for (int y = std::max(0, cy - ry); y <= std::min(479, cy + ry); ++y)
      for (int x = std::max(0, cx - rx); x <= std::min(639, cx + rx); ++x)
        n += changed[static_cast<size_t>(y) * 640 + x];
    return n;
  }

  // Spots of a kind inside the play field (the status panel covers the rest).
  std::vector<Spot> OnField(int32_t kind) const {
    std::vector<Spot> out;
    for (const Spot& s : spots)
      if (s.kind == kind && s.x >= 8 && s.x < 632 && s.y >= 8 && s.y < 400) out.push_back(s);
    return out;
  }

  static std::vector<GameObject*>* Mounts;
  std::vector<Spot> spots;
  testsupport::GameFolder folder{true};
};
std::vector<GameObject*>* BulletPictures::Mounts = nullptr;

}  // namespace

TEST_F(BulletPictures, StageTwoLaserLineEnergyBallAndSpiral) {
  const Scene scene{2, [] {
                      GameObject* gun = (*Mounts)[0];
                      GameObject* pod = (*Mounts)[1];
                      SpawnAttachedBullet(&Player, &EnemyBulletList, -30 * Px, 0, 0, 512, 32, 1, 0,
                                          gun);
                      SpawnAttachedBullet(&Player, &EnemyBulletList, -50 * Px, 0, 2000, 512, 31,
                                          1, 0, pod);
                      for (int32_t a : {448, 576})
                        SpawnBullet(&Player, &EnemyBulletList, 150 * Px, 0, 900, a, 37, 0, 0);
                    },
                    120};
  const std::vector<bool> changed =
      Differences(scene, "bullets_stage2_line_ball_spiral.png", {{250, -120}, {250, 120}});
  // The laser line, firing from frame 99 of its life, drawn 400 px long.
  const std::vector<Spot> line = OnField(32);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_GT(ChangedNear(changed, line[0].x, line[0].y, 200, 6), 300 * 4) << "a long bright line";
  // The energy ball, grown to 150 % at its pod and let go: flying left.
  const std::vector<Spot> ball = OnField(31);
  ASSERT_EQ(ball.size(), 1u);
  EXPECT_LT(ball[0].x, 320 + 250 - 50 - 100);
  EXPECT_EQ(ball[0].y, 224 + 120);
  EXPECT_GT(ChangedNear(changed, ball[0].x, ball[0].y, 20, 20), 600);
  // Two spirals with their trails.
  EXPECT_EQ(OnField(37).size(), 2u);
  EXPECT_GE(OnField(38).size(), 8u);
  for (const Spot& s : OnField(37)) EXPECT_GT(ChangedNear(changed, s.x, s.y, 8, 8), 20);
}

TEST_F(BulletPictures, StageThreeRingsAndHomingShots) {
  const Scene scene{3, [] {
                      for (int i = 0; i < 3; ++i)
                        SpawnBullet(&Player, &EnemyBulletList, 300 * Px, (-80 + 80 * i) * Px,
                                    800, 512, 34 + i % 2, 0, 0);
                      SpawnBullet(&Player, &EnemyBulletList, 60 * Px, 150 * Px, 800, 768, 36, 0, 0);
                    },
                    75};
  const std::vector<bool> changed = Differences(scene, "bullets_stage3_rings.png");
  // The shells have stopped and burst into rings of eight: two of kind 3, one
  // of braking kind 14; the rising shell stopped high, its ring of homing shots
  // slowing.
  EXPECT_EQ(OnField(3).size(), 16u);
  EXPECT_EQ(OnField(14).size(), 8u);
  EXPECT_EQ(std::count_if(spots.begin(), spots.end(), [](const Spot& s) { return s.kind == 37; }),
            8);
  EXPECT_GE(OnField(37).size(), 5u) << "the top of its ring may reach above the field";
  int visible = 0, rings = 0;
  for (int32_t kind : {3, 14, 37}) {
    for (const Spot& s : OnField(kind)) {
      visible += ChangedNear(changed, s.x, s.y, 6, 6) > 10;
      ++rings;
    }
  }
  EXPECT_GE(visible, rings - 2) << "nearly every ring bullet shows";
}

TEST_F(BulletPictures, StageFourBallsWithTheirWindingPairs) {
  const Scene scene{4, [] {
                      for (int i = 0; i < 2; ++i)
                        SpawnBullet(&Player, &EnemyBulletList, 300 * Px, (-80 + 160 * i) * Px,
                                    1200, 512, 35, 0, 0);
                      SpawnBullet(&Player, &EnemyBulletList, 200 * Px, 0, 800, 512, 30, 0, 0);
                    },
                    60};
  const std::vector<bool> changed = Differences(scene, "bullets_stage4_waves_crosses.png");
  ASSERT_EQ(OnField(35).size(), 2u);
  for (const Spot& s : OnField(35)) EXPECT_GT(ChangedNear(changed, s.x, s.y, 20, 20), 400);
  EXPECT_EQ(OnField(36).size(), 2u);
  EXPECT_EQ(OnField(37).size(), 2u);
  EXPECT_GE(OnField(38).size(), 2u) << "their short trails";
  EXPECT_GE(OnField(2).size(), 20u) << "the crosses of the stopped shell";
}

TEST_F(BulletPictures, StageSevenStreamAndFadingOrbs) {
  const Scene scene{7, [] {
                      SpawnBullet(&Player, &EnemyBulletList, 280 * Px, -60 * Px, 600, 512, 31, 0, 0);
                      SpawnBullet(&Player, &EnemyBulletList, 250 * Px, 100 * Px, 1200, 520, 36, 0, 0);
                      SpawnBullet(&Player, &EnemyBulletList, 250 * Px, -160 * Px, 800, 512, 30, 0, 0);
                    },
                    45};
  const std::vector<bool> changed = Differences(scene, "bullets_stage7_stream_orbs.png");
  ASSERT_EQ(OnField(31).size(), 1u);
  EXPECT_EQ(OnField(32).size(), 46u) << "a stream piece in each of its 46 updates";
  const Spot ball = OnField(31)[0];
  EXPECT_GT(ChangedNear(changed, ball.x, ball.y, 20, 20), 600);
  // The oldest pieces, faster and faster from rest, have run out ahead of the ball.
  EXPECT_GT(ChangedNear(changed, ball.x - 45, ball.y, 15, 10), 50);
  for (int32_t kind : {30, 36}) {
    ASSERT_EQ(OnField(kind).size(), 1u) << kind;
    const Spot s = OnField(kind)[0];
    EXPECT_GT(ChangedNear(changed, s.x, s.y, 16, 16), 200) << kind;
  }
}
