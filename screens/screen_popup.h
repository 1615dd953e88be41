// A popup of the game screen built by another part of the game (shop, settings, boosters, progress,
// challenge, super-hard, rating, no-internet, prize). The game screen opens it with Show(); a popup
// overrides Show to run its own set-up first. A screen whose popup is not built leaves the slot
// empty and the opener does the rest of its work.
#pragma once
#include "runtime/core/component.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"

namespace boltfall {

class ScreenPopup : public rt::Component {
 public:
  // Scene data: the root shown and hidden (this component's own object when empty).
  rt::Ref<rt::GameObject> popupGO;

  // Activates the popup.
  virtual void Show() { Root().SetActive(true); }
  // Deactivates the popup.
  virtual void Hide() { Root().SetActive(false); }
  // Redraws a coin display the popup has (the shop's balance); nothing by default.
  virtual void UpdateCoin() {}
  bool IsShown() { return Root().activeInHierarchy(); }

 protected:
  rt::GameObject& Root() { return popupGO ? *popupGO.get() : gameObject(); }
};

}  // namespace boltfall
