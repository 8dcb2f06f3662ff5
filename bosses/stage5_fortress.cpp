// The stage-5 boss, a fortress that arrives with the background: it moves
// left exactly with the scroll until it is past x 151 px and then stands. Its
// main gun fires only while it stands; the core only once the main gun is
// gone; the six hatch turrets open once the main gun is gone and the scroll
// has stopped at the map's end, and launch craft; the two laser guns slide in
// once the scroll has stopped. Each group's interval grows with another
// group still alive. Beaten, the body stays as a wreck that drifts right.
#include <algorithm>
#include <iterator>

#include "bosses/boss_lifecycle.h"
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/rules.h"
#include "core/spawn.h"

namespace {

constexpr auto& Fire = FireBossBullet;

constexpr int32_t CoreSlot = 0;
constexpr int32_t MainGunSlot = 1;
constexpr int32_t FirstHatchSlot = 2, LastHatchSlot = 7;
constexpr int32_t FirstLaserSlot = 8, LastLaserSlot = 9;

constexpr int32_t StandX = 151;  // px: the body stands once it is left of this

constexpr BossBodyConstants Body = {0, 1, -1, 512};

// Spawned in this order; the slots are the PartTable's.
constexpr BossPartEntry Parts[] = {
    {10, 10, 77, -99, 0, false, 640},  // vents, tilted and outward at first
    {11, 10, 125, -99, 0, false, 640},
    {12, 10, 77, 99, 0, false, 640},
    {13, 10, 125, 99, 0, false, 640},
    {14, 5, 128, -177, 0},  // upper armour piece
    {15, 6, 128, 175, 0},   // lower armour piece
    {0, 2, 0, 0, 1},        // core
    {1, 3, -96, 0, 1},      // main gun (kind 9 on HARD and INSANE)
    {2, 4, -138, -224, 1},  // hatch turrets, upper row
    {3, 4, -271, -224, 1},
    {4, 4, -404, -224, 1},
    {5, 4, -138, 223, 1},  // hatch turrets, lower row
    {6, 4, -271, 223, 1},
    {7, 4, -404, 223, 1},
    {8, 7, 153, -98, 1},  // upper laser gun
    {9, 8, 153, 98, 1},   // lower laser gun
};

constexpr BossHitBox Circle24 = {24, 24, 0, 0};

constexpr BossPartConstants Core = {
    22000, {{40, 60, 11, 0}, {30, 13, -31, -50}, {30, 13, -31, 50}}, 100, 0, 1, 9, {}};
constexpr BossPartConstants MainGunEasy = {
    22000, {{39, 32, 28, 0}, {37, 14, -7, -50}, {37, 14, -7, 50}}, 100, -22000, 8, 9, {}};
constexpr BossPartConstants MainGunHard = {
    22000, {{40, 32, -30, 0}, {37, 14, -7, -50}, {37, 14, -7, 50}}, 100, -22000, 8, 9, {}};
constexpr BossPartConstants Hatch = {1200, {{66, 51, 0, 0}}, 98, -1200, 8, 9, {}};
constexpr BossPartConstants LaserGun = {7333, {{70, 18, 0, 0}}, 98, -7333, 8, 9, {}};
constexpr BossPartConstants UpperArmour = {22000, {Circle24}, 98, 0, 1, -1, {{5, 0, 512, 5, 16}}};
constexpr BossPartConstants LowerArmour = {22000, {Circle24}, 98, 0, 1, -1, {{5, 0, 512, 5, -16}}};
constexpr BossPartConstants Vent = {22000, {Circle24}, 98, 0, 1, -1, {}};

constexpr BossPartBlast Corners32[4] = {{-32, -32}, {32, -32}, {-32, 32}, {32, 32}};
constexpr BossPartBlast Corners48[4] = {{-48, -48}, {48, -48}, {-48, 48}, {48, 48}};
constexpr BossPartBlast MainGunEasyBlasts[3] = {{0, -48}, {32, 0}, {0, 48}};
constexpr BossPartBlast MainGunHardBlasts[3] = {{0, -48}, {-24, 0}, {0, 48}};
constexpr BossPartBlast LaserBlasts[2] = {{-40, 0}, {0, 0}};

constexpr BossPartDeathStyle CoreDeath = {0, Corners48, 4};
constexpr BossPartDeathStyle MainGunEasyDeath = {0, MainGunEasyBlasts, 3};
constexpr BossPartDeathStyle MainGunHardDeath = {0, MainGunHardBlasts, 3};
constexpr BossPartDeathStyle HatchDeath = {1, Corners32, 4};
constexpr BossPartDeathStyle LaserDeath = {0, LaserBlasts, 2};

int32_t LiveSlots(const GameObject* body, int32_t first, int32_t last) {
  int32_t n = 0;
  for (int32_t s = first; s <= last; ++s) n += body->partTable[s] > 0 ? 1 : 0;
  return n;
}

// The body's word for "the main gun is gone", read by the core and the hatches.
bool MainGunGone(const GameObject* body) { return body->work6 > 0; }
bool Standing(const GameObject* body) { return body->speed == 0; }

// A loose piece (armour, vent) moves with the background on its own.
void DriftWithScroll(GameObject* part) {
  part->velX = part->speed * ScrollSpeed;
  part->posX += part->velX;
}

// --- the laser guns' patterns ------------------------------------------------------------

void AimLaser(BossManager& m, GameObject* gun) {
  gun->work3 = DirectionTo(gun->posX, gun->posY, m.player->posX, m.player->posY);
}

// Pattern 0: a fan that widens volley by volley.
void LaserWideningFan(BossManager& m, GameObject* gun, int32_t x, int32_t y) {
  const bool hard = HardBranch();
  if (gun->work2 == 1) {
    gun->work5 = 20;
    AimLaser(m, gun);
  }
  if (gun->work2 == (hard ? 3 : 4)) AimLaser(m, gun);
  if (gun->age % FireIntervalD(24) == 0) {
    gun->work2 += 1;
    const int32_t a = gun->work3, w = gun->work5;
    Fire(m, x, y, 2000, a - w, 21, 0, 1);
    Fire(m, x, y, 2000, a, 21, 0, 1);
    Fire(m, x, y, 2000, a + w, 21, 0, 1);
    if (hard) {
      Fire(m, x, y, 1500, a - w, 21, 0, 1);
      Fire(m, x, y, 1500, a + w, 21, 0, 1);
    }
    gun->work5 += hard ? 30 : 20;
  }
  if (gun->work2 > (hard ? 4 : 6)) gun->work2 = 0;
}

// Pattern 1: five aimed bursts of four steps, a pause step after each.
void LaserAimedBursts(BossManager& m, GameObject* gun, int32_t x, int32_t y) {
  if (gun->work2 % 5 == 1) AimLaser(m, gun);
  if (gun->age % FireIntervalD(8) == 0) {
    const int32_t v = gun->work2;
    gun->work2 += 1;
    if (v % 5 > 0) {
      Fire(m, x, y, 2000, gun->work3, 21, 0, 1);
      if (HardBranch()) {
        Fire(m, x, y, 1800, gun->work3, 21, 0, 1);
        Fire(m, x, y, 1600, gun->work3, 21, 0, 1);
      }
    }
  }
  if (gun->work2 > 25) gun->work2 = 0;
}

// Pattern 2: two lines closing in on the aim over nine volleys.
void LaserClosingFan(BossManager& m, GameObject* gun, int32_t x, int32_t y) {
  if (gun->work2 == 1) {
    gun->work5 = 160;
    AimLaser(m, gun);
  }
  if (gun->age % FireIntervalD(24) == 0) {
    gun->work2 += 1;
    const int32_t a = gun->work3, w = gun->work5;
    Fire(m, x, y, 2100, a - w, 21, 0, 1);
    Fire(m, x, y, 2100, a + w, 21, 0, 1);
    if (HardBranch()) {
      Fire(m, x, y, 1400, a - w, 21, 0, 1);
      Fire(m, x, y, 1400, a + w, 21, 0, 1);
    }
    gun->work5 -= 20;
  }
  if (gun->work2 > 9) gun->work2 = 0;
}

void UpdateLaserGun(BossManager& m, GameObject* gun, bool upper) {
  switch (gun->state) {
    case 1:
      InitBossPart(gun, LaserGun);
      gun->animFrame = 1;
      gun->fireTimer = 0;
      gun->work0 = 100;
      gun->work4 = upper ? 0 : 1;
      gun->work6 = -1;
      return;
    case 2:
      break;
    default:
      UpdateBossPartDeath(m, gun, LaserDeath);
      return;
  }
  if (!ActivateBossObject(gun)) return;
  const GameObject* body = gun->parent;
  const int32_t startX = gun->posX, startY = gun->posY;
  // It waits 100 px right of its place (off the screen) until the scroll stops.
  gun->work1 = body->posX + gun->anchorX;
  gun->posY = body->posY + gun->anchorY;
  gun->posX = gun->work1 + gun->work0 * Px;
  if (ScrollSpeed == 0 && gun->work0 > 0) {
    gun->animFrame = 0;
    gun->scalePercent = 100;
    if (gun->age % 4 == 0) gun->work0 -= 1;
    gun->scoreMultiplier = 8;
  }
  gun->age = StepBossCounter(gun->age);
  gun->fireTimer = StepBossCounter(gun->fireTimer);

  // A single shot; the two guns alternate half a period apart. While a gun
  // still sits off the screen its shot is refused by the spawn.
  const int32_t g = FireIntervalD(260 + 50 * LiveSlots(body, FirstHatchSlot, LastHatchSlot));
  const int32_t phase = gun->fireTimer % g;
  if (phase == (upper ? g / 2 : 0)) {
    Fire(m, startX - 77 * Px, startY, 3200, gun->angle + gun->work4, 35, 0, 1);
    gun->work4 = gun->work4 == 0 ? 1 : 0;
  }
  if (phase == 0) gun->fireTimer = 0;

  if (gun->age % FireIntervalD(400) == FireIntervalD(40) && gun->work2 == 0 && gun->work0 == 0) {
    gun->work2 = 1;
    gun->work6 = gun->work6 >= 2 ? 0 : gun->work6 + 1;
  }
  if (gun->work2 <= 0) return;
  switch (gun->work6) {
    case 0:
      LaserWideningFan(m, gun, startX, startY);
      break;
    case 1:
      LaserAimedBursts(m, gun, startX, startY);
      break;
    default:
      LaserClosingFan(m, gun, startX, startY);
      break;
  }
}

void UpdateMainGun(BossManager& m, GameObject* gun, bool hard) {
  switch (gun->state) {
    case 1:
      InitBossPart(gun, hard ? MainGunHard : MainGunEasy);
      return;
    case 2:
      break;
    default: {
      UpdateBossPartDeath(m, gun, hard ? MainGunHardDeath : MainGunEasyDeath);
      if (gun->state == 4 && gun->parent != &RemovedParent) gun->parent->work6 = 1;
      return;
    }
  }
  if (!ActivateBossObject(gun)) return;
  const int32_t startX = gun->posX, startY = gun->posY;
  FollowBossBody(gun);
  gun->age = StepBossCounter(gun->age);
  if (!Standing(gun->parent)) return;

  // A stream of a few shots now and then, and a pair of shells that drop side
  // shots along their way.
  if (gun->age % FireIntervalB(hard ? 45 : 80) == 0) {
    if (hard) {
      if (gun->work0 <= 1) Fire(m, startX - 73 * Px, startY, 2000, 512, 38, 1, 0);
      gun->work0 += 1;
      if (gun->work0 > 5) gun->work0 = 0;
    } else {
      if (gun->work0 <= 2) {
        Fire(m, startX - 15 * Px, startY - 19 * Px, 3200, 512, 36, 1, 0);
        Fire(m, startX - 15 * Px, startY + 19 * Px, 3200, 512, 36, 1, 0);
      }
      gun->work0 += 1;
      if (gun->work0 > 15) gun->work0 = 0;
    }
  }
  if (gun->age % FireIntervalB(320) == 0) {
    const int32_t speed = hard ? 2400 : 2500;
    Fire(m, startX - 49 * Px, startY - 50 * Px, speed, 512, 30, 0, 0);
    Fire(m, startX - 49 * Px, startY + 50 * Px, speed, 512, 30, 0, 0);
  }
}

void UpdateArmour(BossManager& m, GameObject* piece, const BossPartConstants& constants) {
  switch (piece->state) {
    case 1:
      InitBossPart(piece, constants);
      piece->posX = piece->parent->posX + piece->anchorX;
      piece->posY = piece->parent->posY + piece->anchorY;
      return;
    case 2:
      if (!ActivateBossObject(piece)) return;
      DriftWithScroll(piece);
      piece->age = StepBossCounter(piece->age);
      if (piece->age % 20 == 0) piece->subSpriteFrame[0] = piece->subSpriteFrame[0] == 0 ? 1 : 0;
      return;
    default:
      UpdateBossPartDeath(m, piece);
      return;
  }
}

}  // namespace

