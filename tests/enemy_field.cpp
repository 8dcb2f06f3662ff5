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

namespace {

// Until the manager's dispatch lands: the behaviours of these tests and the
// walk steps they rely on (forced death, removal, cull, the robot count).
void RunBehaviour(EnemyManager& m, GameObject* e) {
  switch (e->kind) {
    case 1: Stage == 4 ? m.UpdateKind1Stage4(e) : m.UpdateKind1(e); break;
    case 2: Stage == 4 ? m.UpdateKind2Stage4(e) : m.UpdateKind2(e); break;
    case 10: Stage == 4 ? m.UpdateKind10Stage4(e) : m.UpdateKind10(e); break;
    case 11: Stage == 4 ? m.UpdateKind11Stage4(e) : m.UpdateKind11(e); break;
    case 20: if (Stage == 1) m.UpdateKind20Stage1(e); break;
    case 21:
      if (Stage == 1) m.UpdateKind21Stage1(e);
      if (Stage == 5) m.UpdateKind21Stage5(e);
      if (Stage == 6) m.UpdateKind21Stage6(e);
      break;
    case 22:
      if (Stage == 5) m.UpdateKind22Stage5(e);
      if (Stage == 6) m.UpdateKind22Stage6(e);
      break;
    case 23:
      if (Stage == 1) m.UpdateKind23Stage1(e);
      if (Stage == 5) m.UpdateKind23Stage5(e);
      if (Stage == 6) m.UpdateKind23Stage6(e);
      break;
    case 24:
      if (Stage == 1) m.UpdateKind24Stage1(e);
      if (Stage == 5) m.UpdateKind24Stage5(e);
      if (Stage == 6) m.UpdateKind24Stage6(e);
      break;
    case 25: if (Stage == 1) m.UpdateKind25Stage1(e); break;
    case 26: if (Stage == 1) m.UpdateKind26Stage1(e); break;
    case 27: if (Stage == 1) m.UpdateKind27Stage1(e); break;
    case 28: if (Stage == 1) m.UpdateKind28Stage1(e); break;
    default: break;
  }
}

void StandInWalk(EnemyManager& m) {
  int16_t robots = 0;
  GameObject* e = m.enemyList->head;
  while (e) {
    const int32_t kind = e->kind;
    RunBehaviour(m, e);
    if (kind == 1 || kind == 2 || ((kind == 21 || kind == 22) && (Stage == 5 || Stage == 6))) {
      ++robots;
    }
    if ((e->state == 1 || e->state == 2) && (BossStatus <= 0 || BossTimer == 0)) {
      e->state = 3;
      e->collidable = 0;
    }
    const bool remove = e->state == 0;
    int32_t margin = 120;
    if (Stage == 1 && kind == 25) margin = 320;
    if (Stage == 1 && kind == 28) margin = 240;
    const int32_t w = (PlayFieldHalfWidth + margin) * Px, h = (PlayFieldHalfHeight + margin) * Px;
    if (e->posX < -w || e->posX > w || e->posY < -h || e->posY > h) {
      e->state = 0;
      e->collidable = 0;
    }
    e = remove ? m.enemyList->Remove(e) : e->next;
  }
  RobotCount = robots;
}

}  // namespace

void EnemyField::Frame() {
  StandInWalk(manager);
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
