// A hinge joint: pins a point of this object's Rigidbody2D to the connected body (or to the world
// when there is none) and lets it turn freely around that point. The connected anchor is computed
// when the joint is built, so the bodies keep their current poses. Setting the same connected body
// and anchor again rebuilds nothing; disabling or destroying the component removes the joint.
#pragma once
#include "runtime/core/component.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"

namespace rt {

class Rigidbody2D;
struct PhysicsJointState;

class HingeJoint2D : public Component {
 public:
  // The body this one hangs on; nullptr pins it to the world (so does a destroyed body, once the
  // joint is rebuilt). The joint needs a Rigidbody2D on its own object.
  Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody2D* body);
  // The pivot in this object's own coordinates (scaled with the object), metres.
  Vec2 anchor() const { return anchor_; }
  void SetAnchor(Vec2 local);
  // The pivot in the connected object's own coordinates (the world's for none), as last built.
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  // Current angle of this body relative to the connected one since the joint was built, degrees.
  float jointAngle() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsJointState* state_ = nullptr;  // owned by the world while enabled
  Ref<Rigidbody2D> connectedBody_;
  Vec2 anchor_;
  Vec2 connectedAnchor_;
  void MarkChanged();
};

}  // namespace rt
