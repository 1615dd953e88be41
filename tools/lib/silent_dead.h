// Dead states the game would miss: boards no reliable move sequence wins from, where the defeat
// test is false and the board outlook's search (puzzle/board_verdict.h) would not prove the board
// lost within its budget of boards. The game declares the rest lost.
#pragma once
#include "puzzle/rules_model.h"

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

namespace tools {

// The outlook's verdict on boards of one level, each board searched once.
class OutlookProofs {
 public:
  OutlookProofs(const puzzle::RulesModel& model, size_t proofStates) : model_(model), proofStates_(proofStates) {}
  // The search proves the board lost within the budget.
  bool ProvesLost(const puzzle::State& s);

 private:
  const puzzle::RulesModel& model_;
  size_t proofStates_;
  std::unordered_map<puzzle::State, bool, puzzle::StateHash> lost_;
};

// How many of `dead` (the dead states of a fully explored level whose defeat test is false) the
// outlook's search would not prove lost within `proofStates` boards. `knownWinnable` tells a
// board already known to be winnable, so nothing is explored past it.
size_t UnprovenDeadStates(const puzzle::RulesModel& model, const std::vector<puzzle::State>& dead, size_t proofStates,
                          const std::function<bool(const puzzle::State&)>& knownWinnable);

}  // namespace tools
