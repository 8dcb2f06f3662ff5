// The behaviour of every shot kind. Each initialises a new shot (state 1) and
// carries straight on into its flying, shell or area state in the same
// update; contact, the screen edge and impact flashes are the manager's.
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/spawn.h"

namespace {

int32_t NextAge(int32_t age) { return (age + 1) % 65535; }

void SetVelocity(ShotTable& t, int slot, int32_t angle, int32_t speed) {
  const int32_t a = WrapAngle(angle);
  t.shotVelX[slot] = CosTable[a] * speed;
  t.shotVelY[slot] = SinTable[a] * speed;
}

void Move(ShotTable& t, int slot) {
  t.shotX[slot] += t.shotVelX[slot];
  t.shotY[slot] += t.shotVelY[slot];
}

void SetBox(ShotTable& t, int slot, int32_t half) {
  t.shotHalfWidth[slot] = half;
  t.shotHalfHeight[slot] = half;
}

void FreeSlot(ShotTable& t, int slot) {
  t.shotState[slot] = 0;
  t.shotAnimCounter[slot] = 0;
  t.shotFrame[slot] = 0;
  t.shotFrame2[slot] = 0;
}

// Age + 1; on even ages the frame steps through 1..last.
void AnimateOnEvenAges(ShotTable& t, int slot, int32_t last) {
  t.shotAge[slot] = NextAge(t.shotAge[slot]);
  if (t.shotAge[slot] % 2 == 0) {
    t.shotFrame[slot] += 1;
    if (t.shotFrame[slot] > last) t.shotFrame[slot] = 1;
  }
}

// The plain flying shots: set up once, then animate and fly straight.
void UpdatePlainShot(ShotTable& t, int slot, int32_t damage, int32_t half, int32_t speed,
                     int32_t lastFrame) {
  if (t.shotState[slot] == 1) {
    t.shotState[slot] = 2;
    t.shotDamage[slot] = damage;
    SetBox(t, slot, half);
    t.shotFrame[slot] = 0;
    SetVelocity(t, slot, t.shotAngle[slot], speed);
  }
  if (t.shotState[slot] == 2) {
    AnimateOnEvenAges(t, slot, lastFrame);
    Move(t, slot);
  }
}

// Variant 0..3 of a family of four kinds (kinds base, then 11.., 14.., 17..).
int32_t Variant(int32_t kind, int32_t base, int32_t firstUpgrade) {
  if (kind == base) return 0;
  const int32_t v = kind - firstUpgrade + 1;
  return (v >= 1 && v <= 3) ? v : 0;
}

bool Targetable(const GameObject* o) {
  return o->state == 2 && o->scalePercent > 98 && o->collidable != 0;
}

int64_t DistanceScore(const ShotTable& t, int slot, const GameObject* o) {
  const int64_t dx = (o->posX - t.shotX[slot]) / Px;
  const int64_t dy = (o->posY - t.shotY[slot]) / Px;
  return dx * dx + dy * dy;
}

}  // namespace

void ShotManager::UpdateKind0(int slot) {
  ShotTable& t = *shotTable;
  const int32_t v = Variant(t.shotKind[slot], 0, 11);
  UpdatePlainShot(t, slot, 24 + 3 * v, 4, 110 + 5 * v, 4);
}

void ShotManager::UpdateKind1(int slot) {
  ShotTable& t = *shotTable;
  const int32_t v = Variant(t.shotKind[slot], 1, 14);
  UpdatePlainShot(t, slot, 41 + 3 * v, 4, 115 + 5 * v, 4);
}

void ShotManager::UpdateKind4(int slot) {
  ShotTable& t = *shotTable;
  const int32_t v = Variant(t.shotKind[slot], 4, 17);
  UpdatePlainShot(t, slot, 10 + 2 * v, 3, 120 + 5 * v, 4);
}

void ShotManager::UpdateKind26(int slot) { UpdatePlainShot(*shotTable, slot, 42, 6, 120, 2); }

