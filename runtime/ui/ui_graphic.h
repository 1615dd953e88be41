// Base of drawable UI elements (Image, Text): a colour, an optional material and whether the
// element catches the pointer. Graphics are drawn by their canvas in hierarchy order.
#pragma once
#include <vector>

#include "runtime/core/component.h"
#include "runtime/render/material.h"
#include "runtime/render/render_mesh.h"

namespace rt {

class RectTransform;

// Where a graphic draws: its own space to screen pixels, the colour multiplier of canvas groups
// and disabled buttons, and the stencil marks made so far on this canvas.
struct UiDrawContext {
  MeshWriter& out;
  Affine2 toScreen;  // own space to screen pixels
  Rect rect;         // the element's rect in its own space, reference pixels
  Color multiply;
  struct StencilMark {
    int ref;
    Affine2 toScreen;  // of the mask element
    Rect rect;         // the mask's rect in its own space
    SpritePtr sprite;  // its shape (null: the whole rect)
  };
  const std::vector<StencilMark>& stencil;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  MaterialPtr material;
  bool raycastTarget = true;  // catches the pointer (and blocks it from the board)

  // Appends this graphic's triangles or text.
  virtual void DrawUi(UiDrawContext& context) = 0;

  RectTransform* rectTransform() const;
  // Colour with the material's tint and the context's multiplier applied.
  Color FinalColor(const UiDrawContext& context) const;
};

}  // namespace rt
