// Appends textured triangles and text runs to a DrawList, merging consecutive meshes that share
// a texture and clip rectangle into one command.
#pragma once
#include <memory>
#include <span>

#include "runtime/core/math.h"
#include "runtime/render/draw_list.h"

namespace rt {

class MeshWriter {
 public:
  explicit MeshWriter(DrawList& list) : list_(list) {}

  // Clip rectangle in screen pixels for what follows (w == 0: none).
  Rect clip;

  // Triangles; indices count from the first of these vertices.
  void Triangles(const std::shared_ptr<const Texture>& texture, std::span<const DrawVertex> vertices,
                 std::span<const uint32_t> indices);
  // One quad, corners in order bottom-left, bottom-right, top-right, top-left (any orientation).
  void Quad(const std::shared_ptr<const Texture>& texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color color);
  // A quad of localRect (y up) mapped through toScreen, with texture coordinates running from
  // uvBottomLeft to uvTopRight. Coordinates outside 0..1 wrap: the quad is split at the seams.
  void WrappedQuad(const std::shared_ptr<const Texture>& texture, const Affine2& toScreen, Rect localRect,
                   Vec2 uvBottomLeft, Vec2 uvTopRight, Color color);
  // A text run (its clip is set from the current clip).
  void Text(DrawCommand text);

  DrawList& list() { return list_; }

 private:
  DrawList& list_;
};

}  // namespace rt
