// What robots and soldiers share: a two-sprite body (sub-sprite 0 the body,
// sub-sprite 1 the gun) whose gun can be shot off, the smoke it then trails,
// and the two-frame death that ends in a burst of six explosions.
#pragma once

#include <cstdint>

#include "core/records.h"
#include "enemies/stage_enemy_common.h"

// A point of the body picture turned with the facing, in 1/1024 px from the
// record's position.
struct BodyPoint {
  int32_t x, y;
};
BodyPoint TurnedBodyPoint(int32_t dxPx, int32_t dyPx, int32_t angle);

inline bool GunLost(const GameObject* e) { return e->subSpriteKind[1] == 0; }

// A smoke puff every fourth frame once the gun is gone, at the body point
// (whole px) turned with the body sprite's angle.
void TrailGunSmoke(EntityList* debrisList, GameObject* e, BodyPoint p);

// Losing the gun: the body tilts back and one explosion marks the hit.
void LoseGun(EntityList* debrisList, GameObject* e);

// The thruster animation of the stage-5 and stage-6 forms: starts while the
// record flies left inside the speed window (both ends excluded), then steps
// every `every` counts of work6 while left of x = 356 px.
void StepThrusterFrame(GameObject* e, int32_t h, int32_t slowestExclusive,
                       int32_t fastestExclusive, int32_t every);

// The two-frame death with the six-explosion burst at the given spacing (px).
void UpdateRobotDeath(EntityList* debrisList, GameObject* e, int32_t spacingPx);
// The burst alone: six explosions, each after one draw for its x.
void RobotDeathBurst(EntityList* debrisList, GameObject* e, int32_t spacingPx);
