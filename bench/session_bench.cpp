// Peak memory of a 15-level headless session of the real game: the end-to-end playthrough (every
// launch through the Loading scene, each level's recorded solution tapped on the board, the win
// popup's claims, a quit and relaunch between levels) run as a child process of the test program
// built beside this one, beside a bare SDL program that opens a window and draws one frame, in a
// child of its own. Also prints the 99th percentile of the session's frame times. Prints the ratio.
#include <SDL.h>
#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/ratio_main.h"
#include "platform/headless/frame_time_log.h"

extern char** environ;

namespace {

constexpr int kScreenW = 540, kScreenH = 1170;  // window pixels, the game's default
constexpr const char* kSessionFilter = "--gtest_filter=PlaythroughTest.FifteenLevels*";

const std::filesystem::path kFrameTimes = std::filesystem::temp_directory_path() / "boltfall-session-frames.txt";

int BareSdlWindowFrame() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, kScreenW, kScreenH, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 43, 58, 85, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

// Peak resident memory of a finished child in KiB, or -1 when it could not run; `passed` tells
// whether it exited with status 0.
long PeakKib(pid_t pid, bool* passed = nullptr) {
  int status = 0;
  rusage usage{};
  if (pid <= 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
  const bool ok = WEXITSTATUS(status) == 0;
  if (passed) *passed = ok;
  return passed || ok ? usage.ru_maxrss : -1;
}

bool sessionPassed = false;

long SessionPeakKib() {
  const std::string tests = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "boltfall_tests").string();
  ::setenv("BOLTFALL_FRAME_TIMES", kFrameTimes.c_str(), 1);
  char* argv[] = {const_cast<char*>(tests.c_str()), const_cast<char*>(kSessionFilter), nullptr};
  // The game's information lines go nowhere: the session is timed, not the terminal.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool started = ::posix_spawn(&pid, tests.c_str(), &quiet, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&quiet);
  ::unsetenv("BOLTFALL_FRAME_TIMES");
  return started ? PeakKib(pid, &sessionPassed) : -1;
}

long BarePeakKib() {
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(BareSdlWindowFrame());
  return PeakKib(pid);
}

// The session's frame times as its log wrote them ("frame milliseconds" lines after comments).
platform::FrameTimeLog ReadFrameTimes() {
  platform::FrameTimeLog log;
  std::ifstream in(kFrameTimes);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    if (space != std::string::npos) log.Add(std::stod(line.substr(space + 1)));
  }
  return log;
}

double sessionMib = 0, bareMib = 0;

void BM_FifteenLevelSession(benchmark::State& state) {
  for (auto _ : state) {
    const long kib = SessionPeakKib();
    if (kib < 0) state.SkipWithError("the playthrough did not run");
    sessionMib = double(kib) / 1024;
  }
  const platform::FrameTimeLog frames = ReadFrameTimes();
  state.counters["peak_MiB"] = sessionMib;
  state.counters["frames"] = double(frames.millis().size());
  state.counters["p99_ms"] = frames.Percentile(0.99);
  state.counters["max_ms"] = frames.Percentile(1.0);
  // A playthrough that stopped early measured fewer levels: say so beside the figures.
  if (!sessionPassed) state.SetLabel("playthrough FAILED early: see boltfall_tests --gtest_filter=PlaythroughTest.*");
}
BENCHMARK(BM_FifteenLevelSession)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BareSdlWindowFrame(benchmark::State& state) {
  for (auto _ : state) {
    const long kib = BarePeakKib();
    if (kib < 0) state.SkipWithError("the bare SDL program failed");
    bareMib = double(kib) / 1024;
  }
  state.counters["peak_MiB"] = bareMib;
}
BENCHMARK(BM_BareSdlWindowFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  spdlog::set_level(spdlog::level::warn);
  bench::RunWithRatios(argc, argv, {});
  if (sessionMib > 0 && bareMib > 0)
    std::printf("15-level session peak memory / bare SDL window frame: %.2f\n", sessionMib / bareMib);
  return 0;
}
