#include "screens/popup_effect.h"

#include "runtime/engine.h"
#include "runtime/tween_manager.h"

namespace boltfall {

void PopupEffect::OnEnable() {
  if (!popupTf) return;
  popupTf->localScale = {kStartScale, kStartScale, kStartScale};
  engine().tweens().Scale(*popupTf, sizeScale, kDuration).SetEase(rt::Ease::OutBack);
}

}  // namespace boltfall
