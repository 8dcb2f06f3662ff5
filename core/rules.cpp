#include "core/rules.h"

#include <cstdlib>

#include "core/globals.h"
#include "core/sound.h"
#include "core/spawn.h"

const DifficultyRecord DifficultyTable[4] = {
    // small item, big item, time unit, kill factor, shield unit, extend, life unit, emblem
    {750, 7500, 4500, 3, 15000, 750000, 30000, 5500000},      // EASY
    {1000, 10000, 6000, 4, 20000, 1000000, 40000, 7000000},   // NORMAL
    {1250, 12500, 7500, 5, 25000, 1250000, 50000, 8500000},   // HARD
    {1500, 15000, 9000, 6, 30000, 1500000, 60000, 10000000},  // INSANE
};

namespace {

constexpr int32_t ScoreCap = 99999999;

int32_t RankStep() {
  int32_t step = GameRank / 20 + 1;
  if (step > 10) step = 10;
  if (step < 1) step = 1;
  return step;
}

// n frames shortened as the rank grows.
int32_t RankScaled(int32_t n) {
  static const int32_t R[11] = {64, 64, 65, 67, 68, 70, 71, 73, 74, 76, 77};
  return n * 72 / R[RankStep()];
}

// Scores a kill; returns whether AddScore was called (also with 0 points).
bool ScoreKill(GameObject* player, const GameObject* object) {
  const int32_t factor = DifficultyTable[Difficulty].killScoreFactor;
  if (BossStatus == 10) {
    AddScore(object->scoreValue * factor * object->scoreMultiplier, player);
    return true;
  }
  // Once the boss is up only boss parts (negative values) pay, at half.
  if (object->scoreValue < 0) {
    AddScore(std::abs(object->scoreValue / 2) * factor * object->scoreMultiplier, player);
    return true;
  }
  return false;
}

void KillAndScore(GameObject* player, GameObject* object, PopupEntityList* popupList) {
  object->state = 3;
  object->collidable = 0;
  if (ScoreKill(player, object) && object->scoreMultiplier >= 2) {
    SpawnPopup(popupList, object->posX, object->posY, 60 + object->scoreMultiplier, 20, 13);
  }
}

}  // namespace

// At most one extend per call: points passing two intervals give the second
// extend on a later call.
void AddScore(int32_t points, GameObject* player) {
  Score += points;
  if (Score >= ScoreCap) {
    Score = ScoreCap;
    return;
  }
  ExtendProgress += points;
  const int32_t interval = DifficultyTable[Difficulty].extendInterval;
  if (player->hitPoints > 0 && ExtendProgress >= interval && ExtendsLeft > 0) {
    player->hitPoints += 1;
    ExtendsLeft -= 1;
    PlaySoundEffect(28);
    ExtendProgress -= interval;
  }
}

// The callers decide invulnerability; this rule does not look at it.
void DamagePlayer(GameObject* player, int32_t damage, EntityList* debrisList) {
  if (player->hitPoints <= 0) return;

  bool absorbed = false;
  if (Shield >= 2) {
    Shield = 1;
    absorbed = true;
  } else if (Shield == 1) {
    Shield = 0;
    absorbed = true;
  } else {
    player->hitPoints -= damage;
    if (player->hitPoints < 0) player->hitPoints = 0;
  }
  HitCount += 1;

  const int32_t x = player->posX, y = player->posY;
  if (absorbed) {
    InvulnerableTimer = 100;
    HitFlash = 200;
    PlaySoundEffect(2);
    SpawnExplosion(debrisList, x, y, 16, 0, 102, 2, 4);
    SpawnExplosion(debrisList, x, y, 16, 0, 3, 2, 8);
    return;
  }

  // The fewer lives are left, the more rank a loss takes away.
  const int32_t rankLoss = (6 - player->hitPoints) * 15;
  if (rankLoss > 0) GameRank -= rankLoss;
  if (GameRank < 0) GameRank = 0;
  Power -= 30;
  if (Power < 15) Power = 15;

  if (player->hitPoints > 0) {
    InvulnerableTimer = 220;
    PlaySoundEffect(2);
    SpawnExplosion(debrisList, x, y, 16, 0, 102, 2, 4);
  } else {
    DeathTimer = 1;  // the death sequence starts
    InvulnerableTimer = 220;
    player->work0 = 0;  // chargeCounter
    player->work1 = 0;  // chargeFlash
    player->work2 = 0;  // chargeAttackTimer
    PlaySoundEffect(2);
  }
  SpawnExplosion(debrisList, x, y, 20, 0, 3, 0, 8);
}

// The stronger the player stands, the faster the rank grows: every 792
// frames at the weakest down to every 90.
void GrowRank(GameObject* player) {
  int32_t c = Power / 15 + Shield * 3 + player->hitPoints * 2 + 1;
  if (c < 1) c = 1;
  if (c > 40) c = 40;
  if (StageFrame % (810 - 18 * c) == 0) GameRank += 1;
  if (GameRank > 200) GameRank = 200;
}

void DestroyBigObject(GameObject* player, EntityList* itemList, GameObject* object,
                      PopupEntityList* popupList) {
  KillAndScore(player, object, popupList);
  if (object->itemDrop <= 0) return;
  struct Drop {
    int32_t dx, dy, type;
  };
  const Drop drops[7] = {
      {-15, -26, 0}, {15, -26, 0}, {-30, 0, 0}, {0, 0, object->itemDrop == 1 ? 1 : 2},
      {30, 0, 0},    {-15, 26, 0}, {15, 26, 0},
  };
  for (const Drop& d : drops) {
    SpawnItem(itemList, object->posX + d.dx * 1024, object->posY + d.dy * 1024, d.type);
  }
}

void DestroyEnemy(GameObject* player, GameObject* object, PopupEntityList* popupList) {
  KillAndScore(player, object, popupList);
}

int32_t FireIntervalA(int32_t n) {
  static const int32_t D[4] = {3, 8, 13, 18};
  return RankScaled(n) * 12 / D[Difficulty];
}

int32_t FireIntervalB(int32_t n) {
  static const int32_t D[4] = {4, 9, 14, 19};
  return RankScaled(n) * 12 / D[Difficulty];
}

int32_t FireIntervalC(int32_t n) {
  static const int32_t D[4] = {12, 21, 30, 39};
  return RankScaled(n) * 24 / D[Difficulty];
}

int32_t FireIntervalD(int32_t n) {
  static const int32_t D[4] = {9, 15, 16, 19};
  return RankScaled(n) * 12 / D[Difficulty];
}

int32_t FireIntervalE(int32_t n) {
  static const int32_t D[4] = {20, 25, 30, 34};
  return RankScaled(n) * 24 / D[Difficulty];
}
