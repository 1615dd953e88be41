// A tab button of the shop: a selected and an unselected look.
#pragma once
#include "runtime/core/component.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"

namespace boltfall {

class ShopTab : public rt::Component {
 public:
  rt::Ref<rt::GameObject> onTab, offTab;

  void TurnOnTab() { Show(true); }
  void TurnOffTab() { Show(false); }

 private:
  void Show(bool on) {
    if (onTab) onTab->SetActive(on);
    if (offTab) offTab->SetActive(!on);
  }
};

}  // namespace boltfall
