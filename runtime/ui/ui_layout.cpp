#include "runtime/ui/ui_layout.h"

#include "runtime/core/component.h"
#include "runtime/ui/ui_button.h"
#include "runtime/ui/ui_canvas.h"
#include "runtime/ui/ui_rect_transform.h"

namespace rt {

bool IsRootCanvas(const GameObject& object) {
  if (!object.GetComponent<Canvas>()) return false;
  for (Transform* p = object.transform().parent(); p; p = p->parent())
    if (p->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

Rect ElementRect(const GameObject& object) {
  if (IsRootCanvas(object)) {
    Vec2 s = object.GetComponent<Canvas>()->size();
    return {-s.x / 2, -s.y / 2, s.x, s.y};
  }
  if (auto* rt = object.GetComponent<RectTransform>()) {
    Transform* p = object.transform().parent();
    Rect pr = p ? ElementRect(p->gameObject()) : Rect{};
    Vec2 span{pr.w * (rt->anchorMax.x - rt->anchorMin.x), pr.h * (rt->anchorMax.y - rt->anchorMin.y)};
    Vec2 size = span + rt->sizeDelta;
    return {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
  }
  Transform* p = object.transform().parent();
  return p ? ElementRect(p->gameObject()) : Rect{};
}

Affine2 ElementToParent(const GameObject& object) {
  const Transform& t = object.transform();
  if (IsRootCanvas(object)) {
    const Canvas* c = object.GetComponent<Canvas>();
    Vec2 s = c->size();
    return c->CanvasToScreen() * Affine2::Trs({s.x / 2, s.y / 2}, 0, {1, 1});
  }
  Vec2 origin = t.localPosition().xy();
  if (auto* rt = object.GetComponent<RectTransform>()) origin += rt->PivotInParent();
  Affine2 m = Affine2::Trs(origin, t.localRotation(), t.localScale().xy());
  // Press feedback shrinks a button around its pivot.
  if (auto* b = object.GetComponent<Button>(); b && b->visualScale() != 1)
    m = m * Affine2::Trs({0, 0}, 0, {b->visualScale(), b->visualScale()});
  return m;
}

Affine2 ElementToScreen(const GameObject& object) {
  Affine2 m = ElementToParent(object);
  if (IsRootCanvas(object)) return m;
  for (Transform* p = object.transform().parent(); p; p = p->parent()) {
    m = ElementToParent(p->gameObject()) * m;
    if (IsRootCanvas(p->gameObject())) break;
  }
  return m;
}

}  // namespace rt
