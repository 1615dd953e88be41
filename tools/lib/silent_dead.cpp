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

DeadVerdict OutlookProofs::Judge(const State& s) {
  auto it = verdicts_.find(s);
  if (it != verdicts_.end()) return it->second;
  SolveLimits limits;
  limits.maxStates = proofStates_;
  const BoardVerdict verdict = JudgeBoard(model_, s, limits);
  const DeadVerdict judged = verdict.lost       ? DeadVerdict::ProvenLost
                             : verdict.winnable ? DeadVerdict::FragileWin
                                                : DeadVerdict::OverBudget;
  return verdicts_.emplace(s, judged).first->second;
}

SilentCount SilentDeadStates(const RulesModel& model, const std::vector<State>& dead, size_t proofStates,
                             const std::function<bool(const State&)>& knownWinnable) {
  // Every board reachable from one that cannot be won cannot be won either, so the search from a
  // dead state meets lost boards only. When all those met from every dead state fit the budget
  // together, each search ends within it: the board is proven lost unless some move wins.
  const AnyMoveClosure closure(model, dead, proofStates, knownWinnable);
  SilentCount count;
  if (closure.complete) {
    for (const State& s : dead) count.silent += closure.canWin[closure.IndexOf(s)];
    count.fragileWins = count.silent;
    return count;
  }
  OutlookProofs proofs(model, proofStates);
  for (const State& s : dead) {
    const DeadVerdict verdict = proofs.Judge(s);
    count.silent += verdict != DeadVerdict::ProvenLost;
    count.fragileWins += verdict == DeadVerdict::FragileWin;
  }
  return count;
}

}  // namespace tools
