// The physics world's own state beside Box2D: the bodies, colliders and joints it keeps in step
// with the scene, and the helpers its files share. Included by the runtime/physics files only.
#pragma once
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/component.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"
#include "runtime/physics/physics_collider.h"
#include "runtime/physics/physics_rigidbody.h"
#include "runtime/physics/physics_world.h"

namespace rt {

namespace physics_detail {

constexpr int kVelocityIterations = 8;  // solver passes per step (the engine's usual value)
constexpr int kPositionIterations = 3;
constexpr float kDefaultGravityY = -9.81f;  // m/s^2
// Half a weld distance of the engine: closer polygon corners are merged by it, metres.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
// Pieces with less area than this are skipped rather than handed to the engine, m^2.
constexpr float kMinPieceArea = 1e-6f;
// Query boxes are widened by this so points on an edge still reach the exact test, metres.
constexpr float kQueryMargin = 1e-4f;
// Nodes between a collider and its body that its pose key has room for from the start.
constexpr size_t kKeptChainNodes = 3;

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
inline Vec2 Div(Vec2 a, Vec2 b) { return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0}; }

inline b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_staticBody;
}

inline int CheckedLayer(int layer, const char* what) {
  if (layer < 0 || layer >= kPhysicsLayerCount)
    throw std::out_of_range(std::string(what) + ": layer " + std::to_string(layer) + " of " + std::to_string(kPhysicsLayerCount));
  return layer;
}

