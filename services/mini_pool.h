// A small pool that one component owns for one template of its own: idle instances are reused
// first in, first out; being inactive is the mark of idle.
#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <vector>

#include "runtime/core/engine.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"

namespace boltfall {

// T is a component type.
template <class T>
class MiniPool {
 public:
  // Remembers the template and parent and makes `amount` idle instances under the parent.
  void OnInit(T* prefab_, int32_t amount, rt::Transform* parent_ = nullptr) {
    prefab = prefab_;
    parent = parent_;
    for (int32_t i = 0; i < amount; ++i) Despawn(NewInstance());
  }

  // The oldest live idle instance, or a new one under the parent; activated.
  T* Spawn() {
    T* instance = nullptr;
    while (!instance && !pools.empty()) {
      instance = pools.front().get();
      pools.pop_front();
    }
    if (!instance) instance = NewInstance();
    listActives.emplace_back(instance);
    instance->gameObject().SetActive(true);
    return instance;
  }
  // As Spawn, then placed at the world pose (rotation in degrees).
  T* Spawn(rt::Vec3 worldPosition, float worldRotation) {
    T* instance = Spawn();
    instance->transform().SetPosition(worldPosition);
    instance->transform().SetRotation(worldRotation);
    return instance;
  }

  // Only an active instance is handed back: deactivated, queued idle, dropped from the actives.
  void Despawn(T* instance) {
    if (!instance || !instance->IsAlive() || !instance->gameObject().activeSelf()) return;
    instance->gameObject().SetActive(false);
    pools.emplace_back(instance);
    auto it = std::find(listActives.begin(), listActives.end(), rt::Ref<T>(instance));
    if (it != listActives.end()) listActives.erase(it);
  }

  // Hands back every active instance. One that other code already deactivated is idle in all but
  // name: it is queued too, so the loop always ends; destroyed ones are dropped.
  void Collect() {
    while (!listActives.empty()) {
      T* instance = listActives.front().get();
      if (instance && instance->gameObject().activeSelf()) {
        Despawn(instance);
        continue;
      }
      listActives.erase(listActives.begin());
      if (instance) pools.emplace_back(instance);
    }
  }

  // Collect, then destroys every idle instance.
  void Release() {
    Collect();
    auto idle = std::move(pools);
    pools.clear();
    for (const rt::Ref<T>& instance : idle)
      if (T* t = instance.get()) t->engine().DestroyImmediate(&t->gameObject());
  }

  size_t IdleCount() const { return pools.size(); }
  const std::vector<rt::Ref<T>>& Actives() const { return listActives; }

 private:
  T* NewInstance() {
    T* source = prefab.get();
    if (!source) throw std::logic_error("MiniPool: no template (OnInit not called, or it was destroyed)");
    return source->engine().Instantiate(*source, parent.get());
  }

  std::deque<rt::Ref<T>> pools;
  std::vector<rt::Ref<T>> listActives;
  rt::Ref<T> prefab;
  rt::Ref<rt::Transform> parent;
};

}  // namespace boltfall
