// The stages' own bullet kinds (30 to 40), each spawned headless and flown to
// its end, and the stage-1 mid-boss's forward stream in play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/loops.h"
#include "core/managers.h"
#include "core/spawn.h"
#include "playfield/enemy_bullets.h"
#include "tests/big_object_field.h"
#include "tests/test_support.h"

namespace {

// How a bullet's flight ended.
enum class End { Itself, Left, Parent, NotYet };

const char* Name(End e) {
  switch (e) {
    case End::Itself: return "itself";
    case End::Left: return "left the screen";
    case End::Parent: return "with its parent";
    default: return "not yet";
  }
}

std::vector<int32_t> Wrapped(std::vector<int32_t> angles) {
  for (int32_t& a : angles) a = WrapAngle(a);
  return angles;
}

// The bullets one update of a shell fired, in order.
struct Burst {
  int32_t turnAt;               // the shell's burst angle (work5) before it
  std::vector<int32_t> angles;
  std::vector<int32_t> speeds;  // unscaled speed arguments
};

// A play field for the stage kinds: one frame is one walk of the bullet
// manager. The player is parked at (-240, 0) px and untouchable unless a
// test opens it.
class StageBullets : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetPlayField();
    InvulnerableTimer = 1;  // the bullet walk alone never counts it down
    bullets.Init(&EnemyBulletList, &DebrisList, &Player, &GlobalShotTable, &ItemList);
  }
  void TearDown() override { EmptyPlayLists(true); }

  void Walk() {
    bullets.Update();
    StageFrame += 1;
  }
  GameObject* Fire(int32_t kind, int32_t xPx, int32_t yPx, int32_t speed, int32_t angle,
                   int32_t delayCode = 0) {
    GameObject* b = SpawnBullet(&Player, &EnemyBulletList, xPx * Px, yPx * Px, speed, angle, kind,
                                delayCode, 0);
    EXPECT_NE(b, nullptr) << "kind " << kind;
    return b;
  }
  // An active record for attached bullets to ride on, facing its angle.
  GameObject* Parent(int32_t xPx, int32_t yPx, int32_t angle) {
    auto* p = new GameObject;
    ResetGameObject(p);
    p->state = 2;
    p->posX = xPx * Px;
    p->posY = yPx * Px;
    p->angle = angle;
    p->work1 = 1;
    BigEnemyList.Append(p);
    return p;
  }
  GameObject* Attach(GameObject* parent, int32_t kind, int32_t dxPx, int32_t dyPx, int32_t speed,
                     int32_t angle) {
    GameObject* b = SpawnAttachedBullet(&Player, &EnemyBulletList, dxPx * Px, dyPx * Px, speed,
                                        angle, kind, 1, 0, parent);
    EXPECT_NE(b, nullptr) << "kind " << kind;
    return b;
  }
  static bool Listed(const GameObject* b) {
    for (const GameObject* o = EnemyBulletList.head; o; o = o->next)
      if (o == b) return true;
    return false;
  }
  static std::vector<GameObject*> OfKind(int32_t kind) {
    std::vector<GameObject*> out;
    for (GameObject* o = EnemyBulletList.head; o; o = o->next)
      if (o->kind == kind) out.push_back(o);
    return out;
  }
  static std::set<const GameObject*> Present() {
    std::set<const GameObject*> out;
    for (const GameObject* o = EnemyBulletList.head; o; o = o->next) out.insert(o);
    return out;
  }
  // Bullets not in the list before, in list order (kind -1: any).
  static std::vector<GameObject*> NewSince(const std::set<const GameObject*>& before,
                                           int32_t kind = -1) {
    std::vector<GameObject*> out;
    for (GameObject* o = EnemyBulletList.head; o; o = o->next)
      if (!before.count(o) && (kind < 0 || o->kind == kind)) out.push_back(o);
    return out;
  }
  // Walks until the bullet is gone; how it went, judged from its last update:
  // off the play field it left, a parent gone took it, else it ended itself.
  End RunToEnd(const GameObject* b, int limit, int* updates = nullptr) {
    GameObject last = *b;
    for (int n = 1; n <= limit; ++n) {
      Walk();
      if (Listed(b)) {
        last = *b;
        continue;
      }
      if (updates) *updates = n;
      const int32_t sx = ToScreenX(last.posX), sy = ToScreenY(last.posY);
      if (sx < 0 || sx > 640 * Px || sy < 0 || sy > 448 * Px) return End::Left;
      if (last.parent && last.parent->state != 2) return End::Parent;
      return End::Itself;
    }
    return End::NotYet;
  }

  // Walks a shell to its end; each update's new bullets of the kind are a burst.
  std::vector<Burst> BurstsOf(const GameObject* shell, int32_t kind, int limit = 400) {
    std::vector<Burst> bursts;
    for (int n = 0; n < limit && Listed(shell); ++n) {
      const auto before = Present();
      const int32_t turnAt = shell->work5;
      Walk();
      Burst burst{turnAt, {}, {}};
      for (const GameObject* r : NewSince(before, kind)) {
        burst.angles.push_back(r->angle);
        burst.speeds.push_back(r->work3);
      }
      if (!burst.angles.empty()) bursts.push_back(burst);
    }
    EXPECT_FALSE(Listed(shell)) << "the shell ends";
    return bursts;
  }

  EnemyBulletManager bullets{};
};

// The mid-boss section with the enemy bullets in play: one frame is the boss
// walk, then the bullet walk.
class MidBossStream : public bigtest::BigObjectField {
 protected:
  void SetUp() override {
    BigObjectField::SetUp();
    bullets.Init(&EnemyBulletList, &DebrisList, &Player, &GlobalShotTable, &ItemList);
  }
  void FrameWithBullets() {
    MainBossManager.Update(0);
    bullets.Update();
    StageFrame += 1;
  }
  EnemyBulletManager bullets{};
};

}  // namespace

