// One slot of a special strip: the card's picture, a lock while it is not earned, a watch-an-ad
// overlay once earned, and the new-item badge, which clears as it is shown.
#pragma once
#include "catalogue/card_data.h"
#include "meta/shop_card_look.h"
#include "runtime/core/component.h"

namespace boltfall {

class PopupShop;

class ShopSpecialCard : public rt::Component {
 public:
  static constexpr int kLocked = 0, kEarned = 1, kOwned = 2;

  // Scene data.
  rt::Ref<rt::GameObject> cardHighlight;
  rt::Ref<rt::GameObject> lockGO, adsGO, notiGO;
  ShopCardLook look;
  rt::Ref<PopupShop> shop;

  CardData cardData;
  int cardStatus = kLocked;

  void SetupCard(const CardData& card);
  // Redraws the overlays from the record.
  void CheckCard();
  void CheckCardStatus();
  // Shows the badge when the card's flag is set, clearing the flag.
  void CheckCardNoti();
  // Reads and clears the card's badge flag.
  bool CheckSpecialNotiStatus();
  // The card's button: choose an owned card, watch an ad for an earned one.
  void HitButton();
  void TurnOnHightlight();
  void TurnOffHighlight();
};

}  // namespace boltfall
