/*
 * Checks the puzzle solver against plain searches written here, then checks the difficulty measure
 * and the level generator. Shipped level files, JSON written in a test or generated levels become
 * a RulesModel, and the solver and the reference searches both walk that same model. A mistake in
 * the rules would therefore mislead both sides alike: what is compared is the search, not the
 * rules. Move lists that come back are replayed through CheckSolution, whose empty string means
 * that the list wins.
 */
#include "puzzle/solver.h"

#include "tools/lib/difficulty.h"
#include "tools/lib/generator.h"
#include "tools/lib/level_writer.h"

#include <gtest/gtest.h>

#include <deque>
#include <unordered_map>

namespace {

// Ends in a slash because the tests append list folder and file name directly.
const std::string kLevels = std::string(BOLTFALL_SOURCE_DIR) + "/data/levels/";

// Plain breadth-first search, the reference for the shortest solution.
int ShortestByBreadthFirst(const puzzle::RulesModel& model) {
  // Also serves as the visited set: emplace fails for a board already seen, so the first depth
  // stays. The queue is first in, first out, so that first depth is the smallest.
  std::unordered_map<puzzle::State, int, puzzle::StateHash> depth{{model.Initial(), 0}};
  std::deque<puzzle::State> queue{model.Initial()};
  std::vector<puzzle::Move> moves;
  while (!queue.empty()) {
    puzzle::State s = queue.front();
    queue.pop_front();
    // Tested when a board is taken out rather than when it is found; boards come out in order of
    // depth, so the first won one gives the shortest length, and a board already won at the start
    // gives 0.
    if (model.Won(s)) return depth[s];
    model.LegalMoves(s, moves);
    for (const puzzle::Move& m : moves) {
      puzzle::MoveEffects fx;
      puzzle::State n = model.Apply(s, m, &fx);
      // Moves whose outcome Apply marks as ambiguous are never followed, so the reference length
      // counts only solutions without them.
      if (fx.ambiguous) continue;
      if (depth.emplace(n, depth[s] + 1).second) queue.push_back(n);
    }
  }
  return -1;
}

// Plain breadth-first search over boards and the holes whose screw has moved, never moving a
// screw twice: the reference for the shortest solution without a parking move (-1: none).
int StraightShortestByBreadthFirst(const puzzle::RulesModel& model) {
  using Node = std::pair<puzzle::State, puzzle::HoleMask>;
  // Only spreads the nodes over buckets. The map still compares board and mask in full, so two
  // nodes with the same hash cost time but are not mixed up.
  struct NodeHash {
    size_t operator()(const Node& n) const { return puzzle::StateHash{}(n.first) ^ (n.second * 0x9E3779B97F4A7C15ull); }
  };
  std::unordered_map<Node, int, NodeHash> depth{{{model.Initial(), 0}, 0}};
  std::deque<Node> queue{{model.Initial(), 0}};
  std::vector<puzzle::Move> moves;
  while (!queue.empty()) {
    // Copied, not bound by reference, because pop_front destroys the front element while both
    // values are still needed below.
    const auto [s, moved] = queue.front();
    queue.pop_front();
    const int d = depth[{s, moved}];
    if (model.Won(s)) return d;
    model.LegalMoves(s, moves);
    for (const puzzle::Move& m : moves) {
      // The mask marks holes by the screw now in them, so a set bit at the source means this screw
      // has had its one move.
      if (moved & puzzle::HoleBit(m.from)) continue;
      puzzle::MoveEffects fx;
      puzzle::State n = model.Apply(s, m, &fx);
      if (fx.ambiguous) continue;
      // The mask belongs to the node because the same board allows different moves depending on
      // which screws are used up. Example: from an empty mask, the move 0 to 2 sets the bit of
      // hole 2. A later move 2 to 3 is then skipped, while hole 0 stays unmarked until a moved
      // screw lands there.
      Node next{n, (moved & ~puzzle::HoleBit(m.from)) | puzzle::HoleBit(m.to)};
      if (depth.emplace(next, d + 1).second) queue.push_back(next);
    }
  }
  return -1;
}

// The search without a parking move, which leaves out moves that pin a plate for good, finds the
// same shortest straight solution as the plain search, or none when there is none: shipped levels
// with and without one, two of them built around the parking motif.
class StraightSolution : public testing::TestWithParam<const char*> {};

TEST_P(StraightSolution, MatchesThePlainSearch) {
  const puzzle::LevelData level = puzzle::LoadLevelFile(kLevels + GetParam());
  const puzzle::RulesModel model(level);
  const int reference = StraightShortestByBreadthFirst(model);
  puzzle::SolveLimits limits;
  limits.noParking = true;
  const puzzle::SolveResult r = puzzle::Solve(model, limits);
  // Without a straight solution the solver may stop with any status but Solved; the test does not
  // ask which one.
  if (reference < 0) {
    EXPECT_NE(r.status, puzzle::SolveStatus::Solved) << r.moves.size() << " moves";
  } else {
    ASSERT_EQ(r.status, puzzle::SolveStatus::Solved) << puzzle::SolveStatusName(r.status);
    EXPECT_EQ(int(r.moves.size()), reference);
    EXPECT_EQ(model.CheckSolution(r.moves), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, StraightSolution,
                         testing::Values("normal/003.json", "normal/005.json", "normal/010.json", "normal/013.json",
                                         "normal/027.json", "normal/038.json"),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // "normal/003.json" becomes "normal_003". The cut after the slash takes
                           // exactly three characters and relies on three-digit file names.
                           std::string name = info.param;
                           return name.substr(0, name.find('/')) + "_" + name.substr(name.find('/') + 1, 3);
                         });

class HandMadeLevel : public testing::TestWithParam<int> {};

TEST_P(HandMadeLevel, SolverFindsTheShortestSolution) {
  puzzle::LevelData level = puzzle::LoadLevelFile(kLevels + "normal/" + puzzle::LevelFileName(GetParam()));
  puzzle::RulesModel model(level);
  puzzle::SolveResult r = puzzle::Solve(model);
  ASSERT_EQ(r.status, puzzle::SolveStatus::Solved);
  EXPECT_EQ(int(r.moves.size()), ShortestByBreadthFirst(model));
  EXPECT_EQ(model.CheckSolution(r.moves), "");
}

// The end of Range is excluded, so this runs indices 0 to 9.
INSTANTIATE_TEST_SUITE_P(First10, HandMadeLevel, testing::Range(0, 10));

TEST(Solver, TieBreakFindsAnotherShortestSolutionTheSameWayEachTime) {
  for (const char* file : {"normal/010.json", "normal/030.json", "hard/020.json", "challenge/003.json"}) {
    puzzle::LevelData level = puzzle::LoadLevelFile(kLevels + file);
    puzzle::RulesModel model(level);
    const size_t shortest = puzzle::Solve(model).moves.size();
    std::vector<std::vector<puzzle::Move>> found;
    for (uint64_t seed : {1, 2, 3}) {
      puzzle::SolveLimits limits;
      limits.tieBreak = seed;
      puzzle::SolveResult r = puzzle::Solve(model, limits);
      ASSERT_EQ(r.status, puzzle::SolveStatus::Solved) << file;
      EXPECT_EQ(r.moves.size(), shortest) << file;
      EXPECT_EQ(model.CheckSolution(r.moves), "") << file;
      // Solving again with the same limits must repeat the moves exactly, not just their number.
      EXPECT_EQ(puzzle::Solve(model, limits).moves, r.moves) << file << " seed " << seed;
      found.push_back(r.moves);
    }
    // Fails only if all three lists are equal; two seeds may well agree.
    EXPECT_TRUE(found[0] != found[1] || found[1] != found[2]) << file << ": every seed found the same solution";
  }
}

TEST(Solver, ProvesThereIsNoSolutionWithinTheBound) {
  puzzle::LevelData level = puzzle::LoadLevelFile(kLevels + "normal/003.json");
  puzzle::RulesModel model(level);
  int shortest = int(puzzle::Solve(model).moves.size());
  puzzle::SolveLimits limits;
  // The depth limit is inclusive: one move below the shortest length finds nothing, and exactly
  // the shortest length succeeds.
  limits.maxDepth = shortest - 1;
  puzzle::SolveResult r = puzzle::Solve(model, limits);
  EXPECT_EQ(r.status, puzzle::SolveStatus::NoSolutionWithinDepth);
  EXPECT_TRUE(r.moves.empty());
  limits.maxDepth = shortest;
  EXPECT_EQ(puzzle::Solve(model, limits).status, puzzle::SolveStatus::Solved);
}

TEST(Solver, OutOfStatesItProvesABoundAndTheBeamFindsASolutionClaimedShortestOnlyWhenItIs) {
  for (const char* file : {"normal/030.json", "normal/061.json", "hard/058.json", "challenge/003.json", "superhard/004.json"}) {
    puzzle::LevelData level = puzzle::LoadLevelFile(kLevels + file);
    puzzle::RulesModel model(level);
    const puzzle::SolveResult full = puzzle::Solve(model);
    ASSERT_EQ(full.status, puzzle::SolveStatus::Solved) << file;
    EXPECT_TRUE(full.shortest) << file;
    EXPECT_EQ(full.lowerBound, int(full.moves.size())) << file;
    puzzle::SolveLimits tight;
    // Too few states for the exact search on these levels, so it has to give up. The bound it
    // returns must still hold: no higher than the true shortest length, and no lower than the
    // count of holding holes at the start.
    tight.maxStates = 40;
    const puzzle::SolveResult cut = puzzle::Solve(model, tight);
    EXPECT_EQ(cut.status, puzzle::SolveStatus::StateLimit) << file;
    EXPECT_LE(cut.lowerBound, int(full.moves.size())) << file << ": a bound above the shortest solution";
    EXPECT_GE(cut.lowerBound, model.HoldingHoles(model.Initial())) << file;
    // Room for the beam's boards (8 a move), not for the exact search.
    tight.beamWidth = 8;
    tight.maxStates = 400;
    const puzzle::SolveResult some = puzzle::Solve(model, tight);
    ASSERT_EQ(some.status, puzzle::SolveStatus::Solved) << file;
    EXPECT_EQ(model.CheckSolution(some.moves), "") << file;
    EXPECT_GE(some.moves.size(), full.moves.size()) << file;
    EXPECT_LE(some.lowerBound, int(full.moves.size())) << file;
    // The claim is tested one way only: a beam solution that happens to be shortest may leave the
    // flag unset, but a set flag must be true.
    if (some.shortest) {
      EXPECT_EQ(some.moves.size(), full.moves.size()) << file << ": claimed shortest";
    }
  }
}

// The plate spans x -1.6 to 1.6 and y -1.2 to 1.0, so it covers both empty holes at y -0.8, while
// its own holes lie at y 0.5 (-0.1 + 0.6). No screw can enter anywhere, so the board is already
// defeated at the start.
TEST(Solver, ProvesABoardWithoutAWayOutUnsolvable) {
  // The bar's screws can only swap places with the one free hole, which the hanging bar then covers.
  puzzle::LevelData level = puzzle::ParseLevel(R"({
    "board": {"width": 5.4, "height": 7.2, "cornerRadius": 0.4},
    "holes": [{"x": -1.2, "y": 0.5, "screw": true}, {"x": 1.2, "y": 0.5, "screw": true},
              {"x": 1.2, "y": -0.8}, {"x": -1.2, "y": -0.8}],
    "plates": [{"shape": {"type": "roundedRect", "width": 3.2, "height": 2.2, "cornerRadius": 0.2}, "x": 0, "y": -0.1,
                "layer": 0, "color": "#E85D5D", "holes": [[-1.2, 0.6], [1.2, 0.6]]}],
    "numberIron": 1, "countingTrigger": {"x": 0, "y": -10, "width": 30, "height": 1}})",
                                               "stuck.json");
  puzzle::RulesModel model(level);
  EXPECT_TRUE(model.DefeatTest(model.Initial()));
  EXPECT_EQ(puzzle::Solve(model).status, puzzle::SolveStatus::Unsolvable);
  // With no legal move the start is the only reachable board, and it is dead: both shares come out
  // as exactly 1, and -1 stands for no solution.
  tools::Difficulty d = tools::MeasureDifficulty(model);
  EXPECT_EQ(d.solutionMoves, -1);
  EXPECT_DOUBLE_EQ(d.deadEndShare, 1.0);
  EXPECT_DOUBLE_EQ(d.randomStuckShare, 1.0);
}

