// The state-1 check: a whole headless game through every stage, in which no
// record of the big objects, the stage objects, the enemies or the enemy
// bullets may still be in state 1 (new) after its first update. A record in
// that state has met no behaviour: it stands frozen where it was made, never
// moves, never hits, and is drawn until its list is emptied.
//
// The check looks right after each manager's walk, when every record of the
// walked list has had its update of the frame (those appended during the
// walk included). A record spawned after its list's walk (by a later manager,
// a scenery controller or the stage objects' walk) is first updated in the
// next frame's walk and is looked at there. A record may go back to state 1
// to start again as another kind (the braking bullets turning into the
// speed-up kind): that is allowed once it has been in another state.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "core/globals.h"
#include "core/loops.h"
#include "core/spawn.h"
#include "platform/PlatformTest.h"
#include "tests/test_support.h"
#include "tools/replay/replay_check.h"

namespace {

// The dispatch a record's kind is looked up in: the two boss-manager lists
// share one.
enum Dispatch { BigObjects, Enemies, Bullets };

struct KindsOfStage {
  int stage;
  std::set<int32_t> bigObjects, enemies, bullets;
};

// Kinds whose behaviour is still to be built, per stage: a record of one of
// them stands in state 1 until its stage's work lands. Each stage's work takes
// its kinds off this list (the check fails for a kind on it that it finds
// served by a behaviour).
// clang-format off
const KindsOfStage WaitingForTheirBehaviour[] = {
    // stage, {big objects and stage objects}, {enemies}, {enemy bullets}
    {2, {},
        {},
        {}},
    {3, {},
        {},
        {}},
    {4, {},
        {},
        {}},
    {5, {},
        {},
        {}},
    {6, {},
        {},
        {}},
    {7, {},
        {},
        {}},
};
// clang-format on

// Kinds the game spawns and leaves without a behaviour on purpose, with the
// reason. None so far: every kind the game spawns is served.
struct LeftAlone {
  Dispatch dispatch;
  int stage;
  int32_t kind;
  const char* reason;
};
const std::vector<LeftAlone> LeftWithoutBehaviour = {};

const std::set<int32_t>* Waiting(Dispatch d, int stage) {
  for (const KindsOfStage& k : WaitingForTheirBehaviour) {
    if (k.stage != stage) continue;
    return d == BigObjects ? &k.bigObjects : d == Enemies ? &k.enemies : &k.bullets;
  }
  return nullptr;
}

bool Excused(Dispatch d, int stage, int32_t kind) {
  const std::set<int32_t>* waiting = Waiting(d, stage);
  if (waiting && waiting->count(kind)) return true;
  for (const LeftAlone& l : LeftWithoutBehaviour)
    if (l.dispatch == d && l.stage == stage && l.kind == kind) return true;
  return false;
}

const char* ListName(const EntityList* list) {
  if (list == &BigEnemyList) return "big objects";
  if (list == &StageObjectList) return "stage objects";
  if (list == &EnemyList) return "enemies";
  return "enemy bullets";
}

Dispatch DispatchOf(const EntityList* list) {
  if (list == &EnemyList) return Enemies;
  if (list == &EnemyBulletList) return Bullets;
  return BigObjects;
}

// A kind, its stage and the first frame it was found still new.
struct Frozen {
  Dispatch dispatch;
  std::string list;
  int stage;
  int32_t kind;
  int32_t frame;
  int records;
};

class StateOneWatch {
 public:
  StateOneWatch() {
    Current = this;
    ListWalkObserver = &OnWalk;
  }
  ~StateOneWatch() {
    ListWalkObserver = nullptr;
    Current = nullptr;
  }

  // At a stage start the lists but the stage objects are emptied. Stage
  // objects carried over were judged in the stage that made them: in a real
  // game every record dies with the boss or the time limit, and only a stage
  // cut short by the check hands live ones on.
  void StageStarts() {
    for (const EntityList* list : {&BigEnemyList, &EnemyList, &EnemyBulletList})
      lastStates_.erase(list);
    carriedOver_.clear();
    for (const GameObject* r = StageObjectList.head; r; r = r->next) carriedOver_[r] = r->kind;
  }

