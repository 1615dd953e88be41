// An endless gentle pulse (10 % larger and back) on a node while its object is active, typically
// a button that asks to be tapped.
#pragma once
#include "runtime/anim/tween.h"
#include "runtime/core/component.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"

namespace boltfall {

class ZoomEffect : public rt::Component {
 public:
  static constexpr float kPeakScale = 1.1f;       // of the rest scale
  static constexpr float kHalfPeriod = 0.4f;      // seconds from rest to peak

  rt::Ref<rt::Transform> thisTf;  // scene data: the node to pulse
  rt::Tween zoomTween;            // the running pulse

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Ends the pulse and puts the node back at its rest scale, so that showing the object again
  // pulses from the same size instead of growing a little each time.
  void StopPulse();
  rt::Vec3 restScale_;
};

}  // namespace boltfall
