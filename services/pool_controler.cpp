/*
 * Fills the global pools from the scene records, units first, then effects with the short-cuts
 * that let them be played by type.
 */
#include "services/pool_controler.h"

#include "services/particle_pool.h"
#include "services/simple_pool.h"

namespace boltfall {

void PoolControler::OnEnable() {
  for (const PoolAmount& entry : Pool)
    SimplePool::Preload(entry.prefab.get(), entry.amount, entry.root.get(), entry.collect);
  for (const ParticleAmount& entry : Particle) {
    // When enabled again, an existing ring stays as it is, while the short-cut is set anew.
    ParticlePool::Preload(entry.prefab.get(), entry.amount, entry.root.get());
    ParticlePool::Shortcut(entry.particleType, entry.prefab.get());
  }
}

}  // namespace boltfall
