#include "boosters/booster_phase.h"

#include "puzzle/game_links.h"
#include "puzzle/game_play.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "screens/form_game.h"
#include "screens/screen_calls.h"

namespace boltfall {

void SetShown(const rt::Ref<rt::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

void ConfirmWithoutPanel() {
  if (FormGame* form = screen::Form()) form->EnableButtons();
  ChangeGameState(GameState::GAMEPLAY);
  if (LevelManager::Exists() && LevelManager::Ins().currentLevel) LevelManager::Ins().currentLevel->isDefeatChecked = false;
  if (GamePlay::Exists()) GamePlay::Ins().isComfirm = true;
  screen::Click();
}

void BoosterPhase::ConfirmAction() {
  SetShown(thisGO ? thisGO : rt::Ref<rt::GameObject>(&Root()), false);
  ConfirmWithoutPanel();
}

}  // namespace boltfall