TEST_F(MidBossStream, TheStageOneForwardStreamFliesAheadAndHitsThePlayer) {
  Player.posX = -300 * Px;
  GameObject* midBoss = Spawn(15, 500, 160, 576);
  GameObject* first = nullptr;
  for (int n = 0; n < 2000 && !first; ++n) {
    FrameWithBullets();
    for (GameObject* b = EnemyBulletList.head; b; b = b->next)
      if (b->kind == 30) first = b;
    InvulnerableTimer = 2;  // the player is hit only once the stream is watched
  }
  ASSERT_NE(first, nullptr) << "the mid-boss fired its stream";
  ASSERT_EQ(midBoss->work0, 1) << "fired while following";
  EXPECT_EQ(first->state, 2) << "live after its first update";
  EXPECT_EQ(first->hitPoints, 8);
  EXPECT_EQ(first->hitHalfWidth[0], 5);
  EXPECT_EQ(first->hitHalfHeight[0], 5);

  // Straight ahead at the scaled speed: 4800 on NORMAL is 8533, -127 x 8533 / 100
  // per update.
  const int32_t x0 = first->posX, y0 = first->posY;
  std::set<int32_t> frames;
  for (int n = 1; n <= 20; ++n) {
    FrameWithBullets();
    InvulnerableTimer = 2;
    frames.insert(first->animFrame);
    ASSERT_EQ(first->posX, x0 - 10836 * n);
    ASSERT_EQ(first->posY, y0);
  }
  EXPECT_EQ(frames, (std::set<int32_t>{1, 2, 3, 4}));

  // The player in the line of fire is struck by the stream: a stream bullet
  // that was on the player's spot is spent by the hit.
  InvulnerableTimer = 0;
  bool struck = false;
  for (int n = 0; n < 600 && Player.hitPoints == 3; ++n) {
    std::vector<GameObject*> near;
    for (GameObject* b = EnemyBulletList.head; b; b = b->next) {
      const int32_t dx = b->posX + b->velX - Player.posX, dy = b->posY + b->velY - Player.posY;
      if (b->kind == 30 && b->state == 2 && std::abs(dx) < 12 * Px && std::abs(dy) < 12 * Px)
        near.push_back(b);
    }
    FrameWithBullets();
    if (Player.hitPoints == 3) continue;
    for (GameObject* b : near) struck |= !InList(EnemyBulletList, b);
  }
  EXPECT_EQ(Player.hitPoints, 2) << "the stream reached the player";
  EXPECT_TRUE(struck) << "and it was a stream bullet that hit";
}

// --- stages 1 to 3 ---------------------------------------------------------------

namespace {

struct Flight {
  int32_t stage, kind, difficulty;
  int32_t xPx, yPx, speed, angle;
  bool attached;     // to a parent at (x, y) facing 512, at offset (-40, 0)
  int32_t hitPoints, halfSize;  // after the first update
  End end;
  int updates;  // -1: any, within 2000
};

// clang-format off
const Flight StageOneToThreeFlights[] = {
    // stage 1: the mid-boss's forward stream
    {1, 30, 1, 100, 0, 4800, 512, false, 8, 5, End::Left, -1},
    // stage 2: lob, energy ball (grows less on HARD), stop-and-go, straight balls,
    // spiral, trail piece, rising and sinking drift, shell
    {2, 30, 1, 100, 50, 24, 512, false, 8, 3, End::Left, -1},
    {2, 31, 0, 150, 0, 2000, 512, true, 8, 4, End::Left, -1},
    {2, 31, 2, 150, 0, 2000, 512, true, 8, 4, End::Left, -1},
    {2, 33, 1, 200, -100, 800, 512, false, 8, 5, End::Left, -1},
    {2, 34, 1, 200, 100, 800, 512, false, 8, 5, End::Left, -1},
    {2, 35, 1, 200, 0, 1600, 512, false, 8, 11, End::Left, -1},
    {2, 36, 1, 200, 0, 1600, 512, false, 8, 20, End::Left, -1},
    {2, 37, 1, 200, 0, 1200, 512, false, 8, 5, End::Left, -1},
    {2, 38, 1, 0, 0, 0, 512, false, 0, 5, End::Itself, 6},
    {2, 39, 1, 200, 0, 24, 512, false, 8, 3, End::Left, -1},
    {2, 39, 1, 200, 0, -24, 512, false, 8, 3, End::Left, -1},
    {2, 40, 1, 200, 0, 1600, 512, false, 8, 7, End::Left, -1},
    // stage 3: the land ship's sight glow and line, heavy beam and its run,
    // stopping shells, rising shell, homing shot, trail piece
    {3, 31, 1, 100, 0, 16000, 512, true, 0, 5, End::Left, -1},
    {3, 39, 1, 100, 0, 16000, 512, true, 0, 5, End::Left, -1},
    {3, 32, 1, 100, 0, 16000, 512, true, 8, 80, End::Left, -1},
    {3, 40, 1, 100, 0, 16000, 512, true, 8, 80, End::Left, -1},
    {3, 34, 1, 250, 0, 800, 512, false, 8, 4, End::Itself, -1},
    {3, 35, 3, 250, 0, 800, 512, false, 8, 4, End::Itself, -1},
    {3, 36, 1, 0, 100, 800, 768, false, 8, 4, End::Itself, -1},
    {3, 37, 1, 200, -100, 3000, 512, false, 8, 5, End::Left, -1},
    {3, 38, 1, 0, 0, 0, 512, false, 0, 5, End::Itself, 6},
};
// clang-format on

}  // namespace

TEST_F(StageBullets, EveryKindOfStagesOneToThreeGoesLiveAtOnceAndFliesToItsEnd) {
  for (const Flight& f : StageOneToThreeFlights) {
    SCOPED_TRACE(testing::Message() << "stage " << f.stage << " kind " << f.kind << " difficulty "
                                    << f.difficulty << " speed " << f.speed);
    Stage = f.stage;
    Difficulty = f.difficulty;
    GameObject* b = f.attached ? Attach(Parent(f.xPx, f.yPx, 512), f.kind, -40, 0, f.speed, f.angle)
                               : Fire(f.kind, f.xPx, f.yPx, f.speed, f.angle);
    ASSERT_NE(b, nullptr);
    Walk();
    ASSERT_TRUE(Listed(b));
    EXPECT_EQ(b->state, 2);
    EXPECT_EQ(b->hitPoints, f.hitPoints);
    EXPECT_EQ(b->hitHalfWidth[0], f.halfSize);
    int updates = 0;
    EXPECT_STREQ(Name(RunToEnd(b, 2000, &updates)), Name(f.end));
    if (f.updates > 0) {
      EXPECT_EQ(updates + 1, f.updates);
    }
    EmptyPlayLists(true);
  }
}

