// The remover's phase panel: "tap the screw to take away", with its own description and confirm
// button in super-hard mode. Shown when remover mode starts; the removal itself confirms it.
#pragma once
#include "boosters/booster_phase.h"

namespace boltfall {

class PopupPhaseScrew : public BoosterPhase {
 public:
  // Scene data.
  rt::Ref<rt::GameObject> descriptSuperHardGO, confirmSuperHardBtn;

  // The description of the mode; outside super-hard mode the defeat countdown also stops.
  void Show() override;
  void OpenConfirm();
  void ConfirmRemoveScrew();

  // ConfirmRemoveScrew on the game screen's panel, or the bare confirmation when it has none.
  static void ConfirmInScene();
};

}  // namespace boltfall
