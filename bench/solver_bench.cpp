// Solver time on the largest shipped level (the one whose search visits the most states), beside a bare baseline that stores and looks up the
// same number of states with no rules applied. Ratio = solver time / baseline time.
#include "bench/ratio_main.h"
#include "puzzle/level_data.h"
#include "puzzle/rules_model.h"
#include "puzzle/solver.h"

#include <benchmark/benchmark.h>

#include <unordered_map>

namespace {

const puzzle::LevelData& LargestLevel() {
  static const puzzle::LevelData level = [] {
    std::string root = std::string(BOLTFALL_SOURCE_DIR) + "/data/levels";
    puzzle::LevelData best;
    size_t bestSize = 0;
    for (auto list : {puzzle::LevelList::Normal, puzzle::LevelList::Hard, puzzle::LevelList::Challenge, puzzle::LevelList::SuperHard})
      for (const auto& l : puzzle::LoadLevelList(root, list)) {
        size_t size = puzzle::Solve(puzzle::RulesModel(l)).states;
        if (size > bestSize) bestSize = size, best = l;
      }
    return best;
  }();
  return level;
}

size_t SolverStates() {
  static const size_t states = puzzle::Solve(puzzle::RulesModel(LargestLevel())).states;
  return states;
}

void BM_SolveLargestLevel(benchmark::State& st) {
  puzzle::RulesModel model(LargestLevel());
  size_t states = 0;
  for (auto _ : st) {
    puzzle::SolveResult r = puzzle::Solve(model);
    states = r.states;
    benchmark::DoNotOptimize(r.moves.data());
  }
  st.SetLabel(LargestLevel().source);
  st.counters["states"] = double(states);
  st.counters["states_per_s"] = benchmark::Counter(double(states), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SolveLargestLevel)->Unit(benchmark::kMillisecond);

// The least the same search must do: hash and keep as many distinct states, with a parent each.
void BM_BaselineStoreStates(benchmark::State& st) {
  size_t n = SolverStates();
  for (auto _ : st) {
    std::unordered_map<puzzle::State, uint32_t, puzzle::StateHash> seen;
    seen.reserve(1 << 16);
    std::vector<puzzle::State> nodes;
    std::vector<uint32_t> parent;
    puzzle::State s;
    for (size_t i = 0; i < n; ++i) {
      s.screws = uint64_t(i * 2654435761u);
      s.poses[0] = i;
      seen.emplace(s, uint32_t(nodes.size()));
      nodes.push_back(s);
      parent.push_back(uint32_t(i / 8));
    }
    benchmark::DoNotOptimize(seen.size());
  }
  st.counters["states"] = double(n);
}
BENCHMARK(BM_BaselineStoreStates)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_SolveLargestLevel", "BM_BaselineStoreStates", "solver / bare state store"}});
}
