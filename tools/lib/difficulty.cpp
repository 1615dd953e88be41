#include "tools/lib/difficulty.h"

#include "puzzle/rng.h"
#include "puzzle/solver.h"
#include "puzzle/state_table.h"
#include "tools/lib/key_falls.h"
#include "tools/lib/silent_dead.h"

#include <algorithm>
#include <optional>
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

// The reachable states, breadth first, with which of them can still be won.
struct StateGraph {
  std::vector<State> states;
  std::vector<int> depth;
  std::vector<char> canWin;
  StateTable index;
  bool complete = true;

  // The state's place in `states`, or StateTable::kNone when it was not explored.
  uint32_t IndexOf(const State& s) const {
    return index.Find(StateHash{}(s), [&](uint32_t k) { return states[k] == s; });
  }
  size_t branchSum = 0, branchCount = 0;

  StateGraph(const RulesModel& model, size_t maxStates) {
    states.push_back(model.Initial());
    depth.push_back(0);
    index.FindOrAdd(StateHash{}(states[0]), 0, [](uint32_t) { return false; });
    std::vector<char> cut;  // states whose successors were not all kept: counted as winnable
    std::vector<uint32_t> edgeBegin, edges;  // successors in compressed rows
    std::vector<Move> moves;
    std::vector<State> next;
    for (size_t i = 0; i < states.size(); ++i) {
      edgeBegin.push_back(uint32_t(edges.size()));
      // Past the budget the states met are kept but not moved on from: their successors are not
      // known, so they count as winnable like a state whose successors were not all kept.
      cut.push_back(!complete);
      if (!complete || model.Won(states[i])) continue;
      ReliableMoves(model, states[i], moves, next);
      branchSum += moves.size();
      ++branchCount;
      for (const State& n : next) {
        const uint64_t hash = StateHash{}(n);
        uint32_t at = IndexOf(n);
        if (at == StateTable::kNone) {
          if (states.size() >= maxStates) {
            complete = false;
            cut[i] = 1;
            continue;
          }
          at = index.FindOrAdd(hash, uint32_t(states.size()), [](uint32_t) { return false; }).first;
          states.push_back(n);
          depth.push_back(depth[i] + 1);
        }
        edges.push_back(at);
      }
    }
    edgeBegin.push_back(uint32_t(edges.size()));
    // A state can still be won when it is won or one of its successors can; repeat until stable.
    canWin.assign(states.size(), 0);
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
  }
};

// Moves applied by the quick search for a win before the bounded search takes over.
constexpr int kQuickWinMoves = 2000;

// A win reached depth first, moves that bring the bound down tried before the others, within
// `budget` moves applied: proves boards winnable cheaply where the bounded search works out every
// successor of every board on its way. On success `path` holds the boards from `start` to the win.
bool QuickWin(const RulesModel& model, const State& start, int budget, std::vector<State>& path) {
  struct Frame {
    State state;
    int bound;
    std::vector<Move> moves;
    size_t next = 0;
    int pass = 0;  // 0: moves that lower the bound; 1: the others
  };
  std::vector<Frame> stack;
  std::vector<State> seenStates{start};
  StateTable seen;
  seen.FindOrAdd(StateHash{}(start), 0, [](uint32_t) { return false; });
  auto push = [&](const State& s) {
    stack.push_back({s, model.HoldingHoles(s), {}});
    std::vector<Move>& moves = stack.back().moves;
    model.LegalMoves(s, moves);
    // Only a screw that holds can bring the bound down: those moves first, and the others after.
    std::stable_partition(moves.begin(), moves.end(), [&](const Move& m) { return model.Holds(s, m.from); });
  };
  push(start);
  while (!stack.empty()) {
    if (model.Won(stack.back().state)) {
      path.clear();
      for (const Frame& f : stack) path.push_back(f.state);
      return true;
    }
    bool deeper = false;
    while (!deeper && stack.back().pass < 2) {
      Frame& f = stack.back();
      if (f.next >= f.moves.size()) {
        ++f.pass;
        f.next = 0;
        continue;
      }
      const Move m = f.moves[f.next++];
      if (f.pass == 0 && !model.Holds(f.state, m.from)) {
        f.next = f.moves.size();  // the rest cannot lower the bound
        continue;
      }
      if (--budget < 0) return false;
      MoveEffects effects;
      const State n = model.Apply(f.state, m, &effects);
      if (effects.ambiguous || (model.HoldingHoles(n) < f.bound) != (f.pass == 0)) continue;
      if (!seen.FindOrAdd(StateHash{}(n), uint32_t(seenStates.size()), [&](uint32_t k) { return seenStates[k] == n; }).second)
        continue;
      seenStates.push_back(n);
      push(n);
      deeper = true;
    }
    if (!deeper) stack.pop_back();
  }
  return false;
}

