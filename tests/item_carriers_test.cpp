// Item carriers: they fly in small from their edge, come forward to full
// size, can be shot only then and drop their item set; otherwise they leave.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "tests/big_object_field.h"

namespace {

using bigtest::BigObjectField;

struct CarrierCase {
  int32_t kind;
  int32_t startX;      // px
  int32_t centreItem;  // item type in the middle of the drop
  bool fromBehind;
};

const CarrierCase Carriers[] = {
    {30, -351, 1, true},
    {31, -351, 2, true},
    {34, 351, 2, false},
};

class ItemCarriers : public BigObjectField {
 protected:
  void SetUp() override {
    BigObjectField::SetUp();
    GlobalShotManager.Init(&BigEnemyList, &StageObjectList, &EnemyList, &EnemyBulletList,
                           &FlashList, &DebrisList, &Player, &GlobalShotTable, &ItemList,
                           &PopupList);
    GlobalShotTable.Clear();
  }

  static void ExpectItemSet(int32_t centre) {
    int centres = 0, small = 0;
    for (const GameObject* i = ItemList.head; i; i = i->next) {
      if (i->animFrame == centre) ++centres;
      if (i->animFrame == 0) ++small;
    }
    EXPECT_EQ(Count(ItemList), 7);
    EXPECT_EQ(centres, 1);
    EXPECT_EQ(small, 6);
  }
};

}  // namespace

TEST_F(ItemCarriers, FlyInSmallComeForwardBackOffAndLeave) {
  for (const CarrierCase& c : Carriers) {
    SetUp();
    GameObject* r = Spawn(c.kind, 380, 100, 512);  // x as the timeline gives it
    Frame();
    EXPECT_EQ(r->posX, c.startX * Px) << "kind " << c.kind;
    EXPECT_EQ(r->posY, 100 * Px);
    EXPECT_EQ(r->scalePercent, 80);
    EXPECT_EQ(r->hitPoints, 15);
    EXPECT_EQ(r->itemDrop, c.centreItem);
    EXPECT_EQ(r->heading, c.fromBehind ? 0 : 512);

    int turnAt = -1, fullAt = -1, leaveAt = -1, goneAt = -1, lastSign = 0;
    int32_t lastX = r->posX;
    for (int f = 2; f < 1000; ++f) {
      const int32_t before = r->posX;
      const int32_t phase = r->work0;
      Frame();
      if (!InList(BigEnemyList, r)) {
        goneAt = f;
        break;
      }
      lastX = r->posX;
      if (phase == 0 && r->work0 == 1) {
        turnAt = f;
        // Decided on the position before the move.
        if (c.fromBehind) {
          EXPECT_GT(before, 81919);
        } else {
          EXPECT_LE(before, 81920);
        }
      }
      if (turnAt < 0) {
        EXPECT_EQ(r->scalePercent, 80);
        EXPECT_LE(r->animFrame, 3);
      }
      if (fullAt < 0 && r->scalePercent == 100) fullAt = f;
      if (r->scalePercent < 97) {
        EXPECT_LE(r->animFrame, 3);
      } else if (r->scalePercent < 100) {
        EXPECT_TRUE(r->animFrame >= 4 && r->animFrame <= 7);
      } else {
        EXPECT_TRUE(r->animFrame >= 8 && r->animFrame <= 11);
      }
      if (leaveAt < 0 && r->work0 == 2) leaveAt = f;
      EXPECT_GE(r->speed, -8);
      lastSign = r->posX > before ? 1 : (r->posX < before ? -1 : 0);
    }
    EXPECT_EQ(fullAt, turnAt + 20) << "kind " << c.kind;
    EXPECT_GT(leaveAt, fullAt);
    ASSERT_GT(goneAt, leaveAt);
    // It leaves the way it came in, beyond the 120 px margin.
    EXPECT_EQ(lastSign, c.fromBehind ? 1 : -1);
    if (c.fromBehind) {
      EXPECT_GT(lastX, 440 * Px);
    } else {
      EXPECT_LT(lastX, -440 * Px);
    }
    EXPECT_EQ(Count(ItemList), 0);
    EXPECT_EQ(Player.hitPoints, 3);
  }
}

// Shots pass a carrier that is still far away; from the frame it has grown
// to 99 per cent it goes down to one shot and drops its items.
TEST_F(ItemCarriers, CanBeShotOnlyOnceNearlyFullSize) {
  for (const CarrierCase& c : Carriers) {
    SetUp();
    GameObject* r = Spawn(c.kind, 380, 0, 512);
    ASSERT_TRUE(RunUntil([&] { return r->scalePercent == 98; }, 400)) << "kind " << c.kind;
    ASSERT_TRUE(GlobalShotManager.FireShot(0, 1, r->posX, r->posY, 0));
    GlobalShotManager.Update();
    EXPECT_EQ(r->hitPoints, 15) << "not yet";
    GlobalShotTable.Clear();
    Frame();
    ASSERT_EQ(r->scalePercent, 99);
    ASSERT_TRUE(GlobalShotManager.FireShot(0, 1, r->posX, r->posY, 0));
    GlobalShotManager.Update();
    EXPECT_LT(r->hitPoints, 0);
    EXPECT_EQ(r->state, 3);
    EXPECT_EQ(Score, 0) << "a carrier scores nothing";
    ExpectItemSet(c.centreItem);
    // Two dying updates: a flash, then the burst (18 draws), and it is gone.
    uint32_t before = RandomState();
    Frame();
    EXPECT_TRUE(InList(BigEnemyList, r));
    EXPECT_EQ(DrawsBetween(before, RandomState()), 0);
    before = RandomState();
    Frame();
    EXPECT_FALSE(InList(BigEnemyList, r));
    EXPECT_EQ(DrawsBetween(before, RandomState()), 18);
  }
}

TEST_F(ItemCarriers, HarmlessWhileSmallRammedAtFullSizeItDropsItsItems) {
  GameObject* r = Spawn(34, 380, 0, 512);
  Frame();
  for (int f = 0; f < 400 && InList(BigEnemyList, r) && r->state == 2; ++f) {
    const bool full = r->scalePercent == 100;
    Player.posX = r->posX;
    Player.posY = r->posY;
    Frame();
    if (!full && r->scalePercent < 100) {
      EXPECT_EQ(Player.hitPoints, 3);
    }
  }
  EXPECT_EQ(Player.hitPoints, 2) << "the first frame at full size costs a life";
  EXPECT_EQ(r->state, 3);
  ExpectItemSet(2);
}

TEST_F(ItemCarriers, DieWithTheBossWithoutDroppingAnything) {
  GameObject* r = Spawn(31, 380, 0, 512);
  for (int i = 0; i < 150; ++i) Frame();
  ASSERT_EQ(r->state, 2);
  BossStatus = 0;
  Frame();
  EXPECT_EQ(r->state, 3);
  Frame();
  Frame();
  EXPECT_FALSE(InList(BigEnemyList, r));
  EXPECT_EQ(Count(ItemList), 0);
}
