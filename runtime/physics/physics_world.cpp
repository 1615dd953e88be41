#include "runtime/physics/physics_world.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <stdexcept>
#include <string>

#include "runtime/core/component.h"
#include "runtime/physics/physics_collider.h"
#include "runtime/physics/physics_hinge_joint.h"
#include "runtime/physics/physics_rigidbody.h"

namespace rt {

namespace {

constexpr int kVelocityIterations = 8;  // solver passes per step (the engine's usual value)
constexpr int kPositionIterations = 3;
constexpr float kDefaultGravityY = -9.81f;  // m/s^2
// Half a weld distance of the engine: closer polygon corners are merged by it, metres.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
// Pieces with less area than this are skipped rather than handed to the engine, m^2.
constexpr float kMinPieceArea = 1e-6f;
// Query boxes are widened by this so points on an edge still reach the exact test, metres.
constexpr float kQueryMargin = 1e-4f;

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 Div(Vec2 a, Vec2 b) { return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0}; }

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_staticBody;
}

int CheckedLayer(int layer, const char* what) {
  if (layer < 0 || layer >= kPhysicsLayerCount)
    throw std::out_of_range(std::string(what) + ": layer " + std::to_string(layer) + " of " + std::to_string(kPhysicsLayerCount));
  return layer;
}

// True when the convex polygon is one the engine takes without tripping its own checks.
bool SafeForEngine(const ColliderPiece& p, std::vector<b2Vec2>& welded) {
  welded.clear();
  for (int i = 0; i < p.count; ++i) {
    b2Vec2 v = ToB2(p.vertices[i]);
    bool unique = std::none_of(welded.begin(), welded.end(), [&](b2Vec2 w) { return b2DistanceSquared(v, w) < kWeldDistance * kWeldDistance; });
    if (unique) welded.push_back(v);
  }
  if (welded.size() < 3) return false;
  float area = 0;
  for (size_t i = 0; i < welded.size(); ++i) area += b2Cross(welded[i], welded[(i + 1) % welded.size()]);
  return std::fabs(area) / 2 > kMinPieceArea;
}

// The local values a derived value (a world pose, a shape in body space) is made of, kept to tell
// cheaply whether it may have changed: equal bits in, equal result out.
struct InputKey {
  std::vector<const void*> nodes;
  std::vector<uint32_t> values;  // the bits of each float
};

// Reads a key's inputs one by one against the kept ones and takes the new ones in place, so an
// unchanged key (nearly every one, every sync) costs a compare per input and no copy.
class KeyCheck {
 public:
  explicit KeyCheck(InputKey& key) : key_(key) {}

  [[gnu::always_inline]] void Node(const void* node) { Take(key_.nodes, nodes_, node); }
  [[gnu::always_inline]] void Value(float value) { Bits(std::bit_cast<uint32_t>(value)); }
  [[gnu::always_inline]] void Count(uint64_t n) {
    Bits(uint32_t(n));
    Bits(uint32_t(n >> 32));
  }
  [[gnu::always_inline]] void Bits(uint32_t bits) { Take(key_.values, values_, bits); }
  [[gnu::always_inline]] void LocalPose(const Transform& t) {
    Node(&t);
    Value(t.localPosition().x);
    Value(t.localPosition().y);
    Value(t.localRotation());
    Value(t.localScale().x);
    Value(t.localScale().y);
  }
  // True when any input differed from the kept key (which now holds the new inputs).
  bool Changed() {
    if (nodes_ != key_.nodes.size() || values_ != key_.values.size()) {
      key_.nodes.resize(nodes_);
      key_.values.resize(values_);
      changed_ = true;
    }
    return changed_;
  }

 private:
  // Input `at` of a kept list: appended past its end, else compared and overwritten.
  template <class T>
  [[gnu::always_inline]] void Take(std::vector<T>& kept, size_t& at, T input) {
    if (at == kept.size()) {
      kept.push_back(input);
      changed_ = true;
    } else if (kept[at] != input) {
      kept[at] = input;
      changed_ = true;
    }
    ++at;
  }

