// Enemy bullets against every stage, on the generated pictures: each bullet
// picture has a dark edge round a bright core, no stage's ground takes the
// cores' colours over a large area, and the robot never wears them. A frame
// of every stage with bullets in flight is kept in build/test-artifacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/loops.h"
#include "core/spawn.h"
#include "core/sprite_layout.h"
#include "core/startup.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "tests/test_support.h"

namespace {

using T = SpriteTableId;

// Two colours closer than this (straight-line distance in RGB) look the same
// to a player at a glance.
constexpr int SameLook = 40;

int Distance(uint32_t a, uint32_t b) {
  const int dr = static_cast<int>((a >> 16) & 255) - static_cast<int>((b >> 16) & 255);
  const int dg = static_cast<int>((a >> 8) & 255) - static_cast<int>((b >> 8) & 255);
  const int db = static_cast<int>(a & 255) - static_cast<int>(b & 255);
  int d = 0;
  while ((d + 1) * (d + 1) <= dr * dr + dg * dg + db * db) ++d;
  return d;
}
int Brightest(uint32_t p) { return std::max({(p >> 16) & 255, (p >> 8) & 255, p & 255}); }
bool DarkEdge(uint32_t p) { return Brightest(p) <= 90; }
bool BrightCore(uint32_t p) { return Brightest(p) >= 160; }

// A cut's pixels as the generator wrote them.
struct Picture {
  const SpriteCut* cut;
  std::vector<uint32_t> px;  // w x h, 0xFF00FF transparent
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * cut->w + x]; }
  bool Clear(int x, int y) const {
    return x < 0 || y < 0 || x >= cut->w || y >= cut->h || At(x, y) == 0xFF00FF;
  }
  // An opaque pixel next to a transparent one or on the cell's edge.
  bool Edge(int x, int y) const {
    return !Clear(x, y) && (Clear(x - 1, y) || Clear(x + 1, y) || Clear(x, y - 1) || Clear(x, y + 1));
  }
};

std::vector<Picture> PicturesOf(std::initializer_list<T> tables) {
  std::vector<Picture> out;
  std::map<int, testsupport::Bmp> sheets;
  for (const SpriteCut& c : SpriteCuts()) {
    if (std::find(tables.begin(), tables.end(), c.table) == tables.end()) continue;
    testsupport::Bmp& sheet = sheets[c.sheet];
    if (sheet.pixels.empty()) {
      EXPECT_TRUE(testsupport::ReadBmp(std::string(KORVEN_BUILD_DIR) + "/" + SpriteSheets()[c.sheet].file, sheet));
    }
    if (sheet.pixels.empty()) continue;
    Picture p{&c, {}};
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) p.px.push_back(sheet.At(c.x + x, c.y + y));
    out.push_back(std::move(p));
  }
  return out;
}

// Every colour of a bullet's bright core, over all bullet pictures.
const std::vector<uint32_t>& CoreColours() {
  static const std::vector<uint32_t> colours = [] {
    std::set<uint32_t> set;
    for (const Picture& p : PicturesOf({T::EnemyBullet}))
      for (int y = 0; y < p.cut->h; ++y)
        for (int x = 0; x < p.cut->w; ++x)
          if (!p.Clear(x, y) && !p.Edge(x, y) && BrightCore(p.At(x, y))) set.insert(p.At(x, y));
    return std::vector<uint32_t>(set.begin(), set.end());
  }();
  return colours;
}

// The core colour nearest to a colour, and how near.
std::pair<uint32_t, int> NearestCore(uint32_t colour) {
  std::pair<uint32_t, int> best{0, 1 << 20};
  for (uint32_t c : CoreColours()) {
    const int d = Distance(colour, c);
    if (d < best.second) best = {c, d};
  }
  return best;
}

bool HaveData() { return testsupport::FileExists(std::string(KORVEN_BUILD_DIR) + "/data/tama_02.bmp"); }

}  // namespace

TEST(BulletLook, EveryBulletPictureHasADarkEdgeRoundABrightCore) {
  if (!HaveData()) GTEST_SKIP() << "the build made no data folder";
  const std::vector<Picture> bullets = PicturesOf({T::EnemyBullet});
  ASSERT_GT(bullets.size(), 300u);
  for (const Picture& p : bullets) {
    SCOPED_TRACE("bullet entry " + std::to_string(p.cut->index) + " of stage " + std::to_string(p.cut->stage));
    int lightEdges = 0, core = 0;
    for (int y = 0; y < p.cut->h; ++y)
      for (int x = 0; x < p.cut->w; ++x) {
        if (p.Edge(x, y)) lightEdges += !DarkEdge(p.At(x, y));
        else if (!p.Clear(x, y)) core += BrightCore(p.At(x, y));
      }
    EXPECT_EQ(lightEdges, 0) << "the edge is dark all round";
    EXPECT_GT(core, 0) << "inside it, a bright core";
  }
  EXPECT_GE(CoreColours().size(), 6u);
}

