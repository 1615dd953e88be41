// A UI button: a click runs its handlers when the pointer is released over the same button it
// was pressed on. While pressed it shrinks a little; when not interactable it is greyed and
// ignores the pointer (it still blocks what lies behind it).
#pragma once
#include <functional>
#include <vector>

#include "runtime/core/component.h"
#include "runtime/core/math.h"

namespace rt {

class Button final : public Component {
 public:
  bool interactable = true;
  float pressedScale = 0.92f;                      // visual scale while held down
  Color disabledTint = Color(0.62f, 0.62f, 0.62f, 1);  // multiplies the subtree while not interactable

  // Adds a click handler; handlers run in the order added.
  void AddListener(std::function<void()> handler) { onClick_.push_back(std::move(handler)); }
  void RemoveAllListeners() { onClick_.clear(); }
  // Runs the click handlers (as a click does).
  void Click();

  bool isPressed() const { return pressed_; }
  // The current press feedback scale (1 at rest).
  float visualScale() const { return visualScale_; }

  void OnDisable() override;

 private:
  friend class UiEventSystem;
  std::vector<std::function<void()>> onClick_;
  bool pressed_ = false;
  float visualScale_ = 1;
};

}  // namespace rt
