// The object steps of the stage drawing pass: stage objects, big enemies,
// enemies, debris, the player's shots, the player with its effects, enemy
// bullets, flashes, items, popups, the hazard circle and the screen flash.
#include "core/angles.h"
#include "core/font.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/sprites.h"
#include "platform/DxLib.h"
#include "playfield/draw_steps.h"

namespace {

// The player's fields as the drawing reads them.
int32_t& ChargeFlash() { return Player.work1; }
// Accessors like this one return references into Player, so what DrawPlayer writes here lasts into
// the next frame. The strength is refreshed just while the body is shown and keeps its last value
// on blinked-out frames.
int32_t& AuraStrength() { return Player.work4; }
// The player's scalePercent holds a tilt, so ObjectScale and Visible must not be applied to the
// Player record.
int32_t& TiltX() { return Player.scalePercent; }
int32_t& TiltY() { return Player.kind; }
int32_t& AimAngle() { return Player.angle; }
int32_t& ChargeState() { return Player.heading; }
int32_t& AuraPulse() { return Player.subSpriteFrame[0]; }
int32_t& AuraPulseStep() { return Player.subSpriteFrame[1]; }
int32_t& AuraAngle() { return Player.subSpriteAngle[0]; }
int32_t& AuraSpin() { return Player.subSpriteAngle[1]; }

constexpr int32_t ChargeAtRest = 129;  // chargeState below this: an attack swing

// Percent to factor: 50 gives 0.5, and everything from 98 up gives 1.0, so no object is drawn
// enlarged.
double ObjectScale(int32_t scalePercent) {
  return scalePercent >= 98 ? 1.0 : scalePercent / 100.0;
}

// A scale of 0 hides an object whose state is still live, and its parts along with it.
bool Visible(const GameObject* o) { return o->state != 0 && o->scalePercent != 0; }

// Sub-sprite k of a record, at its own offset and angle, always at full size.
void DrawSubSprite(const GameObject* o, int k, int32_t picture) {
  // The offsets are added before the conversion to pixels, so they are in position units, 1/1024
  // px.
  DrawCentred(ScreenPxX(o->posX + o->subSpriteOffsetX[k]), ScreenPxY(o->posY + o->subSpriteOffsetY[k]),
              1.0, FacingRadians(o->subSpriteAngle[k]), picture);
}

void DrawBodyRotated(const GameObject* o, int32_t picture) {
  DrawCentred(ScreenPxX(o->posX), ScreenPxY(o->posY), ObjectScale(o->scalePercent),
              FacingRadians(o->angle), picture);
}

// A body picture together with the pixel offset from the player to the shield, which moves with
// the pose.
struct Pose {
  int pose;
  int32_t shieldX, shieldY;
};

// tiltX decides first, then tiltY.
Pose PoseForTilt(int32_t tiltX, int32_t tiltY) {
  // From -10 to 10 tiltX falls through to tiltY, so (-15, 20) is PoseLeftHalf and (5, 20) is
  // PoseDownFull. Full poses need exactly 20 or -20; a tilt beyond that range matches nothing and
  // ends as PoseLevel, so both tilts have to stay within it.
  if (tiltX == -20) return {PoseLeftFull, -8, -20};
  if (tiltX >= -19 && tiltX <= -11) return {PoseLeftHalf, -8, -20};
  if (tiltX >= 11 && tiltX <= 19) return {PoseRightHalf, -7, -18};
  if (tiltX == 20) return {PoseRightFull, -7, -18};
  if (tiltY == -20) return {PoseUpFull, -11, -12};
  if (tiltY >= -19 && tiltY <= -11) return {PoseUpHalf, -11, -12};
  if (tiltY >= 11 && tiltY <= 19) return {PoseDownHalf, -7, -18};
  if (tiltY == 20) return {PoseDownFull, -7, -18};
  return {PoseLevel, -7, -18};
}

// Both ends count. DrawPlayer also shows the aura in this window when no threat is near.
bool InStartHintWindow() { return Stage == 1 && StageFrame >= 180 && StageFrame <= 360; }

struct BossName {
  const char* text;
  int x;
};

// The WARNING banner's boss name, per stage: lines at y 272, 294 and 316.
const BossName BossNames[7][3] = {
    {{"HEAVY MANNED COMBAT ROBOT", 57}, {"SPIRIT", 254}, {nullptr, 0}},
    {{"ALIEN'S TECHNOLOGY", 137}, {"EXPERIMENT MACHINE", 137}, {"KAIDOCKER", 227}},
    {{"TICONDEROGA CLASS LAND SHIP", 43}, {"VINCENNES", 219}, {nullptr, 0}},
    {{"HEAVY MANNED COMBAT ROBOT", 57}, {"VANGUARD", 224}, {nullptr, 0}},
    {{"SPACE BUNKER", 197}, {"MAGINOT", 254}, {nullptr, 0}},
    {{"HEAVY MANNED COMBAT ROBOT", 57}, {"LUNAR KAISER", 206}, {nullptr, 0}},
    {{"UNKNOWN CODE NAME", 157}, {"KORVEN", 208}, {nullptr, 0}},
};

void DrawBossName() {
  // Keeps Stage - 1 inside the seven rows of the table.
  if (Stage < 1 || Stage > 7) return;
  for (int line = 0; line < 3; ++line) {
    const BossName& n = BossNames[Stage - 1][line];
    if (n.text) DrawFontText(n.x, 272 + 22 * line, n.text);
  }
}

}  // namespace

