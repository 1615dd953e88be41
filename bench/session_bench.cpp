// A 15-level headless session of the real game (launch through the Loading scene, each level's
// recorded solution played by taps on the board, the next level loaded as a claim does): its peak
// memory beside a bare SDL program that opens a window and draws one frame, each in a forked
// child, and the 99th percentile of its frame times (frame times also written with
// BOLTFALL_FRAME_TIMES=FILE). Prints the memory ratio.
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/headless_game.h"
#include "bench/ratio_main.h"
#include "platform/headless/frame_time_log.h"
#include "puzzle/level_data.h"
#include "puzzle/level_manager.h"
#include "save/data_manager.h"
#include "scenes/game_scene_run.h"
#include "screens/ui_manager.h"

namespace {

constexpr int kLevels = 15;
constexpr int kLaunchFrames = 240;  // the loading bar and its fade, 1/60 s each
constexpr int kChangeFrames = 120;  // at most, for the fade of a scene change
constexpr float kFrame = 1.f / 60;
constexpr int kScreenW = 540, kScreenH = 1170;

// Exit status of a session child: 0, or the number of the first level not won.
int Session() {
  char name[] = "/tmp/boltfall-session-bench-XXXXXX";
  if (!::mkdtemp(name)) return 100;
  const std::vector<puzzle::LevelData> levels =
      puzzle::LoadLevelList((boltfall::ShippedGameData() / "levels").string(), puzzle::LevelList::Normal);
  platform::FrameTimeLog times;
  int failed = 0;
  {
    rt::Engine engine(kScreenW, kScreenH);
    engine.scenes().LoadScene(boltfall::WireHeadlessGame(engine, name));
    for (int i = 0; i < kLaunchFrames; ++i) {
      times.BeginFrame();
      engine.Frame(kFrame);
      times.EndFrame();
    }
    for (int n = 0; n < kLevels && !failed; ++n) {
      boltfall::LevelRunOptions run;
      run.solution = &levels[boltfall::LevelManager::Ins().indexLevel].solution;
      run.beforeFrame = [&] { times.BeginFrame(); };
      run.afterFrame = [&] { times.EndFrame(); };
      if (boltfall::RunLevel(engine, run).outcome != boltfall::LevelOutcome::Won) failed = n + 1;
      // What a claim does to the record, then the next level's scene.
      boltfall::PlayerRecord& record = boltfall::DataManager::Ins().dataSaved;
      record.indexLevel = ++record.level;
      const int loads = engine.scenes().loadCount();
      boltfall::UIManager::Ins().ChangeScene(boltfall::Scene::Game);
      // Through the fade to the new scene's first frame, where its LevelManager picks the level.
      for (int i = 0; i < kChangeFrames && engine.scenes().loadCount() == loads; ++i) {
        times.BeginFrame();
        engine.Frame(kFrame);
        times.EndFrame();
      }
      times.BeginFrame();
      engine.Frame(kFrame);
      times.EndFrame();
    }
    engine.NotifyQuit();
  }
  std::printf("session: %zu frames, median %.3f ms, p99 %.3f ms, max %.3f ms%s\n", times.millis().size(),
              times.Percentile(0.5), times.Percentile(0.99), times.Percentile(1.0),
              failed ? (" (level " + std::to_string(failed) + " was not won)").c_str() : "");
  if (const char* path = std::getenv("BOLTFALL_FRAME_TIMES")) times.Write(path);
  std::fflush(stdout);
  std::filesystem::remove_all(name);
  return failed;
}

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

// Runs one case in a forked child; its peak resident memory in KiB, or -1 when it failed.
long ChildPeakKib(int (*run)()) {
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(run());
  int status = 0;
  rusage usage{};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

double sessionMib = 0, bareMib = 0;

void Measure(benchmark::State& state, int (*run)(), double& mib) {
  for (auto _ : state) {
    const long kib = ChildPeakKib(run);
    if (kib < 0) state.SkipWithError("the child failed");
    mib = double(kib) / 1024;
  }
  state.counters["peak_MiB"] = mib;
}

void BM_FifteenLevelSession(benchmark::State& state) { Measure(state, Session, sessionMib); }
BENCHMARK(BM_FifteenLevelSession)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BareSdlWindowFrame(benchmark::State& state) { Measure(state, BareSdlWindowFrame, bareMib); }
BENCHMARK(BM_BareSdlWindowFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  bench::RunWithRatios(argc, argv, {});
  if (bareMib > 0) std::printf("15-level session peak memory / bare SDL window frame: %.2f\n", sessionMib / bareMib);
  return 0;
}
