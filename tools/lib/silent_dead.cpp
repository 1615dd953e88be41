#include "tools/lib/silent_dead.h"

#include "puzzle/board_verdict.h"
#include "puzzle/state_table.h"

namespace tools {

using namespace puzzle;

namespace {

// Every board any legal move reaches from the dead states (fragile moves too, as the outlook's
// search takes them when no sure move wins), not moved on from where a win is known; with which
// of them can still be won. Gives up past `maxStates` boards.
struct AnyMoveClosure {
  std::vector<State> states;
  std::vector<char> canWin;
  StateTable index;
  bool complete = true;

  uint32_t IndexOf(const State& s) const {
    return index.Find(StateHash{}(s), [&](uint32_t k) { return states[k] == s; });
  }

  AnyMoveClosure(const RulesModel& model, const std::vector<State>& from, size_t maxStates,
                 const std::function<bool(const State&)>& knownWinnable) {
    auto add = [&](const State& s) {
      const auto [at, fresh] = index.FindOrAdd(StateHash{}(s), uint32_t(states.size()), [&](uint32_t k) { return states[k] == s; });
      if (fresh) states.push_back(s);
      return at;
    };
    for (const State& s : from) add(s);
    complete = states.size() <= maxStates;
    std::vector<uint32_t> edgeBegin, edges;
    std::vector<Move> moves;
    for (size_t i = 0; i < states.size() && complete; ++i) {
      edgeBegin.push_back(uint32_t(edges.size()));
      const State s = states[i];
      canWin.push_back(model.Won(s) || knownWinnable(s));
      if (canWin.back()) continue;
      model.LegalMoves(s, moves);
      for (const Move& m : moves) {
        const State n = model.Apply(s, m);
        if (states.size() >= maxStates && IndexOf(n) == StateTable::kNone) {
          complete = false;
          break;
        }
        edges.push_back(add(n));
      }
    }
    if (!complete) return;
    edgeBegin.push_back(uint32_t(edges.size()));
    // A board can be won when one of its successors can; repeat until stable.
    for (bool changed = true; changed;) {
      changed = false;
      for (size_t i = states.size(); i-- > 0;) {
        if (canWin[i]) continue;
        for (uint32_t e = edgeBegin[i]; e < edgeBegin[i + 1] && !canWin[i]; ++e) canWin[i] = canWin[edges[e]];
        changed |= bool(canWin[i]);
      }
    }
  }
};

}  // namespace

bool OutlookProofs::ProvesLost(const State& s) {
  auto it = lost_.find(s);
  if (it != lost_.end()) return it->second;
  SolveLimits limits;
  limits.maxStates = proofStates_;
  return lost_.emplace(s, JudgeBoard(model_, s, limits).lost).first->second;
}

size_t UnprovenDeadStates(const RulesModel& model, const std::vector<State>& dead, size_t proofStates,
                          const std::function<bool(const State&)>& knownWinnable) {
  // Every board reachable from one that cannot be won cannot be won either, so the search from a
  // dead state meets lost boards only. When all those met from every dead state fit the budget
  // together, each search ends within it: the board is proven lost unless some move wins.
  const AnyMoveClosure closure(model, dead, proofStates, knownWinnable);
  size_t unproven = 0;
  if (closure.complete) {
    for (const State& s : dead) unproven += closure.canWin[closure.IndexOf(s)];
    return unproven;
  }
  OutlookProofs proofs(model, proofStates);
  for (const State& s : dead) unproven += !proofs.ProvesLost(s);
  return unproven;
}

}  // namespace tools
