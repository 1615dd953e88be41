#include "tools/lib/difficulty.h"

#include "tools/lib/rng.h"

#include <unordered_map>
#include <vector>

namespace tools {

using namespace puzzle;

namespace {

// The moves a player can rely on: legal and not resting on fragile geometry.
void ReliableMoves(const RulesModel& model, const State& s, std::vector<Move>& moves, std::vector<State>& next) {
  std::vector<Move> legal;
  model.LegalMoves(s, legal);
  moves.clear();
  next.clear();
  for (const Move& m : legal) {
    MoveEffects effects;
    State n = model.Apply(s, m, &effects);
    if (effects.ambiguous) continue;
    moves.push_back(m);
    next.push_back(n);
  }
}

}  // namespace

double DifficultyScore(int solutionMoves, double deadEndShare, double randomStuckShare) {
  if (solutionMoves < 0) return 0;
  return solutionMoves * (1.0 + deadEndShare) + 4.0 * randomStuckShare;
}

Difficulty MeasureDifficulty(const RulesModel& model, const DifficultyLimits& limits) {
  Difficulty d;
  std::vector<State> states{model.Initial()};
  std::vector<int> depth{0};
  std::vector<char> cut;  // states whose successors were not all kept: counted as winnable
  std::vector<uint32_t> edgeBegin, edges;  // successors in compressed rows
  std::unordered_map<State, uint32_t, StateHash> seen;
  seen.emplace(states[0], 0);
  std::vector<Move> moves;
  std::vector<State> next;
  size_t branchSum = 0, branchCount = 0;
  d.complete = true;
  for (size_t i = 0; i < states.size(); ++i) {
    edgeBegin.push_back(uint32_t(edges.size()));
    cut.push_back(0);
    if (model.Won(states[i])) {
      if (d.solutionMoves < 0) d.solutionMoves = depth[i];
      continue;
    }
    ReliableMoves(model, states[i], moves, next);
    branchSum += moves.size();
    ++branchCount;
    for (const State& n : next) {
      auto [it, fresh] = seen.emplace(n, uint32_t(states.size()));
      if (fresh) {
        if (states.size() >= limits.maxStates) {
          d.complete = false;
          cut[i] = 1;
          seen.erase(it);
          continue;
        }
        states.push_back(n);
        depth.push_back(depth[i] + 1);
      }
      edges.push_back(it->second);
    }
  }
  edgeBegin.push_back(uint32_t(edges.size()));
  d.states = states.size();
  d.branching = branchCount ? double(branchSum) / double(branchCount) : 0;

  // A state can still be won when it is won or one of its successors can; repeat until stable.
  std::vector<char> canWin(states.size(), 0);
  for (size_t i = 0; i < states.size(); ++i) canWin[i] = model.Won(states[i]) || cut[i];
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = states.size(); i-- > 0;) {
      if (canWin[i]) continue;
      for (uint32_t e = edgeBegin[i]; e < edgeBegin[i + 1]; ++e)
        if (canWin[edges[e]]) {
          canWin[i] = 1;
          changed = true;
          break;
        }
    }
  }
  size_t dead = 0;
  for (char c : canWin) dead += !c;
  d.deadEndShare = double(dead) / double(states.size());

  Rng rng(limits.seed);
  int stuck = 0;
  for (int p = 0; p < limits.playouts; ++p) {
    State s = model.Initial();
    for (int k = 0; k < limits.playoutMoves && !model.Won(s); ++k) {
      ReliableMoves(model, s, moves, next);
      if (moves.empty()) {
        ++stuck;
        break;
      }
      s = next[size_t(rng.Int(0, int(next.size()) - 1))];
    }
  }
  d.randomStuckShare = limits.playouts ? double(stuck) / limits.playouts : 0;
  d.score = DifficultyScore(d.solutionMoves, d.deadEndShare, d.randomStuckShare);
  return d;
}

}  // namespace tools
