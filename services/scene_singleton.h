// Base of the game's managers: the component registers itself as the one instance everyone reaches
// through T::instance. What a second live instance does is the manager's choice (OnSecond).
#pragma once
#include <stdexcept>

#include "runtime/core/component.h"
#include "runtime/core/engine.h"
#include "runtime/core/ref.h"

namespace boltfall {

enum class OnSecond {
  Replace,    // the newer component takes the reference; the older one lives on
  KeepFirst,  // the newer one destroys its own object; the first lives through every scene
};

template <class T, OnSecond kOnSecond = OnSecond::Replace>
class SceneSingleton : public rt::Component {
 public:
  static inline rt::Ref<T> instance;
  // Scene data: the manager survives scene changes.
  bool isDontDestroy = kOnSecond == OnSecond::KeepFirst;

  static bool Exists() { return instance != nullptr; }
  static T& Ins() {
    T* t = instance.get();
    if (!t) throw std::logic_error("SceneSingleton: no live instance");
    return *t;
  }

  // Subclasses that override Awake call SceneSingleton::Awake() first (and, keeping the first,
  // return when isDuplicate_ is set).
  void Awake() override {
    if (kOnSecond == OnSecond::KeepFirst && instance != nullptr && instance.get() != this) {
      isDuplicate_ = true;
      engine().Destroy(&gameObject());
      return;
    }
    instance = static_cast<T*>(this);
    if (isDontDestroy) engine().DontDestroyOnLoad(&gameObject());
  }

 protected:
  // A later copy of a kept-first manager: it does nothing while its object goes.
  bool isDuplicate_ = false;
};

}  // namespace boltfall
