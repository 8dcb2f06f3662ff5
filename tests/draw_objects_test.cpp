// The object steps of the drawing pass on the test's own pictures: scale and
// sub-sprite order, shot frames, the player's blinking, poses and aura,
// bullets with their muzzle flashes, popups, the boss cue and the screen
// flash; and a whole stage-1 frame from the generated data as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/spawn.h"
#include "core/sprites.h"
#include "core/startup.h"
#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "playfield/draw_stage.h"
#include "tests/draw_support.h"

namespace {

// Places objects straight into the global lists and tables, gives them small plain pictures, draws
// a frame and reads pixels back with At and Count. World position (0, 0) lands on screen pixel
// (320, 224), and the expected pixels are worked out from there. Drawing also changes state, such
// as shot frames, the aura's pulse, the music cue and the screen flash, so the number of frames
// drawn matters to several tests. The last test stands outside the fixture: it starts the program
// headless, loads the generated graphics and shuts down itself.
constexpr uint32_t Red = 0xE02020, Green = 0x20E020, Blue = 0x2020E0, Yellow = 0xE0E020;

class Objects : public drawtest::Screen {
 protected:
  void SetUp() override {
    drawtest::Screen::SetUp();
    drawtest::PrepareStage(2, 400);  // no start hint, no tiles
  }
};

TEST_F(Objects, ScaleHidesOrShrinksTheBodyAndSubSpritesKeepTheirOrderAndSize) {
  // The sprite tables hold sixteen entries per kind. The bodies here use entry 0 of their kind and
  // the sub-sprites entry 8.
  EnemySprites[20 * 16] = Picture(20, 20, Red);
  EnemySprites[21 * 16 + 8] = Picture(40, 40, Green);
  GameObject* enemy = drawtest::AddObject(&EnemyList, 20, 0, 0);
  enemy->subSpriteKind[0] = 21;
  enemy->subSpriteAngle[0] = 512;
  BigObjectSprites[2 * 16] = Picture(40, 40, Red);
  BigObjectSprites[30 * 16 + 8] = Picture(10, 10, Green);
  GameObject* big = drawtest::AddObject(&BigEnemyList, 2, 200, 0);
  big->subSpriteKind[0] = 30;
  big->subSpriteAngle[0] = 512;

  struct Case {
    int32_t scale;
    // Red pixels left visible. The enemy's 20 x 20 body lies on top and shows all 400; the big
    // object's 40 x 40 body loses 100 of its 1600 to the sub-sprite over it. At scale 50 the
    // bodies shrink to 100 and 400 pixels, but the sub-sprite still covers 100, which leaves 300.
    // Scales 98 and 99 are drawn at full size.
    int enemyRed, bigRed;
  } cases[] = {{100, 400, 1500}, {99, 400, 1500}, {98, 400, 1500}, {50, 100, 300}, {0, 0, 0}};
  for (const Case& c : cases) {
    enemy->scalePercent = big->scalePercent = c.scale;
    DrawFrame();
    EXPECT_EQ(Count(Red, 280, 184, 360, 264), c.enemyRed) << "enemy at scale " << c.scale;
    EXPECT_EQ(Count(Red, 480, 184, 560, 264), c.bigRed) << "big object at scale " << c.scale;
    if (c.scale > 0) {
      EXPECT_EQ(At(320, 224), Red) << "an enemy's sub-sprites lie under its body";
      // 15 px right of the centre is outside the 20 px body but inside the 40 px sub-sprite under
      // it.
      EXPECT_EQ(At(335, 224), Green);
      EXPECT_EQ(Count(Green, 480, 184, 560, 264), 100) << "a big object's over it, at full size";
    } else {
      EXPECT_EQ(Count(Green, 0, 0, 640, 440), 0) << "scale 0 hides the sub-sprites too";
    }
  }
}

TEST_F(Objects, AShotDrawnWithFrame0ShowsFrame1FromItsNextFrame) {
  ShotSprites[1 * 16 + 0] = Picture(10, 10, Red);
  ShotSprites[1 * 16 + 1] = Picture(10, 10, Green);
  ShotTable& t = GlobalShotTable;
  t.shotState[3] = 2;
  t.shotKind[3] = 1;
  t.shotScale[3] = 10;
  t.shotState[60] = 4;  // an explosion: drawn in the second pass, its frame left alone
  t.shotKind[60] = 1;
  t.shotScale[60] = 10;
  t.shotX[60] = 100 * Px;
  DrawFrame();
  EXPECT_EQ(At(320, 224), Red);
  // The drawing itself advances the frame after it has picked the picture, so this frame shows red
  // and the next one green.
  EXPECT_EQ(t.shotFrame[3], 1);
  EXPECT_EQ(t.shotFrame[60], 0);
  // Blending alters the colour, so the test asks only for a lit pixel, not for an exact value.
  EXPECT_NE(At(420, 224), 0u) << "additive";
  DrawFrame();
  EXPECT_EQ(At(320, 224), Green);
}

TEST_F(Objects, AfterALostLifeTheBodyHidesThenBlinksWhileTheChargeGlowStays) {
  PlayerBodyPictures[PoseLevel] = Picture(10, 10, Blue);
  ShieldIconPictures[0] = ShieldIconPictures[1] = Picture(10, 10, Yellow);
  GlowPictures[0] = Picture(20, 20, 0x808080);
  Shield = 1;
  Player.work1 = 5;  // chargeFlash
  InvulnerableTimer = 220;
  for (int f = 0; f < 60; ++f) {
    StageFrame = 400 + f;
    DrawFrame();
    // The body stays hidden while the timer is 200 or more, then shows on every third frame, and
    // steadily once the timer is 0. The timer is 220 - f, so the first visible frame is f = 22,
    // with timer 198 and StageFrame 422.
    const bool shown = InvulnerableTimer < 200 && (StageFrame % 3 == 2 || InvulnerableTimer < 1);
    EXPECT_EQ(At(20, 175) == Blue, shown) << "invulnerable " << InvulnerableTimer;
    EXPECT_EQ(At(65, 200) == Yellow, shown) << "the shield only with the body";
    EXPECT_NE(At(80, 224), 0u) << "the charge glow";
    InvulnerableTimer = std::max(InvulnerableTimer - 1, 0);
    // Ends the invulnerability early, so the frames from f = 41 on cover the steady body.
    if (f == 40) InvulnerableTimer = 0;
  }
  // The timer of invulnerability is 0 by now, so the body would show if the robot were not dying.
  DeathTimer = 2;  // dying: nothing of the robot
  DrawFrame();
  EXPECT_EQ(At(20, 175), 0u);
  EXPECT_EQ(At(80, 224), 0u);
}

TEST_F(Objects, TheBodyPoseAndShieldPointFollowTheTilt) {
  const uint32_t colours[PlayerPoseCount] = {0x101080, 0x201080, 0x301080, 0x401080, 0x501080,
                                             0x601080, 0x701080, 0x801080, 0x901080};
  for (int p = 0; p < PlayerPoseCount; ++p) PlayerBodyPictures[p] = Picture(10, 10, colours[p]);
  ShieldIconPictures[0] = ShieldIconPictures[1] = Picture(4, 4, Yellow);
  Shield = 2;
  // Up to 10 either way counts as level, 11 to 19 as half and 20 or more as full. A sideways tilt
  // beyond 10 wins over the vertical one: (-19, 20) gives the left half pose, while (-10, -20)
  // gives the full up pose. The shield has one point for left, one for up and one shared by the
  // other poses.
  struct Case {
    int32_t tiltX, tiltY;
    int pose;
    int shieldX, shieldY;
  } cases[] = {
      {-20, 0, PoseLeftFull, -8, -20},   {-19, 20, PoseLeftHalf, -8, -20},
      {-11, 0, PoseLeftHalf, -8, -20},   {-10, -20, PoseUpFull, -11, -12},
      {11, 0, PoseRightHalf, -7, -18},   {19, -20, PoseRightHalf, -7, -18},
      {20, 0, PoseRightFull, -7, -18},   {0, -19, PoseUpHalf, -11, -12},
      {0, -11, PoseUpHalf, -11, -12},    {0, -10, PoseLevel, -7, -18},
      {0, 10, PoseLevel, -7, -18},       {0, 11, PoseDownHalf, -7, -18},
      {0, 20, PoseDownFull, -7, -18},
  };
  for (const Case& c : cases) {
    // The player's record keeps its sideways tilt in scalePercent and its vertical tilt in kind.
    Player.scalePercent = c.tiltX;
    Player.kind = c.tiltY;
    DrawFrame();
    EXPECT_EQ(At(20, 175), colours[c.pose]) << "tilt " << c.tiltX << ", " << c.tiltY;
    EXPECT_EQ(At(80 + c.shieldX - 10, 224 + c.shieldY - 8), Yellow) << "tilt " << c.tiltX << ", " << c.tiltY;
  }
}

TEST_F(Objects, TheDangerAuraPulsesFasterWhenAThreatIsClose) {
  struct Case {
    int32_t distance;
    int32_t strength;
    std::vector<int32_t> pulses;  // after each of 10 frames from an even one
  } cases[] = {
      {40, 80, {2, 3, 4, 5, 4, 3, 2, 1, 2, 3}},
      {60, 60, {2, 2, 3, 3, 4, 4, 5, 5, 4, 4}},
      {120, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},  // no threat: no aura
  };
  // The pulse runs between 1 and 5 and turns back at both ends. At distance 40 it moves every
  // frame; at 60 it moves only on even stage frames, so each value appears twice. The run must
  // start on an even frame, here 400, for the pairs to line up.
  for (const Case& c : cases) {
    // The drawing keeps these fields from frame to frame, so each case starts them afresh.
    Player.subSpriteFrame[0] = 1;  // auraPulse
    Player.subSpriteFrame[1] = 1;  // auraPulseStep
    Player.subSpriteAngle[0] = 0;
    std::vector<int32_t> pulses;
    for (int f = 0; f < 10; ++f) {
      StageFrame = 400 + f;
      NearestThreatDistance = c.distance;
      DrawFrame();
      pulses.push_back(Player.subSpriteFrame[0]);
    }
    EXPECT_EQ(Player.work4, c.strength) << "auraStrength at distance " << c.distance;
    EXPECT_EQ(pulses, c.pulses) << "distance " << c.distance;
    EXPECT_EQ(Player.subSpriteAngle[0], c.strength > 0 ? 320 : 0) << "turns by 32 a frame";
  }
}

TEST_F(Objects, BulletsBodiesVanishFramesAndMuzzleFlashes) {
  EnemyBulletSprites[3 * 16 + 1] = Picture(20, 20, Red);
  EnemyBulletSprites[3 * 16 + 0] = Picture(10, 10, Yellow);
  // The vanish picture comes from the entries of kind 0, although the vanishing bullet is of kind
  // 3.
  EnemyBulletSprites[0 * 16 + 9] = Picture(10, 10, Green);
  GameObject* bullet = drawtest::AddObject(&EnemyBulletList, 3, 0, 0);
  bullet->animFrame = 1;
  bullet->work6 = 50;  // half size
  bullet->angle = 0;   // bullet pictures are turned by their angle itself
  GameObject* vanishing = drawtest::AddObject(&EnemyBulletList, 3, 100, 0);
  vanishing->animFrame = 9;
  // For a vanishing bullet, scalePercent and stepCount hold how far left of and above its position
  // the picture's corner lies, here 5 and 7 px.
  vanishing->scalePercent = 5;
  vanishing->stepCount = 7;
  GameObject* gone = drawtest::AddObject(&EnemyBulletList, 3, -100, 0);
  // State 0 means no body is drawn, but with itemDrop at 2 the flash still appears at the anchor,
  // x 320 - 200 = 120, and not at the bullet's own x 220.
  gone->state = 0;
  gone->itemDrop = 2;
  gone->anchorX = -200 * Px;
  gone->anchorY = 0;
  DrawFrame();
  EXPECT_EQ(Count(Red, 300, 204, 340, 244), 100);
  EXPECT_EQ(At(420 - 5, 224 - 7), Green) << "the shared vanish frame at its offset";
  EXPECT_EQ(At(420 - 6, 224 - 8), 0u);
  EXPECT_EQ(At(120, 224), Yellow) << "a removed bullet's muzzle flash, at its spawn point";
  EXPECT_EQ(Count(Yellow, 180, 184, 260, 264), 0) << "and no body";
}

TEST_F(Objects, PopupsTheWarningBannerAndTheScreenFlash) {
  // The banner cues the boss music in stages 1 to 6 and draws at a fixed place.
  PopupSprites[25] = Picture(10, 10, Red);
  for (int stage = 1; stage <= 7; ++stage) {
    drawtest::PrepareStage(stage, 400);
    BossMusicCue = 0;
    SpawnPopup(&PopupList, 0, 0, 25, 0, 0);
    DrawFrame();
    EXPECT_EQ(BossMusicCue, stage < 7 ? 1 : 0) << "stage " << stage;
    EXPECT_EQ(At(110, 183), Red) << "at (107, 180)";
  }
  // The boss's name from age 51: three lines in stage 2.
  drawtest::PrepareStage(2, 400);
  Popup* banner = SpawnPopup(&PopupList, 0, 0, 25, 0, 0);
  banner->age = 50;
  // The counter is a running total, so each frame's calls are found by subtraction. The frames at
  // age 50 and 51 differ by the name alone, drawn in 18 + 18 + 9 = 45 calls.
  uint64_t calls = platform_test::DrawCallCount();
  DrawFrame();
  const uint64_t without = platform_test::DrawCallCount() - calls;
  banner->age = 51;
  calls = platform_test::DrawCallCount();
  DrawFrame();
  EXPECT_EQ(platform_test::DrawCallCount() - calls - without, 18u + 18u + 9u);
  PopupList.FreeAll();

  // Multipliers blink from age 80; texts below 45 are drawn 1.5 times their size.
  PopupSprites[62] = Picture(10, 10, Green);
  PopupSprites[39] = Picture(10, 10, Blue);
  Popup* multiplier = SpawnPopup(&PopupList, 0, 0, 62, 0, 0);
  SpawnPopup(&PopupList, 100 * Px, 0, 39, 0, 0);
  for (int32_t age : {79, 80, 81, 82}) {
    multiplier->age = age;
    DrawFrame();
    // From age 80 on the multiplier shows only at even ages, so of the four ages just 81 is blank.
    EXPECT_EQ(Count(Green, 300, 200, 360, 260) == 100, age < 80 || age % 2 == 0) << "age " << age;
  }
  // 10 x 10 drawn at 1.5 times its size is 15 x 15 = 225 pixels.
  EXPECT_EQ(Count(Blue, 380, 180, 460, 260), 225);
  PopupList.FreeAll();

  // Each drawn frame takes 8 off the flash. It lights 32 frames, from 255 down to 7, then stops at
  // 0 instead of going negative, so the last 8 of the 40 frames are dark.
  ScreenFlash = 255;
  int lit = 0;
  for (int f = 0; f < 40; ++f) {
    DrawFrame();
    lit += At(320, 100) != 0;
  }
  EXPECT_EQ(lit, 32) << "255, 247, ..., 7";
  EXPECT_EQ(ScreenFlash, 0);
}

// A whole stage-1 frame from the generated data, kept as a picture.
TEST(StageFrame, AStageOneFrameWithStatusPlayerShotsEnemiesAndBullets) {
  testsupport::GameFolder folder(true);
  ASSERT_TRUE(testsupport::StartHeadless());
  drawtest::PrepareStage(1, 700);
  LoadStageGraphics(1);
  Score = 1234560;
  Shield = 2;
  Player.work0 = 600;  // charge gauge half full
  Player.posY = -40 * Px;
  Player.scalePercent = 12;  // tilting right
  NearestThreatDistance = 70;
  for (int i = 0; i < 5; ++i) {
    GameObject* e = drawtest::AddObject(&EnemyList, i % 2 ? 3 : 20, 60 + 45 * i, -120 + 60 * i);
    e->animFrame = i % 4;
  }
  GameObject* robot = drawtest::AddObject(&EnemyList, 4, 240, 40);
  robot->animFrame = 1;
  for (int i = 0; i < 12; ++i) {
    GameObject* b = drawtest::AddObject(&EnemyBulletList, i % 3, 100 - 25 * i, 60 + 8 * (i % 5));
    b->animFrame = 1 + i % 4;
    b->angle = 512;
  }
  for (int s = 0; s < 6; ++s) {
    ShotTable& t = GlobalShotTable;
    t.shotState[s] = 2;
    t.shotKind[s] = s % 2;
    t.shotFrame[s] = s % 4;
    t.shotScale[s] = 10;
    t.shotX[s] = (-180 + 60 * s) * Px;
    t.shotY[s] = (-40 + 6 * (s % 3)) * Px;
  }
  GameObject* item = drawtest::AddObject(&ItemList, 0, -20, 120);
  item->animFrame = 1;
  item->hitHalfWidth[0] = item->hitHalfHeight[0] = 15;
  // Clear, draw and flip in this order, since the picture and the pixels below are those of the
  // last flipped frame.
  ClearDrawScreen();
  DrawStage();
  ScreenFlip();
  EXPECT_TRUE(platform_test::SaveLastFramePng(testsupport::ArtifactPath("stage1_frame.png")));
  int lit = 0;
  // The mask drops the top byte, so a pixel counts as lit only by its colour.
  for (uint32_t p : platform_test::LastFramePixels()) lit += (p & 0xFFFFFF) != 0;
  EXPECT_GT(lit, 640 * 480 / 2) << "a frame with its background";
  // The checks after the start do not end the test when they fail, so the shutdown is still
  // reached.
  ShutDown();
}

}  // namespace