// Division truncates toward zero, so everything from -1023 to 1023 lands on pixel 0.
int32_t ScreenPxX(int32_t x) { return ToScreenX(x) / Px; }
int32_t ScreenPxY(int32_t y) { return ToScreenY(y) / Px; }

// DxLib keeps the blend mode until it is set again, so a step that changes it has to come back
// here or the next step's pictures inherit it.
void BlendNone() { SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 100); }

void DrawPlain(int32_t x, int32_t y, int32_t picture) {
  if (picture <= 0) return;
  DrawGraph(x, y, picture, TRUE);
}

// Here x, y is the centre of the picture, while DrawPlain takes its top left corner.
void DrawCentred(int32_t x, int32_t y, double scale, double radians, int32_t picture) {
  if (picture <= 0) return;
  DrawRotaGraph(x, y, scale, radians, picture, TRUE, FALSE);
}

// Half a turn is taken off because the picture faces left: angle 512 draws it unturned, 768 a
// quarter turn on.
double FacingRadians(int32_t angle) { return WrapAngle(angle - 512) * AngleToRadians; }

// With InvulnerableTimer at 0 the body shows on every frame, from 1 to 199 on one frame in three,
// and from 200 up not at all. A DeathTimer of 1 still counts as alive.
bool PlayerBodyShown() {
  return DeathTimer < 2 && (StageFrame % 3 == 2 || InvulnerableTimer < 1) &&
         InvulnerableTimer < 200;
}

void DrawStageObjectsRotated() {
  BlendNone();
  for (const GameObject* o = StageObjectList.head; o; o = o->next) {
    if (Visible(o)) DrawBodyRotated(o, BigObjectSprite(o->kind, o->animFrame));
  }
}

// These objects keep their drawing offset in whole pixels.
void DrawStageObjectsPlain() {
  BlendNone();
  for (const GameObject* o = StageObjectList.head; o; o = o->next) {
    if (!Visible(o)) continue;
    DrawPlain(ScreenPxX(o->posX) - o->subSpriteOffsetX[0], ScreenPxY(o->posY) - o->subSpriteOffsetY[0],
              BigObjectSprite(o->kind, o->animFrame));
  }
}

// Big objects carry their parts over the body.
void DrawBigEnemies() {
  BlendNone();
  for (const GameObject* o = BigEnemyList.head; o; o = o->next) {
    if (!Visible(o)) continue;
    DrawBodyRotated(o, BigObjectSprite(o->kind, o->animFrame));
    for (int k = 0; k < 4; ++k) {
      if (o->subSpriteKind[k] > 0) {
        // Part pictures start at index 8 of their kind, so subSpriteFrame 2 picks picture 10.
        DrawSubSprite(o, k, BigObjectSprite(o->subSpriteKind[k], 8 + o->subSpriteFrame[k]));
      }
    }
  }
}

