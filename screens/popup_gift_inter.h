// The interstitial gift popup: a present of 5 coins to claim, or to close.
#pragma once
#include "runtime/core/component.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"

namespace boltfall {

class PopupGiftInter : public rt::Component {
 public:
  // Scene data.
  rt::Ref<rt::GameObject> popupGO;

  // Pays the 5 coins, then closes.
  void Claim();
  // Swaps the medium rectangle back for the banner, lets a due challenge offer open, hides.
  void Close();
};

}  // namespace boltfall