TEST_F(StageBullets, StopAndGoShotsFlyStandAndTurnBySixPhases) {
  Stage = 2;
  struct Case {
    int32_t kind, yPx;
  } cases[] = {{33, -100}, {33, 100}, {34, -100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at y " << c.yPx);
    GameObject* b = Fire(c.kind, 200, c.yPx, 800, 512);
    // Runs of updates that fly (with their course) or stand.
    struct Run {
      bool flying;
      int32_t course;
      int updates;
    };
    std::vector<Run> runs;
    for (int n = 0; n < 100; ++n) {
      const int32_t x = b->posX, y = b->posY;
      const int32_t aim = DirectionTo(x, y, Player.posX, Player.posY);
      Walk();
      const bool flying = b->posX != x || b->posY != y;
      if (flying && c.kind == 34 && !runs.empty() && !runs.back().flying) {
        EXPECT_EQ(b->angle, aim) << "a new course at the player";
      }
      if (runs.empty() || runs.back().flying != flying)
        runs.push_back({flying, b->angle, 0});
      runs.back().updates += 1;
      if (flying) {
        // 800 unscaled is 8 a step: 1 px an update along the course.
        EXPECT_NEAR(std::abs(b->posX - x) + std::abs(b->posY - y), Px, Px / 2);
      }
    }
    ASSERT_EQ(runs.size(), 7u);
    const int lengths[7] = {12, 13, 13, 13, 13, 13, 100 - 77};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(runs[i].updates, lengths[i]) << "run " << i;
    if (c.kind == 33) {
      // Back toward the player's side: down when the player is below, up when
      // above; straight left from the seventh phase.
      const int32_t back = c.yPx < 0 ? 320 : 704;
      EXPECT_EQ(runs[0].course, 512);
      EXPECT_EQ(runs[2].course, back);
      EXPECT_EQ(runs[4].course, back);
      EXPECT_EQ(runs[6].course, 512);
    }
    EmptyPlayLists(true);
  }
}

TEST_F(StageBullets, TheEnergyBallGrowsAtItsParentThenFliesOrGoesWhenTheParentTurns) {
  Stage = 2;
  struct Case {
    int32_t difficulty;
    int growUpdates, fullScale;
  } cases[] = {{0, 47, 150}, {1, 47, 150}, {2, 30, 100}, {3, 30, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    Difficulty = c.difficulty;
    GameObject* parent = Parent(150, 20, 512);
    GameObject* ball = Attach(parent, 31, -40, 0, 2000, 512);
    int grown = -1;
    for (int n = 1; n <= c.growUpdates + 24; ++n) {
      parent->posY += Px;  // the ball rides along
      Walk();
      ASSERT_EQ(ball->posX, parent->posX - 40 * Px) << "update " << n;
      ASSERT_EQ(ball->posY, parent->posY);
      if (grown < 0 && ball->work6 == c.fullScale) grown = n;
    }
    EXPECT_EQ(grown, c.growUpdates);
    EXPECT_EQ(ball->hitHalfWidth[0], c.fullScale * 40 / 100);
    EXPECT_NE(ball->subSpriteKind[0], 0) << "the beam cannot cancel it";
    // Let go after 25 updates at full size: it flies on by its spawn velocity.
    const int32_t x = ball->posX;
    Walk();
    EXPECT_EQ(ball->posX, x + ball->velX);
    EXPECT_LT(ball->velX, 0);
    EmptyPlayLists(true);
  }

  // Held, it goes as soon as its parent turns away from 512.
  GameObject* parent = Parent(150, 20, 512);
  GameObject* ball = Attach(parent, 31, -40, 0, 2000, 512);
  for (int n = 0; n < 10; ++n) Walk();
  parent->angle = 500;
  EXPECT_STREQ(Name(RunToEnd(ball, 1)), Name(End::Itself));
}

TEST_F(StageBullets, TheLaserLineChargesTurningIntoLineThenHitsAlongItsWholeLength) {
  Stage = 2;
  GameObject* parent = Parent(250, 0, 512);
  GameObject* line = Attach(parent, 32, -30, 0, 0, 512);
  Walk();
  EXPECT_EQ(line->angle, 136) << "turns in from 128";
  EXPECT_EQ(line->hitHalfWidth[0], 1) << "only a 1 px box while it charges";
  int inLine = -1, firing = -1;
  for (int n = 2; n <= 200 && firing < 0; ++n) {
    Walk();
    if (inLine < 0 && line->angle == 512) inLine = n;
    if (line->hitHalfWidth[0] == 10000) firing = n;
  }
  EXPECT_EQ(inLine, 48) << "48 turns of 8 from 128";
  EXPECT_EQ(firing, inLine + 51) << "50 updates in line, then it fires";
  EXPECT_EQ(line->posX, parent->posX - 30 * Px);

  // The whole field to its left within 4 px of its height is hit; beside it not.
  InvulnerableTimer = 0;
  Player.posX = -300 * Px;
  Player.posY = 5 * Px;
  Walk();
  EXPECT_EQ(Player.hitPoints, 3);
  Player.posY = 4 * Px;
  Walk();
  EXPECT_EQ(Player.hitPoints, 2) << "560 px away, on the line";
  EXPECT_TRUE(Listed(line)) << "it stays after a hit";

  // It goes when the parent stops firing (work1 0) or turns away.
  parent->work1 = 0;
  EXPECT_STREQ(Name(RunToEnd(line, 1)), Name(End::Itself));
  parent->work1 = 1;
  GameObject* second = Attach(parent, 32, -30, 0, 0, 512);
  Walk();
  parent->angle = 513;
  EXPECT_STREQ(Name(RunToEnd(second, 1)), Name(End::Itself));
}

TEST_F(StageBullets, TheLandShipsSightAndHeavyBeamRideItsTurretAndRunOutAlongItsAim) {
  Stage = 3;
  GameObject* turret = Parent(150, 40, 540);
  GameObject* sight = Attach(turret, 31, 0, 0, 16000, 512);
  GameObject* beam = Attach(turret, 32, 0, 0, 16000, 512);
  InvulnerableTimer = 0;
  for (int n = 1; n <= 8; ++n) {
    const bool evenFrame = StageFrame % 2 == 0;
    Walk();
    EXPECT_EQ(sight->angle, 540) << "turned with the turret";
    EXPECT_EQ(SceneryState, n) << "the beam counts its updates at the muzzle";
    EXPECT_EQ(beam->animFrame == 0, n <= 6 || evenFrame)
        << "its glow shows from the seventh, never on even frames";
    if (n < 5) {
      EXPECT_EQ(sight->kind, 31);
      EXPECT_EQ(sight->posX, RotatedOffsetX(turret->posX, -85, 0, 540));
    }
  }
  EXPECT_EQ(sight->kind, 39);
  EXPECT_EQ(beam->kind, 40);
  EXPECT_EQ(beam->posX, RotatedOffsetX(turret->posX, -175, 0, 540));

  // Both run out along the aim, the beam striking with its 80 px box.
  Player.posX = beam->posX;
  Player.posY = beam->posY;
  const int32_t sightX = sight->posX;
  Walk();
  EXPECT_LT(sight->posX, sightX - 19 * Px);
  EXPECT_EQ(sight->posX, RotatedOffsetX(turret->posX, -25, 0, 540) + sight->velX * sight->work1);
  EXPECT_EQ(Player.hitPoints, 2) << "struck by the heavy beam";
  EmptyPlayLists(true);

  // The sight never hurts, wherever it is.
  turret = Parent(150, 40, 512);
  sight = Attach(turret, 31, 0, 0, 16000, 512);
  for (int n = 0; n < 12; ++n) {
    InvulnerableTimer = 0;
    Player.posX = sight->posX + (sight->kind == 39 ? sight->velX : 0);
    Player.posY = sight->posY;
    Walk();
  }
  EXPECT_EQ(Player.hitPoints, 2);
  EXPECT_EQ(InvulnerableTimer, 0) << "never struck";
}

TEST_F(StageBullets, StoppingShellsBurstIntoTheirRings) {
  Stage = 3;
  struct Case {
    int32_t kind, yPx, angle;
    int32_t ringKind;
    std::vector<int32_t> ring;  // angles in the order fired
  } cases[] = {
      {34, 0, 512, 3, {576, 704, 832, 960, 64, 192, 320, 448}},
      {35, 0, 512, 14, {640, 512, 896, 768, 128, 0, 384, 256}},
      // The rising shell: straight up, off the axes, and not quite up.
      {36, 150, 767, 37, {0, 128, 256, 384, 512, 640, 768, 896}},
      {36, 150, 772, 37, {64, 192, 320, 448, 576, 704, 832, 960}},
      {36, 150, 700, 37, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at angle " << c.angle);
    GameObject* shell = Fire(c.kind, 200, c.yPx, 800, c.angle);
    std::vector<int32_t> ring;
    int32_t stoppedAtY = 0;
    int sinceStop = -1;
    for (int n = 0; n < 300 && Listed(shell); ++n) {
      const int32_t y = shell->posY;
      const auto before = Present();
      Walk();
      if (!Listed(shell)) break;
      if (sinceStop < 0 && shell->work0 == 0) {
        sinceStop = 0;
        stoppedAtY = shell->posY;
      } else if (sinceStop >= 0) {
        ++sinceStop;
        EXPECT_EQ(shell->posY, y) << "stands once stopped";
      }
      for (const GameObject* r : NewSince(before, c.ringKind)) {
        ring.push_back(r->angle);
        EXPECT_EQ(r->state, 2) << "the ring flies from its first walk";
      }
    }
    EXPECT_FALSE(Listed(shell)) << "gone once its frames run out";
    EXPECT_GT(sinceStop, 0);
    EXPECT_EQ(ring, c.ring);
    if (c.kind == 36) {
      EXPECT_LE(stoppedAtY, -120 * Px) << "stops high";
      EXPECT_GT(stoppedAtY, -224 * Px) << "still on the screen";
    }
    EmptyPlayLists(true);
  }
}

TEST_F(StageBullets, SpiralAndHomingShotsSteerAndLeaveAHarmlessTrail) {
  // The stage-2 spiral: 1 px an update at speed 800 (NORMAL), a turn of 12
  // after every 12 px, each fourth turn smaller by one.
  Stage = 2;
  GameObject* spiral = Fire(37, 200, 0, 800, 512);
  std::vector<int32_t> turns;
  for (int n = 1; n <= 200; ++n) {
    const int32_t angle = spiral->angle;
    Walk();
    if (spiral->angle != angle) turns.push_back(WrapAngle(angle - spiral->angle));
    if (n == 13) {
      EXPECT_TRUE(turns.empty()) << "13 px before the first turn";
    }
  }
  ASSERT_GE(turns.size(), 9u);
  EXPECT_EQ(std::vector<int32_t>(turns.begin(), turns.begin() + 9),
            (std::vector<int32_t>{12, 12, 12, 12, 11, 11, 11, 11, 10}));
  const std::vector<GameObject*> trail = OfKind(38);
  ASSERT_EQ(trail.size(), 5u) << "a piece an update, each gone in its sixth";
  for (const GameObject* t : trail) EXPECT_EQ(t->hitPoints, 0);
  EmptyPlayLists(true);

  // The stage-3 homing shot: slows to a stop, aims, then speeds up turning
  // toward the player by at most 10 an update while below 6000.
  Stage = 3;
  GameObject* homing = Fire(37, 200, -100, 2000, 512);
  for (int n = 1; n <= 20; ++n) {
    Walk();
    ASSERT_EQ(homing->speed, n < 20 ? 2000 - 100 * n : 0);
  }
  EXPECT_EQ(homing->angle, DirectionTo(homing->posX, homing->posY, Player.posX, Player.posY));
  EXPECT_TRUE(OfKind(38).empty()) << "no trail while it slows";
  Player.posY = 200 * Px;  // the player dodges: the shot comes round
  for (int n = 0; n < 60; ++n) {
    const int32_t angle = homing->angle;
    const int32_t aim = DirectionTo(homing->posX, homing->posY, Player.posX, Player.posY);
    Walk();
    const int32_t turned = AngleDifference(homing->angle, angle);
    ASSERT_LE(std::abs(turned), 10);
    if (std::abs(AngleDifference(aim, angle)) > 10) {
      ASSERT_EQ(std::abs(turned), 10) << "turns its fastest toward the player";
    }
  }
  EXPECT_EQ(homing->speed, 60 * 75);
  EXPECT_EQ(OfKind(38).size(), 5u);

  // The player sitting on the trail is not hurt by it.
  InvulnerableTimer = 0;
  const GameObject* piece = OfKind(38).back();
  Player.posX = piece->posX;
  Player.posY = piece->posY;
  homing->posX = homing->posY = 300 * Px;  // the shot itself far away
  Walk();
  EXPECT_EQ(Player.hitPoints, 3);
}

TEST_F(StageBullets, LobsArcAndDriftsRiseOrSinkWhileTheyDriftLeft) {
  Stage = 2;
  // Speed argument 24: 3 px a frame to the left; up at 7.5 px a frame at first,
  // 1/8 px a frame less every update: at the top after 60 updates.
  GameObject* lob = Fire(30, 200, 50, 24, 300);
  int32_t topY = lob->posY, topAt = 0;
  for (int n = 1; n <= 80; ++n) {
    const int32_t x = lob->posX;
    Walk();
    ASSERT_EQ(lob->posX - x, -127 * 24) << "the spawn angle plays no part";
    if (lob->posY < topY) {
      topY = lob->posY;
      topAt = n;
    }
  }
  EXPECT_EQ(topAt, 59);
  EXPECT_EQ(topY, 50 * Px - 127 * (59 * 60 / 2)) << "up by 59 + 58 + ... + 1 steps of 127";
  EmptyPlayLists(true);

  // A pair of opposite speed arguments: one rises, one sinks, at 3 px a frame,
  // both pulled left faster and faster.
  GameObject* up = Fire(39, 200, 0, 24, 512);
  GameObject* down = Fire(39, 200, 0, -24, 512);
  for (int n = 1; n <= 30; ++n) {
    Walk();
    ASSERT_EQ(up->posY, -n * 127 * 24);
    ASSERT_EQ(down->posY, n * 127 * 24);
    ASSERT_EQ(up->posX, 200 * Px - 127 * n * (n + 1) / 2);
  }
}

// --- stages 4 to 7 ---------------------------------------------------------------

namespace {

// clang-format off
const Flight StageFourToSevenFlights[] = {
    // stage 4: turning crosses (even and odd spawn angle), homing shot and its
    // trail, drifting shot, bar, ball with its wave pair and their short trail
    {4, 30, 1, 250, 0, 800, 512, false, 8, 4, End::Itself, -1},
    {4, 30, 3, 250, 0, 800, 513, false, 8, 4, End::Itself, -1},
    {4, 31, 1, 200, -100, 2000, 512, false, 8, 5, End::Left, -1},
    {4, 32, 1, 0, 0, 0, 512, false, 0, 5, End::Itself, 6},
    {4, 33, 1, 200, 0, 1600, 512, false, 8, 3, End::Left, -1},
    {4, 34, 1, 200, 0, 1600, 512, false, 8, 4, End::Left, -1},
    {4, 35, 1, 200, 0, 1600, 512, false, 8, 20, End::Left, -1},
    {4, 36, 1, 200, 0, 1600, 512, false, 8, 4, End::Left, -1},
    {4, 37, 1, 200, 0, 1600, 512, false, 8, 4, End::Left, -1},
    {4, 38, 1, 0, 0, 0, 512, false, 0, 4, End::Itself, 4},
    // stage 5: side-pair dropper, its braking pair, glow and beam on a parent,
    // turning bursts, homing shot, trail, bar
    {5, 30, 1, 200, 0, 1600, 512, false, 8, 5, End::Left, -1},
    {5, 31, 1, 200, 0, 1600, 512, false, 8, 4, End::Left, -1},
    {5, 32, 1, 200, 0, 1600, 512, false, 8, 4, End::Left, -1},
    {5, 33, 1, 250, 0, 2400, 512, true, 0, 0, End::Left, -1},
    {5, 34, 1, 250, 0, 2400, 512, true, 8, 35, End::Left, -1},
    {5, 35, 1, 250, 0, 800, 512, false, 8, 4, End::Itself, -1},
    {5, 35, 2, 250, 0, 800, 513, false, 8, 4, End::Itself, -1},
    {5, 36, 1, 200, -100, 2000, 512, false, 8, 5, End::Left, -1},
    {5, 37, 1, 0, 0, 0, 512, false, 0, 5, End::Itself, 6},
    {5, 38, 1, 200, 0, 1600, 512, false, 8, 4, End::Left, -1},
    // stage 6: pulsing orb, the shot that waits and aims, splitting shots,
    // homing shot, trail, wide bar
    {6, 32, 1, 200, 0, 1600, 512, false, 8, 11, End::Left, -1},
    {6, 33, 1, 200, 0, 1600, 512, false, 0, 6, End::Left, -1},
    {6, 34, 1, 200, 0, 1600, 512, false, 8, 5, End::Itself, 25},
    {6, 34, 2, 200, 0, 1600, 512, false, 8, 5, End::Itself, 25},
    {6, 35, 1, 200, 0, 1600, 512, false, 8, 5, End::Itself, 25},
    {6, 35, 3, 200, 0, 1600, 512, false, 8, 5, End::Itself, 25},
    {6, 36, 1, 200, -100, 2000, 512, false, 8, 5, End::Left, -1},
    {6, 37, 1, 0, 0, 0, 512, false, 0, 5, End::Itself, 6},
    {6, 38, 1, 200, 0, 1600, 512, false, 8, 8, End::Left, -1},
    // stage 7: growing ball, ball with its stream and a stream piece, glow and
    // beam on a parent, shrinking orb, fading orb
    {7, 30, 1, 200, 0, 1600, 512, false, 8, 18, End::Left, -1},
    {7, 31, 1, 200, 0, 1600, 512, false, 8, 21, End::Left, -1},
    {7, 32, 1, 200, 0, 0, 512, false, 8, 20, End::Itself, 95},
    {7, 33, 1, 250, 0, 2400, 512, true, 0, 0, End::Left, -1},
    {7, 34, 1, 250, 0, 2400, 512, true, 8, 35, End::Left, -1},
    {7, 35, 1, 200, 0, 800, 512, false, 8, 11, End::Itself, -1},
    {7, 36, 1, 200, 0, 1600, 512, false, 8, 18, End::Itself, -1},
};
// clang-format on

}  // namespace

TEST_F(StageBullets, EveryKindOfStagesFourToSevenGoesLiveAtOnceAndFliesToItsEnd) {
  for (const Flight& f : StageFourToSevenFlights) {
    SCOPED_TRACE(testing::Message() << "stage " << f.stage << " kind " << f.kind << " difficulty "
                                    << f.difficulty << " angle " << f.angle);
    Stage = f.stage;
    Difficulty = f.difficulty;
    GameObject* b = f.attached ? Attach(Parent(f.xPx, f.yPx, 512), f.kind, 0, 0, f.speed, f.angle)
                               : Fire(f.kind, f.xPx, f.yPx, f.speed, f.angle);
    ASSERT_NE(b, nullptr);
    Walk();
    ASSERT_TRUE(Listed(b));
    EXPECT_EQ(b->state, 2);
    EXPECT_EQ(b->hitPoints, f.hitPoints);
    EXPECT_EQ(b->hitHalfWidth[0], f.halfSize);
    int updates = 0;
    EXPECT_STREQ(Name(RunToEnd(b, 2000, &updates)), Name(f.end));
    if (f.updates > 0) {
      EXPECT_EQ(updates + 1, f.updates);
    }
    EmptyPlayLists(true);
  }
}

TEST_F(StageBullets, StoppedShellsFireTurningBurstsByTheParityOfTheirSpawnAngle) {
  // Stage 4: seven crosses turning by 16 from -80 (even angle) or 80 (odd).
  Stage = 4;
  struct Case {
    int32_t difficulty, angle;
  } crosses[] = {{1, 512}, {1, 513}, {2, 512}};
  for (const Case& c : crosses) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " angle " << c.angle);
    Difficulty = c.difficulty;
    GameObject* shell = Fire(30, 250, 0, 800, c.angle);
    const std::vector<Burst> bursts = BurstsOf(shell, 2);
    ASSERT_EQ(bursts.size(), 7u);
    const int32_t first = c.angle % 2 == 0 ? -80 : 80, turn = c.angle % 2 == 0 ? 16 : -16;
    for (int i = 0; i < 7; ++i) {
      const int32_t a = first + turn * i;
      EXPECT_EQ(bursts[i].turnAt, a);
      if (c.difficulty < 2) {
        EXPECT_EQ(bursts[i].angles, Wrapped({a, a + 256, a + 512, a + 768}));
        EXPECT_EQ(bursts[i].speeds, (std::vector<int32_t>{2000, 2000, 2000, 2000}));
      } else {
        const int32_t t = a * 2 / 3;
        EXPECT_EQ(bursts[i].angles, Wrapped({t, t + 341, t + 682, t + 170, t + 511, t + 852}));
        EXPECT_EQ(bursts[i].speeds, (std::vector<int32_t>{2000, 2000, 2000, 1600, 1600, 1600}));
      }
    }
    EmptyPlayLists(true);
  }

  // Stage 5: on NORMAL every second of seven bursts, two fans of three, the
  // second at half speed; on HARD seven crosses, each 300 slower.
  Stage = 5;
  Difficulty = 1;
  std::vector<Burst> bursts = BurstsOf(Fire(35, 250, 0, 800, 512), 2);
  ASSERT_EQ(bursts.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const int32_t a = -160 + 64 * i;  // bursts 1, 3, 5 and 7
    EXPECT_EQ(bursts[i].turnAt, a);
    EXPECT_EQ(bursts[i].angles, Wrapped({a, a + 341, a - 341, a, a + 341, a - 341}));
    EXPECT_EQ(bursts[i].speeds, (std::vector<int32_t>{2400, 2400, 2400, 1200, 1200, 1200}));
  }
  EmptyPlayLists(true);
  Difficulty = 2;
  bursts = BurstsOf(Fire(35, 250, 0, 800, 513), 2);
  ASSERT_EQ(bursts.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    const int32_t a = 160 - 32 * i;
    EXPECT_EQ(bursts[i].turnAt, a);
    EXPECT_EQ(bursts[i].angles, Wrapped({a, a + 256, a + 512, a + 768}));
    const int32_t s = 2800 - 300 * i;
    EXPECT_EQ(bursts[i].speeds, (std::vector<int32_t>{s, s, s, s}));
  }
}

TEST_F(StageBullets, SplittingShotsSplitAfter25UpdatesByDifficulty) {
  Stage = 6;
  struct Case {
    int32_t kind, difficulty, delayCode;
    std::vector<int32_t> kinds, angles, speeds;
  } cases[] = {
      // Kind 34 turns its fan by the carried value less 256.
      {34, 1, 0, {2, 2, 2}, {376, 256, 136}, {1800, 1800, 1800}},
      {34, 1, 1256, {2, 2, 2}, {632, 512, 392}, {1800, 1800, 1800}},
      {34, 2, 1256, {2, 2, 2, 2}, {632, 552, 472, 392}, {1600, 1600, 1600, 1600}},
      {35, 1, 0, {22, 22, 22, 20, 20}, {412, 512, 612, 462, 562}, {1600, 1600, 1600, 1200, 1200}},
      {35, 3, 0, {22, 22, 22}, {412, 512, 612}, {1600, 1600, 1600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " difficulty " << c.difficulty
                                    << " delay " << c.delayCode);
    Difficulty = c.difficulty;
    GameObject* shot = Fire(c.kind, 200, 0, 1600, 512, c.delayCode);
    for (int n = 1; n < 25; ++n) Walk();
    const auto before = Present();
    Walk();
    EXPECT_FALSE(Listed(shot));
    std::vector<int32_t> kinds, angles, speeds;
    for (const GameObject* r : NewSince(before)) {
      kinds.push_back(r->kind);
      angles.push_back(r->angle);
      speeds.push_back(r->work3);
    }
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(angles, c.angles);
    EXPECT_EQ(speeds, c.speeds);
    EmptyPlayLists(true);
  }
}

TEST_F(StageBullets, TheWaitingShotGrowsStandsItsCarriedTimeThenAims) {
  Stage = 6;
  InvulnerableTimer = 0;
  struct Case {
    int32_t wait;
    int standing;  // updates it stands still before it goes
  } cases[] = {{30, 31}, {0, 14}};  // without a wait, until it has grown
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "waiting time " << c.wait);
    Player.posX = -240 * Px;
    Player.posY = 100 * Px;
    GameObject* shot = Fire(33, 200, 0, 1600, 512, 1000 + c.wait);
    int standing = 0;
    bool hurtfulBeforeFull = false;
    Walk();  // the carried value moves to its waiting time
    ASSERT_EQ(shot->work3, c.wait);
    while (shot->work0 == 0) {
      const int32_t x = shot->posX;
      Walk();
      ASSERT_TRUE(Listed(shot));
      if (shot->hitPoints > 0 && shot->work6 < 100) hurtfulBeforeFull = true;
      if (shot->posX == x) ++standing;
      ASSERT_LT(standing, 100);
    }
    EXPECT_FALSE(hurtfulBeforeFull) << "harmless until fully grown";
    EXPECT_EQ(shot->hitPoints, 8);
    EXPECT_EQ(standing, c.standing) << "the update it is released in stands too";
    EXPECT_EQ(shot->posX, 200 * Px - 64 * 127 * 8) << "out 60 px (8 steps of 8 px) and stood";
    EXPECT_EQ(shot->angle, DirectionTo(shot->posX, shot->posY, Player.posX, Player.posY));
    const int32_t x = shot->posX;
    Walk();
    EXPECT_EQ(shot->posX - x, CosTable[shot->angle] * shot->speed / 150) << "NORMAL: speed / 150";
    EmptyPlayLists(true);
  }
}

