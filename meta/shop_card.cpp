/*
 * A card keeps its catalogue data and a cached lock state, and a tap acts on that state: an
 * unlocked card is equipped, a locked one is bought with a rewarded ad or with coins. Both
 * purchases end in the shop's UnlockCard, which sets the record entry, refreshes the card and
 * equips it.
 */
#include "meta/shop_card.h"

#include <string>

#include "analytics/analytics_manager.h"
#include "catalogue/shop_record.h"
#include "game/game_context.h"
#include "meta/popup_shop.h"
#include "screens/form_game.h"

namespace boltfall {

void ShopCard::SetupCard(const CardData& card) {
  cardData = card;
  look.Show(card);
  CheckCard();
}

bool ShopCard::CheckUnlockStatus(int cardId, CardType cardType) {
  return IsUnlockEntrySet(game::Record(), cardType, cardId);
}

void ShopCard::CheckCard() {
  const CardPurchaseType type = cardData.cardPurchaseType;
  // FREE and DEFAULT cards are open without an entry in the record; any other type needs its
  // unlock entry set.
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
  game::Click();
  if (!shop) return;
  if (isUnlock) {
    shop->ChangeChoosenCard(this);
    return;
  }
  const std::string kind = CardTypeName(cardData.cardType);
  // The ad finishes later, when the card may be gone, so the callback holds a reference and tests
  // it. Each path through the callbacks releases the input blocked below.
  rt::Ref<ShopCard> self = this;
  if (cardData.cardPurchaseType == CardPurchaseType::ADS) {
    game::BlockInput();
    game::ShowRewarded(
        "shop_" + kind,
        [self, kind] {
          if (!self) return game::UnblockInput();
          if (AnalyticsManager* analytics = game::Analytics())
            analytics->fb_shop("norm_" + std::to_string(self->cardData.cardId), kind, "normal", "ads");
          game::UnblockInput();
          if (self->shop) self->shop->UnlockCard(self.get());
        },
        [] { game::UnblockInput(); });
    return;
  }
  if (cardData.cardPurchaseType != CardPurchaseType::COIN) return;
  PlayerRecord& record = game::Record();
  // A price equal to the balance passes, leaving 0 coins; with fewer coins the tap changes nothing
  // in the record.
  if (record.coin < cardData.price) return;
  record.coin -= cardData.price;
  if (AnalyticsManager* analytics = game::Analytics()) {
    analytics->coins_spend("shop", cardData.price, "shop_" + kind + "_" + std::to_string(cardData.cardId));
    analytics->fb_shop("norm_" + std::to_string(cardData.cardId), kind, "normal", "coin");
  }
  // Comes after the deduction because the shop's count reads its target from the record.
  if (FormGame* form = FormGame::Ins()) form->UpdateCoin();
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
