// The engine's tweens and delayed calls. Every factory starts a tween at once; it first updates in
// the current frame's tween phase (a tween started from a tween callback first updates on the next
// tick). Durations and delays are seconds of game time unless SetUnscaledTime is asked for.
// Reached through Engine::system<TweenManager>(); a scene change kills them all (KillAll) without completion.
#pragma once
#include "runtime/core/engine_system.h"
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/anim/tween.h"
#include "runtime/core/math.h"

namespace rt {

namespace detail {
struct TweenState;
}

class TweenManager : public EngineSystem {
 public:
  void OnTick(float dt, float unscaledDt) override { Tick(dt, unscaledDt); }
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // ---- Values: onStep receives the value after every update (the last one is exactly `to`).
  Tween Value(float from, float to, float duration, std::function<void(float)> onStep);
  // Intermediate values are rounded to the nearest integer.
  Tween ValueInt(int from, int to, float duration, std::function<void(int)> onStep);

  // ---- Any property through a getter and a setter; the start value is read when the delay ends.
  // Pass the owner's life token with SetTarget so a destroyed owner stops the tween.
  Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
  Tween To(std::function<int()> get, std::function<void(int)> set, int end, float duration);
  Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
  Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);

  // ---- Transforms (the transform is the tween's target). Positions in metres, angles in degrees
  // counter-clockwise; rotations run the literal way from the start angle to `degrees`.
  Tween Move(Transform& transform, Vec3 world, float duration);
  Tween MoveX(Transform& transform, float worldX, float duration);
  Tween MoveY(Transform& transform, float worldY, float duration);
  Tween MoveZ(Transform& transform, float worldZ, float duration);
  Tween LocalMove(Transform& transform, Vec3 local, float duration);
  Tween LocalMoveX(Transform& transform, float localX, float duration);
  Tween LocalMoveY(Transform& transform, float localY, float duration);
  Tween LocalMoveZ(Transform& transform, float localZ, float duration);
  Tween Scale(Transform& transform, Vec3 localScale, float duration);
  Tween Scale(Transform& transform, float uniformScale, float duration);
  Tween Rotate(Transform& transform, float worldDegrees, float duration);
  Tween LocalRotate(Transform& transform, float localDegrees, float duration);

  // Runs fn once after `seconds` (a tween with nothing to write; Kill cancels it).
  Tween DelayedCall(float seconds, std::function<void()> fn);

  // ---- Group operations; each returns how many tweens it ended.
  int KillAll(bool complete = false);
  int Kill(std::string_view id, bool complete = false);
  int KillTarget(const Object& target, bool complete = false);
  int KillTarget(const Transform& target, bool complete = false);

  // Tweens still running or paused.
  int ActiveCount() const;

  // Advances every tween by dt game seconds, or unscaledDt real seconds for unscaled tweens.
  // Called by the engine once per frame after routines.
  void Tick(float dt, float unscaledDt);

 private:
  Tween Add(std::shared_ptr<detail::TweenState> state);
  int KillWhere(const std::function<bool(const detail::TweenState&)>& match, bool complete);
  void Sweep();

  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
  bool ticking_ = false;
};

}  // namespace rt
