// The depth measures against plain searches: parking, losing moves along the solution, silent
// dead states and random-play losses.
#include "tools/lib/difficulty.h"
#include "tools/lib/solver.h"

#include <gtest/gtest.h>

#include <map>
#include <unordered_map>

namespace {

// Absolute path from the build's definition, so the working directory does not matter.
const std::string kLevels = std::string(BOLTFALL_SOURCE_DIR) + "/data/levels/";

// Holes of the screws that moved a second time, following each screw from hole to hole.
int ScrewsMovedTwice(const puzzle::LevelData& level, const std::vector<tools::Move>& moves) {
  // A screw is known by the hole it starts in. Moves 0 to 3 and 3 to 5 are two moves of screw 0
  // and give 1; moves 0 to 3 and 1 to 0 are one move each of two screws and give 0.
  std::map<int, int> screwAt;  // hole -> screw
  for (size_t h = 0; h < level.holes.size(); ++h)
    if (level.holes[h].hasScrew) screwAt[int(h)] = int(h);
  std::map<int, int> movesOf;
  for (const tools::Move& m : moves) {
    // at() throws if a move leaves from a hole that holds no screw, so a broken move list fails
    // here instead of being miscounted.
    int screw = screwAt.at(m.from);
    screwAt.erase(m.from);
    screwAt[m.to] = screw;
    ++movesOf[screw];
  }
  int twice = 0;
  for (auto [screw, n] : movesOf) twice += n > 1;
  return twice;
}

class DepthOfLevel : public testing::TestWithParam<const char*> {};

TEST_P(DepthOfLevel, ParkingVerdictMatchesTheSearchWithoutParking) {
  puzzle::LevelData level = puzzle::LoadLevelFile(kLevels + GetParam());
  tools::RulesModel model(level);
  tools::SolveResult shortest = tools::Solve(model);
  ASSERT_EQ(shortest.status, tools::SolveStatus::Solved);
  tools::SolveLimits straightLimits;
  straightLimits.noParking = true;
  // Two moves of slack over the shortest solution: a straight solution longer than that is
  // reported as NoSolutionWithinDepth.
  straightLimits.maxDepth = int(shortest.moves.size()) + 2;
  tools::SolveResult straight = tools::Solve(model, straightLimits);
  tools::DifficultyLimits limits;
  limits.playouts = 50;
  limits.maxStates = 50'000;
  limits.deadSamples = 20;
  tools::Difficulty d = tools::MeasureDifficulty(model, limits);
  if (straight.status == tools::SolveStatus::Solved) {
    EXPECT_EQ(ScrewsMovedTwice(level, straight.moves), 0);
    EXPECT_EQ(model.CheckSolution(straight.moves), "");
    EXPECT_GE(straight.moves.size(), shortest.moves.size());
    // Parking counts as needed when going without it costs moves: 6 shortest against 7 straight
    // gives 1, 6 against 6 gives 0.
    EXPECT_EQ(d.parkingNeeded, int(straight.moves.size() > shortest.moves.size()));
  } else {
    EXPECT_EQ(straight.status, tools::SolveStatus::NoSolutionWithinDepth);
    EXPECT_EQ(d.parkingNeeded, 1);
  }
  // If no screw moved twice in the shortest solution, that solution would itself be straight and
  // parking would not be needed.
  if (d.parkingNeeded == 1) EXPECT_GT(ScrewsMovedTwice(level, shortest.moves), 0);
}

TEST_P(DepthOfLevel, LosingMovesAreTheSolutionStepsAlternativesThatCannotWin) {
  puzzle::LevelData level = puzzle::LoadLevelFile(kLevels + GetParam());
  tools::RulesModel model(level);
  tools::DifficultyLimits limits;
  limits.playouts = 50;
  limits.maxStates = 50'000;
  limits.deadSamples = 20;
  tools::Difficulty d = tools::MeasureDifficulty(model, limits);
  tools::SolveResult shortest = tools::Solve(model);
  int losing = 0;
  tools::State s = model.Initial();
  std::vector<tools::Move> moves;
  // s is the board before the step. Every legal move from it is tried, the solution's own
  // included, and only then does s advance along the solution.
  for (const tools::Move& step : shortest.moves) {
    model.LegalMoves(s, moves);
    for (const tools::Move& m : moves) {
      tools::MoveEffects fx;
      tools::State n = model.Apply(s, m, &fx);
      // The model does not settle the result of such a move, so it is not counted as losing.
      if (fx.ambiguous) continue;
      tools::SolveLimits any;
      any.requireRescue = false;
      // Only a proven Unsolvable adds one; a search that ends with another status does not.
      losing += tools::SolveFrom(model, n, any).status == tools::SolveStatus::Unsolvable;
    }
    s = model.Apply(s, step);
  }
  EXPECT_EQ(d.losingMoves, losing);
  // Getting stuck is one way of losing, so its share cannot be the larger one.
  EXPECT_GE(d.randomLossShare, d.randomStuckShare);
  EXPECT_LE(d.randomLossShare, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DepthOfLevel,
                         testing::Values("normal/001.json", "normal/005.json", "normal/010.json", "normal/013.json",
                                         "hard/058.json"),
                         [](const auto& info) {
                           // Test names may not contain slashes or dots, so "normal/001.json"
                           // becomes "normal_001".
                           std::string name = info.param;
                           return name.substr(0, name.find('/')) + "_" + name.substr(name.find('/') + 1, 3);
                         });

TEST(DepthMeasures, SilentDeadStatesAreDeadStatesTheDefeatTestMisses) {
  // Dropping the top plate away from the key shuts the lock for good while holes stay free.
  puzzle::LevelData level = puzzle::LoadLevelFile(kLevels + "normal/005.json");
  tools::RulesModel model(level);
  tools::Difficulty d = tools::MeasureDifficulty(model);
  // The counts below come from a walk of every reachable state, so they match only if the measure
  // explored them all too.
  ASSERT_TRUE(d.complete);
  size_t silent = 0, dead = 0;
  std::vector<tools::State> frontier{model.Initial()};
  // States are marked when they are pushed, not when popped, so each is judged once however many
  // move orders lead to it.
  std::unordered_map<tools::State, char, tools::StateHash> seen{{model.Initial(), 1}};
  std::vector<tools::Move> moves;
  while (!frontier.empty()) {
    tools::State s = frontier.back();
    frontier.pop_back();
    tools::SolveLimits any;
    any.requireRescue = false;
    if (tools::SolveFrom(model, s, any).status == tools::SolveStatus::Unsolvable) {
      ++dead;
      silent += !model.DefeatTest(s);
    }
    // A won board is in seen, and so in the share's denominator, but play ends there and its moves
    // are not followed.
    if (model.Won(s)) continue;
    model.LegalMoves(s, moves);
    for (const tools::Move& m : moves) {
      tools::MoveEffects fx;
      tools::State n = model.Apply(s, m, &fx);
      // The ambiguity check comes first, so an unsettled outcome never enters seen and cannot
      // enlarge the denominator.
      if (!fx.ambiguous && seen.emplace(n, 1).second) frontier.push_back(n);
    }
  }
  EXPECT_EQ(d.silentDeadStates, silent);
  EXPECT_GT(silent, 0u);
  // With 3 dead states among 12 seen the share is 0.25.
  EXPECT_DOUBLE_EQ(d.deadEndShare, double(dead) / double(seen.size()));
}

TEST(DepthMeasures, LosingPlayoutEndsWithNoMoveLeftBeforeAWin) {
  puzzle::LevelData level = puzzle::LoadLevelFile(kLevels + "hard/010.json");
  tools::RulesModel model(level);
  std::vector<tools::Move> lost = tools::LosingPlayout(model, 3);
  ASSERT_FALSE(lost.empty());
  tools::State s = model.Initial();
  for (const tools::Move& m : lost) {
    // Legality is asserted before each Apply, so the final board is one that real play can reach.
    ASSERT_TRUE(model.IsLegal(s, m));
    s = model.Apply(s, m);
  }
  EXPECT_FALSE(model.Won(s));
  EXPECT_TRUE(model.DefeatTest(s));
}

}  // namespace
