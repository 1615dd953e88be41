// A scene object: a node, a name, a tag, a layer, an active flag and a list of components.
// Objects are created and destroyed through the Engine, which owns them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/object.h"
#include "runtime/core/transform.h"

namespace rt {

class Component;
class Engine;

// Builds a template's content (components, children, values) into a fresh object; running it
// again is how a template is copied.
using Blueprint = std::function<void(class GameObject&)>;

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name, bool isAsset);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer() const { return layer_; }
  // Tells the object's components (OnLayerChanged), so a collider can take its new layer.
  void SetLayer(int layer);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return engine_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Activates or deactivates this object and, through the hierarchy, its children.
  void SetActive(bool active);

  // Templates live outside the scene, keep their values and never receive notifications.
  bool isAsset() const { return isAsset_; }
  const std::shared_ptr<const Blueprint>& blueprint() const { return blueprint_; }

  // A new child object in the same world (scene or templates) as this one.
  GameObject* CreateChild(std::string childName);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* c = owned.get();
    Attach(std::move(owned));
    return c;
  }
  // Component lookups (defined in component.h, where Component is complete).
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Depth-first over this object and its descendants.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false);
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false);
  template <class T>
  T* GetComponentInParent();
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Depth-first walk; the visitor returns false to stop.
  void VisitTree(bool includeInactive, const std::function<bool(GameObject&)>& visit);

 private:
  friend class Engine;
  friend class Transform;
  void Attach(std::unique_ptr<Component> component);
  // Re-evaluates awake/enable state of every component in this subtree; a non-zero pass marks
  // each object visited, so the end of a build refreshes a subtree once however often it was queued.
  void RefreshTree(uint64_t pass = 0);

  Engine& engine_;
  Transform transform_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool isAsset_;
  bool destroyQueued_ = false;
  bool kept_ = false;  // survives scene loads (roots only)
  uint64_t refreshPass_ = 0;  // the last end-of-build refresh that visited this object
  std::shared_ptr<const Blueprint> blueprint_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace rt
