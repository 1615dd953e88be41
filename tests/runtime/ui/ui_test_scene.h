// Small helpers that build UI trees for the runtime UI tests.
#pragma once
#include <algorithm>
#include <cstdint>

#include "runtime/core/engine.h"
#include "runtime/render/draw_list.h"
#include "runtime/ui/ui_canvas.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_rect_transform.h"

namespace uitest {

// A root canvas; on a 1080 x 2340 screen one reference pixel is one screen pixel.
inline rt::Canvas* MakeCanvas(rt::Engine& engine, const char* name = "Canvas", int sortingOrder = 0) {
  rt::GameObject* go = engine.CreateObject(name);
  auto* c = go->AddComponent<rt::Canvas>();
  c->sortingOrder = sortingOrder;
  return c;
}

// An image element with a fixed size centred on a point given in canvas pixels (y up).
inline rt::Image* MakeImage(rt::Engine& engine, rt::Transform* parent, const char* name, rt::Vec2 center, rt::Vec2 size) {
  rt::GameObject* go = engine.CreateObject(name, parent);
  auto* rt = go->AddComponent<rt::RectTransform>();
  rt->Place({0, 0}, center, size);
  return go->AddComponent<rt::Image>();
}

// Canvas pixels (y up) to screen pixels on a 1080 x 2340 screen.
inline rt::Vec2 Screen(rt::Vec2 canvas) { return {canvas.x, 2340 - canvas.y}; }

// Quads of the list whose screen box contains p.
inline int QuadsCovering(const rt::DrawList& list, rt::Vec2 p) {
  int n = 0;
  for (const auto& cmd : list.commands)
    for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; i += 6) {
      float x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
      for (uint32_t k = 0; k < 6; ++k) {
        rt::Vec2 v = list.vertices[list.indices[i + k]].position;
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
      }
      if (p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1) ++n;
    }
  return n;
}

}  // namespace uitest
