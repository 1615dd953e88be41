#include "boosters/booster_offer.h"

#include "analytics/analytics_manager.h"
#include "screens/form_game.h"
#include "screens/screen_calls.h"

namespace boltfall {

namespace {

void Press(const std::string& id) {
  if (AnalyticsManager* analytics = screen::Analytics()) analytics->button_press(id);
}

}  // namespace

void BoosterOffer::Close() {
  screen::MrecToBanner();
  screen::Click();
  Press(std::string("close_pop_") + Kind());
  if (FormGame* form = screen::Form()) form->ResumeGame();
  Hide();
}

void BoosterOffer::WatchAd(std::function<void()> onReward) {
  screen::BlockInput();
  screen::Click();
  rt::Ref<BoosterOffer> self = this;
  screen::ShowRewarded(
      std::string("booster_") + Kind(),
      [self, onReward] {
        if (self) onReward();
        else screen::UnblockInput();
      },
      [] { screen::UnblockInput(); });
}

void BoosterOffer::Grant() {
  ++Stock();
  if (AnalyticsManager* analytics = screen::Analytics())
    analytics->booster_earn("ads_reward", Kind(), screen::Record().level + 1);
}

int32_t& PopupDrill::Stock() { return screen::Record().boosterDrill; }
void PopupDrill::RefreshButton() {
  if (FormGame* form = screen::Form()) form->UpdateBoosterDrill();
}
void PopupDrill::AdsDrill() {
  WatchAd([this] {
    Close();
    Grant();
    Press("watch_ads_drill");
    RefreshButton();
    screen::UnblockInput();
  });
}

int32_t& PopupScrew::Stock() { return screen::Record().boosterScrew; }
void PopupScrew::RefreshButton() {
  if (FormGame* form = screen::Form()) form->UpdateBoosterScrew();
}
void PopupScrew::AdsScrew() {
  WatchAd([this] {
    Press("watch_ads_screw");
    Close();
    Grant();
    RefreshButton();
    screen::UnblockInput();
  });
}

int32_t& PopupHint::Stock() { return screen::Record().boosterHint; }
void PopupHint::RefreshButton() {
  if (FormGame* form = screen::Form()) form->UpdateBoosterHint();
}
void PopupHint::AdsHint() {
  WatchAd([this] {
    Grant();
    Press("watch_ads_hint");
    RefreshButton();
    screen::UnblockInput();
    Close();
  });
}

}  // namespace boltfall
