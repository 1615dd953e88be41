// The pop-in of a popup: whenever its object becomes active, the panel grows from 0.7 of its
// size to sizeScale with a slight overshoot.
#pragma once
#include "runtime/core/component.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"

namespace boltfall {

class PopupEffect : public rt::Component {
 public:
  static constexpr float kStartScale = 0.7f;  // share of sizeScale the panel starts at
  static constexpr float kDuration = 0.6f;    // seconds

  // Scene data: the node that is scaled, and its final scale.
  rt::Ref<rt::Transform> popupTf;
  float sizeScale = 1;

  void OnEnable() override;
};

}  // namespace boltfall
