/*
 * Loops a yoyo scale tween while enabled and restores the rest scale when stopped.
 */
#include "services/zoom_effect.h"

#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"

namespace boltfall {

void ZoomEffect::StopPulse() {
  if (!zoomTween.IsActive()) return;
  zoomTween.Kill();
  if (thisTf) thisTf->SetLocalScale(restScale_);
}

void ZoomEffect::OnEnable() {
  // Comes before the scale is read, so a pulse still running cannot pass off an enlarged size as
  // the rest scale.
  StopPulse();
  if (!thisTf) return;
  restScale_ = thisTf->localScale();
  zoomTween = engine()
                  .system<rt::TweenManager>()
                  .Scale(*thisTf, restScale_ * kPeakScale, kHalfPeriod)
                  .SetEase(rt::Ease::Linear)
                  .SetLoops(-1, rt::LoopType::Yoyo);
}

void ZoomEffect::OnDisable() { StopPulse(); }

}  // namespace boltfall
