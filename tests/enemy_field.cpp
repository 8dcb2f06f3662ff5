#include "enemy_field.h"

namespace enemytest {

void EnemyField::SetUp() {
  BuildTrigTables();
  SeedRandom(1);
  EnemyList.Clear();
  EnemyBulletList.Clear();
  DebrisList.Clear();
  BigEnemyList.Clear();
  PopupList.FreeAll();
  Stage = 1;
  Difficulty = 1;
  GameRank = 0;
  StageFrame = 150;
  BossStatus = 10;
  BossTimer = 5000;
  BossMusicCue = 0;
  TimelineTick = 0;
  RobotCount = 0;
  MidBossCount = 0;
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
  manager.Init(&EnemyList, &BigEnemyList, &EnemyBulletList, &FlashList, &DebrisList, &Player,
               &ItemList, &PopupList);
}

void EnemyField::TearDown() {
  EnemyList.Clear();
  EnemyBulletList.Clear();
  DebrisList.Clear();
  PopupList.FreeAll();
}

void EnemyField::Frame() {
  manager.Update();
  StageFrame += 1;
}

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

int EnemyField::DrawsBetween(uint32_t before, uint32_t after) {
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

}  // namespace enemytest