  InputKey& key_;
  size_t nodes_ = 0, values_ = 0;
  bool changed_ = false;
};

}  // namespace

struct PhysicsBodyState {
  Rigidbody2D* rigidbody = nullptr;  // nullptr: the implicit static body of one collider
  GameObject* owner = nullptr;       // the object whose Transform the body follows
  b2Body* body = nullptr;
  Vec2 syncedPosition;               // Transform pose at the last sync, metres / degrees
  float syncedRotation = 0;
  b2Vec2 writtenPosition{0, 0};      // body pose last written to the Transform
  float writtenAngle = 0;
  InputKey poseKey;                  // what syncedPosition and syncedRotation were derived from
  InputKey scaleKey;                 // the scales of the body's node and above
  uint64_t scaleRevision = 0;        // moves when one of those scales (or the nodes) changed
};

struct PhysicsColliderState {
  Collider2D* collider = nullptr;
  PhysicsBodyState* body = nullptr;      // attached body, nullptr until resolved
  PhysicsBodyState* implicit = nullptr;  // own static body while no Rigidbody2D is above
  std::vector<const Transform*> chain;   // from the collider's node up to the body's (or the root)
  uint64_t attachEpoch = 0;
  std::vector<b2Fixture*> fixtures;
  bool built = false;
  std::vector<ColliderPiece> pieces;  // as built, in body coordinates
  float density = 0, friction = 0, bounciness = 0;
  bool trigger = false;
  int layer = 0;  // the layer the contact filter sees
  InputKey shapeKey;  // what `pieces` were derived from
};

struct PhysicsJointState {
  HingeJoint2D* hinge = nullptr;
  b2RevoluteJoint* joint = nullptr;
  bool dirty = true;  // connected body or anchor changed, or a body came or went
};

struct PhysicsWorld::Impl final : b2ContactListener {
  b2World world{b2Vec2(0, kDefaultGravityY)};
  b2Body* ground = nullptr;  // "the world" for joints without a connected body
  std::array<uint32_t, kPhysicsLayerCount> masks;
  std::vector<std::unique_ptr<PhysicsBodyState>> bodies;  // creation order
  std::vector<std::unique_ptr<PhysicsColliderState>> colliders;
  std::vector<std::unique_ptr<PhysicsJointState>> joints;
  uint64_t attachEpoch = 1;  // raised whenever a Rigidbody2D comes or goes

  // Touching collider pairs (by instance id, smaller first) and the entries of the current step.
  struct Touch {
    int contacts = 0;
    bool suspended = false;  // our own shape rebuild ended it; a begin in the next step is no entry
  };
  std::map<std::pair<int32_t, int32_t>, Touch> touching;
  std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> entries;
  bool rebuilding = false;
  std::vector<ColliderPiece> scratch;
  std::vector<b2Vec2> welded;
  std::vector<float> shapeValues;  // a collider's shape key as it appends it
  std::vector<b2Fixture*> queryFound;  // the fixtures a query's box met

  Impl() {
    masks.fill(kAllLayers);
    world.SetContactListener(this);
    filter.masks = &masks;
    world.SetContactFilter(&filter);
    b2BodyDef def;
    ground = world.CreateBody(&def);
  }

  static PhysicsColliderState* StateOf(b2Fixture* f) { return reinterpret_cast<PhysicsColliderState*>(f->GetUserData().pointer); }
  static std::pair<int32_t, int32_t> Key(const Collider2D& a, const Collider2D& b) {
    return std::minmax(a.GetInstanceID(), b.GetInstanceID());
  }

  void BeginContact(b2Contact* contact) override {
    b2Fixture *fa = contact->GetFixtureA(), *fb = contact->GetFixtureB();
    Collider2D *a = StateOf(fa)->collider, *b = StateOf(fb)->collider;
    Touch& t = touching[Key(*a, *b)];
    bool resumed = t.suspended;
    t.suspended = false;
    if (t.contacts++ == 0 && !resumed && (fa->IsSensor() || fb->IsSensor())) entries.emplace_back(a, b);
  }

