// The loading screen: a bar that fills over loadDuration, then the game scene is opened. The bar
// only marks time; nothing waits on it.
#pragma once
#include "runtime/anim/animation_curve.h"
#include "runtime/core/component.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"

namespace boltfall {

class FormLoading : public rt::Component {
 public:
  // Scene data.
  float loadDuration = 2.5f;        // seconds for the bar to fill
  rt::Ref<rt::Transform> fillImage;  // the bar's fill, scaled horizontally 0..1
  rt::AnimationCurve loadingCurve = rt::AnimationCurve::EaseInOut(0, 0, 1, 1);  // easing of the fill

  void Start() override;
};

}  // namespace boltfall
