// Debris: explosions, smoke, sparks, splashes and the emitters that set off
// further explosions. Purely visual: they never collide with anything.
#include <algorithm>
#include <cstdint>

#include "core/angles.h"
#include "core/globals.h"
#include "core/managers.h"
#include "core/sound.h"
#include "core/spawn.h"

namespace {

enum Motion { OwnAndGround, OwnOnly, Splash, Spray };

struct DebrisKind {
  int32_t halfWidth, halfHeight;  // px
  int sound;                      // 0 = silent
  int32_t period;                 // one animation step every period + 1 frames
  int32_t frames;
  int32_t stepLimit;              // removed once more steps than this were taken
  Motion motion;
};

constexpr DebrisKind Kinds[] = {
    {100, 100, 17, 3, 12, 11, OwnAndGround},  // 0 large explosion
    {48, 48, 5, 3, 12, 11, OwnAndGround},     // 1 explosion
    {24, 24, 5, 2, 12, 11, OwnAndGround},     // 2 small explosion
    {10, 10, 0, 4, 5, 4, OwnAndGround},       // 3 spark, smoke
    {10, 10, 0, 6, 6, 5, OwnAndGround},       // 4
    {99, 156, 16, 4, 12, 11, Splash},         // 5 splash
    {53, 51, 0, 8, 4, 3, Spray},              // 6 spray
    {20, 23, 0, 2, 5, 4, OwnAndGround},       // 7
    {40, 40, 0, 3, 7, 6, OwnOnly},            // 8 charge spark
};
constexpr int32_t KindCount = sizeof Kinds / sizeof Kinds[0];

constexpr int32_t FirstEmitter = 100;
constexpr int32_t LastEmitter = 102;
constexpr int32_t EmitterStepLimit = 15;

bool IsEmitter(int32_t kind) { return kind >= FirstEmitter && kind <= LastEmitter; }

}  // namespace

void DebrisManager::StartStage() { groundFactor = 1; }

void DebrisManager::UpdateGroundFactor() {
  switch (Stage) {
    case 1:
    case 2:
      groundFactor = 8;
      break;
    case 7:
      // The stage-7 ground speeds up past 3800 and slows again from 5100.
      if (ScrollDistance < 3800) {
        groundFactor = 1;
      } else if (StageFrame % 8 == 0) {
        groundFactor = ScrollDistance < 5100 ? std::min(groundFactor + 1, 4)
                                             : std::max(groundFactor - 1, 1);
      }
      break;
    default:
      groundFactor = 1;
      break;
  }
}

void DebrisManager::Update() {
  UpdateGroundFactor();
  const int32_t f = groundFactor;

  GameObject* piece = debrisList->head;
  while (piece) {
    const int32_t kind = piece->kind;
    const bool emitter = IsEmitter(kind);
    if (!emitter && (kind < 0 || kind >= KindCount)) {
      piece = debrisList->Remove(piece);  // no such debris: nothing to show
      continue;
    }
    const DebrisKind* row = emitter ? nullptr : &Kinds[kind];

    if (piece->state == 1) {
      // Every piece starts in the frame it was spawned; its drawn delay only
      // ever served the random sequence.
      piece->spawnDelay = piece->spawnDelay >= 0 ? -1 : piece->spawnDelay - 1;
      if (row) {
        piece->hitHalfWidth[0] = row->halfWidth;
        piece->hitHalfHeight[0] = row->halfHeight;
        if (row->sound) PlaySoundEffect(row->sound);
      }
      piece->state = 2;
    }

    if (piece->state == 2) {
      const Motion motion = row ? row->motion : OwnAndGround;
      if (motion == Splash || motion == Spray) {
        piece->posX -= ScrollSpeed * 16;
        if (motion == Splash) {
          piece->age = (piece->age + 1) % 65535;
          if (piece->age == 4 || piece->age == 16)
            SpawnExplosion(debrisList, piece->posX, 260 * Px, 0, 0, 0, 6, 0);
        } else {
          piece->posY -= ScrollSpeed * 8;
        }
      } else {
        piece->velX = CosTable[piece->angle & 1023] * piece->speed;
        piece->velY = SinTable[piece->angle & 1023] * piece->speed;
        piece->posX += piece->velX;
        piece->posY += piece->velY;
        if (motion == OwnAndGround) {
          piece->posX -= f * ScrollSpeed;
          piece->posY -= f * VerticalScrollSpeed;
        }
      }
    }

    piece->animCounter += 1;
    int32_t stepLimit;
    if (row) {
      if (piece->animCounter > row->period) {
        piece->animCounter = 0;
        piece->animFrame = (piece->animFrame + 1) % row->frames;
        piece->stepCount += 1;
        if (piece->speed > 2) piece->speed -= 1;
      }
      stepLimit = row->stepLimit;
    } else {
      piece->stepCount += 1;
      if (piece->animCounter % 8 == 0)
        SpawnExplosion(debrisList, piece->posX, piece->posY, 0, 0, 0, kind - FirstEmitter, 0);
      stepLimit = EmitterStepLimit;
    }

    if (piece->stepCount > stepLimit) {
      piece = debrisList->Remove(piece);
    } else {
      piece = piece->next;
    }
  }
}