TEST_F(StageBullets, BeamsRunOutFromAPointOfTheirParentAndGoWithIt) {
  struct Case {
    int32_t stage, dx, dy;
  } cases[] = {{5, 163, 70}, {7, 124, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage);
    Stage = c.stage;
    GameObject* parent = Parent(250, -50, 700);
    GameObject* glow = Attach(parent, 33, 0, 0, 2400, 300);
    GameObject* beam = Attach(parent, 34, 0, 0, 2400, 300);
    for (int n = 1; n <= 2; ++n) {
      Walk();
      EXPECT_EQ(beam->posX, parent->posX - c.dx * Px) << "held at its point, update " << n;
      EXPECT_EQ(beam->posY, parent->posY + c.dy * Px);
      EXPECT_EQ(beam->angle, 512);
    }
    parent->posY += 10 * Px;
    Walk();
    // 2400 at 512: 127 x 24 an update to the left, from the third live update.
    EXPECT_EQ(beam->posX, parent->posX - c.dx * Px - 127 * 24);
    EXPECT_EQ(beam->posY, parent->posY + c.dy * Px);
    EXPECT_EQ(glow->posX, beam->posX);
    EXPECT_EQ(glow->hitHalfWidth[0], 0) << "the glow has no box";
    EXPECT_EQ(glow->hitPoints, 0);
    EXPECT_NE(beam->subSpriteKind[0], 0);
    for (int n = 0; n < 5; ++n) Walk();
    EXPECT_EQ(beam->posX, parent->posX - c.dx * Px - 127 * 24 * 6);
    // Shot down, the parent takes both with it; once removed, it is never read.
    parent->state = 3;
    Walk();
    EXPECT_FALSE(Listed(beam));
    EXPECT_FALSE(Listed(glow));
    GameObject* second = Attach(parent = Parent(250, 0, 512), 34, 0, 0, 2400, 512);
    Walk();
    BigEnemyList.Remove(parent);
    Walk();
    EXPECT_FALSE(Listed(second));
    EmptyPlayLists(true);
  }
}

