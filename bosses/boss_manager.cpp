// The boss manager: one walk per frame over the BigEnemyList (pass 0) and, in
// stages 3 to 7, one over the StageObjectList (pass 1, after the scenery).
#include "bosses/boss_manager.h"

#include "core/globals.h"
#include "core/managers.h"
#include "enemies/manager_walk.h"

int32_t BossCullMargin(int32_t kind, int32_t stage) {
  switch (kind) {
    case 1: case 2: case 3: case 4: case 5: case 6:  // boss bodies, cores and parts
    case 8: case 9: case 17: case 18:
      return NeverCulled;
    case 7:
      if (stage == 1 || stage == 2 || stage == 4 || stage == 5) return NeverCulled;
      break;
    case 10:
      if (stage == 5) return NeverCulled;
      break;
    case 15:  // mid-bosses
      if (stage == 1 || stage == 2 || stage == 6) return 240;
      break;
    case 16:
      if (stage == 1 || stage == 2) return NeverCulled;
      if (stage == 6) return 240;
      break;
    case 21:
      if (stage == 3) return 1200;
      if (stage == 5) return 240;
      break;
    case 25:
      if (stage == 3) return 360;
      break;
    case 26:
      if (stage == 4) return NeverCulled;
      break;
    default:
      break;
  }
  return DefaultCullMargin;
}

