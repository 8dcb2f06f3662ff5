// The bot's search, in three kinds of process:
// - the root: the started game, never playing; it forks one searcher per
//   attempt and decides, when an attempt is stuck, where the next one begins;
// - a searcher: plays a normal game, first the input found so far up to the
//   frame it resumes at, then every few frames it forks one candidate per
//   input plan, takes the best plan's first frames and goes on;
// - a candidate: plays its plan for the look-ahead, scores what happened
//   (hits, score, damage dealt, items, closeness of bullets) and exits.
#include "tools/bot/bot_search.h"

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>

#include "core/angles.h"
#include "core/globals.h"
#include "core/hit_tests.h"
#include "playfield/weapons.h"
#include "tools/replay/replay_check.h"

namespace bot {
namespace {

constexpr int32_t Px = 1024;
constexpr uint8_t Shot = ActionShot;
constexpr uint8_t Directions[9] = {
    0,
    ActionUp,
    ActionDown,
    ActionLeft,
    ActionRight,
    ActionUp | ActionLeft,
    ActionUp | ActionRight,
    ActionDown | ActionLeft,
    ActionDown | ActionRight,
};

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// --- what a searcher tells the root ---------------------------------------------

enum MessageType : int32_t { MsgStageStart = 1, MsgStageEnd, MsgProgress, MsgFinish };
enum FinishStatus : int32_t { GoalReached = 1, Stuck, GameEnded, OutOfTime };

struct Message {
  int32_t type = 0;
  int32_t stage = 0;
  int64_t frame = 0;
  int32_t score = 0;
  int32_t lives = 0;
  int32_t shield = 0;
  int32_t power = 0;
  int64_t simulated = 0;  // frames the candidates played since the last message
  int64_t forks = 0;      // candidate processes since the last message
  int32_t status = 0;
  int32_t hits = 0;
  uint32_t inputBytes = 0;  // MsgFinish: the input follows
};

// --- one attempt's settings ------------------------------------------------------

struct Attempt {
  int64_t resumeFrame = 0;    // frames of known input played before searching
  uint32_t seed = 1;
  int32_t level = 0;          // how hard the stretch ahead has been: a wider search
  int64_t hardUntil = 0;      // ... up to this frame; past it the search is narrow again
  int64_t tolerateUntil = -1; // before this frame a hit that leaves a life is taken
};

// --- a candidate's account of its plan --------------------------------------------

struct Evaluation {
  int32_t firstHit = -1;   // plan frame in which the first hit came, -1 none
  int32_t livesLost = 0;
  int32_t gameOver = 0;
  int32_t scoreGain = 0;
  int32_t damage = 0;      // hit points taken from enemies
  int32_t powerGain = 0;
  int32_t shieldGain = 0;
  double danger = 0;       // bullets and bodies close to the robot, frame by frame
  double placement = 0;    // time spent near the edges and far forward
  double aim = 0;          // at the end: lined up with something to shoot
  int32_t frames = 0;      // frames played
};

struct TrackedTarget {
  const GameObject* record;
  int32_t kind;
  int32_t hitPoints;
};

// Looks for the record in the previous frame's list (records keep their
// addresses while they live).
const TrackedTarget* FindTracked(const std::vector<TrackedTarget>& v, const GameObject* r) {
  for (const TrackedTarget& t : v)
    if (t.record == r && t.kind == r->kind) return &t;
  return nullptr;
}

bool Harmful(const GameObject* r) {
  return (r->state == 1 || r->state == 2) && r->scalePercent == 100 && r->collidable != 0;
}

// How far, in px, the robot's hit circle stays from a body's hit boxes
// (negative: inside).
double BodyClearance(const GameObject* o, int32_t px, int32_t py) {
  double best = 1e9;
  for (int k = 0; k < 3; ++k) {
    const int32_t w = o->hitHalfWidth[k];
    if (w <= 0) continue;
    const int32_t h = o->hitHalfHeight[k];
    double d;
    if (w == h) {
      const double cx = RotatedOffsetX(o->posX, o->hitOffsetX[k], o->hitOffsetY[k], o->angle) / 1024.0;
      const double cy = RotatedOffsetY(o->posY, o->hitOffsetX[k], o->hitOffsetY[k], o->angle) / 1024.0;
      d = std::hypot(cx - px, cy - py) - w - 6;
    } else {
      const double cx = o->posX / 1024.0 + o->hitOffsetX[k];
      const double cy = o->posY / 1024.0 + o->hitOffsetY[k];
      const double dx = std::max(0.0, std::fabs(px - cx) - w);
      const double dy = std::max(0.0, std::fabs(py - cy) - h);
      d = std::hypot(dx, dy);
    }
    best = std::min(best, d);
  }
  return best;
}

// Closeness rings around the robot: a threat inside a nearer ring weighs more.
constexpr int32_t Rings[4] = {3, 8, 16, 28};
constexpr double RingWeight[4] = {40, 14, 5, 1.5};

double DangerNow() {
  const int32_t x = Player.posX, y = Player.posY;
  const int32_t px = x / Px, py = y / Px;
  double danger = 0;
  for (const GameObject* b = EnemyBulletList.head; b; b = b->next) {
    if (b->state != 2 || b->animFrame >= 8 || b->hitPoints <= 0) continue;
    if (std::abs(b->posX / Px - px) > 400 && b->hitHalfWidth[0] < 10000) continue;
    for (int i = 0; i < 4; ++i) {
      // The game's own bullet test with a grown circle (in a candidate, the
      // nearest-threat word it also lowers is thrown away with the process).
      if (BulletHitTest(x, y, 6 + Rings[i], b) == 1) {
        danger += RingWeight[i];
        break;
      }
    }
  }
  for (const EntityList* list : {&BigEnemyList, &StageObjectList, &EnemyList}) {
    for (const GameObject* o = list->head; o; o = o->next) {
      if (!Harmful(o)) continue;
      const double d = BodyClearance(o, px, py);
      for (int i = 0; i < 4; ++i) {
        if (d < Rings[i]) {
          danger += RingWeight[i];
          break;
        }
      }
    }
  }
  return danger;
}

double PlacementNow(bool showy) {
  const double x = Player.posX / 1024.0, y = Player.posY / 1024.0;
  double p = 0;
  const double forward = showy ? -80 : -40;
  if (x > forward) p += (x - forward) * (x - forward) / 400;
  if (x < -285) p += (-285 - x) * 2;
  const double edge = showy ? 120 : 150;
  if (std::fabs(y) > edge) p += (std::fabs(y) - edge) * (std::fabs(y) - edge) / 100;
  if (showy && x < -250) p += (-250 - x) / 2;
  return p;
}

// Lined up with a target ahead: 1 when one sits on the robot's line.
double AimNow() {
  const double x = Player.posX / 1024.0, y = Player.posY / 1024.0;
  double best = 0;
  for (const EntityList* list : {&BigEnemyList, &StageObjectList, &EnemyList}) {
    for (const GameObject* o = list->head; o; o = o->next) {
      if (!(o->state == 1 || o->state == 2) || o->collidable == 0 || o->hitPoints <= 0) continue;
      const double ox = o->posX / 1024.0, oy = o->posY / 1024.0;
      if (ox < x + 30 || ox > 330) continue;
      const double reach = 20 + std::max(o->hitHalfHeight[0], 0);
      const double dy = (oy - y) / reach;
      best = std::max(best, std::exp(-dy * dy));
    }
  }
  return best;
}

// --- the searcher ------------------------------------------------------------------

struct Candidate {
  std::vector<uint8_t> plan;
  Evaluation eval;
  double value = 0;
};

class Searcher {
 public:
  Searcher(const Goal& goal, const Settings& settings, std::vector<uint8_t> known,
           const Attempt& attempt, int messageFd)
      : goal_(goal), settings_(settings), input_(std::move(known)), attempt_(attempt),
        messageFd_(messageFd), random_(attempt.seed) {
    if (static_cast<int64_t>(input_.size()) > attempt_.resumeFrame)
      input_.resize(static_cast<size_t>(attempt_.resumeFrame));
    started_ = Now();
  }