TEST_F(StageBullets, DriftingAndWindingShotsOfStageFour) {
  Stage = 4;
  // A carried angle (256, down) adds a drift of speed / 1800 of the table.
  GameObject* straight = Fire(33, 200, -50, 1600, 512);
  GameObject* drifting = Fire(33, 200, 50, 1600, 512, 1000 + 256);
  for (int n = 1; n <= 20; ++n) {
    Walk();
    ASSERT_EQ(straight->posY, -50 * Px);
    ASSERT_EQ(drifting->posX, straight->posX);
    ASSERT_EQ(drifting->posY, 50 * Px + n * (SinTable[256] * drifting->speed / 1800));
  }
  EmptyPlayLists(true);

  // The ball sends its pair off 40 px ahead; they wind around its line in
  // opposite phase and leave short harmless trails.
  GameObject* ball = Fire(35, 200, 0, 1600, 512);
  Walk();
  ASSERT_EQ(OfKind(36).size(), 1u);
  ASSERT_EQ(OfKind(37).size(), 1u);
  GameObject* upper = OfKind(36)[0];
  GameObject* lower = OfKind(37)[0];
  EXPECT_EQ(upper->state, 2) << "live in the walk that made it";
  int32_t widest = 0;
  for (int n = 0; n < 60; ++n) {
    Walk();
    ASSERT_EQ(upper->posY, -lower->posY) << "mirrored about the ball's line";
    ASSERT_EQ(upper->posX, lower->posX);
    ASSERT_EQ(upper->subSpriteOffsetX[0], RotatedOffsetX(ball->posX, -40, 0, 512))
        << "its line runs 40 px ahead of the ball";
    widest = std::max(widest, std::abs(upper->posY));
    if (n == 0) {
      EXPECT_LT(upper->posY, 0) << "the kind-36 one swings up first";
    }
  }
  EXPECT_GT(widest, 20 * Px);
  const std::vector<GameObject*> trail = OfKind(38);
  EXPECT_FALSE(trail.empty());
  for (const GameObject* t : trail) EXPECT_EQ(t->hitPoints, 0);
}

