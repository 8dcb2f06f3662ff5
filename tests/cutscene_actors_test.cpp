// The cut-scene actors: the walk over a list, and each kind run over its
// life with its positions, frames, fading and the actors it spawns.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/random.h"
#include "core/spawn.h"
#include "tests/test_support.h"

namespace {

class CutsceneActors : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildTrigTables();
    savedRandom = RandomState();
    savedScroll = ScrollSpeed;
    SeedRandom(1);
    list.Clear();
    manager.Init(&list);
  }
  void TearDown() override {
    list.Destroy();
    SetRandomState(savedRandom);
    ScrollSpeed = savedScroll;
  }

  CutsceneActor* Spawn(int kind, int xPx, int yPx, int param) {
    return SpawnCutsceneActor(&list, xPx * Px, yPx * Px, param, kind);
  }
  // Walks the list n times, calling `each` after every walk with its number.
  void Run(int n, const std::function<void(int)>& each = nullptr) {
    for (int i = 1; i <= n; ++i) {
      manager.Update();
      if (each) each(i);
    }
  }
  int Count(int kind) const {
    int n = 0;
    for (const CutsceneActor* r = list.head; r; r = r->next) n += r->kind == kind;
    return n;
  }

  CutsceneActorList list;
  CutsceneManager manager{};
  uint32_t savedRandom = 0;
  int32_t savedScroll = 0;
};

}  // namespace

TEST_F(CutsceneActors, TheWalkReachesActorsSpawnedInItRemovesFinishedOnesAndSkipsUnknownKinds) {
  ScrollSpeed = 1024;
  Spawn(20, -877, 0, 1)->state = 2;  // already running: this walk carries it to -878 px
  CutsceneActor* unknown = Spawn(99, 5, 5, 0);
  CutsceneActor* leader = Spawn(8, 0, 0, 0);
  Run(1);
  EXPECT_EQ(Count(20), 0) << "removed in the walk in which it reached -878 px";
  EXPECT_EQ(unknown->state, 1) << "a kind without a behaviour is left as it is";
  EXPECT_EQ(unknown->posX, 5 * Px);
  EXPECT_EQ(leader->state, 2);
  // The leader's six escorts were appended and had their first update in the same walk.
  EXPECT_EQ(Count(9), 4);
  EXPECT_EQ(Count(10), 2);
  for (const CutsceneActor* r = leader->next; r; r = r->next) {
    EXPECT_EQ(r->state, 2) << "kind " << r->kind;
    EXPECT_EQ(r->age, 1) << "kind " << r->kind;
  }
}

TEST_F(CutsceneActors, TheLaunchPadStaysAndTheCraftWaitsAHundredFramesThenClimbsOnSmokeAndSparks) {
  CutsceneActor* pad = Spawn(1, 0, 88, 512);
  CutsceneActor* craft = Spawn(2, 0, 88, 512);
  const uint32_t before = RandomState();
  std::vector<int> frames;
  Run(330, [&](int n) {
    frames.push_back(craft->animFrame);
    if (n == 104) {
      EXPECT_EQ(craft->posY, 88 * Px) << "still on the pad";
    }
    if (n == 159) {
      EXPECT_EQ(craft->speed, 7);
    }
    if (n == 160) {
      EXPECT_EQ(craft->speed, 8) << "one pixel a frame from age 160";
      // Speeds 1 to 7, eight frames each, have carried it up.
      EXPECT_EQ(craft->posY, 88 * Px - 127 * 8 * (1 + 2 + 3 + 4 + 5 + 6 + 7));
    }
  });
  EXPECT_EQ(pad->state, 2);
  EXPECT_EQ(pad->posY, 88 * Px);
  EXPECT_EQ(pad->age, 0) << "the pad has no active step";
  EXPECT_EQ(craft->velY, -127 * 8);
  // Frame 0 on the pad, then 1..4 cycling every second frame.
  for (int n = 1; n <= 101; ++n) EXPECT_EQ(frames[n - 1], 0) << n;
  EXPECT_EQ((std::vector<int>(frames.begin() + 101, frames.begin() + 111)),
            (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4, 1, 1}));
  // Smoke every third frame from age 102, sparks every eighth from 104 to 312:
  // one draw for a smoke puff, three for a spark, none lost by age 330.
  const int smoke = (330 - 102) / 3 + 1, sparks = (312 - 104) / 8 + 1;
  EXPECT_EQ(Count(3), smoke);
  EXPECT_EQ(Count(4), sparks);
  EXPECT_EQ(testsupport::DrawsBetween(before, RandomState()), smoke + 3 * sparks);
  for (const CutsceneActor* r = list.head; r; r = r->next) {
    if (r->kind != 4) continue;
    EXPECT_GE(r->heading, 512) << "thrown out to the left and upwards";
    EXPECT_LT(r->heading, 1024);
  }
  // The first puff of smoke came out 38 px under the craft at age 102.
  const CutsceneActor* firstSmoke = nullptr;
  for (const CutsceneActor* r = list.head; r && !firstSmoke; r = r->next)
    if (r->kind == 3) firstSmoke = r;
  ASSERT_NE(firstSmoke, nullptr);
  EXPECT_EQ(firstSmoke->posX, 0);
  EXPECT_EQ(firstSmoke->age, 330 - 102 + 1) << "updated in the walk that spawned it";
}

