// Keyboard and first joypad. Keys are physical keys (SDL scancodes) under
// the DirectInput key codes the game uses; the pad is the first game
// controller (or, failing that, the first raw joystick).
#include <SDL.h>

#include <cstring>

#include "platform/DxLib.h"
#include "platform/PlatformTest.h"
#include "platform/internal.h"

namespace platform {
namespace {

// DirectInput key code -> SDL scancode (0 = no such key here).
struct KeyMap {
  // Indexed by the game's key code, so a lookup is one array read; callers must keep the index
  // within 0 to 255.
  SDL_Scancode codes[256];
  KeyMap() {
    // Filling the table first means that a code no set call names stays SDL_SCANCODE_UNKNOWN,
    // which the key functions below report as not pressed.
    for (auto& c : codes) c = SDL_SCANCODE_UNKNOWN;
    // There is no range check here, so a code passed in must lie within 0 to 255.
    auto set = [this](int dik, SDL_Scancode sc) { codes[dik] = sc; };
    set(1, SDL_SCANCODE_ESCAPE);
    const SDL_Scancode digits[10] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4,
                                     SDL_SCANCODE_5, SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8,
                                     SDL_SCANCODE_9, SDL_SCANCODE_0};
    // The digit row runs 1 to 9 and then 0, so code 2 is the 1 key and code 11 (i = 9) is the 0
    // key.
    for (int i = 0; i < 10; ++i) set(2 + i, digits[i]);
    set(12, SDL_SCANCODE_MINUS);
    set(13, SDL_SCANCODE_EQUALS);
    set(14, SDL_SCANCODE_BACKSPACE);
    set(15, SDL_SCANCODE_TAB);
    const SDL_Scancode qrow[10] = {SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R,
                                   SDL_SCANCODE_T, SDL_SCANCODE_Y, SDL_SCANCODE_U, SDL_SCANCODE_I,
                                   SDL_SCANCODE_O, SDL_SCANCODE_P};
    for (int i = 0; i < 10; ++i) set(16 + i, qrow[i]);
    set(26, SDL_SCANCODE_LEFTBRACKET);
    set(27, SDL_SCANCODE_RIGHTBRACKET);
    set(28, SDL_SCANCODE_RETURN);
    set(29, SDL_SCANCODE_LCTRL);
    const SDL_Scancode arow[9] = {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D,
                                  SDL_SCANCODE_F, SDL_SCANCODE_G, SDL_SCANCODE_H,
                                  SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L};
    for (int i = 0; i < 9; ++i) set(30 + i, arow[i]);
    set(39, SDL_SCANCODE_SEMICOLON);
    set(40, SDL_SCANCODE_APOSTROPHE);
    set(41, SDL_SCANCODE_GRAVE);
    set(42, SDL_SCANCODE_LSHIFT);
    set(43, SDL_SCANCODE_BACKSLASH);
    const SDL_Scancode zrow[7] = {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V,
                                  SDL_SCANCODE_B, SDL_SCANCODE_N, SDL_SCANCODE_M};
    for (int i = 0; i < 7; ++i) set(44 + i, zrow[i]);
    set(51, SDL_SCANCODE_COMMA);
    set(52, SDL_SCANCODE_PERIOD);
    set(53, SDL_SCANCODE_SLASH);
    set(54, SDL_SCANCODE_RSHIFT);
    set(55, SDL_SCANCODE_KP_MULTIPLY);
    set(56, SDL_SCANCODE_LALT);
    set(57, SDL_SCANCODE_SPACE);
    set(58, SDL_SCANCODE_CAPSLOCK);
    // Relies on SDL numbering F1 to F10 consecutively: i = 9 maps code 68 to F10. F11 and F12 do
    // not follow on in the key codes and are set on their own at 87 and 88.
    for (int i = 0; i < 10; ++i) set(59 + i, static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i));
    set(69, SDL_SCANCODE_NUMLOCKCLEAR);
    set(70, SDL_SCANCODE_SCROLLLOCK);
    set(71, SDL_SCANCODE_KP_7);
    set(72, SDL_SCANCODE_KP_8);
    set(73, SDL_SCANCODE_KP_9);
    set(74, SDL_SCANCODE_KP_MINUS);
    set(75, SDL_SCANCODE_KP_4);
    set(76, SDL_SCANCODE_KP_5);
    set(77, SDL_SCANCODE_KP_6);
    set(78, SDL_SCANCODE_KP_PLUS);
    set(79, SDL_SCANCODE_KP_1);
    set(80, SDL_SCANCODE_KP_2);
    set(81, SDL_SCANCODE_KP_3);
    set(82, SDL_SCANCODE_KP_0);
    set(83, SDL_SCANCODE_KP_PERIOD);
    set(86, SDL_SCANCODE_NONUSBACKSLASH);
    set(87, SDL_SCANCODE_F11);
    set(88, SDL_SCANCODE_F12);
    set(112, SDL_SCANCODE_INTERNATIONAL2);  // KANA
    set(115, SDL_SCANCODE_INTERNATIONAL1);  // ABNT C1 / Japanese backslash
    set(121, SDL_SCANCODE_INTERNATIONAL4);  // CONVERT
    set(123, SDL_SCANCODE_INTERNATIONAL5);  // NOCONVERT
    set(125, SDL_SCANCODE_INTERNATIONAL3);  // YEN
    set(141, SDL_SCANCODE_KP_EQUALS);
    set(144, SDL_SCANCODE_AUDIOPREV);
    set(153, SDL_SCANCODE_AUDIONEXT);
    set(156, SDL_SCANCODE_KP_ENTER);
    set(157, SDL_SCANCODE_RCTRL);
    set(160, SDL_SCANCODE_MUTE);
    set(162, SDL_SCANCODE_AUDIOPLAY);
    set(164, SDL_SCANCODE_AUDIOSTOP);
    set(174, SDL_SCANCODE_VOLUMEDOWN);
    set(176, SDL_SCANCODE_VOLUMEUP);
    set(181, SDL_SCANCODE_KP_DIVIDE);
    set(183, SDL_SCANCODE_PRINTSCREEN);
    set(184, SDL_SCANCODE_RALT);
    set(197, SDL_SCANCODE_PAUSE);
    set(199, SDL_SCANCODE_HOME);
    set(200, SDL_SCANCODE_UP);
    set(201, SDL_SCANCODE_PAGEUP);
    set(203, SDL_SCANCODE_LEFT);
    set(205, SDL_SCANCODE_RIGHT);
    set(207, SDL_SCANCODE_END);
    set(208, SDL_SCANCODE_DOWN);
    set(209, SDL_SCANCODE_PAGEDOWN);
    set(210, SDL_SCANCODE_INSERT);
    set(211, SDL_SCANCODE_DELETE);
    set(219, SDL_SCANCODE_LGUI);
    set(220, SDL_SCANCODE_RGUI);
    set(221, SDL_SCANCODE_APPLICATION);
  }
};

