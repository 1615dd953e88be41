#include "screens/popup_restart.h"

#include "analytics/analytics_manager.h"
#include "runtime/core/engine.h"
#include "runtime/anim/tween_manager.h"
#include "screens/form_game.h"
#include "screens/screen_calls.h"

namespace boltfall {

void PopupRestart::Restart() {
  screen::MrecToBanner();
  screen::Click();
  if (AnalyticsManager* analytics = screen::Analytics()) analytics->button_press("pop_try_again");
  screen::ShowInterstitial("pop_try_again", [] {
    FormGame* form = screen::Form();
    if (!screen::TakeGift() || !form) {
      screen::ReloadGame();
      return;
    }
    form->FlyGift([form = rt::Ref<FormGame>(form)] {
      if (!form) return;
      form->UpdateCoinQuick();
      form->engine().system<rt::TweenManager>().DelayedCall(kReloadDelay, screen::ReloadGame).SetTarget(form->gameObject());
    });
  });
}

}  // namespace boltfall
