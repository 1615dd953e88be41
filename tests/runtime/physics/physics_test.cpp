/*
 * Runs whole scenes through the engine and checks how the physics world and the scene's nodes keep
 * each other up to date. The fixture builds objects, bodies, colliders and hinges, advances
 * frames, and the tests then read transforms, trigger logs, query results and the world's
 * counters. Node changes made by a test flow into the world, while poses of moving bodies flow
 * back after a step. Many checks deliberately run no frame between a change and a query, because
 * queries must see the change at once. The last part replays a scene in separate engines and
 * compares hashes of the motion.
 */
#include "runtime/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/engine.h"
#include "runtime/physics/physics_colliders.h"
#include "runtime/physics/physics_hinge_joint.h"
#include "runtime/physics/physics_rigidbody.h"

namespace {

using rt::Vec2;

constexpr float kFrame = 1.f / 60;
// These are layer numbers, not bits. Masks are built from them as 1u << layer.
constexpr int kPlateLayer = 8;
constexpr int kHoleLayer = 9;
constexpr int kBoardLayer = 10;
constexpr int kTriggerLayer = 11;

// Records every trigger entry its object receives.
struct EntryLog : rt::Component {
  std::vector<std::string> entries;
  // Stores the name of the other object, so logs on both sides of an overlap can be compared.
  void OnTriggerEnter2D(rt::Collider2D& other) override { entries.push_back(other.gameObject().name); }
};

class PhysicsScene : public testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so layer settings, counters and objects do not
  // carry over from one test to the next.
  rt::Engine engine;

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }

  // The position and layer are set before the caller adds a body or collider, so these start out
  // in the right place and on the right layer.
  rt::GameObject* Object(const std::string& name, Vec2 at, int layer = 0) {
    rt::GameObject* go = engine.CreateObject(name);
    go->transform().SetLocalPosition({at.x, at.y, 0});
    go->SetLayer(layer);
    return go;
  }

  // A plate: a dynamic box tagged like the game's plates.
  rt::Rigidbody2D* Plate(const std::string& name, Vec2 at, Vec2 size = {2, 0.4f}) {
    // The body keeps its default type, which the tests rely on being dynamic. Callers that need a
    // held plate switch it to static afterwards.
    rt::GameObject* go = Object(name, at, kPlateLayer);
    go->tag = "Iron";
    auto* rb = go->AddComponent<rt::Rigidbody2D>();
    go->AddComponent<rt::BoxCollider2D>()->SetSize(size);
    return rb;
  }

  // A screw hole: a static body with a small trigger circle.
  rt::Rigidbody2D* Hole(const std::string& name, Vec2 at) {
    rt::GameObject* go = Object(name, at, kHoleLayer);
    auto* rb = go->AddComponent<rt::Rigidbody2D>();
    rb->SetBodyType(rt::RigidbodyType2D::Static);
    auto* c = go->AddComponent<rt::CircleCollider2D>();
    c->SetRadius(0.2f);
    c->SetTrigger(true);
    return rb;
  }

  // The anchor is in the plate's local space. No anchor on the hole is given, so the hinge has to
  // work out the matching point itself, which can be read back through connectedAnchor().
  rt::HingeJoint2D* Hinge(rt::Rigidbody2D* plate, rt::Rigidbody2D* hole, Vec2 anchor) {
    auto* h = plate->gameObject().AddComponent<rt::HingeJoint2D>();
    h->SetConnectedBody(hole);
    h->SetAnchor(anchor);
    return h;
  }

  // Plates touch nothing but the trigger layer, as the game's plates do.
  void PlatesOnlyMeetTriggers() { engine.system<rt::PhysicsWorld>().SetLayerCollisionMask(kPlateLayer, 1u << kTriggerLayer); }
};

// ---- Hinges

TEST_F(PhysicsScene, HingedPlateSwingsDownAndSettlesBelowItsPivot) {
  PlatesOnlyMeetTriggers();
  rt::Rigidbody2D* plate = Plate("plate", {0, 0});
  // Damping takes the swing out, so the plate is at rest within the 900 frames (15 seconds) below.
  plate->SetAngularDamping(4);
  rt::Rigidbody2D* hole = Hole("hole", {1, 0});
  Hinge(plate, hole, {1, 0});  // the plate's right end

  Run(1);
  // The centre lies one unit left of the pivot, so gravity turns the plate counter-clockwise,
  // which is the positive direction.
  EXPECT_GT(plate->angularVelocity(), 0.f) << "released level, its free end starts turning down";
  Run(900);
  Vec2 p = plate->transform().position().xy();
  // At 90 degrees the local right end (1,0) points up as (0,1). A centre at (1,-1) therefore puts
  // that end at (1,0), on the pivot.
  EXPECT_NEAR(p.x, 1, 0.02);
  EXPECT_NEAR(p.y, -1, 0.02);
  EXPECT_NEAR(Vec2::Distance(p, {1, 0}), 1, 0.01) << "the hinge holds its pivot";
  // Adding 360 before fmod brings a small negative angle into the range 0 to 360, so -270 would
  // also read as 90.
  EXPECT_NEAR(std::fmod(plate->transform().rotation() + 360, 360), 90, 2) << "hangs straight down";
}

