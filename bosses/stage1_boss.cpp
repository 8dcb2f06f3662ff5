// The stage-1 boss: a body that enters from the right and then keeps about
// 320 px ahead of the player at its height, a core that fights back only in its last third, a big
// cannon that holds the body while it fires, a gun, missile pods with two
// spread muzzles, and three pieces that are only drawn.
#include <iterator>

#include "bosses/boss_lifecycle.h"
#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/rules.h"
#include "core/spawn.h"

namespace {

// Slots match the first column of Parts and must change with it.
constexpr int32_t CoreSlot = 4;
constexpr int32_t CannonSlot = 2;

constexpr BossBodyConstants Body = {0, 1, 48, 512};

// Each row gives slot, object kind and position in px from the body; the kind decides which update
// method below runs the part.
constexpr BossPartEntry Parts[] = {
    {0, 4, 83, 6, 0},     // bobbing piece
    {1, 5, 92, 50, 0},    // bobbing piece
    {2, 6, -33, 4, 1},    // big cannon
    {3, 7, -12, -46, 0},  // gun
    {4, 2, 70, -41, 1},   // core
    {5, 3, 27, 7, 0},     // fixed piece
    {6, 8, 70, -41, 0},   // missile pods and spread muzzles, on the core's point
};

constexpr BossHitBox Circle48 = {48, 48, 0, 0};

constexpr BossPartConstants Core = {
    14000, {{52, 52, -2, 4}, {10, 60, 33, -7}, {34, 34, 38, 80}}, 100, 0, 1, 9, {}};
// Serves kinds 3, 4, 5 and 7, so the gun shares its values with the drawn pieces.
constexpr BossPartConstants Piece = {14000, {Circle48}, 98, 0, 1, 9, {}};
constexpr BossPartConstants Cannon = {
    11200, {{105, 10, 0, -3}}, 100, -11200, 8, 9, {{6, 0, 512, -51, -3}}};
// Sub-sprites 0 to 2 are the missile pods, which run through frames 0 to 3. Sub-sprite 3 is the
// muzzle light and starts at 4 because it cycles through 4 to 7.
constexpr BossPartConstants Pods = {14000,
                                    {Circle48},
                                    98,
                                    0,
                                    1,
                                    9,
                                    {{8, 0, 512, -19, -19},
                                     {8, 0, 512, -9, -19},
                                     {8, 0, 512, 1, -19},
                                     {8, 4, 512, 71, -11}}};

// Muzzles of the core and the pods, px from the part.
constexpr int32_t UpperMuzzleX = 13, UpperMuzzleY = -57;
// Core and pods sit on the same point of the body, so one pair of offsets gives both the same
// muzzles.
constexpr int32_t LowerMuzzleX = 13, LowerMuzzleY = 26;

// A bullet from (x, y) at an angle computed from aim words.
void Fire(BossManager& m, int32_t x, int32_t y, int32_t speed, int32_t angle, int32_t kind,
          int32_t aimed) {
  FireBossBullet(m, x, y, speed, angle, kind, 0, aimed);
}

}  // namespace

// Parts reach the body through parent and use two of its words as signals: the core sets work5
// when its own attack begins, which stops new spreads from the pods, and the cannon sets work6 to
// 1 while it holds the body.
void BossManager::UpdateBossBodyStage1(GameObject* body) {
  switch (body->state) {
    case 1:
      StartBossBody(*this, body, Body, Parts, static_cast<int>(std::size(Parts)));
      break;
    case 2:
      if (ActivateBossObject(body)) {
        if (body->work0 == 0) {
          StepBossEntry(body);
        } else {
          // The clamp wins when the player is far forward: at -200 px the goal is 120, at 0 it is
          // 220 and not 320.
          const int32_t tx = ClampBossValue(player->posX + 320 * Px, -220 * Px, 220 * Px);
          const int32_t ty = ClampBossValue(player->posY - 4 * Px, -224 * Px, 224 * Px);
          SteerBossBody(body, tx, ty, 18, 6, body->work6 == 1);
        }
        body->velX = CosTable[body->heading] * body->speed;
        if (body->work0 == 1) body->velX /= 2;  // it crosses the screen at half speed
        body->velY = SinTable[body->heading] * body->speed;
        MoveBossBody(body);
      }
      CheckBossCore(body, CoreSlot);
      break;
    case 3:
      UpdateBossBodyDeath(*this, body, Stage1BossBurst);
      break;
    case 4:
      UpdateBossBodyWreck(body);
      break;
    default:
      break;
  }
  // Placed after the switch, so it runs in every state of the body.
  SpawnBossSmoke(*this, body, CannonSlot, 7, 8);
}