// Enemies carry theirs under the body.
void DrawEnemies() {
  BlendNone();
  for (const GameObject* o = EnemyList.head; o; o = o->next) {
    if (!Visible(o)) continue;
    for (int k = 0; k < 4; ++k) {
      if (o->subSpriteKind[k] > 0) {
        DrawSubSprite(o, k, EnemySprite(o->subSpriteKind[k], 8 + o->subSpriteFrame[k]));
      }
    }
    DrawBodyRotated(o, EnemySprite(o->kind, o->animFrame));
  }
}

void DrawDebris() {
  BlendNone();
  for (const GameObject* o = DebrisList.head; o; o = o->next) {
    if (o->state == 0 || o->kind < 0 || o->kind > 8) continue;  // above 8: emitters
    const int32_t x = ScreenPxX(o->posX), y = ScreenPxY(o->posY);
    const int32_t picture = DebrisSprite(o->kind, o->animFrame);
    // Late pictures are skipped on even frames, which makes them flicker: kind 4 from picture 6,
    // kind 8 from picture 2.
    const bool evenFrame = StageFrame % 2 == 0;
    if (o->kind == 4) {
      if (evenFrame && o->animFrame > 5) continue;  // fading out
      DrawPlain(x - 10, y - 10, picture);
    } else {
      if (o->kind == 8 && evenFrame && o->animFrame > 1) continue;
      // The hit box half sizes double as the offset to the top left corner, so resizing the box
      // also shifts the picture.
      DrawPlain(x - o->hitHalfWidth[0], y - o->hitHalfHeight[0], picture);
    }
  }
}

void DrawShots() {
  ShotTable& t = GlobalShotTable;
  BlendNone();
  for (int slot = 0; slot < ShotSlotCount; ++slot) {
    // State 4 is left to the glow pass below, which starts at slot 56; a shot in that state has to
    // sit there to be drawn.
    if (t.shotState[slot] <= 0 || t.shotState[slot] == 4) continue;
    DrawCentred(ScreenPxX(t.shotX[slot]), ScreenPxY(t.shotY[slot]), t.shotScale[slot] / 10.0,
                t.shotAngle[slot] * AngleToRadians,  // shot pictures face right
                ShotSprite(t.shotKind[slot], t.shotFrame[slot]));
    // Drawing itself moves picture 0 on to 1, so this pass must run once per frame.
    if (t.shotFrame[slot] == 0) t.shotFrame[slot] = 1;
  }
  // Explosions and beams glow; the beam's muzzle hides with the body and
  // otherwise turns the glow off for the rest of them.
  SetDrawBlendMode(DX_BLENDMODE_ADD, 200);
  for (int slot = 56; slot < ShotSlotCount; ++slot) {
    // Slot order matters here: nothing sets the add mode again after a slot of kind 27, so later
    // slots draw plain. The kind is tested before the state, so the slot switches the glow off
    // whatever its own state is.
    if (t.shotKind[slot] == 27) {
      if (DeathTimer < 2 && !PlayerBodyShown()) continue;
      BlendNone();
    }
    if (t.shotState[slot] != 4) continue;
    DrawCentred(ScreenPxX(t.shotX[slot]), ScreenPxY(t.shotY[slot]), t.shotScale[slot] / 10.0, 0.0,
                ShotSprite(t.shotKind[slot], t.shotFrame[slot]));
  }
  BlendNone();
}

