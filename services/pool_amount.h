// Inspector records of PoolControler: what it makes ready in the global pools.
#pragma once
#include <cstdint>

#include "runtime/core/ref.h"
#include "runtime/core/transform.h"
#include "runtime/render/particle_effect.h"
#include "services/pool_game_unit.h"
#include "services/pool_types.h"

namespace boltfall {

struct PoolAmount {
  PoolAmount() = default;
  PoolAmount(rt::Transform* root_, GameUnit* prefab_, int32_t amount_, bool collect_)
      : root(root_), prefab(prefab_), amount(amount_), collect(collect_) {}

  rt::Ref<rt::Transform> root;  // becomes the pool's root
  rt::Ref<GameUnit> prefab;
  int32_t amount = 0;  // idle units to make ready
  bool collect = false;  // the pool tracks its active units
};

struct ParticleAmount {
  rt::Ref<rt::Transform> root;
  ParticleType particleType = ParticleType::Hit;
  rt::Ref<rt::ParticleEffect> prefab;
  int32_t amount = 0;  // effect instances in the ring, at least 1
};

}  // namespace boltfall
