#include "boosters/booster_hint.h"

#include "analytics/analytics_manager.h"
#include "boosters/popup_show_hint.h"
#include "screens/form_game.h"
#include "screens/screen_calls.h"

namespace boltfall {

void BoosterHint::Start() {
  FormGame* form = screen::Form();
  if (auto* show = form ? dynamic_cast<PopupShowHint*>(form->popupShowHint.get()) : nullptr) show->PrefetchPicture();
}

int32_t& BoosterHint::Stock() { return screen::Record().boosterHint; }

void BoosterHint::UseBoosterHint() {
  AnalyticsManager* analytics = screen::Analytics();
  if (analytics) analytics->button_press("booster_hint");
  FormGame* form = screen::Form();
  if (Stock() < 1) {
    if (form) form->OpenPopupHint();
    return;
  }
  --Stock();
  if (analytics) analytics->booster_spend("hint", screen::Record().level + 1);
  if (form) {
    form->UpdateBoosterHint();
    form->OpenPopupShowHint();
  }
  SetupBooster();
  screen::Click();
}

}  // namespace boltfall
