#include "scenes/register_scenes.h"

#include "game/game_state.h"
#include "scenes/game_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/showcase.h"

namespace boltfall {

std::string RegisterScenes(rt::Engine& engine, const GameOptions& options) {
  RegisterShowcaseScene(engine);
  const std::string catalogue = (options.gameDataDir / "catalogue.json").string();
  RegisterLoadingScene(engine, {catalogue, LoadingSceneSettings{}.loadDuration, (options.gameDataDir / "config").string()});
  GameSceneSettings game{(options.gameDataDir / "levels").string(), catalogue, std::nullopt, options.developmentBuild};
  game.storeFile = (options.gameDataDir / "config" / "store.json").string();
  if (!options.level.empty()) game.forcedLevel = ParseLevelChoice(options.level);
  RegisterGameScene(engine, game);
  // A level run opens its level at once.
  return game.forcedLevel ? SceneName(Scene::Game) : SceneName(Scene::Loading);
}

}  // namespace boltfall
