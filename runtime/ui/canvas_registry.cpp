/*
 * Tracks enabled canvases and sorts the active layers among them on each request, so a new
 * sortingOrder or place in the hierarchy counts at once. References to canvases that are gone are
 * dropped by Add and Remove and skipped while sorting.
 */
#include "runtime/ui/canvas_registry.h"

#include <algorithm>

#include "runtime/ui/ui_canvas.h"

namespace rt {

namespace {

// Position in the hierarchy: the root's creation order, then sibling indices downward.
std::vector<int> HierarchyKey(const GameObject& go) {
  std::vector<int> key;
  const Transform* t = &go.transform();
  for (; t->parent(); t = t->parent()) key.push_back(t->GetSiblingIndex());
  key.push_back(t->gameObject().GetInstanceID());
  // Collected from the object upward, then turned round so that comparison starts at the root.
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

void CanvasRegistry::Add(Canvas* c) {
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return r.get() == nullptr; });
  if (std::none_of(canvases_.begin(), canvases_.end(), [&](const Ref<Canvas>& r) { return r.get() == c; }))
    canvases_.emplace_back(c);
}

void CanvasRegistry::Remove(Canvas* c) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return r.get() == nullptr || r.get() == c; });
}

std::vector<Canvas*> CanvasRegistry::SortedCanvases() const {
  struct Entry {
    Canvas* canvas;
    std::vector<int> key;
  };
  // Each key is built once here, sparing the sort a walk up the hierarchy per comparison.
  std::vector<Entry> entries;
  for (const auto& r : canvases_)
    if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->isLayer())
      entries.push_back({c, HierarchyKey(c->gameObject())});
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    // A parent's key is a prefix of its child's and sorts first, so the nested canvas comes later.
    return a.key < b.key;
  });
  std::vector<Canvas*> out;
  for (auto& e : entries) out.push_back(e.canvas);
  return out;
}

}  // namespace rt