  void EndContact(b2Contact* contact) override {
    auto it = touching.find(Key(*StateOf(contact->GetFixtureA())->collider, *StateOf(contact->GetFixtureB())->collider));
    if (it == touching.end() || --it->second.contacts > 0) return;
    if (rebuilding)
      it->second.suspended = true;
    else
      touching.erase(it);
  }

  // The layer matrix in place of the engine's 16-bit filter bits.
  struct LayerFilter final : b2ContactFilter {
    const std::array<uint32_t, kPhysicsLayerCount>* masks = nullptr;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
      int la = StateOf(a)->layer, lb = StateOf(b)->layer;
      return ((*masks)[size_t(la)] >> lb) & 1u;
    }
  } filter;
  bool filtersDirty = false;  // the matrix changed: every fixture is filtered again

  void DestroyFixtures(PhysicsColliderState& cs, bool keepTouches) {
    rebuilding = keepTouches;
    for (b2Fixture* f : cs.fixtures) f->GetBody()->DestroyFixture(f);
    rebuilding = false;
    cs.fixtures.clear();
    cs.pieces.clear();
    cs.built = false;
  }

  PhysicsBodyState* NewBody(Rigidbody2D* rb, GameObject& owner, b2BodyType type) {
    auto bs = std::make_unique<PhysicsBodyState>();
    bs->rigidbody = rb;
    bs->owner = &owner;
    const Transform& t = owner.transform();
    bs->syncedPosition = t.position().xy();
    bs->syncedRotation = t.rotation();
    b2BodyDef def;
    def.type = type;
    def.position = ToB2(bs->syncedPosition);
    def.angle = bs->syncedRotation * kDegToRad;
    bs->body = world.CreateBody(&def);
    bs->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(bs.get());
    bs->writtenPosition = def.position;
    bs->writtenAngle = def.angle;
    bodies.push_back(std::move(bs));
    return bodies.back().get();
  }

  void DeleteBody(PhysicsBodyState* bs) {
    world.DestroyBody(bs->body);
    std::erase_if(bodies, [&](const auto& b) { return b.get() == bs; });
  }

  // Joints that involve the body are taken down and rebuilt once both ends exist again.
  void DropJointsOf(const PhysicsBodyState& bs) {
    for (auto& js : joints)
      if (js->joint && (js->joint->GetBodyA() == bs.body || js->joint->GetBodyB() == bs.body)) {
        world.DestroyJoint(js->joint);
        js->joint = nullptr;
        js->dirty = true;
      }
  }

  bool ChainUnchanged(const PhysicsColliderState& cs) const {
    const Transform* t = &cs.collider->transform();
    for (const Transform* link : cs.chain) {
      if (t != link) return false;
      t = t->parent();
    }
    return cs.implicit ? t == nullptr : true;
  }

  // The body the collider belongs on: the nearest enabled Rigidbody2D above it, else its own.
  PhysicsBodyState* ResolveBody(PhysicsColliderState& cs) {
    if (cs.body && cs.attachEpoch == attachEpoch && ChainUnchanged(cs)) return cs.body;
    cs.attachEpoch = attachEpoch;
    cs.chain.clear();
    for (const Transform* t = &cs.collider->transform(); t; t = t->parent()) {
      cs.chain.push_back(t);
      for (Rigidbody2D* rb : t->gameObject().GetComponents<Rigidbody2D>())
        if (rb->state_) return rb->state_;
    }
    if (!cs.implicit) cs.implicit = NewBody(nullptr, cs.collider->gameObject(), b2_staticBody);
    return cs.implicit;
  }

  // True when the Transform pose the body follows may differ from the last sync. The pose takes
  // in the scales above: only then may they have changed too.
  static bool PoseInputsChanged(PhysicsBodyState& bs) {
    KeyCheck key(bs.poseKey);
    for (const Transform* t = &bs.owner->transform(); t; t = t->parent()) key.LocalPose(*t);
    if (!key.Changed()) return false;
    KeyCheck scales(bs.scaleKey);
    for (const Transform* t = &bs.owner->transform(); t; t = t->parent()) {
      scales.Node(t);
      scales.Value(t->localScale().x);
      scales.Value(t->localScale().y);
    }
    if (scales.Changed()) ++bs.scaleRevision;
    return true;
  }

  // True when the collider's pieces in body space may differ from the built ones: its shape
  // values, the nodes between it and its body, or the scale of the body's node and above (the
  // body's scale revision, which the poses pass of the same sync brought up to date).
  bool ShapeInputsChanged(PhysicsColliderState& cs) {
    KeyCheck key(cs.shapeKey);
    key.Node(cs.body);
    key.Count(cs.body->scaleRevision);
    shapeValues.clear();
    cs.collider->AppendShapeKey(shapeValues);
    for (float v : shapeValues) key.Value(v);
    const Transform* bodyNode = &cs.body->owner->transform();
    for (const Transform* t = &cs.collider->transform(); t && t != bodyNode; t = t->parent()) key.LocalPose(*t);
    return key.Changed();
  }

  // Local-to-body matrix of the collider's node: the nodes below the body, under the body's scale.
  static Affine2 ColliderToBody(const PhysicsColliderState& cs) {
    const Transform* bodyNode = &cs.body->owner->transform();
    Affine2 m;
    for (const Transform* t = &cs.collider->transform(); t && t != bodyNode; t = t->parent()) m = t->localMatrix() * m;
    return Affine2::Trs({}, 0, bodyNode->lossyScale().xy()) * m;
  }

  void BuildFixtures(PhysicsColliderState& cs) {
    const Collider2D& c = *cs.collider;
    for (const ColliderPiece& p : cs.pieces) {
      b2FixtureDef def;
      def.density = c.density;
      def.friction = c.friction;
      def.restitution = c.bounciness;
      def.isSensor = c.isTrigger;
      def.userData.pointer = reinterpret_cast<uintptr_t>(&cs);
      b2CircleShape circle;
      b2PolygonShape polygon;
      if (p.kind == ColliderPiece::Kind::Circle) {
        if (!(p.radius >= 0)) {
          spdlog::warn("Collider on '{}': circle radius {} skipped", c.name(), p.radius);
          continue;
        }
        circle.m_p = ToB2(p.center);
        circle.m_radius = p.radius;
        def.shape = &circle;
      } else {
        if (!SafeForEngine(p, welded)) {
          spdlog::warn("Collider on '{}': a piece too small or thin for the simulation was skipped", c.name());
          continue;
        }
        polygon.Set(welded.data(), int32(welded.size()));
        def.shape = &polygon;
      }
      cs.fixtures.push_back(cs.body->body->CreateFixture(&def));
    }
    WakeBodiesUnder(cs);
  }

  // Sleeping bodies see no new contacts: wake the ones a new shape lands on. A world of static
  // bodies alone (a level being set up) has none to wake: no query per new shape then.
  void WakeBodiesUnder(const PhysicsColliderState& cs) {
    bool anyMoving = false;
    for (const b2Body* b = world.GetBodyList(); b && !anyMoving; b = b->GetNext())
      anyMoving = b->GetType() != b2_staticBody;
    if (!anyMoving) return;
    struct Waker final : b2QueryCallback {
      bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
        return true;
      }
    } waker;
    for (b2Fixture* f : cs.fixtures) world.QueryAABB(&waker, f->GetAABB(0));
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::gravity() const { return FromB2(impl_->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 g) { impl_->world.SetGravity(ToB2(g)); }

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  uint32_t a = uint32_t(CheckedLayer(layerA, "SetLayerCollision")), b = uint32_t(CheckedLayer(layerB, "SetLayerCollision"));
  auto& m = impl_->masks;
  m[a] = collide ? m[a] | (1u << b) : m[a] & ~(1u << b);
  m[b] = collide ? m[b] | (1u << a) : m[b] & ~(1u << a);
  impl_->filtersDirty = true;
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
  return (impl_->masks[size_t(CheckedLayer(layerA, "GetLayerCollision"))] >> CheckedLayer(layerB, "GetLayerCollision")) & 1u;
}

