// The game binary as a fresh process, timed and weighed from outside, beside a bare SDL process
// doing the least a launch needs (open the window, parse the first level file, open the SQLite
// store, draw one frame):
// - launch: the game opening its window (dummy video driver), drawing its first frame and quitting,
//   on a fresh data folder (a first launch: the store is made) and on the folder of an earlier
//   launch (a later one), the bare process likewise;
// - session: the game playing fifteen normal levels by their recorded solutions in one process,
//   a scene load per level; its peak memory, its memory after level 2 and after level 15, and
//   the slowest first frame of a level and slowest other frame it reports.
// BOLTFALL_GAME names another game binary to measure (an older build); the default is the one
// built beside this program.
#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bare_sdl_frame.h"
#include "bench/ratio_main.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kScreenW = 540, kScreenH = 1170;  // window pixels, the game's default
constexpr int kSessionLevels = 15;
constexpr const char* kBareFlag = "--bare-launch";

fs::path Self() { return fs::read_symlink("/proc/self/exe"); }

fs::path Game() {
  const char* chosen = std::getenv("BOLTFALL_GAME");
  return chosen && *chosen ? fs::path(chosen) : Self().parent_path() / "boltfall";
}

fs::path FreshDir() {
  char name[] = "/tmp/boltfall-process-bench-XXXXXX";
  return ::mkdtemp(name) ? fs::path(name) : fs::path();
}

struct Finished {
  bool ok = false;
  double peakMib = 0;
};

// Runs a program to its end with its output going to `out` (or nowhere).
Finished RunProcess(const std::vector<std::string>& args, const fs::path& out = "/dev/null") {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool started = ::posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&files);
  Finished f;
  int status = 0;
  rusage usage{};
  if (!started || ::wait4(pid, &status, 0, &usage) != pid) return f;
  f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  f.peakMib = double(usage.ru_maxrss) / 1024;
  return f;
}

// The bare launch, run in a child process of its own.
int BareLaunch(const fs::path& dataDir) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kScreenW, kScreenH,
                                        SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) return 1;
  std::ifstream in(fs::path(BOLTFALL_SOURCE_DIR) / "data/levels/normal/001.json");
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json level = nlohmann::json::parse(text.str());
  if (!level.contains("plates")) return 1;
  sqlite3* db = nullptr;
  if (sqlite3_open((dataDir / "prefs.db").c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value TEXT)", nullptr, nullptr,
                   nullptr) != SQLITE_OK)
    return 1;
  sqlite3_close(db);
  bench::DrawBareFrame(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

double barePeakMib = 0, sessionPeakMib = 0;

void BM_GameLaunch(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path dir = FreshDir();  // a first launch every time
    state.ResumeTiming();
    if (!RunProcess({Game().string(), "--frames", "1", "--data-dir", dir.string()}).ok) state.SkipWithError("the game failed");
    state.PauseTiming();
    fs::remove_all(dir);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameLaunch)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_BareLaunch(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path dir = FreshDir();
    state.ResumeTiming();
    const Finished f = RunProcess({Self().string(), kBareFlag, dir.string()});
    if (!f.ok) state.SkipWithError("the bare launch failed");
    barePeakMib = std::max(barePeakMib, f.peakMib);
    state.PauseTiming();
    fs::remove_all(dir);
    state.ResumeTiming();
  }
  state.counters["peak_MiB"] = barePeakMib;
}
BENCHMARK(BM_BareLaunch)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// A later launch: every timed run finds the folder an earlier run left.
void LaunchAgain(benchmark::State& state, const std::vector<std::string>& command, const fs::path& dir) {
  if (!RunProcess(command).ok) state.SkipWithError("the first launch failed");
  for (auto _ : state)
    if (!RunProcess(command).ok) state.SkipWithError("the launch failed");
  fs::remove_all(dir);
}

void BM_GameLaunchAgain(benchmark::State& state) {
  const fs::path dir = FreshDir();
  LaunchAgain(state, {Game().string(), "--frames", "1", "--data-dir", dir.string()}, dir);
}
BENCHMARK(BM_GameLaunchAgain)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_BareLaunchAgain(benchmark::State& state) {
  const fs::path dir = FreshDir();
  LaunchAgain(state, {Self().string(), kBareFlag, dir.string()}, dir);
}
BENCHMARK(BM_BareLaunchAgain)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// One line the game prints per level: "won FRAMES LEVEL resident_kib K first_frame_ms F
// slowest_other_frame_ms S".
struct LevelLine {
  bool won = false;
  double residentMib = 0, firstMs = 0, slowestMs = 0;
};

std::vector<LevelLine> ReadLevelLines(const fs::path& file) {
  std::vector<LevelLine> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string outcome, level, residentKey, firstKey, slowestKey;
    int frames = 0;
    long kib = 0;
    LevelLine l;
    if (words >> outcome >> frames >> level >> residentKey >> kib >> firstKey >> l.firstMs >> slowestKey >> l.slowestMs &&
        residentKey == "resident_kib") {
      l.won = outcome == "won";
      l.residentMib = double(kib) / 1024;
      out.push_back(l);
    }
  }
  return out;
}

void BM_FifteenLevelSession(benchmark::State& state) {
  std::vector<LevelLine> levels;
  for (auto _ : state) {
    const fs::path dir = FreshDir(), out = dir / "levels.txt";
    const Finished f = RunProcess({Game().string(), "--headless", "--level", "normal/001", "--solution", "--levels",
                                   std::to_string(kSessionLevels), "--data-dir", dir.string()},
                                  out);
    levels = ReadLevelLines(out);
    fs::remove_all(dir);
    sessionPeakMib = f.peakMib;
    if (!f.ok || levels.size() != size_t(kSessionLevels)) state.SkipWithError("the session did not win all its levels");
  }
  if (levels.size() < 2) return;
  double firstMax = 0, otherMax = 0;
  for (const LevelLine& l : levels) firstMax = std::max(firstMax, l.firstMs), otherMax = std::max(otherMax, l.slowestMs);
  state.counters["peak_MiB"] = sessionPeakMib;
  state.counters["after_level2_MiB"] = levels[1].residentMib;
  state.counters["after_last_MiB"] = levels.back().residentMib;
  state.counters["growth_pct"] = 100 * (levels.back().residentMib / levels[1].residentMib - 1);
  state.counters["slowest_first_frame_ms"] = firstMax;
  state.counters["slowest_other_frame_ms"] = otherMax;
}
BENCHMARK(BM_FifteenLevelSession)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == kBareFlag) return BareLaunch(argv[2]);
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  bench::RunWithRatios(argc, argv,
                       {{"BM_GameLaunch/iterations:10/real_time", "BM_BareLaunch/iterations:10/real_time",
                         "game launch / bare launch"},
                        {"BM_GameLaunchAgain/iterations:10/real_time", "BM_BareLaunchAgain/iterations:10/real_time",
                         "later game launch / later bare launch"}});
  if (sessionPeakMib > 0 && barePeakMib > 0)
    std::printf("15-level session peak memory / bare launch peak memory: %.2f\n", sessionPeakMib / barePeakMib);
  return 0;
}
