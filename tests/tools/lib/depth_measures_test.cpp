// The depth measures against plain searches: parking, losing moves along the solution, silent
// dead states and random-play losses.
#include "tools/lib/difficulty.h"
#include "puzzle/board_verdict.h"
#include "puzzle/solver.h"

#include <gtest/gtest.h>

#include "tests/tools/lib/screw_moves.h"

#include <filesystem>
#include <unordered_map>

namespace {

const std::string kSource = std::string(BOLTFALL_SOURCE_DIR) + "/";
// normal/005's board with its key where a fall of the top plate misses it.
constexpr const char* kKeyAside = "tests/puzzle/fixtures/key_aside.json";

class DepthOfLevel : public testing::TestWithParam<const char*> {};

TEST_P(DepthOfLevel, ParkingVerdictMatchesTheSearchWithoutParking) {
  puzzle::LevelData level = puzzle::LoadLevelFile(kSource + GetParam());
  puzzle::RulesModel model(level);
  puzzle::SolveResult shortest = puzzle::Solve(model);
  ASSERT_EQ(shortest.status, puzzle::SolveStatus::Solved);
  puzzle::SolveLimits straightLimits;
  straightLimits.noParking = true;
  straightLimits.maxDepth = int(shortest.moves.size()) + 2;
  puzzle::SolveResult straight = puzzle::Solve(model, straightLimits);
  tools::DifficultyLimits limits;
  limits.playouts = 50;
  limits.maxStates = 50'000;
  limits.deadSamples = 20;
  tools::Difficulty d = tools::MeasureDifficulty(model, limits);
  if (straight.status == puzzle::SolveStatus::Solved) {
    EXPECT_EQ(ScrewsMovedTwice(level, straight.moves), 0);
    EXPECT_EQ(model.CheckSolution(straight.moves), "");
    EXPECT_GE(straight.moves.size(), shortest.moves.size());
    EXPECT_EQ(d.parkingNeeded, int(straight.moves.size() > shortest.moves.size()));
  } else {
    // None within the bound, or none at all: a board built around the parking motif has no
    // straight solution of any length.
    EXPECT_TRUE(straight.status == puzzle::SolveStatus::NoSolutionWithinDepth ||
                straight.status == puzzle::SolveStatus::Unsolvable)
        << puzzle::SolveStatusName(straight.status);
    EXPECT_EQ(d.parkingNeeded, 1);
  }
  if (d.parkingNeeded == 1) {
    EXPECT_GT(ScrewsMovedTwice(level, shortest.moves), 0);
  }
}

TEST_P(DepthOfLevel, LosingMovesAreTheSolutionStepsAlternativesThatCannotWin) {
  puzzle::LevelData level = puzzle::LoadLevelFile(kSource + GetParam());
  puzzle::RulesModel model(level);
  tools::DifficultyLimits limits;
  limits.playouts = 50;
  limits.maxStates = 50'000;
  limits.deadSamples = 20;
  tools::Difficulty d = tools::MeasureDifficulty(model, limits);
  puzzle::SolveResult shortest = puzzle::Solve(model);
  int losing = 0;
  puzzle::State s = model.Initial();
  std::vector<puzzle::Move> moves;
  for (const puzzle::Move& step : shortest.moves) {
    model.LegalMoves(s, moves);
    for (const puzzle::Move& m : moves) {
      puzzle::MoveEffects fx;
      puzzle::State n = model.Apply(s, m, &fx);
      if (fx.ambiguous) continue;
      puzzle::SolveLimits any;
      any.requireRescue = false;
      losing += puzzle::SolveFrom(model, n, any).status == puzzle::SolveStatus::Unsolvable;
    }
    s = model.Apply(s, step);
  }
  EXPECT_EQ(d.losingMoves, losing);
  EXPECT_GE(d.randomLossShare, d.randomStuckShare);
  EXPECT_LE(d.randomLossShare, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, DepthOfLevel,
                         testing::Values("data/levels/normal/001.json", "data/levels/normal/005.json",
                                         "data/levels/normal/010.json", "data/levels/normal/013.json",
                                         "data/levels/normal/038.json", kKeyAside),
                         [](const auto& info) {
                           const std::filesystem::path path = info.param;
                           return path.parent_path().filename().string() + "_" + path.stem().string();
                         });

struct SilentCase {
  const char* name;
  const char* level;
  size_t proofStates;
  bool someSilent;
};

class SilentDeadStates : public testing::TestWithParam<SilentCase> {};

// Silent: dead, the defeat test false, and the outlook's own search not proving the board lost
// within the budget; counted against that search run on every dead state.
TEST_P(SilentDeadStates, AreTheDeadStatesNeitherTheDefeatTestNorTheOutlookCatches) {
  puzzle::LevelData level = puzzle::LoadLevelFile(kSource + GetParam().level);
  puzzle::RulesModel model(level);
  tools::DifficultyLimits limits;
  limits.proofStates = GetParam().proofStates;
  limits.playouts = 50;
  tools::Difficulty d = tools::MeasureDifficulty(model, limits);
  ASSERT_TRUE(d.complete);
  size_t silent = 0, missed = 0, dead = 0, fragileWins = 0;
  std::vector<puzzle::State> frontier{model.Initial()};
  std::unordered_map<puzzle::State, char, puzzle::StateHash> seen{{model.Initial(), 1}};
  std::vector<puzzle::Move> moves;
  puzzle::SolveLimits proof;
  proof.maxStates = GetParam().proofStates;
  while (!frontier.empty()) {
    puzzle::State s = frontier.back();
    frontier.pop_back();
    puzzle::SolveLimits any;
    any.requireRescue = false;
    if (puzzle::SolveFrom(model, s, any).status == puzzle::SolveStatus::Unsolvable) {
      ++dead;
      if (!model.DefeatTest(s)) {
        ++missed;
        const puzzle::BoardVerdict verdict = puzzle::JudgeBoard(model, s, proof);
        silent += !verdict.lost;
        fragileWins += verdict.winnable;
      }
    }
    if (model.Won(s)) continue;
    model.LegalMoves(s, moves);
    for (const puzzle::Move& m : moves) {
      puzzle::MoveEffects fx;
      puzzle::State n = model.Apply(s, m, &fx);
      if (!fx.ambiguous && seen.emplace(n, 1).second) frontier.push_back(n);
    }
  }
  EXPECT_GT(missed, 0u) << "the defeat test catches every dead state here";
  EXPECT_EQ(d.silentDeadStates, silent);
  EXPECT_EQ(d.silentFragileWins, fragileWins);
  EXPECT_EQ(silent > 0, GetParam().someSilent);
  EXPECT_DOUBLE_EQ(d.deadEndShare, double(dead) / double(seen.size()));
}

// normal/005's board with its key aside: dropping the top plate away from the key shuts the lock
// for good while holes stay free; the outlook proves those boards lost, unless its budget is too
// small. normal/027's board before its re-hold's hole moved: dead boards a fragile move might still
// win (physics deciding the player's way) stay silent.
INSTANTIATE_TEST_SUITE_P(
    Levels, SilentDeadStates,
    testing::Values(SilentCase{"KeyMissedProvenLost", kKeyAside, puzzle::kOutlookStates, false},
                    SilentCase{"KeyMissedOverATinyBudget", kKeyAside, 2, true},
                    SilentCase{"WinOnlyByAFragileMove", "tests/tools/lib/fixtures/silent_rehold.json", puzzle::kOutlookStates, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Past the explored states the sampled dead states are judged by the same search.
TEST(DepthMeasures, SampledSilentDeadStatesAreThoseTheOutlookCannotProveLost) {
  puzzle::LevelData level = puzzle::LoadLevelFile(kSource + kKeyAside);
  puzzle::RulesModel model(level);
  tools::DifficultyLimits limits;
  limits.maxStates = 10;
  limits.playouts = 10;
  tools::Difficulty proven = tools::MeasureDifficulty(model, limits);
  limits.proofStates = 2;
  tools::Difficulty tiny = tools::MeasureDifficulty(model, limits);
  ASSERT_FALSE(proven.complete);
  ASSERT_GT(proven.deadSamples, 0u);
  EXPECT_EQ(proven.silentDeadStates, 0u);
  EXPECT_GT(tiny.silentDeadStates, 0u);
  EXPECT_EQ(tiny.silentFragileWins, 0u) << "a dead board of this level has no win, fragile or not";
  EXPECT_EQ(tiny.deadSamples, proven.deadSamples);
}

TEST(DepthMeasures, LosingPlayoutEndsWithNoMoveLeftBeforeAWin) {
  puzzle::LevelData level = puzzle::LoadLevelFile(kSource + "data/levels/hard/010.json");
  puzzle::RulesModel model(level);
  std::vector<puzzle::Move> lost = tools::LosingPlayout(model, 3);
  ASSERT_FALSE(lost.empty());
  puzzle::State s = model.Initial();
  for (const puzzle::Move& m : lost) {
    ASSERT_TRUE(model.IsLegal(s, m));
    s = model.Apply(s, m);
  }
  EXPECT_FALSE(model.Won(s));
  EXPECT_TRUE(model.DefeatTest(s));
}

}  // namespace
