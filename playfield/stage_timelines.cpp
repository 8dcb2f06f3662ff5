// The level data: every stage's timeline rows {code, x, y, param, time},
// sorted by time and ended by a row of code 0. Rows left out are zero, so
// every stage ends within its 300 rows.
#include "playfield/timeline.h"

TimelineEntry StageTimeline[TimelineStageCount][TimelineRowCount] = {
    // Stage 1
    {
        {0, 0, 0, 0, 0},
    },
    // Stage 2
    {
        {0, 0, 0, 0, 0},
    },
    // Stage 3
    {
        {0, 0, 0, 0, 0},
    },
    // Stage 4
    {
        {0, 0, 0, 0, 0},
    },
    // Stage 5
    {
        {0, 0, 0, 0, 0},
    },
    // Stage 6
    {
        {0, 0, 0, 0, 0},
    },
    // Stage 7: three item carriers, WARNING, the final boss, then the large
    // objects that come in under the boss.
    {
        {30, 380, -120, 512, 97},
        {31, 380, 120, 512, 99},
        {31, 380, 0, 512, 103},
        {100025, 380, 120, 0, 125},
        {1, 0, 360, 512, 140},
        {24, 120, 280, 768, 335},
        {25, 60, 280, 768, 345},
        {24, 120, 280, 768, 365},
        {24, 60, 280, 768, 375},
        {24, 120, 280, 768, 395},
        {25, 60, 280, 768, 405},
        {24, 120, 280, 768, 415},
        {0, 0, 0, 0, 0},
    },
};
