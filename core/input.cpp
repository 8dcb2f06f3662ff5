/*
 * Paces and presents frames, and turns raw keyboard and pad state into a set of action bits.
 * ReadInput first brings the hold counters up to date, then looks the bindings up in those
 * counters, so the counters must be sampled before KeyHeld or PadHeld means anything. The counters
 * advance once per call, not per unit of time, so a second call in one frame counts twice. The
 * menu latches sit on top and let one press act once until it is released.
 */
#include "core/input.h"

#include "core/globals.h"
#include "core/replay.h"
#include "core/sound.h"
#include "platform/DxLib.h"

namespace {
constexpr int32_t HoldLimit = 9999;
constexpr int ArrowLeft = 203, ArrowUp = 200, ArrowRight = 205, ArrowDown = 208;

// Order decides when several keys are down: 14 wins over everything after it. The four arrow codes
// are absent, so holding an arrow alone yields 0.
const int FirstHeldKeyOrder[81] = {
    14, 15, 28, 42, 54, 29, 157, 57, 201, 209, 207, 199, 210, 211, 12, 125, 144,
    52, 53, 70, 39, 146, 26, 27, 145, 43, 51, 183, 197, 82, 79, 80, 81, 75, 76,
    77, 71, 72, 73, 55, 78, 74, 83, 181, 156, 30, 48, 46, 32, 18, 33, 34, 35, 23,
    36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 11, 2,
    3, 4, 5, 6, 7, 8, 9, 10};
// The end of the previous frame, in microseconds; 0 at start, so the first frame never waits.
long long LastFrameMicros = 0;
}  // namespace

int EndFrame() {
  TickSoundCooldowns();
  if (ProcessMessage() == -1) {
    // These flags end the frame loop, the stage loop and the outer loop in turn; nothing is
    // presented or waited for.
    WindowClosed = 1;
    LeaveStage = 1;
    QuitRequested = 1;
    Stage = 0;
    return -1;
  }
  ScreenFlip();
  SetDrawScreen(DX_SCREEN_BACK);
  ClearDrawScreen();
  // At least 17 ms since the end of the previous frame. A 64-bit clock, so
  // the game never freezes when a 32-bit millisecond count wraps; a sleep to
  // the deadline itself, so no core burns.
  WaitUntilHiPerformanceCount(LastFrameMicros + 17000);
  // Taken after the wait, so a late frame moves the next deadline instead of being caught up: ends
  // at 0 and 30 ms put the next at 47 ms, not 34.
  LastFrameMicros = GetNowHiPerformanceCount();
  LastFrameTime = GetNowCount();
  return 0;
}

bool KeyHeld(int32_t code) { return code >= 0 && code < 256 && KeyHold[code] > 0; }
bool PadHeld(int32_t bit) { return bit >= 0 && bit < 16 && PadHold[bit] > 0; }

bool ReadFreshShotPress() {
  CurrentInput = ReadInput();
  // Release clears the latch before the test, so held, released, pressed gives false, false, true.
  if (!(CurrentInput & ActionShot)) MenuLatches.shot = 0;
  if (MenuLatches.shot != 0 || !(CurrentInput & ActionShot)) return false;
  MenuLatches.shot = 1;
  return true;
}

int ReadInput() {
  char keys[256] = {};
  GetHitKeyStateAll(keys);
  for (int i = 0; i < 256; ++i) {
    if (keys[i]) {
      if (KeyHold[i] < HoldLimit) KeyHold[i] += 1;
    } else {
      KeyHold[i] = 0;
    }
  }
  const int pad = GetJoypadInputState(DX_INPUT_PAD1);
  for (int bit = 0; bit < 16; ++bit) {
    if (pad & (1 << bit)) {
      if (PadHold[bit] < HoldLimit) PadHold[bit] += 1;
    } else {
      PadHold[bit] = 0;
    }
  }

  const bool left = PadHeld(PadBindings[KeyLeft]) || KeyHeld(KeyBindings[KeyLeft]) || KeyHeld(ArrowLeft);
  const bool up = PadHeld(PadBindings[KeyUp]) || KeyHeld(KeyBindings[KeyUp]) || KeyHeld(ArrowUp);
  const bool right = PadHeld(PadBindings[KeyRight]) || KeyHeld(KeyBindings[KeyRight]) || KeyHeld(ArrowRight);
  const bool down = PadHeld(PadBindings[KeyDown]) || KeyHeld(KeyBindings[KeyDown]) || KeyHeld(ArrowDown);

  int flags = 0;
  // Opposite directions cancel: up and down together set neither bit.
  if (down && !up) flags |= ActionDown;
  if (left && !right) flags |= ActionLeft;
  if (right && !left) flags |= ActionRight;
  if (up && !down) flags |= ActionUp;
  if (PadHeld(PadBindings[KeyShot]) || KeyHeld(KeyBindings[KeyShot])) flags |= ActionShot;
  if (PadHeld(PadBindings[KeyCharge]) || KeyHeld(KeyBindings[KeyCharge])) flags |= ActionCharge;
  return flags;
}

int ReadAndRecordInput() {
  const int flags = ReadInput();
  // The remainder changes only 255, which is stored as 0, so 255 never enters the recording; the
  // caller still gets the unchanged flags.
  if (GameMode == 0) RecordReplayByte(static_cast<uint8_t>((flags & 0xff) % 255));
  return flags;
}

int FirstHeldKey() {
  for (int code : FirstHeldKeyOrder) {
    if (CheckHitKey(code)) return code;
  }
  return 0;
}

void SetDefaultKeyBindings() {
  KeyBindings[KeyLeft] = 30;    // A
  KeyBindings[KeyRight] = 32;   // D
  KeyBindings[KeyUp] = 17;      // W
  KeyBindings[KeyDown] = 31;    // S
  KeyBindings[KeyShot] = 44;    // Z
  KeyBindings[KeyCharge] = 45;  // X
  KeyBindings[KeyReset] = 19;   // R
}

void SetDefaultPadBindings() {
  // Bit numbers, not masks: 4 is tested as 1 << 4.
  PadBindings[KeyDown] = 0;
  PadBindings[KeyLeft] = 1;
  PadBindings[KeyRight] = 2;
  PadBindings[KeyUp] = 3;
  PadBindings[KeyShot] = 4;    // button 1
  PadBindings[KeyCharge] = 6;  // button 3
}

// Only clears; setting a latch is left to whoever acts on the press.
void ReleaseMenuLatches(int flags) {
  if (!(flags & ActionShot)) MenuLatches.shot = 0;
  if (!(flags & ActionUp)) MenuLatches.up = 0;
  if (!(flags & ActionDown)) MenuLatches.down = 0;
  if (!(flags & ActionLeft)) MenuLatches.left = 0;
  if (!(flags & ActionRight)) MenuLatches.right = 0;
}

void SampleMenuLatches(int flags) {
  MenuLatches.shot = (flags & ActionShot) ? 1 : 0;
  MenuLatches.up = (flags & ActionUp) ? 1 : 0;
  MenuLatches.down = (flags & ActionDown) ? 1 : 0;
  MenuLatches.left = (flags & ActionLeft) ? 1 : 0;
  MenuLatches.right = (flags & ActionRight) ? 1 : 0;
}
