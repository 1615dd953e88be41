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

Rect ScreenBounds(const Affine2& m, Rect r) {
  Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}),
               m.Apply({r.x, r.y + r.h})};
  float x0 = c[0].x, y0 = c[0].y, x1 = x0, y1 = y0;
  for (Vec2 p : c) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect IntersectClip(Rect a, Rect b) {
  if (a.w == 0) return b;
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // An empty clip keeps a tiny positive width so it still reads as "clipped".
  return {x0, y0, std::max(x1 - x0, 1e-3f), std::max(y1 - y0, 0.f)};
}

// Applies the object's own groups, buttons and masks to a node whose geometry is set.
void ApplyModifiers(GameObject& go, UiNode& node) {
  for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
    if (!g->isActiveAndEnabled()) continue;
    node.alpha *= std::clamp(g->alpha, 0.f, 1.f);
    node.interactable = node.interactable && g->interactable;
    node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
  }
  if (auto* b = go.GetComponent<Button>(); b && b->isActiveAndEnabled() && !b->interactable) {
    Color t = b->disabledTint;
    node.tint = {node.tint.r * t.r, node.tint.g * t.g, node.tint.b * t.b, node.tint.a * t.a};
  }
  if (auto* m = go.GetComponent<RectMask>(); m && m->isActiveAndEnabled())
    node.clip = IntersectClip(node.clip, ScreenBounds(node.toScreen, node.localRect));
}

void WalkChildren(const UiNode& parent, const std::function<void(const UiNode&)>& visit) {
  for (Transform* ct : parent.object->transform().children()) {
    GameObject& child = ct->gameObject();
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
