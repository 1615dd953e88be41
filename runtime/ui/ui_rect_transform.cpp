/*
 * Passes rect and mapping questions on to the layout functions, and works out here just where the
 * pivot lies in the parent, which those functions in turn ask for.
 */
#include "runtime/ui/ui_rect_transform.h"

#include "runtime/ui/ui_canvas.h"
#include "runtime/ui/ui_layout.h"

namespace rt {

Rect RectTransform::rect() const { return ElementRect(gameObject()); }

Rect RectTransform::ParentRect() const {
  Transform* p = transform().parent();
  return p ? ElementRect(p->gameObject()) : Rect{};
}

Vec2 RectTransform::PivotInParent() const { return PivotIn(ParentRect()); }

Vec2 RectTransform::PivotIn(const Rect& p) const {
  Vec2 a0{p.x + p.w * anchorMin.x, p.y + p.h * anchorMin.y};
  Vec2 a1{p.x + p.w * anchorMax.x, p.y + p.h * anchorMax.y};
  // The pivot sits at its own fraction between the two anchors, then moves by anchoredPosition.
  // When the anchors coincide, the pivot term is zero.
  return a0 + Vec2((a1.x - a0.x) * pivot.x, (a1.y - a0.y) * pivot.y) + anchoredPosition;
}

Affine2 RectTransform::LocalToParent() const { return ElementToParent(gameObject()); }

Affine2 RectTransform::LocalToScreen() const { return ElementToScreen(gameObject()); }

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  return rect().Contains(LocalToScreen().Inverse().Apply(screen));
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

void RectTransform::Stretch(float margin) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  // The size is the parent's plus sizeDelta, so a margin of 10 in a parent 400 wide gives 380.
  sizeDelta = {-2 * margin, -2 * margin};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
  pivot = pivotPoint;
}

}  // namespace rt
