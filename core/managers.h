// The manager records: plain records of pointers to the lists each manager
// walks, reads and feeds, with the update operations that run the behaviour
// of every record by its kind (and the stage).
#pragma once

#include <cstdint>

#include "core/records.h"

struct BossManager {
  EntityList* updateList;
  EntityList* stageObjectList;
  EntityList* enemyList;
  EntityList* enemyBulletList;
  EntityList* flashList;
  EntityList* debrisList;
  GameObject* player;
  EntityList* itemList;
  PopupEntityList* popupList;

  void Init(EntityList* updateList, EntityList* stageObjectList, EntityList* enemyList,
            EntityList* enemyBulletList, EntityList* flashList, EntityList* debrisList,
            GameObject* player, EntityList* itemList, PopupEntityList* popupList);
  // pass 0: the BigEnemyList; pass 1: the StageObjectList of stages 3 to 7.
  void Update(int pass);

  // Behaviours (one family per file under bosses/).
  // The stage-1 boss (bosses/stage1_boss.cpp).
  void UpdateBossBodyStage1(GameObject* body);
  void UpdateBossCoreStage1(GameObject* core);
  void UpdateKind3Stage1(GameObject* part);
  void UpdateKind4Stage1(GameObject* part);  // kinds 4 and 5
  void UpdateKind6Stage1(GameObject* cannon);
  void UpdateKind7Stage1(GameObject* gun);
  void UpdateKind8Stage1(GameObject* pods);
  // The stage-1 mid-boss, its gun pods and the drop-in craft (bosses/stage1_midboss.cpp).
  void UpdateMidBossStage1(GameObject* midBoss);
  void UpdateKind16Stage1(GameObject* pod);
  void UpdateKind17Stage1(GameObject* pod);
  void UpdateKind18Stage1(GameObject* craft);
  // The stage-4 walking robot (bosses/stage4_walker.cpp).
  void UpdateBossBodyStage4(GameObject* body);
  void UpdateBossCoreStage4(GameObject* core);
  void UpdateKind3Stage4(GameObject* leg);  // splashes while the body stands
  void UpdateKind4Stage4(GameObject* leg);
  void UpdateKind5Stage4(GameObject* gun);  // swing-out arm gun
  void UpdateKind6Stage4(GameObject* gun);  // arm gun
  void UpdateKind7Stage4(GameObject* gun);  // shoulder guns
  void UpdateKind8Stage4(GameObject* gun);
  // Stage-4 large objects (bosses/stage4_objects.cpp).
  void UpdateKind10Stage4(GameObject* transport);
  void UpdateKind21Stage4(GameObject* shoreLine);
  void UpdateKind22Stage4(GameObject* splash);
  void UpdateKind23Stage4(GameObject* tank);
  void UpdateKind24Stage4(GameObject* craft);
  void UpdateKind25Stage4(GameObject* spray);
  void UpdateKind26Stage4(GameObject* silo);
  void UpdateKind27Stage4(GameObject* structure);
  // The stage-2 boss (bosses/stage2_boss.cpp).
  void UpdateBossBodyStage2(GameObject* body);
  void UpdateBossCoreStage2(GameObject* core);
  void UpdateKind3Stage2(GameObject* arm);
  void UpdateKind4Stage2(GameObject* arm);
  void UpdateKind5Stage2(GameObject* cannon);
  void UpdateKind6Stage2(GameObject* gun);
  void UpdateKind7Stage2(GameObject* launcher);
  void UpdateKind8Stage2(GameObject* gun);
  // The stage-2 mid-boss and its pods, the beam sweep, the bombardment and the
  // gunship spawner (bosses/stage2_midboss.cpp).
  void UpdateMidBossStage2(GameObject* midBoss);
  void UpdateKind16Stage2(GameObject* pod);
  void UpdateKind17Stage2(GameObject* pod);
  void UpdateKind18Stage2(GameObject* emitter);
  void UpdateKind19Stage2(GameObject* segment);
  void UpdateKind20Stage2(GameObject* craft);
  void UpdateKind21Stage2(GameObject* shot);
  void UpdateKind22Stage2(GameObject* fire);
  void UpdateKind23Stage2(GameObject* spawner);
  // The stage-5 fortress (bosses/stage5_fortress.cpp).
  void UpdateBossBodyStage5(GameObject* body);
  void UpdateBossCoreStage5(GameObject* core);
  void UpdateKind3Stage5(GameObject* gun);   // main gun, EASY and NORMAL
  void UpdateKind9Stage5(GameObject* gun);   // main gun, HARD and INSANE
  void UpdateKind4Stage5(GameObject* hatch);
  void UpdateKind5Stage5(GameObject* armour);
  void UpdateKind6Stage5(GameObject* armour);
  void UpdateKind7Stage5(GameObject* laser);
  void UpdateKind8Stage5(GameObject* laser);
  void UpdateKind10Stage5(GameObject* vent);
  // Stage-5 large objects; kind 23 also in stage 6 (bosses/stage5_objects.cpp).
  void UpdateKind21Stage5(GameObject* gunship);
  void UpdateKind22Stage5(GameObject* carrier);
  void UpdateKind23Stage5(GameObject* drifter);
  void UpdateKind24Stage5(GameObject* relay);
  // The stage-6 boss and the missile controller of its twin mid-boss
  // section (bosses/stage6_boss.cpp).
  void UpdateBossBodyStage6(GameObject* body);
  void UpdateBossCoreStage6(GameObject* core);
  void UpdateKind3Stage6(GameObject* gun);
  void UpdateKind4Stage6(GameObject* arm);
  void UpdateKind5Stage6(GameObject* limb);
  void UpdateKind6Stage6(GameObject* limb);
  void UpdateKind17Stage6(GameObject* controller);
  // The stage-6 twin mid-bosses (bosses/stage6_midboss.cpp).
  void UpdateMidBossStage6Upper(GameObject* twin);
  void UpdateMidBossStage6Lower(GameObject* twin);
  // The stage-3 land ship (bosses/stage3_landship.cpp).
  void UpdateBossBodyStage3(GameObject* body);
  void UpdateBossCoreStage3(GameObject* core);
  void UpdateKind3Stage3(GameObject* turret);
  void UpdateKind4Stage3(GameObject* gun);
  void UpdateKind5Stage3(GameObject* gun);
  // Stage 3's deck crates, ground units and drone (bosses/stage3_ground.cpp).
  void UpdateKind21Stage3(GameObject* crate);
  void UpdateKind22Stage3(GameObject* debris);
  void UpdateKind23Stage3(GameObject* tank);
  void UpdateKind24Stage3(GameObject* carrier);
  void UpdateKind25Stage3(GameObject* drone);
  // The stage-7 final boss (bosses/stage7_boss.cpp).
  void UpdateBossBodyStage7(GameObject* body);
  void UpdateBossCoreStage7(GameObject* core);
  void UpdateKind3Stage7(GameObject* gun);
  void UpdateKind4Stage7(GameObject* mount);
  void UpdateKind5Stage7(GameObject* bigGun);
  void UpdateKind6Stage7(GameObject* missilePart);
  // Stage 7's large objects and the carriers rising from below
  // (bosses/stage7_objects.cpp).
  void UpdateKind22Stage7(GameObject* object);
  void UpdateKind23Stage7(GameObject* object);
  void UpdateKind26Stage7(GameObject* object);
  void UpdateItemCarrierKind24(GameObject* carrier);
  void UpdateItemCarrierKind25(GameObject* carrier);
  // Item carriers, every stage (bosses/item_carriers.cpp).
  void UpdateItemCarrier(GameObject* carrier);
  void UpdateItemCarrierKind30(GameObject* carrier);
  void UpdateItemCarrierKind31(GameObject* carrier);
  void UpdateItemCarrierKind34(GameObject* carrier);
  // Gunships, every stage (bosses/gunships.cpp).
  void UpdateGunship(GameObject* ship);
  void UpdateGunshipKind32(GameObject* ship);
  void UpdateGunshipKind33(GameObject* ship);
  void UpdateGunshipKind35(GameObject* ship);
};

