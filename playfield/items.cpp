// Items: thrown forward, hovering, then drifting back to the left; they home
// in on a nearby player and raise Power or the Shield, or score when full.
#include <cstdint>
#include <cstdlib>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/rules.h"
#include "core/sound.h"
#include "core/spawn.h"

namespace {

constexpr int32_t SmallPower = 0;
constexpr int32_t BigPower = 1;
constexpr int32_t ShieldItem = 2;

constexpr int32_t Alive = 1;
constexpr int32_t Collected = 3;

constexpr int32_t HomingRange = 120;  // px
constexpr int32_t MaxPower = 120;
constexpr int32_t MaxShield = 3;

constexpr int32_t PopupShieldMax = 2;
constexpr int32_t PopupPowerStep = 39;
constexpr int32_t PopupPowerMax = 40;
constexpr int32_t PopupShield1 = 43;
constexpr int32_t PopupShield2 = 44;
constexpr int32_t PopupSmallBonus = 45;  // + 3 x Difficulty
constexpr int32_t PopupBigBonus = 46;    // + 3 x Difficulty

constexpr int SoundBonus = 12;
constexpr int SoundShieldMax = 15;
constexpr int SoundPowerUp = 27;

int32_t Trig(int32_t angle) { return angle & 1023; }

// Distance sums its squares in 64 bits: an item drifted tens of thousands of
// pixels off the left edge must not look close through an overflow.
bool WithinHomingRange(const GameObject& player, const GameObject& item) {
  return Distance(player.posX / Px, player.posY / Px, item.posX / Px, item.posY / Px) <=
         HomingRange;
}

bool Touches(const GameObject& player, const GameObject& item) {
  const int64_t dx = std::llabs(static_cast<int64_t>(item.posX) - player.posX);
  const int64_t dy = std::llabs(static_cast<int64_t>(item.posY) - player.posY);
  return dx < static_cast<int64_t>(item.hitHalfWidth[0] + player.hitHalfWidth[0]) * Px &&
         dy < static_cast<int64_t>(item.hitHalfHeight[0] + player.hitHalfHeight[0]) * Px;
}

}  // namespace

void ItemManager::Collect(GameObject* item) {
  const int32_t x = item->posX;
  const int32_t y = item->posY + 18 * Px;  // the message shows just below the item
  const bool beforeBoss = BossStatus > 9;
  const DifficultyRecord& table = DifficultyTable[Difficulty];

  switch (item->animFrame) {
    case SmallPower:
    case BigPower: {
      const bool big = item->animFrame == BigPower;
      const int32_t old = Power;
      Power = old + (big ? 5 : 2);
      if (old < MaxPower) {
        if (Power >= MaxPower) {
          Power = MaxPower;
          SpawnPopup(popupList, x, y, PopupPowerMax, 0, 0);
        } else if (old / 15 != Power / 15) {
          SpawnPopup(popupList, x, y, PopupPowerStep, 0, 0);
        }
        PlaySoundEffect(SoundPowerUp);
      } else {
        Power = MaxPower;
        if (beforeBoss) {
          SpawnPopup(popupList, x, y, (big ? PopupBigBonus : PopupSmallBonus) + 3 * Difficulty,
                     24, 8);
          AddScore(big ? table.bigItemBonus : table.smallItemBonus, player);
        }
        PlaySoundEffect(SoundBonus);
      }
      break;
    }
    case ShieldItem: {
      const int32_t old = Shield;
      Shield = old + 1;
      if (old >= MaxShield) {
        Shield = MaxShield;
        if (beforeBoss) {
          SpawnPopup(popupList, x, y, PopupBigBonus + 3 * Difficulty, 24, 8);
          AddScore(table.bigItemBonus, player);
        }
        PlaySoundEffect(SoundBonus);
      } else if (old == MaxShield - 1) {
        SpawnPopup(popupList, x, y, PopupShieldMax, 0, 0);
        PlaySoundEffect(SoundShieldMax);
      } else {
        SpawnPopup(popupList, x, y, old == 0 ? PopupShield1 : PopupShield2, 0, 0);
        PlaySoundEffect(SoundPowerUp);
      }
      break;
    }
    default:
      break;
  }
  item->state = Collected;
}

void ItemManager::Update() {
  GameObject* item = itemList->head;
  while (item) {
    item->velX = CosTable[Trig(item->heading)] * item->speed;
    item->velY = SinTable[Trig(item->heading)] * item->speed;
    item->posX += item->velX;
    item->posY += item->velY;
    item->age = (item->age + 1) % 65535;

    if (item->state == Alive) {
      item->age = (item->age + 1) % 65535;
      if (item->work0 == 1) {
        if (DeathTimer == 1) {
          item->work0 = 0;  // the last life was just lost
        } else {
          item->heading = DirectionTo(item->posX, item->posY, player->posX, player->posY);
          if (item->speed < 70) item->speed += 3;
        }
      } else {
        if (item->age % 2 == 0 && item->speed < 35) {
          if (item->work1 >= 40) {
            item->speed += 1;  // done hovering: drift back to the left
          } else {
            if (item->speed < 0) item->speed += 1;
            if (item->speed == 0) item->work1 += 1;
          }
        }
        if (DeathTimer == 0 && WithinHomingRange(*player, *item)) item->work0 = 1;
      }
      if (DeathTimer == 0 && Touches(*player, *item)) Collect(item);
    }

    if (item->state == Collected || item->posY > (PlayFieldHalfHeight + 30) * Px) {
      item = itemList->Remove(item);
    } else {
      item = item->next;
    }
  }
}
