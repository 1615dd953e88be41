/*
 * Restart asks for a reload after an interstitial and, when a gift is owed and the game screen
 * exists, the flight of its coins. The screen is held as a Ref, as it may go before the flight
 * ends.
 */
#include "screens/popup_restart.h"

#include "analytics/analytics_manager.h"
#include "game/game_context.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "screens/form_game.h"

namespace boltfall {

void PopupRestart::Restart() {
  game::MrecToBanner();
  game::Click();
  if (AnalyticsManager* analytics = game::Analytics()) analytics->button_press("pop_try_again");
  game::ShowInterstitial("pop_try_again", [] {
    FormGame* form = FormGame::Ins();
    if (!game::TakeGift() || !form) {
      game::ReloadGame();
      return;
    }
    form->FlyGift([form = rt::Ref<FormGame>(form)] {
      if (!form) return;
      form->UpdateCoinQuick();
      form->engine().system<rt::TweenManager>().DelayedCall(kReloadDelay, game::ReloadGame).SetTarget(form->gameObject());
    });
  });
}

}  // namespace boltfall
