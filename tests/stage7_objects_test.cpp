// Stage 7's large objects in the stage-object list's walk, and the carriers
// that rise from below during the final boss fight in the big-object walk.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/spawn.h"
#include "tests/big_object_field.h"

namespace {

using bigtest::BigObjectField;

class Stage7Objects : public BigObjectField {
 protected:
  void SetUp() override {
    BigObjectField::SetUp();
    Stage = 7;
    BossStatus = 9;  // the final boss is up
    ScrollSpeed = 1024;
    stageObjects.Init(&StageObjectList, &StageObjectList, &EnemyList, &EnemyBulletList,
                      &FlashList, &DebrisList, &Player, &ItemList, &PopupList);
    GlobalShotManager.Init(&BigEnemyList, &StageObjectList, &EnemyList, &EnemyBulletList,
                           &FlashList, &DebrisList, &Player, &GlobalShotTable, &ItemList,
                           &PopupList);
    GlobalShotTable.Clear();
  }
  void TearDown() override {
    BigObjectField::TearDown();
    GlobalShotTable.Clear();
    Stage = 1;
    ScrollDistance = 0;
    ScrollSpeed = 512;
    BossStatus = 10;
  }
  // One walk of the stage-object manager, as the frame loop runs it after the scenery.
  void StageFrameWalk() {
    stageObjects.Update(1);
    StageFrame += 1;
  }
  GameObject* SpawnStageObject(int32_t kind, int32_t xPx, int32_t yPx, int32_t param) {
    return SpawnBigObject(kind, &StageObjectList, xPx * Px, yPx * Px, param);
  }
  BossManager stageObjects{};
};

// Drawn only: a shot passes them and the robot flies through them unhurt,
// also while they are dying with the boss.
TEST_F(Stage7Objects, StageObjectsAreNeverShotNorTouched) {
  for (const int32_t kind : {22, 23, 26}) {
    SCOPED_TRACE(kind);
    SetUp();
    ScrollSpeed = 0;  // they stay on the robot
    GameObject* o = SpawnStageObject(kind, -240, 0, kind == 23 ? 2 : 512);
    for (int i = 0; i < 30; ++i) {
      if (i == 20) BossStatus = 0;
      Player.posX = o->posX;
      Player.posY = o->posY;
      ASSERT_TRUE(GlobalShotManager.FireShot(0, 1, o->posX, o->posY, 0));
      GlobalShotManager.Update();
      GlobalShotTable.Clear();
      StageFrameWalk();
      ASSERT_TRUE(InList(StageObjectList, o));
      EXPECT_EQ(o->scalePercent, 98);
      EXPECT_EQ(o->hitPoints, 600);
    }
    EXPECT_EQ(Player.hitPoints, 3);
    EXPECT_EQ(Score, 0);
    TearDown();
  }
}

// The circling object turns its picture once in 1024 frames and runs a
// circle of about 10 px every 256 while it drifts with the scroll; dying
// with the boss it keeps on until the cull takes it.
TEST_F(Stage7Objects, CirclingObjectCirclesWithTheScrollUntilTheCullTakesIt) {
  ScrollSpeed = 0;
  GameObject* o = SpawnStageObject(22, 0, -112, 512);
  StageFrameWalk();
  EXPECT_EQ(o->state, 2);
  EXPECT_EQ(o->angle, 513) << "it moves in its start-up update too";
  EXPECT_EQ(o->heading, 4);
  int32_t minX = o->posX, maxX = o->posX, minY = o->posY, maxY = o->posY;
  for (int i = 1; i < 256; ++i) {
    StageFrameWalk();
    minX = std::min(minX, o->posX), maxX = std::max(maxX, o->posX);
    minY = std::min(minY, o->posY), maxY = std::max(maxY, o->posY);
  }
  EXPECT_EQ(o->angle, 512 + 256);
  EXPECT_EQ(o->heading, 0);
  EXPECT_LE(std::abs(o->posX), 1 * Px) << "back where it began after one circle";
  EXPECT_LE(std::abs(o->posY + 112 * Px), 1 * Px);
  EXPECT_NEAR(maxX - minX, 20 * Px, 2 * Px);
  EXPECT_NEAR(maxY - minY, 20 * Px, 2 * Px);

  ScrollSpeed = 4096;
  BossStatus = 0;
  int frames = 0;
  while (InList(StageObjectList, o) && frames < 400) {
    const int32_t x = o->posX;
    StageFrameWalk();
    ++frames;
    if (InList(StageObjectList, o) && o->posX > -440 * Px) {
      EXPECT_LT(o->posX, x - 3 * Px);
    }
  }
  EXPECT_FALSE(InList(StageObjectList, o)) << "culled beyond the left margin";
  EXPECT_GT(frames, 100);
}

// The crossing object blows up where it is once the scroll distance is 1018,
// with 18 draws for its debris; one already gone leaves nothing behind.
TEST_F(Stage7Objects, CrossingObjectBlowsUpWhereItIsAtItsDistance) {
  ScrollDistance = 630;
  GameObject* o = SpawnStageObject(23, -380, 75, 2);
  StageFrameWalk();
  EXPECT_EQ(o->posX, -380 * Px) << "still in its start-up update";
  for (int i = 0; i < 100; ++i) StageFrameWalk();
  EXPECT_EQ(o->posX, -380 * Px + 100 * CosTable[0] * 12) << "1.5 px a frame to the right";
  EXPECT_EQ(o->posY, 75 * Px);
  ScrollDistance = 1017;
  StageFrameWalk();
  ASSERT_TRUE(InList(StageObjectList, o));
  const int32_t x = o->posX;
  ScrollDistance = 1018;
  const uint32_t before = RandomState();
  StageFrameWalk();
  EXPECT_FALSE(InList(StageObjectList, o));
  EXPECT_EQ(DrawsBetween(before, RandomState()), 18);
  ASSERT_NE(DebrisList.head, nullptr);
  EXPECT_EQ(DebrisList.head->posX, x + CosTable[0] * 12) << "where it was";

  // One pushed out of the field first is culled and never explodes.
  DebrisList.Clear();
  ScrollDistance = 630;
  o = SpawnStageObject(23, 500, 75, 2);
  StageFrameWalk();
  StageFrameWalk();
  StageFrameWalk();
  EXPECT_FALSE(InList(StageObjectList, o));
  ScrollDistance = 1018;
  StageFrameWalk();
  EXPECT_EQ(DebrisList.head, nullptr);
}

TEST_F(Stage7Objects, FallingObjectFallsFourPixelsAFrameAtThreeTimesTheScroll) {
  GameObject* o = SpawnStageObject(26, 150, -280, 256);
  StageFrameWalk();
  const int32_t fall = SinTable[256] * 32;  // 4 px
  EXPECT_EQ(o->posY, -280 * Px + fall) << "it moves in its start-up update too";
  EXPECT_EQ(o->posX, 150 * Px - 3 * 1024);
  for (int i = 0; i < 50; ++i) StageFrameWalk();
  EXPECT_EQ(o->posY, -280 * Px + 51 * fall);
  EXPECT_EQ(o->posX, 150 * Px - 51 * 3 * 1024);
  int frames = 0;
  while (InList(StageObjectList, o) && frames < 400) {
    StageFrameWalk();
    ++frames;
  }
  EXPECT_FALSE(InList(StageObjectList, o));
  EXPECT_GT(frames, 30) << "it leaves through the cull";
}

struct RisingCarrier {
  int32_t kind, centreItem;
};
const RisingCarrier RisingCarriers[] = {{24, 1}, {25, 2}};

// Shootable from its first active frame; it rises 3 px a frame and drifts
// left four times as fast as the scroll, and drops its set when shot down.
TEST_F(Stage7Objects, RisingCarrierCanBeShotFromItsFirstActiveFrameAndDropsItsSet) {
  for (const RisingCarrier& c : RisingCarriers) {
    SCOPED_TRACE(c.kind);
    SetUp();
    // Placed inside the field, where shots fly.
    GameObject* r = Spawn(c.kind, 120, 100, 768);
    Frame();
    EXPECT_EQ(r->scalePercent, 100);
    EXPECT_EQ(r->posY, 100 * Px) << "its start-up update";
    Frame();
    EXPECT_EQ(r->posY, 100 * Px + SinTable[768] * 24) << "3 px up";
    EXPECT_EQ(r->posX, 120 * Px + CosTable[768] * 24 - 4 * 1024);
    ASSERT_TRUE(GlobalShotManager.FireShot(0, 1, r->posX, r->posY, 0));
    GlobalShotManager.Update();
    EXPECT_LT(r->hitPoints, 0);
    EXPECT_EQ(r->state, 3);
    EXPECT_EQ(Score, 0);
    ASSERT_EQ(Count(ItemList), 7);
    int centres = 0, small = 0;
    for (const GameObject* i = ItemList.head; i; i = i->next) {
      centres += i->animFrame == c.centreItem;
      small += i->animFrame == 0;
    }
    EXPECT_EQ(centres, 1) << "the big power item or the shield in the centre";
    EXPECT_EQ(small, 6);
    uint32_t before = RandomState();
    Frame();
    EXPECT_EQ(DrawsBetween(before, RandomState()), 0);
    before = RandomState();
    Frame();
    EXPECT_FALSE(InList(BigEnemyList, r));
    EXPECT_EQ(DrawsBetween(before, RandomState()), 18) << "the small death burst";
    TearDown();
  }
}

TEST_F(Stage7Objects, RisingCarrierLeavesAboveTheFieldUnshot) {
  GameObject* r = Spawn(24, 120, 280, 768);
  ScrollSpeed = 0;
  int frames = 0;
  int32_t lastY = r->posY;
  while (InList(BigEnemyList, r) && frames < 400) {
    lastY = r->posY;
    Frame();
    ++frames;
  }
  EXPECT_FALSE(InList(BigEnemyList, r));
  // Up from 280 px below the centre at 3 px a frame, culled 120 px above the field.
  EXPECT_LT(lastY, -344 * Px);
  EXPECT_GE(lastY - SinTable[768] * 24, -344 * Px);
  EXPECT_NEAR(frames, 212, 1);
  EXPECT_EQ(Count(ItemList), 0);
}

// A carrier the timeline sends in the frame the boss falls leaves in its
// first update without being seen; after that none is made at all.
TEST_F(Stage7Objects, NoCarrierOnceTheBossIsBeaten) {
  GameObject* r = Spawn(25, 60, 280, 768);
  BossStatus = 0;
  Frame();
  EXPECT_FALSE(InList(BigEnemyList, r));
  EXPECT_EQ(Spawn(24, 120, 280, 768), nullptr);
  EXPECT_EQ(Count(DebrisList), 0);
}

}  // namespace
