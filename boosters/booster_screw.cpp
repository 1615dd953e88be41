#include "boosters/booster_screw.h"

#include "analytics/analytics_manager.h"
#include "puzzle/game_play.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "screens/form_game.h"
#include "screens/screen_calls.h"

namespace boltfall {

void EnterRemoverMode() {
  if (GamePlay::Exists()) {
    GamePlay::Ins().isDeleteScrew = true;
    GamePlay::Ins().isDrillHole = false;
  }
  if (FormGame* form = screen::Form()) {
    form->UpdateBoosterScrew();
    form->DisableButtons();
    form->OpenPopupPhaseScrew();
    form->PauseGame();
  }
  if (LevelManager::Exists() && LevelManager::Ins().currentLevel) LevelManager::Ins().currentLevel->FlashingAllScrew();
}

int32_t& BoosterScrew::Stock() { return screen::Record().boosterScrew; }

void BoosterScrew::UseBoosterScrew() {
  AnalyticsManager* analytics = screen::Analytics();
  if (analytics) analytics->button_press("booster_screw");
  if (Stock() < 1) {
    if (FormGame* form = screen::Form()) form->OpenPopupScrew();
    return;
  }
  // A lifted screw goes back first.
  if (GamePlay::Exists()) GamePlay::Ins().ResetScrew();
  --Stock();
  if (analytics) analytics->booster_spend("screw", screen::Record().level + 1);
  EnterRemoverMode();
  screen::Click();
}

void BoosterScrew::UseBoosterScrewTut() {
  EndTut();
  SetupBooster();
  EnterRemoverMode();
}

}  // namespace boltfall