void BossManager::UpdateBossBodyStage5(GameObject* body) {
  switch (body->state) {
    case 1: {
      // The harder difficulties mount another main gun in its slot.
      BossPartEntry parts[std::size(Parts)];
      std::copy(std::begin(Parts), std::end(Parts), parts);
      for (BossPartEntry& e : parts) {
        if (e.slot == MainGunSlot && HardBranch()) e.kind = 9;
      }
      StartBossBody(*this, body, Body, parts, static_cast<int>(std::size(parts)));
      break;
    }
    case 2:
      if (ActivateBossObject(body)) {
        if (body->work0 == 0) {
          if (body->posX < StandX * Px) {
            body->speed = 0;
            body->work0 = 1;
            body->heading = 0;
          }
        } else {
          body->speed = 0;
          body->heading = 512;
        }
        // Approaching, it keeps its place on the scrolling background.
        body->velX = body->speed * ScrollSpeed;
        body->velY = 0;
        MoveBossBody(body);
        if (body->partTable[MainGunSlot] == 0) body->work6 = 1;
      }
      CheckBossCore(body, CoreSlot);
      break;
    case 3:
      UpdateBossBodyDeath(*this, body, Stage1BossBurst);
      break;
    case 4:
      // The wreck stays, drifting right, until the stage ends.
      body->posX += 512;
      break;
    default:
      break;
  }
}

