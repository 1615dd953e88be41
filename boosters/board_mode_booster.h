// The drill and the screw remover: buttons that spend one use and put the board into a mode. The
// descriptor holds what sets the two apart; the rest (stock, offer, analytics, tutorial use, the
// mode itself) is written once here.
#pragma once
#include <cstdint>

#include "boosters/booster_button.h"

namespace boltfall {

class FormGame;
class Level;
struct PlayerRecord;

struct BoardMode {
  int32_t PlayerRecord::*stock;
  const char* pressEvent;  // the button's name in the analytics
  const char* spendEvent;  // the booster's name in the analytics
  bool drills;             // GamePlay drills holes; otherwise it removes screws
  bool hidesTutorialOnUse;
  bool putsLiftedScrewBack;  // before the use is spent
  void (FormGame::*updateButton)();
  void (FormGame::*openPhase)();
  void (FormGame::*openOffer)();
  void (Level::*flash)();
};

// The mode from any source (button, tutorial, revive, super-hard ad): GamePlay switched, booster
// buttons off, the phase panel shown, the game paused and the board flashing what may be tapped.
void EnterBoardMode(const BoardMode& mode);

class BoardModeBooster : public TutorialBoosterButton {
 protected:
  virtual const BoardMode& Mode() const = 0;
  int32_t& Stock() override;
  // Spends one use, whether or not the mode is used later; with none in stock opens the offer.
  void Use();
  // The tutorial's free use.
  void UseTut();
};

}  // namespace boltfall
