#include "runtime/ui/ui_text.h"

#include <algorithm>
#include <cmath>

namespace rt {

void Text::DrawUi(UiDrawContext& context) {
  if (text.empty()) return;
  Color c = FinalColor(context);
  if (c.a <= 0) return;
  const Affine2& m = context.toScreen;
  // Text runs are axis-aligned: the rect's screen box, the font scaled by the mapping's scale.
  float scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
  const Rect& r = context.rect;
  Vec2 p0 = m.Apply({r.x, r.y + r.h}), p1 = m.Apply({r.x + r.w, r.y});
  DrawCommand cmd;
  cmd.text = text;
  cmd.box = {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)};
  cmd.fontSize = fontSize * scale;
  cmd.color = c;
  cmd.align = alignment;
  cmd.outlineWidth = outlineWidth * scale;
  cmd.outlineColor = outlineColor.WithAlpha(outlineColor.a * context.multiply.a * (material ? material->tint.a : 1));
  context.out.Text(std::move(cmd));
}

}  // namespace rt
