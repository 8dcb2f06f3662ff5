// Stage 1's mid-boss: a gunboat with two gun pods that flies in, keeps
// ahead of the player, fires a forward stream and a closing aimed fan, and
// gives up after 2400 frames. Its death or its leaving ends the section, and
// the timeline jumps to the part after it. Also the drop-in craft of the
// opening: shot down from below by a projectile, harmless to the player.
#include <initializer_list>

#include "bosses/boss_lifecycle.h"
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/rules.h"
#include "core/spawn.h"

namespace {

constexpr int32_t UpperPodSlot = 0;
constexpr int32_t LowerPodSlot = 1;
constexpr int32_t GiveUpAge = 2400;

void Fire(BossManager& m, int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t kind,
          int32_t aimed) {
  FireBossBullet(m, x, y, speed, angle, kind, 0, aimed);
}

// The mid-boss's own pod count for its fan: unlike a boss's part count it
// drops to 0 once both are gone.
int32_t LivePods(const GameObject* midBoss) {
  int32_t n = 0;
  for (int i = 0; i < BossPartSlotCount; ++i) n += midBoss->partTable[i] > 0 ? 1 : 0;
  return n;
}

void SetBox(GameObject* r, int k, int32_t halfW, int32_t halfH, int32_t x, int32_t y) {
  r->hitHalfWidth[k] = halfW;
  r->hitHalfHeight[k] = halfH;
  r->hitOffsetX[k] = x;
  r->hitOffsetY[k] = y;
}

void SetSubSprite(GameObject* r, int k, int32_t kind, int32_t frame, int32_t angle, int32_t dxPx,
                  int32_t dyPx) {
  r->subSpriteKind[k] = kind;
  r->subSpriteFrame[k] = frame;
  r->subSpriteAngle[k] = angle;
  r->subSpriteOffsetX[k] = dxPx * Px;
  r->subSpriteOffsetY[k] = dyPx * Px;
}

void ClearWork(GameObject* r) {
  r->work0 = r->work1 = r->work2 = r->work3 = r->work4 = r->work5 = r->work6 = 0;
}

void StartMidBoss(BossManager& m, GameObject* b) {
  if (SpawnPart(16, m.updateList, 48, -60, 512, b, UpperPodSlot)) b->partTable[UpperPodSlot] = 1;
  if (SpawnPart(17, m.updateList, 48, 44, 512, b, LowerPodSlot)) b->partTable[LowerPodSlot] = 1;
  b->hitPoints = b->maxHitPoints = 12000;
  SetBox(b, 0, 8, 75, 54, -5);
  SetBox(b, 1, 120, 14, 46, -14);
  SetBox(b, 2, 120, 8, -59, 7);
  b->scalePercent = 100;
  b->scoreValue = 12000;
  b->scoreMultiplier = 8;
  b->speed = 30;
  b->spawnDelay = 0;
  b->velX = b->velY = 0;
  b->itemDrop = 0;
  b->age = b->fireTimer = b->collidable = 0;
  b->animCounter = b->animFrame = 0;
  ClearWork(b);
  b->heading = b->angle;  // the spawn parameter: the direction it flies in
  b->angle = 512;
  SetSubSprite(b, 0, 15, 0, 512, 159, -24);
  SetSubSprite(b, 1, 16, 0, 512, 59, -81);
  SetSubSprite(b, 2, 17, 0, 512, 61, 81);
  b->state = 2;
}

void MoveMidBoss(const BossManager& m, GameObject* b) {
  switch (b->work0) {
    case 0:  // entry: it slows only once it has crossed into the field
      if (b->posX < 320 * Px) {
        if (b->age % 3 == 0) b->speed -= 1;
        if (b->speed < 1) {
          b->speed = 0;
          b->work0 = 1;
          b->heading = 0;
        }
      }
      break;
    case 1: {  // follow, 360 px ahead of the player; held still by the forward stream
      const int32_t tx = ClampBossValue(m.player->posX + 360 * Px, -220 * Px, 280 * Px);
      const int32_t ty = ClampBossValue(m.player->posY - 7 * Px, -224 * Px, 224 * Px);
      SteerBossBody(b, tx, ty, 20, 5, b->work6 == 1);
      break;
    }
    case 2:  // slowing before it leaves
      if (b->age % 4 == 0) b->speed -= 1;
      if (b->speed < 1) {
        b->speed = 0;
        b->heading = 448;
        b->work0 = 3;
      }
      break;
    case 3:  // leaving up and to the right; the section is over
      if (b->age % 4 == 0 && b->speed < 40) b->speed += 1;
      EndMidBossSection();
      break;
    default:
      break;
  }
  if (b->age > GiveUpAge && b->work0 < 2) b->work0 = 2;

  b->velX = CosTable[b->heading] * b->speed;
  if (b->work0 == 1) b->velX /= 2;
  b->velY = SinTable[b->heading] * b->speed;
  b->posX += b->velX;
  b->posY += b->velY;
  b->age = StepBossCounter(b->age);
  b->fireTimer = StepBossCounter(b->fireTimer);
}

// A 40-update stream straight ahead, fired only while following; it holds
// the mid-boss still and ejects a shell casing with every shot.
void FireForwardStream(BossManager& m, GameObject* b) {
  if (b->age % 240 == 0) b->work1 = 1;
  if (b->work0 != 1 || b->work1 <= 0) {
    b->work6 = 0;
    return;
  }
  b->work6 = 1;
  if (b->age % 5 == 0) {
    Fire(m, b->posX - 179 * Px, b->posY + 8 * Px, Difficulty == 0 ? 2800 : 4800, 512, 30, 0);
    SpawnEnemy(27, m.enemyList, b->posX - 23 * Px, b->posY + 19 * Px, 0);
  }
  b->work1 += 1;
  if (b->work1 > 40) b->work1 = 0;
}

// An aimed fan whose half-angle closes from 192 to 36 while it slows; it
// comes sooner and faster as the pods are lost.
void FireFan(BossManager& m, GameObject* b) {
  const int32_t n = LivePods(b);
  const int32_t mx = b->posX + 1 * Px;
  const int32_t my = b->posY - 32 * Px;
  if (b->fireTimer % (n * 60 + 160) == 0 && b->work0 <= 1) {
    b->fireTimer = 0;
    b->work2 = 1;
    b->work3 = DirectionTo(mx, my, m.player->posX, m.player->posY);
    b->work4 = 192;
    b->work5 = 3600;
  }
  if (b->work2 < 1) return;
  const int32_t c = b->work3, w = b->work4, s = b->work5;
  if (b->age % FireIntervalD(n * 5 + 10) == 0 && s > 1200) {
    if (HardBranch()) {
      const int32_t angles[7] = {c + w - 24, c + w + 24, c - w - 24, c - w + 24, c + w, c, c - w};
      for (const int32_t a : angles) Fire(m, mx, my, s, a, 13, 1);
    } else {
      for (const int32_t k : {10, 11, 12}) {
        Fire(m, mx, my, s * k / 16, c + w, 13, 1);
        Fire(m, mx, my, s * k / 16, c, 13, 1);
        Fire(m, mx, my, s * k / 16, c - w, 13, 1);
      }
    }
  }
  b->work4 -= 3;
  if (b->work4 <= 36) b->work2 = 0;
  b->work5 -= 45;
  if (b->work5 < 800) b->work5 = 800;
}

// The three sub-sprites blink through a 180-frame cycle.
void StepMidBossFrames(GameObject* b) {
  const int32_t m = b->age % 180;
  int32_t frame = 0;
  if ((m >= 91 && m <= 93) || m >= 177) {
    frame = 1;
  } else if (m >= 94) {
    frame = 2;
  }
  for (int k = 0; k < 3; ++k) b->subSpriteFrame[k] = frame;
}

// Shootable, but never touches the player; pays its own value, not a part's.
constexpr BossPartConstants Pod = {4000, {{18, 18, 0, 0}}, 99, 4000, 8, 9, {}};

void UpdatePod(BossManager& m, GameObject* pod, bool upper) {
  switch (pod->state) {
    case 1:
      InitBossPart(pod, Pod);
      return;
    case 2:
      break;
    default:
      UpdateBossPartDeath(m, pod);
      return;
  }
  if (!ActivateBossObject(pod)) return;
  // The mid-boss is updated first, so the pod sits on this frame's position;
  // a culled mid-boss takes its pods along through the parent rule.
  FollowBossBody(pod);
  const GameObject* b = pod->parent;
  pod->age = StepBossCounter(pod->age);

  if (pod->age % FireIntervalA(360) == 0 && b->work0 <= 1) {
    pod->work0 = 1;
    pod->work1 = 3600;
    pod->work2 = 8;
  }
  if (pod->work0 <= 0) {
    if (pod->age % 4 == 0 && pod->animFrame > 0) pod->animFrame -= 1;  // the hatch closes
    return;
  }
  if (pod->age % 4 == 0 && pod->animFrame < 3) pod->animFrame += 1;
  if (pod->animFrame == 3 && pod->age % FireIntervalD(HardBranch() ? 40 : 10) == 0) {
    const int32_t x = pod->posX - 32 * Px;
    const int32_t y = pod->posY - (upper ? 2 * Px : 0);
    const int32_t side = upper ? 1 : -1;  // the upper pod fans upward, the lower downward
    if (HardBranch()) {
      const int32_t w = pod->work2;
      Fire(m, x, y, pod->work1, 512 + side * 2 * w, 1, 0);
      Fire(m, x, y, pod->work1, 512 + side * w, 1, 0);
      Fire(m, x, y, pod->work1, 512, 1, 0);
    } else {
      Fire(m, x, y, 2000, 512 + side * 16, 1, 0);
      Fire(m, x, y, 2000, 512 + side * 8, 1, 0);
      Fire(m, x, y, 2000, 512, 1, 0);
    }
    pod->work2 += 32;
    if (pod->work1 > 1800) pod->work1 -= 480;
    pod->work0 += 1;
  }
  if (pod->work0 > 4) pod->work0 = 0;
}

}  // namespace

