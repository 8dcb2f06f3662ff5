// The configuration screens of the title menu: the config sub-menu (4), the
// rotation option (7), the key bindings (8) and the pad buttons (9). Bindings
// change at once and are written when the program ends; the rotation is
// written when its screen is confirmed.
#include "core/font.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/record_files.h"
#include "core/sound.h"
#include "frontend/title_menu.h"
#include "platform/DxLib.h"

namespace {

constexpr int ConfigRows = 4;
const char* const ConfigTexts[ConfigRows] = {"KEY CONFIG", "PAD CONFIG", "ROTATION", "RETURN"};

// The key screen's rows; the bindings keep another order (LEFT, UP, RIGHT,
// DOWN, ...), so each row names its binding.
constexpr int KeyRows = 9;
constexpr int KeyBindingRows = 7;
constexpr int KeyDefaultRow = 7, KeyReturnRow = 8;
const char* const KeyTexts[KeyRows] = {"LEFT", "RIGHT", "UP", "DOWN", "SHOT", "CHARGE", "RESET",
                                       "DEFAULT", "RETURN"};
const KeyAction KeyRowBinding[KeyBindingRows] = {KeyLeft, KeyRight, KeyUp, KeyDown,
                                                 KeyShot, KeyCharge, KeyReset};
// The arrow keys always move as well; the screen says so beside the four directions.
const char* const ArrowNotes[4] = {"          AND LEFT", "          AND RIGHT", "          AND UP",
                                   "          AND DOWN"};

constexpr int PadRows = 4;
constexpr int PadDefaultRow = 2, PadReturnRow = 3;
const char* const PadTexts[PadRows] = {"SHOT", "CHARGE", "DEFAULT", "RETURN"};
const KeyAction PadRowBinding[2] = {KeyShot, KeyCharge};

void Delete(int32_t& handle) {
  if (handle > 0) DeleteGraph(handle);
  handle = 0;
}

void ToConfigMenu(TitleMenuState& m) {
  TitleScreen = 4;
  m.MenuCursor = 0;
  PlaySoundEffect(14);
}

// SHOT or CHARGE newly held: the key and pad screens confirm with either, so
// that a row is left with the button the player is not changing.
bool ConfirmPressed() {
  if (MenuLatches.shot != 0 || (CurrentInput & (ActionShot | ActionCharge)) == 0) return false;
  MenuLatches.shot = 1;
  return true;
}

// Screen 4.
void ConfigMenu(TitleMenuState& m) {
  MoveMenuCursor(m.MenuCursor, ConfigRows);
  if (MenuPress(MenuLatches.shot, ActionShot)) {
    PlaySoundEffect(14);
    switch (m.MenuCursor) {
      case 0: m.MenuCursor = 0; TitleScreen = 8; break;
      case 1: m.MenuCursor = 0; TitleScreen = 9; break;
      case 2: m.MenuCursor = 1; TitleScreen = 7; break;
      default: m.MenuCursor = 0; TitleScreen = 0; break;
    }
  }
  if (m.StartRequested) return;
  DrawFontText(81, 64, "CONFIG");
  for (int row = 0; row < ConfigRows; ++row) DrawFontText(97, 120 + 64 * row, ConfigTexts[row]);
  DrawFontText(73, 120 + 64 * m.MenuCursor, ">");
}

// Screen 8. The cursor moves with the arrow keys and the pad alone (the bound
// keys are what is being changed); a key held on a binding row becomes that
// row's key, and the row that had it takes the row's old key, so no key is
// ever bound twice and every action keeps a key.
void KeyConfigScreen(TitleMenuState& m) {
  if (MenuLatches.up == 0 && (KeyHeld(KEY_INPUT_UP) || PadHeld(PadBindings[KeyUp]))) {
    MenuLatches.up = 1;
    m.MenuCursor = (m.MenuCursor + KeyRows - 1) % KeyRows;
    PlaySoundEffect(7);
  }
  if (MenuLatches.down == 0 && (KeyHeld(KEY_INPUT_DOWN) || PadHeld(PadBindings[KeyDown]))) {
    MenuLatches.down = 1;
    m.MenuCursor = (m.MenuCursor + KeyRows + 1) % KeyRows;
    PlaySoundEffect(7);
  }
  bool handled = false;
  if (ConfirmPressed()) {
    if (m.MenuCursor == KeyReturnRow) {
      ToConfigMenu(m);
      handled = true;
    } else if (m.MenuCursor == KeyDefaultRow) {
      SetDefaultKeyBindings();
      PlaySoundEffect(14);
      handled = true;
    }
  }
  if (!handled && m.KeyChanged && m.HeldKey > 0 && m.MenuCursor < KeyBindingRows) {
    int32_t& binding = KeyBindings[KeyRowBinding[m.MenuCursor]];
    const int32_t old = binding;
    binding = m.HeldKey;
    for (int row = 0; row < KeyBindingRows; ++row) {
      int32_t& other = KeyBindings[KeyRowBinding[row]];
      if (row != m.MenuCursor && other == m.HeldKey) {
        other = old;
        break;
      }
    }
  }
  if (m.StartRequested) return;
  DrawFontText(81, 64, "KEY CONFIG");
  for (int row = 0; row < KeyRows; ++row) {
    const int y = 120 + 32 * row;
    DrawFontText(97, y, KeyTexts[row]);
    if (row < KeyBindingRows) DrawKeyName(249, y, KeyBindings[KeyRowBinding[row]]);
    if (row < 4) DrawFontText(249, y, ArrowNotes[row]);
  }
  DrawFontText(73, 120 + 32 * m.MenuCursor, ">");
}

// Screen 9. A button held on the SHOT or CHARGE row becomes that row's
// button (in every frame it is held); the other row takes the old one when
// it had that button.
void PadConfigScreen(TitleMenuState& m) {
  MoveMenuCursor(m.MenuCursor, PadRows);
  bool handled = false;
  if (ConfirmPressed()) {
    if (m.MenuCursor == PadReturnRow) {
      ToConfigMenu(m);
      handled = true;
    } else if (m.MenuCursor == PadDefaultRow) {
      SetDefaultPadBindings();
      PlaySoundEffect(14);
      handled = true;
    }
  }
  if (!handled && m.PadButton > 0 && m.MenuCursor < 2) {
    int32_t& binding = PadBindings[PadRowBinding[m.MenuCursor]];
    const int32_t old = binding;
    binding = m.PadButton;
    if (m.MenuCursor != 0 && m.PadButton == PadBindings[KeyShot]) PadBindings[KeyShot] = old;
    else if (m.MenuCursor != 1 && m.PadButton == PadBindings[KeyCharge]) PadBindings[KeyCharge] = old;
  }
  if (m.StartRequested) return;
  DrawFontText(81, 64, "PAD CONFIG");
  for (int row = 0; row < PadRows; ++row) DrawFontText(97, 120 + 32 * row, PadTexts[row]);
  // Buttons 1 to 8 are the pad's input bits 4 to 11.
  DrawFontNumber(249, 120, PadBindings[KeyShot] - 3, 1);
  DrawFontNumber(249, 152, PadBindings[KeyCharge] - 3, 1);
  DrawFontText(73, 120 + 32 * m.MenuCursor, ">");
}

// Screen 7.
void RotationScreen(TitleMenuState& m) {
  if (m.MenuCursor == 1) {
    if (MenuPress(MenuLatches.left, ActionLeft)) {
      WeaponChoice.rotation = 0;
      PlaySoundEffect(7);
    }
    if (MenuPress(MenuLatches.right, ActionRight)) {
      WeaponChoice.rotation = 1;
      PlaySoundEffect(7);
    }
  }
  if (MenuPress(MenuLatches.shot, ActionShot)) {
    PlaySoundEffect(14);
    m.MenuCursor = 0;
    TitleScreen = 4;
    WriteRotationFile();  // a file that cannot be written leaves the choice for this run
  }
  if (m.StartRequested) return;
  DrawGraph(150, 0, m.config.rotationPanel, TRUE);
  DrawGraph(153 + 191 * WeaponChoice.rotation, 0, m.config.rotationPointer, TRUE);
}

}  // namespace

