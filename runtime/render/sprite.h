// A sprite: a rectangle of a shared texture with a pivot and a pixels-per-unit scale. Sprites
// are immutable and shared; renderers hold them by SpritePtr.
#pragma once
#include <memory>
#include <string>

#include "runtime/core/math.h"
#include "runtime/render/draw_list.h"

namespace rt {

// Nine-slice borders in texture pixels, measured inward from each edge of a sprite's rect.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

struct Sprite {
  using Border = SpriteBorder;

  std::string name;
  std::shared_ptr<const Texture> texture;
  Rect rect;                     // pixels inside the texture, origin top-left
  Vec2 pivot{0.5f, 0.5f};        // 0..1 across rect, origin bottom-left
  float pixelsPerUnit = 100;     // texture pixels per world unit
  Border border;

  // Size in world units (rect size / pixelsPerUnit).
  Vec2 worldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
  // Texture coordinates (0..1) of a point given in rect pixels from the rect's top-left corner.
  Vec2 Uv(float px, float py) const {
    return {(rect.x + px) / float(texture->width), (rect.y + py) / float(texture->height)};
  }

  // A sprite covering the whole texture.
  static std::shared_ptr<const Sprite> Create(std::shared_ptr<const Texture> texture, std::string name,
                                              float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f},
                                              SpriteBorder border = SpriteBorder());
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace rt