TEST_F(PhysicsScene, ReappliedHingeRebuildsNothingAndAChangeKeepsThePose) {
  PlatesOnlyMeetTriggers();
  rt::Rigidbody2D* plate = Plate("plate", {0, 0});
  rt::Rigidbody2D* left = Hole("left", {-1, 0});
  rt::Rigidbody2D* right = Hole("right", {1, 0});
  rt::HingeJoint2D* hinge = Hinge(plate, right, {1, 0});
  Run(1);
  // Taken after the first frame, because the joint has been built by then. Later checks count from
  // this value.
  const auto builds = engine.system<rt::PhysicsWorld>().counters().jointBuilds;
  EXPECT_EQ(builds, 1);
  for (int i = 0; i < 30; ++i) {  // what the plate update does every frame
    hinge->SetConnectedBody(right);
    hinge->SetAnchor({1, 0});
    Run(1);
  }
  // Setting the same body and anchor again must not count as a change, or the joint would be
  // rebuilt on each of the 30 frames.
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().counters().jointBuilds, builds);

  Vec2 before = plate->transform().position().xy();
  hinge->SetConnectedBody(left);
  hinge->SetAnchor({-1, 0});
  // Read before the next frame, since the new pivot must lie where the plate's left end is now.
  // After 31 frames of swinging, that end is no longer at the left hole's centre.
  Vec2 leftEnd = plate->transform().TransformPoint({-1, 0});
  Run(1);
  // Two setters were called, but they lead to a single rebuild.
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().counters().jointBuilds, builds + 1);
  EXPECT_LT(Vec2::Distance(plate->transform().position().xy(), before), 0.1f) << "no jump when the pivot moves";
  // The connected anchor is local to the hole's body, so it is turned into a world point before
  // the comparison.
  Vec2 connected = hinge->connectedAnchor();
  Vec2 pivot = left->transform().TransformPoint(connected);
  EXPECT_NEAR(pivot.x, leftEnd.x, 1e-4);
  EXPECT_NEAR(pivot.y, leftEnd.y, 1e-4);
}

TEST_F(PhysicsScene, HingeWaitsForItsBodiesAndReturnsWithThem) {
  rt::Rigidbody2D* plate = Plate("plate", {0, 0});
  // Without gravity the plate stays put while it has no joint.
  plate->SetGravityScale(0);
  rt::Rigidbody2D* hole = Hole("hole", {1, 0});
  // Switched off before the hinge is added, so the hinge starts with one of its bodies out of the
  // world.
  hole->gameObject().SetActive(false);
  Hinge(plate, hole, {1, 0});
  Run(2);
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().jointCount(), 0u) << "the connected body is not in the world yet";
  hole->gameObject().SetActive(true);
  Run(1);
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().jointCount(), 1u);
  plate->SetEnabled(false);
  // No frame runs in between: the joint must be gone as soon as its body leaves. Its return is
  // checked only after a frame.
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().jointCount(), 0u) << "goes with its body";
  plate->SetEnabled(true);
  Run(1);
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().jointCount(), 1u);
}

TEST_F(PhysicsScene, UnhingedPlateFallsThroughPlatesAndBoardAndEntersTheTriggerOncePerEntry) {
  PlatesOnlyMeetTriggers();
  rt::Rigidbody2D* plate = Plate("plate", {0, 0});
  // The anchor is the plate's centre, so gravity has no lever to turn it and it stays level at y =
  // 0.
  rt::HingeJoint2D* hinge = Hinge(plate, Hole("hole", {0, 0}), {0, 0});
  auto* plateLog = plate->gameObject().AddComponent<EntryLog>();
  // Another plate held still below, and the board: the falling plate passes through both.
  Plate("held", {0, -2})->SetBodyType(rt::RigidbodyType2D::Static);
  Object("board", {0, -3}, kBoardLayer)->AddComponent<rt::BoxCollider2D>()->SetSize({10, 1});
  rt::GameObject* range = Object("range", {0, -6}, kTriggerLayer);
  auto* trigger = range->AddComponent<rt::BoxCollider2D>();
  trigger->SetSize({10, 1});
  // As a trigger the range reports the plate without stopping it. It spans y from -6.5 to -5.5, so
  // ending below -7 means the plate has gone right through.
  trigger->SetTrigger(true);
  auto* rangeLog = range->AddComponent<EntryLog>();

  Run(60);
  EXPECT_NEAR(plate->transform().position().y, 0, 1e-3) << "held by its hinge";
  EXPECT_TRUE(rangeLog->entries.empty());

  // Destroys only the hinge component; the plate and its body live on and fall.
  engine.Destroy(hinge);
  Run(120);
  EXPECT_LT(plate->transform().position().y, -7) << "fell through the held plate, the board and the range";
  // The plate overlaps the range for several frames, yet each side logs one entry.
  EXPECT_EQ(rangeLog->entries, std::vector<std::string>{"plate"});
  EXPECT_EQ(plateLog->entries, std::vector<std::string>{"range"});

  // Moved back above the range by the game, it falls in again: a second entry.
  plate->transform().SetLocalPosition({0, -4, 0});
  // Clearing the speed makes the second fall start from rest, as the first one did. At y = -4 the
  // plate's lower side is at -4.2, clear of the range's top at -5.5.
  plate->SetVelocity({0, 0});
  Run(120);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(rangeLog->entries, (std::vector<std::string>{"plate", "plate"}));
  EXPECT_EQ(plateLog->entries, (std::vector<std::string>{"range", "range"}));
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().jointCount(), 0u);
}

TEST_F(PhysicsScene, ReshapingATriggerIsNoNewEntry) {
  rt::Rigidbody2D* plate = Plate("plate", {0, 0});
  // Without gravity the plate stays inside the range throughout, so any new entry must come from
  // the range's own changes.
  plate->SetGravityScale(0);
  rt::GameObject* range = Object("range", {0, 0}, kTriggerLayer);
  auto* trigger = range->AddComponent<rt::BoxCollider2D>();
  trigger->SetSize({4, 4});
  trigger->SetTrigger(true);
  auto* log = range->AddComponent<EntryLog>();
  Run(2);
  // Stops here on failure, because the later counts mean nothing without exactly one first entry.
  ASSERT_EQ(log->entries.size(), 1u);
  // Scale and size both change, growing the box from 4 to 7.5 units a side, so both ways of
  // forcing a rebuild are covered.
  range->transform().SetLocalScale({1.5f, 1.5f, 1});
  trigger->SetSize({5, 5});
  Run(5);
  EXPECT_EQ(log->entries.size(), 1u) << "still inside: rebuilding the shape is not leaving";
  trigger->SetEnabled(false);
  // This frame runs while the collider is off, so the overlap really ends before it begins again.
  Run(1);
  trigger->SetEnabled(true);
  Run(2);
  EXPECT_EQ(log->entries.size(), 2u) << "switching the collider off and on is leaving and entering";
}

