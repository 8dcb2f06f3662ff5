// The stage-4 walking robot: the boss phase and the guns each step calls,
// guns shot down going back into hiding and coming out once more in the last
// phase, the height held and the splashes while the swing-out arm gun
// stands, the core's stream through its hatch, and whole fights on every
// difficulty played the same way twice, and after fights with other weapons.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "core/startup.h"
#include "core/state_hash.h"
#include "tests/boss_test_support.h"
#include "tests/test_support.h"

using namespace bosstest;

namespace {

const char* const DifficultyNames[4] = {"Easy", "Normal", "Hard", "Insane"};

// The walk's phase words: the body's work6; each gun's own in its work6.
constexpr int32_t GunHidden = 0;

void StartStage4(int32_t difficulty, int32_t playerY = 0) {
  StartStage1(difficulty, playerY);
  Stage = 4;
}

GameObject* SpawnWalker() { return SpawnBigObject(1, &BigEnemyList, 400 * P, 134 * P, 0); }

// New records of a list since `last`.
template <class Pred>
int CountNew(const EntityList& list, const GameObject* last, Pred pred) {
  int n = 0;
  for (const GameObject* r = last ? last->next : list.head; r; r = r->next) n += pred(r) ? 1 : 0;
  return n;
}

class Walker : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::StartHeadless());
    StartStage4(1);
  }
  void TearDown() override {
    EmptyPlayLists(true);
    Stage = 1;
    ShutDown();
  }

  // The body spawned and walked to the end of its entry.
  GameObject* BossArrived() {
    GameObject* body = SpawnWalker();
    for (int f = 0; f < 200 && body->work6 == 0; ++f) Frame();
    return body;
  }

  void Frame() {
    InvulnerableTimer = 2;
    RunFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The core's hit points moved across a phase threshold; the next frame
  // raises the phase.
  void CoreDownTo(int32_t hitPoints) {
    FindKind(2)->hitPoints = hitPoints;
    Frame();
  }
  // Frames until the gun stands (scale 100), at most `limit`.
  bool UntilDeployed(GameObject* gun, int limit = 200) {
    for (int f = 0; f < limit && gun->scalePercent != 100; ++f) Frame();
    return gun->scalePercent == 100;
  }

  testsupport::GameFolder folder{false};
};

}  // namespace