TEST_F(StageBullets, StageFiveDropsFivePairsThatBrakeAimAndSpeedUp) {
  Stage = 5;
  GameObject* dropper = Fire(30, 250, 0, 1600, 512);
  std::vector<int> pairsAt;
  for (int n = 1; n <= 40; ++n) {
    const auto before = Present();
    Walk();
    const std::vector<GameObject*> pair = NewSince(before, 31);
    if (pair.empty()) continue;
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0]->angle, 768);
    EXPECT_EQ(pair[1]->angle, 256);
    pairsAt.push_back(n);
  }
  EXPECT_EQ(pairsAt, (std::vector<int>{4, 8, 12, 16, 20}));
  EmptyPlayLists(true);

  // One of the pair: brakes from 6000 to a stop, turns at the player as kind
  // 32 and speeds up by 50 an update to its scaled speed.
  GameObject* side = Fire(31, 100, -100, 3200, 768);
  for (int n = 0; n < 21; ++n) Walk();
  EXPECT_EQ(side->kind, 32);
  EXPECT_EQ(side->angle, DirectionTo(side->posX, side->posY, Player.posX, Player.posY));
  Walk();
  EXPECT_EQ(side->state, 2);
  EXPECT_EQ(side->work0, 50);
  for (int n = 0; n < 9; ++n) Walk();
  EXPECT_EQ(side->work0, 500);
  (void)dropper;
}

