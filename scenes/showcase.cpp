#include "scenes/showcase.h"

namespace boltfall {

void RegisterShowcaseScene(rt::Engine& engine) {
  engine.scenes().Register(kShowcaseScene, [](rt::Engine& e) { e.CreateObject("Showcase"); });
}

}  // namespace boltfall
