/*
 * Restarts the pop-in on every enable by first setting the start scale, which the tween grows
 * from.
 */
#include "screens/popup_effect.h"

#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"

namespace boltfall {

void PopupEffect::OnEnable() {
  if (!popupTf) return;
  popupTf->SetLocalScale({kStartScale, kStartScale, kStartScale});
  engine().system<rt::TweenManager>().Scale(*popupTf, sizeScale, kDuration).SetEase(rt::Ease::OutBack);
}

}  // namespace boltfall