TEST_F(Walker, EachPhaseCallsItsGunsAndTheArmGunHoldsTheBodysHeight) {
  GameObject* body = SpawnWalker();
  Frame();
  // The body's start-up spawned its six parts in one walk, each set up.
  GameObject* core = FindKind(2);
  GameObject* arm = FindKind(5);
  GameObject* armGun = FindKind(6);
  GameObject* rear = FindKind(7);
  GameObject* front = FindKind(8);
  GameObject* leg = FindKind(3);
  ASSERT_TRUE(core && arm && armGun && rear && front && leg && FindKind(4));
  EXPECT_EQ(BossStatus, 9);
  EXPECT_EQ(core->scalePercent, 98) << "not to be shot during the entry";
  EXPECT_EQ(rear->scalePercent, 50) << "hidden shoulder guns are drawn at half size";
  EXPECT_EQ(front->scalePercent, 50);
  EXPECT_EQ(arm->angle, 512);
  EXPECT_EQ(rear->angle, 256);
  EXPECT_EQ(front->angle, 128);
  EXPECT_EQ(body->partTable[6], 1) << "the arm gun's preset stands from the start";

  // The entry: 109 updates from speed 37, the legs splashing meanwhile.
  int entry = 1, splashes = 0;
  std::vector<int32_t> armBob;
  while (body->work6 == 0 && entry < 200) {
    const GameObject* lastEnemy = EnemyList.tail;
    Frame();
    ++entry;
    splashes += CountNew(EnemyList, lastEnemy, [](const GameObject* e) { return e->kind == 24; });
    armBob.push_back(arm->work0);
  }
  EXPECT_EQ(entry - 1, 109);
  EXPECT_EQ(body->speed, 0);
  EXPECT_EQ(splashes, 109 / 4);
  // A bob started outside its range never settles: -4096 and -3968 in turn.
  for (size_t i = 0; i + 1 < armBob.size() && i < 10; ++i) {
    EXPECT_EQ(armBob[i] + armBob[i + 1], -4096 - 3968) << i;
  }
  // Phase 1 calls the swing-out arm gun and the front shoulder gun.
  EXPECT_EQ(arm->work6, 1);
  EXPECT_EQ(front->work6, 1);
  EXPECT_EQ(rear->work6, GunHidden);
  EXPECT_EQ(armGun->work6, GunHidden);
  EXPECT_EQ(core->scalePercent, 100);
  EXPECT_TRUE(UntilDeployed(arm, 8));
  EXPECT_EQ(arm->angle, 256);
  EXPECT_EQ(arm->scoreMultiplier, 8);
  EXPECT_TRUE(UntilDeployed(front, 30));
  // While it stands the body wades sideways only, the legs stand and one
  // splashes every fourth update, and the core keeps its hatch shut.
  Player.posY = 150 * P;
  const int32_t y = body->posY;
  splashes = 0;
  int coreShots = 0;
  for (int f = 0; f < 600; ++f) {
    const GameObject* lastEnemy = EnemyList.tail;
    const GameObject* lastBullet = EnemyBulletList.tail;
    Frame();
    EXPECT_EQ(body->posY, y) << f;
    EXPECT_EQ(body->work5, 0);
    EXPECT_EQ(leg->subSpriteFrame[0], 0);
    EXPECT_EQ(core->animFrame, 0);
    splashes += CountNew(EnemyList, lastEnemy, [](const GameObject* e) { return e->kind == 24; });
    coreShots += CountNew(EnemyBulletList, lastBullet, [](const GameObject* b) { return b->kind == 34; });
  }
  EXPECT_EQ(splashes, 150);
  EXPECT_EQ(coreShots, 0) << "no stream while the swing-out arm gun stands";
  EXPECT_EQ(front->angle, 640);
  EXPECT_GT(core->age, 400);

  // Phase 2, below two thirds: the rear shoulder gun; the front one lowers
  // its aim to 512.
  CoreDownTo(15999);
  EXPECT_EQ(body->work6, 2);
  EXPECT_EQ(rear->work6, 1);
  EXPECT_EQ(armGun->work6, GunHidden);
  EXPECT_TRUE(UntilDeployed(rear, 30));
  Frames(30);
  EXPECT_EQ(rear->angle, 512);
  EXPECT_EQ(rear->work6, 2);
  EXPECT_EQ(front->angle, 512);
  EXPECT_EQ(rear->scoreMultiplier, 8);
  // Phase 3, below a third: the arm gun, for its only time; the others,
  // never shot down, stay as they are.
  // (The core comes before it in the list: it deploys in the same frame.)
  CoreDownTo(7999);
  EXPECT_EQ(body->work6, 3);
  EXPECT_EQ(armGun->work6, 1);
  EXPECT_EQ(armGun->subSpriteAngle[0], 513 + 16);
  int swing = 1;
  while (armGun->work6 == 1 && swing < 100) {
    Frame();
    ++swing;
  }
  EXPECT_EQ(swing, 62);
  EXPECT_EQ(armGun->scalePercent, 100);
  EXPECT_EQ(armGun->subSpriteOffsetX[0], -34 * P) << "the barrel slid out";
  EXPECT_EQ(arm->work2, 1);
  EXPECT_EQ(front->work2, 1);
}

namespace {

struct GunCase {
  int32_t kind;
  int32_t firstPhase;  // the boss phase that first calls it
  int32_t startScale, startAngle;
  bool deploysAgain;
};

class WalkerGun : public Walker, public ::testing::WithParamInterface<GunCase> {};

}  // namespace

