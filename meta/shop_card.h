// One slot of a normal strip: the card's picture, its lock (coin price or rewarded ad) and the
// highlight of the equipped card.
#pragma once
#include "catalogue/card_data.h"
#include "meta/shop_card_look.h"
#include "runtime/core/component.h"
#include "runtime/ui/ui_text.h"

namespace boltfall {

class PopupShop;

class ShopCard : public rt::Component {
 public:
  // Scene data.
  rt::Ref<rt::GameObject> cardHighlight;
  rt::Ref<rt::GameObject> lockFrame, coinLock, adsLock;
  rt::Ref<rt::Text> coinQuantity;
  ShopCardLook look;
  rt::Ref<PopupShop> shop;

  CardData cardData;
  bool isUnlock = false;

  void SetupCard(const CardData& card);
  // Redraws the lock from the record.
  void CheckCard();
  // Owned: FREE and DEFAULT cards always, COIN and ADS cards by their unlock entry.
  bool CheckUnlockStatus(int cardId, CardType cardType);
  // The card's button: choose, watch an ad or pay.
  void HitButton();
  void TurnOnHightlight();
  void TurnOffHighlight();
};

}  // namespace boltfall
