// Popups and flashes: lifetimes, picture cycles, the boss cue of the WARNING
// banner, multiplier popups, exhaust sparks and shock rings.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/rules.h"
#include "core/spawn.h"

namespace {

class Popups : public ::testing::Test {
 protected:
  // PopupList is a global shared with other tests, so it is emptied both before and after each
  // one.
  void SetUp() override {
    PopupList.FreeAll();
    PlayFieldHalfWidth = 320;
    PlayFieldHalfHeight = 224;
    manager.Init(&PopupList);
  }
  void TearDown() override { PopupList.FreeAll(); }

  int Count() const {
    int n = 0;
    for (Popup* p = PopupList.head; p; p = p->next) ++n;
    return n;
  }

  PopupManager manager{};
};

TEST_F(Popups, EachKindLivesForItsLifetime) {
  struct Case {
    int32_t kind, lifetime;
  };
  const std::vector<Case> cases = {{2, 60},   {3, 60},   {25, 240}, {30, 240}, {39, 200},
                                   {40, 200}, {43, 200}, {44, 200}, {41, 60},  {45, 100},
                                   {49, 100}, {62, 100}, {63, 100}, {68, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    PopupList.FreeAll();
    SpawnPopup(&PopupList, 0, 0, c.kind, 0, 0);
    // After as many updates as the lifetime, the popup's age equals it and the popup is still
    // there. Kind 2, for example, is present after 60 updates and gone after 61.
    for (int i = 0; i < c.lifetime; ++i) manager.Update();
    EXPECT_EQ(Count(), 1) << "still drawn after its last frame's update";
    manager.Update();
    EXPECT_EQ(Count(), 0) << "removed in the update its age passes the lifetime";
  }
}

// The picture is 25 plus half the age, wrapping after ten pictures. Age 1 gives 25, ages 2 and 3
// give 26, ages 18 and 19 give 34, and age 20 is back at 25. The first picture therefore shows for
// one update in the first round and for two later.
TEST_F(Popups, TheWarningBannerCyclesItsPicturesAndRises) {
  Popup* banner = SpawnPopup(&PopupList, 0, 100 * Px, 25, 0, 0);
  std::vector<int32_t> kinds;
  for (int i = 0; i < 24; ++i) {
    manager.Update();
    kinds.push_back(banner->kind);
  }
  const std::vector<int32_t> expected = {25, 26, 26, 27, 27, 28, 28, 29, 29, 30, 30, 31,
                                         31, 32, 32, 33, 33, 34, 34, 25, 25, 26, 26, 27};
  EXPECT_EQ(kinds, expected);
  // This makes 240 updates in all. At half a pixel each the banner rises 120 px, from 100 to -20.
  for (int i = 24; i < 240; ++i) manager.Update();
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(banner->posY, (100 - 120) * Px) << "half a pixel per frame";
  manager.Update();
  EXPECT_EQ(Count(), 0);
}

TEST_F(Popups, TheShieldMaximumTextAlternatesEveryFourFrames) {
  Popup* text = SpawnPopup(&PopupList, 0, 0, 2, 0, 0);
  std::vector<int32_t> kinds;
  for (int i = 0; i < 12; ++i) {
    manager.Update();
    kinds.push_back(text->kind);
  }
  // The text changes when the age reaches a multiple of 4. Ages 1 to 3 show 2, ages 4 to 7 show 3,
  // and ages 8 to 11 show 2 again, so the first run is one update shorter.
  EXPECT_EQ(kinds, (std::vector<int32_t>{2, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2, 3}));
}

TEST_F(Popups, ADrawnWarningBannerCuesTheBossMusicInStagesOneToSix) {
  Popup banner{};
  for (int32_t stage = 1; stage <= 7; ++stage) {
    // 24 and 35 lie just outside the banner's pictures, 25 and 34 are the first and last of them.
    for (int32_t kind : {24, 25, 29, 34, 35, 39, 62}) {
      SCOPED_TRACE(testing::Message() << "stage " << stage << " kind " << kind);
      Stage = stage;
      BossMusicCue = 0;
      banner.kind = kind;
      // The cue depends only on the popup's kind and on Stage, so a banner that is in no list will
      // do.
      PopupManager::CueBossMusic(&banner);
      EXPECT_EQ(BossMusicCue, (stage < 7 && kind >= 25 && kind <= 34) ? 1 : 0);
    }
  }
  // The update itself leaves the cue to the drawing of the banner.
  Stage = 1;
  BossMusicCue = 0;
  SpawnPopup(&PopupList, 0, 0, 25, 0, 0);
  manager.Update();
  EXPECT_EQ(BossMusicCue, 0);
}

TEST_F(Popups, KillsShowAMultiplierPopupOnlyAtTwoOrMore) {
  Difficulty = 1;
  BossStatus = 10;
  GameObject player{};
  ResetGameObject(&player);
  player.hitPoints = 3;
  for (int32_t multiplier = 1; multiplier <= 8; ++multiplier) {
    SCOPED_TRACE(testing::Message() << "multiplier " << multiplier);
    PopupList.FreeAll();
    GameObject enemy{};
    ResetGameObject(&enemy);
    enemy.state = 2;
    enemy.scoreValue = 100;
    enemy.scoreMultiplier = multiplier;
    DestroyEnemy(&player, &enemy, &PopupList);
    if (multiplier < 2) {
      EXPECT_EQ(Count(), 0);
      continue;
    }
    ASSERT_EQ(Count(), 1);
    // The kind carries the multiplier: 2 gives 62 and 8 gives 68. These kinds live for 100
    // updates, as the loop below checks.
    EXPECT_EQ(PopupList.head->kind, 60 + multiplier);
    for (int i = 0; i < 100; ++i) manager.Update();
    EXPECT_EQ(Count(), 1);
    manager.Update();
    EXPECT_EQ(Count(), 0);
  }
}

class Flashes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The spark's step is taken from CosTable and SinTable, so the tables have to be built before
    // the first update.
    BuildTrigTables();
    FlashList.Clear();
    manager.Init(&FlashList, &DebrisList, &Player);
  }
  void TearDown() override { FlashList.Clear(); }

