// Base of all behaviour attached to a scene object. The runtime calls the notification hooks:
// Awake (first activation), OnEnable/OnDisable, Start (before the first Update), Update (every
// frame), OnDestroy, OnTriggerEnter2D, OnApplicationPause and OnApplicationQuit.
#pragma once
#include <type_traits>
#include <typeinfo>

#include "runtime/core/game_object.h"
#include "runtime/core/object.h"
#include "runtime/core/routine.h"

namespace rt {

class Collider2D;

class Component : public Object {
 public:
  Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }
  Engine& engine() const { return owner_->engine(); }
  const std::string& name() const { return owner_->name; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabledNotified_; }

  // Starts a timed routine owned by this component; it runs at once up to its first wait and is
  // stopped when this object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The engine calls Update only on components that override it: this one takes the caller off
  // the engine's list of updated components.
  virtual void Update();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D& other) {}
  virtual void OnLayerChanged() {}  // its object's layer was set
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledNotified_ = false;  // OnEnable was the last of OnEnable/OnDisable called
  bool startQueued_ = false;
  bool started_ = false;
  bool updates_ = true;  // false once the base Update ran: the class has no Update of its own
  uint64_t serial_ = 0;  // the engine's count of scene components when this one joined
  void Refresh();
  void Destroyed();
};

// The component as a T, or null. A final T is told by the exact type, the same answer as a cast
// through the class hierarchy (nothing derives from it) at a fraction of its cost.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_final_v<T>)
    return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
  else
    return dynamic_cast<T*>(c);
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = ComponentAs<T>(c.get()); t && c->IsAlive()) return t;
  return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = ComponentAs<T>(c.get()); t && c->IsAlive()) out.push_back(t);
  return out;
}
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) {
  T* found = nullptr;
  VisitTree(includeInactive, [&](GameObject& go) {
    found = go.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) {
  std::vector<T*> out;
  VisitTree(includeInactive, [&](GameObject& go) {
    for (T* t : go.GetComponents<T>()) out.push_back(t);
    return true;
  });
  return out;
}
template <class T>
T* GameObject::GetComponentInParent() {
  for (Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace rt
