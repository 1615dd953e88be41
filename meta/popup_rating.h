// The one-time rating request: five stars; four or five open the game's store page. Closed in
// any way, it never returns.
#pragma once
#include <string>
#include <vector>

#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/render/sprite.h"
#include "runtime/ui/ui_image.h"
#include "screens/screen_popup.h"

namespace boltfall {

class PopupRating : public ScreenPopup {
 public:
  static constexpr int kStoreStars = 4;  // fewest stars that lead to the store page

  // Scene data.
  std::vector<rt::Ref<rt::Image>> allStarImgs;  // five, in order
  rt::SpritePtr onStar, offStar;
  rt::Ref<rt::GameObject> rateBtn;
  std::string storePageUrl;  // the game's store page (from the store settings)

  int currentStar = 0;

  // Each showing starts with no star chosen and the rate button hidden.
  void OnEnable() override;
  // Star buttons, 1 to 5.
  void RateStar(int star);
  void SetupStar(int star);
  // Rate button.
  void Rate();
  // Close button (and the end of Rate).
  void Close();
};

}  // namespace boltfall
