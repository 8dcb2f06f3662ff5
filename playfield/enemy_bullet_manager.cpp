// The enemy bullet manager: one walk over the EnemyBulletList per frame.
#include "core/angles.h"
#include "core/globals.h"
#include "core/hit_tests.h"
#include "core/managers.h"
#include "core/rules.h"
#include "playfield/enemy_bullets.h"

// The two listed pairs may fly 240 px beyond the screen before Update drops them, all others 128
// px.
int32_t BulletRemovalMargin(int32_t kind, int32_t stage) {
  if ((kind == 30 && stage == 2) || (kind == 33 && stage == 6)) return 240;
  return 128;
}

namespace {

using M = EnemyBulletManager;
using Member = void (EnemyBulletManager::*)(GameObject*);

// Kinds 30 to 40 mean something else in every stage: one row per kind, one
// column per stage 1 to 7. Null: no behaviour, such a bullet stays new where
// it was spawned.
constexpr Member StageKinds[11][7] = {
    // 30
    {&M::UpdateKind30Stage1, &M::UpdateKind30Stage2, &M::UpdateKind5, &M::UpdateKind30Stage4,
     &M::UpdateKind30Stage5, &M::UpdateKind6, &M::UpdateKind30Stage7},
    // 31
    {nullptr, &M::UpdateKind31Stage2, &M::UpdateKind31Stage3, &M::UpdateKind31Stage4,
     &M::UpdateKind31Stage5, &M::UpdateKind6, &M::UpdateKind31Stage7},
    // 32
    {nullptr, &M::UpdateKind32Stage2, &M::UpdateKind32Stage3, &M::UpdateKind32Stage4,
     &M::UpdateKind32Stage5, &M::UpdateKind32Stage6, &M::UpdateKind32Stage7},
    // 33
    {nullptr, &M::UpdateKind33Stage2, nullptr, &M::UpdateKind33Stage4, &M::UpdateKind33Stage5,
     &M::UpdateKind33Stage6, &M::UpdateKind33Stage7},
    // 34
    {nullptr, &M::UpdateKind34Stage2, &M::UpdateKind34Stage3, &M::UpdateKind34Stage4,
     &M::UpdateKind34Stage5, &M::UpdateKind34Stage6, &M::UpdateKind34Stage7},
    // 35
    {nullptr, &M::UpdateKind35Stage2, &M::UpdateKind35Stage3, &M::UpdateKind35Stage4,
     &M::UpdateKind35Stage5, &M::UpdateKind35Stage6, &M::UpdateKind35Stage7},
    // 36
    {nullptr, &M::UpdateKind36Stage2, &M::UpdateKind36Stage3, &M::UpdateKind36Stage4,
     &M::UpdateKind36Stage5, &M::UpdateKind36Stage6, &M::UpdateKind36Stage7},
    // 37
    {nullptr, &M::UpdateKind37Stage2, &M::UpdateKind37Stage3, &M::UpdateKind37Stage4,
     &M::UpdateKind32Stage4, &M::UpdateKind32Stage4, nullptr},
    // 38
    {nullptr, &M::UpdateKind32Stage4, &M::UpdateKind32Stage4, &M::UpdateKind38Stage4,
     &M::UpdateKind38Stage5, &M::UpdateKind38Stage6, nullptr},
    // 39
    {nullptr, &M::UpdateKind39Stage2, &M::UpdateKind39Stage3, nullptr, nullptr, nullptr, nullptr},
    // 40
    {nullptr, &M::UpdateKind40Stage2, &M::UpdateKind40Stage3, nullptr, nullptr, nullptr, nullptr},
};

// The behaviour of the bullet's kind (for kinds 30 to 40, of the stage). A cell
// without a behaviour leaves the bullet in state 1 where it was spawned.
void RunBehaviour(EnemyBulletManager& m, GameObject* b) {
  // Taken before the call because a behaviour can change b->kind; the new kind is dispatched from
  // the next update on.
  const int32_t kind = b->kind;
  if (kind >= 0 && kind < 30) {
    // Kinds 10..19 and 20..29 repeat 0..9 in other colours.
    switch (kind % 10) {
      case 0: m.UpdateKind0(b); break;
      case 1: m.UpdateKind1(b); break;
      case 2: m.UpdateKind2(b); break;
      case 3: m.UpdateKind3(b); break;
      case 4: m.UpdateKind4(b); break;
      case 5: m.UpdateKind5(b); break;
      case 6: m.UpdateKind6(b); break;
      // Braking kind 4 turns into 7 and kind 8 into 9, so both arrive at this speed-up behaviour.
      // Adding 3 or 1 stays within the same ten, so 14 becomes 17 and the colour is kept.
      case 7: case 9: m.UpdateKind7(b); break;
      case 8: m.UpdateKind8(b); break;
      default: break;
    }
    return;
  }
  if (kind >= 30 && kind <= 40) {
    if (Stage < 1 || Stage > 7) return;
    const Member member = StageKinds[kind - 30][Stage - 1];
    // With a null cell the state stays 1, so IsLive is false and Update neither tests the bullet
    // for hits nor removes it off screen.
    if (member) (m.*member)(b);
    return;
  }
  switch (kind) {
    case 45: m.UpdateKind45(b); break;
    case 46: m.UpdateKind46(b); break;
    default:  // 41 to 44 and anything else: no behaviour
      break;
  }
}

bool IsLive(const GameObject* b) { return b->state == 2 && b->animFrame < 8; }

// The five circles of the charge beam, from its point leftward.
bool TouchedByBeam(const ShotTable* shots, const GameObject* b) {
  // The circles shrink as they go left in steps of 22 px: the last is centred 88 px from the
  // beam's point with radius 12, so the beam reaches 100 px.
  static constexpr int32_t Radius[5] = {40, 33, 26, 19, 12};
  const int32_t x = shots->shotX[BulletCancelBeamSlot];
  const int32_t y = shots->shotY[BulletCancelBeamSlot];
  for (int i = 0; i < 5; ++i)
    if (BulletHitTest(x - i * 22 * Px, y, Radius[i], b) == 1) return true;
  return false;
}

bool ParentGone(const GameObject* b) {
  // A bullet without a parent never counts as orphaned, so free bullets are left to the off-screen
  // test.
  if (!b->parent) return false;
  const int32_t s = b->parent->state;  // a removed parent reads state 0
  return s == 0 || s == 3 || s == 5;
}

// With a margin of 128 a bullet is kept while x is between -128 and 768 px and y between -128 and
// 576 px.
bool OffScreen(const GameObject* b, int32_t margin) {
  const int32_t x = ToScreenX(b->posX);
  const int32_t y = ToScreenY(b->posY);
  return x < -margin * Px || x > (640 + margin) * Px || y < -margin * Px ||
         y > (448 + margin) * Px;
}

}  // namespace

