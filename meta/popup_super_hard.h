// The super-hard list: one card per super-hard level, built from the card template the first
// time the popup shows in a scene, with the player's coins at the top.
#pragma once
#include <vector>

#include "catalogue/card_data.h"
#include "runtime/anim/tween.h"
#include "runtime/core/game_object.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_text.h"
#include "screens/screen_popup.h"

namespace boltfall {

class SuperHardCard;

class PopupSuperHard : public ScreenPopup {
 public:
  static constexpr float kCoinCountSeconds = 0.5f;  // the coin display counting down after a purchase

  // Scene data.
  rt::Ref<rt::GameObject> superHardCardPrefab;  // a template carrying a SuperHardCard
  rt::Ref<rt::GameObject> cardHolder;
  rt::Ref<rt::Text> coinText;
  int columns = 2;                    // cards per row under cardHolder
  rt::Vec2 cardSpacing{440, 350};     // centre to centre, reference pixels

  int existingCoin = 0;
  std::vector<SuperHardCardData> allSuperHardData;
  std::vector<rt::Ref<SuperHardCard>> cards;  // created once per scene, in catalogue order

  // The first showing builds the cards.
  void OnEnable() override;
  // Close button.
  void Close();
  // A card was bought: the coin display counts down to the player's coins, input blocked meanwhile.
  void BuyCard();

 private:
  bool built_ = false;
  rt::Tween coinTween_;
};

}  // namespace boltfall
