#include "app/level_run.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "game/game_state.h"
#include "platform/headless/frame_time_log.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/tap_script.h"
#include "puzzle/level_data.h"
#include "runtime/ui/draw_list_builder.h"
#include "scenes/game_scene.h"
#include "scenes/game_scene_run.h"

namespace {

// The process's resident memory now, KiB (0 when the system does not say).
long ResidentKib() {
  long pages = 0, resident = 0;
  std::ifstream statm("/proc/self/statm");
  if (!(statm >> pages >> resident)) return 0;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int RunLevelHeadless(rt::Engine& engine, const platform::CommandLine& line, const std::filesystem::path& levelsRoot) {
  boltfall::LevelChoice choice = boltfall::ParseLevelChoice(line.level);
  boltfall::LevelRunOptions run;
  if (line.frames) run.maxFrames = *line.frames;
  if (!line.tapsPath.empty())
    for (const platform::ScriptedTap& tap : platform::LoadTapScript(line.tapsPath)) run.taps.push_back({tap.frame, tap.position});

  platform::FrameTimeLog times;
  run.beforeFrame = [&times] { times.BeginFrame(); };
  run.afterFrame = [&times] { times.EndFrame(); };
  // A recorded solution plays the board outlook off, so nothing it shows depends on the frame a
  // worker's answer lands on: pictures are drawn on threads as in a window, and the frame times
  // are those a player gets.
  if (line.solution) engine.SetWorkInFrame(false);
  boltfall::LevelRunVerdict verdict = boltfall::VerdictOf(boltfall::LevelOutcome::Won);
  bool won = true;
  for (int played = 0; played < line.levels && won; ++played, ++choice.index) {
    const std::string source = std::string(puzzle::LevelListFolder(choice.list)) + "/" + puzzle::LevelFileName(choice.index);
    puzzle::LevelData data;
    if (line.solution) {
      if (played > 0 && !std::filesystem::exists(levelsRoot / source)) break;  // the list ends
      data = puzzle::LoadLevelFile((levelsRoot / source).string(), source);
      run.solution = &data.solution;
    }
    double loadMillis = 0;
    if (played > 0) {
      // A scene load per level, as the game plays them; the new level is chosen before it starts.
      const auto start = std::chrono::steady_clock::now();
      engine.scenes().LoadScene(boltfall::SceneName(boltfall::Scene::Game));
      boltfall::LevelManager::Ins().forcedLevel = choice;
      loadMillis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const size_t firstFrame = times.millis().size();
    const boltfall::LevelRunResult result = boltfall::RunLevel(engine, run);
    verdict = boltfall::VerdictOf(result.outcome);
    won = result.outcome == boltfall::LevelOutcome::Won;
    if (line.levels == 1) {
      std::printf("%s %d\n", verdict.word, result.frames);
      continue;
    }
    // The scene load belongs to the level's first frame, as when the game changes scenes itself.
    const std::vector<double>& ms = times.millis();
    const double first = firstFrame < ms.size() ? ms[firstFrame] + loadMillis : 0;
    const double slowest = firstFrame + 1 < ms.size() ? *std::max_element(ms.begin() + long(firstFrame) + 1, ms.end()) : 0;
    std::printf("%s %d %s resident_kib %ld first_frame_ms %.2f slowest_other_frame_ms %.2f\n", verdict.word,
                result.frames, source.c_str(), ResidentKib(), first, slowest);
  }
  std::fflush(stdout);
  if (!line.screenshotPath.empty() && !platform::SaveScreenshot(engine, rt::BuildDrawList, line.screenshotPath)) return 1;
  if (!line.frameTimesPath.empty() && !times.Write(line.frameTimesPath)) return 1;
  engine.NotifyQuit();
  return verdict.exitStatus;
}
