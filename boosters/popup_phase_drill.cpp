/*
 * Switches the drill panel between its description and its confirm button, and sends the
 * confirmation through the panel when there is one.
 */
#include "boosters/popup_phase_drill.h"

#include "game/game_context.h"
#include "puzzle/level_manager.h"
#include "screens/form_game.h"
#include "screens/lazy_popup.h"

namespace boltfall {

void PopupPhaseDrill::Show() {
  BoosterPhase::Show();
  SetShown(descriptGO, true);
  SetShown(confirmBtn, false);
  if (LevelManager::Exists()) LevelManager::Ins().ResetCountTween();
}

void PopupPhaseDrill::OpenConfirm() {
  SetShown(descriptGO, false);
  SetShown(confirmBtn, true);
}

void PopupPhaseDrill::ConfirmDrill() { ConfirmAction(); }

// The cast of a null pointer is null too, so a missing form also ends in ConfirmWithoutPanel.
void PopupPhaseDrill::ConfirmInScene() {
  FormGame* form = FormGame::Ins();
  if (auto* panel = form ? dynamic_cast<PopupPhaseDrill*>(BuiltPopup(form->popupPhaseDrill)) : nullptr) panel->ConfirmDrill();
  else ConfirmWithoutPanel();
}

}  // namespace boltfall
