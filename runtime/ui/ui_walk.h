// Walks a canvas's UI tree in draw order, resolving each active element's screen mapping, the
// opacity and interaction of its canvas groups, press feedback, disabled tint and clip rect.
// Drawing and pointer raycasts share it so they always agree.
#pragma once
#include <functional>

#include "runtime/core/math.h"

namespace rt {

class Canvas;
class GameObject;
class RectTransform;

struct UiNode {
  GameObject* object;
  RectTransform* rect;   // may be null (the element then spans its parent's rect)
  Affine2 toScreen;      // own space to screen pixels
  Rect localRect;        // own rect in own space
  float alpha;           // product of canvas group alphas
  bool interactable;     // every canvas group above allows interaction
  bool blocksRaycasts;   // every canvas group above blocks raycasts
  Color tint;            // disabled-button tint of the subtree
  Rect clip;             // screen clip rect (w == 0: none)
};

// Calls visit for the canvas's own object and every active element below it, parents first,
// children in sibling order; subtrees of other layer canvases are skipped.
void WalkCanvas(Canvas& canvas, const std::function<void(const UiNode&)>& visit);

}  // namespace rt
