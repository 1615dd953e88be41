#include "scenes/register_scenes.h"

#include "scenes/loading_scene.h"
#include "screens/game_state.h"
#include "scenes/showcase.h"

namespace boltfall {

std::string RegisterScenes(rt::Engine& engine, const GameOptions& options) {
  RegisterShowcaseScene(engine);
  RegisterLoadingScene(engine, {(options.gameDataDir / "catalogue.json").string()});
  RegisterPlaceholderGameScene(engine);
  return SceneName(Scene::Loading);
}

}  // namespace boltfall
