// The shot table's manager: runs every busy slot's behaviour, frees shots
// that left the screen, tests flying shots against the three target lists,
// lets areas hurt what they cover, makes the stage-4 water splashes and
// plays out the impact flashes.
#include <cstring>

#include "core/angles.h"
#include "core/globals.h"
#include "core/hit_tests.h"
#include "core/managers.h"
#include "core/rules.h"
#include "core/sound.h"
#include "core/spawn.h"

void ShotTable::ClearSlot(int slot) {
  int32_t* arrays[] = {shotX, shotY, shotVelX, shotVelY, shotStartX, shotStartY,
                       shotHalfWidth, shotHalfHeight, shotState, shotAge, shotDamage,
                       shotKind, shotAngle, shotAnimCounter, shotFrame, shotFrame2,
                       shotSpeed2, shotSplashDone, shotPlayerX, shotPlayerY, shotScale,
                       shotFireAngle, shotSpeed, shotExtra};
  for (int32_t* a : arrays) a[slot] = 0;
}

void ShotTable::StepAnimation(int slot, int period) {
  shotAnimCounter[slot] += 1;
  if (shotAnimCounter[slot] > period) {
    shotFrame[slot] += 1;
    shotFrame2[slot] += 1;
    shotAnimCounter[slot] = 0;
  }
}

namespace {

int FireSound(int32_t kind) {
  switch (kind) {
    case 0: case 11: case 12: case 13: return 21;
    case 1: case 14: case 15: case 16: return 8;
    case 2: return 19;
    case 4: case 17: case 18: case 19: return 22;
    case 5: return 23;
    case 6: return 18;
    case 7: return 20;
    case 9: return 25;
    case 10: return 24;
    case 20: case 21: case 22: case 23: return 29;
    case 24: return 30;
    case 27: return 31;
    default: return 0;  // 3, 8, 25, 26 and 28 are placed silently
  }
}

bool IsTarget(const GameObject* target) {
  return target->state == 2 && target->scalePercent > 98;
}

void FreeFlash(ShotTable& t, int slot) {
  t.shotState[slot] = 0;
  t.shotAnimCounter[slot] = 0;
  t.shotFrame[slot] = 0;
  t.shotFrame2[slot] = 0;
}

}  // namespace

bool ShotManager::IsSlotFree(int slot) const {
  if (slot < 0 || slot >= ShotSlotCount) return false;
  return shotTable->shotState[slot] == 0;
}

bool ShotManager::FireShot(int slot, int32_t kind, int32_t x, int32_t y, int32_t angle) {
  if (!IsSlotFree(slot)) return false;
  ShotTable& t = *shotTable;
  const int sound = FireSound(kind);
  if (sound > 0) PlaySoundEffect(sound);
  t.ClearSlot(slot);
  t.shotState[slot] = 1;
  t.shotKind[slot] = kind;
  t.shotX[slot] = t.shotStartX[slot] = x;
  t.shotY[slot] = t.shotStartY[slot] = y;
  t.shotPlayerX[slot] = player->posX;
  t.shotPlayerY[slot] = player->posY;
  const int32_t wrapped = WrapAngle(angle);
  t.shotAngle[slot] = wrapped;
  t.shotScale[slot] = 10;
  t.shotFireAngle[slot] = wrapped;
  return true;
}

