/*
 * Runs the ad offers of the three boosters. WatchAd blocks input and starts the ad, and the
 * popup's own reward callback then grants, refreshes the button, unblocks input and closes, in an
 * order that differs between popups. Stock lives in the player record, reached by reference.
 */
#include "boosters/booster_offer.h"

#include "analytics/analytics_manager.h"
#include "game/game_context.h"
#include "screens/form_game.h"

namespace boltfall {

namespace {

void Press(const std::string& id) {
  if (AnalyticsManager* analytics = game::Analytics()) analytics->button_press(id);
}

}  // namespace

void BoosterOffer::Close() {
  game::MrecToBanner();
  game::Click();
  Press(std::string("close_pop_") + Kind());
  if (FormGame* form = FormGame::Ins()) form->ResumeGame();
  Hide();
}

void BoosterOffer::WatchAd(std::function<void()> onReward) {
  game::BlockInput();
  game::Click();
  // The reward callbacks capture a bare this, so this handle is tested before they run; if it is
  // empty, only input is unblocked.
  rt::Ref<BoosterOffer> self = this;
  game::ShowRewarded(
      std::string("booster_") + Kind(),
      [self, onReward] {
        if (self) onReward();
        else game::UnblockInput();
      },
      [] { game::UnblockInput(); });
}

void BoosterOffer::Grant() {
  // Writes straight to the record, 0 becoming 1; the button on the form is updated separately by
  // RefreshButton().
  ++Stock();
  if (AnalyticsManager* analytics = game::Analytics())
    analytics->booster_earn("ads_reward", Kind(), game::Record().level + 1);
}

int32_t& PopupDrill::Stock() { return game::Record().boosterDrill; }
void PopupDrill::RefreshButton() {
  if (FormGame* form = FormGame::Ins()) form->UpdateBoosterDrill();
}
void PopupDrill::AdsDrill() {
  WatchAd([this] {
    Close();
    Grant();
    Press("watch_ads_drill");
    RefreshButton();
    // WatchAd does not unblock input after running onReward, so the callback has to.
    game::UnblockInput();
  });
}

int32_t& PopupScrew::Stock() { return game::Record().boosterScrew; }
void PopupScrew::RefreshButton() {
  if (FormGame* form = FormGame::Ins()) form->UpdateBoosterScrew();
}
void PopupScrew::AdsScrew() {
  WatchAd([this] {
    Press("watch_ads_screw");
    Close();
    Grant();
    RefreshButton();
    game::UnblockInput();
  });
}

int32_t& PopupHint::Stock() { return game::Record().boosterHint; }
void PopupHint::RefreshButton() {
  if (FormGame* form = FormGame::Ins()) form->UpdateBoosterHint();
}
void PopupHint::AdsHint() {
  WatchAd([this] {
    Grant();
    Press("watch_ads_hint");
    RefreshButton();
    game::UnblockInput();
    Close();
  });
}

}  // namespace boltfall