// Smoke and trail puffs show twelve pictures, then frame 12 (which has none)
// until they have faded out; a spark burns down to frame 4, then fades.
TEST_F(CutsceneActors, PuffsAndSparksGrowFadeAndLeaveAtTheEndOfTheirLives) {
  struct Case {
    int kind;
    int startScale, startAlpha;
    int fullScale, fullScaleAt;  // its largest scale and the age it reaches it
    int lastFrame, lastFrameAt;
    int faded;                   // the age at which its alpha is 0 or below
    int removedAt;               // the walk that removes it
    int32_t stepX, stepY;        // its step per frame
  };
  const Case cases[] = {
      {3, 60, 120, 100, 160, 12, 360, 360, 361, 0, 254},     // smoke sinks slowly
      {7, 60, 200, 120, 180, 12, 360, 327, 360, -396, 320},  // trail drifts down-left
      {4, 20, 196, 100, 160, 5, 120, 876, 877, 127, 0},      // spark at heading 0
  };
  for (const Case& c : cases) {
    list.Clear();
    CutsceneActor* a = Spawn(c.kind, 0, 0, 0);
    bool removed = false;
    Run(c.removedAt + 5, [&](int n) {
      if (removed) return;
      if (Count(c.kind) == 0) {
        EXPECT_EQ(n, c.removedAt) << "kind " << c.kind;
        removed = true;
        return;
      }
      if (n == 1) {
        EXPECT_EQ(a->scalePercent, c.startScale) << "kind " << c.kind;
        EXPECT_EQ(a->alpha, c.startAlpha) << "kind " << c.kind;
        EXPECT_EQ(a->velX, c.stepX) << "kind " << c.kind;
        EXPECT_EQ(a->velY, c.stepY) << "kind " << c.kind;
      }
      if (n == c.fullScaleAt - 1) {
        EXPECT_EQ(a->scalePercent, c.fullScale - 1) << "kind " << c.kind;
      }
      if (n >= c.fullScaleAt) {
        EXPECT_EQ(a->scalePercent, c.fullScale) << "kind " << c.kind << " age " << n;
      }
      if (n == c.lastFrameAt - 1) {
        EXPECT_EQ(a->animFrame, c.lastFrame - 1) << "kind " << c.kind;
      }
      if (n >= c.lastFrameAt) {
        EXPECT_EQ(a->animFrame, c.lastFrame) << "kind " << c.kind << " age " << n;
      }
      if (n == c.faded - 1) {
        EXPECT_GT(a->alpha, 0) << "kind " << c.kind;
      }
      if (n == c.faded) {
        EXPECT_LE(a->alpha, 0) << "kind " << c.kind;
      }
    });
    EXPECT_TRUE(removed) << "kind " << c.kind;
  }
}

TEST_F(CutsceneActors, TheSparkFadesOnlyFromItsFourthFrameAndTheTrailMayGoBelowZero) {
  CutsceneActor* spark = Spawn(4, 0, 0, 700);
  CutsceneActor* trail = Spawn(7, 0, 0, 0);
  Run(359, [&](int n) {
    if (n == 95) {
      EXPECT_EQ(spark->alpha, 196) << "frames 0 to 3 keep their alpha";
    }
    if (n == 96) {
      EXPECT_EQ(spark->alpha, 195);
    }
    if (n == 29) {
      EXPECT_EQ(trail->alpha, 200);
    }
  });
  EXPECT_EQ(spark->heading, 700) << "the spawn parameter is its heading";
  EXPECT_EQ(trail->animFrame, 11);
  EXPECT_EQ(trail->alpha, 200 - 2 * ((357 - 30) / 3 + 1)) << "below 0 and still listed";
  EXPECT_LT(trail->alpha, 0);
}

