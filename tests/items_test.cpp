// Items: their flight, homing and what collecting them gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/sound.h"
#include "core/spawn.h"

namespace {

// Fixture for tests that put items into the global ItemList, run manager.Update() and read the
// result back from globals such as Power, Shield, Score and PopupList. Table tests call SetUp and
// TearDown themselves for each row, on top of the framework's own calls, so both must stay
// repeatable and SetUp must reset whatever a row may change.
class Items : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildTrigTables();
    ItemList.Clear();
    PopupList.FreeAll();
    ResetGameObject(&Player);
    Player.hitPoints = 3;
    Player.hitHalfWidth[0] = 6;
    Player.hitHalfHeight[0] = 6;
    // The manager works on the global lists and Player themselves, so a test may still move the
    // player or change Power after this call and Update sees it.
    manager.Init(&ItemList, &PopupList, &Player);
    Power = 15;
    Shield = 0;
    Difficulty = 1;
    // At 10 a pick-up with nothing left to raise pays its bonus; the rows with 9 or 0 expect no
    // score and no popup.
    BossStatus = 10;
    DeathTimer = 0;
    Score = 0;
    ExtendProgress = 0;
    ExtendsLeft = 3;
    PlayFieldHalfWidth = 320;
    PlayFieldHalfHeight = 224;
    // Armed cooldowns: an effect that plays shows in SoundCooldowns.
    for (int32_t& c : SoundCooldownFrames) c = 1;
    // Cleared after arming, so a nonzero entry later can only come from the updates under test.
    for (int32_t& c : SoundCooldowns) c = 0;
  }
  void TearDown() override {
    ItemList.Clear();
    PopupList.FreeAll();
  }

  // An item hovering in place (speed 0) at (x, y) px.
  GameObject* HoveringItem(int32_t xPx, int32_t yPx, int32_t type = 0) {
    // A spawned item starts with a negative speed that throws it. Zeroing it keeps the item where
    // it was put during the first update, so positions in the tests are exact.
    GameObject* item = SpawnItem(&ItemList, xPx * Px, yPx * Px, type);
    item->speed = 0;
    return item;
  }

  int ItemCount() const {
    int n = 0;
    for (GameObject* r = ItemList.head; r; r = r->next) ++n;
    return n;
  }

  // Kinds from head to tail, so comparing with a list checks the order of the popups as well as
  // their number.
  std::vector<int32_t> PopupKinds() const {
    std::vector<int32_t> kinds;
    for (Popup* p = PopupList.head; p; p = p->next) kinds.push_back(p->kind);
    return kinds;
  }

  static bool Sounded(int id) { return SoundCooldowns[id] != 0; }

  ItemManager manager{};
};

// One pick-up: the state before it and the state expected after one update. An empty expectPopups
// means no popup may appear, and expectSound is the only one of 12, 15 and 27 that may play.
struct PickUpCase {
  int32_t type;
  int32_t power, shield, difficulty, bossStatus;
  int32_t expectPower, expectShield;
  std::vector<int32_t> expectPopups;
  int32_t expectScore;
  int expectSound;
};

TEST_F(Items, CollectingRaisesPowerOrShieldOrScoresWhenFull) {
  // Power steps count multiples of 15 reached or passed: 28 + 2 = 30 and 28 + 5 = 33 both give
  // popup 39, while 30 + 2 = 32 gives none. 119 + 2 is capped at 120. Full bonuses grow with
  // difficulty d: 750 + 250d with popup 45 + 3d for a small item, 7500 + 2500d with popup 46 + 3d
  // for a big power or a shield item.
  const std::vector<PickUpCase> cases = {
      // small power item: +2
      {0, 15, 0, 1, 10, 17, 0, {}, 0, 27},
      {0, 28, 0, 1, 10, 30, 0, {39}, 0, 27},   // a new multiple of 15
      {0, 30, 0, 1, 10, 32, 0, {}, 0, 27},
      {0, 118, 0, 1, 10, 120, 0, {40}, 0, 27},
      {0, 119, 0, 1, 10, 120, 0, {40}, 0, 27}, // the maximum, not a step
      {0, 120, 0, 0, 10, 120, 0, {45}, 750, 12},
      {0, 120, 0, 1, 10, 120, 0, {48}, 1000, 12},
      {0, 120, 0, 3, 10, 120, 0, {54}, 1500, 12},
      {0, 120, 0, 1, 9, 120, 0, {}, 0, 12},    // after the boss has appeared
      // big power item: +5
      {1, 15, 0, 1, 10, 20, 0, {}, 0, 27},
      {1, 28, 0, 1, 10, 33, 0, {39}, 0, 27},
      {1, 116, 0, 1, 10, 120, 0, {40}, 0, 27},
      {1, 120, 0, 0, 10, 120, 0, {46}, 7500, 12},
      {1, 120, 0, 2, 10, 120, 0, {52}, 12500, 12},
      {1, 120, 0, 2, 0, 120, 0, {}, 0, 12},
      // shield item: one level
      {2, 15, 0, 1, 10, 15, 1, {43}, 0, 27},
      {2, 15, 1, 1, 10, 15, 2, {44}, 0, 27},
      {2, 15, 2, 1, 10, 15, 3, {2}, 0, 15},
      {2, 15, 3, 1, 10, 15, 3, {49}, 10000, 12},
      {2, 15, 3, 3, 10, 15, 3, {55}, 15000, 12},
      {2, 15, 3, 1, 9, 15, 3, {}, 0, 12},
  };
  for (const PickUpCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " power " << c.power << " shield "
                                    << c.shield << " difficulty " << c.difficulty << " boss "
                                    << c.bossStatus);
    // Must come before the row's values are assigned, since it resets all four of them.
    SetUp();
    Power = c.power;
    Shield = c.shield;
    Difficulty = c.difficulty;
    BossStatus = c.bossStatus;
    HoveringItem(0, 0, c.type);
    manager.Update();
    EXPECT_EQ(Power, c.expectPower);
    EXPECT_EQ(Shield, c.expectShield);
    EXPECT_EQ(PopupKinds(), c.expectPopups);
    EXPECT_EQ(Score, c.expectScore);
    for (int id : {12, 15, 27}) EXPECT_EQ(Sounded(id), id == c.expectSound) << "sound " << id;
    EXPECT_EQ(ItemCount(), 0) << "a collected item leaves in the same update";
    TearDown();
  }
}