// Shell of charge weapon 2: accelerates until it touches something or the
// CHARGE button sets it off.
void ShotManager::UpdateKind2(int slot) {
  ShotTable& t = *shotTable;
  if (t.shotState[slot] == 1) {
    t.shotState[slot] = 3;
    t.shotDamage[slot] = 0;
    t.shotSpeed[slot] = 32;
    SetVelocity(t, slot, t.shotAngle[slot], t.shotSpeed[slot]);
    SetBox(t, slot, 20);
    t.shotFrame[slot] = 0;
  }
  if (t.shotState[slot] != 3) return;
  t.shotAge[slot] = NextAge(t.shotAge[slot]);
  if (t.shotAge[slot] % 3 == 0) {
    t.shotFrame[slot] += 1;
    if (t.shotFrame[slot] > 3) t.shotFrame[slot] = 1;
  }
  Move(t, slot);
  t.shotSpeed[slot] += 2;
  SetVelocity(t, slot, t.shotAngle[slot], t.shotSpeed[slot]);
}

void ShotManager::UpdateKind3(int slot) {
  ShotTable& t = *shotTable;
  t.shotDamage[slot] = 58;
  if (t.shotState[slot] != 4) return;
  if (t.shotAge[slot] == 0) {
    SpawnExplosion(debrisList, t.shotX[slot], t.shotY[slot], 20, 0, 3, 1, 8);
  }
  t.shotAge[slot] += 1;
  const int32_t age = t.shotAge[slot];
  int32_t frame = 0;
  if (age >= 26 && age <= 30) frame = 1;
  if (age >= 31 && age <= 35) frame = 2;
  if (age >= 36 && age <= 40) frame = 3;
  if (age >= 31 && age <= 40 && age % 2 == 0) frame = 4;
  t.shotFrame[slot] = frame;
  if (age >= 41) {
    FreeSlot(t, slot);
    return;
  }
  if (t.shotScale[slot] < 35) t.shotScale[slot] += 1;
  SetBox(t, slot, t.shotScale[slot] * 45 / 10);
}

// Homing missile of charge weapon 1.
void ShotManager::UpdateKind5(int slot) {
  ShotTable& t = *shotTable;
  if (t.shotState[slot] == 1) {
    t.shotState[slot] = 2;
    t.shotDamage[slot] = 218;
    SetVelocity(t, slot, t.shotAngle[slot], 90);
    SetBox(t, slot, 4);
    t.shotFrame[slot] = 0;
  }
  if (t.shotState[slot] == 2) {
    const int32_t startAngle = t.shotAngle[slot];
    t.shotAge[slot] = NextAge(t.shotAge[slot]);
    if (t.shotAge[slot] % 2 == 0) {
      t.shotFrame[slot] += 1;
      if (t.shotFrame[slot] > 4) t.shotFrame[slot] = 1;
      SpawnEnemy(9, enemyList, RotatedOffsetX(t.shotX[slot], 16, 0, startAngle),
                 RotatedOffsetY(t.shotY[slot], 16, 0, startAngle), 0);
      // Nearest target, the big enemies first; a tie keeps the earlier one.
      const GameObject* best = nullptr;
      int64_t bestScore = 10000000;
      EntityList* lists[2] = {bigEnemyList, enemyList};
      for (EntityList* list : lists) {
        for (const GameObject* o = list->head; o; o = o->next) {
          if (!Targetable(o)) continue;
          const int64_t score = DistanceScore(t, slot, o);
          if (score < bestScore) {
            bestScore = score;
            best = o;
          }
        }
      }
      if (best) {
        t.shotAngle[slot] = TurnToward(
            DirectionTo(t.shotX[slot], t.shotY[slot], best->posX, best->posY), startAngle, 24);
      }
      SetVelocity(t, slot, t.shotAngle[slot], 90);
    }
  }
  Move(t, slot);
}

