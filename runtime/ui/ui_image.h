// A UI image: a sprite (or a plain colour block) drawn over its RectTransform's rect, whole,
// nine-sliced, or filled part way for progress bars and radial timers.
#pragma once
#include "runtime/render/sprite.h"
#include "runtime/ui/ui_graphic.h"

namespace rt {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Where filling starts: Horizontal uses Left/Right, Vertical Bottom/Top, Radial360 the edge
  // whose middle the sweep starts from.
  enum class FillOrigin { Left, Right, Bottom, Top };

  SpritePtr sprite;  // null draws a plain block of colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1;       // 0..1, Filled only
  bool fillClockwise = true;  // Radial360 only
  bool preserveAspect = false;  // Simple: fit the sprite inside the rect without stretching
  float pixelsPerUnitMultiplier = 1;  // Sliced: border pixels per reference pixel

  // Sizes the rect to the sprite's pixel size (reference pixels at 100 pixels per unit).
  void SetNativeSize();

  void DrawUi(UiDrawContext& context) override;
  // The quad of rect in own space that the sprite fills (preserveAspect applied).
  Rect DrawRect() const;
};

}  // namespace rt
