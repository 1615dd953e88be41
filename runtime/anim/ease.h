// Easing functions of the tween library: each maps the time fraction t in [0, 1] of one tween pass
// to the fraction of the way from start to end (0 at t = 0, 1 at t = 1; back and elastic eases
// overshoot in between).
#pragma once

namespace rt {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The ease every tween starts with.
constexpr Ease kDefaultEase = Ease::OutQuad;

// How far back eases swing past their ends (the classic 10 % overshoot).
constexpr float kBackOvershoot = 1.70158f;

// Eased fraction for time fraction t; t outside [0, 1] is clamped.
float EaseValue(Ease ease, float t);

}  // namespace rt
