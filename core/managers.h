// The manager records: plain records of pointers to the lists each manager
// walks, reads and feeds, with the update operations that run the behaviour
// of every record by its kind (and the stage).
#pragma once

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
};

// The item and flash managers share one layout and one initialiser.
struct ItemManager {
  EntityList* itemList;
  PopupEntityList* popupList;
  GameObject* player;

  void Init(EntityList* itemList, PopupEntityList* popupList, GameObject* player);
  void Update();
};

struct FlashManager {
  EntityList* flashList;
  EntityList* debrisList;
  GameObject* player;

  void Init(EntityList* flashList, EntityList* debrisList, GameObject* player);
  void Update();
};

struct PopupManager {
  PopupEntityList* popupList;

  void Init(PopupEntityList* popupList);
  void Update();
};

struct DebrisManager {
  EntityList* debrisList;

  void Init(EntityList* debrisList);
  void Update();
};

struct CutsceneManager {
  CutsceneActorList* actorList;

  void Init(CutsceneActorList* actorList);
  void Update();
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
