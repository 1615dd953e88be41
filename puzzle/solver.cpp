#include "puzzle/solver.h"

#include "puzzle/rng.h"
#include "puzzle/state_table.h"

#include <algorithm>
#include <chrono>
#include <bit>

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
// plate was held by that one screw alone), so the first win taken from the queue is shortest, and
// when the search gives up in the queue of bound f, no solution is shorter than f.
SolveResult Solve(const RulesModel& model, const SolveLimits& limits) { return SolveFrom(model, model.Initial(), limits); }

namespace {

using Clock = std::chrono::steady_clock;

// Looked at once per so many expanded states: the clock and the cancel flag.
class StopWatch {
 public:
  explicit StopWatch(const SolveLimits& limits) : limits_(limits), started_(Clock::now()) {}
  bool Stopped() {
    if (++ticks_ % 256) return false;
    if (limits_.cancel && limits_.cancel->load(std::memory_order_relaxed)) return true;
    return limits_.maxSeconds > 0 && std::chrono::duration<double>(Clock::now() - started_).count() > limits_.maxSeconds;
  }

 private:
  const SolveLimits& limits_;
  Clock::time_point started_;
  unsigned ticks_ = 0;
};

void ShuffleMoves(const SolveLimits& limits, const State& s, std::vector<Move>& moves) {
  if (!limits.tieBreak) return;
  Rng order(limits.tieBreak ^ StateHash{}(s));
  for (size_t k = moves.size(); k > 1; --k) std::swap(moves[k - 1], moves[size_t(order.Int(0, int(k) - 1))]);
}

bool IsGoal(const RulesModel& model, const SolveLimits& limits, const State& s) {
  return model.Won(s) && (!limits.requireRescue || model.AllRescued(s));
}

// Some solution, not proven shortest: layer by layer, the `beamWidth` boards nearest a win by the
// bound (and, among equals, with the most holes to move into) are kept and moved on from. Only
// the kept boards are remembered, so its memory is the width times the depth.
void BeamSearch(const RulesModel& model, const State& start, const SolveLimits& limits, StopWatch& watch,
                SolveResult& result) {
  struct Entry {
    State state;
    uint32_t parent;
    Move via;
    int score;
  };
  std::vector<std::vector<Entry>> layers{{{start, 0, Move{}, 0}}};
  std::vector<State> kept{start};
  StateTable seen;
  seen.FindOrAdd(StateHash{}(start), 0, [](uint32_t) { return false; });
  std::vector<Move> moves;
  std::vector<Entry> next;
  for (int depth = 0; depth < limits.maxDepth && !layers.back().empty(); ++depth) {
    next.clear();
    StateTable fresh(limits.beamWidth * 64);
    const std::vector<Entry>& layer = layers.back();
    for (uint32_t i = 0; i < layer.size(); ++i) {
      if (watch.Stopped()) return;
      model.LegalMoves(layer[i].state, moves);
      ShuffleMoves(limits, layer[i].state, moves);
      for (const Move& m : moves) {
        MoveEffects effects;
        State n = model.Apply(layer[i].state, m, &effects);
        if (effects.ambiguous && limits.avoidAmbiguous) continue;
        const uint64_t hash = StateHash{}(n);
        if (seen.Find(hash, [&](uint32_t k) { return kept[k] == n; }) != StateTable::kNone) continue;
        if (!fresh.FindOrAdd(hash, uint32_t(next.size()), [&](uint32_t k) { return next[k].state == n; }).second) continue;
        if (IsGoal(model, limits, n)) {
          result.moves.push_back(m);
          for (size_t l = layers.size() - 1, k = i; l > 0; k = layers[l][k].parent, --l) result.moves.push_back(layers[l][k].via);
          std::reverse(result.moves.begin(), result.moves.end());
          result.status = SolveStatus::Solved;
          result.shortest = int(result.moves.size()) <= result.lowerBound;
          result.states = kept.size();
          return;
        }
        const int room = std::popcount(model.EnterableHoles(n));
        next.push_back({n, i, m, 8 * model.HoldingHoles(n) - std::min(room, 4)});
      }
    }
    const size_t keep = std::min(limits.beamWidth, next.size());
    std::stable_sort(next.begin(), next.end(), [](const Entry& a, const Entry& b) { return a.score < b.score; });
    next.resize(keep);
    for (const Entry& e : next) {
      seen.FindOrAdd(StateHash{}(e.state), uint32_t(kept.size()), [](uint32_t) { return false; });
      kept.push_back(e.state);
    }
    result.states = kept.size();
    if (kept.size() >= limits.maxStates) return;
    layers.push_back(next);
  }
}

SolveResult AStar(const RulesModel& model, const State& start, const SolveLimits& limits, StopWatch& watch) {
  SolveResult result;
  // A node's identity is its board and, with noParking, the holes whose screw has moved.
  struct Node {
    State state;
    HoleMask moved;
    uint32_t parent;
    Move via;
    int g;
  };
  std::vector<Node> nodes{{start, 0, 0, Move{}, 0}};
  auto hashOf = [](const State& s, HoleMask moved) { return StateHash{}(s) ^ (moved * 0xD6E8FEB86659FD93ull); };
  StateTable seen(std::min(limits.maxStates, size_t(1) << 12));
  seen.FindOrAdd(hashOf(start, 0), 0, [](uint32_t) { return false; });
  std::vector<std::vector<uint32_t>> open(size_t(limits.maxDepth) + 2);  // buckets by g + h
  bool pruned = false;
  int h0 = model.HoldingHoles(nodes[0].state);
  result.lowerBound = h0;
  if (h0 > limits.maxDepth) {
    result.status = SolveStatus::NoSolutionWithinDepth;
    result.lowerBound = limits.maxDepth + 1;
    result.states = 1;
    return result;
  }
  open[size_t(h0)].push_back(0);
  std::vector<Move> moves;
  auto giveUp = [&](SolveStatus status) {
    result.states = nodes.size();
    result.status = status;
    return result;
  };
  for (size_t f = size_t(h0); f < open.size(); ++f) {
    result.lowerBound = int(f);
    // Deeper nodes first within a bucket: they are nearer a win.
    while (!open[f].empty()) {
      if (watch.Stopped()) return giveUp(SolveStatus::Stopped);
      uint32_t i = open[f].back();
      open[f].pop_back();
      const State s = nodes[i].state;
      const HoleMask moved = nodes[i].moved;
      const int g = nodes[i].g;
      if (size_t(g + model.HoldingHoles(s)) != f) continue;  // reached again more cheaply
      result.depth = std::max(result.depth, g);
      if (IsGoal(model, limits, s)) {
        for (uint32_t k = i; k != 0; k = nodes[k].parent) result.moves.push_back(nodes[k].via);
        std::reverse(result.moves.begin(), result.moves.end());
        result.status = SolveStatus::Solved;
        result.shortest = true;
        result.states = nodes.size();
        return result;
      }
      model.LegalMoves(s, moves);
      ShuffleMoves(limits, s, moves);
      for (const Move& m : moves) {
        if (limits.noParking && (moved & HoleBit(m.from))) continue;
        const HoleMask nextMoved = limits.noParking ? (moved & ~HoleBit(m.from)) | HoleBit(m.to) : 0;
        MoveEffects effects;
        State next = model.Apply(s, m, &effects);
        if (effects.ambiguous) {
          ++result.ambiguousMoves;
          if (limits.avoidAmbiguous) continue;
        }
        // A screw that may not move again pins the plate it enters for good: no win that way.
        if (limits.noParking && model.Holds(next, m.to)) continue;
        int ng = g + 1, nf = ng + model.HoldingHoles(next);
        if (nf > limits.maxDepth) {
          pruned = true;
          continue;
        }
        auto [at, fresh] = seen.FindOrAdd(hashOf(next, nextMoved), uint32_t(nodes.size()), [&](uint32_t k) {
          return nodes[k].moved == nextMoved && nodes[k].state == next;
        });
        if (fresh) {
          if (nodes.size() >= limits.maxStates) return giveUp(SolveStatus::StateLimit);
          nodes.push_back({next, nextMoved, i, m, ng});
        } else if (nodes[at].g > ng) {
          nodes[at].g = ng;
          nodes[at].parent = i;
          nodes[at].via = m;
        } else {
          continue;
        }
        open[size_t(nf)].push_back(at);
      }
    }
  }
  result.states = nodes.size();
  result.status = pruned ? SolveStatus::NoSolutionWithinDepth : SolveStatus::Unsolvable;
  result.lowerBound = limits.maxDepth + 1;
  return result;
}

}  // namespace

