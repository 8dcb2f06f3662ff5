/*
 * Builds a play field on the global object lists and drives it frame by frame, so that tests can
 * spawn enemies in pixels and read back what the lists hold. SetUp resets the field before it
 * hands the lists to the manager. The read-back methods walk a list from its head and change
 * nothing in it.
 */
#include "enemy_field.h"

#include "core/loops.h"
#include "tests/test_support.h"

namespace enemytest {

void EnemyField::SetUp() {
  testsupport::ResetPlayField();
  manager.Init(&EnemyList, &BigEnemyList, &EnemyBulletList, &FlashList, &DebrisList, &Player,
               &ItemList, &PopupList);
}

void EnemyField::TearDown() { EmptyPlayLists(true); }

void EnemyField::Frame() {
  manager.Update();
  StageFrame += 1;
}

// The predicate is checked before a frame is run and once more after the last, so limit 5 means at
// most five frames and six checks.
bool EnemyField::RunUntil(const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

GameObject* EnemyField::Spawn(int32_t kind, int32_t xPx, int32_t yPx, int32_t param) {
  return SpawnEnemy(kind, &EnemyList, xPx * Px, yPx * Px, param);
}

// Compares addresses only and does not read through e, so e may have left the list already.
bool EnemyField::InList(const GameObject* e) const {
  for (GameObject* r = EnemyList.head; r; r = r->next) {
    if (r == e) return true;
  }
  return false;
}

int EnemyField::CountKind(int32_t kind) const {
  int n = 0;
  for (GameObject* r = EnemyList.head; r; r = r->next) n += r->kind == kind;
  return n;
}

int EnemyField::BulletCount() const { return static_cast<int>(Bullets().size()); }

std::vector<GameObject*> EnemyField::Bullets() const {
  std::vector<GameObject*> out;
  for (GameObject* r = EnemyBulletList.head; r; r = r->next) out.push_back(r);
  return out;
}

int EnemyField::DebrisCount() const {
  int n = 0;
  for (GameObject* r = DebrisList.head; r; r = r->next) ++n;
  return n;
}

std::vector<GameObject*> EnemyField::DebrisOfKind(int32_t kind) const {
  std::vector<GameObject*> out;
  for (GameObject* r = DebrisList.head; r; r = r->next) {
    if (r->kind == kind) out.push_back(r);
  }
  return out;
}

}  // namespace enemytest