// Each bullet is first moved or faded, then tested against the beam, the player and the removal
// rules, so hits use this frame's position.
void EnemyBulletManager::Update() {
  GameObject* b = enemyBulletList->head;
  while (b) {
    // Runs before the dispatch, so a cancelled bullet starts to vanish in this same update without
    // another step of its behaviour.
    if (BulletCancelTimer > 0 && b->animFrame < 8) b->animFrame = 8;

    // Read before the behaviour runs, so the margin belongs to the kind the bullet had when this
    // update began.
    const int32_t margin = BulletRemovalMargin(b->kind, Stage);
    if (b->animFrame >= 8) {
      // Set on every update, so UpdateVanishing repeats its setup each time; it puts the state
      // back to 2, or to 0 after frame 15.
      b->state = 1;
      UpdateVanishing(b);
    } else {
      RunBehaviour(*this, b);
    }
    b->itemDrop = b->itemDrop - 1 < 0 ? 0 : b->itemDrop - 1;

    // Read after the behaviour, because kind 46 sets this mark in its own first update.
    const bool indestructible = b->subSpriteKind[0] != 0;
    if (IsLive(b)) {
      if (!indestructible && shotTable->shotKind[BulletCancelBeamSlot] == 28 &&
          shotTable->shotState[BulletCancelBeamSlot] == 4 && TouchedByBeam(shotTable, b))
        b->animFrame = 8;  // vanishes from the next update on
      // The frame is tested again so that a bullet the beam has just cancelled cannot hurt the
      // player.
      if (DeathTimer == 0 && InvulnerableTimer == 0 && b->animFrame < 8) {
        const int32_t x = player->posX + player->hitOffsetX[0] * Px;
        const int32_t y = player->posY + player->hitOffsetY[0] * Px;
        if (BulletHitTest(x, y, player->hitHalfWidth[0], b) == 1) {
          DamagePlayer(player, 1, debrisList);
          // An indestructible bullet survives the hit and can hit again once both timers are back
          // at 0.
          if (!indestructible) b->state = 0;
        }
      }
    }
    // The live test is repeated because a hit may have set the state to 0. New and vanishing
    // bullets are not removed here, wherever they are.
    if (IsLive(b) && (ParentGone(b) || OffScreen(b, margin))) b->state = 0;

    // Remove supplies the next bullet to visit, so b->next must not be read once b has been
    // removed.
    b = b->state == 0 ? enemyBulletList->Remove(b) : b->next;
  }
}
