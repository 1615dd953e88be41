// Difficulty measures of a level under the rules model: solution length, branching, the share of
// dead states (from which no win is reachable), how random play fares, how many moves along the
// shortest solution lose, and whether every shortest solution parks a screw; folded into one
// score for the generator and the report.
#pragma once
#include "puzzle/board_verdict.h"
#include "puzzle/rules_model.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools {

struct DifficultyLimits {
  size_t maxStates = 400'000;  // exploration gives up past this many states
  int playouts = 1000;         // random move sequences
  int playoutMoves = 200;      // moves per sequence before it counts as wandering, not lost
  // Beyond the explored states: states sampled from random play, each proven dead or not by a
  // bounded search, and the bound of that search.
  int deadSamples = 200;
  size_t sampleStates = 20'000;
  // A dead state the board outlook proves lost within this many boards is one the game declares.
  size_t proofStates = puzzle::kOutlookStates;
  bool parking = true;  // search for a shortest solution without a parking move
  // States that search may keep when more than the exact search's (0: the same): proving that no
  // straight solution exists takes more of them than finding one.
  size_t parkingStates = 0;
  uint64_t seed = 1;
  // Boards kept per move by the search for some solution when the shortest is out of reach.
  size_t beamWidth = 64;
};

struct Difficulty {
  int solutionMoves = -1;  // shortest solution; -1 when none was found
  // Whether solutionMoves is proven shortest; when not, it is the length of a solution found and
  // no solution has fewer than movesLowerBound moves.
  bool solutionShortest = false;
  int movesLowerBound = 0;
  size_t states = 0;       // reachable states (fragile moves left out, as the solver does)
  bool complete = false;   // every reachable state was explored
  double branching = 0;    // mean number of moves over explored states that are not won
  // Dead states among the reachable ones: exact when complete, else over the sampled states.
  double deadEndShare = 0;
  // Dead states the game misses: the defeat test is false and the board outlook would not prove
  // the board lost within proofStates boards, so play goes on. Counted over the explored states
  // (or the samples when incomplete).
  size_t silentDeadStates = 0;
  // Of those, the boards some move physics might decide the player's way could still win (the
  // outlook finds that win); the others it cannot search to the end within its budget.
  size_t silentFragileWins = 0;
  size_t deadSamples = 0;  // sampled states judged, when incomplete
  double randomStuckShare = 0;  // random sequences that ended in the game's defeat (no move left)
  // Random sequences that lost: no move left, or a dead state entered.
  double randomLossShare = 0;
  // Moves from the states along the shortest solution that lead to a dead state.
  int losingMoves = 0;
  // Every shortest solution moves some screw twice (-1: unknown, the search gave up).
  int parkingNeeded = -1;
  // Lock keys that some fall of every plate able to free them misses (see key_falls.h).
  int missableKeys = 0;
  double score = 0;
};

Difficulty MeasureDifficulty(const puzzle::RulesModel& model, const DifficultyLimits& limits = {});
// The moves of a random sequence of reliable moves that ends in the game's defeat (no hole can
// take a screw), from the first of `tries` sequences that does; empty when none did.
std::vector<puzzle::Move> LosingPlayout(const puzzle::RulesModel& model, uint64_t seed, int tries = 1000, int maxMoves = 200);
// The one-number difficulty used for curves and targets: longer solutions, more traps and more
// random failures make a level harder.
double DifficultyScore(int solutionMoves, double deadEndShare, double randomStuckShare);

}  // namespace tools
