// A lazily found or created global component: the first T in the loaded scene, or a new object
// named "<T's type name> (Singleton)" carrying one.
#pragma once
#include <string>

#include "runtime/core/component.h"
#include "runtime/core/engine.h"
#include "runtime/core/ref.h"
#include "services/type_name.h"

namespace boltfall {

template <class T>
class Singleton {
 public:
  static T* Ins() {
    if (T* cached = m_Ins.get()) return cached;
    rt::Engine& engine = *rt::Engine::Active();
    T* found = engine.FindObjectOfType<T>();
    if (!found) {
      rt::GameObject* go = engine.CreateObject(TypeName<T>() + " (Singleton)");
      found = go->AddComponent<T>();
    }
    m_Ins = found;
    return found;
  }

 private:
  static inline rt::Ref<T> m_Ins;
};

}  // namespace boltfall
