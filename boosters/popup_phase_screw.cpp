/*
 * Shows one of two texts, then one of two confirm buttons, depending on the super-hard flag in the
 * player record. Show opens on the text with both buttons hidden, and OpenConfirm swaps the text
 * for the button.
 */
#include "boosters/popup_phase_screw.h"

#include "game/game_context.h"
#include "puzzle/level_manager.h"
#include "save/player_record.h"
#include "screens/form_game.h"
#include "screens/lazy_popup.h"

namespace boltfall {

void PopupPhaseScrew::Show() {
  BoosterPhase::Show();
  SetShown(confirmBtn, false);
  SetShown(confirmSuperHardBtn, false);
  const bool superHard = game::Record().isSuperHard;
  SetShown(descriptSuperHardGO, superHard);
  SetShown(descriptGO, !superHard);
  // Super-hard levels have no defeat countdown to stop.
  if (!superHard && LevelManager::Exists()) LevelManager::Ins().ResetCountTween();
}

// Both texts are hidden whatever the mode; the flag is read again here rather than kept from Show.
void PopupPhaseScrew::OpenConfirm() {
  SetShown(descriptGO, false);
  SetShown(descriptSuperHardGO, false);
  const bool superHard = game::Record().isSuperHard;
  SetShown(confirmSuperHardBtn, superHard);
  SetShown(confirmBtn, !superHard);
}

void PopupPhaseScrew::ConfirmRemoveScrew() { ConfirmAction(); }

void PopupPhaseScrew::ConfirmInScene() {
  FormGame* form = FormGame::Ins();
  if (auto* panel = form ? dynamic_cast<PopupPhaseScrew*>(BuiltPopup(form->popupPhaseScrew)) : nullptr) panel->ConfirmRemoveScrew();
  else ConfirmWithoutPanel();
}

}  // namespace boltfall
