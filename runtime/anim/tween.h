// Handle to one running tween. Handles are weak: once the tween has finished or been killed every
// operation on it does nothing and IsActive() is false, so a field may keep a dead handle.
// Setters return the handle for chaining: system<TweenManager>().Value(0, 1, 0.5f, f).SetEase(Ease::Linear).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/anim/ease.h"

namespace rt {

class AnimationCurve;
class Object;
class Transform;

namespace detail {
struct TweenState;
}

enum class LoopType {
  Restart,  // every pass runs from start to end
  Yoyo,     // passes alternate: start to end, then end back to start
};

class Tween {
 public:
  Tween() = default;

  // Easing of every pass (default kDefaultEase).
  Tween& SetEase(Ease ease);
  // Eases by a curve: the pass maps onto the curve's keys from first to last time, and the
  // curve's value is the fraction of the way (usually 0 at the first key, 1 at the last).
  Tween& SetEase(const AnimationCurve& curve);
  // Seconds to wait before the first pass starts; start values are read when it ends.
  Tween& SetDelay(float seconds);
  // Number of passes (-1 endless; 0 and 1 both mean once). On a running tween a count at or below
  // the passes already played makes the current pass the last one.
  Tween& SetLoops(int count, LoopType type);
  Tween& SetLoops(int count);
  // Advances with real time, ignoring the engine's timeScale (pause menus, ad countdowns).
  Tween& SetUnscaledTime(bool unscaled = true);
  // Ties the tween to an object's life: once it is destroyed the tween dies quietly (no step, no
  // completion). Also the key for TweenManager::KillTarget.
  Tween& SetTarget(const Object& target);
  Tween& SetTarget(const Transform& target);
  // Name for group kills (TweenManager::Kill(id)).
  Tween& SetId(std::string id);
  // Runs after every update that moved the value, including the final one.
  Tween& OnUpdate(std::function<void()> callback);
  // Runs once, after the final update has written the end value. Not run on a plain kill.
  Tween& OnComplete(std::function<void()> callback);

  // Stops advancing (completion is delayed by the time spent paused) / resumes.
  void Pause();
  void Play();
  // Jumps to the end of the last pass (of the current pass when looping without end), writes that
  // value, runs the update and completion callbacks and ends the tween.
  void Complete();
  // Ends the tween where it stands; with complete, as Complete().
  void Kill(bool complete = false);

  // True until the tween has completed or been killed (or its target destroyed).
  bool IsActive() const;
  // Active and not paused (a tween waiting out its delay is playing).
  bool IsPlaying() const;
  // Seconds played since the delay ended, over all passes; 0 once the tween has ended.
  float Elapsed() const;

 private:
  friend class TweenManager;
  explicit Tween(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::TweenState> Live() const;
  std::weak_ptr<detail::TweenState> state_;
};

}  // namespace rt