// Side shots of sub weapon 0: spread out, slow to a stop, then race ahead.
void ShotManager::UpdateKind6(int slot) {
  ShotTable& t = *shotTable;
  t.shotAngle[slot] = 0;
  if (t.shotState[slot] == 1) {
    t.shotState[slot] = 2;
    t.shotDamage[slot] = 48;
    SetBox(t, slot, 4);
    t.shotFrame[slot] = 0;
    t.shotSpeed2[slot] = 64;
    t.shotSpeed[slot] = 0;  // phase
  }
  if (t.shotState[slot] != 2) return;
  t.shotAge[slot] = NextAge(t.shotAge[slot]);
  const bool even = t.shotAge[slot] % 2 == 0;
  if (t.shotSpeed[slot] == 0) {
    if (even) {
      t.shotFrame[slot] += 1;
      if (t.shotFrame[slot] > 2) t.shotFrame[slot] = 1;
    }
    t.shotSpeed2[slot] -= 4;
    if (t.shotSpeed2[slot] < 0) {
      t.shotSpeed2[slot] = 0;
      t.shotSpeed[slot] = 1;
      t.shotFireAngle[slot] = 0;
      t.shotFrame[slot] = 3;
    }
  } else {
    if (even) {
      t.shotFrame[slot] += 1;
      if (t.shotFrame[slot] > 4) t.shotFrame[slot] = 3;
    }
    t.shotSpeed2[slot] += 4;
    if (t.shotSpeed2[slot] > 224) t.shotSpeed2[slot] = 224;
  }
  SetVelocity(t, slot, t.shotFireAngle[slot], t.shotSpeed2[slot]);
  Move(t, slot);
}

// Bomb of sub weapon 1: drifts forward and falls ever faster.
void ShotManager::UpdateKind7(int slot) {
  ShotTable& t = *shotTable;
  const int32_t c0 = CosTable[0];
  if (t.shotState[slot] == 1) {
    t.shotState[slot] = 3;
    t.shotDamage[slot] = 0;
    t.shotSpeed[slot] = 32;
    t.shotExtra[slot] = 2;
    t.shotVelX[slot] = c0 * 32;
    t.shotVelY[slot] = c0 * 2;
    SetBox(t, slot, 20);
    t.shotFrame[slot] = 0;
    t.shotAngle[slot] = 0;
  }
  if (t.shotState[slot] != 3) return;
  t.shotAge[slot] = NextAge(t.shotAge[slot]);
  t.shotExtra[slot] += 1;
  if (t.shotAngle[slot] < 128) {
    t.shotAngle[slot] += 4;
    if (t.shotAngle[slot] > 128) t.shotAngle[slot] = 128;
  }
  t.shotVelY[slot] = c0 * t.shotExtra[slot];
  Move(t, slot);
}

void ShotManager::UpdateKind8(int slot) {
  ShotTable& t = *shotTable;
  t.shotDamage[slot] = 50;
  if (t.shotState[slot] != 4) return;
  t.shotAge[slot] += 1;
  const int32_t age = t.shotAge[slot];
  int32_t frame = 0;
  if (age >= 7 && age <= 9) frame = 1;
  if (age >= 10 && age <= 12) frame = 2;
  if (age >= 13 && age <= 15) frame = 3;
  if (age >= 10 && age <= 15 && age % 2 == 0) frame = 4;
  t.shotFrame[slot] = frame;
  if (age >= 16) {
    FreeSlot(t, slot);
    return;
  }
  if (t.shotScale[slot] < 10) t.shotScale[slot] += 1;
  SetBox(t, slot, t.shotScale[slot] * 54 / 10);
}

// Charge box of charge weapon 0: flies ahead of the robot and follows its
// every move.
void ShotManager::UpdateKind9(int slot) {
  ShotTable& t = *shotTable;
  if (t.shotState[slot] == 1) {
    t.shotState[slot] = 2;
    t.shotDamage[slot] = 100;
    SetVelocity(t, slot, t.shotAngle[slot], 192);
    SetBox(t, slot, 50);
    t.shotFrame[slot] = 0;
    t.shotFrame2[slot] = -1;
    t.shotAge[slot] = 0;
  }
  if (t.shotState[slot] != 2) return;
  if (t.shotAge[slot] % 2 == 0) {
    t.shotFrame2[slot] += 1;
    if (t.shotFrame2[slot] > 4) t.shotFrame2[slot] = 1;
  }
  t.shotAge[slot] = NextAge(t.shotAge[slot]);
  t.shotFrame[slot] = (t.shotAge[slot] % 2 == 0) ? 8 : t.shotFrame2[slot];
  if (t.shotFrame[slot] > 0) {
    t.shotStartX[slot] += t.shotVelX[slot];
    t.shotStartY[slot] += t.shotVelY[slot];
  }
  t.shotX[slot] = t.shotStartX[slot] + player->posX - t.shotPlayerX[slot];
  t.shotY[slot] = t.shotStartY[slot] + player->posY - t.shotPlayerY[slot];
}