  int Count() const {
    int n = 0;
    for (GameObject* r = FlashList.head; r; r = r->next) ++n;
    return n;
  }

  FlashManager manager{};
};

TEST_F(Flashes, ASparkMovesLeftFromItsFirstUpdateAndLives32Frames) {
  SpawnFlash(&FlashList, 100 * Px, 50 * Px, 1, 512, 1, 0);
  GameObject* spark = FlashList.head;
  ASSERT_NE(spark, nullptr);
  manager.Update();
  EXPECT_EQ(spark->state, 2);
  EXPECT_EQ(spark->posX, 100 * Px + CosTable[512] * 40) << "about 5 px per frame, at once";
  EXPECT_EQ(spark->posY, 50 * Px + SinTable[512] * 40);
  EXPECT_EQ(spark->hitOffsetX[0], 11);
  EXPECT_EQ(spark->hitOffsetY[0], 11);
  // frames[n] holds the picture at age n + 1. The picture is the age divided by 4, rounded down:
  // age 3 gives 0, age 4 gives 1 and age 31 gives 7.
  std::vector<int32_t> frames = {spark->animFrame};
  for (int i = 2; i <= 31; ++i) {
    manager.Update();
    frames.push_back(spark->animFrame);
  }
  EXPECT_EQ(frames[2], 0);
  EXPECT_EQ(frames[3], 1);   // age 4
  EXPECT_EQ(frames[30], 7);  // age 31
  EXPECT_EQ(Count(), 1);
  // The 32nd update takes the record out of the list, so the spark pointer must not be read after
  // it.
  manager.Update();
  EXPECT_EQ(Count(), 0);
}

// The size grows by 4.5 an update, rounded down: 4, 9, 13, 18. Age 39 gives 175, age 40 reaches
// 180, and there it stays. The fade starts near the end, with the picture changing at ages 36, 41
// and 46. Index n in both vectors is age n + 1, and the 51st update removes the ring.
TEST_F(Flashes, AShockRingGrowsTo180PixelsAndFadesOutAfter50Updates) {
  SpawnFlash(&FlashList, 0, 0, 1, 256, 2, 0);
  GameObject* ring = FlashList.head;
  ASSERT_NE(ring, nullptr);
  std::vector<int32_t> sizes, frames;
  for (int i = 1; i <= 50; ++i) {
    manager.Update();
    sizes.push_back(ring->hitHalfWidth[0]);
    frames.push_back(ring->animFrame);
    EXPECT_EQ(ring->hitHalfHeight[0], ring->hitHalfWidth[0]);
    EXPECT_EQ(ring->posX, 0) << "a ring does not move";
  }
  EXPECT_EQ((std::vector<int32_t>(sizes.begin(), sizes.begin() + 4)),
            (std::vector<int32_t>{4, 9, 13, 18}));
  EXPECT_EQ(sizes[38], 175);
  EXPECT_EQ(sizes[39], 180);
  EXPECT_EQ(sizes[49], 180);
  EXPECT_EQ(frames[34], 0);
  EXPECT_EQ(frames[35], 1);
  EXPECT_EQ(frames[40], 2);
  EXPECT_EQ(frames[45], 3);
  EXPECT_EQ(frames[49], 3);
  EXPECT_EQ(Count(), 1);
  manager.Update();
  EXPECT_EQ(Count(), 0);
}

}  // namespace