// Layers go down from back to front: charge picture, body, gun arm, then the glows, aura, shield
// and hit flash. It also updates the aura's strength, pulse and angle, so skipped or repeated
// calls change the animation.
void DrawPlayer() {
  const int32_t px = ScreenPxX(Player.posX), py = ScreenPxY(Player.posY);
  bool bodyDrawn = false;
  int32_t sx = px, sy = py;
  BlendNone();
  if (PlayerBodyShown()) {
    // The value is also the picture's angle during the swing; 128, the last one shown, is an
    // eighth of a turn.
    if (ChargeState() < ChargeAtRest) {
      DrawCentred(px - 11, py - 29, 1.0, WrapAngle(ChargeState()) * AngleToRadians,
                  ChargePicture(WeaponChoice.charge));
    }
    const Pose pose = PoseForTilt(TiltX(), TiltY());
    DrawPlain(px - 62, py - 51, PlayerBodyPicture(pose.pose));
    sx = px + pose.shieldX;
    sy = py + pose.shieldY;
    DrawCentred(px, py, 1.0, WrapAngle(AimAngle()) * AngleToRadians, GunArmPicture(WeaponChoice.main));
    // Nearer threats give a stronger aura: a distance of 120 or more gives 0, 100 gives 20, and 40
    // or less gives the full 80.
    int32_t strength = 120 - NearestThreatDistance;
    if (strength < 0) strength = 0;
    if (strength > 80) strength = 80;
    AuraStrength() = strength;
    bodyDrawn = true;
  }

  if (DeathTimer < 2 && ChargeFlash() > 0) {
    // A flash of 4 glows at level 100 and scale 0.8. Values up to 10 keep the level within the 0
    // to 255 that DxLib takes.
    SetDrawBlendMode(DX_BLENDMODE_ADD, 25 * ChargeFlash());
    DrawCentred(px + Player.hitOffsetX[0], py + Player.hitOffsetY[0], ChargeFlash() * 2 / 10.0, 0.0,
                GlowPicture(0));
  }

  if (WeaponChoice.charge == 3) {
    SetDrawBlendMode(DX_BLENDMODE_ADD, 200);
    const ShotTable& t = GlobalShotTable;
    // Slot 87 has already been through DrawShots; this second pass lays it over the body, at full
    // size whatever its shotScale.
    if (t.shotState[87] == 4) {
      DrawCentred(ScreenPxX(t.shotX[87]), ScreenPxY(t.shotY[87]), 1.0, 0.0,
                  ShotSprite(t.shotKind[87], t.shotFrame[87]));
    }
  }
  // The hint and the aura below are drawn without blending, so both glows above have to end here.
  BlendNone();

  if (DeathTimer < 2) {
    if (InStartHintWindow() && StageFrame % 4 != 0) DrawPlain(px - 13, py + 15, StartHintPicture);
    if (InvulnerableTimer < 1 && (AuraStrength() > 0 || InStartHintWindow())) {
      // At full strength the pulse steps on every frame, otherwise on every second one.
      const int32_t period = AuraStrength() == 80 ? 1 : 2;
      if (StageFrame % period == 0) {
        // The step is added before the limits are tested, so the pulse swings 1, 2, 3, 4, 5, 4 and
        // back to 1, and the scale between 1.1 and 1.5. From 0 with a step of 0 it starts by
        // itself, since the lower limit sets the step to 1.
        AuraPulse() += AuraPulseStep();
        if (AuraPulse() > 4) AuraPulseStep() = -1;
        if (AuraPulse() <= 1) AuraPulseStep() = 1;
      }
      AuraAngle() = (AuraAngle() + AuraSpin()) % 1024;
      DrawCentred(px, py, (AuraPulse() + 10) / 10.0, AuraAngle() * AngleToRadians,
                  GlowPicture(AuraPulse()));
    }
  }

  // Tied to bodyDrawn, the shield blinks along with the body, and sx, sy hold the offset of the
  // pose just drawn.
  if (Shield > 0 && bodyDrawn) {
    const int frame = (StageFrame / 2) % 2;
    DrawPlain(sx - 10, sy - 8, ShieldIconPicture(frame));
    SetDrawBlendMode(DX_BLENDMODE_ADD, Shield == 1 ? 70 : 125);
    DrawCentred(sx, sy, 1.0, 0.0, ShieldBubblePicture(frame));
    BlendNone();
  }

  if (HitFlash > 0) {
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, HitFlash);
    DrawPlain(px - 59, py - 58, HitFlashPicture((StageFrame / 4) % 4));
  }

  if (Stage7GlowAlpha > 0) {
    SetDrawBlendMode(DX_BLENDMODE_ADD, Stage7GlowAlpha);
    const int frame = (StageFrame / 4) % 4;
    if (Player.hitPoints > 0) DrawCentred(px - 20, py, 1.0, 0.0, StageEffectPicture(frame));
    // An x of -512000 or less, which is 500 px left of zero, means there is no effect point.
    if (EffectPoint.x >= -511999) {
      DrawCentred(ScreenPxX(EffectPoint.x), ScreenPxY(EffectPoint.y), 1.0, 0.0,
                  StageEffectPicture(4 + frame));
    }
  }
  BlendNone();
}

