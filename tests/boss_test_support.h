// A stage-1 boss fight without the rest of the stage: the boss list walked
// as the main boss manager walks it, the boss timer, and for a whole fight
// the real player update and shots with the player holding SHOT in place.
#pragma once

#include <cstdint>

#include "core/globals.h"
#include "core/hit_tests.h"
#include "core/loops.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/sound.h"
#include "core/spawn.h"
#include "platform/PlatformTest.h"
#include "playfield/player.h"

namespace bosstest {

constexpr int32_t P = 1024;

// The game's state at a stage-1 start, with the player at (-240, y) px.
inline void StartStage1(int32_t difficulty, int32_t playerY = 0) {
  Difficulty = difficulty;
  SetUpGame();
  Stage = 1;
  BigEnemyList.Clear();
  EnemyList.Clear();
  GlobalShotTable.Clear();
  EnemyBulletList.Clear();
  DebrisList.Clear();
  ItemList.Clear();
  PopupList.FreeAll();
  FlashList.Clear();
  SeedRandom(1);
  BossTimer = 5000;
  BossStatus = 10;
  StageEndCounter = 0;
  StageFrame = 0;
  BulletCancelTimer = 0;
  InvulnerableTimer = 0;
  DeathTimer = 0;
  PlayFieldHalfWidth = 320;
  PlayFieldHalfHeight = 224;
  Player.posX = -240 * P;
  Player.posY = playerY * P;
}

// The body as the stage-1 timeline sends it, off the right edge.
inline GameObject* SpawnStage1Boss() {
  return SpawnBigObject(1, &BigEnemyList, 500 * P, 0, 0);
}

inline void DispatchStage1(BossManager& m, GameObject* r) {
  switch (r->kind) {
    case 1: m.UpdateBossBodyStage1(r); break;
    case 2: m.UpdateBossCoreStage1(r); break;
    case 3: m.UpdateKind3Stage1(r); break;
    case 4:
    case 5: m.UpdateKind4Stage1(r); break;
    case 6: m.UpdateKind6Stage1(r); break;
    case 7: m.UpdateKind7Stage1(r); break;
    case 8: m.UpdateKind8Stage1(r); break;
    default: break;
  }
}

// The boss manager's walk over the BigEnemyList in stage 1: the behaviour,
// then the forced death, the removal decision, body contact, the parent
// rules and the removal or multiplier decay (nothing here is culled: kinds
// 1 to 8 are never culled, and other kinds stay on the field in the tests).
inline void WalkBossList() {
  BossManager& m = MainBossManager;
  for (GameObject* r = m.updateList->head; r;) {
    DispatchStage1(m, r);
    if ((r->state == 1 || r->state == 2) && (BossStatus <= 0 || BossTimer == 0)) {
      r->state = 3;
      r->collidable = 0;
    }
    const bool remove = r->state == 0;
    if ((r->state == 1 || r->state == 2) && r->scalePercent == 100 && DeathTimer == 0 &&
        InvulnerableTimer == 0 && r->collidable != 0) {
      const GameObject& p = *m.player;
      if (CircleHitsObject(p.posX + p.hitOffsetX[0] * P, p.posY + p.hitOffsetY[0] * P,
                           p.hitHalfWidth[0], r)) {
        DamagePlayer(m.player, 1, m.debrisList);
        if (r->hitPoints <= 100) DestroyBigObject(m.player, m.itemList, r, m.popupList);
      }
    }
    if (r->parent) {
      if (r->parent->state == 0) {
        r->state = 0;
      } else if (r->parent->state == 3 && r->state < 3) {
        r->state = 3;
      }
    }
    if (remove) {
      r = m.updateList->Remove(r);
      continue;
    }
    if (r->scoreMultiplier > 1 && r->state == 2 &&
        r->age % (r->maxHitPoints * 10 / 400 + 10) == 0) {
      r->scoreMultiplier -= 1;
    }
    r = r->next;
  }
}

// Just the boss: the stage clock, the walk and the boss timer.
inline void RunFrame() {
  StageFrame += 1;
  WalkBossList();
  if (StageEndCounter == 0 && BossStatus > 0 && BossStatus < 10 && BossTimer > 0) BossTimer -= 1;
}

// A whole frame of play in the frame loop's order (steps 1 to 11), with the
// real player update, shots and effects; the player holds SHOT and stays
// where it is (the scroll stands still, so the timeline spawns nothing).
inline void HoldShot(bool held) { platform_test::SetKey(KeyBindings[KeyShot], held); }

inline void RunPlayFrame() {
  NearestThreatDistance = 640;
  UpdatePlayer();
  EffectPoint = {-500 * P, 0};
  WalkBossList();
  GlobalEnemyManager.Update();
  GlobalShotManager.Update();
  GlobalEnemyBulletManager.Update();
  GlobalDebrisManager.Update();
  GlobalItemManager.Update();
  GlobalPopupManager.Update();
  GlobalFlashManager.Update();
  if (StageEndCounter == 0 && BossStatus > 0 && BossStatus < 10 && BossTimer > 0) BossTimer -= 1;
  if (InvulnerableTimer > 0) InvulnerableTimer -= 1;
  HitFlash = HitFlash > 2 ? HitFlash - 2 : 0;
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
inline int DrawsBetween(uint32_t before, uint32_t after) {
  const uint32_t saved = RandomState();
  SetRandomState(before);
  int n = 0;
  while (RandomState() != after && n < 10000) {
    Random();
    ++n;
  }
  SetRandomState(saved);
  return n;
}

}  // namespace bosstest
