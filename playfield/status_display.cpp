// The status display over the play field, the "START" intro, the count of
// the frames after the boss and the stage-end tally that replaces the whole
// drawing once that count passes 200.
#include <cstdint>

#include "core/font.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/record_files.h"
#include "core/rules.h"
#include "core/sound.h"
#include "core/sprites.h"
#include "platform/DxLib.h"
#include "playfield/draw_steps.h"
#include "playfield/weapons.h"

namespace {

constexpr int32_t ScoreCap = 99999999;
// The same 205 px as the black box behind the gauge, which runs from x 379 to 584; change them
// together.
constexpr int32_t ChargeGaugeWidth = 205;

int32_t ChargeCounter() { return Player.work0; }
int32_t ChargeAttackTimer() { return Player.work2; }

// A Difficulty outside 0 to 3 falls back to row 0 instead of reading past the table.
const DifficultyRecord& Rules() {
  return DifficultyTable[(Difficulty >= 0 && Difficulty <= 3) ? Difficulty : 0];
}

void DrawBossGauge() {
  DrawPlain(448, 0, BossGaugePanel);
  const int32_t maxHp = (Stage >= 1 && Stage <= 7) ? BossCoreMaxHp[Stage] : 0;
  // The bar is 1 px per percent, widened to 64 bits before the multiplication. With 30 of 5000
  // points left the division gives 0, and the next line lifts it to 1; a negative count ends as 0.
  int64_t w = maxHp > 0 ? static_cast<int64_t>(BossCoreHp) * 100 / maxHp : 0;
  if (w == 0 && BossCoreHp > 0) w = 1;  // a core with hit points left always shows
  if (w < 1) w = 0;
  DrawBox(514, 6, 514 + static_cast<int32_t>(w), 13, GetColor(255, 106, 106), TRUE);
  // Rounds so that 0 appears only when the timer really is 0: 1 to 99 show 1, and 100 shows 2.
  const int32_t t = BossTimer == 0 ? 0 : BossTimer / 100 + 1;
  DrawFontNumber(523, 24, t, 3);
}

void DrawChargeGauge() {
  DrawBox(379, 452, 584, 473, GetColor(0, 0, 0), TRUE);
  // While a charge attack runs, the same counter is measured against the attack's length instead
  // of the full charge.
  const int32_t divisor = ChargeAttackTimer() > 0 ? ChargeAttackTime : FullChargeTime;
  int64_t f = divisor > 0 ? static_cast<int64_t>(ChargeCounter()) * ChargeGaugeWidth / divisor : 0;
  if (f > ChargeGaugeWidth) f = ChargeGaugeWidth;
  // A full gauge and a running attack blink every frame.
  const bool blinking = ChargeCounter() == FullChargeTime || ChargeAttackTimer() > 0;
  const unsigned colour = (blinking && StageFrame % 2 == 0) ? GetColor(60, 60, 69)
                                                             : GetColor(127, 255, 127);
  DrawBox(379, 452, 379 + static_cast<int32_t>(f), 473, colour, TRUE);
}

void DrawShield() {
  if (Shield == 3) {
    // The MAXIMUM animation runs while no boss or mid-boss is up.
    if (StageFrame % 2 == 0 && BossStatus >= 10 && MidBossActive == 0) {
      // Steps on every second frame through sprites 4 to 23, so a round takes 40 frames. While a
      // boss or mid-boss is up the icon stays on its last frame.
      MaxShieldIconFrame += 1;
      if (MaxShieldIconFrame >= 20) MaxShieldIconFrame = 0;
    }
    DrawPlain(237, 457, PopupSprite(4 + MaxShieldIconFrame));
  } else {
    for (int i = 0; i < Shield; ++i) DrawPlain(242 + 49 * i, 459, ShieldPip);
  }
}

// Forty bars at a 16 px pitch span the 640 px screen: width 16 covers it all, and a smaller width
// leaves slits of 16 - width px.
void DrawBlackBars(int32_t width) {
  for (int i = 0; i < 40; ++i) DrawBox(16 * i, 0, 16 * i + width, 480, GetColor(0, 0, 0), TRUE);
}

// Only ever raises the limit, and writes the file only when it changed, so a repeated call does
// nothing more.
void RaiseStageSelectLimit() {
  if (Difficulty < 0 || Difficulty > 3) return;
  if (StageSelectLimit[Difficulty] < Stage + 1 && Stage < LastStage && GameMode != 1 &&
      GameMode != 3) {
    StageSelectLimit[Difficulty] = Stage + 1;
    WriteStageSelectLimitFile(Difficulty);  // the result is not looked at
  }
}

// SHOT skips the tally: a fresh press in play, on its own in replays and the demo.
void RunTallySkip() {
  if (GameMode == 1 || GameMode == 3) {
    // Starting at 221 keeps the jump clear of counts 201 and 210, on which the tally pays the
    // bonus and plays its sound.
    if (StageEndCounter >= 221 && StageEndCounter <= 497) StageEndCounter = 498;
    return;
  }
  if (StageEndCounter <= 220) {
    // Holds the latch through the opening, so a button still down from play has to be released
    // before it counts as a fresh press.
    MenuLatches.shot = 1;
    return;
  }
  const bool shot = (CurrentInput & ActionShot) != 0;
  if (!shot) MenuLatches.shot = 0;
  if (shot && MenuLatches.shot == 0) {
    StageEndCounter = 598;
    MenuLatches.shot = 1;
  }
}

const char* ShieldLevelText(int32_t shield) {
  switch (shield) {
    case 0: return "NOTHING";
    case 1: return "LEVEL 1";
    case 2: return "LEVEL 2";
    case 3: return "MAXIMUM";
    default: return "";
  }
}

}  // namespace