void PhysicsWorld::SetLayerCollisionMask(int layer, uint32_t layers) {
  CheckedLayer(layer, "SetLayerCollisionMask");
  for (int other = 0; other < kPhysicsLayerCount; ++other) SetLayerCollision(layer, other, (layers >> other) & 1u);
}

uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const { return impl_->masks[size_t(CheckedLayer(layer, "GetLayerCollisionMask"))]; }

size_t PhysicsWorld::bodyCount() const { return size_t(impl_->world.GetBodyCount()) - 1; }  // less the ground
uint64_t PhysicsWorld::Revision() {
  SyncForQuery();
  return revision_;
}

void PhysicsWorld::SyncForQuery() {
  if (batchSynced_) return;
  Sync();
  batchSynced_ = batchDepth_ > 0;
}

size_t PhysicsWorld::jointCount() const { return size_t(impl_->world.GetJointCount()); }

void PhysicsWorld::Sync() {
  Impl& w = *impl_;
  if (w.world.IsLocked()) throw std::logic_error("PhysicsWorld: the scene changed the world during a step");

  // Attachments: a collider moves when a body came or went above it or it was re-parented.
  for (auto& cs : w.colliders) {
    PhysicsBodyState* want = w.ResolveBody(*cs);
    if (want == cs->body) continue;
    w.DestroyFixtures(*cs, true);
    cs->body = want;
    ++revision_;
    if (cs->implicit && want != cs->implicit) {
      w.DeleteBody(cs->implicit);
      cs->implicit = nullptr;
    }
  }

  // Poses: bodies follow Transforms that changed since the last sync.
  for (auto& bs : w.bodies) {
    if (!w.PoseInputsChanged(*bs)) continue;
    const Transform& t = bs->owner->transform();
    Vec2 position = t.position().xy();
    float rotation = t.rotation();
    if (position == bs->syncedPosition && rotation == bs->syncedRotation) continue;
    bs->syncedPosition = position;
    bs->syncedRotation = rotation;
    bs->body->SetTransform(ToB2(position), rotation * kDegToRad);
    bs->writtenPosition = bs->body->GetPosition();
    bs->writtenAngle = bs->body->GetAngle();
    ++counters_.teleports;
    ++revision_;
  }

  // Shapes, trigger flags and layers.
  for (auto& cs : w.colliders) {
    Collider2D& c = *cs->collider;
    int layer = c.gameObject().layer;
    if (layer < 0 || layer >= kPhysicsLayerCount) CheckedLayer(layer, ("Collider on '" + c.name() + "'").c_str());
    bool reshaped = !cs->built || c.density != cs->density || c.friction != cs->friction || c.bounciness != cs->bounciness;
    if (w.ShapeInputsChanged(*cs) || reshaped) {
      PieceFrame frame = PieceFrame::FromMatrix(Impl::ColliderToBody(*cs));
      w.scratch.clear();
      c.BuildPieces(frame.scale, w.scratch);
      for (ColliderPiece& p : w.scratch) {
        p.center = frame.Apply(p.center);
        for (int i = 0; i < p.count; ++i) p.vertices[size_t(i)] = frame.Apply(p.vertices[size_t(i)]);
      }
      reshaped = reshaped || w.scratch != cs->pieces;
    }
    if (reshaped) {
      ++revision_;
      w.DestroyFixtures(*cs, true);
      cs->pieces = w.scratch;
      cs->density = c.density;
      cs->friction = c.friction;
      cs->bounciness = c.bounciness;
      cs->trigger = c.isTrigger;
      cs->layer = layer;
      w.BuildFixtures(*cs);
      cs->built = true;
      ++counters_.shapeBuilds;
      continue;
    }
    if (cs->trigger != c.isTrigger) {
      ++revision_;
      cs->trigger = c.isTrigger;
      for (b2Fixture* f : cs->fixtures) f->SetSensor(c.isTrigger);
    }
    if (cs->layer != layer || w.filtersDirty) {
      ++revision_;
      cs->layer = layer;
      for (b2Fixture* f : cs->fixtures) f->Refilter();
    }
  }
  w.filtersDirty = false;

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
  def.localAnchorA = ToB2(Mul(hinge.anchor(), hinge.transform().lossyScale().xy()));
  def.localAnchorB = b->GetLocalPoint(a->GetWorldPoint(def.localAnchorA));
  def.referenceAngle = b->GetAngle() - a->GetAngle();
  js.joint = static_cast<b2RevoluteJoint*>(w.world.CreateJoint(&def));
  a->SetAwake(true);
  hinge.connectedAnchor_ = other ? Div(FromB2(def.localAnchorB), other->transform().lossyScale().xy()) : FromB2(def.localAnchorB);
  ++counters_.jointBuilds;
}