TEST(BulletLook, TheRobotNeverWearsABulletColour) {
  if (!HaveData()) GTEST_SKIP() << "the build made no data folder";
  int pixels = 0;
  for (const Picture& p : PicturesOf({T::PlayerBody, T::GunArm, T::Charge})) {
    for (uint32_t colour : p.px) {
      if (colour == 0xFF00FF) continue;
      ++pixels;
      const auto [core, d] = NearestCore(colour);
      ASSERT_GE(d, SameLook) << std::hex << "robot colour " << colour << " looks like bullet colour " << core;
    }
  }
  EXPECT_GT(pixels, 9 * 2000);
}

namespace {

std::function<void(FrameStep)>* Hook = nullptr;
void Observe(FrameStep step) {
  if (Hook) (*Hook)(step);
}

// The object lists a stage frame draws over its ground.
struct Hidden {
  EntityList* lists[7] = {&BigEnemyList, &StageObjectList, &EnemyList, &EnemyBulletList,
                          &DebrisList,   &ItemList,        &FlashList};
  GameObject* heads[7] = {};
  GameObject* tails[7] = {};
  Popup* popupHead = nullptr;
  Popup* popupTail = nullptr;
  int32_t invulnerable = 0;
  void Hide() {
    for (int i = 0; i < 7; ++i) {
      heads[i] = lists[i]->head;
      tails[i] = lists[i]->tail;
      lists[i]->head = lists[i]->tail = nullptr;
    }
    popupHead = PopupList.head;
    popupTail = PopupList.tail;
    PopupList.head = PopupList.tail = nullptr;
    invulnerable = InvulnerableTimer;
    InvulnerableTimer = 210;  // the robot is not drawn
  }
  void Show() {
    for (int i = 0; i < 7; ++i) {
      lists[i]->head = heads[i];
      lists[i]->tail = tails[i];
    }
    PopupList.head = popupHead;
    PopupList.tail = popupTail;
    InvulnerableTimer = invulnerable;
  }
};

class StageGround : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!HaveData()) GTEST_SKIP() << "the build made no data folder";
    ASSERT_TRUE(testsupport::StartHeadless());
    FrameStepObserver = Observe;
  }
  void TearDown() override {
    FrameStepObserver = nullptr;
    Hook = nullptr;
    platform_test::SetRasterize(true);
    platform_test::ReleaseAll();
    ShutDown();
    flow.Restore();
  }
  testsupport::SavedFlow flow;
  testsupport::GameFolder folder{true};
};

}  // namespace

