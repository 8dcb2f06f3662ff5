// Popups: short-lived pictures that rise half a pixel per frame (kill
// multipliers, item messages, the WARNING banner) and expire by kind.
#include <cstdint>

#include "core/globals.h"
#include "core/managers.h"

namespace {

bool IsWarningBanner(int32_t kind) { return kind >= 25 && kind <= 34; }

int32_t Lifetime(int32_t kind) {
  if (IsWarningBanner(kind)) return 240;
  if (kind == 39 || kind == 40 || kind == 43 || kind == 44) return 200;
  if (kind > 44) return 100;
  return 60;
}

}  // namespace

void PopupManager::CueBossMusic(const Popup* popup) {
  if (IsWarningBanner(popup->kind) && Stage >= 1 && Stage <= 6) BossMusicCue = 1;
}

void PopupManager::Update() {
  Popup* popup = popupList->head;
  while (popup) {
    const int32_t age = popup->age + 1;
    popup->age = age;
    if (popup->kind == 2 || popup->kind == 3) {
      // The shield-maximum text alternates its two pictures.
      if (age % 4 == 0) popup->kind = popup->kind == 3 ? 2 : 3;
    } else if (IsWarningBanner(popup->kind)) {
      if (age % 2 == 0) popup->kind = popup->kind == 34 ? 25 : popup->kind + 1;
    }
    popup->posY -= 512;
    if (age > Lifetime(popup->kind)) {
      popup = popupList->Remove(popup);
    } else {
      popup = popup->next;
    }
  }
}
