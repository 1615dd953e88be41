// Recorded solutions replayed by starting the real game program: results in the order asked, a
// failing solution reported as such, and a game that is missing or misbehaves is an error, never
// a pass.
#include "tools/lib/game_replay.h"

#include "puzzle/level_data.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Both paths are built from macros the build has to define; the game and the level lists are used
// where they lie, and tests that alter a level work on a copy in scratch.
const fs::path kGame = BOLTFALL_GAME_BINARY;
const fs::path kShippedLevels = fs::path(BOLTFALL_SOURCE_DIR) / "data" / "levels";

class GameReplayTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    // Tests within one process share the name, so TearDown has to empty it before the next one
    // starts.
    scratch = fs::temp_directory_path() / ("boltfall_game_replay_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
  }
  void TearDown() override { fs::remove_all(scratch); }
  // A program standing in for the game: a shell script of these lines.
  fs::path FakeGame(const std::string& name, const std::string& body) {
    const fs::path path = scratch / name;
    // The stream is a temporary, closed at the semicolon, so the script is complete on disk before
    // it can be started; a file still open for writing may refuse to run.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    // A new file has no execute bit, and without one the script could not be started as a program.
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }
  fs::path scratch;
};

TEST_F(GameReplayTest, ShippedSolutionsWinAtBothPacesInTheOrderAsked) {
  // Neither sorted nor grouped by list, so results that came back sorted by path or by folder
  // would fail the order check below.
  const std::vector<std::string> levels{(kShippedLevels / "normal" / "002.json").string(), (kShippedLevels / "hard" / "001.json").string(),
                                        (kShippedLevels / "normal" / "003.json").string()};
  // Two games side by side, one level each at most, so the batches are put back in order.
  const std::vector<tools::InGameReplay> replays = tools::ReplayInGame(kGame, levels, tools::kCheckPaces, 2);
  ASSERT_EQ(replays.size(), levels.size() * tools::kCheckPaces.size());
  for (size_t i = 0; i < replays.size(); ++i) {
    SCOPED_TRACE(replays[i].level + " pace " + std::to_string(replays[i].pace));
    // Results run level by level with the paces inside: replay 3 is levels[1] at kCheckPaces[1].
    // Dividing by 2 holds only while kCheckPaces has two entries.
    EXPECT_EQ(replays[i].level, levels[i / 2]);
    EXPECT_EQ(replays[i].pace, tools::kCheckPaces[i % 2]);
    EXPECT_EQ(replays[i].verdict, "won");
    EXPECT_GT(replays[i].frames, 0);
    EXPECT_EQ(replays[i].platesLeft, 0);
  }
  EXPECT_TRUE(tools::AllWon(replays));
}

TEST_F(GameReplayTest, ASolutionMissingItsLastMoveDoesNotWin) {
  // A copy of the shipped lists, as the generator plays its candidates, with one solution cut short.
  fs::copy(kShippedLevels, scratch / "levels", fs::copy_options::recursive);
  const fs::path level = scratch / "levels" / "normal" / "002.json";
  nlohmann::json doc = nlohmann::json::parse(std::ifstream(level));
  // The solution must have at least one move, as the index of the last one is its size minus one.
  doc["solution"].erase(doc["solution"].size() - 1);
  std::ofstream(level) << doc.dump();
  const std::vector<tools::InGameReplay> replays = tools::ReplayInGame(kGame, {level.string()}, {0});
  ASSERT_EQ(replays.size(), 1u);
  // Any verdict but a win will do, since the test does not fix how the game words a solution that
  // runs out; the plates left over show that the board was not cleared.
  EXPECT_NE(replays[0].verdict, "won");
  EXPECT_GT(replays[0].platesLeft, 0);
  EXPECT_FALSE(tools::AllWon(replays));
}

