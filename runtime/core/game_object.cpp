/*
 * Keeps an object's active state and its components in step. Attaching a component or flipping the
 * active flag ends in Component::Refresh, either at once or, while the engine is building, through
 * its refresh queue. Templates take neither path: their components are stored but not registered
 * or refreshed. VisitTree is the walk RefreshTree uses to reach a whole subtree.
 */
#include "runtime/core/game_object.h"

#include "runtime/core/component.h"
#include "runtime/core/engine.h"
#include "runtime/core/ref.h"

namespace rt {

GameObject::GameObject(Engine& engine, std::string name_, bool isAsset)
    : name(std::move(name_)), engine_(engine), transform_(*this), isAsset_(isAsset) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnLayerChanged();
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  // Under an inactive parent the flag changes nothing in effect, so it is only stored; a later
  // activation higher up still reaches this object.
  bool parentActive = !transform_.parent() || transform_.parent()->gameObject().activeInHierarchy();
  activeSelf_ = active;
  if (parentActive) RefreshTree();
}

GameObject* GameObject::CreateChild(std::string childName) {
  return engine_.NewObject(std::move(childName), &transform_, isAsset_);
}

void GameObject::VisitTree(bool includeInactive, const std::function<bool(GameObject&)>& visit) {
  if (!IsAlive() || (!includeInactive && !activeInHierarchy())) return;
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (!visit(*go)) return;
    const auto& kids = go->transform_.children();
    // Pushed in reverse so the first child is popped first: with children A and B, all of A's
    // subtree is visited before B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      GameObject& child = (*it)->gameObject();
      if (child.IsAlive() && (includeInactive || child.activeSelf_)) stack.push_back(&child);
    }
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  if (isAsset_) return;
  engine_.Register(c);
  if (engine_.building())
    engine_.QueueRefresh(this);
  else
    c->Refresh();
}

void GameObject::RefreshTree(uint64_t pass) {
  if (isAsset_) return;
  if (engine_.building()) {
    engine_.QueueRefresh(this);
    return;
  }
  // Copied per object: a notification may add components to it. One list serves the whole walk
  // (a refresh a notification starts walks with its own).
  std::vector<Ref<Component>> list;
  // Inactive objects are walked too, since components under a switched-off object need the refresh
  // as well.
  VisitTree(true, [pass, &list](GameObject& go) {
    if (pass) go.refreshPass_ = pass;
    list.clear();
    for (auto& c : go.components_) list.emplace_back(c.get());
    for (auto& r : list)
      if (Component* c = r.get()) c->Refresh();
    return true;
  });
}

}  // namespace rt
