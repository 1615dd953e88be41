// Pointer handling of the UI, run once per frame before game components' Update: raycasts the
// pointer to the topmost element that catches it, presses and clicks buttons (click on release
// over the pressed button), sends drag events, and tells the board whether the pointer is over UI.
#pragma once
#include "runtime/core/engine_system.h"
#include <optional>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/core/ref.h"

namespace rt {

class Engine;
class GameObject;
class Button;
class DragHandler;

class UiEventSystem : public EngineSystem {
 public:
  void OnPointer() override { Process(); }
  explicit UiEventSystem(Engine& engine) : engine_(engine) {}

  // Screen pixels the pointer must move from its press before a drag begins.
  float dragThreshold = 10;

  // Handles this frame's pointer input; the Engine calls it after the input snapshot.
  void Process();

  // The object of the topmost graphic that catches a pointer at this screen point, or null.
  GameObject* Raycast(Vec2 screen) const;
  // True when the pointer (at its current position, or where this frame's press began) is over
  // an element that catches it; board code ignores such taps.
  bool IsPointerOverUI() const;

 private:
  struct Hit {
    GameObject* object = nullptr;
    bool interactable = false;
  };
  Hit RaycastHit(Vec2 screen) const;
  void AnimatePress(float dt);
  static Button* ButtonAt(GameObject* hit);
  static DragHandler* DragAt(GameObject* hit);

  Engine& engine_;
  // A frame without a press or release leaves the answer to the first question asked.
  mutable std::optional<bool> pointerOverUI_;
  Ref<Button> pressedButton_;
  Ref<DragHandler> dragTarget_;
  bool dragging_ = false;
  Vec2 pressPosition_, lastPosition_;
  std::vector<Ref<Button>> easing_;  // buttons whose press feedback is still moving
};

}  // namespace rt
