/*
 * Takes bosses, their parts and mid-bosses from set-up to removal, in small steps that each boss's
 * own behaviours call. The state field marks the path: 1 set-up, 2 in play, 3 dying, 4 wreck, 0
 * finished. Body and parts communicate through the body's partTable: set-up fills the slots, a
 * dying part clears its own, and an empty core slot sends the body into state 3. The collidable
 * field does double duty: 0 before activation, 1 while active, then the counter of the death
 * sequence.
 */
#include "bosses/boss_lifecycle.h"

#include "core/angles.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/sound.h"
#include "core/spawn.h"
#include "playfield/timeline.h"

namespace {

// A part whose body has gone reads the shared stand-in record; nothing may
// be written into it.
inline bool HasLiveParent(const GameObject* record) {
  return record->parent != nullptr && record->parent != &RemovedParent;
}

constexpr BossPartBlast Corners24[4] = {{-24, -24}, {24, -24}, {-24, 24}, {24, 24}};

}  // namespace

const BossPartDeathStyle StandardPartDeath = {1, Corners24, 4};

void StartBossBody(BossManager& manager, GameObject* body, const BossBodyConstants& constants,
                   const BossPartEntry* parts, int partCount) {
  // Set before the parts are spawned: the spawns refuse while BossStatus <= 0,
  // and from now on kills only pay their negative score.
  BossStatus = 9;
  for (int i = 0; i < partCount; ++i) {
    const BossPartEntry& e = parts[i];
    SpawnPart(e.kind, e.enemy ? manager.enemyList : manager.updateList, e.dx, e.dy, e.angle,
              body, e.slot);
    // A core's preset must be above 0, or CheckBossCore would start the death at once. If two
    // entries share a slot, the later preset wins.
    body->partTable[e.slot] = static_cast<int16_t>(e.preset);
  }
  body->state = 2;
  body->hitPoints = constants.hitPoints;
  body->maxHitPoints = constants.maxHitPoints;
  // With the delay and collidable both 0, the first ActivateBossObject call makes the body active.
  body->spawnDelay = 0;
  body->hitHalfWidth[0] = 0;
  body->hitHalfHeight[0] = 0;
  body->velX = 0;
  body->velY = 0;
  body->scalePercent = 98;  // drawn, never shot, never touched
  body->scoreValue = 0;
  body->itemDrop = 0;
  body->animCounter = 0;
  body->animFrame = 0;
  body->age = 0;
  body->collidable = 0;
  body->speed = constants.entrySpeed;
  body->angle = 512;
  body->heading = constants.entryHeading;
  body->work0 = body->work1 = body->work2 = body->work3 = 0;
  body->work4 = body->work5 = body->work6 = 0;
}

// A delay of n takes n + 1 calls: 2 runs 1, 0, -1 and activates on the third. The result is false
// again once a death sequence has counted collidable past 1.
bool ActivateBossObject(GameObject* record) {
  if (record->collidable == 0) {
    record->spawnDelay -= 1;
    if (record->spawnDelay < 0) record->collidable = 1;
  }
  return record->collidable == 1;
}

// Age 0 already counts as a slowing frame: with entry speed 10 and every 3, the speed falls at
// ages 0, 3, ... and reaches 0 at age 27. Age advances in MoveBossBody, so that must run each
// frame too; every must not be 0.
void StepBossEntry(GameObject* body, int32_t every) {
  if (body->age % every == 0) body->speed -= 1;
  if (body->speed <= 0) {
    body->speed = 0;
    body->work0 = 1;
    body->heading = 0;
  }
}

