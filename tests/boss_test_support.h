// A boss fight without the rest of the stage: the boss manager's walk and
// the boss timer, and for a whole fight the real player update, managers and
// shots with the player holding SHOT in place.
#pragma once

#include <cstdint>
#include <map>

#include "core/globals.h"
#include "core/loops.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/sound.h"
#include "core/spawn.h"
#include "platform/PlatformTest.h"
#include "playfield/player.h"
#include "tests/test_support.h"

namespace bosstest {

constexpr int32_t P = 1024;

// The game's state at a stage's start, with the player at (-240, y) px, as
// in a new normal game whatever ran before it: the keys play and the weapon
// choice stands (a playback would read both from the replay buffer), no
// stage objects (a game's end takes them), the stage start's own words and
// the player's weapon words put back. The scroll stands still, so the
// timeline spawns nothing.
inline void StartStage(int32_t stage, int32_t difficulty, int32_t playerY = 0) {
  GameMode = 0;
  Difficulty = difficulty;
  SetUpGame();
  Stage = stage;
  EmptyPlayLists(true);
  ResetStageState();
  ResetPlayerForStage();
  ScrollSpeed = 0;
  SpawnClockSpeed = 0;
  SeedRandom(1);
  BossTimer = 5000;
  Player.posX = -240 * P;
  Player.posY = playerY * P;
}

inline void StartStage1(int32_t difficulty, int32_t playerY = 0) {
  StartStage(1, difficulty, playerY);
}

// The body as the stage-1 timeline sends it, off the right edge.
inline GameObject* SpawnStage1Boss() {
  return SpawnBigObject(1, &BigEnemyList, 500 * P, 0, 0);
}

// Just the boss: the stage clock, the boss manager's walk and the boss timer.
inline void RunFrame() {
  StageFrame += 1;
  MainBossManager.Update(0);
  CountDownBossTimer();
}

// What the boss walk spawned, by kind, over many frames (bullets and enemies
// leave their lists again once their own managers run).
struct SpawnTally {
  std::map<int32_t, int> bullets;
  std::map<int32_t, int> enemies;
};

// A whole frame of play in the frame loop's order (steps 1 to 11), with the
// real player update, managers, shots and effects; the player holds SHOT and
// stays where it is (the scroll stands still, so the timeline spawns nothing).
inline void HoldShot(bool held) { platform_test::SetKey(KeyBindings[KeyShot], held); }

inline void RunPlayFrame(SpawnTally* tally = nullptr) {
  NearestThreatDistance = 640;
  UpdatePlayer();
  EffectPoint = {-500 * P, 0};
  // The boss walk only appends to these lists.
  const GameObject* lastBullet = EnemyBulletList.tail;
  const GameObject* lastEnemy = EnemyList.tail;
  MainBossManager.Update(0);
  if (tally) {
    for (const GameObject* r = lastBullet ? lastBullet->next : EnemyBulletList.head; r;
         r = r->next) {
      tally->bullets[r->kind] += 1;
    }
    for (const GameObject* r = lastEnemy ? lastEnemy->next : EnemyList.head; r; r = r->next) {
      tally->enemies[r->kind] += 1;
    }
  }
  GlobalEnemyManager.Update();
  GlobalShotManager.Update();
  GlobalEnemyBulletManager.Update();
  GlobalDebrisManager.Update();
  GlobalItemManager.Update();
  GlobalPopupManager.Update();
  GlobalFlashManager.Update();
  UpdateFrameTimers();
  TickSoundCooldowns();
}

inline GameObject* FindKind(int32_t kind) {
  for (GameObject* r = BigEnemyList.head; r; r = r->next) {
    if (r->kind == kind) return r;
  }
  return nullptr;
}

template <class List>
int CountKind(const List& list, int32_t kind) {
  int n = 0;
  for (auto* r = list.head; r; r = r->next) n += (r->kind == kind) ? 1 : 0;
  return n;
}

template <class List>
int Count(const List& list) {
  int n = 0;
  for (auto* r = list.head; r; r = r->next) ++n;
  return n;
}

// How many draws take the generator from one state to the other.
using testsupport::DrawsBetween;

}  // namespace bosstest
