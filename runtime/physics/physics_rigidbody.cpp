/*
 * Keeps a body's settings in its own fields and hands changes to the physics world while it holds
 * a state for the body. Setters store the value before calling the world, which receives only the
 * body. Velocity and pose are read from the simulation when there is a state, and otherwise from
 * the stored velocity or the Transform.
 */
#include "runtime/physics/physics_rigidbody.h"

#include "runtime/core/engine.h"
#include "runtime/physics/physics_world.h"

namespace rt {

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (state_) engine().system<rt::PhysicsWorld>().ApplyBodyType(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (state_) engine().system<rt::PhysicsWorld>().ApplyBodySettings(*this);
}

void Rigidbody2D::SetLinearDamping(float perSecond) {
  linearDamping_ = perSecond;
  if (state_) engine().system<rt::PhysicsWorld>().ApplyBodySettings(*this);
}

void Rigidbody2D::SetAngularDamping(float perSecond) {
  angularDamping_ = perSecond;
  if (state_) engine().system<rt::PhysicsWorld>().ApplyBodySettings(*this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  if (state_) engine().system<rt::PhysicsWorld>().ApplyBodySettings(*this);
}

Vec2 Rigidbody2D::velocity() const { return state_ ? engine().system<rt::PhysicsWorld>().BodyVelocity(*this) : velocity_; }
float Rigidbody2D::angularVelocity() const { return state_ ? engine().system<rt::PhysicsWorld>().BodyAngularVelocity(*this) : angularVelocity_; }

void Rigidbody2D::SetVelocity(Vec2 metresPerSecond) {
  velocity_ = metresPerSecond;
  // The stored spin may be out of date while the simulation runs, so it is read back before both
  // velocities are handed over; otherwise setting the linear one could bring back an old spin.
  angularVelocity_ = angularVelocity();
  if (state_) engine().system<rt::PhysicsWorld>().SetBodyVelocity(*this);
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  // The same refresh for the linear velocity, which gravity and contacts may have changed since it
  // was stored.
  velocity_ = velocity();
  if (state_) engine().system<rt::PhysicsWorld>().SetBodyVelocity(*this);
}

float Rigidbody2D::mass() const { return state_ ? engine().system<rt::PhysicsWorld>().BodyMass(*this) : 0.f; }
Vec2 Rigidbody2D::position() const { return state_ ? engine().system<rt::PhysicsWorld>().BodyPosition(*this) : transform().position().xy(); }
float Rigidbody2D::rotation() const { return state_ ? engine().system<rt::PhysicsWorld>().BodyRotation(*this) : transform().rotation(); }
bool Rigidbody2D::IsSleeping() const { return state_ && engine().system<rt::PhysicsWorld>().BodySleeping(*this); }

void Rigidbody2D::WakeUp() {
  if (state_) engine().system<rt::PhysicsWorld>().WakeBody(*this);
}

void Rigidbody2D::OnEnable() { engine().system<rt::PhysicsWorld>().AddBody(*this); }
void Rigidbody2D::OnDisable() { engine().system<rt::PhysicsWorld>().RemoveBody(*this); }

}  // namespace rt