TEST_F(PhysicsScene, LayerMatrixDecidesWhichBodiesMeet) {
  engine.system<rt::PhysicsWorld>().SetLayerCollision(kPlateLayer, kBoardLayer, false);
  // Asked with the layers swapped, to show that one call sets both directions.
  EXPECT_FALSE(engine.system<rt::PhysicsWorld>().GetLayerCollision(kBoardLayer, kPlateLayer)) << "symmetric";
  Object("board", {0, -1}, kBoardLayer)->AddComponent<rt::BoxCollider2D>()->SetSize({10, 1});
  rt::GameObject* floor = Object("floor", {0, -4}, 0);
  floor->AddComponent<rt::BoxCollider2D>()->SetSize({10, 1});
  rt::Rigidbody2D* plate = Plate("plate", {0, 0}, {1, 0.4f});
  Run(180);
  // The floor's top is at -3.5 and the plate is 0.4 high, so its centre rests at -3.3.
  EXPECT_NEAR(plate->transform().position().y, -3.3f, 0.05) << "through the board, resting on the floor";
  // Layers run from 0 to 31, one for each bit of a 32-bit mask, so 32 is the first invalid number.
  EXPECT_THROW(engine.system<rt::PhysicsWorld>().SetLayerCollision(32, 0, true), std::out_of_range);
}

// ---- Body types

TEST_F(PhysicsScene, SameBodyTypeAgainChangesNothingAndSwitchingKeepsThePose) {
  rt::Rigidbody2D* plate = Plate("plate", {0, 0});
  Run(30);
  // Counted from here, so type changes made while building the scene do not matter.
  const auto changes = engine.system<rt::PhysicsWorld>().counters().bodyTypeChanges;
  float speed = plate->velocity().y;
  for (int i = 0; i < 10; ++i) {
    plate->SetBodyType(rt::RigidbodyType2D::Dynamic);
    Run(1);
  }
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().counters().bodyTypeChanges, changes);
  // With gravity near 9.81, ten frames add about 1.64 of downward speed. If a repeated SetBodyType
  // reset the velocity, the plate would end slower than it began and fail this.
  EXPECT_LT(plate->velocity().y, speed - 1.5f) << "kept accelerating: the velocity was never reset";

  plate->transform().SetLocalRotation(30);  // the game turns it, then holds it
  // The switch comes right after the node was turned, with no frame between, so the new rotation
  // must be taken over rather than overwritten by the body's old one.
  plate->SetBodyType(rt::RigidbodyType2D::Static);
  Run(1);
  rt::Vec3 held = plate->transform().position();
  Run(30);
  EXPECT_EQ(plate->transform().position(), held);
  EXPECT_FLOAT_EQ(plate->transform().rotation(), 30);
  // A held body must not keep its fall speed, or it would shoot off once it is dynamic again.
  EXPECT_EQ(plate->velocity(), Vec2(0, 0));

  plate->SetBodyType(rt::RigidbodyType2D::Dynamic);
  // Checked before any frame runs, so this is the pose at the switch itself.
  EXPECT_EQ(plate->position(), held.xy()) << "the type change keeps the pose";
  Run(10);
  EXPECT_LT(plate->transform().position().y, held.y);
  // One change to static and one back to dynamic; the ten repeated calls added none.
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().counters().bodyTypeChanges, changes + 2);
}

// A step writes poses back from the bodies that are not static only: a body is among them by the
// type it has, however it got it, and leaves them when it goes.
TEST_F(PhysicsScene, PosesComeBackFromEveryBodyThatIsNotStaticAndOnlyFromThose) {
  // Static from the moment they enter the world.
  auto staticBody = [&](const std::string& name, Vec2 at) {
    rt::GameObject* go = Object(name, at, kHoleLayer);
    // The object is inactive while its parts are added. Otherwise the body would enter the world
    // with its default type and only then turn static, which is a different path.
    go->SetActive(false);
    auto* rb = go->AddComponent<rt::Rigidbody2D>();
    rb->SetBodyType(rt::RigidbodyType2D::Static);
    go->AddComponent<rt::CircleCollider2D>()->SetRadius(0.2f);
    go->SetActive(true);
    return rb;
  };
  rt::Rigidbody2D* early = staticBody("early", {-3, 0});  // made before the plate
  rt::Rigidbody2D* plate = Plate("plate", {0, 0});
  rt::Rigidbody2D* late = staticBody("late", {3, 0});     // made after it
  Run(1);
  EXPECT_EQ(early->transform().position().y, 0);
  EXPECT_EQ(late->transform().position().y, 0);
  EXPECT_LT(plate->transform().position().y, 0);

  // Switched in the reverse of the order they were made in, so nothing may depend on creation
  // order.
  late->SetBodyType(rt::RigidbodyType2D::Dynamic);
  early->SetBodyType(rt::RigidbodyType2D::Dynamic);
  Run(10);
  EXPECT_LT(early->transform().position().y, 0) << "made static, then dynamic";
  EXPECT_LT(late->transform().position().y, 0);

  // Removes a body made between the other two, then takes one out for a frame. Those left must
  // still get their poses written back.
  engine.Destroy(&plate->gameObject());
  early->gameObject().SetActive(false);
  Run(1);
  early->gameObject().SetActive(true);  // back in the world, still dynamic
  // Both heights are read after the return and before the next frames, so each body has to fall
  // further from here.
  const float earlyY = early->transform().position().y, lateY = late->transform().position().y;
  Run(5);
  EXPECT_LT(early->transform().position().y, earlyY) << "taken out of the world and put back";
  EXPECT_LT(late->transform().position().y, lateY) << "a body that went before it stops nothing";

  late->SetBodyType(rt::RigidbodyType2D::Static);
  late->transform().SetLocalPosition({3, 4, 0});  // held where the game puts it
  Run(5);
  // The node must keep the position given to it, since a step may not write an old pose over it.
  // The next check shows that the body followed.
  EXPECT_EQ(late->transform().position(), rt::Vec3(3, 4, 0));
  EXPECT_EQ(late->position(), Vec2(3, 4));
}

