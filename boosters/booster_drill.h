// The drill button: spends one drill and puts the board into drill mode (the board flashes, the
// phase panel explains, the next valid tap cuts a hole). With no drill in stock it opens the
// offer. On the second level its tutorial hands out the first use free.
#pragma once
#include "boosters/board_mode_booster.h"

namespace boltfall {

class BoosterDrill : public BoardModeBooster {
 public:
  // Scene data.
  rt::Ref<rt::Button> drillButton;
  rt::Ref<rt::Button> drillTutButton;

  void UseBoosterDrill() { Use(); }
  void UseBoosterDrillTut() { UseTut(); }
  void StartTutDrill() { StartTut(); }

 protected:
  const BoardMode& Mode() const override;
  rt::Button* MainButton() override { return drillButton.get(); }
  rt::Button* TutButton() override { return drillTutButton.get(); }
};

// Drill mode from any source (button, tutorial, revive): GamePlay switched to drilling, booster
// buttons off, the phase panel shown, the game paused and the board flashing.
void EnterDrillMode();

}  // namespace boltfall