void BossManager::UpdateBossCoreStage1(GameObject* core) {
  if (core->state == 1) {
    InitBossPart(core, Core);
    return;
  }
  if (core->state != 2) {
    UpdateBossCoreDeath(*this, core);
    return;
  }
  GameObject* body = core->parent;
  // Raised once and kept in the body so that the pods can see it too. With 900 hit points at most,
  // it would take 299 or less.
  if (core->hitPoints < core->maxHitPoints / 3 && body->work5 == 0) body->work5 = 1;
  // A warm-up of 80 updates between the signal and the first fan.
  if (body->work5 == 1 && core->work0 < 80) core->work0 += 1;
  if (!ActivateBossObject(core)) return;

  // Taken before FollowBossBody, so the core's shots leave from where it stood before this update.
  // The gun and the pods use the position after it.
  const int32_t startX = core->posX;
  const int32_t startY = core->posY;
  FollowBossBody(core);
  core->age = StepBossCounter(core->age);
  core->fireTimer = StepBossCounter(core->fireTimer);
  const int32_t n = LiveBossPartCount(body);
  const int32_t ux = startX + UpperMuzzleX * Px, uy = startY + UpperMuzzleY * Px;
  const int32_t lx = startX + LowerMuzzleX * Px, ly = startY + LowerMuzzleY * Px;

  // The fewer parts are left, the sooner the core attacks again: every 300 counts with three,
  // every 100 with one. n is a divisor here and must not be 0.
  if (core->work0 >= 80 && core->fireTimer % (n * 100) == 0 && core->work1 == 0) {
    core->work1 = 1;
    // Each muzzle takes its own aim once, and the whole attack closes in on that line even if the
    // player moves away.
    core->work2 = DirectionTo(ux, uy, player->posX, player->posY);
    core->work3 = DirectionTo(lx, ly, player->posX, player->posY);
    core->work4 = 196;
    core->work5 = 0;
    core->fireTimer = 0;
  }
  if (core->work1 < 1) return;

  // Two fans close in on the player; one straight burst from each muzzle
  // once they are half closed.
  core->work4 -= 3;
  // The half-width w starts at 196 and loses 3 an update. It first drops below 98 on the 33rd
  // update, at 97, which releases the burst, and ends the attack on the 61st, at 13.
  const int32_t a = core->work2, b = core->work3, w = core->work4;
  if (core->age % FireIntervalD(14) == 0) {
    const int32_t fanSpeed = HardBranch() ? 2800 : 2200;
    Fire(*this, ux, uy, fanSpeed, a + w, 21, 1);
    Fire(*this, ux, uy, fanSpeed, a - w, 21, 1);
    Fire(*this, lx, ly, fanSpeed, b + w, 21, 1);
    Fire(*this, lx, ly, fanSpeed, b - w, 21, 1);
    // The hard branch adds a slower outer pair at twice the width, which closes at twice the rate.
    if (HardBranch()) {
      Fire(*this, ux, uy, 2200, a + 2 * w, 21, 1);
      Fire(*this, ux, uy, 2200, a - 2 * w, 21, 1);
      Fire(*this, lx, ly, 2200, b + 2 * w, 21, 1);
      Fire(*this, lx, ly, 2200, b - 2 * w, 21, 1);
    }
  }
  if (w < 98 && core->work5 == 0) {
    static constexpr int32_t Speeds[2][5] = {{3600, 3400, 3200, 3000, 2800},
                                             {4000, 3600, 3200, 2800, 2400}};
    const int32_t* speeds = Speeds[HardBranch() ? 1 : 0];
    // Five bullets on one line at falling speeds string out as they fly.
    for (int i = 0; i < 5; ++i) Fire(*this, ux, uy, speeds[i], a, 21, 1);
    for (int i = 0; i < 5; ++i) Fire(*this, lx, ly, speeds[i], b, 21, 1);
    // The core's own work5 limits the burst to one per attack; it is not the body's signal of the
    // same name.
    core->work5 = 1;
  }
  if (w < 16) core->work1 = 0;
}

void BossManager::UpdateKind3Stage1(GameObject* part) {
  switch (part->state) {
    case 1:
      InitBossPart(part, Piece);
      break;
    case 2:
      if (ActivateBossObject(part)) FollowBossBody(part);
      break;
    default:
      UpdateBossPartDeath(*this, part);
      break;
  }
}

