#include <gtest/gtest.h>

#include <memory>

#include "runtime/core/engine.h"

namespace {

// A component whose wait condition is arbitrary game code.
class Waiter : public rt::Component {
 public:
  std::function<bool()> condition;
  int resumed = 0;
  rt::Routine Wait() {
    co_await rt::WaitUntil(condition);
    ++resumed;
  }
};

struct RoutineFixture : ::testing::Test {
  rt::Engine engine;
  Waiter* waiter = engine.CreateObject("waiter")->AddComponent<Waiter>();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
  }
};

TEST_F(RoutineFixture, ConditionThatStopsItsOwnRoutineEndsIt) {
  auto token = std::make_shared<int>(7);  // the capture whose copy must outlive the stop
  waiter->condition = [this, token] {
    waiter->StopAllRoutines();
    return *token == 7;
  };
  waiter->StartRoutine(waiter->Wait());
  Frames(3);
  EXPECT_EQ(waiter->resumed, 0);
  EXPECT_EQ(engine.routines().size(), 0u);
}

TEST_F(RoutineFixture, ConditionThatStartsRoutinesStillResumesItsOwn) {
  int started = 0;
  waiter->condition = [this, &started] {
    // Each start grows the scheduler's list while it is being walked.
    for (int i = 0; i < 16; ++i, ++started) waiter->StartRoutine([]() -> rt::Routine { co_await rt::NextFrame(); }());
    return true;
  };
  waiter->StartRoutine(waiter->Wait());
  Frames(1);
  EXPECT_EQ(waiter->resumed, 1);
  EXPECT_EQ(started, 16);
}

}  // namespace
