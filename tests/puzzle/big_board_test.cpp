// The largest board the format takes (64 holes, 24 plates, 42 screws, 66 links, three free holes,
// two keys, plates in two layers) loads, fits the rules model, solves and wins in the real game.
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "puzzle/level_geometry.h"
#include "puzzle/rules_model.h"
#include "puzzle/solver.h"
#include "runtime/io/json_read.h"
#include "scenes/game_scene_run.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {
namespace {

std::string BigBoardText() {
  std::ifstream in(SourceDir() + "/tests/puzzle/fixtures/big_board.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class BigBoardTest : public BoardFixture {};

TEST_F(BigBoardTest, LoadsAndFitsTheRulesModel) {
  const puzzle::LevelData level = puzzle::ParseLevel(BigBoardText(), "big_board.json");
  EXPECT_NO_THROW(puzzle::CheckLevelGeometry(level));
  EXPECT_EQ(int(level.holes.size()), puzzle::kMaxHoles);
  EXPECT_EQ(int(level.plates.size()), puzzle::kMaxPlates);
  EXPECT_EQ(level.keys.size(), 2u);
  const std::vector<puzzle::Link> links = puzzle::LevelLinks(level);
  EXPECT_GT(links.size(), 64u) << "links past one 64-bit word";
  const puzzle::RulesModel model(level);
  const puzzle::State start = model.Initial();
  EXPECT_EQ(std::popcount(start.screws), 42);
  // The links in the second word of the mask hold too.
  EXPECT_EQ(start.held.Count(), int(links.size()));
  EXPECT_TRUE(start.held.Test(int(links.size()) - 1));
  EXPECT_EQ(model.PlatesLeft(start), 24);
  EXPECT_EQ(std::popcount(model.EnterableHoles(start)), 3) << "the three free holes";
  // Lifting the last hole's screw lets go of the links made there, the last plate's among them.
  puzzle::State moved = model.Apply(start, {63, 1});
  EXPECT_FALSE(moved.held.Test(int(links.size()) - 1));
  EXPECT_TRUE(model.CanEnter(moved, 63));
  EXPECT_FALSE(model.CanEnter(moved, 1));
}

TEST_F(BigBoardTest, SolvesWithAProvenBoundAndTheRecordedSolutionWinsInTheGame) {
  const std::string text = BigBoardText();
  const puzzle::LevelData level = puzzle::ParseLevel(text, "big_board.json");
  const puzzle::RulesModel model(level);
  puzzle::SolveLimits limits;
  limits.maxStates = 200'000;
  limits.beamWidth = 64;
  const puzzle::SolveResult r = puzzle::Solve(model, limits);
  ASSERT_EQ(r.status, puzzle::SolveStatus::Solved);
  EXPECT_EQ(model.CheckSolution(r.moves), "");
  // Every screw holds a plate, so no solution is shorter than the screw count: the one found meets it.
  EXPECT_EQ(r.lowerBound, 42);
  EXPECT_TRUE(r.shortest);
  EXPECT_EQ(r.moves.size(), 42u);
  ASSERT_EQ(level.solution.size(), 42u);
  EXPECT_EQ(model.CheckSolution(level.solution), "");

  Open({text});
  LevelRunOptions run;
  run.solution = &level.solution;
  run.settleFrames = 0;
  const LevelRunResult result = RunLevel(engine, run);
  EXPECT_EQ(result.outcome, LevelOutcome::Won) << "after " << result.frames << " frames, " << manager().ironLeft
                                               << " plates left";
}

TEST_F(BigBoardTest, TheLoaderRefusesOneHoleOrPlateMoreByName) {
  struct Case {
    const char* list;
    const char* error;
  };
  for (const Case& c : {Case{"holes", "big_board.json.holes: a board has 2 to 64 holes, found 65"},
                        Case{"plates", "big_board.json.plates: a level has 1 to 24 plates, found 25"}}) {
    nlohmann::json doc = nlohmann::json::parse(BigBoardText());
    doc[c.list].push_back(doc[c.list].back());
    try {
      puzzle::ParseLevel(doc.dump(), "big_board.json");
      ADD_FAILURE() << c.list << ": no error";
    } catch (const rt::DataError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

}  // namespace
}  // namespace boltfall::test
