/*
 * Offers a Tick that takes two time steps and changes nothing.
 */
#pragma once
namespace rt {
class TweenManager {
 public:
  void Tick(float dt, float unscaledDt) {}
};
}  // namespace rt
