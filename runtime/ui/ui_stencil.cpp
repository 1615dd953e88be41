#include "runtime/ui/ui_stencil.h"

#include <algorithm>
#include <map>
#include <string>

#include "runtime/core/log.h"

namespace rt {

namespace {

const UiDrawContext::StencilMark* FindMark(int ref, const std::vector<UiDrawContext::StencilMark>& marks) {
  for (const auto& m : marks)
    if (m.ref == ref) return &m;
  return nullptr;
}

// The mark's rect as seen in the image's own space (its bounding box there).
Rect MarkInImageSpace(const UiDrawContext& ctx, const UiDrawContext::StencilMark& mark) {
  return TransformedBounds(ctx.toScreen.Inverse() * mark.toScreen, mark.rect);
}

Vec2 UvAt(Rect r, Vec2 bl, Vec2 tr, Vec2 p) {
  float tx = r.w != 0 ? (p.x - r.x) / r.w : 0, ty = r.h != 0 ? (p.y - r.y) / r.h : 0;
  return {bl.x + (tr.x - bl.x) * tx, bl.y + (tr.y - bl.y) * ty};
}

// Part of r drawn with texture coordinates taken as if the texture spanned `span`.
void Part(UiDrawContext& ctx, const std::shared_ptr<const Texture>& tex, Rect part, Rect span, Vec2 bl, Vec2 tr,
          Color color) {
  if (part.w <= 0 || part.h <= 0) return;
  Vec2 p[4] = {{part.x, part.y}, {part.x + part.w, part.y}, {part.x + part.w, part.y + part.h}, {part.x, part.y + part.h}};
  Vec2 corners[4], uvs[4];
  for (int i = 0; i < 4; ++i) corners[i] = ctx.toScreen.Apply(p[i]), uvs[i] = UvAt(span, bl, tr, p[i]);
  ctx.out.Quad(tex, corners, uvs, color);
}

}  // namespace

bool StencilHidesAll(const Material& material, const std::vector<UiDrawContext::StencilMark>& marks) {
  if (material.stencilComp == StencilCompare::Never) return true;
  return material.stencilComp == StencilCompare::Equal && material.stencilRef != 0 &&
         !FindMark(material.stencilRef, marks);
}

bool DrawStencilled(UiDrawContext& ctx, const Material& material, const std::shared_ptr<const Texture>& texture,
                    Rect r, Vec2 bl, Vec2 tr, Color color) {
  bool notEqual = material.stencilComp == StencilCompare::NotEqual;
  bool equal = material.stencilComp == StencilCompare::Equal;
  if ((!notEqual && !equal) || material.stencilRef == 0) return false;
  const auto* mark = FindMark(material.stencilRef, ctx.stencil);
  if (!mark) return false;  // Equal without a mark was hidden already; NotEqual passes everywhere
  Rect m = MarkInImageSpace(ctx, *mark);
  Rect hole = Intersection(m, r);
  // The mask's shape: its sprite over its rect (or the whole rect without one).
  Vec2 mbl{0, 1}, mtr{1, 0};
  if (mark->sprite) mbl = mark->sprite->Uv(0, mark->sprite->rect.h), mtr = mark->sprite->Uv(mark->sprite->rect.w, 0);
  if (equal) {
    if (mark->sprite)
      Part(ctx, mark->sprite->texture, hole, m, mbl, mtr, color);
    else
      Part(ctx, texture, hole, r, bl, tr, color);
    return true;
  }
  // Not equal: the four bands around the hole, then the hole minus the mask's shape.
  Part(ctx, texture, {r.x, r.y, r.w, hole.y - r.y}, r, bl, tr, color);
  Part(ctx, texture, {r.x, hole.y + hole.h, r.w, r.y + r.h - hole.y - hole.h}, r, bl, tr, color);
  Part(ctx, texture, {r.x, hole.y, hole.x - r.x, hole.h}, r, bl, tr, color);
  Part(ctx, texture, {hole.x + hole.w, hole.y, r.x + r.w - hole.x - hole.w, hole.h}, r, bl, tr, color);
  if (mark->sprite)
    if (std::shared_ptr<const Texture> inverted = InvertedAlpha(mark->sprite->texture))
      Part(ctx, inverted, hole, m, mbl, mtr, color);
  return true;
}

std::shared_ptr<const Texture> InvertedAlpha(const std::shared_ptr<const Texture>& source) {
  struct Entry {
    std::weak_ptr<const Texture> source;
    std::shared_ptr<const Texture> inverted;
  };
  static std::map<uint32_t, Entry> cache;
  auto it = cache.find(source->id);
  if (it != cache.end() && !it->second.source.expired()) return it->second.inverted;
  std::erase_if(cache, [](const auto& kv) { return kv.second.source.expired(); });
  // A mask's sprite keeps its pixels (ArtImage::ToReadSprite); one whose pixels a window's
  // renderer let go of leaves the mask's whole rectangle out.
  if (!source->hasPixels()) {
    LogWarning("Stencil mask: texture " + std::to_string(source->id) + " has no pixels to read its shape from");
    return nullptr;
  }
  auto inv = std::make_shared<Texture>(source->width, source->height);
  inv->shownOnly = true;  // only drawn
  for (size_t i = 0; i < source->rgba.size(); i += 4) {
    inv->rgba[i] = inv->rgba[i + 1] = inv->rgba[i + 2] = 255;
    inv->rgba[i + 3] = uint8_t(255 - source->rgba[i + 3]);
  }
  cache[source->id] = {source, inv};
  return inv;
}

}  // namespace rt
