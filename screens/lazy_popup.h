// A popup's stand-in until the popup is first wanted: a scene load (one per level) then builds
// no popup the player never opens. Building puts the popup in the stand-in's place among its
// siblings (so it draws where it always did), with the stand-in's popup layer when it has one.
// A slot of ScreenPopups holds the stand-in itself until then, and showing it builds and shows
// the popup; a slot of another popup type stays empty until its stand-in is built.
#pragma once
#include <functional>
#include <string>

#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "screens/screen_popup.h"

namespace boltfall {

class LazyPopup : public ScreenPopup {
 public:
  // Scene data: builds the popup, puts it into its slot and returns its behaviour (on its root).
  std::function<rt::Component*()> build;

  // The popup, built on the first call; the stand-in goes.
  rt::Component& Build();
  // Builds the popup and shows it; throws std::logic_error when it is no ScreenPopup.
  void Show() override;
  void Hide() override {}  // nothing is shown before it is built

 private:
  rt::Ref<rt::Component> built_;
};

// A hidden stand-in under canvas for the popup that build(canvas) makes when it is first wanted;
// named apart from the popup, which is found by its own name once built. Nothing is built once
// the canvas has gone.
LazyPopup& AddLazyPopup(rt::GameObject& canvas, const std::string& name,
                        std::function<rt::Component*(rt::GameObject& canvas)> build);

// The popup in a slot, built first when the slot holds its stand-in (null for an empty slot).
ScreenPopup* BuiltPopup(const rt::Ref<ScreenPopup>& slot);

// The popup in a typed slot, built first by its stand-in `place` while the slot is empty (null
// when there is neither).
template <class T>
T* BuiltPopup(const rt::Ref<T>& slot, const rt::Ref<LazyPopup>& place) {
  if (!slot && place) place->Build();
  return slot.get();
}

}  // namespace boltfall