TEST_F(PhysicsScene, StaticBodiesFollowTheirTransformAndMassComesFromDensity) {
  rt::GameObject* level = Object("level", {0, 0});
  rt::GameObject* hole = engine.CreateObject("hole", &level->transform());
  auto* rb = hole->AddComponent<rt::Rigidbody2D>();
  rb->SetBodyType(rt::RigidbodyType2D::Static);
  hole->AddComponent<rt::CircleCollider2D>()->SetRadius(0.25f);
  // Only the parent moves, so the hole's body has to pick up a change made higher in the tree.
  level->transform().SetLocalPosition({5, 1, 0});  // the level slides in
  // No frame has run: the query itself must bring the world up to date first.
  EXPECT_NE(engine.system<rt::PhysicsWorld>().OverlapPoint({5, 1}), nullptr);
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapPoint({0, 0}), nullptr);

  rt::Rigidbody2D* plate = Plate("plate", {0, 10}, {2, 0.5f});
  plate->gameObject().GetComponent<rt::BoxCollider2D>()->SetDensity(3);
  // Mass is area times density, 2 x 0.5 x 3 = 3, and it must be current right after SetDensity.
  EXPECT_NEAR(plate->mass(), 2 * 0.5f * 3, 1e-4);
}

// A body asleep on the floor wakes when a new shape lands on it, so it meets that shape.
TEST_F(PhysicsScene, ANewShapeWakesTheSleepingBodyItLandsOn) {
  rt::GameObject* floor = Object("floor", {0, -1}, kBoardLayer);
  floor->AddComponent<rt::Rigidbody2D>()->SetBodyType(rt::RigidbodyType2D::Static);
  floor->AddComponent<rt::BoxCollider2D>()->SetSize({10, 1});
  // The floor's top is at -0.5 and the plate is 0.4 high, so at -0.3 it starts exactly in contact
  // and can settle quickly.
  rt::Rigidbody2D* plate = Plate("plate", {0, -0.3f});
  engine.system<rt::PhysicsWorld>().SetLayerCollision(kPlateLayer, kBoardLayer, true);
  Run(240);
  // If the plate were still awake here, the later check that it woke would pass without proving
  // anything.
  ASSERT_TRUE(plate->IsSleeping()) << "the plate did not come to rest";

  // The block covers y from -0.25 to 0.25 and the plate reaches up to -0.1, so they overlap by
  // 0.15. The block is static, so only the plate can give way.
  rt::GameObject* block = Object("block", {0.5f, 0}, kBoardLayer);
  block->AddComponent<rt::Rigidbody2D>()->SetBodyType(rt::RigidbodyType2D::Static);
  block->AddComponent<rt::BoxCollider2D>()->SetSize({0.5f, 0.5f});
  Run(1);
  EXPECT_FALSE(plate->IsSleeping()) << "the plate slept through a shape landing on it";
  Run(30);
  // The push may shift the plate or tilt it, so the two are added and either one is enough.
  EXPECT_GT(std::abs(plate->transform().position().x) + std::abs(plate->transform().rotation()), 0.01f)
      << "the plate did not meet the new shape";
}

// ---- Colliders

TEST_F(PhysicsScene, ChildCollidersRideTheirParentBodyAndFollowItsScale) {
  rt::Rigidbody2D* plate = Plate("plate", {0, 0});
  plate->SetGravityScale(0);
  plate->transform().SetLocalScale({2, 2, 1});
  rt::GameObject* mark = engine.CreateObject("plate-hole", &plate->transform());
  mark->transform().SetLocalPosition({0.5f, 0, 0});
  mark->SetLayer(kHoleLayer);
  auto* markCollider = mark->AddComponent<rt::CircleCollider2D>();
  markCollider->SetRadius(0.1f);
  EXPECT_EQ(markCollider->attachedRigidbody(), plate);
  // With an unscaled radius the circle would end at x = 1.1 and miss this point.
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapPoint({1.15f, 0}, 1u << kHoleLayer), markCollider) << "radius 0.2 at x=1 once scaled";

  plate->SetVelocity({1, 0});
  Run(60);
  Vec2 at = mark->transform().position().xy();
  // One unit per second for 60 frames carries the mark from x = 1 to x = 2, though only the parent
  // has a body.
  EXPECT_NEAR(at.x, 2, 0.02);
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapPoint(at, 1u << kHoleLayer), markCollider);

  plate->transform().SetLocalScale({1, 1, 1});
  Vec2 shrunk = mark->transform().position().xy();
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapPoint(shrunk + Vec2{0.05f, 0}, 1u << kHoleLayer), markCollider);
  // An offset of 0.15 is inside the old radius of 0.2 but outside the new 0.1, so a shape that was
  // not rebuilt would still be hit.
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapPoint(shrunk + Vec2{0.15f, 0}, 1u << kHoleLayer), nullptr) << "shrunk with the plate";

  // Only the body component goes. The child's collider must stay in the world and still answer
  // queries.
  plate->SetEnabled(false);
  EXPECT_EQ(markCollider->attachedRigidbody(), nullptr) << "left on a static body of its own";
  EXPECT_NE(engine.system<rt::PhysicsWorld>().OverlapPoint(mark->transform().position().xy(), 1u << kHoleLayer), nullptr);
}

