/*
 * Lists enabled renderers and canvases and sorts them anew on each request, so a changed
 * sortingOrder counts without registering again. Add and Remove also sweep out references whose
 * object is gone; the sorted getters are const and merely skip them.
 */
#include "runtime/render_registry.h"

#include <algorithm>

#include "runtime/renderer.h"
#include "runtime/ui_canvas.h"

namespace rt {

namespace {

// Adding an item that is already listed leaves a single entry, so it is not drawn twice.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [](const Ref<T>& r) { return r.get() == nullptr; });
  if (std::none_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.get() == item; })) list.emplace_back(item);
}

// Removing an item that is not listed is harmless and still sweeps.
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [&](const Ref<T>& r) { return r.get() == nullptr || r.get() == item; });
}

// Position in the hierarchy: the root's creation order, then sibling indices downward.
std::vector<int> HierarchyKey(const GameObject& go) {
  std::vector<int> key;
  const Transform* t = &go.transform();
  for (; t->parent(); t = t->parent()) key.push_back(t->GetSiblingIndex());
  key.push_back(t->gameObject().GetInstanceID());
  // The walk goes from the object up to its root, but comparing needs the root first. A root with
  // id 40, its child 2 and that child's first child give 40, 2, 0.
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

void RenderRegistry::Add(Renderer* r) { AddOnce(renderers_, r); }
void RenderRegistry::Remove(Renderer* r) { RemoveItem(renderers_, r); }
void RenderRegistry::Add(Canvas* c) { AddOnce(canvases_, c); }
void RenderRegistry::Remove(Canvas* c) { RemoveItem(canvases_, c); }

std::vector<Renderer*> RenderRegistry::SortedRenderers() const {
  std::vector<Renderer*> out;
  out.reserve(renderers_.size());
  for (const auto& r : renderers_)
    if (Renderer* p = r.get(); p && p->isActiveAndEnabled()) out.push_back(p);
  // Instance ids grow with creation, so they order ties by creation.
  std::sort(out.begin(), out.end(), [](const Renderer* a, const Renderer* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->GetInstanceID() < b->GetInstanceID();
  });
  return out;
}

std::vector<Canvas*> RenderRegistry::SortedCanvases() const {
  struct Entry {
    Canvas* canvas;
    std::vector<int> key;
  };
  std::vector<Entry> entries;
  for (const auto& r : canvases_)
    if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->isLayer())
      entries.push_back({c, HierarchyKey(c->gameObject())});
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
    // Keys compare number by number and a shorter prefix comes first, so a parent canvas precedes
    // the canvases nested in it.
    return a.key < b.key;
  });
  std::vector<Canvas*> out;
  for (auto& e : entries) out.push_back(e.canvas);
  return out;
}

}  // namespace rt
