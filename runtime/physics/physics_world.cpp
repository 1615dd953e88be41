/*
 * Keeps a Box2D world in step with the scene and runs it. Changes to colliders, joints and
 * Transforms are queued or flagged, and Sync later applies them in a fixed order: attachments,
 * poses, shapes and filters, joints. Step syncs, simulates, writes moved poses back to the
 * Transforms and then delivers trigger entries. Body settings and velocities go straight to the
 * Box2D body, so they need a Rigidbody2D that has been through AddBody.
 */
#include "runtime/physics/physics_world.h"

#include <box2d/box2d.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/physics/physics_hinge_joint.h"
#include "runtime/physics/physics_world_state.h"

namespace rt {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the full Impl, which the public header only
// declares.
PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::gravity() const { return FromB2(impl_->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 g) { impl_->world.SetGravity(ToB2(g)); }

// Keeps the matrix symmetric by writing both rows: for layers 2 and 5 it changes bit 5 of row 2
// and bit 2 of row 5. Fixtures are refiltered at the next Sync, so setting many pairs costs one
// pass.
void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  uint32_t a = uint32_t(CheckedLayer(layerA, "SetLayerCollision")), b = uint32_t(CheckedLayer(layerB, "SetLayerCollision"));
  auto& m = impl_->masks;
  const uint32_t rowA = collide ? m[a] | (1u << b) : m[a] & ~(1u << b);
  const uint32_t rowB = collide ? m[b] | (1u << a) : m[b] & ~(1u << a);
  // A matrix set to what it holds filters nothing anew: each scene build sets the whole matrix,
  // and refiltering every fixture would have the broad phase pair them all again.
  if (rowA == m[a] && rowB == m[b]) return;
  m[a] = rowA;
  m[b] = rowB;
  impl_->filtersDirty = true;
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
  return (impl_->masks[size_t(CheckedLayer(layerA, "GetLayerCollision"))] >> CheckedLayer(layerB, "GetLayerCollision")) & 1u;
}

// Goes through SetLayerCollision so the other rows follow. With layer 3 and mask 1u << 7, row 3
// keeps only bit 7, row 7 gains bit 3 and every other row loses bit 3.
void PhysicsWorld::SetLayerCollisionMask(int layer, uint32_t layers) {
  CheckedLayer(layer, "SetLayerCollisionMask");
  for (int other = 0; other < kPhysicsLayerCount; ++other) SetLayerCollision(layer, other, (layers >> other) & 1u);
}

uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const { return impl_->masks[size_t(CheckedLayer(layer, "GetLayerCollisionMask"))]; }

size_t PhysicsWorld::bodyCount() const { return size_t(impl_->world.GetBodyCount()) - 1; }  // less the ground
// Syncs first, so changes still waiting in the queues are counted in the number returned.
uint64_t PhysicsWorld::Revision() {
  SyncForQuery();
  return revision_;
}

void PhysicsWorld::SyncForQuery() {
  if (batchSynced_) return;
  Sync();
  // Stays false outside a batch, so each lone query syncs. Inside one, the first query sets it and
  // the last QueryBatch to end clears it.
  batchSynced_ = batchDepth_ > 0;
}

size_t PhysicsWorld::jointCount() const { return size_t(impl_->world.GetJointCount()); }

void PhysicsWorld::Sync() {
  Impl& w = *impl_;
  if (w.world.IsLocked()) throw std::logic_error("PhysicsWorld: the scene changed the world during a step");

  // Attachments: a collider moves when a body came or went above it or it was re-parented.
  auto attach = [&](PhysicsColliderState& cs) {
    PhysicsBodyState* want = w.ResolveBody(cs);
    if (want == cs.body) return;
    // Touches are kept, so a pair that overlaps again in the next step after the move is not
    // reported as a new entry.
    w.DestroyFixtures(cs, true);
    cs.body = want;
    MakeupChanged();
    // The collider's own static body goes only after its fixtures, because deleting a Box2D body
    // frees the fixtures on it and would leave dangling pointers in the collider state.
    if (cs.implicit && want != cs.implicit) {
      w.DeleteBody(cs.implicit);
      cs.implicit = nullptr;
    }
    w.QueueCollider(cs);  // built again on its new body below
  };
  // A body that came or went can change the nearest body of any collider, so all are resolved
  // again. Otherwise only the reparented ones can have a new body.
  if (w.syncedAttachEpoch != w.attachEpoch) {
    w.syncedAttachEpoch = w.attachEpoch;
    for (auto& cs : w.colliders) attach(*cs);
  } else {
    for (size_t i = 0; i < w.movedColliders.size(); ++i)
      if (w.movedColliders[i]->reparented) attach(*w.movedColliders[i]);
  }

  // Poses: bodies follow Transforms that changed since the last sync.
  for (PhysicsBodyState* bs : w.movedBodies) {
    bs->queued = false;
    const Transform& t = bs->owner->transform();
    // The colliders of this body sit in the changed node's subtree: they are queued too.
    if (Vec2 scale = t.lossyScale().xy(); scale != bs->syncedScale) {
      bs->syncedScale = scale;
      ++bs->scaleRevision;
    }
    Vec2 position = t.position().xy();
    float rotation = t.rotation();
    if (position == bs->syncedPosition && rotation == bs->syncedRotation) continue;
    bs->syncedPosition = position;
    bs->syncedRotation = rotation;
    bs->body->SetTransform(ToB2(position), rotation * kDegToRad);
    // Records the pose as Box2D holds it, so Step does not write it back unless the simulation
    // really moves the body.
    bs->writtenPosition = bs->body->GetPosition();
    bs->writtenAngle = bs->body->GetAngle();
    ++counters_.teleports;
    ++revision_;
  }
  w.movedBodies.clear();

  // Shapes, trigger flags and layers of the colliders whose values or nodes changed.
  for (PhysicsColliderState* cs : w.movedColliders) {
    Collider2D& c = *cs->collider;
    const int layer = ColliderLayer(c);
    bool reshaped = !cs->built || c.density() != cs->density || c.friction() != cs->friction || c.bounciness() != cs->bounciness;
    // Called even when a rebuild is already certain, because the check also stores the new inputs
    // in the key. Skipping it would leave old inputs there and cause needless work at a later
    // sync.
    bool inputsChanged = Impl::PoseInputsChanged(*cs);
    if (const Collider2D::ShapeKey values = c.shapeKey(); !SameBits(values, cs->shapeValues)) {
      cs->shapeValues = values;
      inputsChanged = true;
    }
    if (inputsChanged || reshaped) {
      PieceFrame frame = PieceFrame::FromMatrix(Impl::ColliderToBody(*cs));
      w.scratch.clear();
      // Apply only rotates and moves, so the scale goes in here. With scale 2, rotation 90 and
      // translation (1, 0), a corner at (1, 0) becomes (2, 0), then (0, 2), then (1, 2).
      c.BuildPieces(frame.scale, w.scratch);
      for (ColliderPiece& p : w.scratch) {
        p.center = frame.Apply(p.center);
        for (int i = 0; i < p.count; ++i) p.vertices[size_t(i)] = frame.Apply(p.vertices[size_t(i)]);
      }
      // Inputs may differ and still give equal pieces. The fixtures and their contacts are then
      // left alone.
      reshaped = reshaped || w.scratch != cs->pieces;
    }
    if (reshaped) {
      MakeupChanged();
      w.DestroyFixtures(*cs, true);
      // DestroyFixtures has just cleared the pieces, so they are set after it and before
      // BuildFixtures reads them.
      cs->pieces = w.scratch;
      cs->density = c.density();
      cs->friction = c.friction();
      cs->bounciness = c.bounciness();
      cs->trigger = c.isTrigger();
      cs->layer = layer;
      w.BuildFixtures(*cs);
      cs->built = true;
      ++counters_.shapeBuilds;
      continue;
    }
    if (cs->trigger != c.isTrigger()) {
      MakeupChanged();
      cs->trigger = c.isTrigger();
      for (b2Fixture* f : cs->fixtures) f->SetSensor(c.isTrigger());
    }
    if (cs->layer != layer) {
      MakeupChanged();
      cs->layer = layer;
      for (b2Fixture* f : cs->fixtures) f->Refilter();
    }
  }
  if (w.filtersDirty) {  // the layer matrix changed
    MakeupChanged();
    for (auto& cs : w.colliders)
      for (b2Fixture* f : cs->fixtures) f->Refilter();
    w.filtersDirty = false;
  }
  // The flags fall only after the loops above: while queued is set, QueueCollider does not append
  // to the list being walked.
  for (PhysicsColliderState* cs : w.movedColliders) cs->queued = cs->reparented = false;
  w.movedColliders.clear();

  // Joints whose ends exist.
  for (auto& js : w.joints)
    if (js->dirty) BuildJoint(*js);
}

void PhysicsWorld::BuildJoint(PhysicsJointState& js) {
  Impl& w = *impl_;
  HingeJoint2D& hinge = *js.hinge;
  Rigidbody2D* self = hinge.gameObject().GetComponent<Rigidbody2D>();
  Rigidbody2D* other = hinge.connectedBody();
  if (js.joint) {
    w.world.DestroyJoint(js.joint);
    js.joint = nullptr;
  }
  // Cleared before the checks, so a hinge that cannot be built logs once and not at every sync. It
  // is tried again when marked changed or when a body is added.
  js.dirty = false;
  if (!self) {
    spdlog::error("HingeJoint2D on '{}': the object has no Rigidbody2D; no joint built", hinge.name());
    return;
  }
  if (!self->state_ || (other && !other->state_)) return;  // AddBody asks again when a body comes
  if (other == self) {
    spdlog::error("HingeJoint2D on '{}': connected to its own body; no joint built", hinge.name());
    return;
  }
  b2Body* a = self->state_->body;
  b2Body* b = other ? other->state_->body : w.ground;
  b2RevoluteJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  // The anchor is in the object's unscaled space and the body has no scale: anchor (1, 0.5) under
  // scale (2, 2) gives (2, 1).
  def.localAnchorA = ToB2(Vec2::Scale(hinge.anchor(), hinge.transform().lossyScale().xy()));
  // Anchor B is the point of the other body that lies under anchor A now, and the reference angle
  // is the present difference. The joint therefore starts without any pull and its angle starts at
  // 0 after each rebuild.
  def.localAnchorB = b->GetLocalPoint(a->GetWorldPoint(def.localAnchorA));
  def.referenceAngle = b->GetAngle() - a->GetAngle();
  js.joint = static_cast<b2RevoluteJoint*>(w.world.CreateJoint(&def));
  // Box2D does not wake bodies when a joint is created.
  a->SetAwake(true);
  hinge.connectedAnchor_ = other ? Div(FromB2(def.localAnchorB), other->transform().lossyScale().xy()) : FromB2(def.localAnchorB);
  ++counters_.jointBuilds;
}

void PhysicsWorld::Step(float dt) {
  Impl& w = *impl_;
  Sync();
  w.world.Step(dt, kVelocityIterations, kPositionIterations);
  // A rebuild leaves its pairs at zero contacts, marked as suspended. This step was their chance
  // to touch again, so those still at zero have parted.
  std::erase_if(w.touching, [](const auto& kv) { return kv.second.contacts == 0; });  // rebuilt and gone

  for (PhysicsBodyState* bs : w.movable) {
    b2Body* body = bs->body;
    if (!body->IsEnabled()) continue;
    if (body->GetPosition() == bs->writtenPosition && body->GetAngle() == bs->writtenAngle) continue;
    bs->writtenPosition = body->GetPosition();
    bs->writtenAngle = body->GetAngle();
    Transform& t = bs->owner->transform();
    // Setting the Transform notifies its watchers. This mark keeps the body and its colliders from
    // being queued for a move the simulation made itself.
    w.writingBack = bs;
    t.SetPosition({bs->writtenPosition.x, bs->writtenPosition.y, t.position().z});
    t.SetRotation(bs->writtenAngle / kDegToRad);
    w.writingBack = nullptr;
    // Read back from the Transform, since the trip through parent nodes may round. Sync compares
    // these values exactly, and a stray bit would count as a teleport.
    bs->syncedPosition = t.position().xy();
    bs->syncedRotation = t.rotation();
    ++revision_;
  }

  // Taken out of the world first, so handlers that call back into it cannot alter the list being
  // walked.
  auto entries = std::move(w.entries);
  w.entries.clear();
  auto notify = [](const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
    if (!self) return;
    // A handler may add or remove components, so the walk uses a copy of Refs and checks both
    // colliders again before each call.
    std::vector<Ref<Component>> list;
    for (auto& c : self->gameObject().components()) list.emplace_back(c.get());
    for (auto& r : list) {
      if (!other || !self) return;
      if (Component* c = r.get(); c && c->isActiveAndEnabled()) c->OnTriggerEnter2D(*other);
    }
  };
  for (auto& [a, b] : entries) {
    notify(a, b);
    notify(b, a);
  }
}

// ---- Bodies

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
  Impl& w = *impl_;
  PhysicsBodyState* bs = w.NewBody(&rb, rb.gameObject(), ToB2(rb.bodyType_));
  // Set before the two calls below, which reach the Box2D body through it.
  rb.state_ = bs;
  ApplyBodySettings(rb);
  SetBodyVelocity(rb);
  ++w.attachEpoch;
  MakeupChanged();
  // Joints without a Box2D joint may have been waiting for this body; built ones are left alone.
  for (auto& js : w.joints)
    if (!js->joint) js->dirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
  Impl& w = *impl_;
  PhysicsBodyState* bs = rb.state_;
  if (!bs) return;
  // Saved while the body still exists, so a later AddBody of the same component starts with these
  // velocities.
  rb.velocity_ = FromB2(bs->body->GetLinearVelocity());
  rb.angularVelocity_ = bs->body->GetAngularVelocity() / kDegToRad;
  for (auto& cs : w.colliders)
    if (cs->body == bs) {
      w.DestroyFixtures(*cs, true);
      cs->body = nullptr;
    }
  // Must come before the body is deleted: Box2D destroys a body's joints with it, and the joint
  // states would keep dead pointers.
  w.DropJointsOf(*bs);
  w.DeleteBody(bs);
  rb.state_ = nullptr;
  ++w.attachEpoch;
  MakeupChanged();
}

