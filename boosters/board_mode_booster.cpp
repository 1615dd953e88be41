/*
 * Spends uses of the board-mode boosters and switches the board over. A button press goes through
 * Use, which checks and lowers the stock, while the tutorial goes through UseTut, which takes
 * nothing from it. Both finish in EnterBoardMode, which calls the form and level methods named by
 * the descriptor's member pointers.
 */
#include "boosters/board_mode_booster.h"

#include "analytics/analytics_manager.h"
#include "game/game_context.h"
#include "puzzle/game_play.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "screens/form_game.h"

namespace boltfall {

void EnterBoardMode(const BoardMode& mode) {
  if (GamePlay::Exists()) {
    GamePlay::Ins().isDrillHole = mode.drills;
    GamePlay::Ins().isDeleteScrew = !mode.drills;
  }
  if (FormGame* form = FormGame::Ins()) {
    (form->*mode.updateButton)();
    form->DisableButtons();
    (form->*mode.openPhase)();
    form->PauseGame();
  }
  if (Level* level = LevelManager::Played()) (level->*mode.flash)();
}

int32_t& BoardModeBooster::Stock() { return game::Record().*Mode().stock; }

void BoardModeBooster::Use() {
  const BoardMode& mode = Mode();
  if (mode.hidesTutorialOnUse && cutOutTut) cutOutTut->SetActive(false);
  AnalyticsManager* analytics = game::Analytics();
  if (analytics) analytics->button_press(mode.pressEvent);
  if (Stock() < 1) {
    if (FormGame* form = FormGame::Ins()) (form->*mode.openOffer)();
    return;
  }
  if (mode.putsLiftedScrewBack && GamePlay::Exists()) GamePlay::Ins().ResetScrew();
  // Stock returns a reference into the player record, so this changes the record itself: 3 becomes
  // 2.
  --Stock();
  if (analytics) analytics->booster_spend(mode.spendEvent, game::Record().level + 1);
  EnterBoardMode(mode);
  game::Click();
}

void BoardModeBooster::UseTut() {
  // Ends the tutorial first, then SetupBooster brings back the badge that StartTut hid.
  EndTut();
  SetupBooster();
  EnterBoardMode(Mode());
}

}  // namespace boltfall
