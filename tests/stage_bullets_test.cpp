// The stages' own bullet kinds (30 to 40), each spawned headless and flown to
// its end, and the stage-1 mid-boss's forward stream in play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/spawn.h"
#include "tests/big_object_field.h"

namespace {

// The mid-boss section with the enemy bullets in play: one frame is the boss
// walk, then the bullet walk.
class MidBossStream : public bigtest::BigObjectField {
 protected:
  void SetUp() override {
    BigObjectField::SetUp();
    bullets.Init(&EnemyBulletList, &DebrisList, &Player, &GlobalShotTable, &ItemList);
  }
  void FrameWithBullets() {
    MainBossManager.Update(0);
    bullets.Update();
    StageFrame += 1;
  }
  EnemyBulletManager bullets{};
};

}  // namespace

TEST_F(MidBossStream, TheStageOneForwardStreamFliesAheadAndHitsThePlayer) {
  Player.posX = -300 * Px;
  GameObject* midBoss = Spawn(15, 500, 160, 576);
  GameObject* first = nullptr;
  for (int n = 0; n < 2000 && !first; ++n) {
    FrameWithBullets();
    for (GameObject* b = EnemyBulletList.head; b; b = b->next)
      if (b->kind == 30) first = b;
    InvulnerableTimer = 2;  // the player is hit only once the stream is watched
  }
  ASSERT_NE(first, nullptr) << "the mid-boss fired its stream";
  ASSERT_EQ(midBoss->work0, 1) << "fired while following";
  EXPECT_EQ(first->state, 2) << "live after its first update";
  EXPECT_EQ(first->hitPoints, 8);
  EXPECT_EQ(first->hitHalfWidth[0], 5);
  EXPECT_EQ(first->hitHalfHeight[0], 5);

  // Straight ahead at the scaled speed: 4800 on NORMAL is 8533, -127 x 8533 / 100
  // per update.
  const int32_t x0 = first->posX, y0 = first->posY;
  std::set<int32_t> frames;
  for (int n = 1; n <= 20; ++n) {
    FrameWithBullets();
    InvulnerableTimer = 2;
    frames.insert(first->animFrame);
    ASSERT_EQ(first->posX, x0 - 10836 * n);
    ASSERT_EQ(first->posY, y0);
  }
  EXPECT_EQ(frames, (std::set<int32_t>{1, 2, 3, 4}));

  // The player in the line of fire is struck by the stream: a stream bullet
  // that was on the player's spot is spent by the hit.
  InvulnerableTimer = 0;
  bool struck = false;
  for (int n = 0; n < 600 && Player.hitPoints == 3; ++n) {
    std::vector<GameObject*> near;
    for (GameObject* b = EnemyBulletList.head; b; b = b->next) {
      const int32_t dx = b->posX + b->velX - Player.posX, dy = b->posY + b->velY - Player.posY;
      if (b->kind == 30 && b->state == 2 && std::abs(dx) < 12 * Px && std::abs(dy) < 12 * Px)
        near.push_back(b);
    }
    FrameWithBullets();
    if (Player.hitPoints == 3) continue;
    for (GameObject* b : near) struck |= !InList(EnemyBulletList, b);
  }
  EXPECT_EQ(Player.hitPoints, 2) << "the stream reached the player";
  EXPECT_TRUE(struck) << "and it was a stream bullet that hit";
}