  [[noreturn]] void Run();

 private:
  int32_t Input(int64_t frame);
  uint8_t Choose(int64_t frame);
  bool Evaluate(std::vector<Candidate>& candidates, int64_t frame);
  // The plans of a tier not already among those tried.
  std::vector<Candidate> Plans(int32_t tier, bool charge, const std::vector<Candidate>& tried);
  double Value(const Evaluation& e) const;
  bool Passable(const Candidate& c) const;

  int32_t CandidateFrame(int64_t frame);
  void Accumulate(int32_t planFrame);
  [[noreturn]] void Report();

  void Send(int32_t type, int32_t stage, int32_t status = 0);
  [[noreturn]] void Finish(int32_t status);

  int32_t Level() const { return framesPlayed_ <= attempt_.hardUntil ? attempt_.level : 0; }
  int32_t Horizon() const { return std::min(48 + 12 * Level(), 120); }
  int32_t RandomPlans() const { return 6 + 4 * std::min(Level(), 6); }
  static constexpr int32_t Step = 8;  // frames taken from each choice
  // Below this much closeness over a plan no wider search is made.
  static constexpr double CalmDanger = 60;

  const Goal goal_;
  const Settings settings_;
  std::vector<uint8_t> input_;
  Attempt attempt_;
  int messageFd_;
  std::mt19937 random_;
  double started_ = 0;
  std::vector<uint8_t> plan_;  // the plan being followed
  size_t planAt_ = 0;
  int64_t simulated_ = 0;
  int64_t forks_ = 0;
  int64_t framesPlayed_ = 0;  // frame-loop frames begun
  int64_t lastProgress_ = 0;
  int32_t hits_ = 0;
  int32_t hitCountSeen_ = 0;

