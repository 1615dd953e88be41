/*
 * Stores the joint's settings and tells the physics world about changes while it holds the joint.
 */
#include "runtime/physics/physics_hinge_joint.h"

#include "runtime/core/engine.h"
#include "runtime/physics/physics_rigidbody.h"
#include "runtime/physics/physics_world.h"

namespace rt {

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
  // When get() and raw() differ, even setting one of the two again goes through to MarkChanged.
  if (connectedBody_.get() == body && connectedBody_.raw() == body) return;
  connectedBody_ = body;
  MarkChanged();
}

void HingeJoint2D::SetAnchor(Vec2 local) {
  if (local == anchor_) return;
  anchor_ = local;
  MarkChanged();
}

// Without a built state there is no angle to measure, so zero is returned.
float HingeJoint2D::jointAngle() const { return state_ ? engine().system<rt::PhysicsWorld>().JointAngle(*this) : 0.f; }

void HingeJoint2D::MarkChanged() {
  if (state_) engine().system<rt::PhysicsWorld>().MarkJointChanged(*this);
}

void HingeJoint2D::OnEnable() { engine().system<rt::PhysicsWorld>().AddJoint(*this); }
void HingeJoint2D::OnDisable() { engine().system<rt::PhysicsWorld>().RemoveJoint(*this); }

}  // namespace rt