TEST_F(Items, PopupsAppearJustBelowTheItem) {
  Power = 28;
  HoveringItem(10, 5);
  Shield = 3;
  HoveringItem(-10, 5, 2);
  manager.Update();
  ASSERT_EQ(PopupKinds(), (std::vector<int32_t>{39, 49}));
  const Popup* step = PopupList.head;
  EXPECT_EQ(step->posX, 10 * Px);
  EXPECT_EQ(step->posY, 23 * Px) << "18 px below the item, half size 0";
  const Popup* bonus = step->next;
  // A bonus popup is shifted by half its picture: x is -10 - 24 = -34 px and y is 5 + 18 - 8 = 15
  // px.
  EXPECT_EQ(bonus->posX, (-10 - 24) * Px);
  EXPECT_EQ(bonus->posY, (23 - 8) * Px) << "bonus pictures are 48 x 16";
}

TEST_F(Items, PickUpNeedsTheBoxesToOverlap) {
  // Small item 9 px, player 6 px: touching below 15 px on each axis.
  Player.posX = 100 * Px;
  HoveringItem(100 + 15, 0)->posX -= 1;  // just inside
  HoveringItem(100 - 15, 0);             // exactly 15 px: outside
  GameObject* big = HoveringItem(100, 0, 1);
  big->posY = -22 * Px + 1;  // 16 + 6 px, less one unit
  manager.Update();
  // The item just inside and the big one are taken, 15 + 2 + 5 = 22; the one at exactly 15 px
  // stays, so the overlap test is strict.
  EXPECT_EQ(Power, 15 + 2 + 5);
  EXPECT_EQ(ItemCount(), 1);
}

TEST_F(Items, AThrownItemSlowsHoversThenDriftsLeft) {
  Player.posY = 200 * Px;  // out of homing range
  GameObject* item = SpawnItem(&ItemList, 0, 0, 0);
  std::vector<int32_t> speeds;
  int32_t firstX = 0;
  // speeds[i] holds the speed after frame i + 1. It rises by one a frame from -20 to 0 at index
  // 19, stays there for 40 entries up to index 58, then climbs from 1 at index 59 to its limit of
  // 35 at index 93.
  for (int frame = 1; frame <= 100; ++frame) {
    manager.Update();
    if (frame == 1) firstX = item->posX;
    speeds.push_back(item->speed);
  }
  EXPECT_GT(firstX, 0) << "the negative speed along heading 512 throws it to the right";
  EXPECT_EQ(speeds[0], -19);
  EXPECT_EQ(speeds[19], 0);   // 20 frames to stop
  EXPECT_EQ(speeds[58], 0);   // hovering for 40 frames
  EXPECT_EQ(speeds[59], 1);
  EXPECT_EQ(speeds[93], 35);  // then left at full drift speed
  EXPECT_EQ(speeds[99], 35);
  EXPECT_EQ(item->work1, 40);
  EXPECT_EQ(item->age, 200) << "a live item ages two per frame";
  EXPECT_EQ(item->work0, 0);
}

