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
  // 0..1, Filled only. A horizontal fill of a sprite with borders draws it nine-sliced over the
  // filled part (a bar with round ends that grows), at least as wide as it is high.
  float fillAmount = 1;
  bool fillClockwise = true;  // Radial360 only
  bool preserveAspect = false;  // Simple: fit the sprite inside the rect without stretching
  float pixelsPerUnitMultiplier = 1;  // Sliced: border pixels per reference pixel

  // Sizes the rect to the sprite's pixel size (reference pixels at 100 pixels per unit).
  void SetNativeSize();

  void DrawUi(UiDrawContext& context) override;
  // The quad of rect in own space that the sprite fills (preserveAspect applied).
  Rect DrawRect() const;

 private:
  void DrawSliced(UiDrawContext& ctx, const std::shared_ptr<const Texture>& tex, const Sprite& s, Rect r,
                  Color c) const;
};

}  // namespace rt
