// A play field for enemy behaviour tests: the lists emptied, the stage-wide
// words at their stage-start values, the player parked at its start spot,
// and one frame = one enemy manager walk.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/spawn.h"
#include "tests/test_support.h"

namespace enemytest {

class EnemyField : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One walk of the enemy manager, then the stage frame counter.
  void Frame();
  // Frames until the predicate holds (true) or the limit passes (false).
  bool RunUntil(const std::function<bool()>& done, int limit);

  GameObject* Spawn(int32_t kind, int32_t xPx, int32_t yPx, int32_t param);
  bool InList(const GameObject* e) const;
  int CountKind(int32_t kind) const;
  int BulletCount() const;
  std::vector<GameObject*> Bullets() const;
  int DebrisCount() const;
  // The debris records of a kind, in list order.
  std::vector<GameObject*> DebrisOfKind(int32_t kind) const;

  // How many draws take the generator from one state to the other.
  static int DrawsBetween(uint32_t before, uint32_t after) {
    return testsupport::DrawsBetween(before, after);
  }

  EnemyManager manager{};
};

}  // namespace enemytest