// Box2D writing a moving body back to its node is no change to sync: nothing follows it back.
// A change made by the game reaches the bodies and shapes under the changed node, and only those.
TEST_F(PhysicsScene, ASyncTakesOnlyWhatTheSceneChanged) {
  rt::GameObject* level = Object("level", {0, 0});
  rt::Rigidbody2D* plate = Plate("plate", {0, 0});
  plate->transform().SetParent(&level->transform());
  rt::GameObject* mark = engine.CreateObject("plate-hole", &plate->transform());
  mark->transform().SetLocalPosition({0.5f, 0, 0});
  mark->SetLayer(kHoleLayer);
  mark->AddComponent<rt::CircleCollider2D>()->SetRadius(0.1f);
  rt::GameObject* rider = engine.CreateObject("rider", &plate->transform());  // a body of its own on the plate
  rider->transform().SetLocalPosition({-0.5f, 0, 0});
  // Although its node hangs under the plate, this body is not carried by the plate's body. It must
  // be moved separately whenever the plate's node moves, and the teleport counts below include
  // that.
  rider->AddComponent<rt::Rigidbody2D>()->SetBodyType(rt::RigidbodyType2D::Static);
  rider->AddComponent<rt::CircleCollider2D>()->SetRadius(0.1f);
  rt::GameObject* elsewhere = Object("elsewhere", {9, 9});
  elsewhere->AddComponent<rt::CircleCollider2D>()->SetRadius(0.1f);
  Run(1);
  // Refers to the live counters, while the loop takes a copy before each change to compare with.
  const auto& counters = engine.system<rt::PhysicsWorld>().counters();
  struct Case {
    const char* what;
    std::function<void()> change;
    // Expected work for each case. Moving the level teleports the plate and the rider but rebuilds
    // nothing, as the mark keeps its offset on the plate. Scaling the plate teleports only the
    // rider, whose offset doubles, and rebuilds three shapes: the plate's box, the mark and the
    // rider's circle. The plate's own fall is no teleport, so a falling frame counts just the
    // rider.
    int64_t teleports, shapeBuilds;
  } cases[] = {
      {"a falling frame (the rider follows its node)", [&] { Run(1); }, 1, 0},
      {"the plate put back by the game", [&] { plate->transform().SetPosition({0, 0, 0}); }, 2, 0},
      {"the plate-hole's node", [&] { mark->transform().SetLocalPosition({0.6f, 0, 0}); }, 0, 1},
      {"the level's node", [&] { level->transform().SetLocalPosition({1, 0, 0}); }, 2, 0},
      {"the plate's scale (the rider moves with it)", [&] { plate->transform().SetLocalScale({2, 2, 1}); }, 1, 3},
      {"an unrelated node", [&] { engine.CreateObject("sprite", &plate->transform())->transform().SetLocalPosition({3, 0, 0}); }, 0, 0},
      {"a collider's own value", [&] { elsewhere->GetComponent<rt::CircleCollider2D>()->SetRadius(0.2f); }, 0, 1},
  };
  for (const Case& c : cases) {
    engine.system<rt::PhysicsWorld>().Revision();  // a sync: what the last case left is taken
    const auto before = counters;
    c.change();
    // Asking for the revision forces a sync without a step, so the counters show only what the
    // change caused.
    engine.system<rt::PhysicsWorld>().Revision();
    EXPECT_EQ(counters.teleports - before.teleports, c.teleports) << c.what;
    EXPECT_EQ(counters.shapeBuilds - before.shapeBuilds, c.shapeBuilds) << c.what;
  }
  // The moved plate-hole is where the queries find it, on the fallen plate.
  const rt::Vec2 at = mark->transform().position().xy();
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapPoint(at, 1u << kHoleLayer), mark->GetComponent<rt::CircleCollider2D>());
  EXPECT_NE(engine.system<rt::PhysicsWorld>().OverlapPoint(rider->transform().position().xy()), nullptr) << "the rider is where its node is";
  // Moved under a node that has no body, so the collider must let go of the plate at once.
  mark->transform().SetParent(&elsewhere->transform(), false);
  EXPECT_EQ(mark->GetComponent<rt::CircleCollider2D>()->attachedRigidbody(), nullptr) << "a re-parented collider leaves the plate";
}

TEST_F(PhysicsScene, CapsuleAndCompoundShapes) {
  auto* capsule = Object("capsule", {0, 0})->AddComponent<rt::CapsuleCollider2D>();
  // Width 1 and height 3 give round ends of radius 0.5 centred at y = 1 and y = -1. The point
  // (0.45, 1.4) is about 0.60 from the upper centre, hence outside.
  capsule->SetSize({1, 3});
  auto* compound = Object("compound", {10, 0})->AddComponent<rt::CompoundCollider2D>();
  compound->AddCircle({-2, 0}, 0.5f);
  // Parts are placed relative to the object at x = 10, so this box is centred at (12,0). Turned by
  // 45 degrees, it contains points whose x and y offsets add up to at most 0.707. An offset of
  // (0.45, 0.45) is therefore outside, though an unturned box would contain it.
  compound->AddBox({2, 0}, {1, 1}, 45);
  compound->AddPolygon({{0, 2}, {1, 3}, {-1, 3}});
  struct Probe {
    Vec2 at;
    rt::Collider2D* expected;
  } probes[] = {
      {{0, 1.4f}, capsule},      // inside the round top
      {{0.45f, 1.4f}, nullptr},  // outside the round top, inside its bounding box
      {{0.45f, 0}, capsule},     // along the straight side
      {{8, 0}, compound},        // circle part
      {{12.6f, 0}, compound},    // box corner turned by 45 degrees reaches 0.707
      {{12.45f, 0.45f}, nullptr},
      {{10, 2.8f}, compound},    // triangle part
      {{10, 0}, nullptr},        // between the parts
  };
  for (const Probe& p : probes)
    EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapPoint(p.at), p.expected) << "at " << p.at.x << ", " << p.at.y;
  // The circle reaches all three parts, whose nearest points are about 1.5, 1.29 and 2 away, so a
  // result per shape would list the collider three times.
  auto hits = engine.system<rt::PhysicsWorld>().OverlapCircleAll({10, 0}, 2.2f);
  EXPECT_EQ(hits, std::vector<rt::Collider2D*>{compound}) << "one result for all its parts";
}

