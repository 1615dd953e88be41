// Inside of a tween, shared by the manager that advances it and the handles that steer it.
// Only the tween library includes this header.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/anim/animation_curve.h"
#include "runtime/anim/ease.h"
#include "runtime/anim/tween.h"

namespace rt::detail {

struct TweenState {
  float duration = 0;  // seconds of one pass
  float delay = 0;     // seconds before the first pass
  Ease ease = kDefaultEase;
  std::shared_ptr<const AnimationCurve> curve;  // replaces ease when set
  int loops = 1;  // passes; -1 endless
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool paused = false;
  bool killed = false;
  bool started = false;
  bool finishing = false;  // inside Finish: a Complete from its callbacks does nothing
  double elapsed = 0;  // seconds advanced, delay included
  int pass = 0;        // pass reached at the last update

  std::function<void()> captureStart;  // reads start values when the delay ends
  std::function<void(float)> apply;    // writes the value for an eased fraction (exact at 0 and 1)
  std::function<void()> onUpdate;
  std::function<void()> onComplete;

  bool hasTarget = false;
  std::weak_ptr<const void> targetLife;
  const void* targetKey = nullptr;
  std::string id;

  bool TargetGone() const { return hasTarget && targetLife.expired(); }
  // One update of dt seconds (scaled or real, as the tween asks).
  void Advance(float dt);
  // Jump to the end and run completion.
  void Complete();

 private:
  void Start();
  int LastPass() const;
  float Eased(float timeFraction) const;
  void ApplyAt(int atPass, float passFraction);
  void Finish();
};

}  // namespace rt::detail
