// A popup slot's stand-in until the popup is first wanted: a scene load (one per level) then
// builds no popup the player never opens. Showing the stand-in builds the popup in the
// stand-in's place among its siblings (so it draws where it always did), with the stand-in's
// popup layer when it has one, and shows it.
#pragma once
#include <functional>

#include "runtime/core/ref.h"
#include "screens/screen_popup.h"

namespace boltfall {

class LazyPopup : public ScreenPopup {
 public:
  // Scene data: builds the popup, puts it into its slot and returns it.
  std::function<ScreenPopup*()> build;

  // The popup, built on the first call; the stand-in goes.
  ScreenPopup& Build();
  void Show() override { Build().Show(); }
  void Hide() override {}  // nothing is shown before it is built

 private:
  rt::Ref<ScreenPopup> built_;
};

// The popup in a slot, built first when the slot holds its stand-in (null for an empty slot).
ScreenPopup* BuiltPopup(const rt::Ref<ScreenPopup>& slot);

}  // namespace boltfall
