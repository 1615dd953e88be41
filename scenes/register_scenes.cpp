#include "scenes/register_scenes.h"

#include "scenes/showcase.h"

namespace boltfall {

std::string RegisterScenes(rt::Engine& engine, const GameOptions& options) {
  RegisterShowcaseScene(engine);
  return kShowcaseScene;
}

}  // namespace boltfall
