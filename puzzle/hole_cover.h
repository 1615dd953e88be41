// How the plates in the physics world meet one board hole, read by the cover/enter rule of
// level_geometry.h: the move rules and the defeat test both ask here.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/core/math.h"

namespace rt {
class Collider2D;
class PhysicsWorld;
}  // namespace rt

namespace boltfall {

struct HoleCover {
  std::vector<rt::Collider2D*> plates;  // plate outlines over the cover circle
  int showingHole = 0;                  // plate holes over the hole's centre
  bool ScrewMayEnter() const;
};

// `ironMask` and `ironHoleMask` are the layers of plate outlines and plate holes.
HoleCover CoverAt(rt::PhysicsWorld& physics, rt::Vec2 centre, uint32_t ironMask, uint32_t ironHoleMask);

}  // namespace boltfall
