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

namespace {

// An element's rect in its own space once its parent's rect is known (not for a root canvas).
Rect RectInParent(const GameObject& object, const Rect& parent) {
  if (auto* rt = object.GetComponent<RectTransform>()) {
    Vec2 span{parent.w * (rt->anchorMax.x - rt->anchorMin.x), parent.h * (rt->anchorMax.y - rt->anchorMin.y)};
    Vec2 size = span + rt->sizeDelta;
    return {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
  }
  return parent;
}

Rect RootCanvasRect(const GameObject& object) {
  Vec2 s = object.GetComponent<Canvas>()->size();
  return {-s.x / 2, -s.y / 2, s.x, s.y};
}

Affine2 RootCanvasToScreen(const GameObject& object) {
  const Canvas* c = object.GetComponent<Canvas>();
  Vec2 s = c->size();
  return c->CanvasToScreen() * Affine2::Trs({s.x / 2, s.y / 2}, 0, {1, 1});
}

// Own space to the parent's (not for a root canvas); the parent's rect is asked for only when
// the element has a RectTransform.
template <class ParentRect>
Affine2 ToParent(const GameObject& object, ParentRect parentRect) {
  const Transform& t = object.transform();
  Vec2 origin = t.localPosition().xy();
  if (auto* rt = object.GetComponent<RectTransform>()) origin += rt->PivotIn(parentRect());
  Affine2 m = Affine2::Trs(origin, t.localRotation(), t.localScale().xy());
  // Press feedback shrinks a button around its pivot.
  if (auto* b = object.GetComponent<Button>(); b && b->visualScale() != 1)
    m = m * Affine2::Trs({0, 0}, 0, {b->visualScale(), b->visualScale()});
  return m;
}

// Own space to screen pixels, each step's mapping from toParent, multiplied from the element up.
template <class ToParentOf>
Affine2 ToScreen(const GameObject& object, ToParentOf toParent) {
  Affine2 m = toParent(object);
  if (IsRootCanvas(object)) return m;
  for (Transform* p = object.transform().parent(); p; p = p->parent()) {
    m = toParent(p->gameObject()) * m;
    if (IsRootCanvas(p->gameObject())) break;
  }
  return m;
}

// The element's rect, its parent's found by rectOf (the free function, or a memo's).
template <class RectOf>
Rect RectVia(const GameObject& object, RectOf rectOf) {
  if (IsRootCanvas(object)) return RootCanvasRect(object);
  Transform* p = object.transform().parent();
  return RectInParent(object, p ? rectOf(p->gameObject()) : Rect{});
}

// Own space to the parent's (a root canvas: to the screen), the parent's rect found by rectOf.
template <class RectOf>
Affine2 ToParentVia(const GameObject& object, RectOf rectOf) {
  if (IsRootCanvas(object)) return RootCanvasToScreen(object);
  return ToParent(object, [&] {
    Transform* p = object.transform().parent();
    return p ? rectOf(p->gameObject()) : Rect{};
  });
}

}  // namespace

Rect ElementRect(const GameObject& object) { return RectVia(object, ElementRect); }

Affine2 ElementToParent(const GameObject& object) { return ToParentVia(object, ElementRect); }

Affine2 ElementToScreen(const GameObject& object) { return ToScreen(object, ElementToParent); }

Rect LayoutMemo::ElementRect(const GameObject& object) {
  if (auto it = rects_.find(&object); it != rects_.end()) return it->second;
  const Rect r = RectVia(object, [this](const GameObject& o) { return ElementRect(o); });
  rects_.emplace(&object, r);
  return r;
}

Affine2 LayoutMemo::ElementToParent(const GameObject& object) {
  if (auto it = toParent_.find(&object); it != toParent_.end()) return it->second;
  const Affine2 m = ToParentVia(object, [this](const GameObject& o) { return ElementRect(o); });
  toParent_.emplace(&object, m);
  return m;
}

Affine2 LayoutMemo::ElementToScreen(const GameObject& object) {
  return ToScreen(object, [this](const GameObject& o) { return ElementToParent(o); });
}

}  // namespace rt
