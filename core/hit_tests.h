// Hit tests: a query point, circle or box of the asker against the three hit
// boxes of a GameObject. All in whole pixels, all strict.
#pragma once

#include <cstdint>

#include "core/records.h"

int CircleHitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r);
int CircleHitRecordNearest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t r);
int PointInBox(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t halfW, int32_t halfH);
int CircleHitInField(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t r, int32_t boxHalf);
int BoxHitInField(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t halfW, int32_t halfH,
                  int32_t boxW, int32_t boxH);
int CircleHitsObject(int32_t x, int32_t y, int32_t r, const GameObject* object);
int BulletHitTest(int32_t x, int32_t y, int32_t r, const GameObject* bullet);
int ShotHitsObject(int32_t x, int32_t y, int32_t halfW, int32_t halfH, const GameObject* object);
int AreaHitsObject(int32_t x, int32_t y, int32_t r, int32_t shotKind, const GameObject* object);
