// What the game screen asks of each of its three booster buttons (drill, remover, hint); the
// booster components derive from it. Empty slots are skipped.
#pragma once
#include "runtime/core/component.h"

namespace boltfall {

class BoosterSlot : public rt::Component {
 public:
  // Redraws the stock badge or the "add" badge from the player record.
  virtual void SetupBooster() {}
  // Makes the button respond / not respond to taps.
  virtual void EnableButton() {}
  virtual void DisableButton() {}
  // The booster's first-use tutorial (drill on the second level, remover on the fourth).
  virtual void StartTut() {}
};

}  // namespace boltfall
