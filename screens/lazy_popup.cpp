#include "screens/lazy_popup.h"

#include <stdexcept>

#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "screens/popup_layer.h"

namespace boltfall {

ScreenPopup& LazyPopup::Build() {
  if (built_) return *built_.get();
  if (!build) throw std::logic_error("LazyPopup " + gameObject().name + ": nothing to build");
  const int place = transform().GetSiblingIndex();
  ScreenPopup* popup = build();
  if (!popup) throw std::logic_error("LazyPopup " + gameObject().name + ": the build gave no popup");
  build = nullptr;
  built_ = popup;
  // The popup takes the stand-in's place: its rank among its siblings and its popup layer.
  popup->transform().SetSiblingIndex(place);
  if (gameObject().GetComponent<PopupLayer>() && !popup->gameObject().GetComponent<PopupLayer>())
    popup->gameObject().AddComponent<PopupLayer>();
  gameObject().engine().Destroy(&gameObject());
  return *popup;
}

ScreenPopup* BuiltPopup(const rt::Ref<ScreenPopup>& slot) {
  if (auto* lazy = dynamic_cast<LazyPopup*>(slot.get())) return &lazy->Build();
  return slot.get();
}

}  // namespace boltfall