// Sets only speed and heading; the caller turns them into velX and velY before MoveBossBody. A
// held body brakes gradually and still turns toward its target.
void SteerBossBody(GameObject* body, int32_t targetX, int32_t targetY, int32_t divisor,
                   int32_t addend, bool held) {
  // The distance is in whole px, so 200 px with divisor 20 and addend 2 asks for speed 12. The
  // divisor must not be 0.
  const int32_t dist = Distance(body->posX / Px, body->posY / Px, targetX / Px, targetY / Px);
  const int32_t targetSpeed = held ? 0 : dist / divisor + addend;
  if (body->age % 3 == 0) {
    if (body->speed < targetSpeed) {
      body->speed += 1;
    } else if (body->speed > targetSpeed) {
      body->speed -= 1;
    }
  }
  body->heading =
      TurnToward(DirectionTo(body->posX, body->posY, targetX, targetY), body->heading, 8);
}

void MoveBossBody(GameObject* body) {
  body->posX += body->velX;
  body->posY += body->velY;
  // Age goes from 65534 back to 0; as 65535 divides by 3, the every-third-frame steps keep their
  // rhythm across the wrap.
  body->age = StepBossCounter(body->age);
}

// Overwrites whatever state the body is in, so calling it on a body already in state 4 would put
// it back to dying.
void CheckBossCore(GameObject* body, int32_t coreSlot) {
  if (body->partTable[coreSlot] <= 0) body->state = 3;
}

void SpawnBossSmoke(BossManager& manager, GameObject* body, int32_t partSlot, int32_t dx,
                    int32_t dy) {
  if (StageFrame % 6 != 0 || body->state == 4 || body->partTable[partSlot] > 0) return;
  SpawnExplosion(manager.debrisList, body->posX + dx * Px, body->posY + dy * Px, 0, 0, 0, 4, 0);
}

// An active body enters with collidable 1, so the first update counts to 2 and state 4 comes on
// the 80th. The periodic burst needs burstEvery of at least 2, since a remainder of 1 never occurs
// with 1.
void UpdateBossBodyDeath(BossManager& manager, GameObject* body, BossBurst burst, int32_t driftX,
                         int32_t driftY, int32_t burstEvery, BossRings rings) {
  BulletCancelTimer = 20;
  BossStatus = 0;
  body->posX += driftX;
  body->posY += driftY;
  body->collidable += 1;
  if (body->collidable == 60) {
    if (rings) {
      rings(manager, body);
    } else {
      SpawnFlash(manager.flashList, body->posX, body->posY, 1, 256, 2, 0);  // the shock ring
    }
    PlaySoundEffect(6);
  }
  if (body->collidable > 80) {
    SpawnExplosion(manager.debrisList, body->posX, body->posY, 20, 0, 3, 0, 8);
    burst(manager, body);
    body->state = 4;
  }
  // Not an else branch: with burstEvery 10 the count of 81 also lands here, so the last update
  // bursts twice.
  if (body->collidable % burstEvery == 1) {
    PlaySoundEffect(5);
    burst(manager, body);
  }
}

void UpdateBossBodyWreck(GameObject* body) {
  body->state = 0;
  body->posY += 512;
}

void BossBurstWithin(BossManager& m, GameObject* body, int32_t halfSpread) {
  const int32_t span = 2 * halfSpread;
  // Each draw has its own statement because C++ leaves the evaluation order of arguments open;
  // this fixes which number goes to which axis. With halfSpread 100, a non-negative draw gives
  // -100 to 99 px.
  const int32_t r1 = Random();
  const int32_t r2 = Random();
  SpawnExplosion(m.debrisList, body->posX + (r2 % span - halfSpread) * Px,
                 body->posY + (r1 % span - halfSpread) * Px, 20, 10, 101, 0, 2);
  const int32_t r3 = Random();
  const int32_t r4 = Random();
  SpawnExplosion(m.debrisList, body->posX + (r4 % span - halfSpread) * Px,
                 body->posY + (r3 % span - halfSpread) * Px, 20, 10, 102, 1, 2);
}

void Stage1BossBurst(BossManager& manager, GameObject* body) {
  BossBurstWithin(manager, body, 100);
  BossBurstWithin(manager, body, 100);
}