// Aimed shot of sub weapon 3: picks the nearest target up and ahead once.
void ShotManager::UpdateKind10(int slot) {
  ShotTable& t = *shotTable;
  if (t.shotState[slot] == 1) {
    t.shotState[slot] = 2;
    t.shotDamage[slot] = 30;
    int64_t bestScore = 10000000;
    EntityList* lists[2] = {bigEnemyList, enemyList};
    for (EntityList* list : lists) {
      for (const GameObject* o = list->head; o; o = o->next) {
        if (!Targetable(o)) continue;
        const int32_t direction = DirectionTo(t.shotX[slot], t.shotY[slot], o->posX, o->posY);
        if (direction < 896 || direction > 1008) continue;
        const int64_t score = DistanceScore(t, slot, o);
        if (score < bestScore) {
          bestScore = score;
          t.shotAngle[slot] = direction;
        }
      }
    }
    SetVelocity(t, slot, t.shotAngle[slot], 120);
    SetBox(t, slot, 4);
    t.shotFrame[slot] = 0;
  }
  if (t.shotState[slot] == 2) {
    AnimateOnEvenAges(t, slot, 4);
    Move(t, slot);
  }
}

// Laser segment of main weapon 1: runs out from the gun along its line.
void ShotManager::UpdateKind20(int slot) {
  ShotTable& t = *shotTable;
  if (t.shotState[slot] == 1) {
    const int32_t v = t.shotKind[slot] - 20;
    t.shotState[slot] = 2;
    t.shotDamage[slot] = 45 + 4 * v;
    SetBox(t, slot, 6 + v);
    t.shotFrame[slot] = 0;
    t.shotSpeed[slot] = 0;
    t.shotExtra[slot] = 0;
    t.shotAngle[slot] = WrapAngle(player->angle);
  }
  t.shotSpeed[slot] = WrapAngle(player->angle);
  // Once the eighth segment exists it keeps its angle, and the segments out
  // beyond it take that angle; the nearer ones turn with the gun.
  if (shotTable->shotState[7] != 0 && slot <= 7 && t.shotX[slot] >= t.shotX[7]) {
    t.shotAngle[slot] = t.shotAngle[7];
  } else {
    t.shotAngle[slot] = t.shotSpeed[slot];
  }
  if (t.shotState[slot] != 2) return;
  t.shotExtra[slot] += 192;
  t.shotAge[slot] = NextAge(t.shotAge[slot]);
  if (t.shotAge[slot] % 2 == 0) t.shotFrame[slot] = 1;
  const int32_t a = WrapAngle(t.shotAngle[slot]);
  t.shotX[slot] = RotatedOffsetX(player->posX, -32, 2, a) + CosTable[a] * t.shotExtra[slot];
  t.shotY[slot] = RotatedOffsetY(player->posY, -32, 2, a) + SinTable[a] * t.shotExtra[slot];
}

// Grenade of sub weapon 2: bursts on contact or after 35 updates.
void ShotManager::UpdateKind24(int slot) {
  ShotTable& t = *shotTable;
  if (t.shotState[slot] == 1) {
    t.shotState[slot] = 3;
    t.shotDamage[slot] = 0;
    t.shotSpeed[slot] = 12;
    SetVelocity(t, slot, t.shotAngle[slot], t.shotSpeed[slot]);
    SetBox(t, slot, 20);
    t.shotFrame[slot] = 0;
    t.shotExtra[slot] = Power >= 105 ? 3 : Power > 74 ? 2 : Power > 44 ? 1 : 0;
  }
  if (t.shotState[slot] != 3) return;
  t.shotAge[slot] = NextAge(t.shotAge[slot]);
  if (t.shotAge[slot] % 3 == 0) {
    t.shotFrame[slot] += 1;
    if (t.shotFrame[slot] > 1) t.shotFrame[slot] = 0;
  }
  Move(t, slot);
  t.shotSpeed[slot] += 2;
  SetVelocity(t, slot, t.shotAngle[slot], t.shotSpeed[slot]);
  if (t.shotAge[slot] == 35) {
    t.shotKind[slot] = 25;
    t.shotState[slot] = 4;
    t.shotAge[slot] = 0;
    t.shotScale[slot] = 5;
    t.shotFrame[slot] = 0;
    t.shotDamage[slot] = 0;
  }
}

