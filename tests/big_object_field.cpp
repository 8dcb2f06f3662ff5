#include "tests/big_object_field.h"

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"

namespace bigtest {

void BigObjectField::SetUp() {
  BuildTrigTables();
  SeedRandom(1);
  BigEnemyList.Clear();
  StageObjectList.Clear();
  EnemyList.Clear();
  EnemyBulletList.Clear();
  DebrisList.Clear();
  ItemList.Clear();
  FlashList.Clear();
  PopupList.FreeAll();
  Stage = 1;
  Difficulty = 1;
  GameRank = 0;
  Score = 0;
  StageFrame = 150;
  BossStatus = 10;
  BossTimer = 5000;
  BossMusicCue = 0;
  TimelineTick = 0;
  MidBossOver = 0;
  MidBossActive = 0;
  MidBossSeen = 0;
  MidBossCount = 0;
  BigObjectCount = 0;
  BulletCancelTimer = 0;
  ScrollSpeed = 512;
  for (int32_t& t : BandTimers) t = 0;
  DeathTimer = 0;
  InvulnerableTimer = 0;
  PlayFieldHalfWidth = 320;
  PlayFieldHalfHeight = 224;
  ResetGameObject(&Player);
  Player.posX = -240 * Px;
  Player.posY = 0;
  Player.hitPoints = 3;
  Player.hitHalfWidth[0] = 6;
  Player.hitHalfHeight[0] = 6;
  MainBossManager.Init(&BigEnemyList, &StageObjectList, &EnemyList, &EnemyBulletList,
                       &FlashList, &DebrisList, &Player, &ItemList, &PopupList);
}

void BigObjectField::TearDown() {
  BigEnemyList.Clear();
  EnemyList.Clear();
  EnemyBulletList.Clear();
  DebrisList.Clear();
  ItemList.Clear();
  FlashList.Clear();
  PopupList.FreeAll();
}

void BigObjectField::Frame() {
  MainBossManager.Update(0);
  StageFrame += 1;
}

bool BigObjectField::RunUntil(const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

GameObject* BigObjectField::Spawn(int32_t kind, int32_t xPx, int32_t yPx, int32_t param) {
  return SpawnBigObject(kind, &BigEnemyList, xPx * Px, yPx * Px, param);
}

bool BigObjectField::InList(const EntityList& list, const GameObject* r) {
  for (const GameObject* o = list.head; o; o = o->next) {
    if (o == r) return true;
  }
  return false;
}

int BigObjectField::CountKind(const EntityList& list, int32_t kind) {
  return static_cast<int>(OfKind(list, kind).size());
}

std::vector<GameObject*> BigObjectField::OfKind(const EntityList& list, int32_t kind) {
  std::vector<GameObject*> out;
  for (GameObject* o = list.head; o; o = o->next) {
    if (o->kind == kind) out.push_back(o);
  }
  return out;
}

int BigObjectField::Count(const EntityList& list) {
  int n = 0;
  for (const GameObject* o = list.head; o; o = o->next) ++n;
  return n;
}

int BigObjectField::DrawsBetween(uint32_t before, uint32_t after) {
  const uint32_t saved = RandomState();
  SetRandomState(before);
  int n = 0;
  while (RandomState() != after && n < 100000) {
    Random();
    ++n;
  }
  SetRandomState(saved);
  return n;
}

void BigObjectField::ShootDown(GameObject* r) {
  r->hitPoints = -1;
  DestroyBigObject(&Player, &ItemList, r, &PopupList);
}

}  // namespace bigtest
