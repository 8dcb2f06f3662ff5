// The records every subsystem shares: the GameObject, the smaller records
// that use the same links, the intrusive lists that own them, the shot table
// and the manager records.
#pragma once

#include <cstdint>

struct GameObject {
  GameObject* prev;
  GameObject* next;
  GameObject* parent;
  int32_t posX, posY;            // 1/1024 px from the play-field centre
  int32_t anchorX, anchorY;
  int32_t velX, velY;
  int32_t hitHalfWidth[3];       // px; 0 = box not used
  int32_t hitHalfHeight[3];
  int32_t hitOffsetX[3];
  int32_t hitOffsetY[3];
  int32_t scalePercent;
  int32_t state;                 // 0 remove, 1 new, 2 active, 3 dying, 4 wreck
  int32_t collidable;
  int32_t age;
  int32_t fireTimer;
  int32_t hitPoints;
  int32_t maxHitPoints;
  int32_t itemDrop;
  int32_t scoreValue;
  int32_t kind;
  int32_t angle;
  int32_t heading;
  int32_t animCounter;
  int32_t animFrame;
  int32_t stepCount;
  int32_t scoreMultiplier;
  int32_t speed;
  int32_t spawnDelay;
  int32_t work0, work1, work2, work3, work4, work5, work6;
  int16_t partTable[20];
  int16_t partSlot;
  int32_t subSpriteKind[4];
  int32_t subSpriteFrame[4];
  int32_t subSpriteAngle[4];
  int32_t subSpriteOffsetX[4];
  int32_t subSpriteOffsetY[4];
};

struct Popup {
  Popup* prev;
  Popup* next;
  int32_t posX, posY;
  int32_t age;
  int32_t kind;
};

struct SceneryObject {
  SceneryObject* prev;
  SceneryObject* next;
  int32_t sceneryState;
  int32_t posX, posY;
  int32_t work0;
  int32_t blend;      // 0 hidden, 255 normal, 1..254 additive strength
  int32_t drawAngle;  // -1 = unrotated
  int32_t drawOffsetX, drawOffsetY;
  int32_t animTimer;
  int32_t picture;    // 0 = removed
};

struct CutsceneActor {
  CutsceneActor* prev;
  CutsceneActor* next;
  int32_t posX, posY;
  int32_t velX, velY;
  int32_t scalePercent;
  int32_t age;
  int32_t kind;
  int32_t angle;
  int32_t heading;
  int32_t animFrame;
  int32_t speed;
  int32_t state;
  int32_t work0, work1, work2, work3, work4, work5;
  int32_t alpha;
};

struct ReplayEntry {
  ReplayEntry* prev;
  ReplayEntry* next;
  char fileName[100];
  int32_t index;
};

void ResetGameObject(GameObject* record);
void ResetPopup(Popup* record);
void ResetSceneryObject(SceneryObject* record);
void ResetCutsceneActor(CutsceneActor* record);
void ResetReplayEntry(ReplayEntry* record);

// One intrusive doubly linked list implementation over every record layout
// (records link through their first two fields).
template <class T>
struct LinkedList {
  T* head = nullptr;
  T* tail = nullptr;

  void Init() { head = tail = nullptr; }

  T* Append(T* record) {
    record->prev = tail;
    record->next = nullptr;
    if (tail) tail->next = record;
    if (!head) head = record;
    tail = record;
    return record;
  }

  // Unlinks without freeing; returns the record that followed.
  T* Unlink(T* record) {
    T* following = record->next;
    if (record->prev) record->prev->next = record->next; else head = record->next;
    if (record->next) record->next->prev = record->prev; else tail = record->prev;
    record->prev = record->next = nullptr;
    return following;
  }

  T* Remove(T* record) {
    T* following = Unlink(record);
    delete record;
    return following;
  }

  void FreeAll() {
    T* r = head;
    while (r) {
      T* n = r->next;
      delete r;
      r = n;
    }
    head = tail = nullptr;
  }
};

// The list of GameObjects, with its work record (the Player in the PlayerList).
// Removing or clearing records redirects every parent pointer that named them,
// in every GameObject list, to RemovedParent, a record that always reads state 0:
// a part whose parent is gone sees state 0 and never touches freed memory.
struct EntityList : LinkedList<GameObject> {
  GameObject workRecord{};

  EntityList();
  ~EntityList();
  EntityList(const EntityList&) = delete;
  EntityList& operator=(const EntityList&) = delete;

  void Init();
  GameObject* Remove(GameObject* record);
  void Clear();

  static void StepAnimation(GameObject* record, int period);
};

// Read by parts whose parent has been removed; its state is always 0.
extern GameObject RemovedParent;

using PopupEntityList = LinkedList<Popup>;
using SceneryEntityList = LinkedList<SceneryObject>;
using ReplayEntryEntityList = LinkedList<ReplayEntry>;

struct CutsceneActorList : LinkedList<CutsceneActor> {
  CutsceneActor workRecord{};
  void Clear();
  void Destroy();
};

// The player's shots: 88 slots of parallel arrays.
constexpr int ShotSlotCount = 88;
struct ShotTable {
  int32_t shotX[ShotSlotCount], shotY[ShotSlotCount];
  int32_t shotVelX[ShotSlotCount], shotVelY[ShotSlotCount];
  int32_t shotStartX[ShotSlotCount], shotStartY[ShotSlotCount];
  int32_t shotHalfWidth[ShotSlotCount], shotHalfHeight[ShotSlotCount];
  int32_t shotState[ShotSlotCount];
  int32_t shotAge[ShotSlotCount];
  int32_t shotDamage[ShotSlotCount];
  int32_t shotKind[ShotSlotCount];
  int32_t shotAngle[ShotSlotCount];
  int32_t shotAnimCounter[ShotSlotCount];
  int32_t shotFrame[ShotSlotCount], shotFrame2[ShotSlotCount];
  int32_t shotSpeed2[ShotSlotCount];
  int32_t shotSplashDone[ShotSlotCount];
  int32_t shotPlayerX[ShotSlotCount], shotPlayerY[ShotSlotCount];
  int32_t shotScale[ShotSlotCount];
  int32_t shotFireAngle[ShotSlotCount];
  int32_t shotSpeed[ShotSlotCount];
  int32_t shotExtra[ShotSlotCount];

  void Clear();  // every slot free and zero
  void ClearSlot(int slot);
  // shotAnimCounter + 1; past period both frames step and the counter restarts.
  void StepAnimation(int slot, int period);
};