// Grenade burst: frees itself and scatters 7 + 2 x level pellets. Their
// slots come after the grenade's, so they fly in this same pass.
void ShotManager::UpdateKind25(int slot) {
  ShotTable& t = *shotTable;
  t.shotDamage[slot] = 0;
  t.shotState[slot] = 0;
  t.shotScale[slot] = 10;
  const int32_t x = t.shotX[slot];
  const int32_t y = t.shotY[slot];
  const int32_t level = t.shotExtra[slot];
  if (level >= 3) {
    FireShot(68, 26, x, y, -210);
    FireShot(69, 26, x, y, 210);
  }
  if (level >= 2) {
    FireShot(66, 26, x, y, -175);
    FireShot(67, 26, x, y, 175);
  }
  if (level >= 1) {
    FireShot(64, 26, x, y, -140);
    FireShot(65, 26, x, y, 140);
  }
  static const int32_t angles[7] = {0, -35, -70, -105, 35, 70, 105};
  for (int i = 0; i < 7; ++i) FireShot(57 + i, 26, x, y, angles[i]);
}

// Muzzle of charge weapon 3: opens, places the beam in slot 87, closes.
void ShotManager::UpdateKind27(int slot) {
  ShotTable& t = *shotTable;
  t.shotX[slot] = player->posX + 78 * Px;
  t.shotY[slot] = player->posY - 9 * Px;
  if (player->hitPoints < 1) {
    FreeSlot(t, slot);
    return;
  }
  if (t.shotState[slot] == 1) {
    t.shotState[slot] = 4;  // an area of size 0 never hits
    t.shotDamage[slot] = 0;
    t.shotScale[slot] = 10;
    t.shotExtra[slot] = 0;
    t.shotAngle[slot] = 0;
    t.shotFrame[slot] = 0;
    SetBox(t, slot, 0);
  }
  if (t.shotState[slot] != 4) return;
  t.shotAge[slot] += 1;
  if (t.shotAge[slot] < 36) {
    t.shotFrame[slot] += 2;
    if (t.shotFrame[slot] > 6) {
      t.shotFrame[slot] = 7;
      if (t.shotExtra[slot] == 0) {
        t.shotExtra[slot] = 1;
        FireShot(87, 28, t.shotX[slot], t.shotY[slot], 0);
      }
    }
  } else {
    if (t.shotAge[slot] % 2 == 0) t.shotFrame[slot] -= 1;
    if (t.shotFrame[slot] <= 0) FreeSlot(t, slot);
  }
}

// The beam of charge weapon 3, in slot 87: also cancels enemy bullets.
void ShotManager::UpdateKind28(int slot) {
  ShotTable& t = *shotTable;
  t.shotX[slot] = player->posX + 104 * Px;
  t.shotY[slot] = player->posY - 9 * Px;
  if (t.shotState[slot] == 1) {
    t.shotState[slot] = 4;
    t.shotDamage[slot] = 120;
    t.shotScale[slot] = 10;
    t.shotExtra[slot] = 0;
    t.shotAngle[slot] = 0;
    t.shotFrame[slot] = 0;
    SetBox(t, slot, 40);
  }
  if (t.shotState[slot] != 4) return;
  t.shotAge[slot] += 1;
  if (t.shotAge[slot] % 7 == 0) {
    t.shotExtra[slot] += 2;
    if (t.shotExtra[slot] > 7) {
      t.shotExtra[slot] = 7;
      FreeSlot(t, slot);
      return;
    }
  }
  t.shotFrame[slot] = (t.shotAge[slot] % 2 == 1) ? t.shotExtra[slot] + 1 : t.shotExtra[slot];
}
