// The canvases of one engine that are currently enabled, so that drawing and pointer events never
// search the scene.
#pragma once
#include <vector>

#include "runtime/core/engine_system.h"
#include "runtime/core/ref.h"

namespace rt {

class Canvas;

class CanvasRegistry : public EngineSystem {
 public:
  void Add(Canvas* c);
  void Remove(Canvas* c);
  // Canvases drawn as their own layer, by sortingOrder, ties in hierarchy order.
  std::vector<Canvas*> SortedCanvases() const;

 private:
  std::vector<Ref<Canvas>> canvases_;
};

}  // namespace rt
