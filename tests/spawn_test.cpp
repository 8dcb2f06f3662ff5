/*
 * Checks the spawn functions: which requests they refuse with nullptr, and which field values a
 * new record gets. Each test runs on a fixture that sets the global game state (boss status, rank,
 * difficulty, field size), places a player and seeds the random generator. A test then calls a
 * spawn function and reads the returned record or walks the list from its head. Where a spawn
 * draws random numbers, the test rewinds the generator and repeats the draws itself, so the order
 * of draws inside the spawn code is part of what is checked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/angles.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/spawn.h"
#include "tests/test_support.h"

namespace {

// Positions are fixed point with 1024 units to a pixel, so 320 * P + 1 is the smallest possible
// step beyond a 320 px edge.
constexpr int32_t P = 1024;

// Follows the links from head, so a spawn that returns nullptr but still links a record is
// noticed. An empty list gives 0.
template <class List>
int Count(const List& list) {
  int n = 0;
  for (auto* r = list.head; r; r = r->next) ++n;
  return n;
}

// How many draws take the generator from one state to the other.
using testsupport::DrawsBetween;

class SpawnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected velocities are read from CosTable and SinTable, so the tables must be filled
    // before a test body runs.
    BuildTrigTables();
    BossStatus = 10;
    GameRank = 0;
    Difficulty = 1;
    // Half sizes in whole pixels, with the origin in the middle of the field: x runs from -320 to
    // 320 and y from -224 to 224.
    PlayFieldHalfWidth = 320;
    PlayFieldHalfHeight = 224;
    ResetGameObject(&player);
    // Far from the origin on purpose: aimed bullets are refused close to the player, and the cases
    // near the left limit must not trip that rule as well.
    player.posX = 200 * P;
    player.posY = 200 * P;
    SeedRandom(12345);
  }
  // The popup list is a fixture member, so it is emptied here even when an ASSERT ends a test
  // early. Lists local to a test are emptied by that test.
  void TearDown() override { popups.FreeAll(); }

  GameObject player;
  EntityList list;
  PopupEntityList popups;
};

TEST_F(SpawnTest, BigObjectAndEnemyRefusals) {
  struct Case {
    int32_t bossStatus, kind;
    // Expected outcome for each spawn function. Status 0 or below refuses everything at kind 5,
    // but at kind 9 plain SpawnEnemy still succeeds while SpawnEnemyWithHp does not. Kind 0 is
    // refused even at status 10.
    bool bigObject, part, enemy, enemyWithHp;
  } cases[] = {
      {10, 5, true, true, true, true},      {9, 5, true, true, true, true},
      {10, 0, false, false, false, false},  {9, 9, true, true, true, true},
      {0, 5, false, false, false, false},   {-1, 5, false, false, false, false},
      {0, 9, false, false, true, false},    {-1, 9, false, false, true, false},
      {1, 9, true, true, true, true},
  };
  GameObject parent;
  ResetGameObject(&parent);
  for (const Case& c : cases) {
    BossStatus = c.bossStatus;
    list.Clear();
    const std::string where =
        "status " + std::to_string(c.bossStatus) + " kind " + std::to_string(c.kind);
    EXPECT_EQ(SpawnBigObject(c.kind, &list, 0, 0, 0) != nullptr, c.bigObject) << where;
    EXPECT_EQ(SpawnBigObjectWithAge(c.kind, &list, 0, 0, 0, 7) != nullptr, c.bigObject) << where;
    EXPECT_EQ(SpawnPart(c.kind, &list, 0, 0, 0, &parent, 1) != nullptr, c.part) << where;
    EXPECT_EQ(SpawnEnemy(c.kind, &list, 0, 0, 0) != nullptr, c.enemy) << where;
    EXPECT_EQ(SpawnEnemyWithHp(c.kind, &list, 0, 0, 0, 50) != nullptr, c.enemyWithHp) << where;
    // The flags add up as 0 or 1, with bigObject doubled because two functions spawn one. Status
    // 10 with kind 5 gives 2 + 1 + 1 + 1 = 5 records, status 0 with kind 9 gives 1.
    EXPECT_EQ(Count(list), 2 * c.bigObject + c.part + c.enemy + c.enemyWithHp) << where;
  }
}

TEST_F(SpawnTest, BigObjectPartAndEnemyFields) {
  GameObject* big = SpawnBigObjectWithAge(4, &list, 10 * P, -20 * P, 300, 77);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->state, 1);
  EXPECT_EQ(big->kind, 4);
  EXPECT_EQ(big->posX, 10 * P);
  EXPECT_EQ(big->posY, -20 * P);
  EXPECT_EQ(big->angle, 300);
  EXPECT_EQ(big->age, 77);
  EXPECT_EQ(big->scoreMultiplier, 1);
  EXPECT_EQ(big->parent, nullptr);

  // A part takes its offset in whole pixels and keeps it as the anchor in fixed point. Its
  // position is the parent's plus that anchor: 10 - 30 = -20 px across and -20 + 12 = -8 px down.
  GameObject* part = SpawnPart(6, &list, -30, 12, 700, big, 3);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->anchorX, -30 * P);
  EXPECT_EQ(part->anchorY, 12 * P);
  EXPECT_EQ(part->posX, -20 * P);
  EXPECT_EQ(part->posY, -8 * P);
  EXPECT_EQ(part->angle, 700);
  EXPECT_EQ(part->heading, 700);
  EXPECT_EQ(part->parent, big);
  EXPECT_EQ(part->partSlot, 3);

  GameObject* enemy = SpawnEnemyWithHp(22, &list, 1, 2, 3, 450);
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->hitPoints, 450);
  EXPECT_EQ(list.tail, enemy);  // appended at the tail
}

// The field edges themselves are still inside; one unit further is refused. Aimed bullets have two
// more limits: x must not be below -80 px, and the player must be at least 32 px away. With the
// player at x 200, a shot from 169 is 31 px away and refused, one from 168 is accepted.
TEST_F(SpawnTest, BulletRefusals) {
  struct Case {
    const char* what;
    int32_t x, y, aimed;
    bool created;
  } cases[] = {
      {"right edge", 320 * P, 0, 0, true},
      {"right edge + 1 unit", 320 * P + 1, 0, 0, false},
      {"left edge", -320 * P, 0, 0, true},
      {"left edge - 1 unit", -320 * P - 1, 0, 0, false},
      {"bottom edge", 0, 224 * P, 0, true},
      {"below", 0, 224 * P + 1, 0, false},
      {"top edge", 0, -224 * P, 0, true},
      {"above", 0, -224 * P - 1, 0, false},
      {"aimed at -80 px", -80 * P, 0, 1, true},
      {"aimed left of -80 px", -80 * P - 1, 0, 1, false},
      {"unaimed left of -80 px", -80 * P - 1, 0, 0, true},
      {"aimed 31 px from the player", 169 * P, 200 * P, 1, false},
      {"unaimed 31 px from the player", 169 * P, 200 * P, 0, true},
      {"aimed 32 px from the player", 168 * P, 200 * P, 1, true},
      {"aimed off screen", 400 * P, 0, 1, false},
  };
  for (const Case& c : cases) {
    list.Clear();
    EXPECT_EQ(SpawnBullet(&player, &list, c.x, c.y, 100, 0, 1, 0, c.aimed) != nullptr, c.created)
        << c.what;
    EXPECT_EQ(Count(list), c.created ? 1 : 0) << c.what;
  }
}

TEST_F(SpawnTest, BulletSpeedScalesWithRankAndDifficulty) {
  struct Case {
    // Rank counts in steps of 20: 19 still gives the rank 0 speed of 177, while 20 gives 181.
    // Ranks 180 and 200 both give 222. Speed 800 at difficulty 0 gives 1163 and not 8 * 145 =
    // 1160, so the scale has a fraction that is lost at speed 100.
    int32_t difficulty, rank, speed, expected;
  } cases[] = {
      {0, 0, 100, 145},   {1, 0, 100, 177},   {2, 0, 100, 188},   {3, 0, 100, 200},
      {1, 19, 100, 177},  {1, 20, 100, 181},  {1, 100, 100, 199}, {1, 180, 100, 222},
      {1, 200, 100, 222}, {3, 200, 100, 250}, {1, 0, 0, 0},       {0, 0, 800, 1163},
  };
  for (const Case& c : cases) {
    Difficulty = c.difficulty;
    GameRank = c.rank;
    list.Clear();
    // Angles have 1024 steps to a turn, so -1 must come back as 1023, a valid index into the trig
    // tables.
    GameObject* b = SpawnBullet(&player, &list, 0, 0, c.speed, -1, 2, 0, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->speed, c.expected) << "difficulty " << c.difficulty << " rank " << c.rank;
    EXPECT_EQ(b->work3, c.speed);  // the unscaled speed is kept
    EXPECT_EQ(b->angle, 1023);
    EXPECT_EQ(b->heading, 1023);
    // Multiplies before dividing by 100. The other order would drop the remainder of the integer
    // division and give a different velocity.
    EXPECT_EQ(b->velX, CosTable[1023] * c.expected / 100);
    EXPECT_EQ(b->velY, SinTable[1023] * c.expected / 100);

    list.Clear();
    GameObject parent;
    ResetGameObject(&parent);
    GameObject* a = SpawnAttachedBullet(&player, &list, 0, 0, c.speed, 256, 2, 1, 0, &parent);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->speed, c.expected);
  }
}

// One code selects the start behaviour. 0 flashes at the spawn point; 1000 to 9999 does the same,
// sets the marker and leaves code - 1000 in work0, so 1234 gives 234. From 10000 on, code - 10000
// is kept without flash or anchor, so 10050 gives 50. Other values, such as 500 or -3, count as no
// delay and no flash.
TEST_F(SpawnTest, BulletDelayCodes) {
  struct Case {
    int32_t code, kind;
    int32_t work0;
    bool anchorAtPosition;
    int32_t flash, marker;
  } cases[] = {
      {0, 1, 0, true, 3, 0},        {0, 6, 0, true, 6, 0},        {0, 8, 0, true, 6, 0},
      {1000, 1, 0, true, 3, 1},     {1234, 8, 234, true, 6, 1},   {9999, 1, 8999, true, 3, 1},
      {10000, 6, 0, false, 0, 0},   {10050, 1, 50, false, 0, 0},  {500, 1, 0, false, 0, 0},
      {-3, 6, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    list.Clear();
    GameObject* b = SpawnBullet(&player, &list, 7 * P, -9 * P, 100, 0, c.kind, c.code, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->work0, c.work0) << c.code;
    EXPECT_EQ(b->anchorX, c.anchorAtPosition ? 7 * P : 0) << c.code;
    EXPECT_EQ(b->anchorY, c.anchorAtPosition ? -9 * P : 0) << c.code;
    // For bullets itemDrop holds the flash length, 3 for kind 1 and 6 for kinds 6 and 8, and
    // subSpriteOffsetX[2] holds the marker.
    EXPECT_EQ(b->itemDrop, c.flash) << c.code;
    EXPECT_EQ(b->subSpriteOffsetX[2], c.marker) << c.code;
    EXPECT_EQ(b->spawnDelay, 0);
    EXPECT_EQ(b->animFrame, 1);
    EXPECT_EQ(b->hitHalfWidth[0], 2);
    EXPECT_EQ(b->hitHalfHeight[0], 2);
    EXPECT_EQ(b->state, 1);
    EXPECT_EQ(b->parent, nullptr);
  }
}

TEST_F(SpawnTest, AttachedBulletTestsItsOffsetAndFollowsItsParent) {
  GameObject parent;
  ResetGameObject(&parent);
  parent.posX = 500 * P;  // the parent itself may be off screen
  parent.posY = -300 * P;
  // Only the offset is tested against the field, so the edge values 320 and -224 pass although the
  // bullet ends up at 500 + 320 = 820 and -300 - 224 = -524 px. The offset stays in work4 and
  // work5.
  GameObject* b = SpawnAttachedBullet(&player, &list, 320 * P, -224 * P, 100, 512, 6, 0, 0,
                                      &parent);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->posX, 820 * P);
  EXPECT_EQ(b->posY, -524 * P);
  EXPECT_EQ(b->anchorX, 820 * P);
  EXPECT_EQ(b->anchorY, -524 * P);
  EXPECT_EQ(b->work4, 320 * P);
  EXPECT_EQ(b->work5, -224 * P);
  EXPECT_EQ(b->itemDrop, 6);  // kind 6 flashes longer
  EXPECT_EQ(b->parent, &parent);
  EXPECT_EQ(b->work3, 100);

  GameObject* quiet = SpawnAttachedBullet(&player, &list, 0, 0, 100, 0, 1, 1, 0, &parent);
  ASSERT_NE(quiet, nullptr);
  EXPECT_EQ(quiet->itemDrop, 0);
  EXPECT_EQ(SpawnAttachedBullet(&player, &list, 320 * P + 1, 0, 100, 0, 1, 1, 0, &parent),
            nullptr);
  // The refused third call must not leave a record behind.
  EXPECT_EQ(Count(list), 2);
}

TEST_F(SpawnTest, FlashRefusalAndFields) {
  EXPECT_EQ(SpawnFlash(&list, 0, 224 * P + 1, 8, 0, 1, 0), nullptr);
  EXPECT_EQ(SpawnFlash(&list, -320 * P - 1, 0, 8, 0, 1, 0), nullptr);
  // The corner lies exactly on both edges and is accepted. Angle -256 wraps to 768.
  GameObject* f = SpawnFlash(&list, 320 * P, 224 * P, 8, -256, 4, 5);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->angle, 768);
  EXPECT_EQ(f->velX, CosTable[768] * 8);  // flashes move at table x speed, not / 100
  EXPECT_EQ(f->velY, SinTable[768] * 8);
  EXPECT_EQ(f->speed, 8);
  EXPECT_EQ(f->kind, 4);
  EXPECT_EQ(f->spawnDelay, 5);
  EXPECT_EQ(f->hitHalfWidth[0], 2);
  EXPECT_EQ(Count(list), 1);
}

TEST_F(SpawnTest, ExplosionDrawsThreePerPiece) {
  struct Case {
    int32_t count;
    // Half of count, rounded up, becomes pieces, and the centre is one more record: 5 gives 3
    // pieces, 4 records and 3 * 3 = 9 draws. The centre draws nothing.
    int records, draws;
  } cases[] = {{0, 1, 0}, {1, 2, 3}, {4, 3, 6}, {5, 4, 9}, {8, 5, 12}};
  for (const Case& c : cases) {
    list.Clear();
    const uint32_t before = RandomState();
    SpawnExplosion(&list, 0, 0, 16, 0, 3, 2, c.count);
    EXPECT_EQ(Count(list), c.records) << c.count;
    EXPECT_EQ(DrawsBetween(before, RandomState()), c.draws) << c.count;
  }

  // the centre first, then each piece's draws in the order delay, angle, speed
  list.Clear();
  const uint32_t before = RandomState();
  SpawnExplosion(&list, 5 * P, 6 * P, 20, 3, 102, 2, 3);
  // Rewinds to the state before the spawn, so the Random() calls below return the numbers the
  // spawn used. Each draw needs its own statement to keep the order fixed.
  SetRandomState(before);
  const GameObject* centre = list.head;
  EXPECT_EQ(centre->kind, 2);
  EXPECT_EQ(centre->angle, 512);
  EXPECT_EQ(centre->speed, 3);
  EXPECT_EQ(centre->velX, CosTable[512] * 3);
  EXPECT_EQ(centre->velY, SinTable[512] * 3);
  EXPECT_EQ(centre->posX, 5 * P);
  for (const GameObject* piece = centre->next; piece; piece = piece->next) {
    const int32_t delay = Random() % 4;
    const int32_t angle = Random() % 1024;
    const int32_t speed = 20 + Random() % 6;
    EXPECT_EQ(piece->state, 1);
    EXPECT_EQ(piece->kind, 102);
    EXPECT_EQ(piece->spawnDelay, delay);
    EXPECT_EQ(piece->angle, angle);
    EXPECT_EQ(piece->speed, speed);
    EXPECT_EQ(piece->velX, CosTable[angle] * speed);
    EXPECT_EQ(piece->velY, SinTable[angle] * speed);
    EXPECT_EQ(piece->posY, 6 * P);
  }
}

TEST_F(SpawnTest, HitSparksDrawEightOrSixteen) {
  struct Case {
    int32_t shotKind, targetHp;
    // Each record costs two draws. Only shot kind 9 on a target with 0 or more hit points adds a
    // piece to each of the four sparks; -1 gives sparks alone.
    int records, draws;
  } cases[] = {{3, 10, 4, 8}, {9, -1, 4, 8}, {9, 0, 8, 16}, {9, 500, 8, 16}, {8, 5, 4, 8}};
  for (const Case& c : cases) {
    list.Clear();
    const uint32_t before = RandomState();
    SpawnHitSparks(&list, 0, 0, c.shotKind, c.targetHp);
    EXPECT_EQ(Count(list), c.records) << c.shotKind << " " << c.targetHp;
    EXPECT_EQ(DrawsBetween(before, RandomState()), c.draws) << c.shotKind << " " << c.targetHp;
  }

  // each spark is followed by its piece; draws angle then speed
  list.Clear();
  const uint32_t before = RandomState();
  SpawnHitSparks(&list, 0, 0, 9, 0);
  SetRandomState(before);
  const GameObject* r = list.head;
  for (int n = 0; n < 4; ++n) {
    const int32_t sparkAngle = Random() % 600 + 300;
    const int32_t sparkSpeed = Random() % 32 + 4;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, 3);
    EXPECT_EQ(r->angle, sparkAngle);
    EXPECT_EQ(r->speed, sparkSpeed);
    EXPECT_EQ(r->velX, CosTable[sparkAngle] * sparkSpeed);
    r = r->next;
    // The draw spreads around angle 0, from -64 to 63, so it has to be wrapped before it can index
    // a table: -64 becomes 960. Spark angles stay between 300 and 899 and need no wrap.
    const int32_t pieceAngle = WrapAngle(Random() % 128 - 64);
    const int32_t pieceSpeed = Random() % 48 + 32;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, 8);
    EXPECT_EQ(r->angle, pieceAngle);
    EXPECT_EQ(r->speed, pieceSpeed);
    EXPECT_EQ(r->velY, SinTable[pieceAngle] * pieceSpeed);
    r = r->next;
  }
}

TEST_F(SpawnTest, ItemsPopupsAndReplayEntries) {
  GameObject* small = SpawnItem(&list, P, 2 * P, 0);
  GameObject* big = SpawnItem(&list, P, 2 * P, 2);
  EXPECT_EQ(small->hitHalfWidth[0], 9);
  EXPECT_EQ(small->hitHalfHeight[0], 9);
  EXPECT_EQ(big->hitHalfWidth[0], 16);
  EXPECT_EQ(big->animFrame, 2);
  EXPECT_EQ(big->speed, -20);
  EXPECT_EQ(big->heading, 512);
  EXPECT_EQ(big->velX, 64);
  EXPECT_EQ(big->velY, -256);
  EXPECT_EQ(big->state, 1);

  struct Case {
    int32_t halfW, x, y, fieldW;
    // posX and posY are the picture's top left corner. The given point is its centre, so 20 and 13
    // px are taken off, then the corner is held inside the field: 320 - 20 = 300 is cut to 320 - 2
    // * 20 = 280. In the last case the limits cross, -10 below and 10 - 40 = -30 above, and -30
    // wins.
    int32_t posX, posY;
  } cases[] = {
      {20, 320 * P, 0, 320, 280 * P, -13 * P},  // right edge: left edge 280 px
      {20, -320 * P, 0, 320, -320 * P, -13 * P},
      {20, 0, 300 * P, 320, -20 * P, (224 - 26) * P},
      {20, 0, -300 * P, 320, -20 * P, -224 * P},
      {20, -320 * P, 0, 10, -30 * P, -13 * P},  // narrower than the picture: upper bound wins
  };
  for (const Case& c : cases) {
    PlayFieldHalfWidth = c.fieldW;
    Popup* p = SpawnPopup(&popups, c.x, c.y, 65, c.halfW, 13);
    EXPECT_EQ(p->kind, 65);
    EXPECT_EQ(p->posX, c.posX) << c.x;
    EXPECT_EQ(p->posY, c.posY) << c.y;
    EXPECT_EQ(p->age, 0);
  }

  ReplayEntryEntityList entries;
  ReplayEntry* e = AddReplayEntry(&entries, "replay/normal/normal_123_000001000.rpy", 4);
  EXPECT_STREQ(e->fileName, "replay/normal/normal_123_000001000.rpy");
  EXPECT_EQ(e->index, 4);
  // a listed name longer than the record's buffer is cut, not written past it
  const std::string longName(300, 'a');
  ReplayEntry* cut = AddReplayEntry(&entries, longName.c_str(), 5);
  // Equality shows both that the buffer is filled to its last usable character and that the
  // terminating zero is still inside it.
  EXPECT_EQ(std::strlen(cut->fileName), sizeof cut->fileName - 1);
  EXPECT_EQ(entries.tail, cut);
  entries.FreeAll();
}

TEST_F(SpawnTest, SceneryAndCutsceneActors) {
  SceneryEntityList scenery;
  SceneryObject* s = SpawnScenery(&scenery, 3 * P, 4 * P, 17);
  EXPECT_EQ(s->posX, 3 * P);
  EXPECT_EQ(s->posY, 4 * P);
  EXPECT_EQ(s->animTimer, 1);
  EXPECT_EQ(s->picture, 17);
  EXPECT_EQ(s->blend, 255);
  EXPECT_EQ(s->drawAngle, -1);
  scenery.FreeAll();

  CutsceneActorList actors;
  // Cutscene actors store the coordinates as given, without the factor P.
  CutsceneActor* a = SpawnCutsceneActor(&actors, 5, 6, 300, 2);
  EXPECT_EQ(a->posX, 5);
  EXPECT_EQ(a->posY, 6);
  EXPECT_EQ(a->angle, 300);
  EXPECT_EQ(a->kind, 2);
  EXPECT_EQ(a->state, 1);
  EXPECT_EQ(a->alpha, 255);
  actors.Destroy();
}

}  // namespace
