// The enemy manager: one walk over the EnemyList per frame of play.
#include "enemies/enemy_manager.h"

#include "core/globals.h"
#include "core/managers.h"
#include "enemies/manager_walk.h"

int32_t EnemyCullMargin(int32_t kind, int32_t stage) {
  switch (kind) {
    case 20:
      if (stage == 2) return 240;
      if (stage == 7) return NeverCulled;
      break;
    case 21:
      if (stage == 3) return NeverCulled;
      break;
    case 22:
      if (stage == 3) return 360;
      break;
    case 25:
      if (stage == 1) return 320;
      break;
    case 28:
      if (stage == 1) return 240;
      if (stage == 2) return NeverCulled;
      break;
    case 29:
      if (stage == 2) return NeverCulled;
      break;
    default:
      break;
  }
  return DefaultCullMargin;
}

namespace {

// The behaviour of the record's kind in the current stage. A cell without a
// behaviour leaves the record alone; the walk still runs on it.
void RunBehaviour(EnemyManager& m, GameObject* e) {
  switch (e->kind) {
    case 1:  // jet robot
      if (Stage == 4) m.UpdateKind1Stage4(e); else m.UpdateKind1(e);
      break;
    case 2:  // gunner robot
      if (Stage == 4) m.UpdateKind2Stage4(e); else m.UpdateKind2(e);
      break;
    case 3: m.UpdateKind3(e); break;
    case 4: m.UpdateKind4(e); break;
    case 5: m.UpdateKind5(e); break;
    case 6: m.UpdateKind6(e); break;
    case 7: m.UpdateKind7(e); break;
    case 8: break;  // no behaviour in any stage
    case 9: m.UpdateKind9(e); break;
    case 10:  // rifle soldier
      if (Stage == 4) m.UpdateKind10Stage4(e); else m.UpdateKind10(e);
      break;
    case 11:  // spread soldier
      if (Stage == 4) m.UpdateKind11Stage4(e); else m.UpdateKind11(e);
      break;
    case 12: m.UpdateKind12(e); break;
    case 13: m.UpdateKind13(e); break;
    case 14: m.UpdateKind14(e); break;
    case 15:  // enemy mid-boss: stages 3 and 4 (own form) only
      if (Stage == 3) m.UpdateKind15Stage3(e);
      else if (Stage == 4) m.UpdateKind15Stage4(e);
      break;
    // 20 to 31: each stage's own enemies; in stages 5 and 6, kinds 21 and 22
    // are robots and kinds 23 and 24 soldiers. Nothing spawns kind 21 in stage 7.
    case 20:
      if (Stage == 1) m.UpdateKind20Stage1(e);
      else if (Stage == 2) m.UpdateKind20Stage2(e);
      else if (Stage == 3) m.UpdateKind20Stage3(e);
      else if (Stage == 4) m.UpdateKind20Stage4(e);
      else if (Stage == 5) m.UpdateKind20Stage5(e);
      else if (Stage == 6) m.UpdateKind20Stage6(e);
      else if (Stage == 7) m.UpdateKind20Stage7(e);
      break;
    case 21:
      if (Stage == 1) m.UpdateKind21Stage1(e);
      else if (Stage == 2) m.UpdateKind21Stage2(e);
      else if (Stage == 3) m.UpdateKind21Stage3(e);
      else if (Stage == 4) m.UpdateKind21Stage4(e);
      else if (Stage == 5) m.UpdateKind21Stage5(e);
      else if (Stage == 6) m.UpdateKind21Stage6(e);
      break;
    case 22:
      if (Stage == 2) m.UpdateKind22Stage2(e);
      else if (Stage == 3) m.UpdateKind22Stage3(e);
      else if (Stage == 4) m.UpdateKind22Stage4(e);
      else if (Stage == 5) m.UpdateKind22Stage5(e);
      else if (Stage == 6) m.UpdateKind22Stage6(e);
      else if (Stage == 7) m.UpdateKind22Stage7(e);
      break;
    case 23:
      if (Stage == 1) m.UpdateKind23Stage1(e);
      else if (Stage == 2) m.UpdateKind23Stage2(e);
      else if (Stage == 4) m.UpdateKind23Stage4(e);
      else if (Stage == 5) m.UpdateKind23Stage5(e);
      else if (Stage == 6) m.UpdateKind23Stage6(e);
      break;
    case 24:
      if (Stage == 1) m.UpdateKind24Stage1(e);
      else if (Stage == 2) m.UpdateKind24Stage2(e);
      else if (Stage == 4) m.UpdateKind24Stage4(e);
      else if (Stage == 5) m.UpdateKind24Stage5(e);
      else if (Stage == 6) m.UpdateKind24Stage6(e);
      break;
    case 25:
      if (Stage == 1) m.UpdateKind25Stage1(e);
      else if (Stage == 5) m.UpdateKind25Stage5(e);
      else if (Stage == 6) m.UpdateKind25Stage6(e);
      break;
    case 26:
      if (Stage == 1) m.UpdateKind26Stage1(e);
      else if (Stage == 5) m.UpdateKind26Stage5(e);
      else if (Stage == 6) m.UpdateKind26Stage6(e);
      break;
    case 27:
      if (Stage == 1) m.UpdateKind27Stage1(e);
      else if (Stage == 6) m.UpdateKind27Stage6(e);
      break;
    case 28:
      if (Stage == 1) m.UpdateKind28Stage1(e);
      else if (Stage == 2) m.UpdateKind28Stage2(e);
      else if (Stage == 6) m.UpdateKind28Stage6(e);
      break;
    case 29:
      if (Stage == 2) m.UpdateKind29Stage2(e);
      else if (Stage == 6) m.UpdateKind29Stage6(e);
      break;
    case 30:
      if (Stage == 6) m.UpdateKind30Stage6(e);
      break;
    case 31:
      if (Stage == 6) m.UpdateKind31Stage6(e);
      break;
    default:  // 0, 16 to 19, 32 and above: no behaviour
      break;
  }
}

bool IsRobot(int32_t kind, int32_t stage) {
  if (kind == 1 || kind == 2) return true;
  if (kind == 24 && stage == 2) return true;
  return (kind == 21 || kind == 22) && (stage == 5 || stage == 6);
}

bool IsMidBoss(int32_t kind, int32_t stage) {
  return kind == 15 || (kind == 25 && (stage == 5 || stage == 6));
}

}  // namespace

void EnemyManager::Update() {
  const ManagerWalk walk{enemyList, debrisList, player, popupList, nullptr,
                         ManagerWalk::KillEnemy};
  int16_t robots = 0;
  int16_t midBosses = 0;
  GameObject* e = enemyList->head;
  while (e) {
    const int32_t kind = e->kind;
    RunBehaviour(*this, e);
    // Counted whatever the state: a record that leaves in this walk still counts.
    if (IsRobot(kind, Stage)) ++robots;
    if (IsMidBoss(kind, Stage)) ++midBosses;
    if (Stage == 3 && kind == 15) {
      MidBossActive = 8;
      MidBossSeen = 1;
    }
    e = walk.Finish(e, EnemyCullMargin(kind, Stage));
  }
  RobotCount = robots;
  MidBossCount = midBosses;

  // Stage 3: once both enemy mid-bosses are gone, the timeline skips to the
  // part after the mid-boss section, once.
  if (MidBossOver == 0 && Stage == 3 && MidBossSeen > 0 && MidBossCount == 0) {
    MidBossOver = 1;
    TimelineTick = 80000;
  }
}