void UpdateMidBossDeath(BossManager& manager, GameObject* b, int32_t cancelFrames,
                        int32_t driftY, bool shockRing) {
  BulletCancelTimer = cancelFrames;
  b->posY += driftY;
  b->collidable += 1;
  if (b->collidable == 60 && shockRing) {
    SpawnFlash(manager.flashList, b->posX, b->posY, 1, 256, 2, 0);  // the shock ring
    PlaySoundEffect(6);
  }
  if (b->collidable > 80) {
    SpawnExplosion(manager.debrisList, b->posX, b->posY, 20, 0, 3, 0, 8);
    MidBossBurst(manager, b);
    b->state = 4;
  }
  // Counts 11, 21, ... 71 burst here, and 81 bursts a second time after the final one above.
  if (b->collidable % 10 == 1) {
    PlaySoundEffect(5);
    MidBossBurst(manager, b);
  }
}

void MidBossBurst(BossManager& manager, const GameObject* b) {
  struct Spread {
    int32_t xMod, xBase, yMod, yBase, debrisKind, centreKind;
  };
  // The first two rows reach -170 to 169 px across and -30 to 29 down. The last two reach -14 to
  // 65 across and -90 to 89 down, centred near the 26 px column where SpawnMidBossSmoke puts its
  // smoke.
  static constexpr Spread Spreads[4] = {
      {340, -170, 60, -30, 101, 0},
      {340, -170, 60, -30, 102, 1},
      {80, -14, 180, -90, 101, 0},
      {80, -14, 180, -90, 102, 1},
  };
  for (const Spread& s : Spreads) {
    const int32_t ry = Random();
    const int32_t rx = Random();
    SpawnExplosion(manager.debrisList, b->posX + (rx % s.xMod + s.xBase) * Px,
                   b->posY + (ry % s.yMod + s.yBase) * Px, 20, 10, s.debrisKind, s.centreKind,
                   2);
  }
}

int32_t LiveBossPartCount(const GameObject* body) {
  int32_t n = 0;
  for (int i = 0; i < BossPartSlotCount; ++i) {
    if (body->partTable[i] > 0) ++n;
  }
  // The floor of 1 lets callers divide by the count even when no part is left.
  return n > 0 ? n : 1;
}

// Leaves collidable alone, so it must still be 0 for ActivateBossObject to bring the part into
// play.
void InitBossPart(GameObject* part, const BossPartConstants& c) {
  part->hitPoints = c.hitPoints;
  part->maxHitPoints = c.hitPoints;
  for (int k = 0; k < 3; ++k) {
    part->hitHalfWidth[k] = c.boxes[k].halfWidth;
    part->hitHalfHeight[k] = c.boxes[k].halfHeight;
    part->hitOffsetX[k] = c.boxes[k].offsetX;
    part->hitOffsetY[k] = c.boxes[k].offsetY;
  }
  part->scalePercent = c.scalePercent;
  part->scoreValue = c.scoreValue;
  part->scoreMultiplier = c.scoreMultiplier;
  part->speed = c.speed;
  for (int k = 0; k < 4; ++k) {
    part->subSpriteKind[k] = c.subSprites[k].kind;
    part->subSpriteFrame[k] = c.subSprites[k].frame;
    part->subSpriteAngle[k] = c.subSprites[k].angle;
    // Sprite offsets are scaled to position units here, while the hit box offsets above stay in
    // px.
    part->subSpriteOffsetX[k] = c.subSprites[k].offsetX * Px;
    part->subSpriteOffsetY[k] = c.subSprites[k].offsetY * Px;
  }
  part->spawnDelay = 0;
  part->animFrame = 0;
  part->work0 = part->work1 = part->work2 = part->work3 = 0;
  part->work4 = part->work5 = part->work6 = 0;
  part->state = 2;
}