void BossManager::UpdateMidBossStage1(GameObject* b) {
  switch (b->state) {
    case 1:
      StartMidBoss(*this, b);
      break;
    case 2:
      if (ActivateBossObject(b)) {
        MoveMidBoss(*this, b);
        FireForwardStream(*this, b);
        FireFan(*this, b);
        StepMidBossFrames(b);
      }
      break;
    case 3:
      UpdateMidBossDeath(*this, b, 20, 512);
      if (b->collidable == 60) EndMidBossSection();
      break;
    case 4:
      UpdateMidBossWreck(b);
      break;
    default:
      break;
  }
  // A lost pod leaves its mount smoking.
  SpawnMidBossSmoke(*this, b);
}

void BossManager::UpdateKind16Stage1(GameObject* pod) { UpdatePod(*this, pod, true); }

void BossManager::UpdateKind17Stage1(GameObject* pod) { UpdatePod(*this, pod, false); }

void BossManager::UpdateKind18Stage1(GameObject* c) {
  switch (c->state) {
    case 1:
      c->hitPoints = c->maxHitPoints = 600;
      SetBox(c, 0, 14, 14, 0, 0);
      c->scalePercent = 98;  // drawn only: no shot or contact touches it
      c->scoreValue = 0;
      c->scoreMultiplier = 1;
      c->speed = 20;
      c->spawnDelay = 0;
      ClearWork(c);
      c->velX = c->velY = 0;
      c->angle = 512;
      c->heading = 128;
      SetSubSprite(c, 0, 0, 0, 640, 240, 240);  // the projectile, hidden until it flies
      c->state = 2;
      return;
    case 2:
      break;
    case 3:
      SpawnExplosion(debrisList, c->posX, c->posY, 0, 0, 0, 1, 0);
      c->collidable += 1;
      if (c->collidable >= 2) {
        SpawnExplosion(debrisList, c->posX, c->posY, 16, 0, 102, 2, 4);
        SpawnExplosion(debrisList, c->posX, c->posY, 16, 0, 3, 2, 8);
        c->state = 0;
      }
      return;
    case 4:
      c->state = 0;
      return;
    default:
      return;
  }
  if (!ActivateBossObject(c)) return;
  switch (c->work0) {
    case 1:  // braking; then the projectile is launched at it from below right
      if (c->age % 2 == 0) c->speed -= 1;
      if (c->speed < 8) {
        c->speed = 8;
        c->work0 = 2;
        c->work1 = CosTable[640] * 72;
        c->work2 = SinTable[640] * 72;
        c->subSpriteKind[0] = 18;
      }
      break;
    case 2:  // the projectile closes in
      c->subSpriteOffsetX[0] += c->work1;
      c->subSpriteOffsetY[0] += c->work2;
      if (c->subSpriteOffsetX[0] / Px < 20) {
        c->work0 = 3;
        SpawnExplosion(debrisList, c->posX, c->posY, 0, 0, 0, 1, 0);  // the strike
        c->subSpriteKind[0] = 0;
        c->speed = -16;  // thrown back along its heading
      }
      break;
    case 3:  // struck: it recoils and smokes, then blows up
      if (c->speed < 0) c->speed += 1;
      c->work3 += 1;
      if (c->work3 > 40) c->state = 3;
      if (StageFrame % 6 == 0) SpawnExplosion(debrisList, c->posX, c->posY, 0, 0, 0, 4, 0);
      break;
    default:
      break;
  }
  c->work4 += 1;
  if (c->work4 > 120 && c->work0 == 0) c->work0 = 1;
  c->velX = CosTable[128] * c->speed;
  c->velY = SinTable[128] * c->speed;
  c->posX += c->velX;
  c->posY += c->velY;
  c->age = StepBossCounter(c->age);
  if (c->age % 2 == 0) c->subSpriteFrame[0] = (c->subSpriteFrame[0] + 1) % 4;
}