// The table is built on the first call and shared by all later ones.
const KeyMap& Keys() {
  static const KeyMap map;
  return map;
}

// Scripted state used while headless.
bool ScriptedKeys[256] = {};
// Holds PAD_INPUT_ bits, the same form that ControllerState and JoystickState return.
int ScriptedPad = 0;

// At most one of Controller and Joystick is set at a time: OpenFirstPad does nothing while either
// is open, and ClosePad clears both.
SDL_GameController* Controller = nullptr;
SDL_Joystick* Joystick = nullptr;  // used only when no game controller is found

// SDL axes run from -32768 to 32767, so a stick must move a little over a third of its way to
// count as a direction. The comparisons are strict: 12000 is still at rest, 12001 is not.
constexpr Sint16 StickDeadZone = 12000;

// Can be called again at any time, since a pad already open is kept. A controller that fails to
// open is passed over for the next one.
void OpenFirstPad() {
  if (Controller || Joystick) return;
  const int n = SDL_NumJoysticks();
  for (int i = 0; i < n; ++i) {
    if (SDL_IsGameController(i)) {
      Controller = SDL_GameControllerOpen(i);
      if (Controller) return;
    }
  }
  // Reached when no device opened as a game controller. If this open fails too, Joystick stays
  // null and the pad reads as 0 until a later device event tries again.
  if (n > 0) Joystick = SDL_JoystickOpen(0);
}