// Apart from the two moves of the first level, the figures are only compared with each other, so
// the test survives a new weighting of the score as long as the order holds.
TEST(Difficulty, LongerAndTrickierLevelsScoreHigher) {
  auto measure = [](const std::string& file) {
    puzzle::LevelData level = puzzle::LoadLevelFile(kLevels + file);
    return tools::MeasureDifficulty(puzzle::RulesModel(level));
  };
  tools::Difficulty first = measure("normal/001.json"), later = measure("normal/010.json");
  EXPECT_EQ(first.solutionMoves, 2);
  EXPECT_TRUE(first.complete);
  EXPECT_GT(later.solutionMoves, first.solutionMoves);
  EXPECT_GT(later.score, first.score);
  EXPECT_GT(later.branching, first.branching);
}

TEST(Generator, SameSeedSameLevelOtherSeedOtherLevel) {
  tools::GeneratorOptions o;
  o.seed = 77;
  o.attempts = 3;
  auto a = tools::GenerateLevel(o), b = tools::GenerateLevel(o);
  o.seed = 78;
  auto c = tools::GenerateLevel(o);
  // Stops the test before a missing result is dereferenced below.
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(tools::LevelToJson(a->level), tools::LevelToJson(b->level));
  EXPECT_NE(tools::LevelToJson(a->level), tools::LevelToJson(c->level));
}