void DrawEnemyBullets() {
  BlendNone();
  for (const GameObject* o = EnemyBulletList.head; o; o = o->next) {
    const int32_t x = ScreenPxX(o->posX), y = ScreenPxY(o->posY);
    // Frames below 8 are flight, 8 and up the vanish animation, where scalePercent and stepCount
    // serve as pixel offsets. In flight work6 is a scale in percent, with 0 read as full size; a
    // bar of kind 45 grows on screen because UpdateBar raises it.
    if (o->state != 0 && o->animFrame < 8) {
      DrawCentred(x, y, o->work6 == 0 ? 1.0 : o->work6 / 100.0, o->angle * AngleToRadians,
                  EnemyBulletSprite(o->kind, o->animFrame));
    } else if (o->state != 0) {
      // The vanish animation shared by every kind, at the bullet's own offset.
      DrawPlain(x - o->scalePercent, y - o->stepCount, EnemyBulletSprite(0, o->animFrame));
    }
    // Tested apart from the state, and drawn at the anchor with heading, not at the bullet's
    // position and angle. EnemyBulletManager::Update counts it down.
    if (o->itemDrop > 0) {  // muzzle flash frames left
      DrawCentred(ScreenPxX(o->anchorX), ScreenPxY(o->anchorY), 1.0, o->heading * AngleToRadians,
                  EnemyBulletSprite(o->kind, 0));
    }
  }
}

void DrawFlashes() {
  for (const GameObject* o = FlashList.head; o; o = o->next) {
    const int32_t x = ScreenPxX(o->posX), y = ScreenPxY(o->posY);
    // Each branch sets its own blend mode, because plain flashes and rings can alternate in the
    // list. Other kinds draw nothing.
    if (o->kind == 1 || o->kind == 3) {
      BlendNone();
      DrawPlain(x - o->hitOffsetX[0], y - o->hitOffsetY[0], FlashSprite(o->kind, o->animFrame));
    } else if (o->kind == 2) {  // shock ring
      SetDrawBlendMode(DX_BLENDMODE_ADD, 200);
      if (o->age % 2 == 0) DrawCentred(x, y, o->work0 / 10.0, 0.0, FlashSprite(2, o->animFrame));
    }
  }
  BlendNone();
}

void DrawItems() {
  BlendNone();
  for (const GameObject* o = ItemList.head; o; o = o->next) {
    if (o->state == 0) continue;
    DrawPlain(ScreenPxX(o->posX) - o->hitHalfWidth[0], ScreenPxY(o->posY) - o->hitHalfHeight[0],
              ItemSprite(o->animFrame));
  }
}

void DrawPopups() {
  BlendNone();
  for (const Popup* p = PopupList.head; p; p = p->next) {
    const int32_t picture = PopupSprite(p->kind);
    // This range also lies below 45, so it has to be tested before the next branch.
    if (p->kind >= 25 && p->kind <= 34) {  // WARNING banner
      PopupManager::CueBossMusic(p);
      DrawPlain(107, 180, picture);
      if (p->age > 50) DrawBossName();
    } else if (p->kind < 45) {
      DrawCentred(ScreenPxX(p->posX), ScreenPxY(p->posY), 1.5, 0.0, picture);
    } else if (p->age < 80 || p->age % 2 == 0) {  // blinks once it is old
      DrawPlain(ScreenPxX(p->posX), ScreenPxY(p->posY), picture);
    }
  }
}

void DrawHazardCircle() {
  // A centreX of 10000 or more switches the circle off. The values go to DrawCircle unconverted,
  // so they are screen pixels.
  if (HazardCircle.centreX >= 10000) return;
  SetDrawBlendMode(DX_BLENDMODE_ADD, 128);
  DrawCircle(HazardCircle.centreX, HazardCircle.centreY, HazardCircle.radius, GetColor(255, 0, 0),
             TRUE);
  BlendNone();
}

void DrawScreenFlash() {
  if (ScreenFlash <= 0) return;
  SetDrawBlendMode(DX_BLENDMODE_ADD, ScreenFlash);
  DrawBox(0, 0, 640, 480, GetColor(255, 255, 255), TRUE);
  // The fade happens in the drawing: a flash of 200 is drawn 25 times, from 200 down to 8. The
  // clamp catches starts that are not multiples of 8.
  ScreenFlash -= 8;
  if (ScreenFlash < 0) ScreenFlash = 0;
  BlendNone();
}
