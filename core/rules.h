// Scoring, damage and rank rules.
#pragma once

#include <cstdint>

#include "core/records.h"

// Kills add score and extends, hits cost Shield or else lives and GameRank, and falling GameRank
// lengthens the fire intervals; Difficulty indexes the tables, so it must be 0..3.
struct DifficultyRecord {
  int32_t smallItemBonus;
  int32_t bigItemBonus;
  int32_t timeBonusUnit;
  int32_t killScoreFactor;
  int32_t shieldBonusUnit;
  int32_t extendInterval;
  int32_t lifeBonusUnit;
  int32_t scoreEmblemThreshold;
};
extern const DifficultyRecord DifficultyTable[4];

void AddScore(int32_t points, GameObject* player);
// A Shield of 1 or more absorbs the whole hit, whatever the damage.
void DamagePlayer(GameObject* player, int32_t damage, EntityList* debrisList);
void GrowRank(GameObject* player);
void DestroyBigObject(GameObject* player, EntityList* itemList, GameObject* object,
                      PopupEntityList* popupList);
void DestroyEnemy(GameObject* player, GameObject* object, PopupEntityList* popupList);
// With GameRank 0 on NORMAL, 60 becomes 60 * 72 / 64 = 67, then 67 * 12 / 8 = 100.
int32_t FireIntervalA(int32_t n);
int32_t FireIntervalB(int32_t n);
int32_t FireIntervalC(int32_t n);
int32_t FireIntervalD(int32_t n);
int32_t FireIntervalE(int32_t n);
