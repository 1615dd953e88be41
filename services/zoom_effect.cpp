#include "services/zoom_effect.h"

#include "runtime/engine.h"
#include "runtime/tween_manager.h"

namespace boltfall {

void ZoomEffect::StopPulse() {
  if (!zoomTween.IsActive()) return;
  zoomTween.Kill();
  if (thisTf) thisTf->localScale = restScale_;
}

void ZoomEffect::OnEnable() {
  StopPulse();
  if (!thisTf) return;
  restScale_ = thisTf->localScale;
  zoomTween = engine()
                  .tweens()
                  .Scale(*thisTf, restScale_ * kPeakScale, kHalfPeriod)
                  .SetEase(rt::Ease::Linear)
                  .SetLoops(-1, rt::LoopType::Yoyo);
}

void ZoomEffect::OnDisable() { StopPulse(); }

}  // namespace boltfall