// Reads the parent unchecked, so it must not be null; HasBody tells whether there is a real body
// to follow.
void FollowBossBody(GameObject* part, int32_t extraY) {
  part->posX = part->parent->posX + part->anchorX;
  part->posY = part->parent->posY + part->anchorY + extraY;
}

// InitBossPart leaves work1 at 0, so the caller must give it a step or nothing moves. With 128,
// work0 climbs to 2048 in 16 calls, turns, and turns again at -2048, the first value below -2047.
void StepBossBob(GameObject* part, int32_t upFrom, int32_t downBelow) {
  part->work0 += part->work1;
  if (part->work0 >= upFrom) part->work1 = -part->work1;
  if (part->work0 < downBelow) part->work1 = -part->work1;
}

namespace {

void PartDeath(EntityList* debrisList, GameObject* part, const BossPartDeathStyle& style) {
  // Tested before state 3, so a part that becomes state 4 below keeps it until its next update.
  if (part->state == 4) {
    part->state = 0;
    return;
  }
  if (part->state != 3) return;
  if (HasLiveParent(part)) part->parent->partTable[part->partSlot] = 0;
  SpawnExplosion(debrisList, part->posX, part->posY, 20, 0, 3, style.centreKind, 8);
  // A part already active goes from 1 to 2 and finishes in this update; one still at 0 needs a
  // second.
  part->collidable += 1;
  if (part->collidable >= 2) {
    for (int i = 0; i < style.blastCount; ++i) {
      const BossPartBlast& b = style.blasts[i];
      SpawnExplosion(debrisList, part->posX + b.dx * Px, part->posY + b.dy * Px, 20, 10, 102, 2,
                     2);
    }
    part->state = 4;
  }
}

}  // namespace

void UpdateBossPartDeath(BossManager& manager, GameObject* part,
                         const BossPartDeathStyle& style) {
  PartDeath(manager.debrisList, part, style);
}

void UpdateBossPartDeath(EntityList* debrisList, GameObject* part, int32_t cornerPx) {
  // The style points into this local array, which is enough because PartDeath reads it only during
  // the call.
  const BossPartBlast corners[4] = {
      {-cornerPx, -cornerPx}, {cornerPx, -cornerPx}, {-cornerPx, cornerPx}, {cornerPx, cornerPx}};
  PartDeath(debrisList, part, {1, corners, 4});
}

void UpdateBossCoreDeath(BossManager& manager, GameObject* core,
                         const BossPartDeathStyle& style) {
  if (core->state == 3) {
    UpdateBossPartDeath(manager, core, style);
    // The body is updated before its core, so it starts its sequence next frame.
    if (HasLiveParent(core) && core->parent->state >= 1 && core->parent->state <= 3) {
      core->parent->state = 3;
    }
    return;
  }
  // Handled here and not in PartDeath, which would end the core at once. A core whose body is gone
  // counts as having a finished one and ends too.
  if (core->state == 4) {
    const int32_t bodyState = HasLiveParent(core) ? core->parent->state : 0;
    if (bodyState == 0 || bodyState == 4) core->state = 0;
  }
}

void EndMidBossSection() {
  // Without this latch, every further call would throw the timeline back to the jump tick.
  if (MidBossOver != 0) return;
  MidBossOver = 1;
  TimelineTick = MidBossJumpTick;
}

void UpdateMidBossWreck(GameObject* b) {
  b->state = 0;
  b->posY += 512;
}

void SpawnMidBossSmoke(BossManager& manager, GameObject* b) {
  if (StageFrame % 6 != 0 || b->state == 4) return;
  if (b->partTable[0] < 1) {
    SpawnExplosion(manager.debrisList, b->posX + 26 * Px, b->posY - 60 * Px, 0, 0, 0, 4, 0);
  }
  if (b->partTable[1] < 1) {
    SpawnExplosion(manager.debrisList, b->posX + 26 * Px, b->posY + 44 * Px, 0, 0, 0, 4, 0);
  }
}
