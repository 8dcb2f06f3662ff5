/*
 * Checks that HashGameState depends on the contents of the game state and not on where its records
 * were allocated. BuildScene writes the same scene into the global lists and counters each time it
 * is called. One test hashes two builds and expects equal results; the other makes one small
 * change after each rebuild and expects the hash to move.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/globals.h"
#include "core/random.h"
#include "core/spawn.h"
#include "core/state_hash.h"

namespace {

constexpr int32_t P = 1024;

// A small scene: a body with a part, a bullet attached to the part, debris.
void BuildScene() {
  BigEnemyList.Clear();
  EnemyBulletList.Clear();
  DebrisList.Clear();
  GlobalShotTable.Clear();
  ResetGameObject(&Player);
  Player.posX = -240 * P;
  Player.hitPoints = 3;
  Score = 1200;
  Power = 15;
  Shield = 0;
  GameRank = 4;
  BossStatus = 9;
  // Reseeding makes the random state, which the hash covers, equal in every build.
  SeedRandom(7);
  GameObject* body = SpawnBigObject(1, &BigEnemyList, 100 * P, 0, 512);
  GameObject* part = SpawnPart(2, &BigEnemyList, 10, -5, 512, body, 4);
  SpawnAttachedBullet(&Player, &EnemyBulletList, 0, 0, 800, 512, 5, 1, 0, part);
  SpawnExplosion(&DebrisList, 0, 0, 20, 0, 3, 1, 4);
  GlobalShotTable.shotState[3] = 2;
}

class StateHash : public ::testing::Test {
 protected:
  void TearDown() override {
    // The lists are global, so records left here would reach the next test.
    BigEnemyList.Clear();
    EnemyBulletList.Clear();
    DebrisList.Clear();
    GlobalShotTable.Clear();
  }
};

TEST_F(StateHash, EqualStatesHashAlikeWhereverTheirRecordsLive) {
  BuildScene();
  const uint64_t first = HashGameState();
  // The same scene again, in fresh allocations: links and parents differ as
  // addresses but not as places.
  GameObject* keep = new GameObject;  // shifts the next allocations
  BuildScene();
  EXPECT_EQ(HashGameState(), first);
  delete keep;
}

TEST_F(StateHash, EveryPartOfTheStateCounts) {
  struct Change {
    const char* what;
    std::function<void()> apply;
  } const changes[] = {
      {"score", [] { Score += 1; }},
      {"lives", [] { Player.hitPoints -= 1; }},
      {"power", [] { Power += 2; }},
      {"shield", [] { Shield = 1; }},
      {"rank", [] { GameRank += 1; }},
      {"random state", [] { Random(); }},
      {"a record's field", [] { BigEnemyList.tail->work3 = 1; }},
      {"a part-table slot", [] { BigEnemyList.head->partTable[19] = 1; }},
      {"a parent", [] { EnemyBulletList.head->parent = BigEnemyList.head; }},
      {"a removed record", [] { DebrisList.Remove(DebrisList.tail); }},
      {"the order of records",
       [] {
         // The same records stay in the list, so only their order can change the hash.
         GameObject* first = DebrisList.head;
         DebrisList.Unlink(first);
         DebrisList.Append(first);
       }},
      {"the shot table", [] { GlobalShotTable.shotX[87] = 1; }},
      {"the player", [] { Player.posY += 1; }},
  };
  BuildScene();
  const uint64_t base = HashGameState();
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // The rebuild undoes the change before, so each hash differs from base by one change at a
    // time.
    BuildScene();
    c.apply();
    EXPECT_NE(HashGameState(), base);
  }
}

}  // namespace