// The stage played in stage select by a robot that never moves nor fires and
// is never hurt. Every 300 frames the ground alone (the layers and the
// scenery, every object list hidden) is drawn and measured; the first frame
// with five bullets or more spread over the field is kept as it is drawn.
TEST_P(StageGround, NoLargeAreaOfTheGroundLooksLikeABulletCore) {
  const int stage = GetParam();
  constexpr int FieldTop = 24, FieldBottom = 440;  // under the score, above the status panel
  constexpr int Area = 640 * (FieldBottom - FieldTop);
  int frame = 0, measured = 0, worstArea = 0, bulletsFrame = -1;
  uint32_t worstColour = 0, worstCore = 0;
  int worstFrame = 0, nearestDistance = 1 << 20;
  Hidden hidden;
  bool hiding = false, keeping = false, savingGround = false;
  std::vector<uint32_t> kept;
  struct Shown {
    int x, y;
  };
  std::vector<Shown> shownBullets;
  platform_test::SetRasterize(false);
  std::function<void(FrameStep)> hook = [&](FrameStep step) {
    if (step == StepFrameStart) {
      ++frame;
      InvulnerableTimer = 2;
      Player.hitPoints = 3;
      if (frame > 6000 || Stage != stage) platform_test::SetKey(KeyBindings[KeyReset], true);
      // A stage whose enemies have not fired enough by now gets a spread of
      // the common bullets in its three colours, flying left.
      if (frame == 3000 && bulletsFrame < 0)
        for (int i = 0; i < 9; ++i)
          SpawnBullet(&Player, &EnemyBulletList, 250 * Px, (-160 + 40 * i) * Px, 500, 512, 1 + 10 * (i % 3), 0, 0);
    }
    if (step == StepTimers && Stage == stage && frame >= 300) {
      // Bullets on the field, and how far they spread (a burst still at its
      // muzzle shows little of them).
      int onField = 0, left = 640, right = 0, top = 480, bottom = 0;
      for (const GameObject* b = EnemyBulletList.head; b; b = b->next) {
        const int x = (b->posX + 320 * Px) / Px, y = (b->posY + 224 * Px) / Px;
        if (b->state == 0 || b->animFrame >= 8 || b->itemDrop > 0 || x <= 8 || x >= 632 || y <= FieldTop + 8 ||
            y >= FieldBottom - 8)
          continue;
        ++onField;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
      const bool spread = onField >= 5 && (right - left) + (bottom - top) >= 250;
      if (frame % 300 == 0) {
        hidden.Hide();
        hiding = true;
        platform_test::SetRasterize(true);
        ClearDrawScreen();
      } else if (bulletsFrame < 0 && spread) {
        keeping = true;
        bulletsFrame = frame;
        for (const GameObject* b = EnemyBulletList.head; b; b = b->next) {
          const int x = (b->posX + 320 * Px) / Px, y = (b->posY + 224 * Px) / Px;
          if (b->state != 0 && b->animFrame < 8 && x > 8 && x < 632 && y > FieldTop + 8 && y < FieldBottom - 8)
            shownBullets.push_back({x, y});
        }
        InvulnerableTimer = 0;  // the robot shows in the kept frame
        platform_test::SetRasterize(true);
        ClearDrawScreen();
      }
    }
    if (step == StepDrawStage && hiding) {
      const std::vector<uint32_t> px = platform_test::DrawScreenPixels();
      hidden.Show();
      hiding = false;
      std::map<uint32_t, int> counts;
      for (int y = FieldTop; y < FieldBottom; ++y)
        for (int x = 0; x < 640; ++x) ++counts[px[static_cast<size_t>(y) * 640 + x] & 0xFFFFFF];
      ++measured;
      for (const auto& [colour, n] : counts) {
        const auto [core, d] = NearestCore(colour);
        if (n * 100 > Area && d < nearestDistance) {
          nearestDistance = d;
          worstColour = colour;
          worstCore = core;
          worstArea = n;
          worstFrame = frame;
        }
      }
      savingGround = measured == 8;
      if (!savingGround) platform_test::SetRasterize(false);
    }
    if (step == StepEndFrame && savingGround) {
      savingGround = false;
      platform_test::SaveLastFramePng(testsupport::ArtifactPath("stage" + std::to_string(stage) + "_ground.png"));
      platform_test::SetRasterize(false);
    }
    if (step == StepEndFrame && keeping) {
      keeping = false;
      kept = platform_test::LastFramePixels();
      platform_test::SaveLastFramePng(testsupport::ArtifactPath("stage" + std::to_string(stage) + "_bullets.png"));
      platform_test::SetRasterize(false);
    }
  };
  Hook = &hook;
  testsupport::SetUpPracticeGame(stage, 7, 1);
  RunStageLoop();
  EndGame();
  Hook = nullptr;

  EXPECT_GE(measured, 10) << "frames of the ground measured";
  std::printf("stage %d: nearest large ground colour %06X (%d px, frame %d) is %d from core %06X; bullets kept at frame %d\n",
              stage, worstColour, worstArea, worstFrame, nearestDistance, worstCore, bulletsFrame);
  EXPECT_GE(nearestDistance, SameLook) << std::hex << "ground colour " << worstColour << " over " << std::dec
                                       << worstArea << " px at frame " << worstFrame << " looks like bullet colour "
                                       << std::hex << worstCore;
  // The kept frame: nearly every bullet shows its core at its centre.
  ASSERT_GE(bulletsFrame, 0) << "bullets flew";
  ASSERT_EQ(kept.size(), 640u * 480u);
  int showing = 0;
  for (const Shown& b : shownBullets) {
    bool core = false;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) core |= NearestCore(kept[static_cast<size_t>(b.y + dy) * 640 + b.x + dx]).second < 8;
    showing += core;
  }
  EXPECT_GE(showing * 10, static_cast<int>(shownBullets.size()) * 8) << showing << " of " << shownBullets.size();
}

INSTANTIATE_TEST_SUITE_P(EveryStage, StageGround, ::testing::Range(1, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Stage" + std::to_string(info.param);
                         });
