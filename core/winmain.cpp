// The whole program: start-up, the outer loop and shut-down.
#include "core/angles.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/loops.h"
#include "core/managers.h"
#include "core/record_files.h"
#include "core/sprites.h"
#include "core/startup.h"
#include "frontend/screens.h"
#include "platform/DxLib.h"

namespace {

// Runs before the binding files are read, so the default bindings are already in place while the
// logos show.
void SetBuiltInDefaults() {
  for (auto& h : KeyHold) h = 0;
  for (auto& h : PadHold) h = 0;
  SetDefaultKeyBindings();
  SetDefaultPadBindings();
  const int32_t coreHp[7] = {14000, 24000, 36000, 24000, 22000, 24000, 44000};
  // The table is filled from 1: slot 1 gets coreHp[0] = 14000 and slot 7 gets coreHp[6] = 44000.
  for (int s = 1; s <= 7; ++s) BossCoreMaxHp[s] = coreHp[s - 1];
}

// Passes the addresses of the global lists, so the managers share the same objects. The order
// differs between Init calls, and lists of one type can be swapped without a compile error.
void WireManagers() {
  MainBossManager.Init(&BigEnemyList, &StageObjectList, &EnemyList, &EnemyBulletList, &FlashList,
                       &DebrisList, &Player, &ItemList, &PopupList);
  GlobalEnemyManager.Init(&EnemyList, &BigEnemyList, &EnemyBulletList, &FlashList, &DebrisList,
                          &Player, &ItemList, &PopupList);
  GlobalEnemyBulletManager.Init(&EnemyBulletList, &DebrisList, &Player, &GlobalShotTable,
                                &ItemList);
  GlobalDebrisManager.Init(&DebrisList);
  GlobalItemManager.Init(&ItemList, &PopupList, &Player);
  GlobalPopupManager.Init(&PopupList);
  GlobalFlashManager.Init(&FlashList, &DebrisList, &Player);
  GlobalShotManager.Init(&BigEnemyList, &StageObjectList, &EnemyList, &EnemyBulletList,
                         &FlashList, &DebrisList, &Player, &GlobalShotTable, &ItemList,
                         &PopupList);
}

}  // namespace

int StartUp() {
  SetMainWindowText("KORVEN");
  WindowClosed = 0;
  // The mode is chosen before DxLib_Init opens the window. Any answer but Yes, a failed message
  // box included, selects windowed mode.
  if (MessageBoxA(nullptr, "You want to go to full screen mode?", "SCREEN MODE",
                  MB_ICONQUESTION | MB_YESNO) != IDYES) {
    ChangeWindowMode(TRUE);
    SetWindowSizeChangeEnableFlag(TRUE, TRUE);
  }
  SetOutApplicationLogValidFlag(FALSE);
  if (DxLib_Init() == -1) return -1;
  SetGraphMode(640, 480, 32, 60);

  SetBuiltInDefaults();
  // DxLib applies the transparent colour as a picture is loaded, so this must precede
  // LoadCommonGraphics.
  SetTransColor(255, 0, 255);
  LoadCommonGraphics();
  CreateRecordFolders();
  ReadRecordFiles();
  BuildTrigTables();
  WireManagers();

  CurrentInput = ReadInput();
  SampleMenuLatches(CurrentInput);
  Difficulty = 1;
  ShowLogos();
  WeaponChoice.main = WeaponChoice.sub = WeaponChoice.charge = 0;
  ReadBindingFiles();
  return 0;
}

void ShutDown() {
  WriteBindingFiles();
  // Graphics and sounds are released while DxLib is still running.
  InitGraph(FALSE);
  InitSoundMem(FALSE);
  DxLib_End();
}

// A failed start returns without ShutDown, so the binding files are not written.
int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (StartUp() == -1) return -1;
  RunOuterLoop();
  ShutDown();
  return 0;
}