struct EnemyManager {
  EntityList* enemyList;
  EntityList* bigEnemyList;
  EntityList* enemyBulletList;
  EntityList* flashList;
  EntityList* debrisList;
  GameObject* player;
  EntityList* itemList;
  PopupEntityList* popupList;

  void Init(EntityList* enemyList, EntityList* bigEnemyList, EntityList* enemyBulletList,
            EntityList* flashList, EntityList* debrisList, GameObject* player,
            EntityList* itemList, PopupEntityList* popupList);
  void Update();

  // Behaviours (one family per file under enemies/).
  // Common small enemies (enemies/small_enemies.cpp).
  void UpdateKind3(GameObject* enemy);
  void UpdateKind4(GameObject* enemy);
  void UpdateKind5(GameObject* enemy);
  void UpdateKind6(GameObject* enemy);
  void UpdateKind7(GameObject* enemy);
  void UpdateKind9(GameObject* enemy);
  void UpdateKind12(GameObject* enemy);
  void UpdateKind13(GameObject* enemy);
  void UpdateKind14(GameObject* enemy);
  // Robots (enemies/robots.cpp).
  void UpdateKind1(GameObject* enemy);
  void UpdateKind1Stage4(GameObject* enemy);
  void UpdateKind21Stage5(GameObject* enemy);
  void UpdateKind21Stage6(GameObject* enemy);
  void UpdateKind2(GameObject* enemy);
  void UpdateKind2Stage4(GameObject* enemy);
  void UpdateKind22Stage5(GameObject* enemy);
  void UpdateKind22Stage6(GameObject* enemy);
  // Soldiers (enemies/soldiers.cpp).
  void UpdateKind10(GameObject* enemy);
  void UpdateKind10Stage4(GameObject* enemy);
  void UpdateKind23Stage5(GameObject* enemy);
  void UpdateKind23Stage6(GameObject* enemy);
  void UpdateKind11(GameObject* enemy);
  void UpdateKind11Stage4(GameObject* enemy);
  void UpdateKind24Stage5(GameObject* enemy);
  void UpdateKind24Stage6(GameObject* enemy);
  // Stage-1 enemies (enemies/stage1_enemies.cpp).
  void UpdateKind20Stage1(GameObject* enemy);
  void UpdateKind21Stage1(GameObject* enemy);
  void UpdateKind23Stage1(GameObject* enemy);
  void UpdateKind24Stage1(GameObject* enemy);
  void UpdateKind25Stage1(GameObject* enemy);
  void UpdateKind26Stage1(GameObject* enemy);
  void UpdateKind27Stage1(GameObject* enemy);
  void UpdateKind28Stage1(GameObject* enemy);
  // Stage-2 enemies (enemies/stage2_enemies.cpp).
  void UpdateKind20Stage2(GameObject* enemy);
  void UpdateKind21Stage2(GameObject* enemy);
  void UpdateKind22Stage2(GameObject* enemy);
  void UpdateKind23Stage2(GameObject* enemy);
  void UpdateKind24Stage2(GameObject* enemy);
  void UpdateKind28Stage2(GameObject* enemy);
  void UpdateKind29Stage2(GameObject* enemy);
  // The enemy mid-boss of stages 3 and 4 (enemies/enemy_midboss.cpp).
  void UpdateKind15Stage3(GameObject* enemy);
  void UpdateKind15Stage4(GameObject* enemy);
  // Stage-3 enemies (enemies/stage3_enemies.cpp).
  void UpdateKind20Stage3(GameObject* enemy);
  void UpdateKind21Stage3(GameObject* enemy);
  void UpdateKind22Stage3(GameObject* enemy);
  // Stage-4 enemies (enemies/stage4_enemies.cpp).
  void UpdateKind20Stage4(GameObject* enemy);
  void UpdateKind21Stage4(GameObject* enemy);
  void UpdateKind22Stage4(GameObject* enemy);
  void UpdateKind23Stage4(GameObject* enemy);
  void UpdateKind24Stage4(GameObject* enemy);
  // Stage-5 enemies and the stage-6 cruiser (enemies/stage5_enemies.cpp).
  void UpdateKind20Stage5(GameObject* enemy);
  void UpdateKind25Stage5(GameObject* enemy);
  void UpdateKind26Stage5(GameObject* enemy);
  void UpdateKind20Stage6(GameObject* enemy);
  // Stage-6 enemies (enemies/stage6_enemies.cpp).
  void UpdateKind25Stage6(GameObject* enemy);
  void UpdateKind26Stage6(GameObject* enemy);
  void UpdateKind27Stage6(GameObject* enemy);
  void UpdateKind28Stage6(GameObject* enemy);
  void UpdateKind29Stage6(GameObject* enemy);
  void UpdateKind30Stage6(GameObject* enemy);
  void UpdateKind31Stage6(GameObject* enemy);
  // Stage-7 enemies (enemies/stage7_enemies.cpp).
  void UpdateKind20Stage7(GameObject* enemy);
  void UpdateKind22Stage7(GameObject* enemy);
};

