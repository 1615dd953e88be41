// Difficulty measures of a level under the rules model: solution length, branching, the share of
// dead-end states (from which no win is reachable) and the share of random move sequences that
// get stuck, folded into one score for the generator and the report.
#pragma once
#include "puzzle/rules_model.h"

#include <cstddef>
#include <cstdint>

namespace tools {

struct DifficultyLimits {
  size_t maxStates = 400'000;  // exploration gives up past this many states
  int playouts = 300;          // random move sequences
  int playoutMoves = 150;      // moves per sequence before it counts as wandering, not stuck
  uint64_t seed = 1;
};

struct Difficulty {
  int solutionMoves = -1;  // shortest solution; -1 when none was found
  size_t states = 0;       // reachable states (fragile moves left out, as the solver does)
  bool complete = false;   // every reachable state was explored
  double branching = 0;    // mean number of moves over explored states that are not won
  double deadEndShare = 0;      // explored states from which no win is reachable
  double randomStuckShare = 0;  // random sequences that ended with no move left before a win
  double score = 0;
};

Difficulty MeasureDifficulty(const puzzle::RulesModel& model, const DifficultyLimits& limits = {});
// The one-number difficulty used for curves and targets: longer solutions, more traps and more
// random failures make a level harder.
double DifficultyScore(int solutionMoves, double deadEndShare, double randomStuckShare);

}  // namespace tools
