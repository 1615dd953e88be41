#include "boosters/booster_drill.h"

#include "analytics/analytics_manager.h"
#include "game/game_context.h"
#include "puzzle/game_play.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "screens/form_game.h"

namespace boltfall {

void EnterDrillMode() {
  if (GamePlay::Exists()) {
    GamePlay::Ins().isDrillHole = true;
    GamePlay::Ins().isDeleteScrew = false;
  }
  if (FormGame* form = FormGame::Ins()) {
    form->UpdateBoosterDrill();
    form->DisableButtons();
    form->OpenPopupPhaseDrill();
    form->PauseGame();
  }
  if (LevelManager::Exists() && LevelManager::Ins().currentLevel) LevelManager::Ins().currentLevel->FlashingSquare();
}

int32_t& BoosterDrill::Stock() { return game::Record().boosterDrill; }

void BoosterDrill::UseBoosterDrill() {
  if (cutOutTut) cutOutTut->SetActive(false);
  AnalyticsManager* analytics = game::Analytics();
  if (analytics) analytics->button_press("booster_drill");
  if (Stock() < 1) {
    if (FormGame* form = FormGame::Ins()) form->OpenPopupDrill();
    return;
  }
  // Spent now, whether or not a hole is drilled later.
  --Stock();
  if (analytics) analytics->booster_spend("drill", game::Record().level + 1);
  EnterDrillMode();
  game::Click();
}

void BoosterDrill::UseBoosterDrillTut() {
  EndTut();
  SetupBooster();
  EnterDrillMode();
}

}  // namespace boltfall
