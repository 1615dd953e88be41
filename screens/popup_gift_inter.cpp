#include "screens/popup_gift_inter.h"

#include "analytics/analytics_manager.h"
#include "screens/form_game.h"
#include "screens/screen_calls.h"

namespace boltfall {

void PopupGiftInter::Claim() {
  if (AnalyticsManager* analytics = screen::Analytics()) analytics->coins_earn("gift_inter", screen::kGiftCoins);
  AddSaturating(screen::Record().coin, screen::kGiftCoins);
  if (FormGame* form = screen::Form()) form->UpdateCoin();
  screen::Click();
  if (AnalyticsManager* analytics = screen::Analytics()) analytics->button_press("claim_inter_gift");
  Close();
}

void PopupGiftInter::Close() {
  screen::MrecToBanner();
  if (FormGame* form = screen::Form()) form->CheckPopupChallenge();
  if (popupGO) popupGO->SetActive(false);
}

}  // namespace boltfall
