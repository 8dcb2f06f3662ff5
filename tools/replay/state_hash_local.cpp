/*
 * Folds the state of play into one 64-bit number, so that two runs can be compared by a single
 * value. HashState feeds a Hasher with the global counters, the object lists, the popups and the
 * shot table, in that order. The order of the values is part of the result, so adding, dropping or
 * moving one changes the hashes.
 */
#include "tools/replay/state_hash_local.h"

#include <iterator>
#include <unordered_map>

#include "core/globals.h"
#include "core/random.h"
#include "core/records.h"

namespace replaycheck {
namespace {

// FNV-1a over 64-bit little-endian values: the same on every build.
struct Hasher {
  uint64_t h = 14695981039346656037ull;
  void Value(int64_t v) {
    auto u = static_cast<uint64_t>(v);
    // Takes the low byte first by shifting, so the machine's byte order has no effect. Values are
    // widened to 64 bits, so -1 feeds eight 0xFF bytes.
    for (int i = 0; i < 8; ++i, u >>= 8) {
      h ^= u & 0xFF;
      h *= 1099511628211ull;
    }
  }
  template <class T, size_t N>
  void Values(const T (&a)[N]) {
    for (const T& v : a) Value(v);
  }
};

// A list's position here becomes the upper half of its objects' places, so reordering changes the
// hash.
EntityList* const Lists[] = {&PlayerList, &BigEnemyList, &StageObjectList, &EnemyList,
                             &EnemyBulletList, &DebrisList, &ItemList, &FlashList};

// Parents are hashed as where they stand (list, index), never as addresses.
using Places = std::unordered_map<const GameObject*, int64_t>;

// The negative codes cannot clash with real places, which are zero or more. A pointer found in no
// list gives -3; it is compared by address and not followed.
int64_t PlaceOf(const Places& places, const GameObject* p) {
  if (!p) return -1;
  if (p == &RemovedParent) return -2;
  const auto it = places.find(p);
  return it == places.end() ? -3 : it->second;
}

void HashObject(Hasher& h, const Places& places, const GameObject& r) {
  h.Value(PlaceOf(places, r.parent));
  for (int32_t v : {r.posX, r.posY, r.anchorX, r.anchorY, r.velX, r.velY}) h.Value(v);
  h.Values(r.hitHalfWidth);
  h.Values(r.hitHalfHeight);
  h.Values(r.hitOffsetX);
  h.Values(r.hitOffsetY);
  for (int32_t v : {r.scalePercent, r.state, r.collidable, r.age, r.fireTimer, r.hitPoints,
                    r.maxHitPoints, r.itemDrop, r.scoreValue, r.kind, r.angle, r.heading,
                    r.animCounter, r.animFrame, r.stepCount, r.scoreMultiplier, r.speed,
                    r.spawnDelay, r.work0, r.work1, r.work2, r.work3, r.work4, r.work5, r.work6})
    h.Value(v);
  h.Values(r.partTable);
  h.Value(r.partSlot);
  h.Values(r.subSpriteKind);
  h.Values(r.subSpriteFrame);
  h.Values(r.subSpriteAngle);
  h.Values(r.subSpriteOffsetX);
  h.Values(r.subSpriteOffsetY);
}

}  // namespace

uint64_t HashState() {
  Hasher h;
  for (int64_t v : {int64_t{Score}, int64_t{ExtendProgress}, int64_t{ExtendsLeft},
                    int64_t{Player.hitPoints}, int64_t{Power}, int64_t{Shield}, int64_t{GameRank},
                    int64_t{RandomState()}, int64_t{StageFrame}, int64_t{TimelineTick},
                    int64_t{ScrollDistance}, int64_t{BossStatus}, int64_t{BossTimer},
                    int64_t{StageEndCounter}, int64_t{InvulnerableTimer}, int64_t{DeathTimer}})
    h.Value(v);

  // All places are noted before any object is hashed, because a parent may stand in a later list.
  // Index 3 of list 2 becomes 0x200000003; the work record takes index 0xFFFFFFFF to stay apart
  // from the linked objects.
  Places places;
  for (int64_t l = 0; l < static_cast<int64_t>(std::size(Lists)); ++l) {
    int64_t i = 0;
    places[&Lists[l]->workRecord] = l << 32 | 0xFFFFFFFF;
    for (const GameObject* r = Lists[l]->head; r; r = r->next) places[r] = l << 32 | i++;
  }
  for (const EntityList* list : Lists) {
    HashObject(h, places, list->workRecord);
    int64_t n = 0;
    for (const GameObject* r = list->head; r; r = r->next, ++n) HashObject(h, places, *r);
    // The length goes in as well, so an empty list still leaves its mark.
    h.Value(n);
  }
  int64_t popups = 0;
  for (const Popup* p = PopupList.head; p; p = p->next, ++popups)
    for (int32_t v : {p->posX, p->posY, p->age, p->kind}) h.Value(v);
  h.Value(popups);

  const ShotTable& s = GlobalShotTable;
  // Whole columns are hashed, whether or not a slot is in use, so values left in an idle slot
  // count too. The braced list needs every column to have the same array type; one of another type
  // needs its own Values call.
  for (const auto* column :
       {&s.shotX, &s.shotY, &s.shotVelX, &s.shotVelY, &s.shotStartX, &s.shotStartY,
        &s.shotHalfWidth, &s.shotHalfHeight, &s.shotState, &s.shotAge, &s.shotDamage,
        &s.shotKind, &s.shotAngle, &s.shotAnimCounter, &s.shotFrame, &s.shotFrame2,
        &s.shotSpeed2, &s.shotSplashDone, &s.shotPlayerX, &s.shotPlayerY, &s.shotScale,
        &s.shotFireAngle, &s.shotSpeed, &s.shotExtra})
    h.Values(*column);
  return h.h;
}

}  // namespace replaycheck