void BossManager::UpdateKind4Stage1(GameObject* part) {
  switch (part->state) {
    case 1:
      InitBossPart(part, Piece);
      // Starts 2 px up. Steps of 128 cross the 4096 units to the other end in 32 updates, half a
      // period.
      part->work0 = -2048;
      part->work1 = 128;
      break;
    case 2:
      if (ActivateBossObject(part)) {
        StepBossBob(part);  // 2 px up and down, 64 frames a period
        FollowBossBody(part, part->work0);
      }
      break;
    default:
      UpdateBossPartDeath(*this, part);
      break;
  }
}

void BossManager::UpdateKind6Stage1(GameObject* cannon) {
  GameObject* body = cannon->parent;
  switch (cannon->state) {
    case 1:
      InitBossPart(cannon, Cannon);
      return;
    case 2:
      break;
    // The parent may have been replaced by RemovedParent, so that is checked before the hold is
    // released.
    case 3:
      // The body must not stay held by a cannon that is gone.
      if (body != &RemovedParent) body->work6 = 0;
      UpdateBossPartDeath(*this, cannon);
      return;
    default:
      UpdateBossPartDeath(*this, cannon);
      return;
  }
  if (!ActivateBossObject(cannon)) return;
  const int32_t startX = cannon->posX;
  const int32_t startY = cannon->posY;
  FollowBossBody(cannon);

  cannon->age = StepBossCounter(cannon->age);
  // work1 is the frame interval of the spin: 0 stops it and also keeps the modulo from dividing by
  // zero.
  if (cannon->work1 > 0 && cannon->age % cannon->work1 == 0) {
    cannon->subSpriteFrame[0] += 1;
    if (cannon->subSpriteFrame[0] > 3) cannon->subSpriteFrame[0] = 0;
  }
  if (cannon->age % 300 == 0) {
    cannon->work0 = 1;
    cannon->work2 = 0;
  }
  // While idle the cannon clears the hold at each update, so the body is freed on the update after
  // the firing phase ends.
  if (cannon->work0 <= 0) {
    cannon->work1 = 0;
    body->work6 = 0;
    return;
  }
  // A firing phase of 110 updates holds the body; shots in its last 50.
  body->work6 = 1;
  cannon->work1 = 2;
  cannon->work2 += 1;
  // work2 runs from 61 to 110 here, and 50 successive ages hold ten multiples of 5, so a phase
  // fires ten shots.
  if (cannon->work2 > 60 && cannon->age % 5 == 0) {
    // Fixed at straight left, so the player can avoid it by height. Only the lowest difficulty
    // gets the slow shot.
    Fire(*this, startX - 108 * Px, startY - 4 * Px, Difficulty == 0 ? 3200 : 5400, 512, 5, 0);
    SpawnEnemy(27, enemyList, startX + 45 * Px, startY + 11 * Px, 1);  // the shell casing
  }
  cannon->work0 += 1;
  if (cannon->work0 > 110) cannon->work0 = 0;
}

void BossManager::UpdateKind7Stage1(GameObject* gun) {
  switch (gun->state) {
    case 1:
      InitBossPart(gun, Piece);
      return;
    case 2:
      break;
    default:
      UpdateBossPartDeath(*this, gun);
      return;
  }
  if (!ActivateBossObject(gun)) return;
  FollowBossBody(gun);
  const GameObject* body = gun->parent;
  gun->age = StepBossCounter(gun->age);
  gun->fireTimer = StepBossCounter(gun->fireTimer);
  // The wait shrinks as parts are lost: the base value is 350 with five left and 150 with one.
  const int32_t n = LiveBossPartCount(body);
  // No stream starts while the cannon holds the body.
  if (body->work6 == 0 && gun->fireTimer % FireIntervalB((n - 1) * 50 + 150) == 0) {
    gun->work0 = 1;
    gun->fireTimer = 0;
  }
  if (gun->work0 > 0 && gun->age % FireIntervalB(8) == 0) {
    // work0 runs from 1 to 5 while firing, so entry 0 is never used, and the reset at 6 keeps the
    // index inside the table.
    static constexpr int32_t Speeds[6] = {0, 3200, 2900, 2600, 2300, 2000};
    Fire(*this, gun->posX - 46 * Px, gun->posY - 3 * Px, Speeds[gun->work0], 512, 12, 1);
    gun->work0 += 1;
    if (gun->work0 >= 6) gun->work0 = 0;
  }
}