TEST_P(WalkerGun, ShotDownItHidesAndComesOutOnceMoreWhenTheLastPhaseBegins) {
  const GunCase& c = GetParam();
  const int32_t factor = DifficultyTable[Difficulty].killScoreFactor;
  GameObject* body = BossArrived();
  if (c.firstPhase >= 2) CoreDownTo(15999);
  if (c.firstPhase >= 3) CoreDownTo(7999);
  GameObject* gun = FindKind(c.kind);
  ASSERT_TRUE(UntilDeployed(gun));
  Frames(60);
  const int32_t pay = (c.kind == 6 ? 6000 : 4000) * factor;

  // Shot down: it pays, dies in two updates and is back, hidden.
  const int32_t multiplier = gun->scoreMultiplier;
  if (c.kind == 7 || c.kind == 8) {
    EXPECT_EQ(multiplier, 8) << "held at 8 while it stands";
  }
  Score = 0;
  gun->hitPoints = -1;
  DestroyBigObject(&Player, &ItemList, gun, &PopupList);
  EXPECT_EQ(Score, pay * multiplier);
  Frames(2);
  ASSERT_EQ(FindKind(c.kind), gun) << "not removed while the boss lives";
  EXPECT_EQ(gun->state, 2);
  EXPECT_EQ(gun->work6, GunHidden);
  EXPECT_EQ(gun->scalePercent, c.startScale);
  EXPECT_EQ(gun->angle, c.startAngle);
  EXPECT_LE(gun->hitPoints, 0);
  Frames(100);
  EXPECT_EQ(gun->work6, GunHidden) << "not before the last phase";
  const int32_t followX = gun->posX - body->posX;
  EXPECT_EQ(followX, gun->anchorX) << "it still rides on the body";

  if (c.firstPhase < 3) CoreDownTo(7999);
  if (!c.deploysAgain) {
    Frames(300);
    EXPECT_EQ(gun->work6, GunHidden) << "the arm gun deploys once";
    return;
  }
  ASSERT_TRUE(UntilDeployed(gun));
  EXPECT_EQ(gun->hitPoints, 8000);
  EXPECT_EQ(gun->scoreMultiplier, 8);
  Score = 0;
  gun->hitPoints = -1;
  DestroyBigObject(&Player, &ItemList, gun, &PopupList);
  EXPECT_EQ(Score, pay * 8) << "it pays again";
  Frames(2);
  EXPECT_EQ(gun->state, 2);
  EXPECT_EQ(gun->work2, 2) << "destroyed in the last phase: never again";
  Frames(300);
  EXPECT_EQ(gun->work6, GunHidden);
}

INSTANTIATE_TEST_SUITE_P(
    Guns, WalkerGun,
    ::testing::Values(GunCase{5, 1, 98, 512, true}, GunCase{6, 3, 98, 512, false},
                      GunCase{7, 2, 50, 256, true}, GunCase{8, 1, 50, 128, true}),
    [](const ::testing::TestParamInfo<GunCase>& info) {
      return "Kind" + std::to_string(info.param.kind);
    });

TEST_F(Walker, WithoutTheArmGunItWalksAndTheCoreStreamsThroughItsOpenHatch) {
  // HARD: a stream bullet every fourth update. (The hatch flickers on the
  // stage's frame count and the trigger comes on the core's age, so on
  // EASY and NORMAL at rank 0 whether a stream starts depends on when the
  // boss came.)
  Difficulty = 2;
  GameObject* body = BossArrived();
  GameObject* arm = FindKind(5);
  GameObject* core = FindKind(2);
  GameObject* leg = FindKind(3);
  ASSERT_TRUE(UntilDeployed(arm));
  arm->hitPoints = -1;
  DestroyBigObject(&Player, &ItemList, arm, &PopupList);
  Frames(2);
  EXPECT_EQ(body->partTable[6], 0);
  // The body follows the player's height now, walking; no more splashes.
  Player.posY = 150 * P;
  const int32_t y = body->posY;
  int splashes = 0, walkSteps = 0;
  for (int f = 0; f < 100; ++f) {
    const GameObject* lastEnemy = EnemyList.tail;
    const int32_t frame = leg->subSpriteFrame[0];
    Frame();
    splashes += CountNew(EnemyList, lastEnemy, [](const GameObject* e) { return e->kind == 24; });
    walkSteps += leg->subSpriteFrame[0] != frame;
    EXPECT_GE(leg->subSpriteFrame[0], f == 0 ? 0 : 1);
    EXPECT_LE(leg->subSpriteFrame[0], 4);
  }
  EXPECT_GT(body->posY, y);
  EXPECT_EQ(body->work5, 1);
  EXPECT_EQ(splashes, 0);
  EXPECT_EQ(walkSteps, 50);

  // The hatch opens after 400 updates and flickers; the stream is five
  // bullets from where the core was before its move, 31 px left, 11 px up.
  int streams = 0, bullets = 0;
  for (int f = 0; f < 1500 && streams < 2; ++f) {
    const int32_t x = core->posX, cy = core->posY;
    const int32_t step = core->work3;
    const GameObject* lastBullet = EnemyBulletList.tail;
    Frame();
    for (const GameObject* b = lastBullet ? lastBullet->next : EnemyBulletList.head; b;
         b = b->next) {
      if (b->kind != 34) continue;
      EXPECT_EQ(b->posX, x - 31 * P);
      EXPECT_EQ(b->posY, cy - 11 * P);
      EXPECT_EQ(b->angle, 512);
      EXPECT_EQ(core->animFrame, 5) << "only through the open hatch";
      EXPECT_GT(core->age, 400);
      ++bullets;
    }
    if (step > 0 && core->work3 == 0) ++streams;
  }
  EXPECT_EQ(streams, 2);
  EXPECT_EQ(bullets, 10);
}