  // In a candidate process.
  bool candidate_ = false;
  int resultFd_ = -1;
  int64_t candidateStart_ = 0;
  std::vector<uint8_t> candidatePlan_;
  Evaluation eval_;
  int32_t baseHits_ = 0, baseLives_ = 0, minLives_ = 0, baseScore_ = 0;
  int32_t lastPower_ = 0, lastShield_ = 0;
  std::vector<TrackedTarget> tracked_;
  int32_t trackedStage_ = 0;
};

Searcher* Active = nullptr;

void Searcher::Send(int32_t type, int32_t stage, int32_t status) {
  Message m;
  m.type = type;
  m.stage = stage;
  m.frame = framesPlayed_;
  m.score = Score;
  m.lives = Player.hitPoints;
  m.shield = Shield;
  m.power = Power;
  m.simulated = simulated_;
  m.forks = forks_;
  forks_ = 0;
  m.status = status;
  m.hits = hits_;
  simulated_ = 0;
  if (type == MsgFinish) m.inputBytes = static_cast<uint32_t>(input_.size());
  WriteAll(messageFd_, &m, sizeof m);
  if (type == MsgFinish && !input_.empty()) WriteAll(messageFd_, input_.data(), input_.size());
}

void Searcher::Finish(int32_t status) {
  Send(MsgFinish, Stage, status);
  close(messageFd_);
  _exit(0);
}

void Searcher::Run() {
  replaycheck::Options options;
  options.difficulty = goal_.difficulty;
  options.maxFrames = 5000000;
  options.practiceStage = goal_.practiceStage;
  options.onStageStart = [this] {
    if (!candidate_) Send(MsgStageStart, Stage);
  };
  options.onStage = [this](const replaycheck::StageResult& r) {
    if (candidate_) return true;
    const bool passed = Stage == r.stage + 1 || GameResult == 2;
    // A stage that ended in the known input was reported by an earlier attempt.
    if (passed && framesPlayed_ > attempt_.resumeFrame) {
      Send(MsgStageEnd, r.stage);
      if (r.stage >= goal_.stages) Finish(GoalReached);
    }
    return true;
  };
  Active = this;
  replaycheck::RecordGame(options, goal_.weapons, goal_.rotation,
                          [](int64_t frame) { return Active->Input(frame); });
  if (candidate_) Report();
  Finish(GameResult == 2 ? GoalReached : GameEnded);
}

int32_t Searcher::Input(int64_t frame) {
  framesPlayed_ = frame + 1;
  if (!candidate_) {
    if (frame < static_cast<int64_t>(input_.size())) return input_[static_cast<size_t>(frame)];
    const uint8_t flags = Choose(frame);
    if (!candidate_) {
      input_.push_back(flags);
      return flags;
    }
  }
  return CandidateFrame(frame);
}

uint8_t Searcher::Choose(int64_t frame) {
  // The hits of the game so far, as they show at the start of a frame.
  if (HitCount > hitCountSeen_) hits_ += HitCount - hitCountSeen_;
  hitCountSeen_ = HitCount;

  if (settings_.timeLimit > 0 && Now() - started_ > settings_.timeLimit) Finish(OutOfTime);
  if (frame - lastProgress_ >= 600) {
    lastProgress_ = frame;
    Send(MsgProgress, Stage);
  }
  // The tally: a fresh SHOT press from its 221st frame on skips it to its
  // last three frames, which must then pass without another press.
  if (StageEndCounter > 200) {
    plan_.clear();
    return StageEndCounter > 221 ? Shot : 0;
  }
  // The first 149 updates of a stage read no input.
  if (StageFrame < 149) {
    plan_.clear();
    return Shot;
  }
  if (planAt_ < plan_.size() && planAt_ % Step != 0) return plan_[planAt_++];

  // Wider and wider: the plans a calm stretch needs first, more only while
  // the best one so far is hit or brushes past bullets.
  const bool full = Player.work2 == 0 && Player.work0 >= FullChargeTime;  // gauge, no attack
  std::vector<Candidate> candidates;
  auto best = candidates.end();
  for (int32_t tier = 0; tier < 3; ++tier) {
    std::vector<Candidate> more = Plans(tier, full, candidates);
    if (!Evaluate(more, frame)) return 0;  // a candidate process: it takes over from here
    for (Candidate& c : more) candidates.push_back(std::move(c));
    best = std::max_element(candidates.begin(), candidates.end(),
                            [](const Candidate& a, const Candidate& b) { return a.value < b.value; });
    if (best->eval.firstHit < 0 && best->eval.danger < CalmDanger) break;
  }
  if (!Passable(*best)) Finish(Stuck);
  plan_ = best->plan;
  planAt_ = 0;
  return plan_[planAt_++];
}

// A plan is taken unless it is hit within the frames it will be followed for,
// or a hit is allowed here and leaves the game going.
bool Searcher::Passable(const Candidate& c) const {
  const Evaluation& e = c.eval;
  if (e.firstHit < 0 || e.firstHit >= Step) return true;
  const bool tolerated = static_cast<int64_t>(input_.size()) < attempt_.tolerateUntil;
  return tolerated && e.gameOver == 0 && Player.hitPoints - e.livesLost >= 1;
}

double Searcher::Value(const Evaluation& e) const {
  double v = 0;
  if (e.gameOver) v -= 1e12;
  v -= e.livesLost * 1e10;
  if (e.firstHit >= 0) v -= 1e8 + (Horizon() - e.firstHit) * 1e6;
  v += e.scoreGain * 1.0;
  v += e.damage * 6.0;
  v += e.powerGain * (goal_.showy ? 600.0 : 250.0);
  v += e.shieldGain * 5000.0;
  v -= e.danger * 25.0;
  v -= e.placement * 3.0;
  v += e.aim * 400.0;
  return v;
}

std::vector<Candidate> Searcher::Plans(int32_t tier, bool charge,
                                       const std::vector<Candidate>& tried) {
  const int32_t horizon = Horizon();
  std::vector<std::vector<uint8_t>> plans;
  if (tier == 0) {
    // What the last choice meant to do next, and each direction held.
    if (planAt_ < plan_.size()) {
      std::vector<uint8_t> rest(plan_.begin() + static_cast<std::ptrdiff_t>(planAt_), plan_.end());
      const uint8_t last = rest.empty() ? Shot : rest.back();
      rest.resize(static_cast<size_t>(horizon), last);
      for (uint8_t& f : rest) f &= ~ActionCharge;
      plans.push_back(rest);
    }
    for (uint8_t d : Directions) plans.emplace_back(static_cast<size_t>(horizon), Shot | d);
    if (charge) {
      // The charge attack released now, moving on as the first two plans do.
      for (size_t i = 0; i < 2 && i < plans.size(); ++i) {
        std::vector<uint8_t> p = plans[i];
        p[0] |= ActionCharge;
        plans.push_back(p);
      }
    }
  } else if (tier == 1) {
    // A short step in each direction, then standing.
    for (int i = 1; i < 9; ++i) {
      std::vector<uint8_t> p(static_cast<size_t>(horizon), Shot);
      for (int f = 0; f < Step; ++f) p[static_cast<size_t>(f)] |= Directions[i];
      plans.push_back(p);
    }
  }
  // Random runs of directions: a few in the second tier, many in the third.
  const int32_t randomCount = tier == 0 ? 0 : tier == 1 ? RandomPlans() : RandomPlans() * 4;
  std::uniform_int_distribution<int> direction(0, 8), length(4, 24);
  for (int32_t i = 0; i < randomCount; ++i) {
    std::vector<uint8_t> p;
    while (static_cast<int32_t>(p.size()) < horizon) {
      const uint8_t d = Directions[direction(random_)];
      const int n = length(random_);
      for (int f = 0; f < n && static_cast<int32_t>(p.size()) < horizon; ++f) p.push_back(Shot | d);
    }
    plans.push_back(p);
  }
  std::vector<Candidate> out;
  for (auto& p : plans) {
    bool seen = false;
    for (const Candidate& c : tried) seen = seen || c.plan == p;
    for (const Candidate& c : out) seen = seen || c.plan == p;
    if (!seen) out.push_back(Candidate{std::move(p), {}, 0});
  }
  return out;
}

// Forks one process per candidate, at most `jobs` at a time, and collects
// their evaluations. Returns false in a candidate process.
bool Searcher::Evaluate(std::vector<Candidate>& candidates, int64_t frame) {
  struct Running {
    pid_t pid;
    int fd;
    size_t index;
  };
  std::vector<Running> running;
  auto reap = [&]() {
    int status = 0;
    pid_t pid;
    do pid = waitpid(-1, &status, 0);
    while (pid < 0 && errno == EINTR);
    for (size_t i = 0; i < running.size(); ++i) {
      if (running[i].pid != pid) continue;
      Evaluation e;
      if (!ReadAll(running[i].fd, &e, sizeof e)) {
        e = Evaluation{};
        e.gameOver = 1;  // a candidate that could not tell counts as lost
      }
      close(running[i].fd);
      candidates[running[i].index].eval = e;
      simulated_ += e.frames;
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  };
  std::fflush(nullptr);
  for (size_t i = 0; i < candidates.size(); ++i) {
    while (static_cast<int32_t>(running.size()) >= std::max(1, settings_.jobs)) reap();
    int fds[2];
    if (pipe(fds) != 0) {
      candidates[i].eval.gameOver = 1;
      continue;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      close(messageFd_);
      for (const Running& r : running) close(r.fd);
      candidate_ = true;
      resultFd_ = fds[1];
      candidateStart_ = frame;
      candidatePlan_ = std::move(candidates[i].plan);
      return false;
    }
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      candidates[i].eval.gameOver = 1;
      continue;
    }
    running.push_back({pid, fds[0], i});
    ++forks_;
  }
  while (!running.empty()) reap();
  // A little noise, different in every attempt, so that a search begun again
  // does not walk the same way between equal plans.
  std::uniform_real_distribution<double> noise(0, 20.0 + 60.0 * Level());
  for (Candidate& c : candidates) c.value = Value(c.eval) + noise(random_);
  return true;
}

// --- in a candidate process ----------------------------------------------------------

int32_t Searcher::CandidateFrame(int64_t frame) {
  const int64_t k = frame - candidateStart_;
  if (k == 0) {
    baseHits_ = HitCount;
    baseLives_ = minLives_ = Player.hitPoints;
    baseScore_ = Score;
    lastPower_ = Power;
    lastShield_ = Shield;
    tracked_.clear();
    trackedStage_ = Stage;
    Accumulate(-1);
  } else {
    Accumulate(static_cast<int32_t>(k - 1));
  }
  if (k >= static_cast<int64_t>(candidatePlan_.size())) Report();
  return candidatePlan_[static_cast<size_t>(k)];
}

// The state after plan frame planFrame (-1: before the first).
void Searcher::Accumulate(int32_t planFrame) {
  if (planFrame >= 0) {
    eval_.frames = planFrame + 1;
    if (eval_.firstHit < 0 && HitCount > baseHits_) eval_.firstHit = planFrame;
    minLives_ = std::min(minLives_, Player.hitPoints);
    if (DeathTimer > 0 || Stage == 0) eval_.gameOver = GameResult == 2 ? 0 : 1;
    if (Power > lastPower_) eval_.powerGain += Power - lastPower_;
    if (Shield > lastShield_) eval_.shieldGain += Shield - lastShield_;
    if (StageEndCounter <= 200 && Stage != 0) {
      eval_.danger += DangerNow();
      eval_.placement += PlacementNow(goal_.showy);
    }
  }
  lastPower_ = Power;
  lastShield_ = Shield;
  // Damage dealt: the fall of every target's hit points since the last frame.
  if (Stage != trackedStage_) {
    tracked_.clear();
    trackedStage_ = Stage;
  }
  std::vector<TrackedTarget> now;
  for (const EntityList* list : {&BigEnemyList, &StageObjectList, &EnemyList}) {
    for (const GameObject* o = list->head; o; o = o->next) {
      if (o->state < 1 || o->state > 3) continue;
      if (planFrame >= 0) {
        if (const TrackedTarget* t = FindTracked(tracked_, o)) {
          const int32_t fall = t->hitPoints - o->hitPoints;
          if (fall > 0 && fall < 100000) eval_.damage += fall;
        }
      }
      now.push_back({o, o->kind, o->hitPoints});
    }
  }
  tracked_ = std::move(now);
}

void Searcher::Report() {
  eval_.livesLost = std::max(0, baseLives_ - minLives_);
  eval_.scoreGain = Score - baseScore_;
  if (Stage != 0 && StageEndCounter <= 200) eval_.aim = AimNow();
  WriteAll(resultFd_, &eval_, sizeof eval_);
  _exit(0);
}

// --- the root ------------------------------------------------------------------------

uint32_t Mix(uint32_t a, uint32_t b) {
  uint64_t x = (static_cast<uint64_t>(a) << 32) ^ b ^ 0x9E3779B97F4A7C15ull;
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  return static_cast<uint32_t>(x);
}

}  // namespace

Outcome Search(const Goal& goal, const Settings& settings) {
  Outcome out;
  const double start = Now();
  std::vector<uint8_t> known;
  Attempt attempt;
  attempt.seed = Mix(settings.seed, 0);
  int64_t furthest = 0;
  int32_t failures = 0;
  int32_t silentEnds = 0;
  std::vector<int64_t> stageStart(9, -1);   // frame at which each stage began
  std::vector<double> stageArrival(9, -1);  // when the search first got there
  FILE* log = settings.progress;

  for (;;) {
    const double remaining = settings.timeLimit > 0 ? settings.timeLimit - (Now() - start) : 0;
    if (settings.timeLimit > 0 && remaining <= 0) break;
    ++out.attempts;
    int fds[2];
    if (pipe(fds) != 0) break;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      break;
    }
    if (pid == 0) {
      close(fds[0]);
      Settings s = settings;
      s.timeLimit = remaining;
      Searcher searcher(goal, s, known, attempt, fds[1]);
      searcher.Run();
    }
    close(fds[1]);

    Message m;
    int32_t status = 0;
    std::vector<uint8_t> input;
    while (ReadAll(fds[0], &m, sizeof m)) {
      out.simulatedFrames += m.simulated;
      out.candidates += m.forks;
      const double t = Now() - start;
      if (m.type == MsgStageStart && m.stage >= 1 && m.stage <= 7) {
        stageStart[static_cast<size_t>(m.stage)] = m.frame;
        if (stageArrival[static_cast<size_t>(m.stage)] < 0) stageArrival[static_cast<size_t>(m.stage)] = t;
      } else if (m.type == MsgStageEnd && m.stage >= 1 && m.stage <= 7) {
        StageRecord r;
        r.stage = m.stage;
        r.frames = m.frame - stageStart[static_cast<size_t>(m.stage)];
        r.seconds = t - stageArrival[static_cast<size_t>(m.stage)];
        r.score = m.score;
        r.lives = m.lives;
        // A stage passed again after going back replaces its older record.
        while (!out.stages.empty() && out.stages.back().stage >= r.stage) out.stages.pop_back();
        out.stages.push_back(r);
        if (log)
          std::fprintf(log, "bot: stage %d passed at frame %lld in %.1f s: score %d lives %d shield %d\n",
                       m.stage, static_cast<long long>(m.frame), r.seconds, m.score, m.lives, m.shield);
      } else if (m.type == MsgProgress) {
        if (log)
          std::fprintf(log, "bot: stage %d frame %lld lives %d shield %d power %d score %d (%.1f s, %.1f M frames played)\n",
                       m.stage, static_cast<long long>(m.frame), m.lives, m.shield, m.power, m.score, t,
                       static_cast<double>(out.simulatedFrames) / 1e6);
      } else if (m.type == MsgFinish) {
        status = m.status;
        out.hits = m.hits;
        input.resize(m.inputBytes);
        if (m.inputBytes > 0 && !ReadAll(fds[0], input.data(), input.size())) status = 0;
        break;
      }
      if (log) std::fflush(log);
    }
    close(fds[0]);
    int ws = 0;
    while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
    // The searcher replayed the known input before it searched: those frames count too.
    out.simulatedFrames += std::min<int64_t>(attempt.resumeFrame, static_cast<int64_t>(input.size()));

    if (status == GoalReached) {
      out.found = true;
      out.input = std::move(input);
      break;
    }
    if (status == OutOfTime) break;
    if (status == 0) {
      // The searcher died without a word (killed, out of memory): the same
      // attempt again with another seed, a few times.
      if (log) std::fprintf(log, "bot: a search process ended without a word\n");
      if (++silentEnds > 3) break;
      attempt.seed = Mix(settings.seed, static_cast<uint32_t>(out.attempts));
      continue;
    }
    silentEnds = 0;
    // Stuck (or the game ended): go back, further each time the same stretch fails.
    known = std::move(input);
    const int64_t at = static_cast<int64_t>(known.size());
    if (at > furthest + 90) {
      furthest = at;
      failures = 0;
    } else {
      ++failures;
    }
    int32_t stage = 1;
    for (int32_t s = 7; s >= 1; --s) {
      if (stageStart[static_cast<size_t>(s)] >= 0 && stageStart[static_cast<size_t>(s)] <= at) {
        stage = s;
        break;
      }
    }
    const int64_t floor = std::max<int64_t>(0, stageStart[static_cast<size_t>(stage)]) + 149;
    int64_t back = 30LL << std::min(failures, 6);
    attempt.level = std::min(failures, 6);
    attempt.hardUntil = at + 300;
    if (failures >= 8) {
      // The stretch seems to cost a hit whatever is done: take the least one.
      attempt.tolerateUntil = at + 60;
      back = 30;
      failures = 4;
    }
    attempt.resumeFrame = std::max(floor, at - back);
    if (attempt.resumeFrame > at) attempt.resumeFrame = at;
    attempt.seed = Mix(settings.seed, static_cast<uint32_t>(out.attempts));
    if (log) {
      std::fprintf(log, "bot: stuck in stage %d at frame %lld (%s); again from frame %lld\n", stage,
                   static_cast<long long>(at), status == GameEnded ? "the game ended" : "every plan is hit",
                   static_cast<long long>(attempt.resumeFrame));
      std::fflush(log);
    }
  }
  out.seconds = Now() - start;
  return out;
}

std::vector<std::pair<int64_t, int32_t>> InputRuns(const std::vector<uint8_t>& input) {
  std::vector<std::pair<int64_t, int32_t>> runs;
  for (uint8_t f : input) {
    if (!runs.empty() && runs.back().second == f)
      ++runs.back().first;
    else
      runs.emplace_back(1, f);
  }
  return runs;
}

std::string FormatScript(const std::vector<uint8_t>& input) {
  std::string text;
  for (const auto& [frames, flags] : InputRuns(input)) {
    char line[48];
    std::snprintf(line, sizeof line, "%lld 0x%02x\n", static_cast<long long>(frames), flags);
    text += line;
  }
  return text;
}

}  // namespace bot
