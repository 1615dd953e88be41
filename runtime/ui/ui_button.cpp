#include "runtime/ui/ui_button.h"

namespace rt {

void Button::Click() {
  // A handler may change the list (or deactivate this button): run a copy.
  auto handlers = onClick_;
  for (auto& h : handlers)
    if (h) h();
}

void Button::OnDisable() {
  pressed_ = false;
  visualScale_ = 1;
}

}  // namespace rt