SolveResult SolveFrom(const RulesModel& model, const State& start, const SolveLimits& limits) {
  StopWatch watch(limits);
  if (!limits.beamWidth || limits.noParking) return AStar(model, start, limits, watch);
  // Some solution first, cheaply: when it meets the bound it is shortest; otherwise the exact
  // search only has to look for a shorter one, and proves this one shortest when it finds none.
  SolveResult some;
  some.lowerBound = model.HoldingHoles(start);
  BeamSearch(model, start, limits, watch, some);
  if (some.status != SolveStatus::Solved || some.shortest) {
    if (some.status == SolveStatus::Solved) return some;
    return AStar(model, start, limits, watch);
  }
  SolveLimits shorter = limits;
  shorter.maxDepth = std::min(limits.maxDepth, int(some.moves.size()) - 1);
  SolveResult exact = AStar(model, start, shorter, watch);
  if (exact.status == SolveStatus::Solved) return exact;
  some.states += exact.states;
  some.ambiguousMoves = exact.ambiguousMoves;
  some.depth = std::max(some.depth, exact.depth);
  if (exact.status == SolveStatus::NoSolutionWithinDepth || exact.status == SolveStatus::Unsolvable) {
    some.shortest = true;
    some.lowerBound = int(some.moves.size());
  } else {
    some.lowerBound = std::max(some.lowerBound, exact.lowerBound);
  }
  return some;
}

}  // namespace puzzle
