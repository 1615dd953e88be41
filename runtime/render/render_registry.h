// The world renderers of one engine that are currently enabled, so that drawing never searches
// the scene.
#pragma once
#include "runtime/core/engine_system.h"
#include <cstddef>
#include <cstdint>
#include <unordered_map>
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
  // Where each renderer is in renderers_, by instance id: a scene load adds and removes every
  // board piece, and a search of the list per piece grew with the square of the board.
  std::unordered_map<int32_t, size_t> places_;
};

}  // namespace rt