// Whether no win is reachable from a state: from the graph when it was explored to the end there,
// else by a quick search for a win and then a bounded search; nothing when that search gave up.
class DeadTest {
 public:
  DeadTest(const RulesModel& model, const StateGraph& graph, size_t searchStates)
      : model_(model), graph_(graph), searchStates_(searchStates) {}
  std::optional<bool> operator()(const State& s) {
    if (uint32_t at = graph_.IndexOf(s); at != StateTable::kNone && (graph_.complete || !graph_.canWin[at]))
      return !graph_.canWin[at];
    if (auto it = searched_.find(s); it != searched_.end()) return it->second;
    if (QuickWin(model_, s, kQuickWinMoves, path_)) {
      for (const State& p : path_) searched_.emplace(p, false);
      return false;
    }
    SolveLimits limits;
    limits.maxStates = searchStates_;
    limits.requireRescue = false;
    SolveResult r = SolveFrom(model_, s, limits);
    std::optional<bool> dead;
    if (r.status == SolveStatus::Solved) dead = false;
    if (r.status == SolveStatus::Unsolvable) dead = true;
    searched_.emplace(s, dead);
    return dead;
  }

 private:
  const RulesModel& model_;
  const StateGraph& graph_;
  size_t searchStates_;
  std::unordered_map<State, std::optional<bool>, StateHash> searched_;
  std::vector<State> path_;
};

// No move lifts a screw that an earlier move put in place.
bool StraightSolution(const std::vector<Move>& moves) {
  HoleMask moved = 0;
  for (const Move& m : moves) {
    if (moved & HoleBit(m.from)) return false;
    moved = (moved & ~HoleBit(m.from)) | HoleBit(m.to);
  }
  return true;
}

// One uniformly random reliable move from `s`: legal moves drawn without replacement until one
// does not rest on fragile geometry. False when there is none (no legal move, or only fragile ones).
bool RandomReliableMove(const RulesModel& model, const State& s, Rng& rng, std::vector<Move>& legal, State& out) {
  model.LegalMoves(s, legal);
  while (!legal.empty()) {
    const size_t pick = size_t(rng.Int(0, int(legal.size()) - 1));
    MoveEffects effects;
    out = model.Apply(s, legal[pick], &effects);
    if (!effects.ambiguous) return true;
    legal[pick] = legal.back();
    legal.pop_back();
  }
  return false;
}

}  // namespace

double DifficultyScore(int solutionMoves, double deadEndShare, double randomStuckShare) {
  if (solutionMoves < 0) return 0;
  return solutionMoves * (1.0 + deadEndShare) + 4.0 * randomStuckShare;
}