void DrawStatusDisplay() {
  BlendNone();
  DrawFontNumber(200, 0, Score, 10);
  if (BossStatus < 10) DrawBossGauge();
  DrawChargeGauge();
  DrawPlain(0, 410, StatusPanel);
  for (int i = 0; i < Player.hitPoints; ++i) DrawPlain(49 + 14 * i, 455, LifeIcon);
  DrawShield();
  // The glows are added on top of the panels and numbers, so they come last; the blend mode is
  // then reset for whatever is drawn next.
  SetDrawBlendMode(DX_BLENDMODE_ADD, 255);
  DrawPlain(0, 410, StatusPanelGlow);
  if (BossStatus < 10) DrawPlain(448, 0, BossGaugePanelGlow);
  BlendNone();
}

void DrawStartIntro() {
  if (StageFrame < 150) {
    DrawBox(0, 0, 640, 480, GetColor(0, 0, 0), TRUE);
    DrawFontText(269, 230, "START");
    if (StageFrame < 16) DrawBlackBars(16 - StageFrame);  // the text shows through widening slits
    return;
  }
  // At frame 150 the bars are 16 px wide and cover everything; they narrow by 1 px a frame and are
  // gone at 166.
  const int32_t w = 166 - StageFrame;
  if (w > 0) DrawBlackBars(w);
}

void CountStageEnd() {
  if (BossStatus > 0) return;
  // BossStatus becomes -1 right below, so the music set is loaded once while later calls go on
  // counting. The count stands still while DeathTimer is not 0.
  if (BossStatus == 0) LoadMusicSet(11);  // the silent set: the stage music stops
  BossStatus = -1;
  if (DeathTimer == 0) StageEndCounter += 1;
}

void DrawTimeOver() {
  if (BossTimer == 0) DrawFontText(220, 225, "TIME OVER");
}

// Runs once a frame and steps StageEndCounter itself. Payment, the stage limit and the sound hang
// on exact counts, so the counter must pass through 201 and 210 one at a time.
void RunStageEndTally() {
  CurrentInput = ReadInput();  // not recorded
  RunTallySkip();

  if (BossTimer <= 0) {  // time over: no bonus
    if (StageEndCounter == 201) RaiseStageSelectLimit();
    StageEndCounter += 1;
    DrawFontText(220, 225, "TIME OVER");
    return;
  }

  const DifficultyRecord& rules = Rules();
  const int32_t units = BossTimer / 100 + 1;
  const int32_t timeBonus = units * rules.timeBonusUnit;
  const int32_t shieldBonus = Shield * rules.shieldBonusUnit;
  const int32_t lives = Player.hitPoints;
  // Stays 0 before the last stage, and also serves as the flag for how the bonus is paid and
  // whether its lines are drawn.
  const int32_t lifeBonus = Stage == LastStage ? lives * rules.lifeBonusUnit : 0;

  if (StageEndCounter == 201) {
    if (lifeBonus > 0) {
      // The last stage pays everything at once, without an extend.
      int64_t total = static_cast<int64_t>(Score) + timeBonus + shieldBonus + lifeBonus;
      if (total > ScoreCap) total = ScoreCap;
      Score = static_cast<int32_t>(total);
    } else {
      AddScore(timeBonus + shieldBonus, &Player);
    }
    RaiseStageSelectLimit();
  }

  DrawFontText(40, 36, "STAGE CLEARED");
  // The lines are redrawn every frame from here on, with amounts worked out afresh; the score
  // itself was already paid at 201.
  if (StageEndCounter >= 210) {
    if (StageEndCounter == 210) PlaySoundEffect(7);
    DrawFontText(50, 72, "TIME BONUS");
    DrawFontNumber(55, 102, units, 2);
    DrawFontText(125, 102, " *       = ");
    DrawFontNumber(155, 102, rules.timeBonusUnit, 4);
    DrawFontNumber(355, 102, timeBonus, 7);
    DrawFontText(530, 102, "PTS");
    DrawFontText(50, 142, "SHIELD BONUS");
    DrawFontText(75, 172, ShieldLevelText(Shield));
    DrawFontNumber(355, 172, shieldBonus, 7);
    DrawFontText(530, 172, "PTS");
    if (lifeBonus > 0) {
      DrawFontText(50, 212, "LIFE BONUS");
      DrawFontNumber(55, 242, lives, 2);
      DrawFontText(125, 242, " *       = ");
      DrawFontNumber(175, 242, rules.lifeBonusUnit, 4);
      DrawFontNumber(355, 242, lifeBonus, 7);
      DrawFontText(530, 242, "PTS");
    }
  }
  StageEndCounter += 1;
}
