// The bullet families the stages' own kinds (30 to 40) share: each stage form
// is a row, one routine plays every form.
#include "core/managers.h"
#include "playfield/bullet_steps.h"

using namespace bulletsteps;

// --- straight: flies on by its spawn velocity -------------------------------------

namespace {

// {box 0 half size, sound, period, last frame, box 1 half size, box 1 x offset}
constexpr StraightKind ForwardStreamStage1{5, 13, 4, 4, 0, 0};

}  // namespace

void EnemyBulletManager::UpdateKind30Stage1(GameObject* b) {
  UpdateStraight(b, ForwardStreamStage1);
}