void BossManager::UpdateKind8Stage1(GameObject* pods) {
  switch (pods->state) {
    case 1:
      InitBossPart(pods, Pods);
      return;
    case 2:
      break;
    case 3:
      UpdateBossPartDeath(*this, pods);
      // The muzzle light keeps flickering on the death counter.
      if (pods->collidable % 3 == 0) {
        pods->subSpriteFrame[3] += 1;
        if (pods->subSpriteFrame[3] > 7) pods->subSpriteFrame[3] = 4;
      }
      return;
    default:
      UpdateBossPartDeath(*this, pods);
      return;
  }
  if (!ActivateBossObject(pods)) return;
  FollowBossBody(pods);
  const GameObject* body = pods->parent;
  pods->age = StepBossCounter(pods->age);
  pods->fireTimer = StepBossCounter(pods->fireTimer);
  const int32_t n = LiveBossPartCount(body);

  // Clearing age also shifts the spread's firing rhythm, which is paced by the same counter.
  if (pods->age % FireIntervalB(n * 110 + 130) == 0 && pods->work0 == 0) {
    pods->work0 = 1;
    pods->age = 0;
  }
  const int32_t ux = pods->posX + UpperMuzzleX * Px, uy = pods->posY + UpperMuzzleY * Px;
  const int32_t lx = pods->posX + LowerMuzzleX * Px, ly = pods->posY + LowerMuzzleY * Px;
  // No new spread once the core has started its own attack.
  if (pods->fireTimer % FireIntervalB(n * 140 + 140) == 0 && pods->work1 == 0 &&
      body->work5 == 0) {
    pods->work1 = 1;
    pods->work2 = DirectionTo(ux, uy, player->posX, player->posY);
    pods->work3 = DirectionTo(lx, ly, player->posX, player->posY);
    pods->work4 = 196;
    pods->fireTimer = 0;
  }

  if (pods->work0 > 0) {
    // Three pods open in turn, each launching one homing missile.
    pods->work0 += 1;
    // Pod k has work0 from 16k to 16k + 15 to open, and launches at 12, 28 or 44. It then closes a
    // frame every third age; ending at 60 leaves the last pod time to shut.
    for (int k = 0; k < 3; ++k) {
      const int32_t from = 16 * k;
      if (pods->work0 >= from && pods->work0 < from + 16) {
        if (pods->age % 2 == 0 && pods->subSpriteFrame[k] < 3) pods->subSpriteFrame[k] += 1;
        if (pods->work0 == from + 12) {
          SpawnEnemy(28, enemyList, pods->posX + pods->subSpriteOffsetX[k],
                     pods->posY + pods->subSpriteOffsetY[k], 768);
        }
      } else if (pods->work0 >= from + 16) {
        if (pods->age % 3 == 0 && pods->subSpriteFrame[k] > 0) pods->subSpriteFrame[k] -= 1;
      }
    }
    if (pods->work0 >= 60) pods->work0 = 0;
  }

  if (pods->work1 > 0) {
    // Two fans that close in on the player by 3 units a frame.
    pods->work4 -= 3;
    // The same closing as the core's: from 196 to 13 in 61 updates.
    const int32_t a = pods->work2, b = pods->work3, w = pods->work4;
    if (pods->age % FireIntervalD(20) == 0) {
      if (HardBranch()) {
        // The hard branch fires 18 bullets a round, including straight ones at the aimed line. The
        // other fires six: the upper muzzle closes in from one side and the lower from the other,
        // with the outer bullets slower.
        for (const int32_t speed : {2200, 2300, 2400}) {
          Fire(*this, ux, uy, speed, a + w, 21, 1);
          Fire(*this, ux, uy, speed, a, 21, 1);
          Fire(*this, ux, uy, speed, a - w, 21, 1);
          Fire(*this, lx, ly, speed, b + w, 21, 1);
          Fire(*this, lx, ly, speed, b, 21, 1);
          Fire(*this, lx, ly, speed, b - w, 21, 1);
        }
      } else {
        Fire(*this, ux, uy, 2400, a + w + 32, 21, 1);
        Fire(*this, ux, uy, 2800, a + w + 16, 21, 1);
        Fire(*this, ux, uy, 3200, a + w, 21, 1);
        Fire(*this, lx, ly, 3200, b - w, 21, 1);
        Fire(*this, lx, ly, 2800, b - w - 16, 21, 1);
        Fire(*this, lx, ly, 2400, b - w - 32, 21, 1);
      }
    }
    if (w < 16) pods->work1 = 0;
  }

  if (pods->age % 3 == 0) {
    pods->subSpriteFrame[3] += 1;
    if (pods->subSpriteFrame[3] > 7) pods->subSpriteFrame[3] = 4;
  }
}
