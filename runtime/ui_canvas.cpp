/*
 * Fits the canvas's reference resolution to the screen with one uniform scale, and keeps the
 * canvas in the engine's renderer registry while it is enabled.
 */
#include "runtime/ui_canvas.h"

#include <algorithm>

#include "runtime/engine.h"
#include "runtime/render_registry.h"
#include "runtime/ui_layout.h"

namespace rt {

float Canvas::scaleFactor() const {
  // The smaller ratio keeps the whole reference area visible: 1920x1080 on a 960x1080 screen gives
  // min(0.5, 1) = 0.5, and size() then grows to 1920x2160.
  float sx = engine().screenWidth() / referenceResolution.x, sy = engine().screenHeight() / referenceResolution.y;
  return std::min(sx, sy);
}

Vec2 Canvas::size() const {
  float s = scaleFactor();
  return {engine().screenWidth() / s, engine().screenHeight() / s};
}

Affine2 Canvas::CanvasToScreen() const {
  float s = scaleFactor();
  // The negative y scale plus the screen height turns y-up into y-down, so canvas y = 0 lands on
  // the bottom edge.
  return {s, 0, 0, -s, 0, float(engine().screenHeight())};
}

bool Canvas::isLayer() const { return overrideSorting || IsRootCanvas(gameObject()); }

void Canvas::OnEnable() {
  engine().renderers().Add(this);
  registered_ = true;
}

void Canvas::OnDisable() {
  if (registered_) engine().renderers().Remove(this);
  registered_ = false;
}

}  // namespace rt
