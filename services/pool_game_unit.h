// A piece of the board that lives in the global pool (screws, locks, ads holes derive from it).
#pragma once
#include "runtime/core/component.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"
#include "services/pool_types.h"

namespace boltfall {

class GameUnit : public rt::Component {
 public:
  // Template data: selects the pool; templates with the same type share one pool.
  PoolType poolType = PoolType::None;

  // The unit's own node, looked up once and cached.
  rt::Transform& TF() {
    if (tf == nullptr) tf = &transform();
    return *tf;
  }

 private:
  rt::Ref<rt::Transform> tf;
};

}  // namespace boltfall
