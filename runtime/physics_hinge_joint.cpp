/*
 * Stores hinge settings and, while state_ is set, tells the physics world of changes; enabling
 * adds the joint there, disabling removes it.
 */
#include "runtime/physics_hinge_joint.h"

#include "runtime/engine.h"
#include "runtime/physics_rigidbody.h"
#include "runtime/physics_world.h"

namespace rt {

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
  // A reference whose get() and raw() differ is reassigned even if one of them equals body.
  if (connectedBody_.get() == body && connectedBody_.raw() == body) return;
  connectedBody_ = body;
  MarkChanged();
}

void HingeJoint2D::SetAnchor(Vec2 local) {
  if (local == anchor_) return;
  anchor_ = local;
  MarkChanged();
}

// Reads 0 while state_ is unset, without asking the world.
float HingeJoint2D::jointAngle() const { return state_ ? engine().physics().JointAngle(*this) : 0.f; }

void HingeJoint2D::MarkChanged() {
  if (state_) engine().physics().MarkJointChanged(*this);
}

void HingeJoint2D::OnEnable() { engine().physics().AddJoint(*this); }
void HingeJoint2D::OnDisable() { engine().physics().RemoveJoint(*this); }

}  // namespace rt
