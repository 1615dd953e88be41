/*
 * Searches breadth first from the initial board, one layer of moves at a time, so the first win
 * found uses the fewest moves. Boards are numbered in the order they are found, and a layer is a
 * range of those numbers.
 */
#include "tools/lib/solver.h"

#include <algorithm>
#include <unordered_map>

namespace tools {

const char* SolveStatusName(SolveStatus status) {
  switch (status) {
    case SolveStatus::Solved: return "solved";
    case SolveStatus::NoSolutionWithinDepth: return "no solution within the depth bound";
    case SolveStatus::Unsolvable: return "unsolvable";
    case SolveStatus::StateLimit: return "state limit reached";
  }
  return "?";
}

SolveResult Solve(const RulesModel& model, const SolveLimits& limits) {
  SolveResult result;
  std::vector<State> states{model.Initial()};
  // Parallel to states: the board and move that first led to each entry. Entry 0 is the start,
  // where finish stops walking back.
  std::vector<uint32_t> parent{0};
  std::vector<Move> via{Move{}};
  std::unordered_map<State, uint32_t, StateHash> seen;
  seen.reserve(1 << 16);
  seen.emplace(states[0], 0);
  auto finish = [&](uint32_t at) {
    for (uint32_t i = at; i != 0; i = parent[i]) result.moves.push_back(via[i]);
    std::reverse(result.moves.begin(), result.moves.end());
    result.status = SolveStatus::Solved;
  };
  if (model.Won(states[0])) {
    result.status = SolveStatus::Solved;
    result.states = 1;
    return result;
  }
  std::vector<Move> moves;
  size_t layerBegin = 0, layerEnd = 1;
  for (int depth = 1; depth <= limits.maxDepth; ++depth) {
    result.depth = depth;
    for (size_t i = layerBegin; i < layerEnd; ++i) {
      // A copy, because the push_back below may reallocate states.
      State s = states[i];
      model.LegalMoves(s, moves);
      for (const Move& m : moves) {
        MoveEffects effects;
        State next = model.Apply(s, m, &effects);
        if (effects.ambiguous) {
          ++result.ambiguousMoves;
          // Skipped before it is marked as seen, so a sure move can still reach the same board
          // later.
          if (limits.avoidAmbiguous) continue;
        }
        auto [it, fresh] = seen.emplace(next, uint32_t(states.size()));
        if (!fresh) continue;
        states.push_back(next);
        parent.push_back(uint32_t(i));
        via.push_back(m);
        if (model.Won(next)) {
          result.states = states.size();
          finish(uint32_t(states.size() - 1));
          return result;
        }
        // Tested after the win, so a winning board that fills the budget still counts as solved.
        if (states.size() >= limits.maxStates) {
          result.states = states.size();
          result.status = SolveStatus::StateLimit;
          return result;
        }
      }
    }
    layerBegin = layerEnd;
    layerEnd = states.size();
    // No new boards in this layer means everything reachable by the permitted moves was tried.
    if (layerBegin == layerEnd) {
      result.states = states.size();
      result.status = SolveStatus::Unsolvable;
      return result;
    }
  }
  result.states = states.size();
  result.status = SolveStatus::NoSolutionWithinDepth;
  return result;
}

}  // namespace tools