TEST_F(StageBullets, HomingShotsWithoutASlowingPhaseSteerByStageAndDifficulty) {
  struct Case {
    int32_t stage, kind, difficulty;
    int32_t speedUp, turnsBelow, turn, trailKind;
  } cases[] = {
      {4, 31, 1, 60, 5200, 4, 32},  {4, 31, 3, 60, 5200, 12, 32},
      {5, 36, 1, 75, 6400, 2, 37},  {5, 36, 2, 75, 6400, 2, 37},
      {6, 36, 0, 100, 5600, 4, 37}, {6, 36, 3, 100, 5600, 4, 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " difficulty " << c.difficulty);
    Stage = c.stage;
    Difficulty = c.difficulty;
    Player.posX = -240 * Px;
    Player.posY = 200 * Px;  // below: the shot must come round
    GameObject* shot = Fire(c.kind, 200, -100, 2000, 512);
    const int32_t vx = shot->velX;
    Walk();
    EXPECT_EQ(shot->posX, 200 * Px + vx) << "the first update flies on at the spawn velocity";
    EXPECT_EQ(shot->speed, 2000) << "the unscaled spawn speed";
    EXPECT_TRUE(OfKind(c.trailKind).empty());
    bool turnedFully = false;
    for (int n = 1; n <= 80; ++n) {
      const int32_t angle = shot->angle;
      Walk();
      ASSERT_EQ(shot->speed, 2000 + c.speedUp * n);
      const int32_t turned = std::abs(AngleDifference(shot->angle, angle));
      if (shot->speed < c.turnsBelow) {
        ASSERT_LE(turned, c.turn);
        turnedFully |= turned == c.turn;
      } else {
        ASSERT_EQ(turned, 0) << "too fast to turn";
      }
    }
    EXPECT_TRUE(turnedFully);
    EXPECT_FALSE(OfKind(c.trailKind).empty());
    for (const GameObject* t : OfKind(c.trailKind)) EXPECT_EQ(t->hitPoints, 0);
    EmptyPlayLists(true);
  }
}

