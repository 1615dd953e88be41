/*
 * Finds the element's RectTransform and multiplies a graphic's colour by its material tint and the
 * context's multiplier, channel by channel, alpha included.
 */
#include "runtime/ui/ui_graphic.h"

#include "runtime/ui/ui_rect_transform.h"

namespace rt {

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Color Graphic::FinalColor(const UiDrawContext& context) const {
  Color c = color;
  if (material) c = {c.r * material->tint.r, c.g * material->tint.g, c.b * material->tint.b, c.a * material->tint.a};
  const Color& m = context.multiply;
  return {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
}

}  // namespace rt