TEST_F(CutsceneActors, TheWalkerStopsToWaveAndTheFlyerLeavesATrailEveryThirdFrame) {
  CutsceneActor* walker = Spawn(5, 110, 244, 512);
  int32_t stoppedAt = 0;
  std::vector<int> walkFrames;
  Run(300, [&](int n) {
    if (n % 12 == 0 && n <= 156) walkFrames.push_back(walker->animFrame);
    if (n == 156) stoppedAt = walker->posX;
  });
  EXPECT_EQ(walkFrames, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(walker->speed, 0);
  EXPECT_EQ(walker->posX, stoppedAt) << "no step after frame 5";
  EXPECT_EQ(stoppedAt, 110 * Px - 127 * 4 * 156);
  EXPECT_EQ(walker->animFrame, 7) << "frames up to 7, then it stays";

  list.Clear();
  CutsceneActor* flyer = Spawn(6, -400, 280, 512);
  const uint32_t before = RandomState();
  std::vector<int> flyerFrames;
  Run(30, [&](int) { flyerFrames.push_back(flyer->animFrame); });
  EXPECT_EQ(flyer->posX, -400 * Px + 30 * 99 * 20);
  EXPECT_EQ(flyer->posY, 280 * Px - 30 * 80 * 20);
  EXPECT_EQ((std::vector<int>(flyerFrames.begin(), flyerFrames.begin() + 8)),
            (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 0}));
  EXPECT_EQ(Count(7), 10);
  EXPECT_EQ(testsupport::DrawsBetween(before, RandomState()), 10) << "one draw per trail puff";
  // The last puff was placed 10 px behind and 9 px under the flyer at age 30
  // (and has made its first step since).
  const CutsceneActor* last = list.tail;
  EXPECT_EQ(last->kind, 7);
  EXPECT_EQ(last->posX - last->velX, flyer->posX - 10 * Px);
  EXPECT_EQ(last->posY - last->velY, flyer->posY + 9 * Px);
}

TEST_F(CutsceneActors, LeadersBringTheirEscortsAndEscortsFlattenPastTheirMark) {
  struct Escort {
    int kind, dx, dy, param;
  };
  struct Case {
    int param, speed;
    std::vector<Escort> escort;
  };
  const Case cases[] = {
      {0, 8, {{9, 13, -9, 9}, {9, 13, 9, 4}, {9, -13, -9, 8}, {9, -13, 9, 0}, {10, -32, 0, 0}, {10, 32, 0, 1}}},
      {1, 6, {{14, 11, -7, 5}, {14, 11, 7, 1}, {14, -11, -7, 4}, {14, -11, 7, 0}, {10, -32, 0, 2}, {10, 32, 0, 3}}},
      {2, 4, {}},
  };
  for (const Case& c : cases) {
    list.Clear();
    CutsceneActor* leader = Spawn(8, -360, 0, c.param);
    Run(1);
    EXPECT_EQ(leader->animFrame, c.param);
    EXPECT_EQ(leader->angle, 512);
    EXPECT_EQ(leader->velX, 127 * c.speed) << "param " << c.param;
    std::vector<Escort> seen;
    for (const CutsceneActor* r = leader->next; r; r = r->next) {
      // Back to where it was spawned: the escort has made its first step.
      const int32_t x0 = r->posX - r->velX;
      const int32_t y0 = r->posY - (r->kind == 10 ? r->velY : r->velY / 2);
      const int param = r->kind == 10 ? r->animFrame : -1;
      seen.push_back({r->kind, (x0 - (leader->posX - leader->velX)) / Px, y0 / Px, param});
    }
    ASSERT_EQ(seen.size(), c.escort.size()) << "param " << c.param;
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].kind, c.escort[i].kind) << "param " << c.param << " escort " << i;
      EXPECT_EQ(seen[i].dx, c.escort[i].dx) << "param " << c.param << " escort " << i;
      EXPECT_EQ(seen[i].dy, c.escort[i].dy) << "param " << c.param << " escort " << i;
      if (seen[i].kind == 10) {
        EXPECT_EQ(seen[i].param, c.escort[i].param);
      }
    }
  }

  // The escort of param 0 flattens from -200 px on (its mark -120 px less 80),
  // one scale step a frame, down to 0 and no further.
  list.Clear();
  CutsceneActor* escort = Spawn(10, -232, 0, 0);
  int flattening = 0;
  Run(200, [&](int n) {
    if (escort->scalePercent < 100 && flattening == 0) flattening = n;
  });
  ASSERT_GT(flattening, 0);
  EXPECT_GE(escort->posX - (200 - flattening) * escort->velX, -200 * Px);
  EXPECT_LT(escort->posX - (201 - flattening) * escort->velX, -200 * Px);
  EXPECT_EQ(escort->scalePercent, 0);
  // The other escorts: their marks and speeds.
  const int32_t marks[4][2] = {{-120, 8}, {0, 8}, {-90, 6}, {0, 6}};
  for (int param = 0; param < 4; ++param) {
    list.Clear();
    CutsceneActor* e = Spawn(10, 0, 0, param);
    Run(1);
    EXPECT_EQ(e->work0, marks[param][0]);
    EXPECT_EQ(e->speed, marks[param][1]);
  }
}