void PhysicsWorld::Step(float dt) {
  Impl& w = *impl_;
  Sync();
  w.world.Step(dt, kVelocityIterations, kPositionIterations);
  std::erase_if(w.touching, [](const auto& kv) { return kv.second.contacts == 0; });  // rebuilt and gone

  for (auto& bs : w.bodies) {
    b2Body* body = bs->body;
    if (body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
    if (body->GetPosition() == bs->writtenPosition && body->GetAngle() == bs->writtenAngle) continue;
    bs->writtenPosition = body->GetPosition();
    bs->writtenAngle = body->GetAngle();
    Transform& t = bs->owner->transform();
    t.SetPosition({bs->writtenPosition.x, bs->writtenPosition.y, t.position().z});
    t.SetRotation(bs->writtenAngle / kDegToRad);
    bs->syncedPosition = t.position().xy();
    bs->syncedRotation = t.rotation();
    ++revision_;
  }

  auto entries = std::move(w.entries);
  w.entries.clear();
  auto notify = [](const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
    if (!self) return;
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

void PhysicsWorld::CollectQuery(Vec2 center, float radius, bool point, uint32_t layerMask, std::vector<Collider2D*>& out) {
  SyncForQuery();
  struct Callback final : b2QueryCallback {
    explicit Callback(std::vector<b2Fixture*>& list) : found(list) { found.clear(); }
    std::vector<b2Fixture*>& found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      return true;
    }
  } callback(impl_->queryFound);
  float reach = (point ? 0.f : std::max(radius, 0.f)) + kQueryMargin;
  b2AABB box;
  box.lowerBound = ToB2(center - Vec2{reach, reach});
  box.upperBound = ToB2(center + Vec2{reach, reach});
  impl_->world.QueryAABB(&callback, box);

  b2Vec2 c = ToB2(center);
  for (b2Fixture* f : callback.found) {
    PhysicsColliderState* cs = Impl::StateOf(f);
    if (!((layerMask >> cs->layer) & 1u)) continue;
    bool hit;
    if (point) {
      hit = f->TestPoint(c);
    } else {
      // Exact distance between the circle's centre and the shape's core (no polygon skin).
      b2DistanceInput in;
      in.proxyA.Set(&c, 1, 0);
      in.proxyB.Set(f->GetShape(), 0);
      in.transformA.SetIdentity();
      in.transformB = f->GetBody()->GetTransform();
      in.useRadii = false;
      b2SimplexCache cache;
      cache.count = 0;
      b2DistanceOutput result;
      b2Distance(&result, &cache, &in);
      float shapeRadius = f->GetType() == b2Shape::e_circle ? f->GetShape()->m_radius : 0.f;
      hit = result.distance <= radius + shapeRadius;
    }
    if (hit) out.push_back(cs->collider);
  }
  if (out.size() < 2) return;
  std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, uint32_t layerMask) {
  std::vector<Collider2D*> all;
  CollectQuery(point, 0, true, layerMask, all);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, uint32_t layerMask) {
  std::vector<Collider2D*> all;
  CollectQuery(point, 0, true, layerMask, all);
  return all;
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
  std::vector<Collider2D*> all;
  CollectQuery(center, radius, false, layerMask, all);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask) {
  std::vector<Collider2D*> all;
  CollectQuery(center, radius, false, layerMask, all);
  return all;
}

// ---- Bodies

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
  Impl& w = *impl_;
  PhysicsBodyState* bs = w.NewBody(&rb, rb.gameObject(), ToB2(rb.bodyType_));
  rb.state_ = bs;
  ApplyBodySettings(rb);
  SetBodyVelocity(rb);
  ++w.attachEpoch;
  ++revision_;
  for (auto& js : w.joints)
    if (!js->joint) js->dirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
  Impl& w = *impl_;
  PhysicsBodyState* bs = rb.state_;
  if (!bs) return;
  rb.velocity_ = FromB2(bs->body->GetLinearVelocity());
  rb.angularVelocity_ = bs->body->GetAngularVelocity() / kDegToRad;
  for (auto& cs : w.colliders)
    if (cs->body == bs) {
      w.DestroyFixtures(*cs, true);
      cs->body = nullptr;
    }
  w.DropJointsOf(*bs);
  w.DeleteBody(bs);
  rb.state_ = nullptr;
  ++w.attachEpoch;
  ++revision_;
}

void PhysicsWorld::ApplyBodySettings(Rigidbody2D& rb) {
  b2Body* body = rb.state_->body;
  body->SetGravityScale(rb.gravityScale_);
  body->SetLinearDamping(rb.linearDamping_);
  body->SetAngularDamping(rb.angularDamping_);
  if (body->IsEnabled() != rb.simulated_) {
    body->SetEnabled(rb.simulated_);
    ++revision_;
  }
}

void PhysicsWorld::ApplyBodyType(Rigidbody2D& rb) {
  b2Body* body = rb.state_->body;
  if (body->GetType() == ToB2(rb.bodyType_)) return;
  body->SetType(ToB2(rb.bodyType_));
  ++counters_.bodyTypeChanges;
  ++revision_;
}

Vec2 PhysicsWorld::BodyVelocity(const Rigidbody2D& rb) const { return FromB2(rb.state_->body->GetLinearVelocity()); }
float PhysicsWorld::BodyAngularVelocity(const Rigidbody2D& rb) const { return rb.state_->body->GetAngularVelocity() / kDegToRad; }

void PhysicsWorld::SetBodyVelocity(Rigidbody2D& rb) {
  rb.state_->body->SetLinearVelocity(ToB2(rb.velocity_));
  rb.state_->body->SetAngularVelocity(rb.angularVelocity_ * kDegToRad);
}

float PhysicsWorld::BodyMass(const Rigidbody2D& rb) {
  Sync();
  return rb.state_->body->GetMass();
}

Vec2 PhysicsWorld::BodyPosition(const Rigidbody2D& rb) const { return FromB2(rb.state_->body->GetPosition()); }
float PhysicsWorld::BodyRotation(const Rigidbody2D& rb) const { return rb.state_->body->GetAngle() / kDegToRad; }
bool PhysicsWorld::BodySleeping(const Rigidbody2D& rb) const { return !rb.state_->body->IsAwake(); }
void PhysicsWorld::WakeBody(Rigidbody2D& rb) { rb.state_->body->SetAwake(true); }

// ---- Colliders

void PhysicsWorld::AddCollider(Collider2D& c) {
  auto cs = std::make_unique<PhysicsColliderState>();
  cs->collider = &c;
  c.state_ = cs.get();
  impl_->colliders.push_back(std::move(cs));
  ++revision_;
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
  Impl& w = *impl_;
  PhysicsColliderState* cs = c.state_;
  if (!cs) return;
  w.DestroyFixtures(*cs, false);
  if (cs->implicit) w.DeleteBody(cs->implicit);
  const int32_t id = c.GetInstanceID();
  std::erase_if(w.touching, [&](const auto& kv) { return kv.first.first == id || kv.first.second == id; });
  std::erase_if(w.colliders, [&](const auto& s) { return s.get() == cs; });
  c.state_ = nullptr;
  ++revision_;
}

Rigidbody2D* PhysicsWorld::AttachedRigidbody(const Collider2D& c) {
  if (!c.state_) return nullptr;
  Sync();
  return c.state_->body->rigidbody;
}

// ---- Joints

void PhysicsWorld::AddJoint(HingeJoint2D& j) {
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
  return j.state_->joint ? j.state_->joint->GetJointAngle() / kDegToRad : 0.f;
}

}  // namespace rt