  // Every kind found frozen, in the order found, one line each.
  std::vector<Frozen> frozen;
  // (dispatch, stage, kind) of every record found served by a behaviour.
  std::set<std::tuple<int, int, int32_t>> served;
  std::set<std::tuple<int, int, int32_t>> frozenKinds;

 private:
  static void OnWalk(const EntityList* list) { Current->Look(list); }

  void Look(const EntityList* list) {
    const Dispatch d = DispatchOf(list);
    auto& last = lastStates_[list];
    std::unordered_map<const GameObject*, int32_t> now;
    for (const GameObject* r = list->head; r; r = r->next) {
      now[r] = r->state;
      if (list == &StageObjectList) {
        const auto carried = carriedOver_.find(r);
        if (carried != carriedOver_.end() && carried->second == r->kind) continue;
      }
      // Only a behaviour makes a record live (2) or a wreck (4); a bullet
      // that vanishes is live without one.
      if ((r->state == 2 || r->state == 4) && !(d == Bullets && r->animFrame >= 8))
        served.insert({d, Stage, r->kind});
      if (r->state != 1) continue;
      const auto before = last.find(r);
      if (before != last.end() && before->second != 1) continue;  // starting again
      frozenKinds.insert({d, Stage, r->kind});
      const auto [at, added] =
          index_.try_emplace({ListName(list), Stage, r->kind}, frozen.size());
      if (added) frozen.push_back({d, ListName(list), Stage, r->kind, StageFrame, 0});
      if (added || before == last.end()) frozen[at->second].records += 1;
    }
    last = std::move(now);
    if (list == &StageObjectList) std::erase_if(carriedOver_, [&last](const auto& c) {
      return !last.count(c.first);
    });
  }

  static StateOneWatch* Current;
  std::unordered_map<const EntityList*, std::unordered_map<const GameObject*, int32_t>> lastStates_;
  std::map<std::tuple<std::string, int, int32_t>, size_t> index_;
  std::unordered_map<const GameObject*, int32_t> carriedOver_;  // with their kinds
};
StateOneWatch* StateOneWatch::Current = nullptr;

std::string Describe(const Frozen& f) {
  std::ostringstream s;
  s << f.list << ": kind " << f.kind << " in stage " << f.stage << " still in state 1 after its "
    << "first update, first at frame " << f.frame << " (" << f.records << " record"
    << (f.records == 1 ? "" : "s") << ")";
  return s.str();
}

// A game through every stage on the checker's loops: undrawn, each stage
// passed when it ends or after the given frames, the robot kept alive.
class StateOneCheck : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(replaycheck::StartHeadlessGame(false)); }
  void TearDown() override {
    replaycheck::ShutDownGame();
    platform_test::SetRasterize(true);
  }

  // lastStage 0: every stage.
  replaycheck::GameRun Play(StateOneWatch& watch, int32_t difficulty, int64_t stageFrames,
                            int32_t lastStage = 0,
                            const std::function<void(int64_t)>& eachFrame = nullptr) {
    replaycheck::Options options;
    options.difficulty = difficulty;
    options.stageFrames = stageFrames;
    if (lastStage > 0)
      options.onStage = [lastStage](const replaycheck::StageResult& s) { return s.stage < lastStage; };
    options.onStageStart = [&watch] { watch.StageStarts(); };
    options.onFrame = [&eachFrame](int64_t frame) {
      if (Player.hitPoints < 3) Player.hitPoints = 3;  // the robot never runs out of lives
      if (eachFrame) eachFrame(frame);
    };
    return replaycheck::RecordGame(options, 123, 0, replaycheck::SeededRandomInput(7));
  }

  testsupport::GameFolder folder{true};
};

// The failures of a run: every frozen kind not excused.
std::vector<std::string> Failures(const StateOneWatch& watch) {
  std::vector<std::string> out;
  for (const Frozen& f : watch.frozen)
    if (!Excused(f.dispatch, f.stage, f.kind)) out.push_back(Describe(f));
  return out;
}

