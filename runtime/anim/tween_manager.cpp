/*
 * Builds tweens out of closures and moves them forward once per tick. A factory fills a TweenState
 * with an apply function, plus a captureStart where the start value has to be read later; Add
 * stores it in tweens_ and hands back a weak handle. Tick passes time to the stored states, and
 * the group kills go through KillWhere. Ending a tween here sets its killed flag, and Sweep erases
 * flagged states afterwards. While ticking_ is set Sweep does nothing, because Tick walks the list
 * by index.
 */
#include "runtime/anim/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "runtime/anim/tween_state.h"
#include "runtime/core/object.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"

namespace rt {
namespace {

// Exact at both ends, so a finished tween rests on its end value (and a yoyo on its start).
float Blend(float a, float b, float e) { return e == 1 ? b : e == 0 ? a : a + (b - a) * e; }
// The difference is taken in double because it may not fit an int: from -2000000000 to 2000000000
// it is 4000000000. lround rounds halves away from zero, so 0 to 5 at e = 0.5 gives 2.5 and then
// 3.
int Blend(int a, int b, float e) {
  return e == 1 ? b : e == 0 ? a : static_cast<int>(std::lround(a + (static_cast<double>(b) - a) * e));
}
Vec3 Blend(Vec3 a, Vec3 b, float e) { return {Blend(a.x, b.x, e), Blend(a.y, b.y, e), Blend(a.z, b.z, e)}; }
Color Blend(Color a, Color b, float e) {
  return {Blend(a.r, b.r, e), Blend(a.g, b.g, e), Blend(a.b, b.b, e), Blend(a.a, b.a, e)};
}

// A negative duration becomes 0, so no state starts with a pass of negative length.
std::shared_ptr<detail::TweenState> NewState(float duration) {
  auto s = std::make_shared<detail::TweenState>();
  s->duration = std::max(duration, 0.f);
  return s;
}

template <class T>
std::shared_ptr<detail::TweenState> ValueState(T from, T to, float duration, std::function<void(T)> onStep) {
  // Both ends are known now, so captureStart stays empty and a delay does not change the start
  // value.
  auto s = NewState(duration);
  s->apply = [from, to, onStep = std::move(onStep)](float e) {
    // An empty onStep is allowed: the tween then just takes its time and can still run its other
    // callbacks.
    if (onStep) onStep(Blend(from, to, e));
  };
  return s;
}

template <class T>
std::shared_ptr<detail::TweenState> PropertyState(std::function<T()> get, std::function<void(T)> set, T end,
                                                  float duration) {
  auto s = NewState(duration);
  // The start value lives on the heap because two separate closures need it: captureStart writes
  // it and apply reads it. Capturing a plain T would give each closure its own copy, and apply
  // would never see the value that was read.
  auto from = std::make_shared<T>();
  s->captureStart = [from, get = std::move(get)] { *from = get(); };
  s->apply = [from, end, set = std::move(set)](float e) { set(Blend(*from, end, e)); };
  return s;
}

// A property of a transform: the tween targets the transform, so the handle never outlives it.
template <class T, class Get, class Set>
Tween TransformTween(TweenManager& m, Transform& transform, T end, float duration, Get get, Set set) {
  // Both closures hold a Ref and test it on use, so a transform that is gone is neither read nor
  // written: the getter falls back to T{} and the setter does nothing.
  Ref<Transform> ref(&transform);
  // The std::function types are spelled out to select the To overload for T. A bare lambda
  // returning float would also convert to the int version and leave the call ambiguous.
  return m
      .To(std::function<T()>([ref, get] {
            Transform* x = ref.get();
            return x ? get(*x) : T{};
          }),
          std::function<void(T)>([ref, set](T v) {
            if (Transform* x = ref.get()) set(*x, v);
          }),
          end, duration)
      .SetTarget(transform);
}

}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

Tween TweenManager::Add(std::shared_ptr<detail::TweenState> state) {
  // Taken before the move below empties state. The list then holds the owning reference, so
  // erasing the entry is what lets the handles expire.
  std::weak_ptr<detail::TweenState> weak = state;
  tweens_.push_back(std::move(state));
  return Tween(std::move(weak));
}

Tween TweenManager::Value(float from, float to, float duration, std::function<void(float)> onStep) {
  return Add(ValueState(from, to, duration, std::move(onStep)));
}

Tween TweenManager::ValueInt(int from, int to, float duration, std::function<void(int)> onStep) {
  return Add(ValueState(from, to, duration, std::move(onStep)));
}

Tween TweenManager::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  return Add(PropertyState(std::move(get), std::move(set), end, duration));
}
Tween TweenManager::To(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
  return Add(PropertyState(std::move(get), std::move(set), end, duration));
}
Tween TweenManager::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
  return Add(PropertyState(std::move(get), std::move(set), end, duration));
}
Tween TweenManager::To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
  return Add(PropertyState(std::move(get), std::move(set), end, duration));
}

