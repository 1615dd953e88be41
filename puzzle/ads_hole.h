// The marker of a hole that opens after a rewarded ad; it pulses while the defeat countdown runs.
#pragma once
#include "runtime/anim/tween.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"
#include "services/pool_game_unit.h"

namespace boltfall {

class Hole;

class AdsHole : public GameUnit {
 public:
  static constexpr float kRestScale = 0.2f;   // marker scale at rest
  static constexpr float kPulseScale = 0.25f;  // marker scale at the top of a pulse
  static constexpr float kPulseSeconds = 0.5f;

  rt::Ref<rt::Transform> thisTf;  // template: the marker image
  rt::Ref<Hole> hole;
  rt::Tween zoomTween;

  void OnInit(Hole& owner);
  void EffectTween();
  void StopTween();
};

}  // namespace boltfall
