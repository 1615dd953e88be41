// The board outlook on the largest shipped level, halfway through its recorded solution played in
// the real game: reading the board and searching it (the worker's work), beside a bare search of
// the same board from the level's own model; and one game frame while a search runs on another
// thread, beside the same frame with none. Read-and-search times each call and reports its median
// and 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "bench/ratio_main.h"
#include "puzzle/board_outlook.h"
#include "puzzle/board_reading.h"
#include "puzzle/level_manager.h"
#include "puzzle/rules_model.h"
#include "puzzle/solution_player.h"
#include "runtime/core/engine.h"
#include "runtime/io/memory_prefs.h"
#include "scenes/game_scene.h"

namespace {

constexpr float kFrame = 1.f / 60;
constexpr int kMaxFrames = 60 * 120;
const std::string kData = std::string(BOLTFALL_SOURCE_DIR) + "/data";

// The shipped level with the most plates, then the most holes.
boltfall::LevelChoice LargestLevel(puzzle::LevelData& out) {
  boltfall::LevelChoice best;
  size_t bestPlates = 0, bestHoles = 0;
  for (puzzle::LevelList list : {puzzle::LevelList::Normal, puzzle::LevelList::Hard, puzzle::LevelList::Challenge,
                                 puzzle::LevelList::SuperHard}) {
    if (!std::filesystem::is_directory(kData + "/levels/" + puzzle::LevelListFolder(list))) continue;
    const std::vector<puzzle::LevelData> levels = puzzle::LoadLevelList(kData + "/levels", list);
    for (size_t i = 0; i < levels.size(); ++i) {
      const puzzle::LevelData& l = levels[i];
      if (l.plates.size() > bestPlates || (l.plates.size() == bestPlates && l.holes.size() > bestHoles)) {
        bestPlates = l.plates.size(), bestHoles = l.holes.size();
        best = {list, int(i)};
        out = l;
      }
    }
  }
  return best;
}

puzzle::LevelData gLevel;
const boltfall::LevelChoice gChoice = LargestLevel(gLevel);
const std::vector<puzzle::MoveData> gFirstHalf(gLevel.solution.begin(),
                                               gLevel.solution.begin() + long(gLevel.solution.size() / 2));

// A game scene on the level with the first half of its solution played and the board at rest.
struct MidLevel {
  rt::Engine engine;
  MidLevel() {
    engine.services().prefs = std::make_shared<rt::MemoryPreferenceStore>();
    boltfall::RegisterGameScene(engine, {kData + "/levels", kData + "/catalogue.json", gChoice, false});
    engine.scenes().LoadScene("Game");
    boltfall::SolutionPlayer player(gFirstHalf);
    for (int i = 0; i < kMaxFrames && !(player.finished() && Reading()); ++i) {
      if (std::optional<rt::Vec2> tap = player.NextTap(engine)) {
        engine.input().QueuePointerDown(*tap);
        engine.Frame(kFrame);
        engine.input().QueuePointerUp(*tap);
      }
      engine.Frame(kFrame);
    }
    if (!Reading()) throw std::runtime_error("the board did not come to rest halfway through " + gLevel.source);
  }
  std::optional<boltfall::BoardReading> Reading() {
    const boltfall::Level* level = boltfall::LevelManager::Ins().currentLevel.get();
    return level ? boltfall::ReadBoard(*level, engine.camera()) : std::nullopt;
  }
};

MidLevel& Mid() {
  static MidLevel mid;
  return mid;
}

puzzle::SolveLimits OutlookLimits() {
  const boltfall::BoardOutlook defaults;
  puzzle::SolveLimits limits;
  limits.maxStates = defaults.maxStates;
  limits.maxSeconds = defaults.maxSeconds;
  return limits;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void BM_ReadAndSearchMidLevel(benchmark::State& state) {
  MidLevel& mid = Mid();
  const puzzle::SolveLimits limits = OutlookLimits();
  std::vector<double> ms;
  bool winnable = false;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    boltfall::BoardAnswer answer = boltfall::SearchBoard(*mid.Reading(), limits);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    winnable = answer.winnable;
    benchmark::DoNotOptimize(answer.moves.data());
  }
  state.SetLabel(gLevel.source + (winnable ? " winnable" : " NOT SOLVED"));
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  // The board it was, for the tables written from this run.
  state.counters["plates"] = double(gLevel.plates.size());
  state.counters["holes"] = double(gLevel.holes.size());
  state.counters["moves_before"] = double(gFirstHalf.size());
  state.counters["solution_moves"] = double(gLevel.solution.size());
}
BENCHMARK(BM_ReadAndSearchMidLevel)->Unit(benchmark::kMillisecond)->MinTime(2);

// The least the same answer needs: the level's model, built once, searched from the same board.
void BM_BareSearchSameBoard(benchmark::State& state) {
  const puzzle::RulesModel model(gLevel);
  puzzle::State s = model.Initial();
  for (const puzzle::MoveData& m : gFirstHalf) s = model.Apply(s, m);
  puzzle::SolveLimits limits = OutlookLimits();
  limits.requireRescue = false;
  for (auto _ : state) {
    puzzle::SolveResult r = puzzle::SolveFrom(model, s, limits);
    benchmark::DoNotOptimize(r.moves.data());
  }
}
BENCHMARK(BM_BareSearchSameBoard)->Unit(benchmark::kMillisecond)->MinTime(2);

// One frame of the board at rest; with a search of the board running on another thread all along.
void Frames(benchmark::State& state, bool searching) {
  MidLevel& mid = Mid();
  std::atomic<bool> stop{false};
  std::future<void> worker;
  if (searching)
    worker = std::async(std::launch::async, [&stop, reading = *mid.Reading()] {
      puzzle::SolveLimits limits;
      limits.cancel = &stop;
      limits.avoidAmbiguous = false;
      while (!stop) boltfall::SearchBoard(reading, limits);
    });
  for (auto _ : state) mid.engine.Frame(kFrame);
  stop = true;
}
void BM_FrameWhileSearching(benchmark::State& state) { Frames(state, true); }
void BM_FrameIdle(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_FrameWhileSearching)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameIdle)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::printf("largest level: %s (%zu plates, %zu holes), read after %zu of %zu moves\n", gLevel.source.c_str(),
              gLevel.plates.size(), gLevel.holes.size(), gFirstHalf.size(), gLevel.solution.size());
  return bench::RunWithRatios(argc, argv,
                              {{"BM_ReadAndSearchMidLevel/min_time:2.000", "BM_BareSearchSameBoard/min_time:2.000",
                                "read and search / bare search"},
                               {"BM_FrameWhileSearching", "BM_FrameIdle", "frame while searching / idle frame"}});
}
