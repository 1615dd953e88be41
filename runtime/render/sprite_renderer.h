// Draws a sprite in the world at its object's pose, through the main camera.
#pragma once
#include <optional>

#include "runtime/render/renderer.h"
#include "runtime/render/sprite.h"

namespace rt {

class SpriteRenderer final : public Renderer {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(SpritePtr s, int order = 0) : sprite(std::move(s)) { sortingOrder = order; }

  SpritePtr sprite;  // nothing is drawn without one
  Color color = Color::White();
  bool flipX = false, flipY = false;
  // World size to draw at instead of the sprite's own (its pixels / pixelsPerUnit).
  std::optional<Vec2> drawSize;

  // Size drawn, world units, before the object's scale.
  Vec2 size() const;
  void Draw(RenderContext& context) override;
};

}  // namespace rt