struct EnemyBulletManager {
  EntityList* enemyBulletList;
  EntityList* debrisList;
  GameObject* player;
  ShotTable* shotTable;
  EntityList* itemList;

  void Init(EntityList* enemyBulletList, EntityList* debrisList, GameObject* player,
            ShotTable* shotTable, EntityList* itemList);
  void Update();

  // Behaviours (playfield/).
  // Vanishing and the common kinds (playfield/enemy_bullets_common.cpp).
  void UpdateVanishing(GameObject* bullet);
  void UpdateKind0(GameObject* bullet);
  void UpdateKind1(GameObject* bullet);
  void UpdateKind2(GameObject* bullet);
  void UpdateKind3(GameObject* bullet);
  void UpdateKind4(GameObject* bullet);
  void UpdateKind5(GameObject* bullet);
  void UpdateKind6(GameObject* bullet);
  void UpdateKind7(GameObject* bullet);
  void UpdateKind8(GameObject* bullet);
  void UpdateKind45(GameObject* bullet);
  void UpdateKind46(GameObject* bullet);
  // The stages' kinds 30 to 40 built on shared families
  // (playfield/stage_bullets_families.cpp).
  void UpdateKind30Stage1(GameObject* bullet);
  void UpdateKind35Stage2(GameObject* bullet);
  void UpdateKind36Stage2(GameObject* bullet);
  void UpdateKind40Stage2(GameObject* bullet);
  void UpdateKind32Stage4(GameObject* bullet);  // the trail piece of stages 2 to 6
  void UpdateKind37Stage3(GameObject* bullet);  // homing shots with a trail
  void UpdateKind31Stage4(GameObject* bullet);
  void UpdateKind36Stage5(GameObject* bullet);
  void UpdateKind36Stage6(GameObject* bullet);
  void UpdateKind34Stage4(GameObject* bullet);  // bars
  void UpdateKind38Stage5(GameObject* bullet);
  void UpdateKind38Stage6(GameObject* bullet);
  void UpdateKind31Stage5(GameObject* bullet);  // braking, then speeding up
  void UpdateKind32Stage5(GameObject* bullet);
  void UpdateKind30Stage4(GameObject* bullet);  // stop and fire turning bursts
  void UpdateKind35Stage5(GameObject* bullet);
  void UpdateKind33Stage5(GameObject* bullet);  // beams from a point of their parent
  void UpdateKind34Stage5(GameObject* bullet);
  void UpdateKind33Stage7(GameObject* bullet);
  void UpdateKind34Stage7(GameObject* bullet);
  void UpdateKind32Stage6(GameObject* bullet);  // pulsing orbs
  void UpdateKind35Stage7(GameObject* bullet);
  // Stages 2 and 3's own kinds (playfield/stage_bullets_stages2_3.cpp).
  void UpdateKind30Stage2(GameObject* bullet);
  void UpdateKind31Stage2(GameObject* bullet);
  void UpdateKind32Stage2(GameObject* bullet);
  void UpdateKind33Stage2(GameObject* bullet);
  void UpdateKind34Stage2(GameObject* bullet);
  void UpdateKind37Stage2(GameObject* bullet);
  void UpdateKind39Stage2(GameObject* bullet);
  void UpdateKind31Stage3(GameObject* bullet);
  void UpdateKind32Stage3(GameObject* bullet);
  void UpdateKind34Stage3(GameObject* bullet);
  void UpdateKind35Stage3(GameObject* bullet);
  void UpdateKind36Stage3(GameObject* bullet);
  void UpdateKind39Stage3(GameObject* bullet);
  void UpdateKind40Stage3(GameObject* bullet);
  // Stages 4 to 7's own kinds (playfield/stage_bullets_stages4_7.cpp).
  void UpdateKind33Stage4(GameObject* bullet);
  void UpdateKind35Stage4(GameObject* bullet);
  void UpdateKind36Stage4(GameObject* bullet);
  void UpdateKind37Stage4(GameObject* bullet);
  void UpdateKind38Stage4(GameObject* bullet);
  void UpdateKind30Stage5(GameObject* bullet);
  void UpdateKind33Stage6(GameObject* bullet);
  void UpdateKind34Stage6(GameObject* bullet);
  void UpdateKind35Stage6(GameObject* bullet);
  void UpdateKind30Stage7(GameObject* bullet);
  void UpdateKind31Stage7(GameObject* bullet);
  void UpdateKind32Stage7(GameObject* bullet);
  void UpdateKind36Stage7(GameObject* bullet);
};

