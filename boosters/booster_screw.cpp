#include "boosters/booster_screw.h"

#include "analytics/analytics_manager.h"
#include "game/game_context.h"
#include "puzzle/game_play.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "screens/form_game.h"

namespace boltfall {

void EnterRemoverMode() {
  if (GamePlay::Exists()) {
    GamePlay::Ins().isDeleteScrew = true;
    GamePlay::Ins().isDrillHole = false;
  }
  if (FormGame* form = FormGame::Ins()) {
    form->UpdateBoosterScrew();
    form->DisableButtons();
    form->OpenPopupPhaseScrew();
    form->PauseGame();
  }
  if (LevelManager::Exists() && LevelManager::Ins().currentLevel) LevelManager::Ins().currentLevel->FlashingAllScrew();
}

int32_t& BoosterScrew::Stock() { return game::Record().boosterScrew; }

void BoosterScrew::UseBoosterScrew() {
  AnalyticsManager* analytics = game::Analytics();
  if (analytics) analytics->button_press("booster_screw");
  if (Stock() < 1) {
    if (FormGame* form = FormGame::Ins()) form->OpenPopupScrew();
    return;
  }
  // A lifted screw goes back first.
  if (GamePlay::Exists()) GamePlay::Ins().ResetScrew();
  --Stock();
  if (analytics) analytics->booster_spend("screw", game::Record().level + 1);
  EnterRemoverMode();
  game::Click();
}

void BoosterScrew::UseBoosterScrewTut() {
  EndTut();
  SetupBooster();
  EnterRemoverMode();
}

}  // namespace boltfall
