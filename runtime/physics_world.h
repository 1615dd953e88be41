#pragma once
namespace rt {
class PhysicsWorld {
 public:
  void Step(float dt) {}
};
}  // namespace rt
