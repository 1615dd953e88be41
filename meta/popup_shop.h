// The skin shop: three tabs (screw, bracket, back), each with a paged strip of the normal series
// and one of the special series. Choosing a card equips it at once; the board takes the equipped
// skins when the shop closes.
#pragma once
#include <vector>

#include "catalogue/card_data.h"
#include "runtime/anim/tween.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_rect_transform.h"
#include "runtime/ui/ui_text.h"
#include "screens/screen_popup.h"

namespace boltfall {

class ShopCard;
class ShopSpecialCard;
class ShopTab;
class ShopPage;
class SwipeController;

class PopupShop : public ScreenPopup {
 public:
  static constexpr float kCoinCountSeconds = 1.0f;
  static constexpr rt::Vec3 kStripStart{-400, 0, 0};  // strip's local position on its first page

  // Scene data.
  rt::Ref<rt::Text> coinText;
  rt::Ref<rt::RectTransform> pagesHolder, specialPagesHolder;
  int maxCardPerPage = 6;
  int maxSpecialCardPerPage = 3;
  std::vector<rt::Ref<ShopPage>> allShopPages;
  std::vector<rt::Ref<rt::GameObject>> allSpecialShopPages;
  std::vector<rt::Ref<ShopCard>> allShopCards;
  std::vector<rt::Ref<ShopSpecialCard>> allShopSpecialCards;
  rt::Ref<SwipeController> swipController, specialSwipController;
  std::vector<rt::Ref<rt::GameObject>> allDots, allSpecialDots;
  rt::Ref<ShopTab> screwTab, bracketTab, backTab;
  rt::Ref<rt::GameObject> screwNoti, bracketNoti, backNoti;

  int currentCoin = 0;
  rt::Ref<ShopTab> currentTab;
  rt::Ref<ShopCard> currentCard;
  rt::Ref<ShopSpecialCard> currentSpecialCard;
  CardType currentType = CardType::SCREW;

  // Pages a series of `count` cards needs at `perPage` cards a page (at least one).
  static int PagesFor(int count, int perPage);

  // Set-up when shown: the coins and the screw tab.
  void OnEnable() override;
  void ShowScrew();
  void ShowBracket();
  void ShowBacks();
  void Close();
  void ChangeChoosenCard(ShopCard* card);
  void ChangeChoosenSpecialCard(ShopSpecialCard* card);
  void UnlockCard(ShopCard* card);
  void UnlockSpecialCard(ShopSpecialCard* card);
  // Counts the coin display to the player's coins.
  void UpdateCoin() override;
  // Lights each tab's badge while a special card of its kind still has its flag set.
  void CheckNoti();

 private:
  void ShowTab(CardType type, ShopTab* tab);
  void FillStrips(CardType type);
  rt::Tween coinTween_;
};

}  // namespace boltfall
