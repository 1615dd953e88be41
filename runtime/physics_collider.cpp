/*
 * Holds no link to a body: the lookup asks the engine's physics world each time, which enabling
 * joins and disabling leaves.
 */
#include "runtime/physics_collider.h"

#include "runtime/engine.h"
#include "runtime/physics_world.h"

namespace rt {

Rigidbody2D* Collider2D::attachedRigidbody() const { return engine().physics().AttachedRigidbody(*this); }

void Collider2D::OnEnable() { engine().physics().AddCollider(*this); }
void Collider2D::OnDisable() { engine().physics().RemoveCollider(*this); }

}  // namespace rt
