#include "core/spawn.h"

#include <cstring>

#include "core/angles.h"
#include "core/globals.h"
#include "core/hit_tests.h"
#include "core/random.h"

// Every random draw below sits in its own statement: the order of draws is
// part of the replay format.

namespace {

GameObject* NewGameObject() {
  auto* record = new GameObject;
  ResetGameObject(record);
  return record;
}

// Once the boss is beaten nothing new may enter the field.
bool RefuseBigObject(int32_t kind) { return kind == 0 || BossStatus <= 0; }

// The 640 x 448 play field, its edges counted as on screen.
bool OffScreen(int32_t x, int32_t y) {
  const int32_t sx = ToScreenX(x), sy = ToScreenY(y);
  return sx < 0 || sx > 640 * 1024 || sy < 0 || sy > 448 * 1024;
}

// Bullet speed grows with GameRank in steps of 20 and with the difficulty.
int32_t ScaleBulletSpeed(int32_t speed) {
  static const int32_t RankDivisor[11] = {90, 90, 88, 86, 84, 82, 80, 78, 76, 74, 72};
  static const int32_t DifficultyDivisor[4] = {22, 18, 17, 16};
  int32_t step = GameRank / 20 + 1;
  if (step > 10) step = 10;
  if (step < 1) step = 1;
  const int32_t s1 = speed * 90 / RankDivisor[step];
  return s1 * 32 / DifficultyDivisor[Difficulty];
}

// Aimed bullets never appear far left or right on top of the player; no
// bullet appears off screen.
bool RefuseBullet(const GameObject* player, int32_t x, int32_t y, int32_t aimed) {
  if (aimed == 1) {
    if (x < -80 * 1024) return true;
    if (CircleHitTest(x / 1024, y / 1024, player->posX / 1024, player->posY / 1024, 32)) {
      return true;
    }
  }
  return OffScreen(x, y);
}

int32_t MuzzleFlashFrames(int32_t kind) { return (kind == 6 || kind == 8) ? 6 : 3; }

// The fields every enemy bullet starts with; speed is already scaled.
GameObject* NewBullet(int32_t x, int32_t y, int32_t scaledSpeed, int32_t speedArg, int32_t angle,
                      int32_t kind) {
  GameObject* b = NewGameObject();
  b->state = 1;
  b->angle = angle;
  b->heading = angle;
  b->speed = scaledSpeed;
  b->posX = x;
  b->posY = y;
  b->velX = CosTable[angle] * scaledSpeed / 100;
  b->velY = SinTable[angle] * scaledSpeed / 100;
  b->hitHalfWidth[0] = 2;  // the behaviour sets the real box
  b->hitHalfHeight[0] = 2;
  b->kind = kind;
  b->spawnDelay = 0;
  b->animCounter = 0;
  b->animFrame = 1;
  b->age = 0;
  b->work3 = speedArg;
  b->parent = nullptr;
  return b;
}

// A new record in state 1 of a kind at a position, facing the spawn's angle.
GameObject* NewSpawn(int32_t kind, int32_t x, int32_t y, int32_t angle) {
  GameObject* o = NewGameObject();
  o->state = 1;
  o->kind = kind;
  o->posX = x;
  o->posY = y;
  o->angle = angle;
  return o;
}

}  // namespace

GameObject* SpawnBigObject(int32_t kind, EntityList* list, int32_t x, int32_t y, int32_t angle) {
  if (RefuseBigObject(kind)) return nullptr;
  return list->Append(NewSpawn(kind, x, y, angle));
}

GameObject* SpawnBigObjectWithAge(int32_t kind, EntityList* list, int32_t x, int32_t y,
                                  int32_t angle, int32_t age) {
  GameObject* o = SpawnBigObject(kind, list, x, y, angle);
  if (o) o->age = age;
  return o;
}

GameObject* SpawnPart(int32_t kind, EntityList* list, int32_t dx, int32_t dy, int32_t angle,
                      GameObject* parent, int32_t slot) {
  if (RefuseBigObject(kind)) return nullptr;
  GameObject* o = NewGameObject();
  o->state = 1;
  o->kind = kind;
  o->anchorX = dx * 1024;
  o->anchorY = dy * 1024;
  o->posX = parent->posX + o->anchorX;
  o->posY = parent->posY + o->anchorY;
  o->angle = angle;
  o->heading = angle;
  o->parent = parent;
  o->partSlot = static_cast<int16_t>(slot);
  return list->Append(o);
}