void ClosePad() {
  if (Controller) SDL_GameControllerClose(Controller);
  if (Joystick) SDL_JoystickClose(Joystick);
  // Both pointers must go back to null, or OpenFirstPad would refuse to open another pad and the
  // state functions would read a closed one.
  Controller = nullptr;
  Joystick = nullptr;
}

// Gives the instance id, which stays with a device while it is connected, unlike the index used to
// open it. With no pad open the result is -1, which matches no real device.
SDL_JoystickID OpenPadId() {
  if (Controller) return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Controller));
  if (Joystick) return SDL_JoystickInstanceID(Joystick);
  return -1;
}

// Needs Controller to be open. The d-pad and the left stick are merged, so either one sets a
// direction, and opposite directions can both be set if the two disagree.
int ControllerState() {
  int mask = 0;
  auto button = [](SDL_GameControllerButton b) {
    return SDL_GameControllerGetButton(Controller, b) != 0;
  };
  const Sint16 ax = SDL_GameControllerGetAxis(Controller, SDL_CONTROLLER_AXIS_LEFTX);
  const Sint16 ay = SDL_GameControllerGetAxis(Controller, SDL_CONTROLLER_AXIS_LEFTY);
  // SDL's vertical axis grows downwards, so a positive value is down.
  if (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || ay > StickDeadZone) mask |= PAD_INPUT_DOWN;
  if (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || ax < -StickDeadZone) mask |= PAD_INPUT_LEFT;
  if (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || ax > StickDeadZone) mask |= PAD_INPUT_RIGHT;
  if (button(SDL_CONTROLLER_BUTTON_DPAD_UP) || ay < -StickDeadZone) mask |= PAD_INPUT_UP;
  // Buttons 1..10 in bits 4..13: A, B, X, Y, LB, RB, BACK, START, left stick, right stick.
  const SDL_GameControllerButton order[10] = {
      SDL_CONTROLLER_BUTTON_A,           SDL_CONTROLLER_BUTTON_B,
      SDL_CONTROLLER_BUTTON_X,           SDL_CONTROLLER_BUTTON_Y,
      SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
      SDL_CONTROLLER_BUTTON_BACK,        SDL_CONTROLLER_BUTTON_START,
      SDL_CONTROLLER_BUTTON_LEFTSTICK,   SDL_CONTROLLER_BUTTON_RIGHTSTICK};
  // For example Y is order[3], so it sets PAD_INPUT_1 << 3, which is bit 7.
  for (int i = 0; i < 10; ++i)
    if (button(order[i])) mask |= PAD_INPUT_1 << i;
  // The triggers as buttons 11 and 12.
  if (SDL_GameControllerGetAxis(Controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 16000) mask |= PAD_INPUT_1 << 10;
  // A trigger axis rests at 0 and reaches 32767, so a trigger counts as pressed from about half
  // way.
  if (SDL_GameControllerGetAxis(Controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16000) mask |= PAD_INPUT_1 << 11;
  return mask;
}

// Needs Joystick to be open. The first hat and the first two axes are merged into the same
// direction bits.
int JoystickState() {
  int mask = 0;
  if (SDL_JoystickNumHats(Joystick) > 0) {
    // A diagonal hat position has two of these bits set, so each direction is tested separately.
    const Uint8 hat = SDL_JoystickGetHat(Joystick, 0);
    if (hat & SDL_HAT_DOWN) mask |= PAD_INPUT_DOWN;
    if (hat & SDL_HAT_LEFT) mask |= PAD_INPUT_LEFT;
    if (hat & SDL_HAT_RIGHT) mask |= PAD_INPUT_RIGHT;
    if (hat & SDL_HAT_UP) mask |= PAD_INPUT_UP;
  }
  if (SDL_JoystickNumAxes(Joystick) >= 2) {
    const Sint16 ax = SDL_JoystickGetAxis(Joystick, 0), ay = SDL_JoystickGetAxis(Joystick, 1);
    if (ay > StickDeadZone) mask |= PAD_INPUT_DOWN;
    if (ax < -StickDeadZone) mask |= PAD_INPUT_LEFT;
    if (ax > StickDeadZone) mask |= PAD_INPUT_RIGHT;
    if (ay < -StickDeadZone) mask |= PAD_INPUT_UP;
  }
  // Twelve buttons fill bits 4 to 15, the same range the controller path uses; further buttons are
  // ignored.
  const int buttons = std::min(SDL_JoystickNumButtons(Joystick), 12);
  for (int i = 0; i < buttons; ++i)
    if (SDL_JoystickGetButton(Joystick, i)) mask |= PAD_INPUT_1 << i;
  return mask;
}

}  // namespace

void InitInput() {
  if (!S().headless) OpenFirstPad();
}

void ShutDownInput() { ClosePad(); }

void HandleInputEvent(const SDL_Event& e) {
  // Keeps a real device from being opened while input is scripted.
  if (S().headless) return;
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_JOYDEVICEADDED:
      OpenFirstPad();
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYDEVICEREMOVED:
      // A removal event carries an instance id, so unplugging some other device leaves the open
      // pad alone. One unplugged controller can raise both removal events; after the first has
      // closed it, the second no longer matches.
      if (e.jdevice.which == OpenPadId()) {
        ClosePad();
        // Another pad that is still connected takes over at once.
        OpenFirstPad();
      }
      break;
    default:
      break;
  }
}