namespace {

// One hit of a shot or area on a target: sound, sparks at the midpoint
// clamped into the shot's box, damage, and the kill below 0 hit points.
void HitTarget(ShotManager& m, int slot, GameObject* target, bool bigTarget) {
  ShotTable& t = *m.shotTable;
  PlaySoundEffect(1);
  const int32_t hx = ClampToShotX(&t, slot, (t.shotX[slot] + target->posX) / 2);
  const int32_t hy = ClampToShotY(&t, slot, (t.shotY[slot] + target->posY) / 2);
  target->hitPoints -= t.shotDamage[slot];
  SpawnHitSparks(m.debrisList, hx, hy, t.shotKind[slot], target->hitPoints);
  if (t.shotKind[slot] == 28) SpawnExplosion(m.debrisList, hx, hy, 0, 0, 0, 7, 0);
  if (target->hitPoints < 0) {
    if (bigTarget) DestroyBigObject(m.player, m.itemList, target, m.popupList);
    else DestroyEnemy(m.player, target, m.popupList);
  }
}

// The contact phase of a flying shot (state 2 or 3).
void TestContact(ShotManager& m, int slot) {
  ShotTable& t = *m.shotTable;
  t.shotAnimCounter[slot] = 0;
  const int32_t sx = ToScreenX(t.shotX[slot]);
  const int32_t sy = ToScreenY(t.shotY[slot]);
  // Off screen frees the slot, but a target it still overlaps is hit.
  if (sx < -32 * Px || sx > 672 * Px || sy < -32 * Px || sy > 480 * Px) t.shotState[slot] = 0;

  EntityList* lists[3] = {m.stageObjectList, m.bigEnemyList, m.enemyList};
  for (int l = 0; l < 3; ++l) {
    bool stop = false;
    bool grown = false;
    for (GameObject* target = lists[l]->head; target; target = target->next) {
      if (!IsTarget(target) || target->collidable == 0) continue;
      if (ShotHitsObject(t.shotX[slot], t.shotY[slot], t.shotHalfWidth[slot],
                         t.shotHalfHeight[slot], target) != 1) {
        continue;
      }
      if (t.shotState[slot] == 3) {
        // A shell turns into its blast where it touches; nothing else is hit
        // by contact in this update.
        t.shotKind[slot] += 1;
        t.shotState[slot] = 4;
        t.shotAge[slot] = 0;
        t.shotScale[slot] = 5;
        t.shotFrame[slot] = 0;
        t.shotDamage[slot] = 0;
        PlaySoundEffect(t.shotKind[slot] == 3 ? 9 : 26);
        return;
      }
      HitTarget(m, slot, target, l < 2);
      const int32_t kind = t.shotKind[slot];
      if (kind == 5 || kind == 9) {
        // Flies on through the list; grows once per list it hits in.
        if (kind == 5 || target->hitPoints >= 0) stop = true;
        if (!grown) {
          t.shotHalfWidth[slot] = t.shotHalfWidth[slot] * 150 / 100;
          t.shotHalfHeight[slot] = t.shotHalfHeight[slot] * 150 / 100;
          grown = true;
        }
        continue;
      }
      if (kind >= 20 && kind <= 23) {
        // A segment that kills goes on to the next list only.
        if (target->hitPoints >= 0) stop = true;
        break;
      }
      stop = true;
      break;
    }
    if (stop) {
      t.shotState[slot] = 5;
      t.shotAnimCounter[slot] = 0;
      t.shotFrame[slot] = 5;
      t.shotFrame2[slot] = 5;
      return;
    }
  }
}

// Areas (explosions, blasts, the beam) hurt everything they cover, every
// other update; collidable is not needed.
void HitArea(ShotManager& m, int slot) {
  ShotTable& t = *m.shotTable;
  EntityList* lists[3] = {m.stageObjectList, m.bigEnemyList, m.enemyList};
  for (int l = 0; l < 3; ++l) {
    for (GameObject* target = lists[l]->head; target; target = target->next) {
      if (!IsTarget(target)) continue;
      if (AreaHitsObject(t.shotX[slot], t.shotY[slot], t.shotHalfWidth[slot], t.shotKind[slot],
                         target) != 1) {
        continue;
      }
      HitTarget(m, slot, target, l < 2);
    }
  }
}

void MakeWaterSplash(ShotManager& m, int slot) {
  ShotTable& t = *m.shotTable;
  if (Stage == 4 && t.shotY[slot] > 220 * Px && t.shotX[slot] < SceneryState - 16 * Px &&
      t.shotAngle[slot] > 0 && t.shotAngle[slot] < 512 && t.shotSplashDone[slot] == 0) {
    SpawnBigObject(22, m.stageObjectList, t.shotX[slot], 208 * Px, 512);
    t.shotSplashDone[slot] = 1;
  }
}

void PlayImpactFlash(ShotManager& m, int slot) {
  ShotTable& t = *m.shotTable;
  if (t.shotKind[slot] == 9) {
    // The box's flash follows the robot vertically, and blinks.
    t.shotY[slot] = t.shotStartY[slot] + m.player->posY - t.shotPlayerY[slot];
    t.StepAnimation(slot, 4);
    t.shotFrame[slot] = (t.shotAge[slot] % 2 == 0) ? 8 : t.shotFrame2[slot];
    if (t.shotFrame2[slot] > 7) FreeFlash(t, slot);
    t.shotAge[slot] = (t.shotAge[slot] + 1) % 65535;
  } else {
    t.StepAnimation(slot, 4);
    if (t.shotFrame[slot] > 7) FreeFlash(t, slot);
  }
}

void RunBehaviour(ShotManager& m, int slot) {
  switch (m.shotTable->shotKind[slot]) {
    case 0: case 11: case 12: case 13: m.UpdateKind0(slot); break;
    case 1: case 14: case 15: case 16: m.UpdateKind1(slot); break;
    case 2:
      m.UpdateKind2(slot);
      ChargeLock = 4;  // the gauge does not refill while a shell flies
      break;
    case 3: m.UpdateKind3(slot); break;
    case 4: case 17: case 18: case 19: m.UpdateKind4(slot); break;
    case 5: m.UpdateKind5(slot); break;
    case 6: m.UpdateKind6(slot); break;
    case 7: m.UpdateKind7(slot); break;
    case 8: m.UpdateKind8(slot); break;
    case 9: m.UpdateKind9(slot); break;
    case 10: m.UpdateKind10(slot); break;
    case 20: case 21: case 22: case 23: m.UpdateKind20(slot); break;
    case 24: m.UpdateKind24(slot); break;
    case 25: m.UpdateKind25(slot); break;
    case 26: m.UpdateKind26(slot); break;
    case 27: m.UpdateKind27(slot); break;
    case 28: m.UpdateKind28(slot); break;
    default: break;
  }
}

}  // namespace

void ShotManager::Update() {
  ShotTable& t = *shotTable;
  for (int slot = 0; slot < ShotSlotCount; ++slot) {
    if (t.shotState[slot] > 0) RunBehaviour(*this, slot);
    if (t.shotState[slot] == 2 || t.shotState[slot] == 3) TestContact(*this, slot);
    if ((t.shotState[slot] == 4 || t.shotState[slot] == 6) && t.shotAge[slot] % 2 == 0) {
      HitArea(*this, slot);
    }
    MakeWaterSplash(*this, slot);
    if (t.shotState[slot] == 5) PlayImpactFlash(*this, slot);
  }
}
