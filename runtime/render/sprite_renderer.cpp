/*
 * Draws a sprite as a quad laid around its pivot, with flips and material tiling expressed purely
 * as changes to the texture coordinates.
 */
#include "runtime/render/sprite_renderer.h"

namespace rt {

Vec2 SpriteRenderer::size() const {
  if (drawSize) return *drawSize;
  return sprite ? sprite->worldSize() : Vec2{};
}

void SpriteRenderer::Draw(RenderContext& context) {
  if (!sprite) return;
  SpritePtr shown = material ? material->Apply(sprite) : sprite;
  Color c = color;
  if (material) c = {c.r * material->tint.r, c.g * material->tint.g, c.b * material->tint.b, c.a * material->tint.a};
  if (c.a <= 0) return;
  Vec2 s = size();
  // The pivot lands on the object's origin: a centred pivot and size 2 by 1 start the rectangle at
  // -1, -0.5.
  Rect local{-shown->pivot.x * s.x, -shown->pivot.y * s.y, s.x, s.y};
  Vec2 bl = shown->Uv(0, shown->rect.h), tr = shown->Uv(shown->rect.w, 0);
  if (flipX) std::swap(bl.x, tr.x);
  if (flipY) std::swap(bl.y, tr.y);
  if (material && (material->mainTextureOffset != Vec2{0, 0} || material->mainTextureScale != Vec2{1, 1})) {
    Vec2 k = material->mainTextureScale, o = material->mainTextureOffset;
    // Texture y runs downward, so subtracting the offset makes a positive one sample further up.
    bl = {bl.x * k.x + o.x, bl.y * k.y - o.y};
    tr = {tr.x * k.x + o.x, tr.y * k.y - o.y};
  }
  context.out.WrappedQuad(shown->texture, context.worldToScreen * transform().localToWorld(), local, bl, tr, c);
}

}  // namespace rt
