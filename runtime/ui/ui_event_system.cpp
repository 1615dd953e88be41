/*
 * Turns each frame's pointer state into button clicks and drag events. Process hit-tests at a
 * press or release, and carries the pressed button and drag target between frames as Refs that are
 * checked for null at each use. Press, movement and release are handled in that order, so all
 * three can happen in one call. A drag that begins drops the pressed button, which rules out a
 * click. Last, AnimatePress moves the press scales one step.
 */
#include "runtime/ui/ui_event_system.h"

#include <algorithm>

#include "runtime/core/engine.h"
#include "runtime/ui/canvas_registry.h"
#include "runtime/ui/ui_button.h"
#include "runtime/ui/ui_canvas.h"
#include "runtime/ui/ui_drag.h"
#include "runtime/ui/ui_graphic.h"
#include "runtime/ui/ui_walk.h"

namespace rt {

namespace {
// Seconds the press feedback takes to reach its target scale.
constexpr float kPressFeedbackSeconds = 0.08f;
}  // namespace

UiEventSystem::Hit UiEventSystem::RaycastHit(Vec2 screen) const {
  Hit hit;
  // Later canvases and later elements draw on top: the last hit in draw order wins.
  for (Canvas* canvas : engine_.system<rt::CanvasRegistry>().SortedCanvases())
    WalkCanvas(*canvas, [&](const UiNode& node) {
      if (!node.blocksRaycasts) return;
      if (node.clip.w > 0 && !node.clip.Contains(screen)) return;
      bool catches = false;
      for (Graphic* g : node.object->GetComponents<Graphic>())
        if (g->isActiveAndEnabled() && g->raycastTarget) catches = true;
      if (!catches) return;
      // The point is taken back into the element's own space, so a scaled or rotated element is
      // tested against its true shape.
      if (!node.localRect.Contains(node.toScreen.Inverse().Apply(screen))) return;
      // An element that is not interactable still becomes the hit, so it blocks what lies behind
      // it; Process then ignores the press.
      hit = {node.object, node.interactable};
    });
  return hit;
}

GameObject* UiEventSystem::Raycast(Vec2 screen) const { return RaycastHit(screen).object; }

// Climbs from the hit object to the nearest enabled button, so a press on a label inside a button
// counts for the button.
Button* UiEventSystem::ButtonAt(GameObject* hit) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (auto* b = t->gameObject().GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

DragHandler* UiEventSystem::DragAt(GameObject* hit) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (auto* d = t->gameObject().GetComponent<DragHandler>(); d && d->isActiveAndEnabled()) return d;
  return nullptr;
}

bool UiEventSystem::IsPointerOverUI() const {
  // The raycast result is kept until the next Process resets it, so repeated questions cost one
  // walk.
  if (!pointerOverUI_) pointerOverUI_ = RaycastHit(engine_.input().mousePosition()).object != nullptr;
  return *pointerOverUI_;
}

void UiEventSystem::Process() {
  const Input& in = engine_.input();
  Vec2 pos = in.mousePosition();
  // Walking every canvas is the costly part: only a press or a release needs the hit at once.
  const bool pressOrRelease = in.GetMouseButtonDown() || in.GetMouseButtonUp();
  Hit here = pressOrRelease ? RaycastHit(pos) : Hit{};
  pointerOverUI_.reset();
  if (pressOrRelease) pointerOverUI_ = here.object != nullptr;

  if (in.GetMouseButtonDown()) {
    // A press queued with its release in one frame: hit-test where it began.
    Hit atPress = in.pressPosition() == pos ? here : RaycastHit(in.pressPosition());
    // The value is already set here, because a press makes pressOrRelease true.
    pointerOverUI_ = *pointerOverUI_ || atPress.object != nullptr;
    pressPosition_ = lastPosition_ = in.pressPosition();
    dragging_ = false;
    pressedButton_ = nullptr;
    dragTarget_ = nullptr;
    if (atPress.interactable) {
      Button* b = ButtonAt(atPress.object);
      if (b && b->interactable) {
        pressedButton_ = b;
        b->pressed_ = true;
        easing_.emplace_back(b);
      }
      dragTarget_ = DragAt(atPress.object);
    }
  }

  if (in.GetMouseButton() || in.GetMouseButtonUp()) {
    if (DragHandler* d = dragTarget_.get()) {
      // On the frame a drag begins only onBeginDrag runs, with the whole way from the press as its
      // delta; onDrag waits for the next move.
      if (!dragging_ && Vec2::Distance(pos, pressPosition_) >= dragThreshold) {
        dragging_ = true;
        // A drag is not a click.
        if (Button* b = pressedButton_.get()) b->pressed_ = false;
        pressedButton_ = nullptr;
        if (d->onBeginDrag) d->onBeginDrag({pressPosition_, pos, pos - pressPosition_});
        lastPosition_ = pos;
      } else if (dragging_ && pos != lastPosition_) {
        if (d->onDrag) d->onDrag({pressPosition_, pos, pos - lastPosition_});
        lastPosition_ = pos;
      }
    }
  }

  if (in.GetMouseButtonUp()) {
    if (dragging_) {
      // The block above has already moved lastPosition_ up to pos, so the delta reported here is
      // zero.
      if (DragHandler* d = dragTarget_.get(); d && d->onEndDrag) d->onEndDrag({pressPosition_, pos, pos - lastPosition_});
    } else if (Button* b = pressedButton_.get()) {
      b->pressed_ = false;
      if (here.interactable && ButtonAt(here.object) == b && b->interactable && b->isActiveAndEnabled()) b->Click();
    }
    // Fetched from the Ref again rather than reusing b, as click handlers may just have run.
    if (Button* b = pressedButton_.get()) b->pressed_ = false;
    pressedButton_ = nullptr;
    dragTarget_ = nullptr;
    dragging_ = false;
  }

  AnimatePress(engine_.time().unscaledDeltaTime);
}

void UiEventSystem::AnimatePress(float dt) {
  for (auto& r : easing_) {
    Button* b = r.get();
    if (!b) continue;
    float target = b->pressed_ && b->interactable ? b->pressedScale : 1.f;
    // The step scales with the distance to cover, so any pressedScale takes the same time: 0.92
    // with dt 0.016 moves 0.08 * 0.2 = 0.016 a frame, five frames in all.
    float step = std::abs(1.f - b->pressedScale) * (kPressFeedbackSeconds > 0 ? dt / kPressFeedbackSeconds : 1.f);
    if (b->visualScale_ < target)
      b->visualScale_ = std::min(target, b->visualScale_ + step);
    else
      b->visualScale_ = std::max(target, b->visualScale_ - step);
  }
  // The exact comparison with 1 works because the min and max above land on the target itself. A
  // held button stays in the list so that its release is animated too.
  std::erase_if(easing_, [](const Ref<Button>& r) {
    Button* b = r.get();
    return !b || (!b->pressed_ && b->visualScale_ == 1.f);
  });
}

}  // namespace rt
