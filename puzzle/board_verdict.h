// Whether a board can still be won as the game may play it: first by moves that replay the same
// in the game, then, when none win, by any that might (physics may decide a fragile move the
// player's way). Lost only when every board reachable by any move was searched and none wins.
// Pure model work: the board outlook runs it on a board read in play, the depth measures on the
// states of a level.
#pragma once
#include <cstddef>
#include <vector>

#include "puzzle/rules_model.h"
#include "puzzle/solver.h"

namespace puzzle {

// The outlook's budget of distinct boards per search.
constexpr size_t kOutlookStates = 200'000;

struct BoardVerdict {
  bool winnable = false;    // a way to win was found
  bool lost = false;        // every reachable board was searched: no way to win
  std::vector<Move> moves;  // the shortest way found, when winnable
};

// Neither winnable nor lost when a search went over its budget. Rescue keys do not count:
// winning is clearing the plates.
BoardVerdict JudgeBoard(const RulesModel& model, const State& from, const SolveLimits& limits);

}  // namespace puzzle
