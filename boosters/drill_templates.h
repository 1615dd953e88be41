// The drill's two templates, made once per engine: the drilled hole (an empty Hole with its body,
// tap area and the hole art, in the board's hole layers) and the cut-out the drill leaves in the
// board panel (a freshly cut bevel drawn under the hole).
#pragma once
#include "runtime/core/engine.h"
#include "runtime/core/ref.h"

namespace boltfall {

struct DrillTemplates {
  rt::Ref<rt::GameObject> hole;      // GamePlay.holePrefab
  rt::Ref<rt::GameObject> cutOut;    // GamePlay.holeInSquarePrefab
};

const DrillTemplates& MakeDrillTemplates(rt::Engine& engine);

}  // namespace boltfall
