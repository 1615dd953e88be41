// The layout of a UI element: a rectangle placed inside its parent's rectangle by anchors, a
// pivot, an anchored position and a size delta, in canvas reference pixels (y up). The object's
// Transform adds its localPosition as an offset and applies rotation and scale around the pivot.
#pragma once
#include "runtime/core/component.h"
#include "runtime/core/math.h"

namespace rt {

class Canvas;

class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent rect, origin bottom-left
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};         // 0..1 of this rect
  Vec2 anchoredPosition{0, 0};    // pivot offset from the anchor reference point, reference pixels
  Vec2 sizeDelta{100, 100};       // size minus the anchors' span, reference pixels

  // This element's rectangle in its own space (origin at the pivot), reference pixels.
  Rect rect() const;
  // The parent's rectangle in the parent's own space: a parent RectTransform's rect, the canvas
  // rect for a root element, or a zero rect at the origin outside any canvas.
  Rect ParentRect() const;
  // The pivot's position in the parent's space, without the Transform offset.
  Vec2 PivotInParent() const;
  // The same inside a parent rectangle already known.
  Vec2 PivotIn(const Rect& parent) const;
  // Own space to parent space: pivot placement, Transform offset, rotation and scale.
  Affine2 LocalToParent() const;
  // Own space to screen pixels (origin top-left, y down), through every parent and the canvas.
  Affine2 LocalToScreen() const;
  // Whether a screen point falls inside rect() (rotation and scale respected).
  bool ContainsScreenPoint(Vec2 screen) const;
  // The canvas this element belongs to (nearest up the hierarchy), or nullptr.
  Canvas* canvas() const;

  // Stretches over the whole parent rect with an inset margin on every side (reference pixels).
  void Stretch(float margin = 0);
  // Fixed size centred on an anchor point of the parent (anchors together).
  void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint = {0.5f, 0.5f});
};

}  // namespace rt
