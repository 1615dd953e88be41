#include "puzzle/solver.h"

#include "puzzle/rng.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

namespace puzzle {

const char* SolveStatusName(SolveStatus status) {
  switch (status) {
    case SolveStatus::Solved: return "solved";
    case SolveStatus::NoSolutionWithinDepth: return "no solution within the depth bound";
    case SolveStatus::Unsolvable: return "unsolvable";
    case SolveStatus::StateLimit: return "state limit reached";
    case SolveStatus::Stopped: return "stopped: out of time or cancelled";
  }
  return "?";
}

// A* over move counts. The bound: every hole whose screw still holds a plate must see its screw
// move at least once, and one move moves one screw; a move lowers it by one at most (a falling
// plate was held by that one screw alone), so the first win taken from the queue is shortest.
SolveResult Solve(const RulesModel& model, const SolveLimits& limits) { return SolveFrom(model, model.Initial(), limits); }

namespace {

// A search node's identity: the board, and with noParking the holes whose screw has moved.
struct Key {
  State state;
  HoleMask moved = 0;
  bool operator==(const Key&) const = default;
};
struct KeyHash {
  size_t operator()(const Key& k) const { return StateHash{}(k.state) ^ (size_t(k.moved) * 0xD6E8FEB86659FD93ull); }
};

}  // namespace

SolveResult SolveFrom(const RulesModel& model, const State& start, const SolveLimits& limits) {
  SolveResult result;
  struct Node {
    State state;
    HoleMask moved;
    uint32_t parent;
    Move via;
    int g;
  };
  std::vector<Node> nodes{{start, 0, 0, Move{}, 0}};
  std::unordered_map<Key, uint32_t, KeyHash> seen;
  seen.reserve(1 << 16);
  seen.emplace(Key{nodes[0].state, 0}, 0);
  std::vector<std::vector<uint32_t>> open(size_t(limits.maxDepth) + 2);  // buckets by g + h
  bool pruned = false;
  int h0 = model.HoldingHoles(nodes[0].state);
  if (h0 > limits.maxDepth) {
    result.status = SolveStatus::NoSolutionWithinDepth;
    result.states = 1;
    return result;
  }
  open[size_t(h0)].push_back(0);
  std::vector<Move> moves;
  const auto started = std::chrono::steady_clock::now();
  // Clock and flag are looked at once per this many expanded states.
  constexpr unsigned kStopCheckEvery = 256;
  unsigned expanded = 0;
  auto stopped = [&] {
    if (++expanded % kStopCheckEvery) return false;
    if (limits.cancel && limits.cancel->load(std::memory_order_relaxed)) return true;
    return limits.maxSeconds > 0 &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() > limits.maxSeconds;
  };
  for (size_t f = size_t(h0); f < open.size(); ++f) {
    // Deeper nodes first within a bucket: they are nearer a win.
    while (!open[f].empty()) {
      if (stopped()) {
        result.states = nodes.size();
        result.status = SolveStatus::Stopped;
        return result;
      }
      uint32_t i = open[f].back();
      open[f].pop_back();
      const State s = nodes[i].state;
      const HoleMask moved = nodes[i].moved;
      const int g = nodes[i].g;
      if (size_t(g + model.HoldingHoles(s)) != f) continue;  // reached again more cheaply
      result.depth = std::max(result.depth, g);
      if (model.Won(s) && (!limits.requireRescue || model.AllRescued(s))) {
        for (uint32_t k = i; k != 0; k = nodes[k].parent) result.moves.push_back(nodes[k].via);
        std::reverse(result.moves.begin(), result.moves.end());
        result.status = SolveStatus::Solved;
        result.states = nodes.size();
        return result;
      }
      model.LegalMoves(s, moves);
      if (limits.tieBreak) {
        Rng order(limits.tieBreak ^ StateHash{}(s));
        for (size_t k = moves.size(); k > 1; --k) std::swap(moves[k - 1], moves[size_t(order.Int(0, int(k) - 1))]);
      }
      for (const Move& m : moves) {
        if (limits.noParking && (moved & HoleBit(m.from))) continue;
        const HoleMask nextMoved = limits.noParking ? (moved & ~HoleBit(m.from)) | HoleBit(m.to) : 0;
        MoveEffects effects;
        State next = model.Apply(s, m, &effects);
        if (effects.ambiguous) {
          ++result.ambiguousMoves;
          if (limits.avoidAmbiguous) continue;
        }
        int ng = g + 1, nf = ng + model.HoldingHoles(next);
        if (nf > limits.maxDepth) {
          pruned = true;
          continue;
        }
        auto [it, fresh] = seen.emplace(Key{next, nextMoved}, uint32_t(nodes.size()));
        if (fresh) {
          if (nodes.size() >= limits.maxStates) {
            result.states = nodes.size();
            result.status = SolveStatus::StateLimit;
            return result;
          }
          nodes.push_back({next, nextMoved, i, m, ng});
        } else if (nodes[it->second].g > ng) {
          nodes[it->second].g = ng;
          nodes[it->second].parent = i;
          nodes[it->second].via = m;
        } else {
          continue;
        }
        open[size_t(nf)].push_back(it->second);
      }
    }
  }
  result.states = nodes.size();
  result.status = pruned ? SolveStatus::NoSolutionWithinDepth : SolveStatus::Unsolvable;
  return result;
}

}  // namespace puzzle
