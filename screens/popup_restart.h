// The second defeat of a level attempt: only the restart is offered.
#pragma once
#include "runtime/core/component.h"

namespace boltfall {

class PopupRestart : public rt::Component {
 public:
  static constexpr float kReloadDelay = 0.5f;  // seconds after the gift's counter starts

  // The restart button: an interstitial, the gift when one is owed, and the reload.
  void Restart();
};

}  // namespace boltfall
