// A plain notice with a countdown text; it has no behaviour of its own and nothing opens it yet.
#pragma once
#include "runtime/anim/tween.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_text.h"
#include "screens/screen_popup.h"

namespace boltfall {

class PopupWarning : public ScreenPopup {
 public:
  rt::Ref<rt::Text> countdownText;
  rt::Tween countTween;
};

}  // namespace boltfall
