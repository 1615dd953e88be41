/*
 * Claim pays the gift and ends in Close, which can also be called alone to leave without the
 * coins.
 */
#include "screens/popup_gift_inter.h"

#include "analytics/analytics_manager.h"
#include "game/game_context.h"
#include "screens/form_game.h"

namespace boltfall {

void PopupGiftInter::Claim() {
  if (AnalyticsManager* analytics = game::Analytics()) analytics->coins_earn("gift_inter", game::kGiftCoins);
  // Added before UpdateCoin, so a counter drawn from the record includes the gift.
  AddSaturating(game::Record().coin, game::kGiftCoins);
  if (FormGame* form = FormGame::Ins()) form->UpdateCoin();
  game::Click();
  if (AnalyticsManager* analytics = game::Analytics()) analytics->button_press("claim_inter_gift");
  Close();
}

void PopupGiftInter::Close() {
  game::MrecToBanner();
  if (FormGame* form = FormGame::Ins()) form->CheckPopupChallenge();
  if (popupGO) popupGO->SetActive(false);
}

}  // namespace boltfall
