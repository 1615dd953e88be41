#include "tools/lib/game_replay.h"

#include "puzzle/level_data.h"
#include "runtime/engine.h"
#include "runtime/memory_prefs.h"
#include "scenes/game_scene.h"
#include "scenes/game_scene_run.h"

#include <memory>

namespace tools {

namespace {

constexpr int kFramesPerMove = 180;

}  // namespace

GameReplay ReplayInGame(const std::string& levelsRoot, const std::string& catalogueFile, boltfall::LevelChoice choice,
                        int paceFrames) {
  const std::string source = std::string(puzzle::LevelListFolder(choice.list)) + "/" + puzzle::LevelFileName(choice.index);
  const puzzle::LevelData data = puzzle::LoadLevelFile(levelsRoot + "/" + source, source);
  rt::Engine engine;
  engine.services().prefs = std::make_shared<rt::MemoryPreferenceStore>();
  boltfall::RegisterGameScene(engine, {levelsRoot, catalogueFile, choice, false});
  engine.scenes().LoadScene("Game");
  boltfall::LevelRunOptions run;
  run.solution = &data.solution;
  run.paceFrames = paceFrames;
  run.settleFrames = 0;
  // Ten seconds of play beyond what each move needs when it waits for the board, so a replay
  // that lost its way ends soon.
  run.maxFrames = 600 + kFramesPerMove * int(data.solution.size());
  const boltfall::LevelRunResult result = boltfall::RunLevel(engine, run);
  GameReplay replay;
  replay.won = result.outcome == boltfall::LevelOutcome::Won;
  replay.frames = result.frames;
  replay.retries = result.retries;
  if (boltfall::LevelManager::Exists()) replay.platesLeft = boltfall::LevelManager::Ins().ironLeft;
  return replay;
}

}  // namespace tools