struct ShotManager {
  EntityList* bigEnemyList;
  EntityList* stageObjectList;
  EntityList* enemyList;
  EntityList* enemyBulletList;
  EntityList* flashList;
  EntityList* debrisList;
  GameObject* player;
  ShotTable* shotTable;
  EntityList* itemList;
  PopupEntityList* popupList;

  void Init(EntityList* bigEnemyList, EntityList* stageObjectList, EntityList* enemyList,
            EntityList* enemyBulletList, EntityList* flashList, EntityList* debrisList,
            GameObject* player, ShotTable* shotTable, EntityList* itemList,
            PopupEntityList* popupList);
  void Update();

  // Firing and behaviours (playfield/).
  // Places a shot into a free slot; false, and nothing else, when it is busy.
  bool FireShot(int slot, int32_t kind, int32_t x, int32_t y, int32_t angle);
  bool IsSlotFree(int slot) const;

  // One behaviour per shot family, named after the lowest kind it serves.
  void UpdateKind0(int slot);   // 0, 11-13: spread
  void UpdateKind1(int slot);   // 1, 14-16: straight
  void UpdateKind2(int slot);   // shell
  void UpdateKind3(int slot);   // shell blast
  void UpdateKind4(int slot);   // 4, 17-19: fan
  void UpdateKind5(int slot);   // homing missile
  void UpdateKind6(int slot);   // side shot
  void UpdateKind7(int slot);   // bomb
  void UpdateKind8(int slot);   // bomb blast
  void UpdateKind9(int slot);   // charge box
  void UpdateKind10(int slot);  // aimed shot
  void UpdateKind20(int slot);  // 20-23: laser segment
  void UpdateKind24(int slot);  // grenade
  void UpdateKind25(int slot);  // grenade burst
  void UpdateKind26(int slot);  // grenade pellet
  void UpdateKind27(int slot);  // beam muzzle
  void UpdateKind28(int slot);  // beam
};

