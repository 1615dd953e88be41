/*
 * Checks the pure functions under the tweens, with no engine involved. EaseValue is compared with
 * a table of worked results, then run over a list of eases for the rules they share: 0 at the
 * start, 1 at the end, time clamped outside. AnimationCurve is checked for its interpolation
 * between two keys, its choice of segment and its values beyond the keys.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/anim/animation_curve.h"
#include "runtime/anim/ease.h"

namespace {

using rt::Ease;

struct EaseCase {
  Ease ease;
  float t;
  float expected;  // from the standard easing equations, worked by hand
};

class EaseTable : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, MatchesTheStandardEquation) {
  const EaseCase& c = GetParam();
  EXPECT_NEAR(rt::EaseValue(c.ease, c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

INSTANTIATE_TEST_SUITE_P(
    Tween, EaseTable,
    testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.3f, 0.09f},
                    EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                    EaseCase{Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
                    EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
                    EaseCase{Ease::InOutCubic, 0.75f, 0.9375f}, EaseCase{Ease::InSine, 0.5f, 0.2928932f},
                    EaseCase{Ease::OutSine, 0.5f, 0.7071068f}, EaseCase{Ease::InOutSine, 0.25f, 0.1464466f},
                    EaseCase{Ease::InBack, 0.5f, -0.0876975f}, EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
                    EaseCase{Ease::InOutBack, 0.25f, -0.0996818f}, EaseCase{Ease::InOutBack, 0.75f, 1.0996818f},
                    EaseCase{Ease::InElastic, 0.5f, -0.015625f}, EaseCase{Ease::OutElastic, 0.5f, 1.015625f},
                    EaseCase{Ease::InOutElastic, 0.25f, 0.0119694f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                    EaseCase{Ease::OutBounce, 0.9f, 0.988125f}, EaseCase{Ease::InBounce, 0.5f, 0.234375f},
                    EaseCase{Ease::InOutBounce, 0.25f, 0.1171875f}));

// Kept by hand: an ease missing from this list is not covered by the shared checks below.
constexpr Ease kAllEases[] = {Ease::Linear,     Ease::InQuad,     Ease::OutQuad,      Ease::InOutQuad, Ease::InCubic,
                              Ease::OutCubic,   Ease::InOutCubic, Ease::InSine,       Ease::OutSine,   Ease::InOutSine,
                              Ease::InBack,     Ease::OutBack,    Ease::InOutBack,    Ease::InElastic, Ease::OutElastic,
                              Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,    Ease::InOutBounce};

TEST(TweenEase, EveryEaseStartsAtZeroEndsAtOneAndClampsTime) {
  for (Ease e : kAllEases) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_NEAR(rt::EaseValue(e, 0), 0, 1e-6f);
    EXPECT_NEAR(rt::EaseValue(e, 1), 1, 1e-6f);
    // Only time is clamped. The values themselves may leave 0..1, as the back and elastic rows of
    // the table show.
    EXPECT_EQ(rt::EaseValue(e, -0.5f), rt::EaseValue(e, 0));
    EXPECT_EQ(rt::EaseValue(e, 2), rt::EaseValue(e, 1));
  }
}

TEST(TweenEase, OutBackOvershootsByAboutTenPercent) {
  float peak = 0;
  // Scans the curve in steps of 0.001 because the peak lies inside the range, not at either end.
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, rt::EaseValue(Ease::OutBack, i / 1000.f));
  EXPECT_NEAR(peak, 1.1f, 0.001f);
}

TEST(TweenCurve, HermiteBetweenKeys) {
  // Flat tangents: the smoothstep 3s^2 - 2s^3.
  rt::AnimationCurve smooth = rt::AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);
  EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);
  // Matching slopes reproduce the straight line.
  rt::AnimationCurve line = rt::AnimationCurve::Linear(0, 2, 2, 6);
  // The keys are (0, 2) and (2, 6), a slope of 2 per second. The span is two seconds long, so the
  // tangents must be scaled by it; with unscaled ones the value at 0.5 would be 2.8125 instead of
  // 3.
  EXPECT_NEAR(line.Evaluate(0.5f), 3, 1e-5f);
  EXPECT_NEAR(line.Evaluate(1.5f), 5, 1e-5f);
}

TEST(TweenCurve, PicksTheSegmentAndClampsOutsideTheKeys) {
  // Given out of order; kept sorted.
  rt::AnimationCurve hill{{2, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 0, 0}};
  ASSERT_EQ(hill.keys().size(), 3u);
  EXPECT_EQ(hill.keys().front().time, 0);
  EXPECT_EQ(hill.Evaluate(1), 1);
  EXPECT_NEAR(hill.Evaluate(1.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(hill.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_EQ(hill.Evaluate(-3), 0);
  EXPECT_EQ(hill.Evaluate(9), 0);
  // With no keys the curve gives 0; with a single key it gives that key's value at whatever time
  // is asked.
  EXPECT_EQ(rt::AnimationCurve{}.Evaluate(0.5f), 0);
  EXPECT_EQ((rt::AnimationCurve{{0.4f, 7, 0, 0}}).Evaluate(0.9f), 7);
}

}  // namespace
