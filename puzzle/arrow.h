// Makes a marker bob up and down without end; the tutorial arrow carries it.
#pragma once
#include "runtime/anim/tween.h"
#include "runtime/core/component.h"

namespace boltfall {

class Arrow : public rt::Component {
 public:
  static constexpr float kBobDepth = 0.4f;     // metres
  static constexpr float kBobSeconds = 0.5f;   // one way

  rt::Tween tweenMove;

  void Start() override;
  // The arrow finishes its current pass and stops.
  void OnDisable() override;
};

}  // namespace boltfall
