// The drill's phase panel: "tap the board where the new hole goes". Shown when drill mode starts;
// the drilling itself confirms it.
#pragma once
#include "boosters/booster_phase.h"

namespace boltfall {

class PopupPhaseDrill : public BoosterPhase {
 public:
  // Description on, confirm button off, and the defeat countdown stops while drilling.
  void Show() override;
  void OpenConfirm();
  void ConfirmDrill();

  // ConfirmDrill on the game screen's panel, or the bare confirmation when it has none.
  static void ConfirmInScene();
};

}  // namespace boltfall
