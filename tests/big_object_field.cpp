/*
 * Fixture steps for big-object tests: set-up resets the field and hands the shared global lists to
 * the boss manager, tests spawn into BigEnemyList and step frames, and tear-down empties the
 * lists.
 */
#include "tests/big_object_field.h"

#include "core/angles.h"
#include "core/globals.h"
#include "core/loops.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "tests/test_support.h"

namespace bigtest {

void BigObjectField::SetUp() {
  testsupport::ResetPlayField();
  MainBossManager.Init(&BigEnemyList, &StageObjectList, &EnemyList, &EnemyBulletList,
                       &FlashList, &DebrisList, &Player, &ItemList, &PopupList);
}

void BigObjectField::TearDown() { EmptyPlayLists(true); }

void BigObjectField::Frame() {
  MainBossManager.Update(0);
  StageFrame += 1;
}

// The check comes before each frame, so a condition that already holds runs none; with limit 3 it
// is asked up to four times around three frames.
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

// Compares addresses without reading through r, so it can be asked about an object that has
// already left the list.
bool BigObjectField::InList(const EntityList& list, const GameObject* r) {
  for (const GameObject* o = list.head; o; o = o->next) {
    if (o == r) return true;
  }
  return false;
}

int BigObjectField::CountKind(const EntityList& list, int32_t kind) {
  return static_cast<int>(OfKind(list, kind).size());
}

// The pointers come in list order and still belong to the list; a later frame may remove their
// objects.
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

void BigObjectField::ShootDown(GameObject* r) {
  r->hitPoints = -1;
  DestroyBigObject(&Player, &ItemList, r, &PopupList);
}

}  // namespace bigtest