// True when the convex polygon is one the engine takes without tripping its own checks.
inline bool SafeForEngine(const ColliderPiece& p, std::vector<b2Vec2>& welded) {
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

// The collider's layer, checked.
inline int ColliderLayer(const Collider2D& c) {
  const int layer = c.gameObject().layer();
  if (layer < 0 || layer >= kPhysicsLayerCount) CheckedLayer(layer, ("Collider on '" + c.name() + "'").c_str());
  return layer;
}

// Bit-for-bit equality of two shape keys.
inline bool SameBits(const Collider2D::ShapeKey& a, const Collider2D::ShapeKey& b) {
  return std::bit_cast<std::array<uint32_t, 5>>(a) == std::bit_cast<std::array<uint32_t, 5>>(b);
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

}  // namespace physics_detail

using namespace physics_detail;

// Bodies and colliders watch their nodes: a pose change on a node or above queues its state for
// the next sync, so a sync visits only what changed.
struct PhysicsBodyState final : TransformWatcher {
  PhysicsWorld::Impl* world = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // nullptr: the implicit static body of one collider
  GameObject* owner = nullptr;       // the object whose Transform the body follows
  b2Body* body = nullptr;
  Vec2 syncedPosition;               // Transform pose at the last sync, metres / degrees
  float syncedRotation = 0;
  Vec2 syncedScale{1, 1};            // lossy scale of the body's node at the last sync
  b2Vec2 writtenPosition{0, 0};      // body pose last written to the Transform
  float writtenAngle = 0;
  uint64_t scaleRevision = 0;        // moves when the body node's lossy scale changed
  uint64_t made = 0;                 // creation sequence: the order of the world's lists
  bool queued = false;               // in the world's list of moved bodies
  bool movable = false;              // in the world's list of bodies a step may move
  void OnTransformChanged(bool reparented) override;
};

struct PhysicsColliderState final : TransformWatcher {
  PhysicsWorld::Impl* world = nullptr;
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
  Collider2D::ShapeKey shapeValues{};  // the collider's own shape values the pieces were built from
  InputKey poseKey;  // the body, its scale revision and the nodes between it and the collider
  bool queued = false;       // in the world's list of moved colliders
  bool reparented = false;   // its node or one above changed parent since the last sync
  void OnTransformChanged(bool reparented) override;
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
  // The bodies that are not static, in creation order: the only poses a step may change, so the
  // write-back after a step walks these few instead of every hole's and screw's body.
  std::vector<PhysicsBodyState*> movable;
  uint64_t bodiesMade = 0;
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
  std::vector<b2Fixture*> queryFound;  // the fixtures a query's box met
  // What moved since the last sync; the body Box2D is writing back to its Transform tells nothing.
  std::vector<PhysicsBodyState*> movedBodies;
  std::vector<PhysicsColliderState*> movedColliders;
  const PhysicsBodyState* writingBack = nullptr;
  uint64_t syncedAttachEpoch = 0;  // attachEpoch as the last sync resolved every collider

  void SetMovable(PhysicsBodyState& bs, bool movableNow) {
    if (bs.movable == movableNow) return;
    bs.movable = movableNow;
    if (!movableNow) {
      std::erase(movable, &bs);
      return;
    }
    auto at = std::lower_bound(movable.begin(), movable.end(), bs.made,
                               [](const PhysicsBodyState* b, uint64_t made) { return b->made < made; });
    movable.insert(at, &bs);
  }
  void QueueBody(PhysicsBodyState& bs) {
    if (bs.queued) return;
    bs.queued = true;
    movedBodies.push_back(&bs);
  }
  void QueueCollider(PhysicsColliderState& cs) {
    if (cs.queued) return;
    cs.queued = true;
    movedColliders.push_back(&cs);
  }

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
    bs->world = this;
    bs->rigidbody = rb;
    bs->owner = &owner;
    Transform& t = owner.transform();
    t.Watch(*bs);
    bs->syncedPosition = t.position().xy();
    bs->syncedRotation = t.rotation();
    bs->syncedScale = t.lossyScale().xy();
    b2BodyDef def;
    def.type = type;
    def.position = ToB2(bs->syncedPosition);
    def.angle = bs->syncedRotation * kDegToRad;
    bs->body = world.CreateBody(&def);
    bs->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(bs.get());
    bs->writtenPosition = def.position;
    bs->writtenAngle = def.angle;
    bs->made = ++bodiesMade;
    SetMovable(*bs, type != b2_staticBody);
    bodies.push_back(std::move(bs));
    return bodies.back().get();
  }

  void DeleteBody(PhysicsBodyState* bs) {
    bs->owner->transform().Unwatch(*bs);
    if (bs->queued) std::erase(movedBodies, bs);
    SetMovable(*bs, false);
    world.DestroyBody(bs->body);
    // Found from the front: a scene goes down in the order it was built.
    if (auto it = std::find_if(bodies.begin(), bodies.end(), [&](const auto& b) { return b.get() == bs; }); it != bodies.end())
      bodies.erase(it);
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
      // The components walked in place: a list of each node's bodies would be made and dropped per node.
      for (const auto& c : t->gameObject().components())
        if (auto* rb = ComponentAs<Rigidbody2D>(c.get()); rb && c->IsAlive() && rb->state_) return rb->state_;
    }
    if (!cs.implicit) cs.implicit = NewBody(nullptr, cs.collider->gameObject(), b2_staticBody);
    return cs.implicit;
  }

  // True when the collider's pieces in body space may differ from the built ones because of the
  // nodes between it and its body, or the scale of the body's node and above (the body's scale
  // revision, which the poses pass of the same sync brought up to date).
  static bool PoseInputsChanged(PhysicsColliderState& cs) {
    if (cs.poseKey.nodes.empty()) {  // a new collider: room for a short chain, not a growth per input
      cs.poseKey.nodes.reserve(kKeptChainNodes + 1);
      cs.poseKey.values.reserve(2 + kKeptChainNodes * 5);
    }
    KeyCheck key(cs.poseKey);
    key.Node(cs.body);
    key.Count(cs.body->scaleRevision);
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
      def.density = c.density();
      def.friction = c.friction();
      def.restitution = c.bounciness();
      def.isSensor = c.isTrigger();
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

inline void PhysicsBodyState::OnTransformChanged(bool) {
  if (world->writingBack != this) world->QueueBody(*this);
}

// Box2D writing a body's pose back moves only that node's position and rotation: the pieces of
// the colliders on that body stay as built in its coordinates.
inline void PhysicsColliderState::OnTransformChanged(bool reparentedNow) {
  if (reparentedNow)
    reparented = true;
  else if (body && body == world->writingBack)
    return;
  world->QueueCollider(*this);
}

}  // namespace rt
