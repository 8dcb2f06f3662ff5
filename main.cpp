// The korven executable: runs the game from the folder that holds it.
#include "platform/DxLib.h"
#include "platform/GameFolder.h"

int main() {
  EnterGameFolder();
  return WinMain(nullptr, nullptr, nullptr, 1);
}
