// The renderers and canvases of one engine that are currently enabled, so that drawing never
// searches the scene.
#pragma once
#include <vector>

#include "runtime/ref.h"

namespace rt {

class Renderer;
class Canvas;

class RenderRegistry {
 public:
  void Add(Renderer* r);
  void Remove(Renderer* r);
  void Add(Canvas* c);
  void Remove(Canvas* c);

  // World renderers by sortingOrder, ties in creation order.
  std::vector<Renderer*> SortedRenderers() const;
  // Canvases drawn as their own layer, by sortingOrder, ties in hierarchy order.
  std::vector<Canvas*> SortedCanvases() const;

 private:
  std::vector<Ref<Renderer>> renderers_;
  std::vector<Ref<Canvas>> canvases_;
};

}  // namespace rt
