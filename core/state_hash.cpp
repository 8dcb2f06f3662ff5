#include "core/state_hash.h"

#include <iterator>
#include <type_traits>
#include <unordered_map>

#include "core/globals.h"
#include "core/random.h"
#include "core/replay.h"
#include "core/records.h"

namespace {

// FNV-1a, 64 bits: simple, stable across builds and machines.
struct Hasher {
  uint64_t h = 14695981039346656037ull;

  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 1099511628211ull;
    }
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  template <class T, size_t N>
  void Ints(const T (&a)[N]) {
    for (const T& v : a) Int(v);
  }
};

// The lists in a fixed order; a parent is hashed as where it stands (list
// and index), never as an address, which differs from run to run.
EntityList* const Lists[] = {&PlayerList, &BigEnemyList, &StageObjectList, &EnemyList,
                             &EnemyBulletList, &DebrisList, &ItemList, &FlashList};

using Places = std::unordered_map<const GameObject*, int64_t>;

int64_t PlaceOf(const Places& places, const GameObject* p) {
  if (p == nullptr) return -1;
  if (p == &RemovedParent) return -2;
  const auto it = places.find(p);
  return it == places.end() ? -3 : it->second;
}

// Field by field: the record has padding, and its links are addresses. A new
// field must be added here (the size check below says so).
static_assert(sizeof(void*) != 8 || sizeof(GameObject) == 320,
              "GameObject changed: hash its new fields in HashObject");

void HashObject(Hasher& h, const Places& places, const GameObject& r) {
  h.Int(PlaceOf(places, r.parent));
  h.Int(r.posX);
  h.Int(r.posY);
  h.Int(r.anchorX);
  h.Int(r.anchorY);
  h.Int(r.velX);
  h.Int(r.velY);
  h.Ints(r.hitHalfWidth);
  h.Ints(r.hitHalfHeight);
  h.Ints(r.hitOffsetX);
  h.Ints(r.hitOffsetY);
  h.Int(r.scalePercent);
  h.Int(r.state);
  h.Int(r.collidable);
  h.Int(r.age);
  h.Int(r.fireTimer);
  h.Int(r.hitPoints);
  h.Int(r.maxHitPoints);
  h.Int(r.itemDrop);
  h.Int(r.scoreValue);
  h.Int(r.kind);
  h.Int(r.angle);
  h.Int(r.heading);
  h.Int(r.animCounter);
  h.Int(r.animFrame);
  h.Int(r.stepCount);
  h.Int(r.scoreMultiplier);
  h.Int(r.speed);
  h.Int(r.spawnDelay);
  h.Int(r.work0);
  h.Int(r.work1);
  h.Int(r.work2);
  h.Int(r.work3);
  h.Int(r.work4);
  h.Int(r.work5);
  h.Int(r.work6);
  h.Ints(r.partTable);
  h.Int(r.partSlot);
  h.Ints(r.subSpriteKind);
  h.Ints(r.subSpriteFrame);
  h.Ints(r.subSpriteAngle);
  h.Ints(r.subSpriteOffsetX);
  h.Ints(r.subSpriteOffsetY);
}

static_assert(std::has_unique_object_representations_v<ShotTable>,
              "the shot table is hashed as bytes: it must have no padding");

}  // namespace

// CurrentInput is left out: in playback the frame loop overwrites it with
// the live keys after every frame, so a recording and its playback would differ.
uint64_t HashGameState() {
  Hasher h;
  h.Int(Score);
  h.Int(ExtendProgress);
  h.Int(ExtendsLeft);
  h.Int(Player.hitPoints);  // lives
  h.Int(Power);
  h.Int(Shield);
  h.Int(GameRank);
  h.Int(RandomState());
  h.Int(Stage);
  h.Int(StageFrame);
  h.Int(TimelineTick);
  h.Int(ScrollDistance);
  h.Int(BossStatus);
  h.Int(BossTimer);
  h.Int(StageEndCounter);
  h.Int(BulletCancelTimer);
  h.Int(InvulnerableTimer);
  h.Int(DeathTimer);
  h.Int(MidBossActive);
  h.Int(MidBossSeen);
  h.Int(MidBossOver);
  h.Int(RobotCount);
  h.Int(MidBossCount);
  h.Int(BigObjectCount);
  h.Int(SceneryState);
  h.Ints(GroundFirePoint);
  h.Ints(BandTimers);
  h.Int(ScrollSpeed);
  h.Int(HazardCircle.centreX);
  h.Int(HazardCircle.centreY);
  h.Int(HazardCircle.radius);
  h.Int(FinalBossDrift);
  h.Int(HitCount);
  h.Int(HitFlash);
  h.Int(FireHold);
  h.Ints(ShotCooldowns);
  h.Int(ChargeLock);
  h.Int(ReplayPosition);

  Places places;
  for (int64_t l = 0; l < static_cast<int64_t>(std::size(Lists)); ++l) {
    int64_t i = 0;
    for (const GameObject* r = Lists[l]->head; r; r = r->next) places[r] = (l << 32) | i++;
    places[&Lists[l]->workRecord] = (l << 32) | 0xFFFFFFFF;
  }
  for (const EntityList* list : Lists) {
    HashObject(h, places, list->workRecord);
    int64_t count = 0;
    for (const GameObject* r = list->head; r; r = r->next, ++count) HashObject(h, places, *r);
    h.Int(count);
  }
  int64_t popups = 0;
  for (const Popup* p = PopupList.head; p; p = p->next, ++popups) {
    h.Int(p->posX);
    h.Int(p->posY);
    h.Int(p->age);
    h.Int(p->kind);
  }
  h.Int(popups);
  for (const SceneryEntityList& list : SceneryList) {
    int64_t count = 0;
    for (const SceneryObject* o = list.head; o; o = o->next, ++count) {
      h.Int(o->sceneryState);
      h.Int(o->posX);
      h.Int(o->posY);
      h.Int(o->work0);
      h.Int(o->blend);
      h.Int(o->drawAngle);
      h.Int(o->drawOffsetX);
      h.Int(o->drawOffsetY);
      h.Int(o->animTimer);
      h.Int(o->picture);
    }
    h.Int(count);
  }
  h.Bytes(&GlobalShotTable, sizeof GlobalShotTable);
  return h.h;
}
