// The global rings of particle-effect instances, one per effect template, plus short-cuts by
// ParticleType. Playing takes the next instance of the ring; a ring grows when the instance due
// next is still playing.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"
#include "runtime/render/particle_effect.h"
#include "services/pool_types.h"

namespace boltfall {

class ParticlePool {
 public:
  static constexpr int32_t DEFAULT_POOL_SIZE = 3;
  // Instances of a ring made on demand by Play.
  static constexpr int32_t ON_DEMAND_POOL_SIZE = 10;

  class Pool {
   public:
    // Makes `initialQuantity` (at least 1) stopped instances under the parent.
    Pool(rt::ParticleEffect* prefab, int32_t initialQuantity, rt::Transform* parent);
    // Instances in the ring.
    size_t Count() const { return inactive.size(); }
    // Advances the ring and plays its instance at the world pose; returns that instance.
    rt::ParticleEffect* Play(rt::Vec3 worldPosition, float worldRotation);
    // Destroys every instance at once, first to last.
    void Release();
    const std::vector<rt::Ref<rt::ParticleEffect>>& Instances() const { return inactive; }

   private:
    rt::ParticleEffect* NewInstance();
    rt::Ref<rt::Transform> m_sRoot;
    std::vector<rt::Ref<rt::ParticleEffect>> inactive;  // every instance, playing or not
    rt::Ref<rt::ParticleEffect> prefab;
    int32_t index = 0;
  };

  // Node under which rings made on demand put their holders: the PoolControler's node, else a new
  // object named "ParticlePool".
  static rt::Transform* Root();
  // Creates the ring for the template unless one exists.
  static void Init(rt::ParticleEffect* prefab = nullptr, int32_t quantity = DEFAULT_POOL_SIZE,
                   rt::Transform* parent = nullptr);
  static void Preload(rt::ParticleEffect* prefab, int32_t quantity = 1, rt::Transform* parent = nullptr);
  // Plays the template's ring at the world pose (rotation in degrees); a template with no ring
  // gets one of ON_DEMAND_POOL_SIZE under a holder "VFX_<name>".
  static rt::ParticleEffect* Play(rt::ParticleEffect* prefab, rt::Vec3 worldPosition, float worldRotation);
  // Plays the short-cut of the type; throws std::out_of_range naming the type when it has none.
  static rt::ParticleEffect* Play(ParticleType type, rt::Vec3 worldPosition, float worldRotation);
  // Destroys the template's ring and forgets it; given a scene instance with no ring, destroys it.
  static void Release(rt::ParticleEffect* prefab);
  static void Release(ParticleType type);
  // Registers the template played for the type; a later short-cut replaces an earlier one.
  static void Shortcut(ParticleType type, rt::ParticleEffect* prefab);
  // The ring of the template, or nullptr.
  static Pool* GetPool(const rt::ParticleEffect* prefab);

 private:
  static inline std::unordered_map<ParticleType, rt::Ref<rt::ParticleEffect>> shortcuts;
  static inline std::unordered_map<int32_t, Pool> pools;  // by the template's identity
  static inline rt::Ref<rt::Transform> root;
};

}  // namespace boltfall
