/*
 * Draws one special slot from the player record and answers its button. SetupCard stores the card
 * and redraws it; CheckCard reads the status before the badge flag. HitButton decides by the
 * cached cardStatus, so a change in the record counts only after CheckCardStatus has run again.
 */
#include "meta/shop_special_card.h"

#include <string>

#include "analytics/analytics_manager.h"
#include "catalogue/shop_record.h"
#include "game/game_context.h"
#include "meta/popup_shop.h"

namespace boltfall {

void ShopSpecialCard::SetupCard(const CardData& card) {
  cardData = card;
  look.Show(card);
  CheckCard();
}

void ShopSpecialCard::CheckCard() {
  CheckCardStatus();
  CheckCardNoti();
}

void ShopSpecialCard::CheckCardStatus() {
  cardStatus = SpecialStatus(game::Record(), cardData.cardType, cardData.cardId);
  if (lockGO) lockGO->SetActive(cardStatus == kLocked);
  if (adsGO) adsGO->SetActive(cardStatus == kEarned);
}

// Reading uses the flag up: a second call returns false until the flag is set again. An id outside
// the list counts as no badge.
bool ShopSpecialCard::CheckSpecialNotiStatus() {
  std::vector<bool>& flags = SpecialNotiList(game::Record(), cardData.cardType);
  if (cardData.cardId < 0 || size_t(cardData.cardId) >= flags.size()) return false;
  const bool set = flags[size_t(cardData.cardId)];
  flags[size_t(cardData.cardId)] = false;
  return set;
}

void ShopSpecialCard::CheckCardNoti() {
  const bool set = CheckSpecialNotiStatus();
  if (notiGO) notiGO->SetActive(set);
}

void ShopSpecialCard::HitButton() {
  game::Click();
  if (!shop) return;
  if (cardStatus == kOwned) {
    shop->ChangeChoosenSpecialCard(this);
    return;
  }
  if (cardStatus != kEarned) return;
  const std::string kind = CardTypeName(cardData.cardType);
  // The ad's callback runs later, so it holds a Ref and tests it before touching the card or shop.
  rt::Ref<ShopSpecialCard> self = this;
  game::BlockInput();
  game::ShowRewarded(
      "shop_special_" + kind,
      [self, kind] {
        game::UnblockInput();
        if (!self || !self->shop) return;
        self->shop->UnlockSpecialCard(self.get());
        if (AnalyticsManager* analytics = game::Analytics())
          analytics->fb_shop("spec_" + std::to_string(self->cardData.cardId), kind, "special", "ads");
      },
      [] { game::UnblockInput(); });
}

// The flag may already be cleared by an earlier read, so a badge that is still showing is kept.
void ShopSpecialCard::TurnOnHightlight() {
  if (cardHighlight) cardHighlight->SetActive(true);
  // Highlighting reads the badge flag too, and the tabs follow.
  if (notiGO) notiGO->SetActive(CheckSpecialNotiStatus() || notiGO->activeSelf());
  if (shop) shop->CheckNoti();
}

void ShopSpecialCard::TurnOffHighlight() {
  if (cardHighlight) cardHighlight->SetActive(false);
}

}  // namespace boltfall
