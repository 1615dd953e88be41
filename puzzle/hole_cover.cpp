#include "puzzle/hole_cover.h"

#include "puzzle/level_geometry.h"
#include "runtime/physics/physics_world.h"

namespace boltfall {

bool HoleCover::ScrewMayEnter() const { return puzzle::ScrewMayEnter(int(plates.size()), showingHole); }

HoleCover CoverAt(rt::PhysicsWorld& physics, rt::Vec2 centre, uint32_t ironMask, uint32_t ironHoleMask) {
  HoleCover cover;
  cover.plates = physics.OverlapCircleAll(centre, puzzle::kCoverProbeRadius, ironMask);
  cover.showingHole = int(physics.OverlapPointAll(centre, ironHoleMask).size());
  return cover;
}

}  // namespace boltfall
