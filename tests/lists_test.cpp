#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/globals.h"
#include "core/records.h"

namespace {

GameObject* NewObject(int kind) {
  auto* o = new GameObject;
  ResetGameObject(o);
  o->kind = kind;
  o->state = 2;
  return o;
}

std::vector<int> Kinds(const EntityList& list) {
  std::vector<int> kinds;
  for (GameObject* r = list.head; r; r = r->next) kinds.push_back(r->kind);
  return kinds;
}

}  // namespace

TEST(EntityList, AppendAndRemoveKeepLinksConsistent) {
  EntityList list;
  GameObject* a = list.Append(NewObject(1));
  EXPECT_EQ(list.head, a);
  EXPECT_EQ(list.tail, a);
  EXPECT_EQ(a->prev, nullptr);
  EXPECT_EQ(a->next, nullptr);

  GameObject* b = list.Append(NewObject(2));
  GameObject* c = list.Append(NewObject(3));
  EXPECT_EQ(Kinds(list), (std::vector<int>{1, 2, 3}));

  // Removing the head returns the second record, now the head.
  EXPECT_EQ(list.Remove(a), b);
  EXPECT_EQ(list.head, b);
  EXPECT_EQ(b->prev, nullptr);

  // Removing the tail returns null and makes the previous record the tail.
  EXPECT_EQ(list.Remove(c), nullptr);
  EXPECT_EQ(list.tail, b);
  EXPECT_EQ(b->next, nullptr);

  // Removing the only record empties the list.
  EXPECT_EQ(list.Remove(b), nullptr);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
}

TEST(EntityList, RecordAppendedDuringAWalkIsReachedInTheSameWalk) {
  EntityList list;
  list.Append(NewObject(1));
  list.Append(NewObject(2));
  std::vector<int> visited;
  for (GameObject* r = list.head; r;) {
    visited.push_back(r->kind);
    if (r->kind == 1) list.Append(NewObject(9));  // debris spawned by a dying enemy
    if (r->kind == 2) r = list.Remove(r);
    else r = r->next;
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 9}));
  EXPECT_EQ(Kinds(list), (std::vector<int>{1, 9}));
  list.Clear();
}

TEST(EntityList, ClearOnThePlayerListResetsThePlayer) {
  Player.posX = 1234;
  Player.hitPoints = 3;
  Player.scoreMultiplier = 7;
  Player.partTable[5] = 1;
  PlayerList.Clear();
  GameObject expected;
  ResetGameObject(&expected);
  EXPECT_EQ(std::memcmp(&Player, &expected, sizeof expected), 0);
  EXPECT_EQ(Player.scoreMultiplier, 1);
}

TEST(EntityList, StepAnimationAdvancesOncePerPeriodPlusOneCalls) {
  GameObject o;
  ResetGameObject(&o);
  std::vector<int> advancedAt;
  for (int call = 1; call <= 12; ++call) {
    const int before = o.animFrame;
    EntityList::StepAnimation(&o, 3);
    if (o.animFrame != before) advancedAt.push_back(call);
  }
  EXPECT_EQ(advancedAt, (std::vector<int>{4, 8, 12}));
}

TEST(EntityList, RemovedParentReadsAsStateZeroInEveryLaterFrame) {
  // A boss in one list, its part in the same list and a gun in another: the
  // parts are walked after the parent is freed, in this frame and the next.
  GameObject* boss = BigEnemyList.Append(NewObject(1));
  GameObject* part = BigEnemyList.Append(NewObject(2));
  part->parent = boss;
  GameObject* gun = EnemyList.Append(NewObject(3));
  gun->parent = boss;
  GameObject* unrelated = EnemyList.Append(NewObject(4));
  GameObject* other = NewObject(5);
  unrelated->parent = BigEnemyList.Append(other);

  BigEnemyList.Remove(boss);  // freed here; AddressSanitizer catches any later read

  for (int frame = 0; frame < 2; ++frame) {
    ASSERT_NE(part->parent, nullptr);
    EXPECT_EQ(part->parent->state, 0);
    EXPECT_EQ(gun->parent->state, 0);
    EXPECT_EQ(unrelated->parent, other);
    // A behaviour writing into its vanished parent must not make it look alive.
    part->parent->state = 2;
    BigEnemyList.Remove(part);
    part = BigEnemyList.Append(NewObject(2));
    part->parent = &RemovedParent;
  }
  EXPECT_EQ(gun->parent->state, 0);

  // Clearing a list redirects the parents it freed as well.
  BigEnemyList.Clear();
  EXPECT_EQ(unrelated->parent, &RemovedParent);
  EXPECT_EQ(unrelated->parent->state, 0);
  EnemyList.Clear();
}

TEST(RecordResets, SmallRecordsHaveTheirStartValues) {
  SceneryObject s;
  s.picture = 5;
  ResetSceneryObject(&s);
  EXPECT_EQ(s.blend, 255);
  EXPECT_EQ(s.drawAngle, -1);
  EXPECT_EQ(s.picture, 0);

  CutsceneActor a;
  a.kind = 3;
  ResetCutsceneActor(&a);
  EXPECT_EQ(a.alpha, 255);
  EXPECT_EQ(a.kind, 0);

  CutsceneActorList actors;
  actors.workRecord.alpha = 4;
  auto* actor = new CutsceneActor;
  ResetCutsceneActor(actor);
  actors.Append(actor);
  actors.Clear();
  EXPECT_EQ(actors.head, nullptr);
  EXPECT_EQ(actors.workRecord.alpha, 255);
}
