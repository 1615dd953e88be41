/*
 * Passes state down the UI tree by value: a child starts as a copy of its parent's finished
 * UiNode, takes its own geometry, and ApplyModifiers then folds in its groups, button tint and
 * mask before the visitor sees it. WalkCanvas seeds the first node, including what the objects
 * above the canvas impose, and WalkChildren recurses from there. Nothing is written back to the
 * parent's node, so siblings do not affect one another.
 */
#include "runtime/ui/ui_walk.h"

#include <algorithm>

#include "runtime/core/component.h"
#include "runtime/ui/ui_button.h"
#include "runtime/ui/ui_canvas.h"
#include "runtime/ui/ui_canvas_group.h"
#include "runtime/ui/ui_layout.h"
#include "runtime/ui/ui_rect_mask.h"
#include "runtime/ui/ui_rect_transform.h"

namespace rt {

namespace {

// A clip of zero width is no clip yet.
Rect IntersectClip(Rect a, Rect b) {
  if (a.w == 0) return b;
  Rect clip = Intersection(a, b);
  // An empty clip keeps a tiny positive width so it still reads as "clipped".
  clip.w = std::max(clip.w, 1e-3f);
  return clip;
}

// Applies the object's own groups, buttons and masks to a node whose geometry is set.
void ApplyModifiers(GameObject& go, UiNode& node) {
  for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
    if (!g->isActiveAndEnabled()) continue;
    // Nested groups multiply, so 0.5 inside 0.5 gives 0.25; the clamp stops an alpha above 1 from
    // undoing a parent's fade.
    node.alpha *= std::clamp(g->alpha, 0.f, 1.f);
    node.interactable = node.interactable && g->interactable;
    node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
  }
  if (auto* b = go.GetComponent<Button>(); b && b->isActiveAndEnabled() && !b->interactable) {
    Color t = b->disabledTint;
    node.tint = {node.tint.r * t.r, node.tint.g * t.g, node.tint.b * t.b, node.tint.a * t.a};
  }
  // Runs before the visit, so a mask clips its own object as well as the children that inherit the
  // node.
  if (auto* m = go.GetComponent<RectMask>(); m && m->isActiveAndEnabled())
    node.clip = IntersectClip(node.clip, TransformedBounds(node.toScreen, node.localRect));
}

void WalkChildren(const UiNode& parent, const std::function<void(const UiNode&)>& visit) {
  for (Transform* ct : parent.object->transform().children()) {
    GameObject& child = ct->gameObject();
    // activeSelf is enough here because the walk descends only through active parents.
    if (!child.IsAlive() || !child.activeSelf()) continue;
    if (auto* c = child.GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->isLayer()) continue;
    UiNode node = parent;
    node.object = &child;
    node.rect = child.GetComponent<RectTransform>();
    node.toScreen = parent.toScreen * ElementToParent(child);
    node.localRect = ElementRect(child);
    ApplyModifiers(child, node);
    visit(node);
    WalkChildren(node, visit);
  }
}

}  // namespace

void WalkCanvas(Canvas& canvas, const std::function<void(const UiNode&)>& visit) {
  GameObject& root = canvas.gameObject();
  if (!root.activeInHierarchy()) return;
  UiNode node{&root, root.GetComponent<RectTransform>(), ElementToScreen(root), ElementRect(root), 1, true, true,
              Color::White(), Rect{}};
  // A nested layer canvas still obeys the groups above it.
  std::vector<GameObject*> above;
  for (Transform* p = root.transform().parent(); p; p = p->parent()) above.push_back(&p->gameObject());
  for (auto it = above.rbegin(); it != above.rend(); ++it) {
    // Works on a copy because node holds this canvas's geometry, so a RectMask above would clip to
    // the wrong rectangle. The copy's clip is dropped; opacity, interaction and tint are kept.
    UiNode probe = node;
    ApplyModifiers(**it, probe);
    node.alpha = probe.alpha, node.interactable = probe.interactable, node.blocksRaycasts = probe.blocksRaycasts;
    node.tint = probe.tint;
  }
  ApplyModifiers(root, node);
  visit(node);
  WalkChildren(node, visit);
}

}  // namespace rt