// Wingmen brake to a stop past their first mark, climb back to top speed and
// loop; those without a delay take one turn step at once, then wait.
TEST_F(CutsceneActors, WingmenBrakeClimbLoopAndDiveAwayAfterTheirDelay) {
  struct Case {
    int kind, param;
    int startFrame;
    int phaseTwoHeading;  // the heading once braked
    int waitFrames;       // top-speed frames without a turn step before turning every frame
    bool turnsAtOnce;
    int topSpeed, loopEndBelow, diveLimit, growLimit;
  };
  const Case cases[] = {
      {9, 0, 0, 480, 59, false, 16, 1, 49, 100},  {9, 4, 4, 512, 59, true, 16, 1, 49, 100},
      {9, 8, 8, 544, 59, false, 16, 1, 49, 100},  {9, 9, 8, 512, 59, true, 16, 1, 49, 100},
      {14, 0, 0, 480, 35, false, 12, 3, 37, 50},  {14, 1, 0, 512, 35, true, 12, 3, 37, 50},
      {14, 4, 4, 544, 35, false, 12, 3, 37, 50},  {14, 5, 4, 512, 35, true, 12, 3, 37, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " param " << c.param);
    list.Clear();
    CutsceneActor* w = Spawn(c.kind, -360, 0, c.param);
    // Each frame: the phase, the heading, the speed.
    struct Frame {
      int phase, heading, speed, frame, scale;
    };
    std::vector<Frame> f;
    f.push_back({0, 0, 0, 0, 0});
    Run(1500, [&](int) { f.push_back({w->work1, w->heading, w->speed, w->animFrame, w->scalePercent}); });
    EXPECT_EQ(f[1].frame, c.startFrame);
    EXPECT_EQ(f[1].scale, 10);
    // Phase 2 begins stopped, at its heading.
    size_t two = 1;
    while (two < f.size() && f[two].phase != 2) ++two;
    ASSERT_LT(two, f.size());
    EXPECT_EQ(f[two].speed, 0);
    EXPECT_EQ(f[two].heading, c.phaseTwoHeading);
    // Top speed, then the turns.
    size_t top = two;
    while (top < f.size() && f[top].speed != c.topSpeed) ++top;
    ASSERT_LT(top, f.size());
    std::vector<bool> turned;
    for (size_t n = top; n < f.size() && f[n].phase == 2; ++n) turned.push_back(f[n].heading != f[n - 1].heading);
    ASSERT_GT(turned.size(), static_cast<size_t>(c.waitFrames + 2));
    size_t i = 0;
    if (c.turnsAtOnce) {
      EXPECT_TRUE(turned[i++]) << "one step on the first frame at top speed";
    }
    for (int k = 0; k < c.waitFrames; ++k, ++i) EXPECT_FALSE(turned[i]) << "frame " << i << " at top speed";
    for (; i < turned.size(); ++i) EXPECT_TRUE(turned[i]) << "frame " << i << " at top speed";
    // Phase 3: the loop is closed, the picture lifted by 3 and lowered back.
    size_t three = top;
    while (three < f.size() && f[three].phase != 3) ++three;
    ASSERT_LT(three, f.size());
    EXPECT_LT(f[three].heading, c.loopEndBelow);
    EXPECT_EQ(f[three].frame, c.startFrame + 3);
    EXPECT_EQ(f.back().frame, c.startFrame);
    EXPECT_EQ(f.back().speed, c.diveLimit) << "speeds up while at most its limit";
    EXPECT_EQ(f[three - 1].scale, c.growLimit) << "grown to full size in the loop";
    EXPECT_LT(f.back().scale, c.growLimit);
  }
}

