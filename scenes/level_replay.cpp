#include "scenes/level_replay.h"

#include "puzzle/board_outlook.h"
#include "puzzle/level_data.h"
#include "runtime/core/engine.h"
#include "runtime/io/memory_prefs.h"
#include "scenes/game_scene.h"
#include "scenes/game_scene_run.h"

#include <memory>

namespace boltfall {

namespace {

constexpr int kFramesPerMove = 180;

}  // namespace

GameReplay ReplayInGame(const std::string& levelsRoot, const std::string& catalogueFile, LevelChoice choice,
                        int paceFrames) {
  const std::string source = std::string(puzzle::LevelListFolder(choice.list)) + "/" + puzzle::LevelFileName(choice.index);
  const puzzle::LevelData data = puzzle::LoadLevelFile(levelsRoot + "/" + source, source);
  rt::Engine engine;
  engine.services().prefs = std::make_shared<rt::MemoryPreferenceStore>();
  RegisterGameScene(engine, {levelsRoot, catalogueFile, choice, false});
  engine.scenes().LoadScene("Game");
  // The replay plays a known solution: searching each resting board for a way out is wasted work.
  if (BoardOutlook::Exists()) BoardOutlook::Ins().enabled = false;
  LevelRunOptions run;
  run.solution = &data.solution;
  run.paceFrames = paceFrames;
  run.settleFrames = 0;
  // Ten seconds of play beyond what each move needs when it waits for the board, so a replay
  // that lost its way ends soon.
  run.maxFrames = 600 + kFramesPerMove * int(data.solution.size());
  const LevelRunResult result = RunLevel(engine, run);
  GameReplay replay;
  replay.outcome = result.outcome;
  replay.won = result.outcome == LevelOutcome::Won;
  replay.frames = result.frames;
  replay.retries = result.retries;
  if (LevelManager::Exists()) replay.platesLeft = LevelManager::Ins().ironLeft;
  return replay;
}

}  // namespace boltfall
