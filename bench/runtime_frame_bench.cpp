// One engine frame of a busy scene (200 objects, 60 running tweens, 40 swinging hinged plates)
// beside a bare Box2D world stepping the same 40 plates once; prints the ratio of the two.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>


#include "bench/ratio_main.h"
#include "runtime/anim/tween.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "runtime/physics/physics_colliders.h"
#include "runtime/physics/physics_hinge_joint.h"
#include "runtime/physics/physics_rigidbody.h"
#include "runtime/physics/physics_world.h"

namespace {

constexpr float kFrame = 1.f / 60;
constexpr int kObjects = 200;
constexpr int kTweens = 60;
constexpr int kPlates = 40;
constexpr float kSpacing = 3;  // metres between pendulums, so no two plates touch
constexpr float kHalfWidth = 1, kHalfHeight = 0.2f;  // plate half size, metres
constexpr int kWarmUpFrames = 30;

// Pendulum i hangs from the world at its right end, released level so it swings for good.
b2Vec2 PlateCentre(int i) { return {float(i % 8) * kSpacing, float(i / 8) * kSpacing}; }

void BM_EngineFrame(benchmark::State& state) {
  rt::Engine engine;
  for (int i = 0; i < kPlates; ++i) {
    rt::GameObject* go = engine.CreateObject("plate");
    go->transform().SetLocalPosition({PlateCentre(i).x, PlateCentre(i).y, 0});
    auto* rb = go->AddComponent<rt::Rigidbody2D>();
    rb->SetAngularDamping(0);
    go->AddComponent<rt::BoxCollider2D>()->SetSize({2 * kHalfWidth, 2 * kHalfHeight});
    go->AddComponent<rt::HingeJoint2D>()->SetAnchor({kHalfWidth, 0});
  }
  for (int i = 0; i < kTweens; ++i) {
    rt::GameObject* go = engine.CreateObject("tweened");
    engine.system<rt::TweenManager>().Scale(go->transform(), 1.2f, 0.5f + 0.01f * float(i)).SetLoops(-1, rt::LoopType::Yoyo);
  }
  for (int i = kPlates + kTweens; i < kObjects; ++i) engine.CreateObject("still");
  for (int i = 0; i < kWarmUpFrames; ++i) engine.Frame(kFrame);
  for (auto _ : state) engine.Frame(kFrame);
}
BENCHMARK(BM_EngineFrame);

void BM_BareBox2DStep(benchmark::State& state) {
  b2World world(b2Vec2(0, -9.81f));
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  for (int i = 0; i < kPlates; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = PlateCentre(i);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(kHalfWidth, kHalfHeight);
    body->CreateFixture(&box, 1);
    b2RevoluteJointDef joint;
    joint.Initialize(body, ground, body->GetWorldPoint({kHalfWidth, 0}));
    world.CreateJoint(&joint);
  }
  for (int i = 0; i < kWarmUpFrames; ++i) world.Step(kFrame, 8, 3);
  for (auto _ : state) world.Step(kFrame, 8, 3);
}
BENCHMARK(BM_BareBox2DStep);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"BM_EngineFrame", "BM_BareBox2DStep", "engine frame / bare Box2D step"}});
}
