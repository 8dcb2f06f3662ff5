/*
 * Exercises the score, damage, rank, destruction and fire-interval rules by setting the globals
 * they read and calling them directly, with no game frame in between. The fixture puts those
 * globals, the player and the random seed into a known state before each test, and table rows then
 * set what they need. Results are read from the globals, the player and the debris, item and popup
 * lists. Random draws are counted from the generator's state, and a sound is seen through its
 * cooldown.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/angles.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/sound.h"
#include "tests/test_support.h"

namespace {

constexpr int32_t P = 1024;

template <class List>
int Count(const List& list) {
  int n = 0;
  for (auto* r = list.head; r; r = r->next) ++n;
  return n;
}

using testsupport::DrawsBetween;

// Arms an effect's cooldown so that a play shows in SoundCooldowns.
void ArmEffect(int id) {
  // With a period of 1 and no frames left to wait, a play sets the cooldown to 1, which is what
  // EffectPlayed looks for. The mark stays, so arm again before each call under test.
  SoundCooldownFrames[id] = 1;
  SoundCooldowns[id] = 0;
}
bool EffectPlayed(int id) { return SoundCooldowns[id] == 1; }

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildTrigTables();
    Difficulty = 1;
    BossStatus = 10;
    Score = 0;
    ExtendProgress = 0;
    ExtendsLeft = 3;
    GameRank = 0;
    Power = 15;
    Shield = 0;
    HitCount = 0;
    InvulnerableTimer = 0;
    HitFlash = 0;
    DeathTimer = 0;
    StageFrame = 0;
    PlayFieldHalfWidth = 320;
    PlayFieldHalfHeight = 224;
    ResetGameObject(&player);
    player.hitPoints = 3;
    player.posX = -100 * P;
    player.posY = 20 * P;
    SeedRandom(1);
  }
  void TearDown() override { popups.FreeAll(); }

  GameObject player;
  EntityList debris;
  EntityList items;
  PopupEntityList popups;
};

TEST_F(RulesTest, DifficultyTableValues) {
  EXPECT_EQ(DifficultyTable[0].smallItemBonus, 750);
  EXPECT_EQ(DifficultyTable[1].bigItemBonus, 10000);
  EXPECT_EQ(DifficultyTable[2].timeBonusUnit, 7500);
  EXPECT_EQ(DifficultyTable[3].killScoreFactor, 6);
  EXPECT_EQ(DifficultyTable[0].shieldBonusUnit, 15000);
  EXPECT_EQ(DifficultyTable[2].extendInterval, 1250000);
  EXPECT_EQ(DifficultyTable[3].lifeBonusUnit, 60000);
  EXPECT_EQ(DifficultyTable[1].scoreEmblemThreshold, 7000000);
}

// Points that bring the score to 99999999 or beyond set it to that cap and leave the extend
// progress alone, even when the sum hits the cap exactly. Otherwise progress grows too, and at
// 1000000 one extend is traded for a life and the interval is subtracted once, so 2000000 leaves
// 1000000. With no extends or no lives the progress just runs on.
TEST_F(RulesTest, AddScoreCapAndExtends) {
  struct Case {
    const char* what;
    int32_t score, progress, extendsLeft, lives, points;
    int32_t scoreAfter, progressAfter, extendsAfter, livesAfter;
  } cases[] = {
      {"reaching the cap", 99999989, 500, 3, 3, 100, 99999999, 500, 3, 3},
      {"at the cap exactly", 99999899, 999990, 3, 3, 100, 99999999, 999990, 3, 3},
      {"below the interval", 0, 0, 3, 3, 999999, 999999, 999999, 3, 3},
      {"reaching the interval", 0, 999990, 3, 3, 10, 10, 0, 2, 4},
      {"no extends left", 0, 999990, 0, 3, 20, 20, 1000010, 0, 3},
      {"no lives", 0, 999990, 3, 0, 20, 20, 1000010, 3, 0},
      {"two intervals at once give one", 0, 0, 3, 3, 2000000, 2000000, 1000000, 2, 4},
  };
  for (const Case& c : cases) {
    Score = c.score;
    ExtendProgress = c.progress;
    ExtendsLeft = c.extendsLeft;
    player.hitPoints = c.lives;
    ArmEffect(28);
    AddScore(c.points, &player);
    EXPECT_EQ(EffectPlayed(28), c.livesAfter > c.lives) << c.what;  // the extend sound
    EXPECT_EQ(Score, c.scoreAfter) << c.what;
    EXPECT_EQ(ExtendProgress, c.progressAfter) << c.what;
    EXPECT_EQ(ExtendsLeft, c.extendsAfter) << c.what;
    EXPECT_EQ(player.hitPoints, c.livesAfter) << c.what;
  }
  // the second interval's extend comes on the next call
  AddScore(0, &player);
  // Carries on from the last row of the table, so that row must stay last: lives go from 4 to 5,
  // progress from 1000000 to 0 and extends from 2 to 1.
  EXPECT_EQ(player.hitPoints, 5);
  EXPECT_EQ(ExtendProgress, 0);
  EXPECT_EQ(ExtendsLeft, 1);

  Difficulty = 3;  // the interval follows the difficulty
  Score = 0;
  ExtendProgress = 0;
  AddScore(1499999, &player);
  EXPECT_EQ(player.hitPoints, 5);
  AddScore(1, &player);
  EXPECT_EQ(player.hitPoints, 6);
}

// A shield takes the hit, even one of 10000: levels 3 and 2 both drop to 1, and 1 drops to 0.
// Without one, the rank loss in the rows fits 90 minus 15 for each life remaining: 60 with 2 left,
// 15 with 5, 90 with none. A player with no lives is left as it was, without sound, draws or
// debris.
TEST_F(RulesTest, DamagePlayerOnEachShieldLevelAndLife) {
  struct Case {
    const char* what;
    int32_t shield, lives, damage, rank, power;
    int32_t shieldAfter, livesAfter, rankAfter, powerAfter, invulnerable, hitFlash, death;
    // The numbers fit three draws for each flying piece: 2 + 4 pieces make 18 draws and, with two
    // centres, 8 records. The last life has one centre and 4 pieces, so 12 draws and 5 records.
    int draws, records;
  } cases[] = {
      {"shield 3", 3, 3, 1, 100, 60, 1, 3, 100, 60, 100, 200, 0, 18, 8},
      {"shield 2", 2, 3, 1, 100, 60, 1, 3, 100, 60, 100, 200, 0, 18, 8},
      {"shield 1", 1, 3, 1, 100, 60, 0, 3, 100, 60, 100, 200, 0, 18, 8},
      {"shield 1 takes any damage", 1, 3, 10000, 100, 60, 0, 3, 100, 60, 100, 200, 0, 18, 8},
      {"3 lives to 2", 0, 3, 1, 100, 60, 0, 2, 40, 30, 220, 0, 0, 18, 8},
      {"6 lives to 5", 0, 6, 1, 100, 60, 0, 5, 85, 30, 220, 0, 0, 18, 8},
      {"rank and power floors", 0, 3, 1, 20, 30, 0, 2, 0, 15, 220, 0, 0, 18, 8},
      {"the last life", 0, 1, 1, 100, 60, 0, 0, 10, 30, 220, 0, 1, 12, 5},
      {"damage 10000 at 3 lives", 0, 3, 10000, 100, 60, 0, 0, 10, 30, 220, 0, 1, 12, 5},
      {"already dead", 0, 0, 1, 100, 60, 0, 0, 100, 60, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    debris.Clear();
    Shield = c.shield;
    player.hitPoints = c.lives;
    GameRank = c.rank;
    Power = c.power;
    InvulnerableTimer = 0;
    HitFlash = 0;
    DeathTimer = 0;
    HitCount = 0;
    // Three different nonzero values, so a cleared or swapped field shows up. Only the hit that
    // takes the last life may clear them.
    player.work0 = 40;
    player.work1 = 41;
    player.work2 = 42;
    const uint32_t before = RandomState();
    ArmEffect(2);
    DamagePlayer(&player, c.damage, &debris);
    EXPECT_EQ(EffectPlayed(2), c.lives > 0) << c.what;
    EXPECT_EQ(Shield, c.shieldAfter) << c.what;
    EXPECT_EQ(player.hitPoints, c.livesAfter) << c.what;
    EXPECT_EQ(GameRank, c.rankAfter) << c.what;
    EXPECT_EQ(Power, c.powerAfter) << c.what;
    EXPECT_EQ(InvulnerableTimer, c.invulnerable) << c.what;
    EXPECT_EQ(HitFlash, c.hitFlash) << c.what;
    EXPECT_EQ(DeathTimer, c.death) << c.what;
    EXPECT_EQ(HitCount, c.lives > 0 ? 1 : 0) << c.what;
    EXPECT_EQ(DrawsBetween(before, RandomState()), c.draws) << c.what;
    EXPECT_EQ(Count(debris), c.records) << c.what;
    const bool chargeCleared = c.death == 1;
    EXPECT_EQ(player.work0, chargeCleared ? 0 : 40) << c.what;
    EXPECT_EQ(player.work1, chargeCleared ? 0 : 41) << c.what;
    EXPECT_EQ(player.work2, chargeCleared ? 0 : 42) << c.what;
  }
}

TEST_F(RulesTest, DamagePlayerExplosionsAtThePlayer) {
  Shield = 0;
  DamagePlayer(&player, 1, &debris);
  // a centre of kind 2 with two pieces of kind 102, then a centre of kind 0
  // with four pieces of kind 3, all at the player
  const int32_t expectedKinds[] = {2, 102, 102, 0, 3, 3, 3, 3};
  int i = 0;
  for (const GameObject* r = debris.head; r; r = r->next, ++i) {
    ASSERT_LT(i, 8);
    EXPECT_EQ(r->kind, expectedKinds[i]) << i;
    EXPECT_EQ(r->posX, player.posX);
    EXPECT_EQ(r->posY, player.posY);
  }
  EXPECT_EQ(i, 8);
  // the debris speeds: 16 + 0..5 for the first, 20 + 0..5 for the second
  EXPECT_GE(debris.head->next->speed, 16);
  EXPECT_LE(debris.head->next->speed, 21);
  EXPECT_GE(debris.tail->speed, 20);
  EXPECT_LE(debris.tail->speed, 25);
}

// The periods follow 810 - 18 * c, where c = power / 15 + 3 * shield + 2 * lives + 1, at most 40.
// At game start 1 + 0 + 6 + 1 = 8 gives 666; with 12 lives 8 + 9 + 24 + 1 = 42 is cut to 40 and
// gives 90.
TEST_F(RulesTest, GrowRankPeriodFollowsStrength) {
  struct Case {
    int32_t power, shield, lives, period;
  } cases[] = {
      {15, 0, 3, 666},    // game start: c = 8
      {15, 0, 0, 774},    // c = 2
      {0, 0, 0, 792},     // c = 1 at least
      {120, 3, 12, 90},   // c capped at 40
      {120, 3, 3, 378},   // c = 8 + 9 + 6 + 1 = 24
  };
  for (const Case& c : cases) {
    Power = c.power;
    Shield = c.shield;
    player.hitPoints = c.lives;
    GameRank = 50;
    // The rank grows on multiples of the period, so the third multiple raises it and one frame to
    // either side must not.
    StageFrame = c.period * 3;
    GrowRank(&player);
    EXPECT_EQ(GameRank, 51) << c.period;
    StageFrame = c.period * 3 + 1;
    GrowRank(&player);
    StageFrame = c.period * 3 - 1;
    GrowRank(&player);
    EXPECT_EQ(GameRank, 51) << c.period;
  }
  GameRank = 200;
  StageFrame = 0;
  GrowRank(&player);
  EXPECT_EQ(GameRank, 200);
  // Frame 1 is not a multiple of the period, yet 205 comes down to 200: the cap also applies on
  // calls that do not grow the rank.
  GameRank = 205;
  StageFrame = 1;
  GrowRank(&player);
  EXPECT_EQ(GameRank, 200);
}

// Points are value * factor * multiplier, with a factor of 3 to 6 by difficulty, so 100 * 4 * 8 =
// 3200. A positive value counts only at BossStatus 10. Below that, a negative value marks a boss
// part and scores half its size, truncated first: 1001 / 2 = 500, times 6 is 3000. Whatever counts
// with a multiplier above 1 also shows a popup of kind 60 plus the multiplier, even for 0 points.
TEST_F(RulesTest, DestroyScoresByKillFactorMultiplierAndBossStatus) {
  struct Case {
    const char* what;
    int32_t difficulty, bossStatus, scoreValue, multiplier;
    int32_t points, popupKind;  // 0 = no popup
  } cases[] = {
      {"before the boss", 1, 10, 100, 8, 3200, 68},
      {"after the boss appeared", 1, 9, 100, 8, 0, 0},
      {"after the boss was beaten", 1, 0, 100, 8, 0, 0},
      {"boss part, half, truncated", 3, 9, -1001, 1, 3000, 0},
      {"boss part after the boss was beaten", 1, -1, -100, 2, 400, 62},
      {"nothing to score, still a popup", 1, 10, 0, 3, 0, 63},
      {"negative value before the boss counts as it is", 0, 10, -1001, 2, -6006, 62},
      {"multiplier 1: no popup", 2, 10, 70, 1, 350, 0},
      {"boss part of 1: half is 0, still a popup", 1, 9, -1, 2, 0, 62},
  };
  for (const Case& c : cases) {
    Difficulty = c.difficulty;
    BossStatus = c.bossStatus;
    Score = 100000;
    ExtendProgress = 0;
    popups.FreeAll();
    // Both functions must score alike, so each row runs through DestroyEnemy and then
    // DestroyBigObject from the same starting score.
    for (int variant = 0; variant < 2; ++variant) {
      Score = 100000;
      popups.FreeAll();
      GameObject target;
      ResetGameObject(&target);
      target.state = 2;
      target.collidable = 1;
      target.scoreValue = c.scoreValue;
      target.scoreMultiplier = c.multiplier;
      target.posX = 100 * P;
      target.posY = -50 * P;
      if (variant == 0) {
        DestroyEnemy(&player, &target, &popups);
      } else {
        DestroyBigObject(&player, &items, &target, &popups);
      }
      EXPECT_EQ(target.state, 3) << c.what;
      EXPECT_EQ(target.collidable, 0) << c.what;
      EXPECT_EQ(Score, 100000 + c.points) << c.what << " variant " << variant;
      if (c.popupKind == 0) {
        EXPECT_EQ(popups.head, nullptr) << c.what;
      } else {
        ASSERT_NE(popups.head, nullptr) << c.what;
        EXPECT_EQ(popups.head, popups.tail);
        EXPECT_EQ(popups.head->kind, c.popupKind) << c.what;
        EXPECT_EQ(popups.head->posX, 80 * P);  // centred: half width 20
        EXPECT_EQ(popups.head->posY, -63 * P);  // half height 13
      }
    }
  }
  EXPECT_EQ(Count(items), 0);  // no item drop set
}

TEST_F(RulesTest, DestroyBigObjectDropsSevenItems) {
  for (int32_t drop : {1, 2, 5}) {
    items.Clear();
    GameObject target;
    ResetGameObject(&target);
    target.posX = 10 * P;
    target.posY = 20 * P;
    target.itemDrop = drop;
    DestroyBigObject(&player, &items, &target, &popups);
    // The items form a ring of six about 30 px from the one in the middle, as 15 px across and 26
    // px down give 30.02. Only the middle one depends on the drop: type 1 for 1, type 2 for 2 and
    // 5.
    struct Item {
      int32_t dx, dy, type;
    } expected[7] = {{-15, -26, 0}, {15, -26, 0}, {-30, 0, 0}, {0, 0, drop == 1 ? 1 : 2},
                     {30, 0, 0},    {-15, 26, 0}, {15, 26, 0}};
    int i = 0;
    for (const GameObject* r = items.head; r; r = r->next, ++i) {
      ASSERT_LT(i, 7);
      EXPECT_EQ(r->posX, (10 + expected[i].dx) * P) << drop << " item " << i;
      EXPECT_EQ(r->posY, (20 + expected[i].dy) * P) << drop << " item " << i;
      EXPECT_EQ(r->animFrame, expected[i].type) << drop << " item " << i;
      EXPECT_EQ(r->state, 1);
    }
    EXPECT_EQ(i, 7);
  }

  items.Clear();
  GameObject enemy;
  ResetGameObject(&enemy);
  enemy.itemDrop = 1;
  DestroyEnemy(&player, &enemy, &popups);  // enemies drop nothing
  GameObject noDrop;
  ResetGameObject(&noDrop);
  noDrop.itemDrop = -1;
  DestroyBigObject(&player, &items, &noDrop, &popups);
  EXPECT_EQ(Count(items), 0);
}

// The rank acts through the step rank / 20 + 1, held at 10, so a change within one step leaves the
// interval alone: ranks 0 and 19 give the same row.
TEST_F(RulesTest, FireIntervalsAtTheRankSteps) {
  struct Case {
    int32_t (*interval)(int32_t);
    const char* name;
    int32_t rank;
    int32_t expected[4];  // EASY to INSANE
  } cases[] = {
      {FireIntervalA, "A", 0, {268, 100, 61, 44}},
      {FireIntervalA, "A", 200, {224, 84, 51, 37}},
      {FireIntervalB, "B", 0, {201, 89, 57, 42}},
      {FireIntervalC, "C", 0, {134, 76, 53, 41}},
      {FireIntervalD, "D", 0, {89, 53, 50, 42}},
      {FireIntervalE, "E", 0, {80, 64, 53, 47}},
      {FireIntervalA, "A", 19, {268, 100, 61, 44}},   // still step 1
      {FireIntervalA, "A", 20, {264, 99, 60, 44}},    // step 2
      {FireIntervalA, "A", 100, {240, 90, 55, 40}},   // step 6
      {FireIntervalA, "A", 180, {224, 84, 51, 37}},   // step 10
      {FireIntervalA, "A", 260, {224, 84, 51, 37}},   // never beyond step 10
  };
  for (const Case& c : cases) {
    // Rank and difficulty reach the interval functions through globals, not arguments, so both
    // must be set before the call.
    GameRank = c.rank;
    for (int d = 0; d < 4; ++d) {
      Difficulty = d;
      EXPECT_EQ(c.interval(60), c.expected[d])
          << c.name << " rank " << c.rank << " difficulty " << d;
    }
  }
}

}  // namespace
