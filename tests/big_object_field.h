// A play field for big-object tests: the lists emptied, the stage-wide words
// at their stage-start values, the player parked at its start spot, and one
// frame = one walk of the main boss manager over the BigEnemyList.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/records.h"
#include "tests/test_support.h"

namespace bigtest {

class BigObjectField : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One walk of the boss manager, then the stage frame counter.
  void Frame();
  // Frames until the predicate holds (true) or the limit passes (false).
  bool RunUntil(const std::function<bool()>& done, int limit);

  GameObject* Spawn(int32_t kind, int32_t xPx, int32_t yPx, int32_t param);
  static bool InList(const EntityList& list, const GameObject* r);
  static int CountKind(const EntityList& list, int32_t kind);
  static std::vector<GameObject*> OfKind(const EntityList& list, int32_t kind);
  static int Count(const EntityList& list);
  // How many draws take the generator from one state to the other.
  static int DrawsBetween(uint32_t before, uint32_t after) {
    return testsupport::DrawsBetween(before, after);
  }
  // A shot kill, as the shot manager makes it.
  static void ShootDown(GameObject* r);
};

}  // namespace bigtest
