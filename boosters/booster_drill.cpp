#include "boosters/booster_drill.h"

#include "analytics/analytics_manager.h"
#include "puzzle/game_play.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "screens/form_game.h"
#include "screens/screen_calls.h"

namespace boltfall {

void EnterDrillMode() {
  if (GamePlay::Exists()) {
    GamePlay::Ins().isDrillHole = true;
    GamePlay::Ins().isDeleteScrew = false;
  }
  if (FormGame* form = screen::Form()) {
    form->UpdateBoosterDrill();
    form->DisableButtons();
    form->OpenPopupPhaseDrill();
    form->PauseGame();
  }
  if (LevelManager::Exists() && LevelManager::Ins().currentLevel) LevelManager::Ins().currentLevel->FlashingSquare();
}

int32_t& BoosterDrill::Stock() { return screen::Record().boosterDrill; }

void BoosterDrill::UseBoosterDrill() {
  if (cutOutTut) cutOutTut->SetActive(false);
  AnalyticsManager* analytics = screen::Analytics();
  if (analytics) analytics->button_press("booster_drill");
  if (Stock() < 1) {
    if (FormGame* form = screen::Form()) form->OpenPopupDrill();
    return;
  }
  // Spent now, whether or not a hole is drilled later.
  --Stock();
  if (analytics) analytics->booster_spend("drill", screen::Record().level + 1);
  EnterDrillMode();
  screen::Click();
}

void BoosterDrill::UseBoosterDrillTut() {
  EndTut();
  SetupBooster();
  EnterDrillMode();
}

}  // namespace boltfall
