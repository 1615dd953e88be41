/*
 * Reduces the object's pose to a screen centre and one scale factor, because the text box is
 * upright: rotation is dropped.
 */
#include "runtime/render/render_text.h"

#include <cmath>

#include "runtime/core/camera.h"

namespace rt {

void TextRenderer::Draw(RenderContext& context) {
  if (text.empty()) return;
  Color c = color;
  if (material) c = {c.r * material->tint.r, c.g * material->tint.g, c.b * material->tint.b, c.a * material->tint.a};
  if (c.a <= 0) return;
  Affine2 m = context.worldToScreen * transform().localToWorld();
  // The root of the area factor evens out unequal scaling: 2 by 8 counts as 4. The screen's
  // flipped y makes the determinant negative, hence abs.
  float scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
  Vec2 center = m.Apply({0, 0});
  DrawCommand cmd;
  cmd.text = text;
  cmd.box = {center.x - boxSize.x * scale / 2, center.y - boxSize.y * scale / 2, boxSize.x * scale, boxSize.y * scale};
  cmd.fontSize = fontSize * scale;
  cmd.color = c;
  cmd.align = alignment;
  cmd.outlineWidth = outlineWidth * scale;
  cmd.outlineColor = outlineColor.WithAlpha(outlineColor.a * c.a);
  context.out.Text(std::move(cmd));
}

}  // namespace rt
