// The regression games: whole games the bot found (tests/replays/games.txt
// lists them), played back through the game's own code. Each must still end
// as it did when it was found: the full clears cleared with the same score,
// the attract demo after its three stages. A gameplay change that makes one
// desync fails here with the one command that searches it again. Undrawn,
// but for a share of the frames under the sanitizers.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/replay.h"
#include "platform/PlatformTest.h"
#include "tests/test_support.h"
#include "tools/replay/replay_check.h"

namespace {

struct RegressionGame {
  std::string file;     // under tests/replays/, without ".rpy"
  bool demo = false;    // played as the attract demo
  std::string command;  // what searches it again, from the source folder
};

void PrintTo(const RegressionGame& game, std::ostream* out) { *out << game.file; }

std::string ReplaysFolder() { return std::string(KORVEN_SOURCE_DIR) + "/tests/replays/"; }

// One game a line: "<file> <replay|demo> <command...>"; '#' starts a comment.
std::vector<RegressionGame> ListedGames() {
  std::vector<RegressionGame> games;
  std::ifstream in(ReplaysFolder() + "games.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    RegressionGame g;
    std::string how;
    fields >> g.file >> how;
    std::getline(fields >> std::ws, g.command);
    g.demo = how == "demo";
    if (!g.file.empty()) games.push_back(g);
  }
  return games;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(line);
  return lines;
}

class RegressionGames : public ::testing::TestWithParam<RegressionGame> {
 protected:
  void SetUp() override { ASSERT_TRUE(replaycheck::StartHeadlessGame(false)); }
  void TearDown() override { replaycheck::ShutDownGame(); }
  testsupport::GameFolder folder{true};
};

}  // namespace

TEST_P(RegressionGames, PlaysBackToTheEndItWasFoundWith) {
  const RegressionGame& game = GetParam();
  const std::string path = ReplaysFolder() + game.file + ".rpy";
  const std::string again = "\nsearch it again (from the source folder, after a build) with\n  " + game.command;
  ASSERT_EQ(testsupport::ReadFile(path).size(), static_cast<size_t>(ReplayBufferSize)) << path;
  ASSERT_TRUE(LoadReplayFile(path));

  replaycheck::Options options;
  // The folder names the difficulty, as for korven-replay (NORMAL otherwise).
  const int32_t named = replaycheck::ParseDifficulty(game.file.substr(0, game.file.find('/')));
  options.difficulty = named >= 0 ? named : 1;
#if defined(__SANITIZE_ADDRESS__)
  // Under the sanitizers every eighth frame is drawn too: the drawing of
  // every stage's objects gets checked, in a fraction of the time of all.
  options.onFrame = [](int64_t frame) { platform_test::SetRasterize(frame % 8 == 7); };
#endif
  const replaycheck::GameRun run =
      game.demo ? replaycheck::PlayDemo(options) : replaycheck::PlayReplay(options);

  const std::vector<std::string> expected = Lines(testsupport::ReadFile(ReplaysFolder() + game.file + ".txt"));
  ASSERT_FALSE(expected.empty()) << game.file << ".txt is missing";
  EXPECT_EQ(replaycheck::FormatRun(run), expected)
      << game.file << ".rpy no longer plays back as it was found" << again;
  if (game.demo) {
    EXPECT_EQ(run.result, 0) << "the demo ends by itself" << again;
    EXPECT_EQ(run.stages.size(), 3u) << again;
    EXPECT_FALSE(run.frameLimit);
  } else {
    EXPECT_EQ(run.result, 2) << game.file << " is no longer a clear" << again;
    EXPECT_EQ(run.stages.size(), 7u) << again;
  }
}

INSTANTIATE_TEST_SUITE_P(Replays, RegressionGames, ::testing::ValuesIn(ListedGames()),
                         [](const ::testing::TestParamInfo<RegressionGame>& info) {
                           std::string name;
                           for (char c : info.param.file) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RegressionGames);
