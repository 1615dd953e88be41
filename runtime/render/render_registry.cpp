#include "runtime/render/render_registry.h"

#include <algorithm>

#include "runtime/render/renderer.h"

namespace rt {

namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [](const Ref<T>& r) { return r.get() == nullptr; });
  if (std::none_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.get() == item; })) list.emplace_back(item);
}

template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [&](const Ref<T>& r) { return r.get() == nullptr || r.get() == item; });
}

}  // namespace

void RenderRegistry::Add(Renderer* r) { AddOnce(renderers_, r); }
void RenderRegistry::Remove(Renderer* r) { RemoveItem(renderers_, r); }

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

}  // namespace rt