void PhysicsWorld::ApplyBodySettings(Rigidbody2D& rb) {
  b2Body* body = rb.state_->body;
  body->SetGravityScale(rb.gravityScale_);
  body->SetLinearDamping(rb.linearDamping_);
  body->SetAngularDamping(rb.angularDamping_);
  // Enabling or disabling changes what queries can find, so only this setting moves the revision.
  if (body->IsEnabled() != rb.simulated_) {
    body->SetEnabled(rb.simulated_);
    MakeupChanged();
  }
}

void PhysicsWorld::ApplyBodyType(Rigidbody2D& rb) {
  b2Body* body = rb.state_->body;
  if (body->GetType() == ToB2(rb.bodyType_)) return;
  body->SetType(ToB2(rb.bodyType_));
  impl_->SetMovable(*rb.state_, body->GetType() != b2_staticBody);
  ++counters_.bodyTypeChanges;
  MakeupChanged();
}

Vec2 PhysicsWorld::BodyVelocity(const Rigidbody2D& rb) const { return FromB2(rb.state_->body->GetLinearVelocity()); }
float PhysicsWorld::BodyAngularVelocity(const Rigidbody2D& rb) const { return rb.state_->body->GetAngularVelocity() / kDegToRad; }

void PhysicsWorld::SetBodyVelocity(Rigidbody2D& rb) {
  rb.state_->body->SetLinearVelocity(ToB2(rb.velocity_));
  rb.state_->body->SetAngularVelocity(rb.angularVelocity_ * kDegToRad);
}

