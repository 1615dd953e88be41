// The physics layers of the board and the world settings that make plates hang, swing and fall.
// Plates touch nothing but triggers: they pass through each other, the board and the screws.
#pragma once
#include <cstdint>

namespace rt {
class PhysicsWorld;
}

namespace boltfall {

constexpr int kIronLayer = 8;        // plate outlines (tag "Iron")
constexpr int kIronHoleLayer = 9;    // one small collider at every plate hole
constexpr int kScrewLayer = 10;      // screw tap areas
constexpr int kHoleLayer = 11;       // hole tap areas (CollideRange)
constexpr int kLockLayer = 12;       // locks over holes
constexpr int kSquareLayer = 13;     // the board panel
constexpr int kTriggerLayer = 14;    // counting trigger, keys, rescue keys
constexpr int kHoleBodyLayer = 15;   // the hole's own body and collider (hinge anchor)

constexpr uint32_t LayerBit(int layer) { return 1u << layer; }

// Metres per second squared, downward: a free plate leaves a portrait screen in under a second.
constexpr float kBoardGravity = 35.f;
// Per second: a plate left on one screw swings past its rest once and settles in about a second.
constexpr float kHangingAngularDamping = 4.f;
constexpr float kHangingLinearDamping = 8.f;
// Per second: a free plate falls almost undamped and turns a little.
constexpr float kFallingAngularDamping = 0.5f;
constexpr float kFallingLinearDamping = 0.05f;
// Metres either side of straight above the screw within which a hanging plate counts as balanced,
// and the degrees per second it is given so it topples.
constexpr float kBalanceBand = 0.05f;
constexpr float kToppleNudge = 30.f;

// Gravity and the layer matrix of the board: plates see triggers only, triggers see plates only,
// every other board layer collides with nothing (queries still find them).
void ApplyBoardPhysics(rt::PhysicsWorld& physics);

}  // namespace boltfall
