// The background layers' maps: per stage the column ids from the start of
// the stage, per column id the tile of each row. Level data, read by the
// background drawing; lengths and loops are shared with the scroll
// (playfield/timeline.h).
#pragma once

#include <cstdint>

constexpr int32_t MapEnd = 10000;  // a column id that ends its map and stops the scroll
constexpr int FarLayerMapSize = 25;
constexpr int NearLayerMapSize = 80;
constexpr int FarLayerColumnCount = 14;
constexpr int NearLayerColumnCount = 17;
constexpr int LayerColumnRows = 6;

// Rows are indexed by Stage - 1.
extern const int32_t FarLayerMap[7][FarLayerMapSize];
extern const int32_t NearLayerMap[7][NearLayerMapSize];
// Tile ids top first; 0 = empty. Near columns use rows 0 to 2 only.
extern const int16_t FarLayerColumns[FarLayerColumnCount][LayerColumnRows];
extern const int32_t NearLayerColumns[NearLayerColumnCount][LayerColumnRows];

// The map index that column c of a layer reads once the map's loop has
// wrapped it, or -1 when c lies outside the map table (nothing is drawn there).
int32_t WrapFarColumn(int stage, int32_t c);
int32_t WrapNearColumn(int stage, int32_t c);
// The column id at column c of the stage's map, or -1 for none.
int32_t FarLayerColumnId(int stage, int32_t c);
int32_t NearLayerColumnId(int stage, int32_t c);
// The tile of row r of a column id; 0 for an id or row outside the table.
int32_t FarColumnTile(int32_t id, int row);
int32_t NearColumnTile(int32_t id, int row);