// The smoke puff of the player's homing missile (kind 9) still appears after
// the boss is beaten.
GameObject* SpawnEnemy(int32_t kind, EntityList* list, int32_t x, int32_t y, int32_t angle) {
  if (kind == 0) return nullptr;
  if (BossStatus <= 0 && kind != 9) return nullptr;
  return list->Append(NewSpawn(kind, x, y, angle));
}

GameObject* SpawnEnemyWithHp(int32_t kind, EntityList* list, int32_t x, int32_t y,
                             int32_t angle, int32_t hp) {
  if (RefuseBigObject(kind)) return nullptr;
  GameObject* o = NewSpawn(kind, x, y, angle);
  o->hitPoints = hp;
  return list->Append(o);
}

GameObject* SpawnBullet(GameObject* player, EntityList* list, int32_t x, int32_t y,
                        int32_t speed, int32_t angle, int32_t kind, int32_t delayCode,
                        int32_t aimed) {
  angle = WrapAngle(angle);
  const int32_t scaled = ScaleBulletSpeed(speed);
  if (RefuseBullet(player, x, y, aimed)) return nullptr;
  GameObject* b = NewBullet(x, y, scaled, speed, angle, kind);
  if (delayCode == 0) {
    b->work0 = 0;
    b->anchorX = x;
    b->anchorY = y;
    b->itemDrop = MuzzleFlashFrames(kind);
  } else if (delayCode >= 1000 && delayCode <= 9999) {
    b->work0 = delayCode - 1000;
    b->anchorX = x;
    b->anchorY = y;
    b->itemDrop = MuzzleFlashFrames(kind);
    b->subSpriteOffsetX[2] = 1;  // marks the carried value
  } else if (delayCode >= 10000) {
    b->work0 = delayCode - 10000;
    b->anchorX = 0;
    b->anchorY = 0;
    b->itemDrop = 0;
  } else {
    b->work0 = 0;
    b->anchorX = 0;
    b->anchorY = 0;
    b->itemDrop = 0;
  }
  return list->Append(b);
}

// A bullet that moves with its parent; the refusals look at the offset as if
// it were a position.
GameObject* SpawnAttachedBullet(GameObject* player, EntityList* list, int32_t dx, int32_t dy,
                                int32_t speed, int32_t angle, int32_t kind, int32_t noFlash,
                                int32_t aimed, GameObject* parent) {
  angle = WrapAngle(angle);
  const int32_t scaled = ScaleBulletSpeed(speed);
  if (RefuseBullet(player, dx, dy, aimed)) return nullptr;
  const int32_t x = parent->posX + dx;
  const int32_t y = parent->posY + dy;
  GameObject* b = NewBullet(x, y, scaled, speed, angle, kind);
  b->work4 = dx;
  b->work5 = dy;
  b->itemDrop = noFlash != 0 ? 0 : MuzzleFlashFrames(kind);
  b->work0 = 0;
  b->anchorX = x;
  b->anchorY = y;
  b->parent = parent;
  return list->Append(b);
}

GameObject* SpawnFlash(EntityList* list, int32_t x, int32_t y, int32_t speed, int32_t angle,
                       int32_t kind, int32_t delay) {
  if (OffScreen(x, y)) return nullptr;
  GameObject* f = NewGameObject();
  f->state = 1;
  f->angle = WrapAngle(angle);
  f->speed = speed;
  f->posX = x;
  f->posY = y;
  f->velX = CosTable[f->angle] * speed;
  f->velY = SinTable[f->angle] * speed;
  f->hitHalfWidth[0] = 2;
  f->hitHalfHeight[0] = 2;
  f->kind = kind;
  f->spawnDelay = delay;
  return list->Append(f);
}

// A centre record and (count + 1) / 2 pieces flying out; 3 draws per piece,
// in the order delay, angle, speed.
void SpawnExplosion(EntityList* list, int32_t x, int32_t y, int32_t debrisSpeed,
                    int32_t centreSpeed, int32_t debrisKind, int32_t centreKind, int32_t count) {
  GameObject* centre = NewGameObject();
  centre->state = 1;
  centre->posX = x;
  centre->posY = y;
  centre->kind = centreKind;
  centre->angle = 512;
  centre->speed = centreSpeed;
  centre->velX = CosTable[512] * centreSpeed;
  centre->velY = SinTable[512] * centreSpeed;
  centre->spawnDelay = 0;
  list->Append(centre);

  for (int32_t i = 0; i < count; i += 2) {
    GameObject* piece = NewGameObject();
    piece->state = 1;
    piece->posX = x;
    piece->posY = y;
    const int32_t delayDraw = Random();
    piece->spawnDelay = delayDraw % 4;
    piece->kind = debrisKind;
    const int32_t angleDraw = Random();
    piece->angle = angleDraw % 1024;
    const int32_t speedDraw = Random();
    piece->speed = debrisSpeed + speedDraw % 6;
    piece->velX = CosTable[piece->angle] * piece->speed;
    piece->velY = SinTable[piece->angle] * piece->speed;
    list->Append(piece);
  }
}

