// Describes one frame for the front end: the world renderers through the main camera (by
// sortingOrder, ties in creation order), then every UI canvas layer (by sortingOrder, ties in
// hierarchy order) with its elements in hierarchy order.
#pragma once
#include "runtime/render/draw_list.h"

namespace rt {

class Engine;

// Clears list and fills it with the current frame of engine.
void BuildDrawList(Engine& engine, DrawList& list);

}  // namespace rt
