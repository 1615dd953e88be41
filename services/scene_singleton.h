// Base of the game's managers: the component registers itself as the one instance everyone reaches
// through T::instance. A newer component of the same type replaces the reference.
#pragma once
#include <stdexcept>

#include "runtime/core/component.h"
#include "runtime/core/engine.h"
#include "runtime/core/ref.h"

namespace boltfall {

template <class T>
class SceneSingleton : public rt::Component {
 public:
  static inline rt::Ref<T> instance;
  // Scene data: the manager survives scene changes.
  bool isDontDestroy = false;

  static bool Exists() { return instance != nullptr; }
  static T& Ins() {
    T* t = instance.get();
    if (!t) throw std::logic_error("SceneSingleton: no live instance");
    return *t;
  }

  // Subclasses that override Awake call SceneSingleton<T>::Awake() first.
  void Awake() override {
    instance = static_cast<T*>(this);
    if (isDontDestroy) engine().DontDestroyOnLoad(&gameObject());
  }
};

}  // namespace boltfall