// Four sparks; the first charge weapon (shot kind 9) adds a second piece to
// each while the target still stands. 8 draws, or 16.
void SpawnHitSparks(EntityList* list, int32_t x, int32_t y, int32_t shotKind, int32_t targetHp) {
  for (int n = 0; n < 4; ++n) {
    GameObject* spark = NewGameObject();
    spark->state = 1;
    spark->posX = x;
    spark->posY = y;
    spark->kind = 3;
    const int32_t angleDraw = Random();
    spark->angle = angleDraw % 600 + 300;
    const int32_t speedDraw = Random();
    spark->speed = speedDraw % 32 + 4;
    spark->velX = CosTable[spark->angle] * spark->speed;
    spark->velY = SinTable[spark->angle] * spark->speed;
    spark->spawnDelay = 0;
    list->Append(spark);

    if (shotKind == 9 && targetHp >= 0) {
      GameObject* piece = NewGameObject();
      piece->state = 1;
      piece->posX = x;
      piece->posY = y;
      piece->kind = 8;
      const int32_t pieceAngleDraw = Random();
      piece->angle = WrapAngle(pieceAngleDraw % 128 - 64);
      const int32_t pieceSpeedDraw = Random();
      piece->speed = pieceSpeedDraw % 48 + 32;
      piece->velX = CosTable[piece->angle] * piece->speed;
      piece->velY = SinTable[piece->angle] * piece->speed;
      list->Append(piece);
    }
  }
}

// The velocity is replaced at the item's first update.
GameObject* SpawnItem(EntityList* list, int32_t x, int32_t y, int32_t type) {
  GameObject* item = NewGameObject();
  item->state = 1;
  item->animFrame = type;
  item->speed = -20;
  item->heading = 512;
  item->posX = x;
  item->posY = y;
  item->velX = 64;
  item->velY = -256;
  const int32_t half = type == 0 ? 9 : 16;
  item->hitHalfWidth[0] = half;
  item->hitHalfHeight[0] = half;
  return list->Append(item);
}

// The popup is drawn from its top-left corner; clamping keeps the picture on
// the play field (when the field is narrower, the upper bound wins).
Popup* SpawnPopup(PopupEntityList* list, int32_t x, int32_t y, int32_t kind, int32_t halfW,
                  int32_t halfH) {
  auto* popup = new Popup;
  ResetPopup(popup);
  popup->kind = kind;
  popup->posX = x - halfW * 1024;
  popup->posY = y - halfH * 1024;
  const int32_t w = PlayFieldHalfWidth, h = PlayFieldHalfHeight;
  if (popup->posX < -w * 1024) popup->posX = -w * 1024;
  if (popup->posX > (w - 2 * halfW) * 1024) popup->posX = (w - 2 * halfW) * 1024;
  if (popup->posY < -h * 1024) popup->posY = -h * 1024;
  if (popup->posY > (h - 2 * halfH) * 1024) popup->posY = (h - 2 * halfH) * 1024;
  return list->Append(popup);
}

// Names come from the replay folder listing: a longer name is cut to the
// record's buffer rather than written past it.
ReplayEntry* AddReplayEntry(ReplayEntryEntityList* list, const char* name, int32_t index) {
  auto* entry = new ReplayEntry;
  ResetReplayEntry(entry);
  std::strncpy(entry->fileName, name, sizeof entry->fileName - 1);
  entry->fileName[sizeof entry->fileName - 1] = '\0';
  entry->index = index;
  return list->Append(entry);
}

SceneryObject* SpawnScenery(SceneryEntityList* list, int32_t x, int32_t y, int32_t picture) {
  auto* scenery = new SceneryObject;
  ResetSceneryObject(scenery);
  scenery->posX = x;
  scenery->posY = y;
  scenery->animTimer = 1;
  scenery->picture = picture;
  return list->Append(scenery);
}

CutsceneActor* SpawnCutsceneActor(CutsceneActorList* list, int32_t x, int32_t y, int32_t param,
                                  int32_t kind) {
  auto* actor = new CutsceneActor;
  ResetCutsceneActor(actor);
  actor->posX = x;
  actor->posY = y;
  actor->angle = param;
  actor->kind = kind;
  actor->state = 1;
  return list->Append(actor);
}