TEST_F(StageBullets, BarsAndOrbsGrowToTheirStagesSizes) {
  struct Bar {
    int32_t stage, kind, halfWidth, fullHalfHeight;
  } bars[] = {{4, 34, 4, 45}, {5, 38, 4, 60}, {6, 38, 8, 56}};
  for (const Bar& c : bars) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " bar");
    Stage = c.stage;
    for (int32_t difficulty : {0, 3}) {  // the same on every difficulty
      Difficulty = difficulty;
      GameObject* bar = Fire(c.kind, 250, 0, 200, 512);
      for (int n = 0; n < 120; ++n) Walk();
      EXPECT_EQ(bar->hitHalfWidth[0], c.halfWidth);
      EXPECT_EQ(bar->hitHalfHeight[0], c.fullHalfHeight);
      EmptyPlayLists(true);
    }
  }

  // Stage 6's orb grows and then pulses between 80 and 100 % for good; stage 7's
  // pulses for 20 updates and shrinks away. Their boxes follow the size.
  Stage = 6;
  GameObject* orb = Fire(32, 250, 0, 100, 512);
  std::set<int32_t> scales;
  for (int n = 0; n < 200; ++n) {
    Walk();
    ASSERT_EQ(orb->hitHalfWidth[0], orb->work6 * 55 / 100);
    if (n >= 20) scales.insert(orb->work6);
  }
  EXPECT_EQ(*scales.begin(), 80);
  EXPECT_EQ(*scales.rbegin(), 100);
  EmptyPlayLists(true);
  Stage = 7;
  orb = Fire(35, 250, 0, 100, 512);
  int updates = 0;
  EXPECT_STREQ(Name(RunToEnd(orb, 200, &updates)), Name(End::Itself));
  EXPECT_EQ(updates, 9 + 20 + 16) << "grows in 9, pulses 20 down to 80 %, shrinks by 5 in 16";
}

TEST_F(StageBullets, StageSevenBallsStreamsAndTheFadingOrb) {
  Stage = 7;
  InvulnerableTimer = 0;
  // The ball leaves a stream piece an update; the pieces hurt and the beam
  // cannot cancel them.
  GameObject* ball = Fire(31, 250, 0, 800, 512);
  for (int n = 0; n < 10; ++n) Walk();
  const std::vector<GameObject*> stream = OfKind(32);
  ASSERT_EQ(stream.size(), 10u);
  for (const GameObject* p : stream) {
    EXPECT_NE(p->subSpriteKind[0], 0);
    EXPECT_EQ(p->hitPoints, 8);
  }
  EXPECT_EQ(ball->velX, -127 * 8) << "the unscaled speed";
  GameObject* piece = stream.front();
  Player.posX = piece->posX + piece->velX;
  Player.posY = piece->posY;
  ball->posX = ball->posY = -300 * Px;  // the ball itself out of the way
  Walk();
  EXPECT_EQ(Player.hitPoints, 2);
  EXPECT_TRUE(Listed(piece)) << "indestructible, it stays";
  EmptyPlayLists(true);

  // The fading orb hurts until its frame passes 3.
  Player.hitPoints = 3;
  GameObject* orb = Fire(36, 250, 0, 1600, 512);
  int harmlessFrom = -1;
  for (int n = 1; Listed(orb) && n < 200; ++n) {
    Walk();
    if (!Listed(orb)) break;
    if (orb->animFrame > 3 && harmlessFrom < 0) harmlessFrom = n;
    EXPECT_EQ(orb->hitPoints, orb->animFrame > 3 ? 0 : 8) << "update " << n;
  }
  ASSERT_GT(harmlessFrom, 0);
  EXPECT_FALSE(Listed(orb));
}

TEST_F(StageBullets, StagesBorrowTheCommonStraightKindsAndLeaveTheirEmptyCellsAlone) {
  struct Cell {
    int32_t stage, kind;
    int32_t halfSize;  // 0: no behaviour, the bullet stays new where it was made
  } cells[] = {
      {3, 30, 5},  {6, 30, 10}, {6, 31, 10},  // the straight kinds 5 and 6
      {1, 31, 0},  {1, 40, 0},  {3, 33, 0},  {4, 39, 0}, {5, 40, 0},
      {7, 37, 0},  {7, 38, 0},  {7, 39, 0},
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " kind " << c.kind);
    Stage = c.stage;
    GameObject* b = Fire(c.kind, 100, 20, 800, 512);
    for (int n = 0; n < 3; ++n) Walk();
    if (c.halfSize == 0) {
      EXPECT_EQ(b->state, 1);
      EXPECT_EQ(b->posX, 100 * Px);
    } else {
      EXPECT_EQ(b->state, 2);
      EXPECT_EQ(b->hitHalfWidth[0], c.halfSize);
      EXPECT_EQ(b->posX, 100 * Px - 3 * 1805);
    }
    EmptyPlayLists(true);
  }
}