TEST_F(GameReplayTest, AGameThatIsMissingOrMisbehavesIsAnError) {
  const std::string level = (kShippedLevels / "normal" / "002.json").string();
  struct Case {
    fs::path game;
    const char* message;
  };
  // Each script breaks one expectation. `$$` is the shell's own process id, so "killed" ends by a
  // signal instead of an exit status. The two echo scripts exit with echo's status 0: one claims a
  // win for a level nobody asked about, the other reports a loss for the right level while its
  // status says success.
  const Case cases[] = {
      {scratch / "no_such_game", "no game program at"},
      {FakeGame("silent", "exit 1"), "ended with status 1 after 0 of 1 replays"},
      {FakeGame("killed", "kill -9 $$"), "was killed by signal 9"},
      {FakeGame("usage", "exit 2"), "ended with status 2"},
      {FakeGame("other_level", "echo 'replay pace 0 won frames 5 retries 0 plates_left 0 level other.json'"),
       "answered for other.json"},
      {FakeGame("boasts", "echo 'replay pace 0 lost frames 5 retries 0 plates_left 2 level " + level + "'"),
       "ended with status 0, which its replays contradict"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game.filename().string());
    try {
      // One level at one pace makes one replay, which is where "0 of 1 replays" comes from for a
      // script that prints nothing.
      tools::ReplayInGame(c.game, {level}, {0});
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      // Only a part of the message is matched, leaving the rest of its wording free.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(GameReplayTest, LevelsAddedAsTheyComeAreSharedOutAndComeBackInOrder) {
  // A stand-in game that wins every level it is given and notes each batch it got.
  const fs::path game = FakeGame("wins", "log=\"$(dirname \"$0\")/batches\"; paces=; levels=\n"
                                         "while [ $# -gt 0 ]; do case \"$1\" in --pace) paces=\"$paces $2\"; shift;;\n"
                                         "  --level) levels=\"$levels $2\"; shift;; esac; shift; done\n"
                                         "n=0; for l in $levels; do n=$((n+1)); for p in $paces; do\n"
                                         "  echo \"replay pace $p won frames 1 retries 0 plates_left 0 level $l\"; done; done\n"
                                         "echo $n >> \"$log\"");
  std::vector<std::string> levels;
  for (int i = 0; i < 150; ++i) levels.push_back((scratch / "normal" / puzzle::LevelFileName(i)).string());
  tools::GameReplays replays(game, {0, 30}, 3);
  for (const std::string& level : levels) replays.Add(level);
  // Finish has to come before the log is read, because the results of all 150 levels, and with
  // them the batch counts, are complete only then.
  const std::vector<tools::InGameReplay> got = replays.Finish();
  ASSERT_EQ(got.size(), 2 * levels.size());
  for (size_t i = 0; i < got.size(); ++i) {
    // Two paces per level give 300 results; number 5, for example, is levels[2] at pace 30.
    EXPECT_EQ(got[i].level, levels[i / 2]) << i;
    EXPECT_EQ(got[i].pace, i % 2 ? 30 : 0) << i;
  }
  std::ifstream log(scratch / "batches");
  int batches = 0, total = 0;
  // The count goes up only after a successful read, so the failed read at the end of the log adds
  // no batch.
  for (int n; log >> n; ++batches) {
    total += n;
    EXPECT_LE(n, 64) << "a batch too large to share out";
  }
  EXPECT_EQ(total, 150);
  // With at most 64 levels a batch, 150 levels need at least three, such as 64, 64 and 22.
  EXPECT_GE(batches, 3) << "one game did all the work";
}

TEST(GameBesideThisProgram, IsTheGameInThisProgramsFolder) {
  const fs::path game = tools::GameBesideThisProgram();
  EXPECT_EQ(game.filename(), "boltfall");
  // Compares the folders on disk rather than their spelling, so a relative path or a link to the
  // same folder also passes.
  EXPECT_TRUE(fs::equivalent(game.parent_path(), kGame.parent_path()));
}

}  // namespace