TEST_F(Items, HomingStartsWithin120PixelsMeasuredInWholePixels) {
  struct Case {
    int32_t x, y;  // item position, 1/1024 px; the player is at (0, 0)
    bool homes;
  };
  // The far rows guard against 32-bit overflow: 60000 squared is 3,600,000,000, more than a signed
  // 32-bit integer holds, so a wrapped sum could pass for a short distance.
  const std::vector<Case> cases = {
      {120 * Px, 0, true},
      {121 * Px, 0, false},
      {120 * Px + 1023, 0, true},    // still 120 whole pixels
      {-120 * Px - 1023, 0, true},   // pixels round toward zero
      {0, -121 * Px, false},
      {72 * Px, 96 * Px, true},      // exactly 120
      {86 * Px, 85 * Px, true},      // 120.9 truncates to 120
      {86 * Px, 86 * Px, false},     // 121.6
      // Far off the left edge: 65536 px squared wraps to 0 in 32 bits.
      {-65536 * Px, 0, false},
      {-60000 * Px, 0, false},
      {-2000000 * Px, 3 * Px, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item at " << c.x << ", " << c.y);
    SetUp();
    GameObject* item = SpawnItem(&ItemList, c.x, c.y, 0);
    item->speed = 0;
    manager.Update();
    EXPECT_EQ(item->work0, c.homes ? 1 : 0);
    EXPECT_EQ(item->speed, 0) << "homing moves it from the next frame on";
    TearDown();
  }
}

TEST_F(Items, AHomingItemTurnsTowardThePlayerAndCatchesIt) {
  Player.posX = 0;
  Player.posY = 0;
  // 80 and 60 px make a distance of exactly 100: inside the homing range, but too far to be
  // collected at once.
  GameObject* item = HoveringItem(80, -60);
  manager.Update();
  ASSERT_EQ(item->work0, 1);
  std::vector<int32_t> speeds;
  int frames = 1;
  while (ItemCount() == 1 && frames < 100) {
    // Worked out before the update from the old heading and speed, because an update moves the
    // item first, then aims it and raises its speed.
    const int32_t expected = DirectionTo(item->posX + CosTable[item->heading] * item->speed,
                                         item->posY + SinTable[item->heading] * item->speed, 0, 0);
    manager.Update();
    ++frames;
    // The item pointer is read only while the item is still listed, as the update that collects it
    // also removes it.
    if (ItemCount() == 1) {
      EXPECT_EQ(item->heading, expected) << "aimed from its new position";
      speeds.push_back(item->speed);
    }
  }
  EXPECT_EQ(ItemCount(), 0);
  EXPECT_EQ(Power, 17);
  ASSERT_GE(speeds.size(), 2u);
  EXPECT_EQ(speeds[0], 3);
  EXPECT_EQ(speeds[1], 6);

  // The homing speed ends at 72.
  SetUp();
  GameObject* chaser = HoveringItem(0, 0);
  chaser->work0 = 1;
  // At 3 a frame the limit of 72 is reached after 24 updates; the other 16 show that it holds. The
  // player stays 300 px away, so the item is never collected, and homing once begun continues
  // beyond 120 px.
  for (int i = 0; i < 40; ++i) {
    Player.posX = chaser->posX + 300 * Px;  // keep ahead of it
    manager.Update();
  }
  EXPECT_EQ(chaser->speed, 72);
}

TEST_F(Items, APlayerInTheDeathSequenceNeitherAttractsNorCollects) {
  DeathTimer = 5;
  GameObject* onTop = HoveringItem(0, 0);
  // 50 px is well within homing range, so only the death sequence can keep this item from homing.
  GameObject* near = HoveringItem(50, 0);
  manager.Update();
  EXPECT_EQ(ItemCount(), 2);
  EXPECT_EQ(onTop->work0, 0);
  EXPECT_EQ(near->work0, 0);
  EXPECT_EQ(Power, 15);

  // A homing item lets go only when the last life has just been lost.
  near->work0 = 1;
  DeathTimer = 2;
  manager.Update();
  EXPECT_EQ(near->work0, 1) << "a loss seen one update late (the hazard circle) keeps it homing";
  DeathTimer = 1;
  manager.Update();
  EXPECT_EQ(near->work0, 0);
}

TEST_F(Items, ItemsLeaveOnlyBelowTheField) {
  Player.posX = 300 * Px;  // far from all of them
  HoveringItem(0, 254);
  GameObject* below = HoveringItem(-100, 254);
  // One unit, 1/1024 px, past the limit is enough to remove it, while the item at exactly 254 px
  // stays.
  below->posY += 1;
  HoveringItem(-5000, 0);  // drifted out at the left: stays
  manager.Update();
  EXPECT_EQ(ItemCount(), 2);
  EXPECT_EQ(ItemList.head->posY, 254 * Px);
  EXPECT_EQ(ItemList.tail->posX, -5000 * Px);
}

}  // namespace
