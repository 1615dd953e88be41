// The world renderers of one engine that are currently enabled, so that drawing never searches
// the scene.
#pragma once
#include "runtime/core/engine_system.h"
#include <vector>

#include "runtime/core/ref.h"

namespace rt {

class Renderer;

class RenderRegistry : public EngineSystem {
 public:
  void Add(Renderer* r);
  void Remove(Renderer* r);

  // World renderers by sortingOrder, ties in creation order.
  std::vector<Renderer*> SortedRenderers() const;

 private:
  std::vector<Ref<Renderer>> renderers_;
};

}  // namespace rt