float PhysicsWorld::BodyMass(const Rigidbody2D& rb) {
  // Mass comes from the fixtures, so waiting shape and density changes have to be applied first.
  Sync();
  return rb.state_->body->GetMass();
}

// Reads the simulation without a sync, so a Transform changed since the last one is not reflected
// yet.
Vec2 PhysicsWorld::BodyPosition(const Rigidbody2D& rb) const { return FromB2(rb.state_->body->GetPosition()); }
float PhysicsWorld::BodyRotation(const Rigidbody2D& rb) const { return rb.state_->body->GetAngle() / kDegToRad; }
bool PhysicsWorld::BodySleeping(const Rigidbody2D& rb) const { return !rb.state_->body->IsAwake(); }
void PhysicsWorld::WakeBody(Rigidbody2D& rb) { rb.state_->body->SetAwake(true); }

// ---- Colliders

void PhysicsWorld::AddCollider(Collider2D& c) {
  // Held by pointer because the component, the Transform's watch and the fixtures keep its address
  // while the vector grows.
  auto cs = std::make_unique<PhysicsColliderState>();
  cs->world = impl_.get();
  cs->collider = &c;
  c.state_ = cs.get();
  c.transform().Watch(*cs);
  // Sync attaches only reparented colliders when no body came or went, so a new one must carry
  // this flag.
  cs->reparented = true;  // attached and built at the next sync
  impl_->QueueCollider(*cs);
  impl_->colliders.push_back(std::move(cs));
  MakeupChanged();
}

