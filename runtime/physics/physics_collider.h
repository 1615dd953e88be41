// Base of the 2D colliders. A collider lives on its object's `layer`, is compared by its object's
// `tag`, and attaches to the nearest enabled Rigidbody2D on its object or a parent; without one it
// stands on an implicit static body at its object's pose. Its shape follows the object's lossy
// scale. A change of its values (or of the scale, layer or parent) takes effect at the next step
// or query; disabling the component or deactivating the object takes the collider out of the world.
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
  // A trigger reports entries and pushes nothing.
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger) { Change(isTrigger_, trigger); }
  // Shape centre in the object's own coordinates, metres (scaled).
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset) { Change(offset_, offset); }
  // Kilograms per square metre; gives the body its mass.
  float density() const { return density_; }
  void SetDensity(float density) { Change(density_, density); }
  float friction() const { return friction_; }  // usually 0..1
  void SetFriction(float friction) { Change(friction_, friction); }
  float bounciness() const { return bounciness_; }  // restitution, 0 (none) .. 1 (elastic)
  void SetBounciness(float bounciness) { Change(bounciness_, bounciness); }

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
  void OnLayerChanged() override { ValuesChanged(); }

 protected:
  // Sets a value the world builds from and tells the world, which takes it at its next sync.
  template <class T>
  void Change(T& value, T to) {
    value = to;
    ValuesChanged();
  }
  void ValuesChanged();

 private:
  friend class PhysicsWorld;
  PhysicsColliderState* state_ = nullptr;  // owned by the world while enabled
  bool isTrigger_ = false;
  Vec2 offset_;
  float density_ = 1;
  float friction_ = 0.4f;
  float bounciness_ = 0;
};

}  // namespace rt
