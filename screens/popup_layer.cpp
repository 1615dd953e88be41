/*
 * Sibling order under the canvas serves as the stack: opening moves a layer last and covers the
 * other active ones, and closing the top one uncovers the last active sibling that has a layer.
 * The covered state is kept in the alpha of the layer's own group, not in a separate flag.
 */
#include "screens/popup_layer.h"

#include "runtime/core/transform.h"

namespace boltfall {

void PopupLayer::StackAll(rt::GameObject& canvas) {
  // Children that have a layer are passed over, so a second call adds none twice.
  for (rt::Transform* child : canvas.transform().children())
    if (!child->gameObject().GetComponent<PopupLayer>()) child->gameObject().AddComponent<PopupLayer>();
}

void PopupLayer::SetCovered(bool covered) {
  if (!cover_) cover_ = gameObject().AddComponent<rt::CanvasGroup>();
  cover_->alpha = covered ? 0.f : 1.f;
  cover_->interactable = !covered;
  cover_->blocksRaycasts = !covered;
}

PopupLayer* PopupLayer::TopOther() const {
  const rt::Transform* parent = transform().parent();
  if (!parent) return nullptr;
  const auto& siblings = parent->children();
  for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
    rt::GameObject& go = (*it)->gameObject();
    if (&go == &gameObject() || !go.activeSelf()) continue;
    if (auto* layer = go.GetComponent<PopupLayer>()) return layer;
  }
  return nullptr;
}

void PopupLayer::OnEnable() {
  SetCovered(false);
  // Opening order is drawing order: the open popups under this one are hidden, the closed ones
  // stay as they are.
  transform().SetAsLastSibling();
  if (const rt::Transform* parent = transform().parent())
    for (rt::Transform* sibling : parent->children()) {
      rt::GameObject& go = sibling->gameObject();
      if (&go == &gameObject() || !go.activeSelf()) continue;
      if (auto* layer = go.GetComponent<PopupLayer>()) layer->SetCovered(true);
    }
}

void PopupLayer::OnDisable() {
  // Read before SetCovered(false) clears it: a covered popup that closes must leave the one on top
  // alone.
  const bool wasOnTop = !IsCovered();
  SetCovered(false);
  if (!wasOnTop) return;
  if (PopupLayer* below = TopOther()) below->SetCovered(false);
}

}  // namespace boltfall
