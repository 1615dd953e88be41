// A 2D rigid body on its object. Dynamic bodies move under gravity and write their pose to the
// object's Transform after each step; static and kinematic bodies (and dynamic ones the game moves)
// follow the Transform: a Transform that differs from the last synced pose teleports the body
// before the next step. Colliders on this object and its children (down to the next body) make
// its shape and mass. Disabling the component or deactivating the object removes the body.
#pragma once
#include "runtime/core/component.h"
#include "runtime/core/math.h"

namespace rt {

struct PhysicsBodyState;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D final : public Component {
 public:
  RigidbodyType2D bodyType() const { return bodyType_; }
  // Only a real change touches the simulation; a change keeps the pose (and stops the body).
  void SetBodyType(RigidbodyType2D type);

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);  // multiplies the world's gravity, usually 1
  float linearDamping() const { return linearDamping_; }
  void SetLinearDamping(float perSecond);  // usually 0..1
  float angularDamping() const { return angularDamping_; }
  void SetAngularDamping(float perSecond);  // usually 0..1

  Vec2 velocity() const;  // metres per second
  void SetVelocity(Vec2 metresPerSecond);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);

  // Kilograms: the sum of the attached colliders' area times density (1 kg with no collider).
  float mass() const;

  // An unsimulated body keeps its values but takes no part in steps, contacts or queries.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  // World pose of the body as the simulation holds it: metres and degrees.
  Vec2 position() const;
  float rotation() const;
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsBodyState* state_ = nullptr;  // owned by the world while enabled
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float gravityScale_ = 1;
  float linearDamping_ = 0;
  float angularDamping_ = 0.05f;
  bool simulated_ = true;
  Vec2 velocity_;               // kept while no body exists
  float angularVelocity_ = 0;   // degrees per second, kept while no body exists
};

}  // namespace rt
