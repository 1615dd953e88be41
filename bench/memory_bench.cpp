// Peak memory (max RSS) of a headless showcase run, beside a bare SDL program that draws one frame
// with the same software renderer. Each case runs in a fresh child process of this program so the
// figures do not mix; the showcase case reports its ratio to the bare one.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bare_sdl_frame.h"
#include "platform/headless/headless_driver.h"
#include "platform/sdl/offscreen_target.h"
#include "runtime/ui/draw_list_builder.h"
#include "scenes/showcase.h"

extern char** environ;

namespace {

constexpr const char* kChildFlag = "--memory-child=";
constexpr int kShowcaseFrames = 600;  // 10 s of game time
constexpr int kScreenW = 540, kScreenH = 1170;  // screen pixels, the game's default

int BareSdlFrame() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  bench::DrawBareFrame(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  SDL_Quit();
  return 0;
}

int ShowcaseRun() {
  rt::Engine engine(kScreenW, kScreenH);
  boltfall::RegisterShowcaseScene(engine);
  engine.scenes().LoadScene(boltfall::kShowcaseScene);
  platform::HeadlessOptions options;
  options.frames = kShowcaseFrames;
  platform::RunHeadless(engine, options, nullptr);
  rt::DrawList list;
  rt::BuildDrawList(engine, list);
  platform::OffscreenTarget target(kScreenW, kScreenH);
  target.Draw(list, kScreenW, kScreenH);
  return 0;
}

// Runs this program again as a child doing one case; returns its max RSS in KiB (0 on failure).
long ChildPeakKib(const char* which) {
  std::string self = "/proc/self/exe", flag = std::string(kChildFlag) + which;
  char* argv[] = {self.data(), flag.data(), nullptr};
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) != 0) return 0;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
  return usage.ru_maxrss;  // KiB on Linux
}

void Measure(benchmark::State& state, const char* which) {
  long kib = 0;
  for (auto _ : state) kib = ChildPeakKib(which);
  if (kib == 0) state.SkipWithError("child run failed");
  state.counters["max_rss_KiB"] = double(kib);
}

void BM_BareSdlOneFrame(benchmark::State& state) { Measure(state, "bare"); }

void BM_ShowcaseHeadless(benchmark::State& state) {
  Measure(state, "showcase");
  long bare = ChildPeakKib("bare");
  if (bare > 0) state.counters["ratio_to_bare"] = state.counters["max_rss_KiB"] / double(bare);
}

BENCHMARK(BM_BareSdlOneFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowcaseHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], kChildFlag, std::strlen(kChildFlag)) == 0) {
    std::string which = argv[1] + std::strlen(kChildFlag);
    return which == "bare" ? BareSdlFrame() : which == "showcase" ? ShowcaseRun() : 2;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
