// A* over the rules model: the shortest solution, or a proof that none exists within a depth bound
// (or at all, when every reachable state was seen). Past its state budget it says how short a
// solution could still be, and may look for some solution without proving it shortest.
#pragma once
#include "puzzle/rules_model.h"

#include <atomic>
#include <cstddef>
#include <vector>

namespace puzzle {

struct SolveLimits {
  int maxDepth = 80;             // moves
  size_t maxStates = 3'000'000;  // distinct states kept in memory
  // Leave out moves whose outcome rests on geometry physics might decide otherwise, so a found
  // solution replays the same in the game.
  bool avoidAmbiguous = true;
  // In rescue levels, count a win only when the falling plates have also freed every rescue key,
  // so the recorded solution (and the hint drawn from it) frees the character.
  bool requireRescue = true;
  // Never move a screw that was moved before: the shortest solution without a parking move.
  bool noParking = false;
  // Nonzero: moves are tried in an order shuffled from this seed, so ties between equally short
  // solutions fall another way (a different shortest solution, still deterministic).
  uint64_t tieBreak = 0;
  // Gives up past this many seconds of search (0: no time limit), or once *cancel turns true.
  double maxSeconds = 0;
  const std::atomic<bool>* cancel = nullptr;
  // Nonzero: when the exact search runs out of states, a beam search keeping this many of the
  // most promising boards per move looks for some solution (then Solved, `shortest` false unless
  // it meets the proven bound). Its boards count against maxStates again.
  size_t beamWidth = 0;
};

enum class SolveStatus {
  Solved,
  NoSolutionWithinDepth,  // every state up to maxDepth moves was searched
  Unsolvable,             // every reachable state was searched
  StateLimit,             // gave up: too many states
  Stopped,                // gave up: out of time or cancelled
};
const char* SolveStatusName(SolveStatus status);

struct SolveResult {
  SolveStatus status = SolveStatus::StateLimit;
  std::vector<Move> moves;  // a solution when solved: the shortest when `shortest`
  bool shortest = false;    // no solution has fewer moves (proven)
  int lowerBound = 0;       // proven: no solution has fewer moves than this
  size_t states = 0;        // distinct states seen
  int depth = 0;            // deepest layer searched
  size_t ambiguousMoves = 0;  // moves left out (or, when allowed, taken) on fragile geometry
};

SolveResult Solve(const RulesModel& model, const SolveLimits& limits = {});
// The same from a state reached some other way (after a booster, say).
SolveResult SolveFrom(const RulesModel& model, const State& start, const SolveLimits& limits = {});

}  // namespace puzzle