namespace {

struct FightLog {
  int arrived = -1, secondPhase = -1, lastPhase = -1, bodyDying = -1, bodyGone = -1;
  int32_t score = 0;
  std::map<int32_t, int> bullets;
  std::vector<uint64_t> hashes;
};

// The pilot closes in: the boss keeps 400 px ahead only until it reaches
// 280 px. (It keeps its height: moving up or down turns the aim.)
void CloseIn() {
  platform_test::SetKey(KeyBindings[KeyRight], Player.posX < 60 * P);
}

// A whole fight from the spawn to the body's removal, the player holding SHOT
// with weapons main x 100 + sub x 10 + charge.
FightLog Fight(int32_t difficulty, int32_t weapons = 0) {
  WeaponChoice = {weapons / 100, weapons / 10 % 10, weapons % 10, 0};
  // Level with the core's middle while the body holds its height, and
  // powered up as a player reaching the boss would be.
  StartStage4(difficulty, 160);
  Power = 90;
  HoldShot(true);
  FightLog log;
  GameObject* body = SpawnWalker();
  SpawnTally tally;
  for (int frame = 1; frame <= 6000; ++frame) {
    InvulnerableTimer = 2;
    CloseIn();
    RunPlayFrame(&tally);
    if (frame % 50 == 0) log.hashes.push_back(HashGameState());
    if (BigEnemyList.head == nullptr) {
      log.bodyGone = frame;
      break;
    }
    if (log.arrived < 0 && body->work6 >= 1) log.arrived = frame;
    if (log.secondPhase < 0 && body->work6 >= 2) log.secondPhase = frame;
    if (log.lastPhase < 0 && body->work6 >= 3) log.lastPhase = frame;
    if (log.bodyDying < 0 && body->state == 3) log.bodyDying = frame;
  }
  log.hashes.push_back(HashGameState());
  log.score = Score;
  log.bullets = tally.bullets;
  HoldShot(false);
  platform_test::SetKey(KeyBindings[KeyRight], false);
  return log;
}

class WalkerFights : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::StartHeadless()); }
  void TearDown() override {
    EmptyPlayLists(true);
    flow.Restore();
    ShutDown();
  }
  testsupport::GameFolder folder{false};
  testsupport::SavedFlow flow;
};

class WalkerFight : public WalkerFights, public ::testing::WithParamInterface<int32_t> {};

}  // namespace

TEST_P(WalkerFight, GoesThroughItsPhasesAndDiesTheSameWayTwice) {
  const FightLog first = Fight(GetParam());
  EXPECT_EQ(first.arrived, 110);
  EXPECT_GT(first.secondPhase, first.arrived);
  EXPECT_GT(first.lastPhase, first.secondPhase);
  EXPECT_GT(first.bodyDying, first.lastPhase);
  EXPECT_EQ(first.bodyGone, first.bodyDying + 81);
  EXPECT_LT(first.bodyGone, 5000) << "well before the time runs out";
  EXPECT_EQ(BossStatus, 0);
  EXPECT_GT(first.score, 0) << "guns shot down on the way pay";
  // The guns fired: the swing-out arm gun, the shoulder guns, the core.
  EXPECT_GT(first.bullets.count(2), 0u);
  EXPECT_GT(first.bullets.count(30), 0u);

  const FightLog second = Fight(GetParam());
  EXPECT_EQ(second.bodyGone, first.bodyGone);
  EXPECT_EQ(second.score, first.score);
  EXPECT_EQ(second.hashes, first.hashes);
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, WalkerFight, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           return std::string(DifficultyNames[info.param]);
                         });

// Fights one after another in one process, each as the first of its weapons:
// the fan's shots leave splashes in the water and a laser burst can be cut
// off half-way, and neither may reach the next fight.
TEST_F(WalkerFights, AFightAfterOtherFightsPlaysAsTheFirstOfItsWeapons) {
  std::map<int32_t, FightLog> firsts;
  for (int32_t weapons : {303, 121, 0, 303, 330, 121, 0, 330}) {
    const FightLog log = Fight(1, weapons);
    if (weapons / 100 == 3) {
      EXPECT_NE(StageObjectList.head, nullptr) << "the fan splashed";
    }
    const auto first = firsts.find(weapons);
    if (first == firsts.end()) {
      firsts.emplace(weapons, log);
      continue;
    }
    EXPECT_EQ(log.bodyGone, first->second.bodyGone) << "weapons " << weapons;
    EXPECT_EQ(log.score, first->second.score) << "weapons " << weapons;
    EXPECT_EQ(log.hashes, first->second.hashes) << "weapons " << weapons;
  }
}
