// Popups of one canvas opening one over another. The popup that opens last is drawn last (on top,
// first to take a tap), and every popup open under it is hidden whole until the ones over it have
// closed, so nothing of an older popup (its ribbon, its buttons, its panel's frame, a booster's
// banner) shows around or through the newer one.
#pragma once
#include "runtime/core/component.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_canvas_group.h"

namespace boltfall {

class PopupLayer : public rt::Component {
 public:
  // Gives every popup under the canvas (its direct children) a layer; call once they are built.
  static void StackAll(rt::GameObject& canvas);

  // Goes on top of the open popups and hides them.
  void OnEnable() override;
  // Shows the popup that is now on top, if this one was.
  void OnDisable() override;

  // Open, but under a popup opened after it.
  bool IsCovered() const { return cover_ && cover_->alpha == 0; }

 private:
  void SetCovered(bool covered);
  // The open popup of this canvas drawn last other than this one, or null.
  PopupLayer* TopOther() const;

  rt::Ref<rt::CanvasGroup> cover_;  // its own group, so a popup's own fades are left alone
};

}  // namespace boltfall
