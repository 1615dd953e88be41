// How the plates in the physics world meet one board hole, read by the cover/enter rule of
// level_geometry.h: the move rules and the defeat test both ask here.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"
#include "runtime/physics/physics_world.h"

namespace boltfall {

class Hole;

struct HoleCover {
  std::vector<rt::Collider2D*> plates;  // plate outlines over the cover circle
  int showingHole = 0;                  // plate holes over the hole's centre
  bool ScrewMayEnter() const;
};

// `ironMask` and `ironHoleMask` are the layers of plate outlines and plate holes.
HoleCover CoverAt(rt::PhysicsWorld& physics, rt::Vec2 centre, uint32_t ironMask, uint32_t ironHoleMask);

// The answer of CoverAt(...).ScrewMayEnter() for each hole of a list, kept between frames: a hole
// is asked of the physics world again only when it moved, a plate moved over or off it, or plates
// came, went or changed. The defeat test asks every frame while plates swing.
class HoleCovers {
 public:
  HoleCovers() = default;
  HoleCovers(const HoleCovers&) = delete;
  HoleCovers& operator=(const HoleCovers&) = delete;
  ~HoleCovers() { Clear(); }

  // Takes the holes and masks as they stand and marks the answers the world's changes since the
  // last call may have touched. Call before the answers of a frame.
  void Refresh(rt::PhysicsWorld& physics, const std::vector<rt::Ref<Hole>>& holes, uint32_t ironMask, uint32_t ironHoleMask);
  // Hole `index`'s answer from an earlier ask still stands: reading it asks nothing.
  bool Known(size_t index) const { return !stale_.at(index); }
  // CoverAt(...).ScrewMayEnter() for hole `index` of the last Refresh, asked only when not Known.
  bool ScrewMayEnter(rt::PhysicsWorld& physics, size_t index);
  // Lets go of the holes' nodes (before the holes go away, or to start over).
  void Clear();

 private:
  // One hole's node, watched so its centre is read again only after it moved.
  struct Slot final : rt::TransformWatcher {
    explicit Slot(bool& anyMoved) : anyMoved(anyMoved) {}
    bool& anyMoved;  // the list's mark
    rt::Ref<Hole> hole;
    rt::Ref<rt::Transform> node;
    bool moved = true;
    bool mayEnter = false;
    void OnTransformChanged(bool) override { moved = anyMoved = true; }
  };
  // The holes of the last Refresh stand as they were: the same ones, none destroyed, none moved.
  bool SameHoles(const std::vector<rt::Ref<Hole>>& holes) const;
  // Takes the holes afresh: watches their nodes and reads the centres of those that moved.
  void TakeHoles(const std::vector<rt::Ref<Hole>>& holes);
  std::vector<std::unique_ptr<Slot>> slots_;
  bool anyMoved_ = true;  // some slot's node moved since the last Refresh
  uint64_t expired_ = 0;  // rt::Object::ExpiredCount() at the last Refresh
  std::vector<rt::PhysicsWorld::Circle> circles_;  // each hole's cover circle
  std::vector<bool> stale_;
  uint32_t ironMask_ = 0, ironHoleMask_ = 0;
  rt::PhysicsWorld::RegionWatch watch_;
};

}  // namespace boltfall