Difficulty MeasureDifficulty(const RulesModel& model, const DifficultyLimits& limits) {
  Difficulty d;
  d.missableKeys = MissableKeys(model.level());
  StateGraph graph(model, limits.maxStates);
  DeadTest isDead(model, graph, limits.sampleStates);
  d.states = graph.states.size();
  d.complete = graph.complete;
  d.branching = graph.branchCount ? double(graph.branchSum) / double(graph.branchCount) : 0;
  for (size_t i = 0; i < graph.states.size(); ++i)
    if (model.Won(graph.states[i]) && d.solutionMoves < 0) d.solutionMoves = graph.depth[i];
  d.solutionShortest = d.solutionMoves >= 0;
  d.movesLowerBound = std::max(d.solutionMoves, 0);

  Rng rng(limits.seed);
  std::vector<Move> moves;
  std::vector<State> next;
  if (graph.complete) {
    std::vector<State> missedByDefeatTest;
    for (size_t i = 0; i < graph.states.size(); ++i)
      if (!graph.canWin[i] && !model.DefeatTest(graph.states[i])) missedByDefeatTest.push_back(graph.states[i]);
    d.deadEndShare = double(std::count(graph.canWin.begin(), graph.canWin.end(), 0)) / double(graph.states.size());
    const SilentCount silent = SilentDeadStates(model, missedByDefeatTest, limits.proofStates, [&](const State& s) {
      const uint32_t at = graph.IndexOf(s);
      return at != StateTable::kNone && graph.canWin[at];
    });
    d.silentDeadStates = silent.silent;
    d.silentFragileWins = silent.fragileWins;
  } else {
    OutlookProofs proofs(model, limits.proofStates);
    // States met along random play, each at a random depth of its sequence.
    size_t decided = 0, dead = 0;
    for (int k = 0; k < limits.deadSamples; ++k) {
      State s = model.Initial();
      State n;
      for (int steps = rng.Int(0, limits.playoutMoves / 4); steps > 0 && !model.Won(s); --steps) {
        if (!RandomReliableMove(model, s, rng, moves, n)) break;
        s = n;
      }
      std::optional<bool> verdict = isDead(s);
      if (!verdict) continue;
      ++decided;
      if (!*verdict) continue;
      ++dead;
      if (model.DefeatTest(s)) continue;
      const DeadVerdict judged = proofs.Judge(s);
      d.silentDeadStates += judged != DeadVerdict::ProvenLost;
      d.silentFragileWins += judged == DeadVerdict::FragileWin;
    }
    d.deadEndShare = decided ? double(dead) / double(decided) : 0;
    d.deadSamples = decided;
  }

  int stuck = 0, lost = 0;
  for (int p = 0; p < limits.playouts; ++p) {
    State s = model.Initial(), n;
    for (int k = 0; k < limits.playoutMoves && !model.Won(s); ++k) {
      // Only fragile moves left: physics decides, so the sequence counts neither way.
      if (!RandomReliableMove(model, s, rng, moves, n)) {
        if (model.DefeatTest(s)) ++stuck, ++lost;
        break;
      }
      s = n;
      // Judged by the explored states only (a state the graph calls dead is dead); beyond them a
      // sequence plays on to a stop or the cap, so the share is a lower bound there.
      if (uint32_t at = graph.IndexOf(s); at != StateTable::kNone && !graph.canWin[at]) {
        ++lost;
        break;
      }
    }
  }
  d.randomStuckShare = limits.playouts ? double(stuck) / limits.playouts : 0;
  d.randomLossShare = limits.playouts ? double(lost) / limits.playouts : 0;

  SolveLimits solveLimits;
  solveLimits.maxStates = std::max(limits.maxStates, size_t(100'000));
  SolveResult shortest = Solve(model, solveLimits);
  // Past the budget, some solution and the proven bound (the exact search's own solution is kept
  // otherwise, so the moves judged along it stay the same).
  if (shortest.status == SolveStatus::StateLimit && limits.beamWidth) {
    solveLimits.beamWidth = limits.beamWidth;
    shortest = Solve(model, solveLimits);
    solveLimits.beamWidth = 0;
  }
  d.movesLowerBound = shortest.lowerBound;
  if (shortest.status == SolveStatus::Solved) {
    d.solutionMoves = int(shortest.moves.size());
    d.solutionShortest = shortest.shortest;
    State s = model.Initial();
    for (const Move& step : shortest.moves) {
      ReliableMoves(model, s, moves, next);
      for (const State& n : next) d.losingMoves += isDead(n).value_or(false);
      s = model.Apply(s, step);
    }
    if (limits.parking && StraightSolution(shortest.moves) && shortest.shortest) {
      d.parkingNeeded = 0;  // the shortest solution found parks no screw
    } else if (limits.parking) {
      // The shortest solutions are no longer than the one found: when none that long moves each
      // screw at most once, every shortest solution parks, proven or not which one is shortest.
      solveLimits.noParking = true;
      solveLimits.maxDepth = d.solutionMoves;
      solveLimits.maxStates = std::max(solveLimits.maxStates, limits.parkingStates);
      SolveResult straight = Solve(model, solveLimits);
      if (straight.status == SolveStatus::Solved) {
        if (shortest.shortest || int(straight.moves.size()) == d.movesLowerBound) d.parkingNeeded = 0;
      } else if (straight.status != SolveStatus::StateLimit) {
        d.parkingNeeded = 1;
      }
    }
  }
  d.score = DifficultyScore(d.solutionMoves, d.deadEndShare, d.randomLossShare);
  return d;
}

std::vector<Move> LosingPlayout(const RulesModel& model, uint64_t seed, int tries, int maxMoves) {
  Rng rng(seed);
  std::vector<Move> moves, played;
  std::vector<State> next;
  for (int t = 0; t < tries; ++t) {
    State s = model.Initial();
    played.clear();
    for (int k = 0; k < maxMoves && !model.Won(s); ++k) {
      ReliableMoves(model, s, moves, next);
      if (moves.empty()) {
        if (model.DefeatTest(s)) return played;
        break;
      }
      size_t pick = size_t(rng.Int(0, int(next.size()) - 1));
      played.push_back(moves[pick]);
      s = next[pick];
    }
  }
  return {};
}

}  // namespace tools
