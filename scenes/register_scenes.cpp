/*
 * Registers the showcase, loading and game scenes with the engine and picks the one to open first.
 * All paths come from the game data folder in the options, and each settings struct is filled
 * before its scene is registered. A level named in the options makes the game scene the first one;
 * otherwise the loading scene is.
 */
#include "scenes/register_scenes.h"

#include "game/game_state.h"
#include "puzzle/level_data.h"
#include "runtime/io/json_read.h"
#include "scenes/game_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/showcase.h"

namespace boltfall {

namespace {

// A list that cannot be counted bounds nothing (the launch check names it).
int CountOrZero(const std::filesystem::path& levelsRoot, puzzle::LevelList list) {
  try {
    return puzzle::CountLevelFiles(levelsRoot.string(), list);
  } catch (const rt::DataError&) {
    // Only a data error becomes zero; other exceptions still leave RegisterScenes.
    return 0;
  }
}

}  // namespace

std::string RegisterScenes(rt::Engine& engine, const GameOptions& options) {
  engine.SetWorkInFrame(options.headless);
  RegisterShowcaseScene(engine);
  const std::string catalogue = (options.gameDataDir / "catalogue.json").string();
  LoadingSceneSettings loading{catalogue, LoadingSceneSettings{}.loadDuration, (options.gameDataDir / "config").string()};
  const std::filesystem::path levels = options.gameDataDir / "levels";
  loading.levelBounds.normalLevels = CountOrZero(levels, puzzle::LevelList::Normal);
  loading.levelBounds.challengeLevels = CountOrZero(levels, puzzle::LevelList::Challenge);
  loading.levelBounds.superHardLevels = CountOrZero(levels, puzzle::LevelList::SuperHard);
  loading.checkedLevelsRoot = levels.string();
  RegisterLoadingScene(engine, loading);
  GameSceneSettings game{(options.gameDataDir / "levels").string(), catalogue, std::nullopt, options.developmentBuild};
  game.storeFile = (options.gameDataDir / "config" / "store.json").string();
  game.checkShippedLists = true;
  // An empty option leaves forcedLevel without a value, which the return below reads as a normal
  // start.
  if (!options.level.empty()) game.forcedLevel = ParseLevelChoice(options.level);
  RegisterGameScene(engine, game);
  // A level run opens its level at once.
  return game.forcedLevel ? SceneName(Scene::Game) : SceneName(Scene::Loading);
}

}  // namespace boltfall
