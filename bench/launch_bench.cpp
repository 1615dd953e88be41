// Launch to the first drawn frame: the program's wiring, every level and the catalogue loaded and
// checked, the Loading scene built, one frame run and drawn in a window (dummy video driver),
// beside a bare SDL program that opens the same window and draws one frame; prints the ratio.
#include <SDL.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/headless_game.h"
#include "bench/bare_sdl_frame.h"
#include "bench/ratio_main.h"
#include "platform/sdl/window_runner.h"
#include "runtime/ui/draw_list_builder.h"

namespace {

constexpr int kScreenW = 540, kScreenH = 1170;  // window pixels, the game's default

std::filesystem::path FreshDataDir() {
  char name[] = "/tmp/boltfall-launch-bench-XXXXXX";
  return ::mkdtemp(name) ? std::filesystem::path(name) : std::filesystem::path();
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path dir = FreshDataDir();  // a first launch every time
    state.ResumeTiming();
    {
      rt::Engine engine(kScreenW, kScreenH);
      engine.scenes().LoadScene(boltfall::WireHeadlessGame(engine, dir));
      platform::WindowOptions window;
      window.maxFrames = 1;
      if (platform::RunWindow(engine, window, rt::BuildDrawList) != 0) state.SkipWithError("no window");
    }
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BareSdlWindowFrame(benchmark::State& state) {
  for (auto _ : state) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) state.SkipWithError(SDL_GetError());
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kScreenW, kScreenH,
                                          SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) state.SkipWithError(SDL_GetError());
    bench::DrawBareFrame(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
  }
}
BENCHMARK(BM_BareSdlWindowFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  spdlog::set_level(spdlog::level::warn);  // time the game, not the terminal printing its info lines
  return bench::RunWithRatios(argc, argv, {{"BM_LaunchToFirstFrame/iterations:10", "BM_BareSdlWindowFrame/iterations:10",
                                            "launch to first drawn frame / bare SDL window frame"}});
}
