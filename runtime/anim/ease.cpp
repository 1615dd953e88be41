/*
 * Computes the easing formulas behind the tweens. EaseValue clamps the time fraction and picks a
 * formula by enumerator; the three bounce eases are all built from OutBounce by mirroring and
 * halving.
 */
#include "runtime/anim/ease.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/math.h"

namespace rt {
namespace {

// In-out-back scales the overshoot so that each half swings as far as a plain back ease.
constexpr float kInOutBackOvershoot = kBackOvershoot * 1.525f;
// Elastic periods: a third of the pass for in/out, 1/4.5 for in-out.
constexpr float kElasticPeriod = 2 * kPi / 3;
constexpr float kInOutElasticPeriod = 2 * kPi / 4.5f;

// Four parabolas with the same curvature, joined where they reach 1. As n is 2.75 squared, the
// first arc reaches 1 at t = 1 / 2.75. The others are centred on their own low points, 0.75,
// 0.9375 and 0.984375; t = 0.5 falls in the second and gives about 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  t = std::clamp(t, 0.f, 1.f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InBack: {
      constexpr float c = kBackOvershoot;
      // The subtracted square wins early on, so the value dips to about -0.1 near t = 0.42 before
      // rising to 1.
      return (c + 1) * t * t * t - c * t * t;
    }
    case Ease::OutBack: {
      constexpr float c = kBackOvershoot;
      const float u = t - 1;
      return 1 + (c + 1) * u * u * u + c * u * u;
    }
    case Ease::InOutBack: {
      constexpr float c = kInOutBackOvershoot;
      // Each half rescales t, to u in 0..1 here and to -1..0 below. Both formulas give 0.5 at the
      // middle, so the halves join without a jump.
      if (t < 0.5f) {
        const float u = 2 * t;
        return u * u * ((c + 1) * u - c) / 2;
      }
      const float u = 2 * t - 2;
      return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    case Ease::InElastic:
      // The formula doesn't quite reach 0 at the start: at t = 0 it gives about -0.0005. Returning
      // t makes both ends exact; the other elastic eases do likewise.
      if (t == 0 || t == 1) return t;
      return -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElasticPeriod);
    case Ease::OutElastic:
      if (t == 0 || t == 1) return t;
      return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * kElasticPeriod) + 1;
    case Ease::InOutElastic:
      if (t == 0 || t == 1) return t;
      if (t < 0.5f) return -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kInOutElasticPeriod)) / 2;
      return std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kInOutElasticPeriod) / 2 + 1;
    // OutBounce turned round in both time and value, so the small bounces come first.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half runs a whole bounce at double speed and half height: t = 0.25 gives (1 -
    // OutBounce(0.5)) / 2, about 0.117.
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only for a value that is no enumerator, which then eases linearly.
  return t;
}

}  // namespace rt
