// The background layers' maps and columns (level data).
#include "playfield/stage_maps.h"

#include "playfield/timeline.h"

// Column ids from the start of each stage; 10000 ends a map. Entries past a
// looping map's length are never read.
const int32_t FarLayerMap[7][FarLayerMapSize] = {
    {0, 1, 2, 0, 1, 2, 10000, 1, 2, 0, 1, 2, 0, 1, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // stage 1
    {3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // stage 2
    {5, 6, 5, 6, 5, 6, 5, 6, 5, 6, 5, 6, 5, 6, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // stage 3
    {3, 4, 7, 3, 4, 7, 10000, 1, 2, 0, 1, 2, 0, 1, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // stage 4
    {3, 4, 7, 8, 9, 10, 11, 12, 10000, 6, 7, 5, 6, 13, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // stage 5
    {0, 0, 0, 0, 0, 0, 10000, 0, 0, 0, 0, 0, 0, 0, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // stage 6
    {0, 0, 0, 0, 10, 13, 13, 13, 13, 13, 13, 13, 13, 13, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // stage 7
};

// Twenty ids stand on each source line, so an entry's index is 20 times its line plus its place:
// the first 10000 of stage 5 is at index 36. Every other id picks a row of NearLayerColumns and
// must stay below NearLayerColumnCount. Id 0 is the empty column here, while in the far layer id 0
// has tiles and id 13 is the empty one.
const int32_t NearLayerMap[7][NearLayerMapSize] = {
    {1, 2, 3, 1, 2, 3, 10000, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2,
     3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1,
     2, 3, 1, 2, 3, 1, 2, 3, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // stage 1
    {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2,
     1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2,
     1, 2, 1, 2, 1, 2, 1, 2, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // stage 2
    {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2,
     1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2,
     1, 2, 1, 2, 1, 2, 1, 2, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // stage 3
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4,
     5, 9, 10, 5, 9, 10, 5, 9, 10, 5, 9, 10, 5, 9, 10, 5, 9, 10, 5, 9,
     10, 5, 9, 10, 5, 9, 10, 5, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // stage 4
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 7, 7, 7, 7, 7,
     7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 1, 2, 3, 8, 4, 10000, 7, 7, 7,
     7, 7, 7, 7, 7, 7, 7, 1, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // stage 5
    {11, 11, 11, 11, 11, 11, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // stage 6
    {11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11,
     11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 12, 16, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 4, 13, 14, 15, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 5, 10000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // stage 7
};

// Per far column id, the tile of each of its 6 rows, top first.
const int16_t FarLayerColumns[FarLayerColumnCount][LayerColumnRows] = {
    {1, 1, 1, 1, 1, 4}, {2, 2, 2, 2, 2, 5}, {3, 3, 3, 3, 3, 6}, {1, 0, 0, 0, 0, 0},
    {2, 0, 0, 0, 0, 0}, {1, 3, 0, 0, 0, 0}, {2, 7, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0},
    {4, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0}, {6, 0, 0, 0, 0, 0}, {7, 0, 0, 0, 0, 0},
    {8, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
};

// Per near column id, the tile of rows 0 to 2 (3 to 5 are never read).
const int32_t NearLayerColumns[NearLayerColumnCount][LayerColumnRows] = {
    {0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0},  {3, 0, 0, 0, 0, 0},
    {5, 0, 0, 0, 0, 0}, {9, 0, 0, 0, 0, 0}, {6, 0, 7, 0, 0, 0},  {8, 0, 10, 0, 0, 0},
    {4, 0, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0}, {11, 0, 0, 0, 0, 0}, {1, 0, 3, 0, 0, 0},
    {1, 0, 4, 0, 0, 0}, {6, 0, 0, 0, 0, 0}, {7, 0, 0, 0, 0, 0},  {8, 0, 0, 0, 0, 0},
    {2, 0, 0, 0, 0, 0},
};

namespace {

// With a loop, columns past the map's length repeat its last `loop` columns.
int32_t Wrap(int32_t c, int32_t length, int32_t loop, int size) {
  while (loop > 0 && c >= length) c -= loop;
  // With length 6 and loop 3, columns 6, 7 and 8 become 3, 4 and 5, and column 9 goes through 6 to
  // 3. With a loop of 0 nothing is wrapped, so a column past the length still reads the table as
  // long as it is below size. Negative columns are not wrapped either and give -1.
  return (c >= 0 && c < size) ? c : -1;
}

// Has to be asked before any table is indexed by stage - 1, since stages count from 1 and the rows
// from 0.
bool ValidStage(int stage) { return stage >= 1 && stage <= 7; }

}  // namespace

// The length and loop come from the tables shared with the scroll, so a change there moves the
// drawn columns as well. An invalid stage gives the same -1 as a column outside the map, and
// callers need only one test.
int32_t WrapFarColumn(int stage, int32_t c) {
  if (!ValidStage(stage)) return -1;
  return Wrap(c, FarLayerMapLength[stage - 1], FarLayerMapLoop[stage - 1], FarLayerMapSize);
}

int32_t WrapNearColumn(int stage, int32_t c) {
  if (!ValidStage(stage)) return -1;
  return Wrap(c, NearLayerMapLength[stage - 1], NearLayerMapLoop[stage - 1], NearLayerMapSize);
}

// A negative index covers a bad stage as well as a bad column, so the map is indexed by stage - 1
// only once both have passed. The id returned can be MapEnd, which is passed on like any other.
int32_t FarLayerColumnId(int stage, int32_t c) {
  const int32_t i = WrapFarColumn(stage, c);
  return i < 0 ? -1 : FarLayerMap[stage - 1][i];
}

int32_t NearLayerColumnId(int stage, int32_t c) {
  const int32_t i = WrapNearColumn(stage, c);
  return i < 0 ? -1 : NearLayerMap[stage - 1][i];
}

// Takes the ids of FarLayerColumnId as they come: both -1 and MapEnd fall outside the table and
// read as 0, the empty tile, so callers need not filter them. Id 5 at row 1 gives tile 3.
int32_t FarColumnTile(int32_t id, int row) {
  if (id < 0 || id >= FarLayerColumnCount || row < 0 || row >= LayerColumnRows) return 0;
  return FarLayerColumns[id][row];
}

// The same rule for the near layer, with its own column count: id 6 at row 2 gives tile 7. Rows 3
// to 5 pass the check, but hold 0 in every column.
int32_t NearColumnTile(int32_t id, int row) {
  if (id < 0 || id >= NearLayerColumnCount || row < 0 || row >= LayerColumnRows) return 0;
  return NearLayerColumns[id][row];
}