TEST_F(CutsceneActors, TheBaseDriftsInAndTheCraftDiveTowardTheMiddleFadingAndShrinking) {
  CutsceneActor* base = Spawn(11, 410, -5, 512);
  Run(100);
  EXPECT_EQ(base->posX, 410 * Px - 100 * 127 * 3);
  EXPECT_EQ(base->posY, -5 * Px + 100 * SinTable[512] * 3);

  for (int kind : {12, 13}) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    list.Clear();
    const int y = kind == 12 ? -240 : 240;
    CutsceneActor* a = Spawn(kind, -360, y, kind == 12 ? 64 : 960);
    std::vector<int> frames;
    bool removed = false;
    int removedAt = 0;
    Run(200, [&](int n) {
      if (removed) return;
      if (Count(kind) == 0) {
        removed = true;
        removedAt = n;
        return;
      }
      frames.push_back(a->animFrame);
      if (n == 1) {
        EXPECT_EQ(a->heading, WrapAngle(DirectionTo(-360 * Px, y * Px, 0, 0)));
        EXPECT_EQ(a->angle, kind == 12 ? 544 : 480);
      }
      if (n == 100) {
        EXPECT_EQ(a->angle, (kind == 12 ? 544 - 50 : 480 + 50));
        EXPECT_EQ(a->alpha, 255 - 100);
        EXPECT_EQ(a->scalePercent, 50);
        EXPECT_EQ(a->speed, 28 - 12);
      }
    });
    // Frame 4 on odd ages, the cycle 0..3 on even ones.
    EXPECT_EQ((std::vector<int>(frames.begin(), frames.begin() + 8)), (std::vector<int>{4, 1, 4, 2, 4, 3, 4, 0}));
    EXPECT_TRUE(removed);
    EXPECT_EQ(removedAt, 2 * 91) << "removed in the walk its scale fell to 9";
  }
}

TEST_F(CutsceneActors, PanelsBringTheirCaptionsMoveWithTheScrollAndTheClosingPanelStopsIt) {
  ScrollSpeed = 1536;
  struct Case {
    int kind, dx, dy;
  };
  const Case captions[] = {{15, 50, 175}, {16, 120, 175}, {17, 165, 305}, {18, 200, 395}};
  for (const Case& c : captions) {
    list.Clear();
    Spawn(c.kind, 320, -113, 7);
    Run(1);
    ASSERT_EQ(Count(20), 1) << "kind " << c.kind;
    const CutsceneActor* caption = list.tail;
    EXPECT_EQ(caption->angle, 7) << "the panel's own param";
    EXPECT_EQ(caption->posX, (320 + c.dx) * Px - 1536) << "kind " << c.kind;
    EXPECT_EQ(caption->posY, (-113 + c.dy) * Px);
  }
  for (int kind : {19, 20}) {
    list.Clear();
    Spawn(kind, 0, 0, 16);
    Run(1);
    EXPECT_EQ(Count(20), kind == 20 ? 1 : 0) << "kind " << kind << " brings no caption";
  }

  // A picture far ahead and the three closing panels side by side.
  list.Clear();
  CutsceneActor* picture = Spawn(18, 0, -218, 14);
  CutsceneActor* closing[3] = {Spawn(19, 320, -130, 16), Spawn(19, 320, -30, 17), Spawn(19, 320, 70, 18)};
  int stoppedAt = 0;
  Run(1000, [&](int n) {
    if (ScrollSpeed == 0 && stoppedAt == 0) stoppedAt = n;
  });
  ASSERT_GT(stoppedAt, 0);
  EXPECT_EQ(stoppedAt, (320 + 132) * Px / 1536 + 1) << "the first walk that carries it to -132 px";
  EXPECT_LE(closing[0]->posX, -132 * Px);
  EXPECT_GT(closing[0]->posX, -132 * Px - 1536);
  // The panels after it in the list did not move in that walk; none moves after.
  EXPECT_EQ(closing[1]->posX, closing[0]->posX + 1536);
  EXPECT_EQ(closing[2]->posX, closing[1]->posX);
  const int32_t pictureX = picture->posX;
  Run(500);
  EXPECT_EQ(closing[0]->posX, 320 * Px - stoppedAt * 1536);
  EXPECT_EQ(picture->posX, pictureX);
  EXPECT_EQ(Count(18), 1) << "left only past -878 px";
  EXPECT_GT(pictureX, -878 * Px);

  // A panel past -878 px leaves; one just short of it stays.
  ScrollSpeed = 1024;
  list.Clear();
  Spawn(16, -877, 0, 3);
  Spawn(16, -876, 0, 5);
  Run(1);
  ASSERT_EQ(Count(16), 1);
  for (const CutsceneActor* r = list.head; r; r = r->next)
    if (r->kind == 16) {
      EXPECT_EQ(r->posX, -877 * Px) << "the one that stays";
    }
}