void BossManager::UpdateBossCoreStage5(GameObject* core) {
  switch (core->state) {
    case 1:
      InitBossPart(core, Core);
      return;
    case 2:
      break;
    case 4:
      core->animFrame = 1;
      UpdateBossCoreDeath(*this, core, CoreDeath);
      return;
    default:
      UpdateBossCoreDeath(*this, core, CoreDeath);
      return;
  }
  if (!ActivateBossObject(core)) return;
  const int32_t startX = core->posX, startY = core->posY;
  FollowBossBody(core);
  core->age = StepBossCounter(core->age);
  const GameObject* body = core->parent;
  if (!MainGunGone(body) || !Standing(body)) return;
  // A line of bullets straight left from the upper and the lower muzzle in
  // turn; the more hatches stand, the longer it waits.
  const int32_t hatches = LiveSlots(body, FirstHatchSlot, LastHatchSlot);
  if (core->age % FireIntervalD(hatches * 30 + 200) != 0) return;
  const int32_t x = startX - 63 * Px;
  const int32_t y = startY + (core->work4 == 0 ? -50 : 50) * Px;
  if (HardBranch()) {
    Fire(*this, x, y, 1500, 512, 13, 0, 0);
    Fire(*this, x, y, 1800, 512, 13, 0, 0);
  }
  for (const int32_t speed : {2100, 2400, 2700}) Fire(*this, x, y, speed, 512, 13, 0, 0);
  core->work4 = core->work4 == 0 ? 1 : 0;
  core->age = 0;
}