TEST_F(PhysicsScene, DegeneratePolygonIsRejectedBeforeTheSimulationSeesIt) {
  auto* polygon = Object("plate", {0, 0})->AddComponent<rt::PolygonCollider2D>();
  // The first path is flat and the second has edges crossing at (1,1). The exception has to come
  // from the setter, before any step or query uses the points.
  EXPECT_THROW(polygon->SetPoints({{0, 0}, {1, 0}, {2, 0}}), std::invalid_argument);
  EXPECT_THROW(polygon->SetPoints({{0, 0}, {2, 2}, {2, 0}, {0, 2}}), std::invalid_argument);
  Run(1);  // an empty polygon collider is simply no shape
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapPoint({0.5f, 0.1f}), nullptr);
}

// ---- Queries

class PhysicsQueries : public PhysicsScene {
 protected:
  // Held as base pointers so they compare directly with query results; tests that change a shape
  // cast back to the type made in SetUp.
  rt::Collider2D *screw, *hole, *plate, *lock, *hidden, *off;
  // Screw, hole and plate overlap around the origin on separate layers, so the mask alone picks
  // among them. The hidden and off colliders share the screw's layer, so a query that wrongly
  // included them would show it. None of the objects has a rigid body.
  void SetUp() override {
    auto* s = Object("screw", {0, 0}, 1)->AddComponent<rt::CircleCollider2D>();
    s->SetRadius(0.3f);
    screw = s;
    auto* h = Object("hole", {0, 0}, 2)->AddComponent<rt::CircleCollider2D>();
    h->SetRadius(0.4f);
    h->SetTrigger(true);
    hole = h;
    auto* p = Object("plate", {0, 0}, 3)->AddComponent<rt::PolygonCollider2D>();
    p->SetPoints({{-1, -1}, {3, -1}, {3, 0}, {0, 0}, {0, 3}, {-1, 3}});  // an L with its notch at (1..3, 0..3)
    plate = p;
    auto* l = Object("lock", {5, 0}, 4)->AddComponent<rt::BoxCollider2D>();
    l->SetSize({1, 1});
    lock = l;
    rt::GameObject* hiddenGo = Object("hidden", {0, 0}, 1);
    hidden = hiddenGo->AddComponent<rt::CircleCollider2D>();
    // Inactive through its object, while the next one is disabled as a component. Queries must
    // skip both kinds.
    hiddenGo->SetActive(false);
    off = Object("off", {0, 0}, 1)->AddComponent<rt::CircleCollider2D>();
    off->SetEnabled(false);
  }
};

TEST_F(PhysicsQueries, PointQueriesHonourTheLayerMaskAndIncludeTriggers) {
  struct Case {
    const char* what;
    Vec2 at;
    uint32_t mask;
    // Compared as a list, so the order counts as well as the contents. The point (-0.05, 0.35) is
    // about 0.354 from the origin: outside the screw's 0.3, inside the hole's 0.4.
    std::vector<rt::Collider2D*> expected;
  } cases[] = {
      {"all layers near the centre", {-0.1f, -0.1f}, rt::kAllLayers, {screw, hole, plate}},
      {"screw layer only", {-0.1f, -0.1f}, 1u << 1, {screw}},
      {"trigger on the hole layer", {-0.05f, 0.35f}, 1u << 2, {hole}},
      {"hole and plate layers", {-0.05f, 0.35f}, (1u << 2) | (1u << 3), {hole, plate}},
      {"in the L's notch", {2, 2}, rt::kAllLayers, {}},
      {"just outside the lock (inside the padded box)", {5.55f, 0}, rt::kAllLayers, {}},
      {"on the lock's edge", {5.5f, 0}, rt::kAllLayers, {lock}},
      {"no layer", {0, 0}, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapPointAll(c.at, c.mask), c.expected) << c.what;
    // The single query must return the first entry of the full list, or null when the list is
    // empty.
    EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapPoint(c.at, c.mask), c.expected.empty() ? nullptr : c.expected.front()) << c.what;
  }
}

TEST_F(PhysicsQueries, CircleQueriesAreExactAndHonourTheLayerMask) {
  struct Case {
    const char* what;
    Vec2 at;
    float radius;
    uint32_t mask;
    // The radii sit just either side of the true distance. The lock's side is 0.5 from (4,0), so
    // 0.51 hits and 0.495 misses. From (0.45, 0) the hole's rim is 0.05 away and the screw's is
    // 0.15.
    std::vector<rt::Collider2D*> expected;
  } cases[] = {
      {"reaches the lock's side", {4, 0}, 0.51f, rt::kAllLayers, {lock}},
      {"stops short of the lock's side (polygon skin not counted)", {4, 0}, 0.495f, 1u << 4, {}},
      {"hole rim from outside", {0.45f, 0}, 0.06f, 1u << 2, {hole}},
      {"screw rim missed", {0.45f, 0}, 0.14f, 1u << 1, {}},
      {"just above the plate's lower arm", {1.03f, 0.03f}, 0.05f, 1u << 3, {plate}},
      {"inside the notch, clear of the plate", {2, 2}, 0.5f, rt::kAllLayers, {}},
      {"plate and lock layers", {4, 0}, 1.2f, (1u << 3) | (1u << 4), {plate, lock}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapCircleAll(c.at, c.radius, c.mask), c.expected) << c.what;
    EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapCircle(c.at, c.radius, c.mask), c.expected.empty() ? nullptr : c.expected.front()) << c.what;
  }
}

TEST_F(PhysicsQueries, FollowEnableMovesAndTriggerChangesAtOnce) {
  hidden->gameObject().SetActive(true);
  off->SetEnabled(true);
  // No frame has run since the two were switched on.
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapPointAll({0, 0}, 1u << 1), (std::vector<rt::Collider2D*>{screw, hidden, off}));
  screw->SetEnabled(false);
  hole->gameObject().transform().SetLocalPosition({7, 7, 0});
  hole->SetTrigger(false);
  // The hole is on a requested layer but has moved to (7,7), and the screw is off, so neither may
  // appear.
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapPointAll({0, 0}, (1u << 1) | (1u << 2)), (std::vector<rt::Collider2D*>{hidden, off}));
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapPoint({7, 7}), hole);
  engine.Destroy(&off->gameObject());
  // The destroyed object is checked after a frame, unlike the changes above.
  Run(1);
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapPointAll({0, 0}, 1u << 1), std::vector<rt::Collider2D*>{hidden});
}