Tween TweenManager::Move(Transform& t, Vec3 world, float duration) {
  return TransformTween(*this, t, world, duration, [](Transform& x) { return x.position(); },
                        [](Transform& x, Vec3 v) { x.SetPosition(v); });
}
// The setter reads the current position at each step and replaces x alone, so MoveX and MoveY can
// run on one transform together without undoing each other. Move writes all three coordinates and
// would overwrite them.
Tween TweenManager::MoveX(Transform& t, float worldX, float duration) {
  return TransformTween(*this, t, worldX, duration, [](Transform& x) { return x.position().x; },
                        [](Transform& x, float v) { Vec3 p = x.position(); p.x = v; x.SetPosition(p); });
}
Tween TweenManager::MoveY(Transform& t, float worldY, float duration) {
  return TransformTween(*this, t, worldY, duration, [](Transform& x) { return x.position().y; },
                        [](Transform& x, float v) { Vec3 p = x.position(); p.y = v; x.SetPosition(p); });
}
Tween TweenManager::MoveZ(Transform& t, float worldZ, float duration) {
  return TransformTween(*this, t, worldZ, duration, [](Transform& x) { return x.position().z; },
                        [](Transform& x, float v) { Vec3 p = x.position(); p.z = v; x.SetPosition(p); });
}
Tween TweenManager::LocalMove(Transform& t, Vec3 local, float duration) {
  return TransformTween(*this, t, local, duration, [](Transform& x) { return x.localPosition(); },
                        [](Transform& x, Vec3 v) { x.SetLocalPosition(v); });
}
// As with MoveX, the other two coordinates are read afresh at each step, here in local space, so
// tweens on separate axes combine.
Tween TweenManager::LocalMoveX(Transform& t, float localX, float duration) {
  return TransformTween(*this, t, localX, duration, [](Transform& x) { return x.localPosition().x; },
                        [](Transform& x, float v) { x.SetLocalPosition({v, x.localPosition().y, x.localPosition().z}); });
}
Tween TweenManager::LocalMoveY(Transform& t, float localY, float duration) {
  return TransformTween(*this, t, localY, duration, [](Transform& x) { return x.localPosition().y; },
                        [](Transform& x, float v) { x.SetLocalPosition({x.localPosition().x, v, x.localPosition().z}); });
}
Tween TweenManager::LocalMoveZ(Transform& t, float localZ, float duration) {
  return TransformTween(*this, t, localZ, duration, [](Transform& x) { return x.localPosition().z; },
                        [](Transform& x, float v) { x.SetLocalPosition({x.localPosition().x, x.localPosition().y, v}); });
}
Tween TweenManager::Scale(Transform& t, Vec3 localScale, float duration) {
  return TransformTween(*this, t, localScale, duration, [](Transform& x) { return x.localScale(); },
                        [](Transform& x, Vec3 v) { x.SetLocalScale(v); });
}
Tween TweenManager::Scale(Transform& t, float uniformScale, float duration) {
  return Scale(t, Vec3(uniformScale, uniformScale, uniformScale), duration);
}
// The angle is blended as a plain number with no wrapping: from 350 to 10 the halfway value is
// 180, a turn back through 340 degrees rather than 20 forward.
Tween TweenManager::Rotate(Transform& t, float worldDegrees, float duration) {
  return TransformTween(*this, t, worldDegrees, duration, [](Transform& x) { return x.rotation(); },
                        [](Transform& x, float v) { x.SetRotation(v); });
}
Tween TweenManager::LocalRotate(Transform& t, float localDegrees, float duration) {
  return TransformTween(*this, t, localDegrees, duration, [](Transform& x) { return x.localRotation(); },
                        [](Transform& x, float v) { x.SetLocalRotation(v); });
}