void BossManager::UpdateKind3Stage5(GameObject* gun) { UpdateMainGun(*this, gun, false); }
void BossManager::UpdateKind9Stage5(GameObject* gun) { UpdateMainGun(*this, gun, true); }

void BossManager::UpdateKind4Stage5(GameObject* hatch) {
  switch (hatch->state) {
    case 1:
      InitBossPart(hatch, Hatch);
      hatch->animFrame = 2;  // closed
      hatch->fireTimer = 0;
      hatch->work0 = hatch->posY < 0 ? -1 : 1;
      hatch->work1 = 80;
      hatch->work2 = hatch->posY;
      return;
    case 2:
      break;
    case 4:
      hatch->animFrame = 1;  // its wreck stays where it died
      return;
    default:
      UpdateBossPartDeath(*this, hatch, HatchDeath);
      if (hatch->state == 4) hatch->animFrame = 1;
      return;
  }
  if (!ActivateBossObject(hatch)) return;
  const GameObject* body = hatch->parent;
  // Once the main gun is gone and the scroll has stopped, it opens and slides
  // in from 80 px outward; open, it can be shot but never touches.
  if (ScrollSpeed == 0 && hatch->work1 > 0 && MainGunGone(body)) {
    hatch->animFrame = 0;
    hatch->scalePercent = 99;
    if (hatch->age % 2 == 0) hatch->work1 -= 1;
    hatch->scoreMultiplier = 8;
  }
  const int32_t startX = hatch->posX, startY = hatch->posY;
  hatch->posX = body->posX + hatch->anchorX;
  hatch->work2 = body->posY + hatch->anchorY;
  hatch->posY = hatch->work2 + hatch->work1 * hatch->work0 * Px;
  hatch->age = StepBossCounter(hatch->age);
  hatch->fireTimer = StepBossCounter(hatch->fireTimer);

  // Slid in, the middle pair and the outer four launch in turn; the more
  // laser guns stand, the longer they wait.
  const int32_t t = FireIntervalB(LiveSlots(body, FirstLaserSlot, LastLaserSlot) * 50 + 200);
  if (hatch->fireTimer % t != 0 || hatch->work1 != 0) return;
  const bool middle = hatch->partSlot % 3 == 0;
  if ((hatch->work6 == 0 && middle) || (hatch->work6 == 1 && !middle)) {
    const int32_t hatches = LiveSlots(body, FirstHatchSlot, LastHatchSlot);
    SpawnEnemy(26, enemyList, startX, startY + (hatch->posY < 0 ? 62 : -62) * Px, hatches);
  }
  hatch->work6 = hatch->work6 == 0 ? 1 : 0;
  hatch->fireTimer = 0;
}

