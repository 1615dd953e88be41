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

// What the outlook's search makes of a dead board whose defeat test is false.
enum class DeadVerdict {
  ProvenLost,   // searched to the end: the game declares it
  FragileWin,   // silent: a move physics might decide the player's way could still win
  OverBudget,   // silent: the search runs out of boards first
};

// The outlook's verdict on dead boards of one level, each board searched once.
class OutlookProofs {
 public:
  OutlookProofs(const puzzle::RulesModel& model, size_t proofStates) : model_(model), proofStates_(proofStates) {}
  DeadVerdict Judge(const puzzle::State& s);

 private:
  const puzzle::RulesModel& model_;
  size_t proofStates_;
  std::unordered_map<puzzle::State, DeadVerdict, puzzle::StateHash> verdicts_;
};

struct SilentCount {
  size_t silent = 0;       // not proven lost
  size_t fragileWins = 0;  // of those, the ones a fragile move could still win
};

// The verdicts on `dead` (the dead states of a fully explored level whose defeat test is false)
// within `proofStates` boards. `knownWinnable` tells a board already known to be winnable, so
// nothing is explored past it.
SilentCount SilentDeadStates(const puzzle::RulesModel& model, const std::vector<puzzle::State>& dead,
                             size_t proofStates, const std::function<bool(const puzzle::State&)>& knownWinnable);

}  // namespace tools