// Queries in a batch answer as lone queries do, and a change after the batch is seen at once.
TEST_F(PhysicsQueries, ABatchOfQueriesAnswersAsLoneQueriesDo) {
  const Vec2 points[] = {{-0.1f, -0.1f}, {5.5f, 0}, {2, 2}, {1.03f, 0.03f}};
  std::vector<std::vector<rt::Collider2D*>> lone;
  // Collected before the batch starts, as the answers to compare with.
  for (Vec2 p : points) lone.push_back(engine.system<rt::PhysicsWorld>().OverlapCircleAll(p, 0.05f));
  {
    // The batch lasts as long as this named object. The inner block ends it before the lock is
    // moved, so the later queries run outside it.
    const rt::PhysicsWorld::QueryBatch batch(engine.system<rt::PhysicsWorld>());
    for (size_t i = 0; i < std::size(points); ++i)
      EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapCircleAll(points[i], 0.05f), lone[i]) << i;
  }
  lock->transform().SetLocalPosition({9, 0, 0});
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapPoint({9, 0}), lock);
  // This was the lock's right edge before the move and was a hit then.
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapPoint({5.5f, 0}), nullptr);
}

// Every change a query could see moves the revision; a world left alone keeps it, and reshaping
// follows each input of a shape (its own values, a parent's pose, the body's scale).
TEST_F(PhysicsQueries, RevisionMovesWithEveryChangeAQuerySees) {
  rt::GameObject* parent = Object("parent", {0, 0});
  auto* child = Object("child", {10, 0}, 5)->AddComponent<rt::BoxCollider2D>();
  child->transform().SetParent(&parent->transform(), false);
  // The cases build on each other. The child's box ends up centred at (20,5) after the parent's
  // move and scale. With size 3 and scale 2 its half width is 3, so it reaches x = 23 and covers
  // the probe at 22.9.
  struct Case {
    const char* what;
    std::function<void()> change;
    bool moves;
    Vec2 probe;       // a point the change makes a hit of
    uint32_t layers;  // of the changed collider; 0: no probe
  } cases[] = {
      {"nothing", [] {}, false, {}, 0},
      {"a frame with only static colliders", [&] { Run(1); }, false, {}, 0},
      {"a collider's radius", [&] { static_cast<rt::CircleCollider2D*>(screw)->SetRadius(0.6f); }, true, {0.55f, 0}, 1u << 1},
      {"a collider's own move", [&] { lock->transform().SetLocalPosition({20, 0, 0}); }, true, {20.4f, 0}, 1u << 4},
      {"a parent's move", [&] { parent->transform().SetLocalPosition({0, 5, 0}); }, true, {10, 5}, 1u << 5},
      {"a parent's scale", [&] { parent->transform().SetLocalScale({2, 2, 1}); }, true, {20.9f, 5}, 1u << 5},
      {"a box's size", [&] { child->SetSize({3, 1}); }, true, {22.9f, 5}, 1u << 5},
      {"a polygon's points",
       [&] { static_cast<rt::PolygonCollider2D*>(plate)->SetPoints({{-1, -1}, {4, -1}, {4, 4}}); }, true, {3.5f, 3}, 1u << 3},
      {"a layer", [&] { hole->gameObject().SetLayer(6); }, true, {0, 0}, 1u << 6},
      {"a trigger flag", [&] { hole->SetTrigger(false); }, true, {}, 0},
      {"a disabled collider", [&] { screw->SetEnabled(false); }, true, {}, 0},
  };
  uint64_t before = engine.system<rt::PhysicsWorld>().Revision();
  for (const Case& c : cases) {
    if (c.layers) {
      // The probe must miss before the change, or a hit afterwards would prove nothing.
      EXPECT_EQ(engine.system<rt::PhysicsWorld>().OverlapPoint(c.probe, c.layers), nullptr) << c.what;
    }
    // Taken after the probe query and right before the change, so nothing but the change lies
    // between the two readings.
    before = engine.system<rt::PhysicsWorld>().Revision();
    c.change();
    const uint64_t after = engine.system<rt::PhysicsWorld>().Revision();
    EXPECT_EQ(after != before, c.moves) << c.what;
    if (c.layers) {
      EXPECT_NE(engine.system<rt::PhysicsWorld>().OverlapPoint(c.probe, c.layers), nullptr) << c.what;
    }
  }
  // A falling body moves it every frame, a resting one not.
  rt::Rigidbody2D* falling = Plate("falling", {0, 30});
  before = engine.system<rt::PhysicsWorld>().Revision();
  Run(1);
  EXPECT_NE(engine.system<rt::PhysicsWorld>().Revision(), before);
  falling->SetBodyType(rt::RigidbodyType2D::Static);
  // Lets the switch to static take effect first, so the frames measured below contain no change at
  // all.
  Run(1);
  before = engine.system<rt::PhysicsWorld>().Revision();
  Run(3);
  EXPECT_EQ(engine.system<rt::PhysicsWorld>().Revision(), before);
}

