// Base of the 2D colliders. A collider lives on its object's `layer`, is compared by its object's
// `tag`, and attaches to the nearest enabled Rigidbody2D on its object or a parent; without one it
// stands on an implicit static body at its object's pose. Its shape follows the object's lossy
// scale. The world reads the public values before every step and query, so changing them (or
// the scale, layer or parent) takes effect at once; disabling the component or deactivating the
// object takes the collider out of the world.
#pragma once
#include <array>
#include <vector>

#include "runtime/core/component.h"
#include "runtime/physics/physics_shapes.h"

namespace rt {

class Rigidbody2D;
struct PhysicsColliderState;

class Collider2D : public Component {
 public:
  bool isTrigger = false;  // a trigger reports entries and pushes nothing
  Vec2 offset;             // shape centre in the object's own coordinates, metres (scaled)
  float density = 1;       // kg per square metre; gives the body its mass
  float friction = 0.4f;   // usually 0..1
  float bounciness = 0;    // restitution, 0 (none) .. 1 (elastic)

  // The body the collider is attached to, or nullptr for the implicit static one.
  Rigidbody2D* attachedRigidbody() const;

  // Appends the convex pieces of the shape in the object's own coordinates multiplied by scale
  // (the lossy scale), offset included.
  virtual void BuildPieces(Vec2 scale, std::vector<ColliderPiece>& out) const = 0;
  // Every value BuildPieces reads besides the scale (unused places zero), so the world rebuilds a
  // shape only when one of them changed.
  using ShapeKey = std::array<float, 5>;
  virtual ShapeKey shapeKey() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsColliderState* state_ = nullptr;  // owned by the world while enabled
};

}  // namespace rt
