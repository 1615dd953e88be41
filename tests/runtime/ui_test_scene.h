// Small helpers that build UI trees for the runtime UI tests.
#pragma once
#include "runtime/engine.h"
#include "runtime/ui_canvas.h"
#include "runtime/ui_image.h"
#include "runtime/ui_rect_transform.h"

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

}  // namespace uitest
