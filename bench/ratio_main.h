// The main of a benchmark program that times the game beside a bare baseline: runs every case and
// prints "label: ratio" of the two named cases after the table. Both cases must use one time unit.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Keeps each case's real time per iteration: of a repeated case, the median of its repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Aggregate) times[r.benchmark_name()] = r.GetAdjustedRealTime();
      else if (r.aggregate_name == "median") times[r.run_name.str()] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

struct Ratio {
  const char* game;  // case names
  const char* bare;
  const char* label;  // "launch / bare SDL window"
};

inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const Ratio& r : ratios) {
    auto game = reporter.times.find(r.game), bare = reporter.times.find(r.bare);
    if (game != reporter.times.end() && bare != reporter.times.end() && bare->second > 0)
      std::printf("%s: %.2f\n", r.label, game->second / bare->second);
  }
  return 0;
}

}  // namespace bench
