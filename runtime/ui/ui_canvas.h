// A UI canvas: the root of a screen overlay. Its rectangle is the screen expressed in reference
// pixels (1080 x 2340 fitted inside the screen, the other side extended), drawn after the world
// in sortingOrder. A canvas nested under another is part of its parent unless overrideSorting.
#pragma once
#include "runtime/core/component.h"
#include "runtime/core/math.h"

namespace rt {

class Canvas final : public Component {
 public:
  Vec2 referenceResolution{1080, 2340};  // reference pixels
  int sortingOrder = 0;                  // higher draws later (on top)
  bool overrideSorting = false;          // a nested canvas drawn as its own layer

  // Screen pixels per reference pixel.
  float scaleFactor() const;
  // The canvas rectangle size in reference pixels (covers the whole screen).
  Vec2 size() const;
  // Canvas space (origin bottom-left, y up, reference pixels) to screen pixels.
  Affine2 CanvasToScreen() const;
  // Drawn as its own layer (a root canvas, or a nested one with overrideSorting).
  bool isLayer() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool registered_ = false;
};

}  // namespace rt