// Waiting kinds the run found served and never frozen: their behaviour has
// landed, so they come off the waiting list.
std::vector<std::string> StaleWaiting(const StateOneWatch& watch) {
  static const char* Names[] = {"big objects", "enemies", "enemy bullets"};
  std::vector<std::string> out;
  for (const auto& [d, stage, kind] : watch.served) {
    const std::set<int32_t>* waiting = Waiting(static_cast<Dispatch>(d), stage);
    if (!waiting || !waiting->count(kind) || watch.frozenKinds.count({d, stage, kind})) continue;
    out.push_back(std::string(Names[d]) + ": kind " + std::to_string(kind) + " of stage " +
                  std::to_string(stage) + " has its behaviour: take it off the waiting list");
  }
  return out;
}

class StateOneEveryStage : public StateOneCheck, public ::testing::WithParamInterface<int32_t> {};

}  // namespace

// The check itself: records of kinds without a behaviour, one in each list a
// stage-1 game walks, are named with their list, kind, stage and frame; records
// made after their list's walk and a bullet starting again as another kind
// are not.
TEST_F(StateOneCheck, NamesAFrozenRecordOfEveryListAndNothingElse) {
  StateOneWatch watch;
  int32_t madeAt = -1;
  GameObject* braking = nullptr;
  bool startedAgain = false;
  Play(watch, 1, 700, 1, [&](int64_t frame) {
    if (braking && braking->kind == 7) startedAgain = true;
    if (frame != 400) return;
    madeAt = StageFrame;
    // No behaviour: kind 11 of the big objects, 8 of the enemies, 41 of the bullets.
    SpawnBigObject(11, &BigEnemyList, 100 * Px, 0, 512);
    SpawnEnemy(8, &EnemyList, 50 * Px, 40 * Px, 512);
    SpawnBullet(&Player, &EnemyBulletList, 0, 0, 800, 512, 41, 0, 0);
    // Served, and first updated in the next frame's walks.
    SpawnBigObject(30, &BigEnemyList, 300 * Px, 0, 512);
    SpawnEnemy(3, &EnemyList, 200 * Px, -60 * Px, 512);
    braking = SpawnBullet(&Player, &EnemyBulletList, 200 * Px, -100 * Px, 800, 512, 4, 0, 0);
  });
  ASSERT_GT(madeAt, 0);
  EXPECT_TRUE(startedAgain) << "the braking bullet went back to state 1 as kind 7";
  std::vector<std::string> found;
  for (const Frozen& f : watch.frozen) found.push_back(Describe(f));
  const std::string at = std::to_string(madeAt + 1);
  EXPECT_EQ(found, (std::vector<std::string>{
                       "big objects: kind 11 in stage 1 still in state 1 after its first update, "
                       "first at frame " + at + " (1 record)",
                       "enemies: kind 8 in stage 1 still in state 1 after its first update, "
                       "first at frame " + at + " (1 record)",
                       "enemy bullets: kind 41 in stage 1 still in state 1 after its first update, "
                       "first at frame " + at + " (1 record)",
                   }));
}

TEST_P(StateOneEveryStage, NoRecordStaysNewAfterItsFirstUpdate) {
  StateOneWatch watch;
  const replaycheck::GameRun run = Play(watch, GetParam(), 16000);
  std::set<int32_t> stages;
  for (const replaycheck::StageResult& s : run.stages) stages.insert(s.stage);
  EXPECT_EQ(stages, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7})) << "every stage was played";
  for (const std::string& line : Failures(watch)) ADD_FAILURE() << line;
  for (const std::string& line : StaleWaiting(watch)) ADD_FAILURE() << line;
  // What still waits, for the stages' work to see.
  for (const Frozen& f : watch.frozen)
    if (Excused(f.dispatch, f.stage, f.kind)) std::printf("excused: %s\n", Describe(f).c_str());
}

INSTANTIATE_TEST_SUITE_P(Difficulties, StateOneEveryStage, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int32_t>& p) {
                           return p.param == 1 ? std::string("Normal") : std::string("Insane");
                         });