// The wait is stored as the duration, not as the delay, so a later SetDelay adds to it instead of
// replacing it. There is no apply or captureStart; fn is simply the completion callback, which is
// why a kill without completion drops it.
Tween TweenManager::DelayedCall(float seconds, std::function<void()> fn) {
  auto s = NewState(seconds);
  s->ease = Ease::Linear;
  s->onComplete = std::move(fn);
  return Add(std::move(s));
}

int TweenManager::KillWhere(const std::function<bool(const detail::TweenState&)>& match, bool complete) {
  // A snapshot: completions may start tweens, which this kill leaves running.
  const std::vector<std::shared_ptr<detail::TweenState>> snapshot = tweens_;
  int ended = 0;
  for (const auto& s : snapshot) {
    // Skips tweens that an earlier completion in this same walk has already ended, so they are not
    // counted twice.
    if (s->killed || !match(*s)) continue;
    if (complete) s->Complete();
    s->killed = true;
    ++ended;
  }
  // Has no effect when the kill comes from a callback inside Tick; the flagged entries then go in
  // the sweep that ends the tick.
  Sweep();
  return ended;
}

int TweenManager::KillAll(bool complete) {
  return KillWhere([](const detail::TweenState&) { return true; }, complete);
}
int TweenManager::Kill(std::string_view id, bool complete) {
  // Tweens without a name are left out explicitly, so killing by an empty id ends nothing instead
  // of every unnamed tween.
  return KillWhere([id](const detail::TweenState& s) { return !s.id.empty() && s.id == id; }, complete);
}
int TweenManager::KillTarget(const Object& target, bool complete) {
  // The key is compared as an address and not dereferenced. A tween without a target has a null
  // key, which the address of a real object cannot equal.
  return KillWhere([key = static_cast<const void*>(&target)](const detail::TweenState& s) { return s.targetKey == key; },
                   complete);
}
int TweenManager::KillTarget(const Transform& target, bool complete) {
  return KillWhere([key = static_cast<const void*>(&target)](const detail::TweenState& s) { return s.targetKey == key; },
                   complete);
}

int TweenManager::ActiveCount() const {
  // TargetGone is asked as well because it is worked out on the spot: a tween whose target has
  // just been destroyed stops counting even if killed is still false.
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return !s->killed && !s->TargetGone(); }));
}

void TweenManager::Sweep() {
  // Inside a tick the loop still walks the list; it sweeps once it is done.
  if (ticking_) return;
  std::erase_if(tweens_, [](const auto& s) { return s->killed; });
}

void TweenManager::Tick(float dt, float unscaledDt) {
  // From here on kills only set flags, which keeps the indexes below steady.
  ticking_ = true;
  // Tweens started by callbacks during this tick join the list behind `count` and wait.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // Nothing is erased while ticking, so the state outlives its callbacks even if they grow the list.
    detail::TweenState* s = tweens_[i].get();
    // A tween killed by an earlier callback in this tick still gets this call, as it stays listed
    // until the sweep.
    s->Advance(s->unscaled ? unscaledDt : dt);
  }
  // Must be cleared before Sweep, which returns at once while it is set.
  ticking_ = false;
  Sweep();
}

}  // namespace rt