void BossManager::UpdateKind5Stage5(GameObject* piece) { UpdateArmour(*this, piece, UpperArmour); }
void BossManager::UpdateKind6Stage5(GameObject* piece) { UpdateArmour(*this, piece, LowerArmour); }
void BossManager::UpdateKind7Stage5(GameObject* gun) { UpdateLaserGun(*this, gun, true); }
void BossManager::UpdateKind8Stage5(GameObject* gun) { UpdateLaserGun(*this, gun, false); }

// A vent starts 40 px outward and tilted and, once on the screen, turns flat
// and closes onto its place over 256 updates.
void BossManager::UpdateKind10Stage5(GameObject* vent) {
  switch (vent->state) {
    case 1:
      InitBossPart(vent, Vent);
      vent->work2 = 128;
      vent->work0 = (vent->posY < 0 ? -40 : 40) * Px;
      vent->work1 = vent->posY;
      return;
    case 2:
      if (!ActivateBossObject(vent)) return;
      if (vent->posX < 320 * Px && vent->angle > 512 && vent->age % 2 == 0) {
        vent->angle -= 1;
        vent->work2 -= 1;
      }
      DriftWithScroll(vent);
      vent->posY = vent->work0 * vent->work2 / 128 + vent->work1;
      vent->age = StepBossCounter(vent->age);
      return;
    default:
      UpdateBossPartDeath(*this, vent);
      return;
  }
}
