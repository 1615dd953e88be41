// The scene component that fills the global pools each time it is enabled, and serves as their
// parent node.
#pragma once
#include <vector>

#include "runtime/core/component.h"
#include "services/pool_amount.h"

namespace boltfall {

class PoolControler : public rt::Component {
 public:
  // Scene data, preloaded in order.
  std::vector<PoolAmount> Pool;
  std::vector<ParticleAmount> Particle;

  void OnEnable() override;
};

}  // namespace boltfall
