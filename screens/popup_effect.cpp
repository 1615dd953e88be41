#include "screens/popup_effect.h"

#include "runtime/core/engine.h"
#include "runtime/anim/tween_manager.h"

namespace boltfall {

void PopupEffect::OnEnable() {
  if (!popupTf) return;
  popupTf->localScale = {kStartScale, kStartScale, kStartScale};
  engine().system<rt::TweenManager>().Scale(*popupTf, sizeScale, kDuration).SetEase(rt::Ease::OutBack);
}

}  // namespace boltfall
