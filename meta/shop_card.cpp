#include "meta/shop_card.h"

#include <string>

#include "analytics/analytics_manager.h"
#include "meta/popup_shop.h"
#include "meta/shop_record.h"
#include "screens/form_game.h"
#include "screens/screen_calls.h"

namespace boltfall {

void ShopCard::SetupCard(const CardData& card) {
  cardData = card;
  look.Show(card);
  CheckCard();
}

bool ShopCard::CheckUnlockStatus(int cardId, CardType cardType) {
  return IsUnlockEntrySet(screen::Record(), cardType, cardId);
}

void ShopCard::CheckCard() {
  const CardPurchaseType type = cardData.cardPurchaseType;
  isUnlock = type == CardPurchaseType::FREE || type == CardPurchaseType::DEFAULT ||
             CheckUnlockStatus(cardData.cardId, cardData.cardType);
  if (lockFrame) lockFrame->SetActive(!isUnlock);
  if (isUnlock) return;
  const bool coin = type == CardPurchaseType::COIN;
  if (coinLock) coinLock->SetActive(coin);
  if (adsLock) adsLock->SetActive(!coin);
  if (coin && coinQuantity) coinQuantity->text = std::to_string(cardData.price);
}

void ShopCard::HitButton() {
  screen::Click();
  if (!shop) return;
  if (isUnlock) {
    shop->ChangeChoosenCard(this);
    return;
  }
  const std::string kind = CardTypeName(cardData.cardType);
  rt::Ref<ShopCard> self = this;
  if (cardData.cardPurchaseType == CardPurchaseType::ADS) {
    screen::BlockInput();
    screen::ShowRewarded(
        "shop_" + kind,
        [self, kind] {
          if (!self) return screen::UnblockInput();
          if (AnalyticsManager* analytics = screen::Analytics())
            analytics->fb_shop("norm_" + std::to_string(self->cardData.cardId), kind, "normal", "ads");
          screen::UnblockInput();
          if (self->shop) self->shop->UnlockCard(self.get());
        },
        [] { screen::UnblockInput(); });
    return;
  }
  if (cardData.cardPurchaseType != CardPurchaseType::COIN) return;
  PlayerRecord& record = screen::Record();
  if (record.coin < cardData.price) return;
  record.coin -= cardData.price;
  if (AnalyticsManager* analytics = screen::Analytics()) {
    analytics->coins_spend("shop", cardData.price, "shop_" + kind + "_" + std::to_string(cardData.cardId));
    analytics->fb_shop("norm_" + std::to_string(cardData.cardId), kind, "normal", "coin");
  }
  if (FormGame* form = screen::Form()) form->UpdateCoin();
  else shop->UpdateCoin();
  shop->UnlockCard(this);
}

void ShopCard::TurnOnHightlight() {
  if (cardHighlight) cardHighlight->SetActive(true);
}

void ShopCard::TurnOffHighlight() {
  if (cardHighlight) cardHighlight->SetActive(false);
}

}  // namespace boltfall
