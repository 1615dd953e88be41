#include "app/level_run.h"

#include <cstdio>

#include "platform/headless/frame_time_log.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/tap_script.h"
#include "puzzle/level_data.h"
#include "runtime/ui/draw_list_builder.h"
#include "scenes/game_scene.h"
#include "scenes/game_scene_run.h"

int RunLevelHeadless(rt::Engine& engine, const platform::CommandLine& line, const std::filesystem::path& levelsRoot) {
  const boltfall::LevelChoice choice = boltfall::ParseLevelChoice(line.level);
  boltfall::LevelRunOptions run;
  if (line.frames) run.maxFrames = *line.frames;
  puzzle::LevelData data;
  if (line.solution) {
    const std::string source = std::string(puzzle::LevelListFolder(choice.list)) + "/" + puzzle::LevelFileName(choice.index);
    data = puzzle::LoadLevelFile((levelsRoot / source).string(), source);
    run.solution = &data.solution;
  }
  if (!line.tapsPath.empty())
    for (const platform::ScriptedTap& tap : platform::LoadTapScript(line.tapsPath)) run.taps.push_back({tap.frame, tap.position});

  platform::FrameTimeLog times;
  run.beforeFrame = [&times] { times.BeginFrame(); };
  run.afterFrame = [&times] { times.EndFrame(); };
  const boltfall::LevelRunResult result = boltfall::RunLevel(engine, run);
  const bool won = result.outcome == boltfall::LevelOutcome::Won;
  std::printf("%s %d\n", won ? "won" : "lost", result.frames);
  std::fflush(stdout);
  if (!line.screenshotPath.empty() && !platform::SaveScreenshot(engine, rt::BuildDrawList, line.screenshotPath)) return 1;
  if (!line.frameTimesPath.empty() && !times.Write(line.frameTimesPath)) return 1;
  engine.NotifyQuit();
  return won ? 0 : 1;
}
