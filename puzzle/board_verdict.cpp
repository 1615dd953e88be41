/*
 * Judges a board with one or two searches: the first avoids ambiguous moves, the second allows
 * them and runs when the first ended within its budget without a win.
 */
#include "puzzle/board_verdict.h"

namespace puzzle {

BoardVerdict JudgeBoard(const RulesModel& model, const State& from, const SolveLimits& limits) {
  SolveLimits sure = limits;
  sure.avoidAmbiguous = true;
  sure.requireRescue = false;
  SolveResult result = SolveFrom(model, from, sure);
  const bool overBudget = result.status == SolveStatus::StateLimit || result.status == SolveStatus::Stopped;
  if (result.status != SolveStatus::Solved && !overBudget) {
    SolveLimits any = sure;
    any.avoidAmbiguous = false;
    result = SolveFrom(model, from, any);
  }
  BoardVerdict verdict;
  verdict.winnable = result.status == SolveStatus::Solved;
  // Unsolvable here comes from the second search, because the same result from the first always
  // starts it.
  verdict.lost = result.status == SolveStatus::Unsolvable;
  if (verdict.winnable) verdict.moves = std::move(result.moves);
  return verdict;
}

}  // namespace puzzle
