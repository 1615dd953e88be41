// Cost of reporting analytics events: batches of 100 "level_complete" events through the analytics
// SDK (JSON line built on the caller, written by its background thread, then flushed and synced),
// beside a bare loop that builds and writes the same lines to a file itself and syncs it; prints
// the ratio of the two.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "bench/ratio_main.h"
#include "sdk/analytics_sdk.h"

namespace {

constexpr int kEventsPerBatch = 100;

std::filesystem::path TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "boltfall-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

void BM_AnalyticsSdkBatch(benchmark::State& state) {
  const auto folder = TempFolder();
  {
    rt::AnalyticsSdk sdk({true, folder / "events.jsonl"}, nullptr);
    using P = rt::AnalyticsParameter;
    for (auto _ : state) {
      for (int i = 0; i < kEventsPerBatch; ++i)
        sdk.LogEvent("level_complete", {P::Text("level", "12"), P::Integer("duration", 61),
                                        P::Integer("click_time", i), P::Integer("retry", 2)});
      sdk.Flush();
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AnalyticsSdkBatch)->Unit(benchmark::kMicrosecond);

// The least the same work needs: the same lines built and appended on one thread, then synced.
void BM_BareJsonLines(benchmark::State& state) {
  const auto folder = TempFolder();
  std::FILE* file = std::fopen((folder / "events.jsonl").c_str(), "ab");
  for (auto _ : state) {
    for (int i = 0; i < kEventsPerBatch; ++i) {
      nlohmann::ordered_json line;
      line["time"] = 0;
      line["event"] = "level_complete";
      line["parameters"] = nlohmann::ordered_json::array({{{"name", "level"}, {"kind", "text"}, {"value", "12"}},
                                                          {{"name", "duration"}, {"kind", "integer"}, {"value", 61}},
                                                          {{"name", "click_time"}, {"kind", "integer"}, {"value", i}},
                                                          {{"name", "retry"}, {"kind", "integer"}, {"value", 2}}});
      std::fputs(line.dump().c_str(), file);
      std::fputc('\n', file);
    }
    std::fflush(file);
    ::fsync(fileno(file));
  }
  std::fclose(file);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BareJsonLines)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_AnalyticsSdkBatch", "BM_BareJsonLines", "analytics SDK batch / bare JSON lines"}});
}
