// The life cycle every boss shares: the body's start-up, activation and
// movement, the parts' set-up, following and death, the core's end, the
// body's death sequence and the smoke once a key part is gone; and the end
// of a mid-boss, which has the same shape. Each boss calls these from its own
// behaviours and adds what is its own.
#pragma once

#include <cstdint>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/records.h"
#include "core/spawn.h"

constexpr int BossPartSlotCount = 20;

// One entry of a boss's part list, spawned by the body in list order.
struct BossPartEntry {
  int32_t slot;
  int32_t kind;
  int32_t dx, dy;   // px from the body
  int32_t preset;   // PartTable value: 1 = counts as a live part, 0 = does not
  bool enemy = false;  // an enemy riding on the body: spawned into the manager's enemyList
  int32_t angle = 512;
};

// What a stage gives its body at start-up.
struct BossBodyConstants {
  int32_t hitPoints;
  int32_t maxHitPoints;
  int32_t entrySpeed;
  int32_t entryHeading;
};

// A hit box as half width x half height at an offset, all px; a circle of
// radius r has both half sizes r. Half width 0 = box not used.
struct BossHitBox {
  int32_t halfWidth, halfHeight;
  int32_t offsetX, offsetY;
};

// A sub-sprite drawn with a part; kind 0 = none. Offsets in px.
struct BossSubSprite {
  int32_t kind, frame, angle;
  int32_t offsetX, offsetY;
};

// A part's constants, set in its first update.
struct BossPartConstants {
  int32_t hitPoints;
  BossHitBox boxes[3];
  int32_t scalePercent;     // 100 shootable and harmful, 99 shootable, 98 drawn only
  int32_t scoreValue;       // minus the hit points for a destroyable part, else 0
  int32_t scoreMultiplier;  // 8 for a destroyable part of 400 hit points or more, else 1
  int32_t speed;
  BossSubSprite subSprites[4];
};

// A stage's burst of explosions at each burst point of the death sequence.
using BossBurst = void (*)(BossManager& manager, GameObject* body);

// How a part's death looks: the centre kind of the explosion of every dying
// update, and the explosions of its last one (px from the part).
struct BossPartBlast {
  int32_t dx, dy;
};
struct BossPartDeathStyle {
  int32_t centreKind;
  const BossPartBlast* blasts;
  int blastCount;
};
// Centre kind 1 and the four corners 24 px out.
extern const BossPartDeathStyle StandardPartDeath;

// Frame counters of bosses wrap at 65535.
inline int32_t StepBossCounter(int32_t counter) { return (counter + 1) % 65535; }