namespace {

// Kinds 1 to 10: the stage's boss, its core and its parts.
void RunBossBehaviour(BossManager& m, GameObject* r) {
  switch (Stage) {
    case 1:
      switch (r->kind) {
        case 1: m.UpdateBossBodyStage1(r); break;
        case 2: m.UpdateBossCoreStage1(r); break;
        case 3: m.UpdateKind3Stage1(r); break;
        case 4: case 5: m.UpdateKind4Stage1(r); break;
        case 6: m.UpdateKind6Stage1(r); break;
        case 7: m.UpdateKind7Stage1(r); break;
        case 8: m.UpdateKind8Stage1(r); break;
        default: break;
      }
      break;
    case 2:
      switch (r->kind) {
        case 1: m.UpdateBossBodyStage2(r); break;
        case 2: m.UpdateBossCoreStage2(r); break;
        case 3: m.UpdateKind3Stage2(r); break;
        case 4: m.UpdateKind4Stage2(r); break;
        case 5: m.UpdateKind5Stage2(r); break;
        case 6: m.UpdateKind6Stage2(r); break;
        case 7: m.UpdateKind7Stage2(r); break;
        case 8: m.UpdateKind8Stage2(r); break;
        default: break;
      }
      break;
    case 3:
      switch (r->kind) {
        case 1: m.UpdateBossBodyStage3(r); break;
        case 2: m.UpdateBossCoreStage3(r); break;
        case 3: m.UpdateKind3Stage3(r); break;
        case 4: m.UpdateKind4Stage3(r); break;
        case 5: m.UpdateKind5Stage3(r); break;
        default: break;
      }
      break;
    case 4:
      switch (r->kind) {
        case 1: m.UpdateBossBodyStage4(r); break;
        case 2: m.UpdateBossCoreStage4(r); break;
        case 3: m.UpdateKind3Stage4(r); break;
        case 4: m.UpdateKind4Stage4(r); break;
        case 5: m.UpdateKind5Stage4(r); break;
        case 6: m.UpdateKind6Stage4(r); break;
        case 7: m.UpdateKind7Stage4(r); break;
        case 8: m.UpdateKind8Stage4(r); break;
        case 10: m.UpdateKind10Stage4(r); break;
        default: break;
      }
      break;
    case 5:
      switch (r->kind) {
        case 1: m.UpdateBossBodyStage5(r); break;
        case 2: m.UpdateBossCoreStage5(r); break;
        case 3: m.UpdateKind3Stage5(r); break;
        case 4: m.UpdateKind4Stage5(r); break;
        case 5: m.UpdateKind5Stage5(r); break;
        case 6: m.UpdateKind6Stage5(r); break;
        case 7: m.UpdateKind7Stage5(r); break;
        case 8: m.UpdateKind8Stage5(r); break;
        case 9: m.UpdateKind9Stage5(r); break;
        case 10: m.UpdateKind10Stage5(r); break;
        default: break;
      }
      break;
    case 6:
      switch (r->kind) {
        case 1: m.UpdateBossBodyStage6(r); break;
        case 2: m.UpdateBossCoreStage6(r); break;
        case 3: m.UpdateKind3Stage6(r); break;
        case 4: m.UpdateKind4Stage6(r); break;
        case 5: m.UpdateKind5Stage6(r); break;
        case 6: m.UpdateKind6Stage6(r); break;
        default: break;
      }
      break;
    case 7:
      switch (r->kind) {
        case 1: m.UpdateBossBodyStage7(r); break;
        case 2: m.UpdateBossCoreStage7(r); break;
        case 3: m.UpdateKind3Stage7(r); break;
        case 4: m.UpdateKind4Stage7(r); break;
        case 5: m.UpdateKind5Stage7(r); break;
        case 6: m.UpdateKind6Stage7(r); break;
        default: break;
      }
      break;
    default:
      break;
  }
}

// Kinds 15 to 20: the mid-bosses with their parts, the stage-1 drop-in craft,
// the stage-2 beam sweep and bombardment craft.
void RunMidBossBehaviour(BossManager& m, GameObject* r) {
  switch (Stage) {
    case 1:
      switch (r->kind) {
        case 15: m.UpdateMidBossStage1(r); break;
        case 16: m.UpdateKind16Stage1(r); break;
        case 17: m.UpdateKind17Stage1(r); break;
        case 18: m.UpdateKind18Stage1(r); break;
        default: break;
      }
      break;
    case 2:
      switch (r->kind) {
        case 15: m.UpdateMidBossStage2(r); break;
        case 16: m.UpdateKind16Stage2(r); break;
        case 17: m.UpdateKind17Stage2(r); break;
        case 18: m.UpdateKind18Stage2(r); break;
        case 19: m.UpdateKind19Stage2(r); break;
        case 20: m.UpdateKind20Stage2(r); break;
        default: break;
      }
      break;
    case 6:
      switch (r->kind) {
        case 15: m.UpdateMidBossStage6Upper(r); break;
        case 16: m.UpdateMidBossStage6Lower(r); break;
        case 17: m.UpdateKind17Stage6(r); break;  // the missile controller
        default: break;
      }
      break;
    default:
      break;
  }
}

// Kinds 21 to 27: the stages' large objects.
void RunStageObjectBehaviour(BossManager& m, GameObject* r) {
  switch (Stage) {
    case 2:
      switch (r->kind) {
        case 21: m.UpdateKind21Stage2(r); break;
        case 22: m.UpdateKind22Stage2(r); break;
        case 23: m.UpdateKind23Stage2(r); break;
        default: break;
      }
      break;
    case 3:
      switch (r->kind) {
        case 21: m.UpdateKind21Stage3(r); break;
        case 22: m.UpdateKind22Stage3(r); break;
        case 23: m.UpdateKind23Stage3(r); break;
        case 24: m.UpdateKind24Stage3(r); break;
        case 25: m.UpdateKind25Stage3(r); break;
        default: break;
      }
      break;
    case 4:
      switch (r->kind) {
        case 21: m.UpdateKind21Stage4(r); break;
        case 22: m.UpdateKind22Stage4(r); break;
        case 23: m.UpdateKind23Stage4(r); break;
        case 24: m.UpdateKind24Stage4(r); break;
        case 25: m.UpdateKind25Stage4(r); break;
        case 26: m.UpdateKind26Stage4(r); break;
        case 27: m.UpdateKind27Stage4(r); break;
        default: break;
      }
      break;
    case 5:
      switch (r->kind) {
        case 21: m.UpdateKind21Stage5(r); break;
        case 22: m.UpdateKind22Stage5(r); break;
        case 23: m.UpdateKind23Stage5(r); break;
        case 24: m.UpdateKind24Stage5(r); break;
        default: break;
      }
      break;
    case 6:
      if (r->kind == 23) m.UpdateKind23Stage5(r);  // the stage-5 drifter
      break;
    case 7:
      switch (r->kind) {
        case 22: m.UpdateKind22Stage7(r); break;
        case 23: m.UpdateKind23Stage7(r); break;
        case 24: m.UpdateItemCarrierKind24(r); break;  // the carriers rising from below
        case 25: m.UpdateItemCarrierKind25(r); break;
        case 26: m.UpdateKind26Stage7(r); break;
        default: break;
      }
      break;
    default:
      break;
  }
}

// The behaviour of the record's kind in the current stage; the same in both
// passes. A cell without a behaviour leaves the record alone.
void RunBehaviour(BossManager& m, GameObject* r) {
  switch (r->kind) {
    // 1 body, 2 core, 3 to 8 parts: every stage's boss (in stage 5 also 9 and
    // 10); in stage 1 kinds 4 and 5 share one behaviour. Kind 10 of stage 4 is
    // a large object.
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10:
      RunBossBehaviour(m, r);
      break;
    // 15 to 20: mid-bosses and their parts (stages 1, 2 and 6).
    case 15: case 16: case 17: case 18: case 19: case 20:
      RunMidBossBehaviour(m, r);
      break;
    // 21 to 27: large stage objects (stages 2 to 7; kind 23 is one behaviour in
    // stages 5 and 6).
    case 21: case 22: case 23: case 24: case 25: case 26: case 27:
      RunStageObjectBehaviour(m, r);
      break;
    // 30, 31, 34 item carriers; 32, 33, 35 gunships: every stage.
    case 30: case 31: case 34:
      m.UpdateItemCarrier(r);
      break;
    case 32: case 33: case 35:
      m.UpdateGunship(r);
      break;
    default:  // 0, 11 to 14, 28, 29, 36 and above: no behaviour
      break;
  }
}

}  // namespace

void BossManager::Update(int pass) {
  const ManagerWalk walk{updateList, debrisList, player, popupList, itemList,
                         ManagerWalk::KillBigObject};
  uint16_t counted = 0;
  GameObject* r = updateList->head;
  while (r) {
    const int32_t kind = r->kind;
    RunBehaviour(*this, r);
    if (kind == 2) BossCoreHp = r->hitPoints;
    if (kind == 15) MidBossActive = 8;
    // Counted whatever the state, for the admission rules of later spawns.
    if (Stage == 6 && (kind == 15 || kind == 16)) {
      MidBossActive = 8;
      MidBossSeen = 1;
      ++counted;
    }
    if (Stage == 4 && kind == 24) ++counted;
    r = walk.Finish(r, BossCullMargin(kind, Stage));
  }
  if (pass == 0) BigObjectCount = static_cast<int16_t>(counted);

  // Stage 6: once both twins are gone (as the last pass 0 counted), the
  // timeline skips to the part after the mid-boss section, once.
  if (MidBossOver == 0 && Stage == 6 && MidBossSeen > 0 && BigObjectCount == 0) {
    MidBossOver = 1;
    TimelineTick = 80000;
  }
}
