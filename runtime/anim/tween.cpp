/*
 * Runs a tween's clock and gives callers handles to it. Advance turns elapsed time into a pass
 * number and a fraction, ApplyAt eases that fraction and passes it to apply, and Finish lands on
 * the end and fires onComplete. Tween holds a weak pointer to the state, and its methods do
 * nothing once the state is gone or killed. Callbacks may kill the tween, so killed is tested
 * again after they run.
 */
#include "runtime/anim/tween.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "runtime/anim/tween_state.h"
#include "runtime/core/object.h"
#include "runtime/core/transform.h"

namespace rt {
namespace detail {

// Endless tweens stop counting passes here rather than overflow.
constexpr double kMaxPass = INT_MAX / 2;

// Called once the delay is over or on an early Complete, so the start value is captured then and
// not when the tween is made.
void TweenState::Start() {
  started = true;
  if (captureStart) captureStart();
}

int TweenState::LastPass() const {
  if (loops < 0) return INT_MAX;
  // Passes count from 0, so 3 loops end at pass 2, and 0 loops play once like 1. Taking the larger
  // of this and pass keeps a tween from stepping back when its loop count is lowered midway.
  return std::max(std::max(loops, 1) - 1, pass);
}

float TweenState::Eased(float timeFraction) const {
  if (curve) {
    const auto& keys = curve->keys();
    if (keys.empty()) return 0;
    // Stretches the fraction over the curve's own time range: with keys from 2 to 4, 0.5 is
    // evaluated at 3. The result isn't forced to 0 or 1 at the ends, unlike the built-in eases
    // below.
    return curve->Evaluate(keys.front().time + (keys.back().time - keys.front().time) * timeFraction);
  }
  if (timeFraction <= 0) return 0;
  if (timeFraction >= 1) return 1;
  return EaseValue(ease, timeFraction);
}

void TweenState::ApplyAt(int atPass, float passFraction) {
  // Loop types other than Restart play odd passes backwards, so 0.25 becomes 0.75 there. A tween
  // of two such passes therefore ends back at its start.
  const bool forward = loopType == LoopType::Restart || atPass % 2 == 0;
  if (apply) apply(Eased(forward ? passFraction : 1 - passFraction));
}

void TweenState::Finish() {
  // Makes Complete return at once if apply or onUpdate calls it from in here, which would
  // otherwise recurse.
  finishing = true;
  ApplyAt(pass, 1);
  if (killed) return;
  if (onUpdate) onUpdate();
  if (killed) return;
  // Set before the callback, so handles already report the tween inactive while onComplete runs.
  killed = true;
  // Moved out first: the callback may replace it through a handle while it runs.
  if (auto done = std::move(onComplete)) done();
}

void TweenState::Advance(float dt) {
  if (killed) return;
  // Comes before the pause test, so a paused tween also ends when its target goes. onComplete
  // isn't called.
  if (TargetGone()) {
    killed = true;
    return;
  }
  if (paused) return;
  // Counts the delay as well, so time beyond the delay within a frame goes into the first pass. A
  // negative step is ignored.
  elapsed += std::max(dt, 0.f);
  if (elapsed < delay) return;
  if (!started) Start();
  if (killed) return;
  const double played = elapsed - delay;
  const int last = LastPass();
  const int reached =
      duration > 0 ? static_cast<int>(std::min(std::floor(played / duration), kMaxPass)) : INT_MAX;
  // With duration 2 and 3 loops, 5 seconds played gives pass 2 at fraction 0.5, while 6 gives 3,
  // past the last pass, and finishes. A finite tween without duration finishes on its first step
  // after the delay.
  if (reached > last) {
    pass = last;
    Finish();
    return;
  }
  pass = reached;
  ApplyAt(pass, static_cast<float>((played - pass * static_cast<double>(duration)) / duration));
  if (!killed && onUpdate) onUpdate();
}

void TweenState::Complete() {
  if (killed || finishing) return;
  if (TargetGone()) {
    killed = true;
    return;
  }
  // Completing during the delay still has to capture the start value before the end is applied.
  if (!started) Start();
  if (killed) return;
  // Endless tweens end with the pass they are in.
  if (loops >= 0) pass = LastPass();
  Finish();
}

}  // namespace detail

// The returned pointer also keeps the state alive while the caller uses it, even if a callback
// makes its owner let go.
std::shared_ptr<detail::TweenState> Tween::Live() const {
  auto s = state_.lock();
  return s && !s->killed ? s : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto s = Live()) {
    s->ease = ease;
    // Eased prefers a curve, so one set earlier would hide the new ease.
    s->curve.reset();
  }
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  // Stores a copy, so the caller's curve may change or go away.
  if (auto s = Live()) s->curve = std::make_shared<const AnimationCurve>(curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto s = Live()) s->delay = std::max(seconds, 0.f);
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto s = Live()) {
    s->loops = count < 0 ? -1 : count;
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::SetLoops(int count) {
  if (auto s = Live()) return SetLoops(count, s->loopType);
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (auto s = Live()) s->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetTarget(const Object& target) {
  if (auto s = Live()) {
    s->hasTarget = true;
    s->targetLife = target.lifeToken();
    s->targetKey = &target;
  }
  return *this;
}

Tween& Tween::SetTarget(const Transform& target) {
  if (auto s = Live()) {
    s->hasTarget = true;
    s->targetLife = target.lifeToken();
    s->targetKey = &target;
  }
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (auto s = Live()) s->id = std::move(id);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto s = Live()) s->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto s = Live()) s->onComplete = std::move(callback);
  return *this;
}

void Tween::Pause() {
  if (auto s = Live()) s->paused = true;
}

void Tween::Play() {
  if (auto s = Live()) s->paused = false;
}

void Tween::Complete() {
  if (auto s = Live()) s->Complete();
}

void Tween::Kill(bool complete) {
  auto s = Live();
  if (!s) return;
  if (complete) s->Complete();
  // Without complete, the tween stops where it stands, with no last apply and no onComplete.
  s->killed = true;
}

bool Tween::IsActive() const {
  auto s = Live();
  return s && !s->TargetGone();
}

bool Tween::IsPlaying() const { return IsActive() && !state_.lock()->paused; }

float Tween::Elapsed() const {
  auto s = Live();
  // Stays 0 during the delay, then counts across all passes rather than within the current one.
  return s ? static_cast<float>(std::max(s->elapsed - s->delay, 0.0)) : 0.f;
}

}  // namespace rt
