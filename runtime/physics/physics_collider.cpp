/*
 * Forwards a collider's enabling, disabling and edits to the physics world; edits made while
 * state_ is null stay in the fields and notify nobody.
 */
#include "runtime/physics/physics_collider.h"

#include "runtime/core/engine.h"
#include "runtime/physics/physics_world.h"

namespace rt {

Rigidbody2D* Collider2D::attachedRigidbody() const { return engine().system<rt::PhysicsWorld>().AttachedRigidbody(*this); }

void Collider2D::ValuesChanged() {
  if (state_) engine().system<rt::PhysicsWorld>().MarkColliderChanged(*this);
}

void Collider2D::OnEnable() { engine().system<rt::PhysicsWorld>().AddCollider(*this); }
void Collider2D::OnDisable() { engine().system<rt::PhysicsWorld>().RemoveCollider(*this); }

}  // namespace rt
