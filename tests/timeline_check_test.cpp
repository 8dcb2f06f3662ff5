// The level-data check every stage's timeline must pass: the rows a stage's
// clock can actually reach, in the shape the stage's design gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "playfield/timeline.h"

namespace {

// Stages whose rows are still to be written; each stage's own work takes its
// number off this list and makes the stage pass.
const std::set<int> StagesAwaitingTheirRows = {};

struct KindSet {
  std::set<int> big;    // big-object kinds
  std::set<int> enemy;  // enemy kinds
};

struct StageExpectation {
  int stage;
  int entries;
  // Rows before the mid-boss jump: count and first and last time.
  int firstCount, firstFrom, firstTo;
  // Rows after the jump (times from 10080 on); count 0 = a stage without one.
  int secondCount, secondFrom, secondTo;
  // The mid-boss rows {code, time}; with a jump they are the last rows
  // before it.
  std::vector<std::pair<int, int>> midBossRows;
  int warningTime, warningTick;
  int bossTime, bossTick;
  KindSet plain;
  KindSet bands[5];  // band 1..5
  // Enemy kinds whose behaviour reads its parameter as a variant: the only
  // values the stage may pass them, with or without a band.
  std::vector<std::pair<int, std::set<int>>> enemyParams = {};
  // A stage whose scroll stops for good stops its clock too: no row may be
  // later than the last time the clock reaches (0 = it never stops).
  int lastReachableTime = 0;
};

// clang-format off
const StageExpectation Expectations[] = {
    // stage, entries, first section (count, from, to), second section,
    // mid-boss rows, WARNING (time, tick), boss (time, tick),
    // kinds without a band {big, enemy}, kinds by band 1..5
    {1, 98, 82, 85, 320, 16, 10085, 10136, {{15, 320}}, 10124, 80352, 10136, 80448,
     {{1, 15, 18, 30, 31, 34}, {7, 20, 23, 24, 26}},
     {{{30}, {7, 23}}, {}, {}, {}, {{}, {7, 23}}}},
    {2, 173, 93, 95, 240, 80, 10090, 10242, {{15, 240}}, 10215, 81080, 10242, 81296,
     {{1, 15, 18, 20, 30, 31, 32}, {1, 2, 5, 10, 11, 23, 24, 29}},
     {{{23, 32}, {1, 2, 10, 11}}, {}, {{}, {24}}, {}, {{23, 32}, {2, 10, 11, 29}}}},
    {3, 158, 109, 100, 280, 49, 10090, 10212, {{115, 278}, {115, 280}}, 10185, 80840,
     10212, 81056,
     {{1, 23, 24, 30, 31}, {1, 2, 3, 7, 15}},
     {{}, {}, {{33}, {}}, {}, {{35}, {}}}},
    {4, 111, 111, 100, 456, 0, 0, 0, {{115, 235}}, 440, 2880, 456, 3008,
     {{1, 10, 23, 26, 27, 30, 31}, {4, 7, 10, 11, 15}},
     {{}, {}, {{}, {7, 10, 11}}, {}, {{24}, {}}}},
    // Stage 5's scroll stops at its near map's end, at tick 2693 (the
    // stage-5 run measures it): time 416 is the last the clock reaches.
    {5, 114, 114, 98, 373, 0, 0, 0, {}, 363, 2264, 373, 2344,
     {{1, 21, 30, 31}, {12, 13, 14, 20, 21, 22, 23, 24}},
     {{{24}, {12, 14, 20, 21, 22, 23, 24}}, {}, {{21}, {13}}, {},
      {{24}, {12, 14, 20, 21, 22, 23, 24}}},
     {},
     416},
    {6, 128, 99, 98, 292, 29, 10096, 10200, {{15, 288}, {16, 290}, {17, 292}}, 10185,
     80840, 10200, 80960,
     {{1, 15, 16, 17, 30, 31}, {13, 20, 21, 22, 23, 24, 25, 26, 29}},
     {{{}, {13}}, {{}, {20, 26}}, {}, {{}, {20, 26}}, {{}, {29}}},
     {{26, {511, 512}}, {25, {512}}}},
    {7, 12, 12, 97, 415, 0, 0, 0, {}, 125, 360, 140, 480,
     {{1, 24, 25, 30, 31}, {}},
     {}},
};
// clang-format on

constexpr int SecondSectionTime = 10080;

// The tick at which a row of this time fires: counted from 0 in the first
// section, from the jump's 80000 in the second.
int TickOf(int time) { return time * 8 - 640; }

// Every way the rows of one stage break the rules, as readable lines.
std::vector<std::string> CheckStage(const TimelineEntry* rows, const StageExpectation& e) {
  std::vector<std::string> problems;
  auto fail = [&problems](const std::string& s) { problems.push_back(s); };

  int count = 0;
  while (count < TimelineRowCount && rows[count].code != 0) ++count;
  if (count == TimelineRowCount) {
    fail("no terminator within " + std::to_string(TimelineRowCount) + " rows");
    return problems;
  }
  if (count != e.entries) {
    fail("entries: " + std::to_string(count) + ", expected " + std::to_string(e.entries));
  }

  std::vector<int> first, second;
  for (int i = 0; i < count; ++i) {
    const TimelineEntry& r = rows[i];
    const std::string at = "row " + std::to_string(i) + " (code " + std::to_string(r.code) +
                           ", time " + std::to_string(r.time) + "): ";
    if (i > 0 && r.time < rows[i - 1].time) fail(at + "earlier than the row before it");
    if (e.lastReachableTime > 0 && r.time > e.lastReachableTime) {
      fail(at + "later than the clock ever reaches (" + std::to_string(e.lastReachableTime) + ")");
    }
    if (r.time < SecondSectionTime) {
      if (!second.empty()) fail(at + "first-section time after the jump");
      // Tick 0 is the earliest the clock shows: time 80.
      if (r.time < 80) fail(at + "time below 80 is never reached");
      first.push_back(i);
    } else {
      // The jump lands on 80000 in the middle of a frame's clock; the next
      // frame may already count 80001, so time 10080 can be missed, and a
      // missed row blocks the whole rest of the stage.
      if (r.time < SecondSectionTime + 1) fail(at + "time 10080 can be skipped after the jump");
      second.push_back(i);
    }

    const int c = r.code;
    int band = 0;
    int k = c;
    if (c >= 1000 && c <= 5999) {
      band = c / 1000;
      k = c - band * 1000;
    }
    if (c == WarningPopupCode) continue;
    const KindSet& allowed = band ? e.bands[band - 1] : e.plain;
    for (const auto& [kind, params] : e.enemyParams) {
      if (k == kind + 100 && !params.count(r.param))
        fail(at + "enemy of kind " + std::to_string(kind) + " with param " +
             std::to_string(r.param) + " it does not take");
    }
    if (k >= 1 && k <= 99) {
      if (!allowed.big.count(k))
        fail(at + "big object of kind " + std::to_string(k) + " not in this stage's list" +
             (band ? " for band " + std::to_string(band) : ""));
    } else if (k >= 100 && k <= 999) {
      if (!allowed.enemy.count(k - 100))
        fail(at + "enemy of kind " + std::to_string(k - 100) + " not in this stage's list" +
             (band ? " for band " + std::to_string(band) : ""));
    } else {
      fail(at + "code spawns nothing this stage uses");
    }
  }

  auto checkSection = [&](const char* name, const std::vector<int>& idx, int n, int from, int to) {
    if (static_cast<int>(idx.size()) != n) {
      fail(std::string(name) + ": " + std::to_string(idx.size()) + " rows, expected " +
           std::to_string(n));
    }
    if (n > 0 && !idx.empty()) {
      if (rows[idx.front()].time != from || rows[idx.back()].time != to) {
        fail(std::string(name) + ": times " + std::to_string(rows[idx.front()].time) + ".." +
             std::to_string(rows[idx.back()].time) + ", expected " + std::to_string(from) + ".." +
             std::to_string(to));
      }
    }
  };
  checkSection("first section", first, e.firstCount, e.firstFrom, e.firstTo);
  checkSection("second section", second, e.secondCount, e.secondFrom, e.secondTo);

  // Mid-boss rows: present; with a jump, the last ones before it, so that
  // the cursor already waits at the second section when the tick jumps.
  for (const auto& [code, time] : e.midBossRows) {
    const bool found =
        std::any_of(rows, rows + count, [&, code = code, time = time](const TimelineEntry& r) {
          return r.code == code && r.time == time;
        });
    if (!found)
      fail("mid-boss row code " + std::to_string(code) + " at " + std::to_string(time) +
           " missing");
  }
  if (e.secondCount > 0 && !e.midBossRows.empty() && first.size() >= e.midBossRows.size()) {
    const size_t k = e.midBossRows.size();
    for (size_t j = 0; j < k; ++j) {
      const TimelineEntry& r = rows[first[first.size() - k + j]];
      if (r.code != e.midBossRows[j].first || r.time != e.midBossRows[j].second) {
        fail("the mid-boss rows are not the last rows before the jump");
        break;
      }
    }
  }

  // One WARNING and one boss row, at their times, WARNING first.
  int warning = -1, boss = -1, warnings = 0, bosses = 0;
  for (int i = 0; i < count; ++i) {
    if (rows[i].code == WarningPopupCode) {
      warning = i;
      ++warnings;
    }
    if (rows[i].code == 1) {
      boss = i;
      ++bosses;
    }
  }
  if (warnings != 1) fail(std::to_string(warnings) + " WARNING rows, expected 1");
  if (bosses != 1) fail(std::to_string(bosses) + " boss rows, expected 1");
  if (warning >= 0 && rows[warning].time != e.warningTime)
    fail("WARNING at time " + std::to_string(rows[warning].time));
  if (boss >= 0 && rows[boss].time != e.bossTime)
    fail("boss at time " + std::to_string(rows[boss].time));
  if (e.stage <= 6 && warning >= 0 && boss >= 0 && warning > boss)
    fail("WARNING after the boss row");

  // Every kind the stage's design lists is used.
  std::set<int> bigUsed[6], enemyUsed[6];
  for (int i = 0; i < count; ++i) {
    const int c = rows[i].code;
    const int band = (c >= 1000 && c <= 5999) ? c / 1000 : 0;
    const int k = c - band * 1000;
    if (k >= 1 && k <= 99) bigUsed[band].insert(k);
    if (k >= 100 && k <= 999) enemyUsed[band].insert(k - 100);
  }
  for (int b = 0; b <= 5; ++b) {
    const KindSet& want = b ? e.bands[b - 1] : e.plain;
    if (want.big != bigUsed[b] || want.enemy != enemyUsed[b]) {
      fail("kinds used " + std::string(b ? "in band " + std::to_string(b) : "without a band") +
           " differ from the stage's list");
    }
  }
  return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "  " + l + "\n";
  return out;
}

class StageTimelineCheck : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(StageTimelineCheck, RowsFollowTheStagesDesign) {
  const StageExpectation& e = Expectations[GetParam() - 1];
  if (StagesAwaitingTheirRows.count(e.stage)) {
    GTEST_SKIP() << "stage " << e.stage << " is in StagesAwaitingTheirRows";
  }
  const std::vector<std::string> problems = CheckStage(StageTimeline[e.stage - 1], e);
  EXPECT_TRUE(problems.empty()) << "stage " << e.stage << ":\n" << Joined(problems);
}

INSTANTIATE_TEST_SUITE_P(AllStages, StageTimelineCheck, ::testing::Range(1, 8),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

TEST(StageTimelineCheck, StagesAwaitingRowsHoldOnlyTheirTerminator) {
  for (int stage : StagesAwaitingTheirRows) {
    EXPECT_EQ(StageTimeline[stage - 1][0].code, 0)
        << "stage " << stage << " has rows: take it off StagesAwaitingTheirRows";
  }
}

TEST(StageTimelineCheck, TheExpectationsTicksMatchTheirTimes) {
  for (const StageExpectation& e : Expectations) {
    auto tick = [](int time) {
      return time >= SecondSectionTime ? MidBossJumpTick + (time - SecondSectionTime) * 8
                                       : TickOf(time);
    };
    EXPECT_EQ(tick(e.warningTime), e.warningTick) << "stage " << e.stage;
    EXPECT_EQ(tick(e.bossTime), e.bossTick) << "stage " << e.stage;
    EXPECT_EQ(e.firstCount + e.secondCount, e.entries) << "stage " << e.stage;
  }
  EXPECT_EQ(MidBossJumpTick, TickOf(SecondSectionTime));
}

TEST(StageTimelineCheck, StageSevenHoldsItsTwelveRows) {
  const TimelineEntry expected[] = {{30, 380, -120, 512, 97}, {31, 380, 120, 512, 99},
                                    {31, 380, 0, 512, 103},   {100025, 380, 120, 0, 125},
                                    {1, 0, 360, 512, 140},    {24, 120, 280, 768, 335},
                                    {25, 60, 280, 768, 345},  {24, 120, 280, 768, 365},
                                    {24, 60, 280, 768, 375},  {24, 120, 280, 768, 395},
                                    {25, 60, 280, 768, 405},  {24, 120, 280, 768, 415},
                                    {0, 0, 0, 0, 0}};
  const TimelineEntry* rows = StageTimeline[6];
  for (size_t i = 0; i < std::size(expected); ++i) {
    const TimelineEntry& a = rows[i];
    const TimelineEntry& b = expected[i];
    EXPECT_TRUE(a.code == b.code && a.pixelX == b.pixelX && a.pixelY == b.pixelY &&
                a.param == b.param && a.time == b.time)
        << "row " << i;
  }
}

// Stage 3's landmarks: the mid-boss pair above and below the centre line,
// the land ship off the right edge at its ground height, tanks from the right
// and carriers from behind on the ground rows they roll along.
TEST(StageTimelineCheck, StageThreePlacesItsPairItsGroundUnitsAndItsShip) {
  const TimelineEntry* rows = StageTimeline[2];
  int pair = 0, tanks = 0, carriers = 0, ships = 0;
  for (int i = 0; i < TimelineRowCount && rows[i].code != 0; ++i) {
    const TimelineEntry& r = rows[i];
    const std::string at = "row " + std::to_string(i);
    switch (r.code) {
      case 115:
        EXPECT_EQ(r.pixelY, pair == 0 ? -160 : 160) << at;
        ++pair;
        break;
      case 1:
        EXPECT_EQ(r.pixelX, 500) << at;
        EXPECT_EQ(r.pixelY, 82) << at;
        ++ships;
        break;
      case 23:
        EXPECT_EQ(r.pixelX, 380) << at;
        EXPECT_TRUE(r.pixelY == 172 || r.pixelY == 160) << at;
        ++tanks;
        break;
      case 24:
        EXPECT_EQ(r.pixelX, -380) << at;
        EXPECT_TRUE(r.pixelY == 213 || r.pixelY == 203) << at;
        ++carriers;
        break;
      default:
        break;
    }
  }
  EXPECT_EQ(pair, 2);
  EXPECT_EQ(ships, 1);
  EXPECT_GT(tanks, 0);
  EXPECT_GT(carriers, 0);
}

TEST(StageTimelineCheck, StageFourPlacesItsLandmarks) {
  const TimelineEntry* rows = StageTimeline[3];
  std::multiset<std::pair<int, int>> silos;  // x, param
  int midBosses = 0, transports = 0, tanks = 0, crafts = 0, structures = 0;
  for (int i = 0; rows[i].code != 0; ++i) {
    const TimelineEntry& r = rows[i];
    const std::string at = "row " + std::to_string(i);
    switch (r.code) {
      case 115:
        ++midBosses;
        EXPECT_EQ(r.pixelY, -160) << at;
        EXPECT_EQ(r.time, 235) << at;
        break;
      case 10:
        ++transports;
        EXPECT_TRUE(r.pixelX == -360 && r.pixelY == 150 && r.param == 512) << at;
        EXPECT_EQ(r.time, 440) << at << ": in the frame of the WARNING";
        break;
      case WarningPopupCode:
        // The boss comes in the row right after the WARNING.
        EXPECT_EQ(rows[i + 1].code, 1) << at;
        EXPECT_TRUE(rows[i + 1].pixelX == 400 && rows[i + 1].pixelY == 134) << at;
        break;
      case 23:
        ++tanks;
        EXPECT_TRUE(r.pixelX == -400 && r.pixelY == 188 && r.param == 512) << at;
        break;
      case 5024:
        ++crafts;
        EXPECT_TRUE(r.pixelX == 0 || r.pixelX == 150 || r.pixelX == 300) << at;
        EXPECT_TRUE(r.pixelY == 280 && r.param == 512) << at;
        break;
      case 26:
        EXPECT_EQ(r.pixelY, 206) << at;
        silos.insert({r.pixelX, r.param});
        break;
      case 27:
        ++structures;
        EXPECT_TRUE(r.pixelX == 400 && r.pixelY == 145 && r.param == 512) << at;
        break;
      default:
        break;
    }
  }
  EXPECT_EQ(midBosses, 1);
  EXPECT_EQ(transports, 1);
  EXPECT_GT(tanks, 0);
  EXPECT_GT(crafts, 0);
  EXPECT_GT(structures, 0);
  const std::multiset<std::pair<int, int>> wantSilos = {
      {400, 1201}, {400, 1201}, {400, 1201}, {400, 1202}, {400, 0},
      {440, 1002}, {440, 800},  {480, 1600}, {520, 2400}};
  EXPECT_EQ(silos, wantSilos);
}

// The check itself must catch the faults it is there for.
TEST(StageTimelineCheck, CatchesBrokenRows) {
  const StageExpectation& seven = Expectations[6];
  struct Fault {
    const char* what;
    void (*apply)(TimelineEntry* rows);
  };
  const Fault faults[] = {
      {"two rows out of order", [](TimelineEntry* r) { std::swap(r[1], r[2]); }},
      {"no terminator",
       [](TimelineEntry* r) {
         for (int i = 12; i < TimelineRowCount; ++i) r[i] = {31, 380, 0, 512, 500};
       }},
      {"a row before time 80", [](TimelineEntry* r) { r[0].time = 79; }},
      {"a row at 10080", [](TimelineEntry* r) { r[11].time = 10080; }},
      {"WARNING missing", [](TimelineEntry* r) { r[3].code = 30; }},
      {"an enemy stage 7 never sends", [](TimelineEntry* r) { r[5].code = 107; }},
      {"a band the stage does not use", [](TimelineEntry* r) { r[5].code = 1024; }},
      {"a code that spawns nothing", [](TimelineEntry* r) { r[5].code = 6000; }},
      {"the boss at another time", [](TimelineEntry* r) { r[4].time = 141; }},
  };
  for (const Fault& f : faults) {
    std::vector<TimelineEntry> copy(StageTimeline[6], StageTimeline[6] + TimelineRowCount);
    f.apply(copy.data());
    EXPECT_FALSE(CheckStage(copy.data(), seven).empty()) << f.what;
  }
  // A clock that stops: the last row beyond the last time it reaches.
  StageExpectation stopping = seven;
  stopping.lastReachableTime = 415;
  EXPECT_TRUE(CheckStage(StageTimeline[6], stopping).empty());
  stopping.lastReachableTime = 414;
  EXPECT_FALSE(CheckStage(StageTimeline[6], stopping).empty()) << "a row the clock never reaches";
  // A variant parameter the kind does not take, with and without a band.
  const StageExpectation& six = Expectations[5];
  for (const int code : {126, 2126, 125}) {
    std::vector<TimelineEntry> copy(StageTimeline[5], StageTimeline[5] + TimelineRowCount);
    for (int i = 0; copy[i].code != 0; ++i) {
      if (copy[i].code == code) {
        copy[i].param = 513;
        break;
      }
    }
    EXPECT_FALSE(CheckStage(copy.data(), six).empty()) << "code " << code << " with param 513";
  }
  // A second section, its jump rules and the mid-boss rows: stage 1's shape
  // in miniature (a made-up stage with one row on each side of the jump).
  StageExpectation mini{1,   4,   3,     85,    320,           1, 10085, 10085, {{15, 320}},
                        100, 160, 10085, 80040, {{1, 15}, {}}, {}};
  std::vector<TimelineEntry> rows(TimelineRowCount, TimelineEntry{0, 0, 0, 0, 0});
  rows[0] = {15, 0, 0, 0, 85};
  rows[1] = {100025, 0, 0, 0, 100};
  rows[2] = {15, 500, 160, 576, 320};
  rows[3] = {1, 0, 0, 0, 10085};
  EXPECT_TRUE(CheckStage(rows.data(), mini).empty()) << Joined(CheckStage(rows.data(), mini));
  std::swap(rows[1], rows[2]);  // mid-boss no longer last before the jump, rows out of order
  EXPECT_FALSE(CheckStage(rows.data(), mini).empty());
  std::swap(rows[1], rows[2]);
  std::swap(rows[1], rows[3]);  // boss before WARNING (and out of order)
  EXPECT_FALSE(CheckStage(rows.data(), mini).empty());
}