// A watched circle is marked when what its queries see may have changed, and only then.
TEST_F(PhysicsScene, ARegionWatchMarksTheCirclesAMoveMayHaveChanged) {
  rt::Rigidbody2D* plate = Plate("plate", {0, 0});
  plate->SetGravityScale(0);
  rt::Rigidbody2D* far = Plate("far", {20, 0});
  far->SetGravityScale(0);
  rt::GameObject* otherLayer = Object("other-layer", {0, 5}, kBoardLayer);
  otherLayer->AddComponent<rt::CircleCollider2D>()->SetRadius(0.5f);
  // Centres at (0,0), (3,0) and (0,5). The third sits on a collider whose layer is outside the
  // watched mask.
  const std::vector<rt::PhysicsWorld::Circle> circles = {{{0, 0}, 0.3f}, {{3, 0}, 0.3f}, {{0, 5}, 0.3f}};
  rt::PhysicsWorld::RegionWatch watch;
  std::vector<bool> stale;
  auto update = [&] {
    // Cleared before each update, so a mark seen afterwards comes from that update and not from an
    // earlier one.
    stale.assign(circles.size(), false);
    watch.Update(engine.system<rt::PhysicsWorld>(), circles, 1u << kPlateLayer, stale);
  };
  update();
  EXPECT_EQ(stale, (std::vector<bool>{true, true, true})) << "everything at the first look";
  struct Case {
    const char* what;
    std::function<void()> change;
    // A move marks circles near the old place and near the new one. Going from x = 0 to x = 2, the
    // plate leaves the first circle and, now spanning 1 to 3, reaches the second. Going on to 6
    // touches only the second, which it leaves. A plate that is added, removed or put back marks
    // all three, even when it is far away.
    std::vector<bool> marked;
  } cases[] = {
      {"nothing", [] {}, {false, false, false}},
      {"the plate moving toward the second circle", [&] { plate->transform().SetPosition({2, 0, 0}); }, {true, true, false}},
      {"the plate moving on past it", [&] { plate->transform().SetPosition({6, 0, 0}); }, {false, true, false}},
      {"a far plate turning", [&] { far->transform().SetRotation(40); }, {false, false, false}},
      {"a collider off the mask moving", [&] { otherLayer->transform().SetPosition({0, 5.1f, 0}); }, {false, false, false}},
      {"a new plate", [&] { Plate("new", {-9, 0}); }, {true, true, true}},
      {"the plate taken out of the simulation", [&] { plate->SetSimulated(false); }, {true, true, true}},
      {"the plate moving while out", [&] { plate->transform().SetPosition({3, 0, 0}); }, {false, false, false}},
      {"the plate back in, over the second circle", [&] { plate->SetSimulated(true); }, {true, true, true}},
      {"the plate moving off it again", [&] { plate->transform().SetPosition({6, 0, 0}); }, {false, true, false}},
  };
  for (const Case& c : cases) {
    c.change();
    update();
    EXPECT_EQ(stale, c.marked) << c.what;
  }
  stale.assign(circles.size(), false);
  // The same watch is given a different mask. What it remembers belongs to the old one, so all
  // circles have to be looked at again.
  watch.Update(engine.system<rt::PhysicsWorld>(), circles, 1u << kBoardLayer, stale);
  EXPECT_EQ(stale, (std::vector<bool>{true, true, true})) << "another mask";
}

// ---- Determinism

uint64_t DropHingedPlates(float gravityY) {
  // Each call has an engine of its own, so one run leaves nothing behind for the next.
  rt::Engine engine;
  engine.system<rt::PhysicsWorld>().SetGravity({0, gravityY});
  engine.CreateObject("floor")->AddComponent<rt::BoxCollider2D>()->SetSize({40, 1});
  std::vector<rt::Rigidbody2D*> plates;
  for (int i = 0; i < 12; ++i) {
    rt::GameObject* holeGo = engine.CreateObject("hole");
    // Three rows of four, 3 apart across and 2 apart upward. Plate 5, for example, hangs at (-1.5,
    // 6).
    holeGo->transform().SetLocalPosition({float(i % 4) * 3 - 4.5f, 4 + float(i / 4) * 2, 0});
    auto* hole = holeGo->AddComponent<rt::Rigidbody2D>();
    hole->SetBodyType(rt::RigidbodyType2D::Static);
    rt::GameObject* go = engine.CreateObject("plate");
    go->transform().SetLocalPosition(holeGo->transform().localPosition() + rt::Vec3{0.8f, 0.1f * float(i), 0});
    // Each plate starts at a different angle and height, so the motions differ. Only for plate 0
    // does the anchor lie exactly on its hole; the others are joined with an offset.
    go->transform().SetLocalRotation(float(i) * 17);
    auto* rb = go->AddComponent<rt::Rigidbody2D>();
    auto* poly = go->AddComponent<rt::PolygonCollider2D>();
    // The raised tip makes two inward corners, so this outline is not convex and has to be split
    // into several pieces.
    poly->SetPoints({{-1, -0.3f}, {1, -0.3f}, {1, 0.3f}, {0.2f, 0.3f}, {0, 0.8f}, {-0.2f, 0.3f}, {-1, 0.3f}});
    auto* hinge = go->AddComponent<rt::HingeJoint2D>();
    hinge->SetConnectedBody(hole);
    hinge->SetAnchor({-0.8f, 0});
    plates.push_back(rb);
  }
  uint64_t hash = 1469598103934665603ull;
  // Works on the exact bits of the float, so even a difference in the last bit counts. Multiplying
  // after each XOR makes the order of the values matter too.
  auto mix = [&](float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    hash = (hash ^ bits) * 1099511628211ull;
  };
  for (int frame = 0; frame < 300; ++frame) {
    // For the first two seconds all plates swing on hinges. Then the six with even indices are
    // released, which brings contacts into the hashed motion while the other six stay hinged.
    if (frame == 120)  // half of them lose their screw and fall onto the floor and each other
      for (size_t i = 0; i < plates.size(); i += 2) engine.Destroy(plates[i]->gameObject().GetComponent<rt::HingeJoint2D>());
    engine.Frame(kFrame);
    // Hashed after each frame and in creation order, so runs that differ for a while and end alike
    // are still told apart.
    for (rt::Rigidbody2D* rb : plates) {
      rt::Vec3 p = rb->transform().position();
      mix(p.x);
      mix(p.y);
      mix(rb->transform().rotation());
    }
  }
  return hash;
}

TEST(PhysicsDeterminism, DroppedHingedPlatesRepeatBitForBit) {
  uint64_t first = DropHingedPlates(-9.81f);
  EXPECT_EQ(DropHingedPlates(-9.81f), first);
  // Guards against a hash that ignores its input, which would let the equality above pass for any
  // motion.
  EXPECT_NE(DropHingedPlates(-9.8f), first) << "the hash sees a small change";
}

}  // namespace