void ResetScriptedInput() {
  std::memset(ScriptedKeys, 0, sizeof ScriptedKeys);
  ScriptedPad = 0;
}

}  // namespace platform

using platform::S;

// The buffer must have room for 256 entries, one per key code, each set to 0 or 1.
int GetHitKeyStateAll(char* keyStateBuf) {
  if (!keyStateBuf) return -1;
  // Before initialisation the scripted keys are used as well, so SDL is not asked for its keyboard
  // state.
  if (S().headless || !S().initialised) {
    for (int i = 0; i < 256; ++i) keyStateBuf[i] = platform::ScriptedKeys[i] ? 1 : 0;
    return 0;
  }
  // Pump here too, so that a sample taken before the first frame sees the keys held then.
  SDL_PumpEvents();
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  const auto& map = platform::Keys();
  for (int i = 0; i < 256; ++i) {
    const SDL_Scancode sc = map.codes[i];
    // The check against count keeps the read inside the array SDL returned.
    keyStateBuf[i] = (sc != SDL_SCANCODE_UNKNOWN && sc < count && state[sc]) ? 1 : 0;
  }
  return 0;
}

int CheckHitKey(int keyCode) {
  // A code outside the table reads as a key that is not pressed, not as an error.
  if (keyCode < 0 || keyCode > 255) return 0;
  if (S().headless || !S().initialised) return platform::ScriptedKeys[keyCode] ? 1 : 0;
  SDL_PumpEvents();
  const SDL_Scancode sc = platform::Keys().codes[keyCode];
  if (sc == SDL_SCANCODE_UNKNOWN) return 0;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  return (sc < count && state[sc]) ? 1 : 0;
}

// The argument is ignored: whichever pad is asked for, the one open pad answers, or 0 when there
// is none.
int GetJoypadInputState(int) {
  // Only the low 16 bits pass, the range a real pad can fill: a scripted 0x12345 reads as 0x2345.
  if (S().headless || !S().initialised) return platform::ScriptedPad & 0xFFFF;
  SDL_PumpEvents();
  if (platform::Controller) return platform::ControllerState();
  if (platform::Joystick) return platform::JoystickState();
  return 0;
}

namespace platform_test {

// The key stays down until it is set up again or everything is released; codes outside the table
// are ignored.
void SetKey(int dikCode, bool down) {
  if (dikCode >= 0 && dikCode < 256) platform::ScriptedKeys[dikCode] = down;
}
// Replaces the whole mask, so buttons held together must be passed in one call.
void SetPad(int mask) { platform::ScriptedPad = mask; }
void ReleaseAll() { platform::ResetScriptedInput(); }

}  // namespace platform_test
