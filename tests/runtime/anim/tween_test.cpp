/*
 * Tests the tween manager through whole engine frames: when a tween takes its first step, how it
 * eases, loops, pauses, completes and is killed, and what happens when its target goes away. The
 * fixture holds an engine, a list of the values that setters received and a completion counter. A
 * test starts tweens, often keeps the Tween handle, advances time with Frames and then compares
 * the recorded values. Cases that differ only in data, such as loop types, stop times and
 * transform calls, are run as parameterised suites.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/anim/animation_curve.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"

namespace {

using rt::Ease;
using rt::LoopType;

// An eighth of a second is exact in binary, so pass boundaries fall on frames.
constexpr float kStep = 0.125f;
// 1/60 is not exact in binary, so tests using it leave a margin around the end time instead of
// counting on one exact frame.
constexpr float kFrame = 1.f / 60;

// A fresh engine is built for each test, so tweens and time never carry over from one test to the
// next.
class TweenTest : public testing::Test {
 protected:
  void Frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  rt::TweenManager& tweens() { return engine.system<rt::TweenManager>(); }

  rt::Engine engine;
  std::vector<float> steps;
  int completions = 0;
};

// Starts a value tween from its first Update, as game code does.
struct StartsTweenInUpdate : rt::Component {
  // Must be set before the first frame, since the tween's setter writes through it.
  std::vector<float>* steps = nullptr;
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    engine().system<rt::TweenManager>().Value(0, 1, 1, [this](float v) { steps->push_back(v); }).SetEase(Ease::Linear);
  }
};

// The tween is created in Update and has still moved by 0.125 when the frame ends, so tweens are
// stepped after the component updates.
TEST_F(TweenTest, StartedInUpdateFirstStepsInTheSameFrame) {
  auto* c = engine.CreateObject("starter")->AddComponent<StartsTweenInUpdate>();
  c->steps = &steps;
  Frames(1);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_FLOAT_EQ(steps[0], kStep);
}

// The delayed call fires in frame 1, during the tween tick. The tween it starts must not join that
// tick: it records nothing until frame 2, and then starts with one step, 0.125, not two.
TEST_F(TweenTest, TweenStartedFromACallbackWaitsForTheNextTick) {
  tweens().DelayedCall(kStep, [&] {
    tweens().Value(0, 1, 1, [&](float v) { steps.push_back(v); }).SetEase(Ease::Linear);
  });
  Frames(1);
  EXPECT_TRUE(steps.empty());
  Frames(1);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_FLOAT_EQ(steps[0], kStep);
}

TEST_F(TweenTest, CompletesOnceAfterAFinalStepAtExactlyTheEndValue) {
  float atCompletion = -1;
  tweens().Value(0.1f, 0.7f, 0.5f, [&](float v) { steps.push_back(v); }).OnComplete([&] {
    ++completions;
    atCompletion = steps.back();
  });
  // 29 frames are about 0.483 s, just short of the 0.5 s duration. The 30 that follow go well past
  // it, so a second completion would show.
  Frames(29, kFrame);
  EXPECT_EQ(completions, 0);
  Frames(30, kFrame);
  EXPECT_EQ(completions, 1);
  // Compared exactly on purpose: the last step must deliver the given end value itself, not a
  // result of interpolation that may be off by a rounding error.
  EXPECT_EQ(atCompletion, 0.7f);
  EXPECT_EQ(steps.back(), 0.7f);
  EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCurvesEaseToo) {
  float plain = 0, curved = 0;
  tweens().Value(0, 10, 1, [&](float v) { plain = v; });
  tweens().Value(0, 10, 1, [&](float v) { curved = v; }).SetEase(rt::AnimationCurve::EaseInOut(0, 0, 1, 1));
  Frames(2);  // 0.25 s
  // At 0.25 s OutQuad gives 1 - 0.75 * 0.75 = 0.4375, so 4.375 of 10. The curve gives 3 * 0.0625 -
  // 2 * 0.015625 = 0.15625, so 1.5625.
  EXPECT_FLOAT_EQ(plain, 10 * (1 - 0.75f * 0.75f));
  EXPECT_FLOAT_EQ(curved, 1.5625f);
}

TEST_F(TweenTest, IntegerTweenRoundsIntermediateValues) {
  std::vector<int> values;
  tweens().ValueInt(0, 10, 1, [&](int v) { values.push_back(v); }).SetEase(Ease::Linear);
  Frames(10);
  // The raw values are 1.25, 2.5, 3.75, 5, 6.25, 7.5, 8.75 and 10. 2.5 becomes 3, so halves go up
  // and not to the even neighbour. Ten frames give eight values because the tween is over after
  // the eighth.
  EXPECT_EQ(values, (std::vector<int>{1, 3, 4, 5, 6, 8, 9, 10}));
}

TEST_F(TweenTest, IntegerCountdownShowsEveryNumberDownToZero) {
  std::vector<int> shown;
  tweens()
      .ValueInt(5, 0, 5, [&](int v) {
        // Keeps changes only, since at 60 frames a second the same number arrives many times in a
        // row.
        if (shown.empty() || shown.back() != v) shown.push_back(v);
      })
      .SetEase(Ease::Linear)
      .OnComplete([&] { ++completions; });
  Frames(6 * 60, kFrame);
  EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(completions, 1);
}

struct LoopCase {
  LoopType type;
  std::vector<float> expected;
};

class TweenLoops : public TweenTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, TwoPassesThenOneCompletion) {
  tweens()
      .Value(0, 1, 0.5f, [&](float v) { steps.push_back(v); })
      .SetEase(Ease::Linear)
      .SetLoops(2, GetParam().type)
      .OnComplete([&] { ++completions; });
  // Two passes of four frames take eight; the other four show that nothing is stepped or completed
  // after the end.
  Frames(12);
  EXPECT_EQ(steps, GetParam().expected);
  EXPECT_EQ(completions, 1);
}

// At 0.5 s the pass boundary belongs to the new pass: Restart reports 0 there, not 1. Yoyo reports
// 1 either way, because its second pass starts where the first ended. At the very end there is no
// next pass, so Restart does land on 1.
INSTANTIATE_TEST_SUITE_P(Tween, TweenLoops,
                         testing::Values(LoopCase{LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}},
                                         LoopCase{LoopType::Restart, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1}}));

struct StopCase {
  int framesBeforeStop;
  float restsAt;  // the end of the pass it was in
};

class TweenEndlessStop : public TweenTest, public testing::WithParamInterface<StopCase> {};

// An endless back-and-forth pulse stopped by clearing its loops and completing it.
TEST_P(TweenEndlessStop, ClearingLoopsAndCompletingEndsTheCurrentPass) {
  float value = -1;
  rt::Tween pulse =
      tweens().Value(0, 1, 0.5f, [&](float v) { value = v; }).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  pulse.OnComplete([&] { ++completions; });
  Frames(GetParam().framesBeforeStop);
  EXPECT_EQ(completions, 0);
  // Clearing the loops turns the endless tween into one that can end, and Complete then jumps to
  // the end of the current pass. The Kill after it finds a finished tween and must not add a
  // second completion.
  pulse.SetLoops(0);
  pulse.Complete();
  pulse.Kill();
  EXPECT_EQ(value, GetParam().restsAt);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(pulse.IsActive());
}

// Even passes, counted from 0, run towards 1 and odd ones back to 0. 80 frames are 10 s, exactly
// 20 passes, so the tween is at the start of pass 20 and comes to rest at 1.
INSTANTIATE_TEST_SUITE_P(Tween, TweenEndlessStop,
                         testing::Values(StopCase{5, 0},   // 0.625 s: on the way back
                                         StopCase{9, 1},   // 1.125 s: third pass, going out
                                         StopCase{80, 1}));

TEST_F(TweenTest, ShrinkingLoopsOfARunningTweenFinishesTheCurrentPass) {
  rt::Tween t = tweens()
                    .Value(0, 1, 0.5f, [&](float v) { steps.push_back(v); })
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Yoyo)
                    .OnComplete([&] { ++completions; });
  Frames(40);
  EXPECT_EQ(completions, 0);
  Frames(1);  // 5.125 s: pass 10, going out
  // Ten passes are already behind it, more than the new count allows. The tween must neither end
  // on the spot nor leave 0..1; it plays pass 10 out, which ends at 5.5 s, three frames later.
  t.SetLoops(1);
  Frames(2);
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(steps.back(), 1);
  for (float v : steps) ASSERT_TRUE(v >= 0 && v <= 1) << v;
}

TEST_F(TweenTest, KillStopsWithoutCompletionAndDeadHandlesAreHarmless) {
  rt::Tween t = tweens().Value(0, 1, 1, [&](float v) { steps.push_back(v); }).OnComplete([&] { ++completions; });
  Frames(2);
  // A plain Kill leaves the value where it was and skips OnComplete.
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  Frames(20);
  EXPECT_EQ(steps.size(), 2u);
  EXPECT_EQ(completions, 0);
  // Everything on a finished tween is a no-op.
  t.SetLoops(3).SetEase(Ease::Linear).OnComplete([&] { completions += 10; });
  t.Play();
  t.Complete();
  t.Kill(true);
  Frames(2);
  EXPECT_EQ(steps.size(), 2u);
  EXPECT_EQ(completions, 0);
  // A dead handle reports 0 rather than the time at which the tween was killed.
  EXPECT_EQ(t.Elapsed(), 0);
  EXPECT_FALSE(rt::Tween{}.IsActive());
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEnd) {
  rt::Tween t = tweens().Value(0, 4, 1, [&](float v) { steps.push_back(v); }).OnComplete([&] { ++completions; });
  Frames(1);
  t.Kill(true);
  EXPECT_EQ(steps.back(), 4);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, PauseDelaysCompletion) {
  rt::Tween t = tweens().Value(0, 1, 0.5f, [&](float v) { steps.push_back(v); }).OnComplete([&] { ++completions; });
  Frames(2);
  t.Pause();
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  // Two seconds of pause is four times the duration, so time that leaked in would complete the
  // tween. Elapsed stays at 0.25 s, and two more frames are needed after Play.
  Frames(16);
  EXPECT_EQ(steps.size(), 2u);
  EXPECT_EQ(completions, 0);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
  t.Play();
  EXPECT_TRUE(t.IsPlaying());
  Frames(1);
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(steps.back(), 1);
}

TEST_F(TweenTest, CompleteRunsOnceEvenFromInsideItsOwnCallbacks) {
  // Declared before the tween is built because the callbacks capture the handle by reference. It
  // is assigned before the first frame, so they see the real tween.
  rt::Tween t;
  t = tweens()
          .Value(0, 2, 1, [&](float v) { steps.push_back(v); })
          .OnUpdate([&] { t.Complete(); })
          .OnComplete([&] {
            ++completions;
            t.Complete();
          });
  // The first step calls Complete from OnUpdate, and OnComplete calls it again. Both calls reach a
  // tween that is already being stepped or finished, and the count must stay at 1.
  Frames(5);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(steps.back(), 2);
}

TEST_F(TweenTest, CompleteDuringTheDelayReadsTheStartAndJumpsToTheEnd) {
  rt::GameObject* go = engine.CreateObject("key");
  go->transform().SetLocalPosition({1, 1, 0});
  rt::Tween t = tweens().LocalMove(go->transform(), {5, 3, 0}, 1).SetDelay(2).OnComplete([&] { ++completions; });
  Frames(1);
  // Only 0.125 s of the 2 s delay has passed, so the move has not begun. Complete skips the rest
  // of the delay as well as the move.
  t.Complete();
  EXPECT_EQ(go->transform().localPosition(), rt::Vec3(5, 3, 0));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, PropertyStartValueIsReadWhenTheDelayEnds) {
  float prop = 0;
  tweens().To([&] { return prop; }, [&](float v) { prop = v; }, 10.f, 1).SetDelay(0.5f).SetEase(Ease::Linear);
  Frames(2);
  prop = 6;  // changed while the tween still waits
  Frames(2);
  EXPECT_FLOAT_EQ(prop, 6);  // delay just ended: the pass starts here
  Frames(4);
  // Halfway from 6 to 10 is 8. Had the start been read when the tween was made, from 0, this would
  // be 5.
  EXPECT_FLOAT_EQ(prop, 8);
  Frames(4);
  EXPECT_FLOAT_EQ(prop, 10);
}

TEST_F(TweenTest, KillAllEndsEverythingWithoutCompletion) {
  for (int i = 0; i < 3; ++i) tweens().Value(0, 1, 1, nullptr).OnComplete([&] { ++completions; });
  tweens().DelayedCall(0.1f, [&] { ++completions; });
  Frames(1, kFrame);
  // The count returned covers the three value tweens and the pending delayed call, which has not
  // fired after a single frame of 1/60 s.
  EXPECT_EQ(tweens().KillAll(), 4);
  EXPECT_EQ(tweens().ActiveCount(), 0);
  Frames(120, kFrame);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillAllFromACallbackSparesOnlyTweensStartedAfterIt) {
  std::vector<float> later;
  bool startedAfter = false;
  tweens().Value(0, 1, 1, [&](float v) {
    if (startedAfter) return;
    startedAfter = true;
    // Runs inside the tick, before the second tween has had its turn. The kill takes in the
    // running tween and the one still waiting in this tick, but not the one started on the next
    // line.
    tweens().KillAll();
    tweens().Value(0, 1, 1, [&](float v2) { later.push_back(v2); });
  });
  tweens().Value(0, 1, 1, [&](float v) { steps.push_back(v); }).OnComplete([&] { ++completions; });
  Frames(10);
  EXPECT_TRUE(steps.empty()) << "second tween was killed before its turn in the same tick";
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(later.empty());
  // The new tween first steps in frame 2 and needs eight frames, so it reaches 1 within the ten.
  EXPECT_EQ(later.back(), 1);
}

TEST_F(TweenTest, ATweenKillingItselfInItsStepStops) {
  // Captured by reference and assigned before the first frame, so the setter kills its own tween.
  rt::Tween self;
  self = tweens().Value(0, 1, 1, [&](float v) {
    steps.push_back(v);
    self.Kill();
  });
  self.OnComplete([&] { ++completions; });
  Frames(10);
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, GroupKillsByIdAndByTarget) {
  rt::GameObject* a = engine.CreateObject("a");
  rt::GameObject* b = engine.CreateObject("b");
  rt::Tween moveA = tweens().LocalMove(a->transform(), {1, 0, 0}, 1);
  rt::Tween colourA = tweens().Value(0, 1, 1, nullptr).SetTarget(*a);
  rt::Tween moveB = tweens().LocalMove(b->transform(), {1, 0, 0}, 1).SetId("fade");
  rt::Tween other = tweens().Value(0, 1, 1, nullptr).SetId("fade-other");
  // LocalMove is bound to the transform, while colourA was bound to the game object. These count
  // as different targets, which is why each call ends one tween.
  EXPECT_EQ(tweens().KillTarget(a->transform()), 1);
  EXPECT_EQ(tweens().KillTarget(*a), 1);
  // The id has to match as a whole: "fade" leaves "fade-other" running.
  EXPECT_EQ(tweens().Kill("fade"), 1);
  EXPECT_FALSE(moveA.IsActive() || colourA.IsActive() || moveB.IsActive());
  EXPECT_TRUE(other.IsActive());
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
  rt::GameObject* go = engine.CreateObject("plate");
  rt::Tween move = tweens().LocalMove(go->transform(), {0, -5, 0}, 1).OnComplete([&] { ++completions; });
  int stepsOfValue = 0;
  rt::Tween tied = tweens().Value(0, 1, 1, [&](float) { ++stepsOfValue; }).SetTarget(*go);
  Frames(2);
  engine.Destroy(go);  // end of this frame
  Frames(1);
  // Counted after the frame in which the object goes, since the tween may still step during that
  // frame.
  const int before = stepsOfValue;
  Frames(10);
  EXPECT_EQ(stepsOfValue, before);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(tied.IsActive());
  // Completing a tween whose target is gone must not run its callback.
  move.Complete();
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyImmediateInsideAStepStopsTheTweenBeforeItsNextWrite) {
  rt::GameObject* go = engine.CreateObject("arrow");
  rt::Tween t = tweens().LocalMoveY(go->transform(), -1, 1).OnUpdate([&] { engine.DestroyImmediate(go); });
  t.OnComplete([&] { ++completions; });
  // OnUpdate destroys the object in the first frame. Another step would write to a destroyed
  // transform and hand the dangling pointer to DestroyImmediate again.
  Frames(3);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeIsStopped) {
  bool scaledDone = false, unscaledDone = false, callDone = false;
  tweens().Value(0, 1, 0.5f, nullptr).OnComplete([&] { scaledDone = true; });
  tweens().Value(0, 1, 0.5f, nullptr).SetUnscaledTime().OnComplete([&] { unscaledDone = true; });
  tweens().DelayedCall(0.5f, [&] { callDone = true; }).SetUnscaledTime();
  engine.time().timeScale = 0;
  // One second of real time passes while game time stands still, enough for both unscaled tweens
  // of 0.5 s.
  Frames(8);
  EXPECT_FALSE(scaledDone);
  EXPECT_TRUE(unscaledDone);
  EXPECT_TRUE(callDone);
  engine.time().timeScale = 1;
  // Four frames are exactly 0.5 s, the whole duration of the scaled tween, which starts from where
  // it stood.
  Frames(4);
  EXPECT_TRUE(scaledDone);
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelayAndKillCancelsIt) {
  int cancelled = 0;
  tweens().DelayedCall(0.5f, [&] { ++completions; });
  rt::Tween c = tweens().DelayedCall(0.5f, [&] { ++cancelled; });
  // 0.375 s, one frame before both calls are due, so the kill comes at the last moment.
  Frames(3);
  EXPECT_EQ(completions, 0);
  c.Kill();
  Frames(1);
  EXPECT_EQ(completions, 1);
  Frames(20);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(cancelled, 0);
}

// Both members are plain function pointers, so the lambdas in the table below cannot capture
// anything; the manager and transform are passed in.
struct TransformCase {
  const char* name;
  rt::Tween (*start)(rt::TweenManager&, rt::Transform&);
  rt::Vec3 (*read)(const rt::Transform&);
  rt::Vec3 expected;
};

class TweenTransforms : public TweenTest, public testing::WithParamInterface<TransformCase> {};

// The child sits under a parent at (10, 0) turned by 90 degrees, starting at local (1, 2, 3).
TEST_P(TweenTransforms, EndsOnTheTargetAndLeavesOtherAxesAlone) {
  rt::GameObject* parent = engine.CreateObject("parent");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalRotation(90);
  rt::GameObject* child = engine.CreateObject("child", &parent->transform());
  child->transform().SetLocalPosition({1, 2, 3});
  GetParam().start(tweens(), child->transform()).OnComplete([&] { ++completions; });
  // Nine frames are 1.125 s, one frame more than the duration of 1 s.
  Frames(9);
  const rt::Vec3 got = GetParam().read(child->transform());
  EXPECT_NEAR(got.x, GetParam().expected.x, 1e-4f);
  EXPECT_NEAR(got.y, GetParam().expected.y, 1e-4f);
  EXPECT_NEAR(got.z, GetParam().expected.z, 1e-4f);
  EXPECT_EQ(completions, 1);
}

rt::Vec3 Local(const rt::Transform& t) { return t.localPosition(); }
rt::Vec3 World(const rt::Transform& t) { return t.position(); }
rt::Vec3 Scale(const rt::Transform& t) { return t.localScale(); }
// Packs the local and world angle into one vector, so a rotation case checks both at once.
rt::Vec3 Angles(const rt::Transform& t) { return {t.localRotation(), t.rotation(), 0}; }

// The quarter turn takes local (1, 2) to (-2, 1), and the parent's offset makes the starting world
// position (8, 1, 3). MoveY to -3 must therefore end at (8, -3, 3). For angles, the world value is
// the local one plus 90: -80 gives 10, and a world angle of 30 needs -60.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenTransforms,
    testing::Values(
        TransformCase{"LocalMove", [](rt::TweenManager& m, rt::Transform& t) { return m.LocalMove(t, {4, 5, 6}, 1); },
                      Local, {4, 5, 6}},
        TransformCase{"LocalMoveY", [](rt::TweenManager& m, rt::Transform& t) { return m.LocalMoveY(t, -7, 1); },
                      Local, {1, -7, 3}},
        TransformCase{"Move", [](rt::TweenManager& m, rt::Transform& t) { return m.Move(t, {0, 1, 0}, 1); }, World,
                      {0, 1, 0}},
        TransformCase{"MoveY", [](rt::TweenManager& m, rt::Transform& t) { return m.MoveY(t, -3, 1); }, World,
                      {8, -3, 3}},
        TransformCase{"MoveX", [](rt::TweenManager& m, rt::Transform& t) { return m.MoveX(t, 2, 1); }, World,
                      {2, 1, 3}},
        TransformCase{"ScaleUniform", [](rt::TweenManager& m, rt::Transform& t) { return m.Scale(t, 0.25f, 1); },
                      Scale, {0.25f, 0.25f, 0.25f}},
        TransformCase{"LocalRotate", [](rt::TweenManager& m, rt::Transform& t) { return m.LocalRotate(t, -80, 1); },
                      Angles, {-80, 10, 0}},
        TransformCase{"Rotate", [](rt::TweenManager& m, rt::Transform& t) { return m.Rotate(t, 30, 1); }, Angles,
                      {-60, 30, 0}}),
    [](const testing::TestParamInfo<TransformCase>& info) { return std::string(info.param.name); });

TEST_F(TweenTest, ColourTweenThroughGetterAndSetter) {
  rt::Color tint = rt::Color::White();
  tweens()
      .To([&] { return tint; }, [&](rt::Color c) { tint = c; }, rt::Color(0, 0.5f, 1, 0), 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo);
  Frames(2);
  EXPECT_FLOAT_EQ(tint.g, 0.75f);
  EXPECT_FLOAT_EQ(tint.a, 0.5f);
  Frames(2);
  // Frame 4 is the turning point, where the colour must equal the target exactly. Four frames
  // later the second pass has brought back the starting white.
  EXPECT_EQ(tint, rt::Color(0, 0.5f, 1, 0));
  Frames(4);
  EXPECT_EQ(tint, rt::Color::White());
}

}  // namespace
