/*
 * Fits the reference resolution inside the screen with one uniform scale, from which both the
 * canvas size and the mapping to the screen follow, and keeps the canvas in the registry while it
 * is enabled.
 */
#include "runtime/ui/ui_canvas.h"

#include <algorithm>

#include "runtime/core/engine.h"
#include "runtime/ui/canvas_registry.h"
#include "runtime/ui/ui_event_system.h"
#include "runtime/ui/ui_layout.h"

namespace rt {

float Canvas::scaleFactor() const {
  float sx = engine().screenWidth() / referenceResolution.x, sy = engine().screenHeight() / referenceResolution.y;
  // The smaller ratio wins: a 1080 x 1920 screen gives min(1, 0.82), so size() is about 1316 x
  // 2340.
  return std::min(sx, sy);
}

Vec2 Canvas::size() const {
  float s = scaleFactor();
  return {engine().screenWidth() / s, engine().screenHeight() / s};
}

Affine2 Canvas::CanvasToScreen() const {
  float s = scaleFactor();
  return {s, 0, 0, -s, 0, float(engine().screenHeight())};
}

bool Canvas::isLayer() const { return overrideSorting || IsRootCanvas(gameObject()); }

void Canvas::OnEnable() {
  engine().system<CanvasRegistry>().Add(this);
  engine().system<UiEventSystem>();  // pointer events run from the first canvas on
  registered_ = true;
}

void Canvas::OnDisable() {
  if (registered_) engine().system<CanvasRegistry>().Remove(this);
  registered_ = false;
}

}  // namespace rt