inline int32_t ClampBossValue(int32_t v, int32_t lo, int32_t hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// HARD and INSANE take the harder branch of a pattern.
inline bool HardBranch() { return Difficulty >= 2; }

// A part whose body was never set or has been freed has nothing to follow.
inline bool HasBody(const GameObject* part) {
  return part->parent != nullptr && part->parent != &RemovedParent;
}

// A boss's bullet, its angle wrapped onto the circle first.
inline void FireBossBullet(BossManager& m, int32_t x, int32_t y, int32_t speed, int32_t angle,
                           int32_t kind, int32_t delayCode, int32_t aimed) {
  SpawnBullet(m.player, m.enemyBulletList, x, y, speed, WrapAngle(angle), kind, delayCode, aimed);
}

// --- the body --------------------------------------------------------------------

// State 1: BossStatus 9, the parts spawned behind the body with their PartTable
// presets, the body's own fields set, state 2.
void StartBossBody(BossManager& manager, GameObject* body, const BossBodyConstants& constants,
                   const BossPartEntry* parts, int partCount);

// Activation in state 2 (bodies and parts): the spawn delay runs down, then
// the record is active. Returns whether it is active now.
bool ActivateBossObject(GameObject* record);

// Entry phase (work0 0): slows by 1 every `every` frames of age (3 unless the
// stage says otherwise); once stopped, the follow phase begins (work0 1, heading 0).
void StepBossEntry(GameObject* body, int32_t every = 3);

// Follow phase: the speed moves by 1 every 3 frames toward dist / divisor +
// addend (0 while a part holds the body), the heading turns by at most 8
// toward the target. Target in 1/1024 px.
void SteerBossBody(GameObject* body, int32_t targetX, int32_t targetY, int32_t divisor,
                   int32_t addend, bool held);

// The move after the stage has set velX and velY; age advances.
void MoveBossBody(GameObject* body);

// Whether active or not: the body starts dying once the core's slot is 0.
void CheckBossCore(GameObject* body, int32_t coreSlot);

// Smoke puff at an offset (px) every sixth StageFrame while the part in the
// given slot is gone and the body is not in state 4.
void SpawnBossSmoke(BossManager& manager, GameObject* body, int32_t partSlot, int32_t dx,
                    int32_t dy);

// The shock rings at counter 60 of the death sequence, when a stage has more
// than the one at the body.
using BossRings = void (*)(BossManager& manager, GameObject* body);

// State 3: every update cancels the bullets and keeps BossStatus at 0; the
// wreck moves by (driftX, driftY) (1/1024 px; it sinks unless the stage says
// otherwise); collidable counts the frames; shock ring at 60 (or the stage's
// rings); at 81 the last explosion, the burst and state 4; sound and burst
// whenever counter % burstEvery == 1 (every 10 unless the stage says otherwise).
void UpdateBossBodyDeath(BossManager& manager, GameObject* body, BossBurst burst,
                         int32_t driftX = 0, int32_t driftY = 512, int32_t burstEvery = 10,
                         BossRings rings = nullptr);

// State 4: one update, then the manager removes the body.
void UpdateBossBodyWreck(GameObject* body);

// Two explosions at random offsets within halfSpread px of the body (each
// pair draws its y first): debris kind 101 with a centre of kind 0, then 102 with 1.
void BossBurstWithin(BossManager& manager, GameObject* body, int32_t halfSpread);

// The burst of the stage-1 boss, which later bosses reuse: twice, two
// explosions at random offsets within 100 px.
void Stage1BossBurst(BossManager& manager, GameObject* body);

// --- mid-bosses ---------------------------------------------------------------------

// A mid-boss's death sequence, the shape of the body's without BossStatus:
// every update the bullets vanish for cancelFrames and the wreck drifts by
// driftY (1/1024 px); collidable counts; shock ring at 60 (unless the stage's
// mid-boss goes without one); at 81 the last explosion, the burst and state
// 4; sound and burst whenever counter % 10 == 1.
void UpdateMidBossDeath(BossManager& manager, GameObject* midBoss, int32_t cancelFrames,
                        int32_t driftY, bool shockRing = true);

// State 4 of a mid-boss: one update, sinking on, then state 0.
void UpdateMidBossWreck(GameObject* midBoss);

// Once per stage: the timeline skips to the rows after the mid-boss section.
void EndMidBossSection();

// Smoke every sixth StageFrame from the mount of a lost pod (slot 0 upper,
// slot 1 lower), while the mid-boss is not in state 4.
void SpawnMidBossSmoke(BossManager& manager, GameObject* midBoss);

// The mid-bosses' burst: four explosions over a long hull, two across it and
// two along it; each offset pair draws its y first.
void MidBossBurst(BossManager& manager, const GameObject* midBoss);

// --- the parts -------------------------------------------------------------------

// Live parts for attack intervals: PartTable slots above 0, at least 1.
int32_t LiveBossPartCount(const GameObject* body);

// State 1: the kind's constants, work words 0, spawn delay 0, state 2.
void InitBossPart(GameObject* part, const BossPartConstants& constants);

// The part sits on its body: position = body position + anchor (+ extra y).
void FollowBossBody(GameObject* part, int32_t extraY = 0);

// A part's bob in work0 by work1 (1/1024 px), turning back once it reaches
// upFrom or drops below downBelow: 2048 and -2047 bob 2 px up and down.
void StepBossBob(GameObject* part, int32_t upFrom = 2048, int32_t downBelow = -2047);

// State 3 of a part: its slot cleared, explosions, state 4 after the second
// dying update (the first when the parent rule made it dying), the last with
// the style's explosions. State 4: 0. The debris list form, with four
// explosions at the corners (+/- cornerPx), serves a part that lives in the
// EnemyList.
void UpdateBossPartDeath(BossManager& manager, GameObject* part,
                         const BossPartDeathStyle& style = StandardPartDeath);
void UpdateBossPartDeath(EntityList* debrisList, GameObject* part, int32_t cornerPx = 24);

// The core: dies like a part and sets the body dying in every dying update;
// in state 4 it waits until the body has reached state 4 or 0.
void UpdateBossCoreDeath(BossManager& manager, GameObject* core,
                         const BossPartDeathStyle& style = StandardPartDeath);
