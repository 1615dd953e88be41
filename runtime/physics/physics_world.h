// The 2D physics world of one Engine: gravity, the layer collision matrix, overlap queries and
// trigger entries over the Rigidbody2D, Collider2D and HingeJoint2D components of the scene.
// Units are metres, seconds, kilograms and degrees. Identical scenes stepped identically stay
// bitwise equal.
//
// Layers and triggers: every collider is on its object's layer (0..31). Two colliders interact,
// as a solid contact or as a trigger entry, only when the matrix lets their layers collide; the
// matrix is symmetric and starts with every pair colliding. Triggers are filtered like any other
// collider, so put triggers on layers of their own: "plates collide with nothing but triggers"
// is SetLayerCollisionMask(plateLayer, 1u << triggerLayer). Queries ignore the matrix; they take
// their own layer mask and return triggers too.
#pragma once
#include "runtime/core/engine_system.h"
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/core/math.h"

namespace rt {

class Collider2D;
class Rigidbody2D;
class HingeJoint2D;
struct PhysicsBodyState;
struct PhysicsColliderState;
struct PhysicsJointState;

constexpr int kPhysicsLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

class PhysicsWorld : public EngineSystem {
 public:
  void OnFixedStep(float step) override { Step(step); }
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Advances the simulation by one fixed step (usually 1/60 s), writes dynamic bodies' poses to
  // their Transforms and then calls OnTriggerEnter2D for the entries of that step.
  void Step(float dt);

  Vec2 gravity() const;
  void SetGravity(Vec2 metresPerSecondSquared);  // default (0, -9.81)

  // Whether colliders on layers a and b interact (both orders at once).
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool GetLayerCollision(int layerA, int layerB) const;
  // Sets the whole row of a layer: it interacts exactly with the layers in the mask.
  void SetLayerCollisionMask(int layer, uint32_t layers);
  uint32_t GetLayerCollisionMask(int layer) const;

  // Queries over enabled colliders whose layer is in the mask, triggers included. "All" results
  // come in the colliders' creation order; the single results are the first of that order.
  // A pointer is valid until its collider is destroyed; keep Refs across frames.
  Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);
  std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = kAllLayers);
  // Colliders within radius (metres) of the centre, touching included.
  Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t layerMask = kAllLayers);
  std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask = kAllLayers);

  // Work the world has done since it was made, for tests and the frame profiler.
  struct Counters {
    int64_t bodyTypeChanges = 0;  // real type changes handed to the simulation
    int64_t shapeBuilds = 0;      // colliders whose pieces were (re)built
    int64_t jointBuilds = 0;      // hinge joints (re)built
    int64_t teleports = 0;        // bodies moved to follow their Transform
  };
  const Counters& counters() const { return counters_; }
  // While a batch lives, queries and Revision() see the world as the first of them synced it: for
  // a run of queries with no change to the scene in between (a rule test over every hole).
  class QueryBatch {
   public:
    explicit QueryBatch(PhysicsWorld& world) : world_(world) { ++world_.batchDepth_; }
    ~QueryBatch() {
      if (--world_.batchDepth_ == 0) world_.batchSynced_ = false;
    }
    QueryBatch(const QueryBatch&) = delete;
    QueryBatch& operator=(const QueryBatch&) = delete;

   private:
    PhysicsWorld& world_;
  };

  // A number that moves whenever anything the queries see may have changed (a collider came,
  // went or changed shape, layer or trigger flag; a body came, went or moved). While it stays
  // the same, the same query gives the same answer.
  uint64_t Revision();
  // A circle of the world that a caller queries again and again, metres.
  struct Circle {
    Vec2 center;
    float radius = 0;
    bool operator==(const Circle&) const = default;
  };
  // Watches a caller's circles so that it asks its queries again only where their answers may
  // have changed: a collider on the mask's layers came, went, changed, or moved over or off a
  // circle. Queries over a circle not marked answer as they did when the caller last asked.
  class RegionWatch {
   public:
    // Sets stale[i] (sized to the circles) for every circle whose queries with this layer mask
    // may answer otherwise than at the last call; a mark stays until the caller clears it. All
    // are marked at the first call and whenever the mask or the world's make-up changed; a
    // circle that moved is marked.
    void Update(PhysicsWorld& world, const std::vector<Circle>& circles, uint32_t layerMask, std::vector<bool>& stale);
    // The same for a caller that knows its circles are those of the last call: they are not
    // compared again.
    void UpdateKeptCircles(PhysicsWorld& world, const std::vector<Circle>& circles, uint32_t layerMask, std::vector<bool>& stale);

   private:
    struct Box {
      Vec2 lower, upper;
    };
    struct BodyPose {  // a body with fixtures on the mask's layers, as the last call saw it
      size_t index = 0;  // in the world's bodies
      Vec2 position;
      float angle = 0;
      Box box;  // around those fixtures
    };
    const PhysicsWorld* world_ = nullptr;
    uint64_t makeup_ = 0;
    uint32_t mask_ = 0;
    std::vector<Circle> circles_;
    // Kept while the world's make-up stays: no body comes, goes, or gains or loses a fixture on
    // the mask's layers meanwhile, so the others need no look.
    std::vector<BodyPose> bodies_;
    void Mark(PhysicsWorld& world, const std::vector<Circle>& circles, uint32_t layerMask, std::vector<bool>& stale, bool circlesKept);
    std::vector<Box> sweeps_;  // this call's moves, each from its kept box to its box now
  };

  size_t bodyCount() const;   // bodies in the simulation, implicit static ones included
  size_t jointCount() const;  // joints in the simulation

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  friend class HingeJoint2D;
  friend struct PhysicsBodyState;
  friend struct PhysicsColliderState;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Counters counters_;
  uint64_t revision_ = 0;
  uint64_t makeupRevision_ = 0;  // moves with revision_ for all but poses: bodies and colliders came, went or changed
  void MakeupChanged() {
    ++revision_;
    ++makeupRevision_;
  }
  int batchDepth_ = 0;
  bool batchSynced_ = false;  // a live batch has synced the world

  // Sync for a query: once per batch.
  void SyncForQuery();

  // Brings the simulation up to date with the scene: attachments, shapes, layers, poses, joints.
  void Sync();
  void CollectQuery(Vec2 center, float radius, bool point, uint32_t layerMask, std::vector<Collider2D*>& out);
  void BuildJoint(PhysicsJointState& js);

  void AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  void ApplyBodySettings(Rigidbody2D& rb);
  void ApplyBodyType(Rigidbody2D& rb);
  Vec2 BodyVelocity(const Rigidbody2D& rb) const;
  float BodyAngularVelocity(const Rigidbody2D& rb) const;
  void SetBodyVelocity(Rigidbody2D& rb);
  float BodyMass(const Rigidbody2D& rb);
  Vec2 BodyPosition(const Rigidbody2D& rb) const;
  float BodyRotation(const Rigidbody2D& rb) const;
  bool BodySleeping(const Rigidbody2D& rb) const;
  void WakeBody(Rigidbody2D& rb);

  void AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c);
  void MarkColliderChanged(Collider2D& c);
  Rigidbody2D* AttachedRigidbody(const Collider2D& c);

  void AddJoint(HingeJoint2D& j);
  void RemoveJoint(HingeJoint2D& j);
  void MarkJointChanged(HingeJoint2D& j);
  float JointAngle(const HingeJoint2D& j) const;
};

}  // namespace rt