void PhysicsWorld::MarkColliderChanged(Collider2D& c) { impl_->QueueCollider(*c.state_); }

void PhysicsWorld::RemoveCollider(Collider2D& c) {
  Impl& w = *impl_;
  PhysicsColliderState* cs = c.state_;
  if (!cs) return;
  w.DestroyFixtures(*cs, false);
  if (cs->implicit) w.DeleteBody(cs->implicit);
  c.transform().Unwatch(*cs);
  if (cs->queued) std::erase(w.movedColliders, cs);
  const int32_t id = c.GetInstanceID();
  // Pairs suspended by an earlier rebuild have no contact left to end, so they are removed by id.
  std::erase_if(w.touching, [&](const auto& kv) { return kv.first.first == id || kv.first.second == id; });
  // Found from the front and the rest closed up in order: a scene goes down in the order it was built.
  if (auto it = std::find_if(w.colliders.begin(), w.colliders.end(), [&](const auto& s) { return s.get() == cs; });
      it != w.colliders.end())
    w.colliders.erase(it);
  c.state_ = nullptr;
  MakeupChanged();
}

Rigidbody2D* PhysicsWorld::AttachedRigidbody(const Collider2D& c) {
  if (!c.state_) return nullptr;
  // The sync resolves the body, which is null until then. The result is null for a collider on its
  // own static body.
  Sync();
  return c.state_->body->rigidbody;
}

// ---- Joints

void PhysicsWorld::AddJoint(HingeJoint2D& j) {
  // Only the state is made here. It starts dirty, so the next Sync builds the joint.
  auto js = std::make_unique<PhysicsJointState>();
  js->hinge = &j;
  j.state_ = js.get();
  impl_->joints.push_back(std::move(js));
}

void PhysicsWorld::RemoveJoint(HingeJoint2D& j) {
  Impl& w = *impl_;
  PhysicsJointState* js = j.state_;
  if (!js) return;
  if (js->joint) w.world.DestroyJoint(js->joint);
  std::erase_if(w.joints, [&](const auto& s) { return s.get() == js; });
  j.state_ = nullptr;
}

void PhysicsWorld::MarkJointChanged(HingeJoint2D& j) { j.state_->dirty = true; }

float PhysicsWorld::JointAngle(const HingeJoint2D& j) const {
  // Measured in degrees from the pose at the last build, and 0 while no joint exists.
  return j.state_->joint ? j.state_->joint->GetJointAngle() / kDegToRad : 0.f;
}

}  // namespace rt
