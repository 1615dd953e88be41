/*
 * Ends a booster's phase by hiding its panel, if it has one, and handing control back to the
 * buttons and the board. The panels' confirm functions are hooked into GamePlay during static
 * initialisation.
 */
#include "boosters/booster_phase.h"

#include "boosters/popup_phase_drill.h"
#include "boosters/popup_phase_screw.h"
#include "game/game_context.h"
#include "puzzle/game_play.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "screens/form_game.h"

namespace boltfall {

namespace {
// The drill and screw-remover modes confirm through their panels (or at once without one).
[[maybe_unused]] const bool kBoosterModesRegistered = [] {
  // Positional: drill first, remover second.
  GamePlay::boosterModes = {&PopupPhaseDrill::ConfirmInScene, &PopupPhaseScrew::ConfirmInScene};
  return true;
}();
}  // namespace

void SetShown(const rt::Ref<rt::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

void ConfirmWithoutPanel() {
  if (FormGame* form = FormGame::Ins()) form->EnableButtons();
  game::ChangeGameState(GameState::GAMEPLAY);
  // Form, level and GamePlay are tested separately, so a missing one skips only its own step.
  if (LevelManager::Exists() && LevelManager::Ins().currentLevel) LevelManager::Ins().currentLevel->isDefeatChecked = false;
  if (GamePlay::Exists()) GamePlay::Ins().isComfirm = true;
  game::Click();
}

void BoosterPhase::ConfirmAction() {
  // With thisGO unset, the popup's own root is hidden instead.
  SetShown(thisGO ? thisGO : rt::Ref<rt::GameObject>(&Root()), false);
  ConfirmWithoutPanel();
}

}  // namespace boltfall