void UpdateConfigScreen(TitleMenuState& m) {
  switch (TitleScreen) {
    case 4: ConfigMenu(m); break;
    case 6: UpdateEmblemScreen(m); break;
    case 7: RotationScreen(m); break;
    case 8: KeyConfigScreen(m); break;
    case 9: PadConfigScreen(m); break;
    default: break;
  }
}

void LoadConfigPictures(ConfigPictures& p) {
  p.rotaSheet = LoadGraph("data/rota.bmp");
  p.rotationPanel = DerivationGraph(150, 0, 350, 340, p.rotaSheet);
  p.rotationPointer = DerivationGraph(0, 0, 150, 340, p.rotaSheet);
  LoadEmblemPictures(p);
}

void DeleteConfigPictures(ConfigPictures& p) {
  Delete(p.rotationPanel);
  Delete(p.rotationPointer);
  Delete(p.rotaSheet);
  Delete(p.emblemHeading);
  Delete(p.emblemTable);
  Delete(p.emptyCell);
  Delete(p.cellCursor);
  for (int i = 0; i < 4; ++i) {
    for (int32_t& e : p.emblems[i]) Delete(e);
    Delete(p.difficultyNames[i]);
    Delete(p.emblemNames[i]);
    Delete(p.descriptions[i]);
    Delete(p.difficultyLabels[i]);
    Delete(p.scoreThresholds[i]);
  }
  Delete(p.embSheet);
}