TEST(Generator, TakesOnlyBoardsWithATrapNoSilentDeadStateAndTheLastWordsYes) {
  tools::GeneratorOptions o;
  o.seed = 9;
  o.attempts = 24;
  o.freeHoles = 1;
  o.requireTrap = true;
  o.maxSilentDead = 0;
  std::vector<std::string> asked;
  // Records each board before answering, so the size is 1 on the first call, which is refused, and
  // above 1 on later calls, which are accepted. At least two entries afterwards show that the
  // generator went on after the refusal.
  o.accept = [&](const puzzle::LevelData& level) {
    asked.push_back(tools::LevelToJson(level));
    return asked.size() > 1;  // the first board offered is turned down
  };
  auto g = tools::GenerateLevel(o);
  ASSERT_TRUE(g);
  ASSERT_GE(asked.size(), 2u);
  EXPECT_NE(tools::LevelToJson(g->level), asked.front());
  puzzle::RulesModel model(g->level);
  // Measured afresh from the returned level, so the trap and the absence of silent dead states do
  // not rest on the generator's own figures.
  tools::Difficulty d = tools::MeasureDifficulty(model);
  EXPECT_GT(d.deadEndShare, 0);
  EXPECT_EQ(d.silentDeadStates, 0u);
}

TEST(Generator, LevelsLoadAndTheirRecordedSolutionWins) {
  tools::GeneratorOptions o;
  o.seed = 5;
  o.attempts = 3;
  o.withKey = true;
  o.withAdsHole = true;
  auto g = tools::GenerateLevel(o);
  ASSERT_TRUE(g);
  puzzle::LevelData reread = puzzle::ParseLevel(tools::LevelToJson(g->level), "reread.json");
  // Compares text written before and after a round trip through the loader, so a field that is
  // written but lost in loading shows up as a difference.
  EXPECT_EQ(tools::LevelToJson(reread), tools::LevelToJson(g->level)) << "the writer and loader agree";
  ASSERT_EQ(reread.keys.size(), 1u);
  EXPECT_EQ(std::count_if(reread.holes.begin(), reread.holes.end(), [](const auto& h) { return h.hasAdsHole; }), 1);
  puzzle::RulesModel model(reread);
  EXPECT_EQ(model.CheckSolution(reread.solution), "");
  // Ties the difficulty stored with the result to the level itself: its move count must be the
  // length of the recorded solution.
  EXPECT_EQ(g->difficulty.solutionMoves, int(reread.solution.size()));
}

}  // namespace