// The item and flash managers share one layout and one initialiser.
struct ItemManager {
  EntityList* itemList;
  PopupEntityList* popupList;
  GameObject* player;

  void Init(EntityList* itemList, PopupEntityList* popupList, GameObject* player);
  void Update();

  // The effect of an item the player has touched.
  void Collect(GameObject* item);
};

struct FlashManager {
  EntityList* flashList;
  EntityList* debrisList;
  GameObject* player;

  void Init(EntityList* flashList, EntityList* debrisList, GameObject* player);
  void Update();

  void UpdateSpark(GameObject* flash);
  void UpdateShockRing(GameObject* flash);
};

struct PopupManager {
  PopupEntityList* popupList;

  void Init(PopupEntityList* popupList);
  void Update();

  // For the drawing pass: a drawn WARNING banner cues the boss music
  // (stages 1 to 6; the stage-7 boss starts its music itself).
  static void CueBossMusic(const Popup* popup);
};

struct DebrisManager {
  EntityList* debrisList;
  // How many scroll steps the ground carries debris back this frame. Stage 7
  // ramps it up and down by the scroll distance, so it persists between frames.
  int32_t groundFactor = 1;

  void Init(EntityList* debrisList);
  void Update();

  void StartStage();          // at every stage start
  void UpdateGroundFactor();  // once per frame, before the walk
};

struct CutsceneManager {
  CutsceneActorList* actorList;

  void Init(CutsceneActorList* actorList);
  void Update();

  // Behaviours (frontend/cutscene_actors.cpp).
  void UpdateKind1(CutsceneActor* actor);   // static picture
  void UpdateKind2(CutsceneActor* actor);   // rising craft
  void UpdateKind3(CutsceneActor* actor);   // smoke
  void UpdateKind4(CutsceneActor* actor);   // spark
  void UpdateKind5(CutsceneActor* actor);   // left walker
  void UpdateKind6(CutsceneActor* actor);   // flyer
  void UpdateKind7(CutsceneActor* actor);   // trail
  void UpdateKind8(CutsceneActor* actor);   // formation leader
  void UpdateKind9(CutsceneActor* actor);   // wingman
  void UpdateKind10(CutsceneActor* actor);  // shrinking escort
  void UpdateKind11(CutsceneActor* actor);  // slow drifter
  void UpdateKind12(CutsceneActor* actor);  // diving craft, turning one way
  void UpdateKind13(CutsceneActor* actor);  // diving craft, turning the other
  void UpdateKind14(CutsceneActor* actor);  // small wingman
  void UpdatePanel(CutsceneActor* actor);   // kinds 15 to 20: the ending's panels and captions
};

extern BossManager MainBossManager;
extern BossManager* StageObjectManager;  // made at the start of stages 3 to 7
extern EnemyManager GlobalEnemyManager;
extern EnemyBulletManager GlobalEnemyBulletManager;
extern ShotManager GlobalShotManager;
extern ItemManager GlobalItemManager;
extern FlashManager GlobalFlashManager;
extern PopupManager GlobalPopupManager;
extern DebrisManager GlobalDebrisManager;
