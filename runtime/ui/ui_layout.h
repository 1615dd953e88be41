// Geometry of any object in a UI tree, with or without a RectTransform: a root canvas spans the
// screen; an element with a RectTransform is placed by it; any other object spans its parent.
#pragma once
#include <unordered_map>

#include "runtime/core/math.h"

namespace rt {

class GameObject;

// The object's rectangle in its own space (origin at its pivot), reference pixels.
Rect ElementRect(const GameObject& object);
// Own space to the parent's space; for a root canvas, own space to screen pixels.
Affine2 ElementToParent(const GameObject& object);
// Own space to screen pixels through every parent up to the root canvas.
Affine2 ElementToScreen(const GameObject& object);
// True for an object with a Canvas and no Canvas above it.
bool IsRootCanvas(const GameObject& object);

// The same answers for many elements of a UI tree that stays as it is meanwhile (a walk over a
// bar and its buttons): each element's rect and parent mapping is worked out once, where the free
// functions work out every parent again for every element below it.
class LayoutMemo {
 public:
  Rect ElementRect(const GameObject& object);
  Affine2 ElementToScreen(const GameObject& object);

 private:
  Affine2 ElementToParent(const GameObject& object);
  std::unordered_map<const GameObject*, Rect> rects_;
  std::unordered_map<const GameObject*, Affine2> toParent_;
};

}  // namespace rt
