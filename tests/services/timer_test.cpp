/*
 * Drives Timer by stepping an engine in fixed 1/60 second frames and watching when scheduled
 * callbacks run. Each case gets a fresh fixture with one owner component, schedules against it,
 * then advances frames while changing the owner or the time scale.
 */
#include "services/timer.h"

#include <gtest/gtest.h>

#include "runtime/core/engine.h"

namespace boltfall {
namespace {

constexpr float kTick = 1.f / 60;

class TimerTest : public ::testing::Test {
 protected:
  // Runs frames until `seconds` of game time have passed.
  void RunFor(float seconds) {
    // Rounds to the nearest frame count, since a quotient just under a whole number would
    // otherwise lose a frame; 0.5 seconds is 30 frames. The count assumes a time scale of 1.
    for (int i = 0, n = static_cast<int>(seconds / kTick + 0.5f); i < n; ++i) engine.Frame(kTick);
  }
  rt::Engine engine;
  // Must stay declared after engine, because members are initialized in declaration order and this
  // one uses it.
  rt::Component* owner = engine.CreateObject("Owner")->AddComponent<rt::Component>();
};

TEST_F(TimerTest, TwoTasksOnOneComponentEachRunOnceAfterItsOwnDelay) {
  std::vector<std::pair<char, double>> ran;
  // The longer delay is scheduled first, so the order of the results shows that delay decides, not
  // scheduling order.
  Timer::Schedule(*owner, 0.5f, [&] { ran.emplace_back('a', engine.time().time); });
  Timer::Schedule(*owner, 0.25f, [&] { ran.emplace_back('b', engine.time().time); });
  EXPECT_EQ(Timer::behaviour.get(), owner);
  RunFor(0.2f);
  EXPECT_TRUE(ran.empty());
  RunFor(1.0f);
  ASSERT_EQ(ran.size(), 2u);
  EXPECT_EQ(ran[0].first, 'b');
  EXPECT_NEAR(ran[0].second, 0.25, kTick * 1.5);
  EXPECT_EQ(ran[1].first, 'a');
  EXPECT_NEAR(ran[1].second, 0.5, kTick * 1.5);
}

TEST_F(TimerTest, TaskOfADeactivatedOrDestroyedOwnerNeverRuns) {
  int ran = 0;
  Timer::Schedule(*owner, 0.3f, [&] { ++ran; });
  RunFor(0.1f);
  owner->gameObject().SetActive(false);
  RunFor(0.1f);
  owner->gameObject().SetActive(true);  // reactivating does not bring the task back
  RunFor(0.5f);
  EXPECT_EQ(ran, 0);

  rt::Component* other = engine.CreateObject("Other")->AddComponent<rt::Component>();
  Timer::Schedule(*other, 0.3f, [&] { ++ran; });
  engine.Destroy(&other->gameObject());
  RunFor(0.5f);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(Timer::behaviour, nullptr);
}

TEST_F(TimerTest, DelayIsGameTimeAndWaitsWhileTimeIsStopped) {
  int ran = 0;
  Timer::Schedule(*owner, 0.2f, [&] { ++ran; });
  // Frames keep running at scale 0: the 60 below advance no game time.
  engine.time().timeScale = 0;
  RunFor(1.0f);
  EXPECT_EQ(ran, 0);
  engine.time().timeScale = 1;
  RunFor(0.3f);
  EXPECT_EQ(ran, 1);
}

TEST_F(TimerTest, ZeroDelayRunsOnTheNextRoutineStep) {
  int ran = 0;
  Timer::Schedule(*owner, 0.f, [&] { ++ran; });
  engine.Frame(kTick);
  engine.Frame(kTick);
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace boltfall
