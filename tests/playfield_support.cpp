/*
 * Brings the shared game globals to the state a stage starts in, puts targets into the lists, and
 * drives the player through the replay buffer. EnterStage has to come first: it sets GameMode to
 * 1, which makes UpdatePlayer read the byte that UpdatePlayerWith has just stored. SkipIntro then
 * makes that input count from the next update on.
 */
#include "tests/playfield_support.h"

#include "core/angles.h"
#include "core/globals.h"
#include "core/loops.h"
#include "core/managers.h"
#include "core/replay.h"
#include "playfield/player.h"
#include "playfield/weapons.h"

namespace playfield {

void EnterStage(int stage, int32_t parallaxDivisor) {
  BuildTrigTables();
  GlobalShotManager.Init(&BigEnemyList, &StageObjectList, &EnemyList, &EnemyBulletList,
                         &FlashList, &DebrisList, &Player, &GlobalShotTable, &ItemList,
                         &PopupList);
  WeaponChoice = {0, 0, 0, 0};
  GameMode = 2;  // the set-up neither records nor plays back the weapon bytes
  SetUpGame();
  GameMode = 1;
  Stage = stage;
  LeaveStage = 0;  // as every stage starts
  EmptyPlayLists(true);
  PlayFieldHalfWidth = 320;
  PlayFieldHalfHeight = 224;
  StageFrame = 0;
  ScrollSpeed = 512;
  SpawnClockSpeed = 512;
  BossStatus = 10;
  BossTimer = 5000;
  ParallaxDivisor = parallaxDivisor;
  Player.posX = -240 * Px;
  Player.posY = 0;
  Player.angle = 1024;
  Player.heading = 129;
  ChargeLock = 0;
  ChargeButtonLatch = 0;
  LaserBurstStep = 0;
  LaserBurstKind = 20;
  MoveSpeedFactor = 100;
}

GameObject* AddTarget(EntityList* list, int32_t xPx, int32_t yPx, int32_t hitPoints,
                      int32_t radiusPx) {
  auto* o = new GameObject{};
  ResetGameObject(o);
  o->posX = xPx * Px;
  o->posY = yPx * Px;
  o->state = 2;
  o->collidable = 1;
  o->scalePercent = 100;
  o->hitPoints = hitPoints;
  o->maxHitPoints = hitPoints;
  o->hitHalfWidth[0] = radiusPx;
  o->hitHalfHeight[0] = radiusPx;
  o->scoreValue = 100;
  o->angle = 512;
  list->Append(o);
  return o;
}

void UpdatePlayerWith(int32_t flags) {
  // Playback advances ReplayPosition before it reads, so the flags go one place ahead. During the
  // intro the position stands still and each call overwrites the same byte. Outside the buffer
  // nothing is stored.
  const int32_t next = ReplayPosition + 1;
  if (next >= 0 && next < ReplayBufferSize) ReplayBuffer[next] = static_cast<uint8_t>(flags);
  UpdatePlayer();
}

// The update counts StageFrame up first, so the next one is number 150.
void SkipIntro() { StageFrame = 149; }

int CountRecords(const EntityList& list) {
  int n = 0;
  for (const GameObject* o = list.head; o; o = o->next) ++n;
  return n;
}

int CountKind(const EntityList& list, int32_t kind) {
  int n = 0;
  for (const GameObject* o = list.head; o; o = o->next) n += (o->kind == kind);
  return n;
}

}  // namespace playfield
