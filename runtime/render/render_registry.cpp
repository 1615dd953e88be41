#include "runtime/render/render_registry.h"

#include <algorithm>

#include "runtime/render/renderer.h"

namespace rt {

void RenderRegistry::Add(Renderer* r) {
  if (!places_.emplace(r->GetInstanceID(), renderers_.size()).second) return;
  renderers_.emplace_back(r);
}

// The last renderer takes the place of the one that goes: drawing sorts them anyway.
void RenderRegistry::Remove(Renderer* r) {
  auto it = places_.find(r->GetInstanceID());
  if (it == places_.end()) return;
  const size_t place = it->second;
  places_.erase(it);
  if (place + 1 != renderers_.size()) {
    renderers_[place] = std::move(renderers_.back());
    if (Renderer* moved = renderers_[place].get()) places_[moved->GetInstanceID()] = place;
  }
  renderers_.pop_back();
}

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
