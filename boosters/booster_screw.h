// The screw remover button: spends one remover and puts the board into remover mode (every
// removable screw flashes, the phase panel explains, the next tap on a screw takes it away).
// With none in stock it opens the offer. On the fourth level its tutorial gives the first use free.
#pragma once
#include "boosters/board_mode_booster.h"

namespace boltfall {

class BoosterScrew : public BoardModeBooster {
 public:
  // Scene data.
  rt::Ref<rt::Button> screwButton;
  rt::Ref<rt::Button> screwTutButton;

  void UseBoosterScrew() { Use(); }
  void UseBoosterScrewTut() { UseTut(); }
  void StartTutScrew() { StartTut(); }

 protected:
  const BoardMode& Mode() const override;
  rt::Button* MainButton() override { return screwButton.get(); }
  rt::Button* TutButton() override { return screwTutButton.get(); }
};

// Remover mode from any source (button, tutorial, revive, super-hard ad): GamePlay switched to
// removing, booster buttons off, the phase panel shown, the game paused, removable screws flashing.
void EnterRemoverMode();

}  // namespace boltfall
