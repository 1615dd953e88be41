/*
 * Hands a delayed call to the given component as one of its own routines.
 */
#include "services/timer.h"

namespace boltfall {

namespace {
rt::Routine RunAfter(float delay, Timer::Task task) {
  co_await rt::WaitSeconds(delay);
  // Calling an empty std::function would throw.
  if (task) task();
}
}  // namespace

void Timer::Schedule(rt::Component& component, float delay, Task task) {
  behaviour = &component;
  component.StartRoutine(RunAfter(delay, std::move(task)));
}

}  // namespace boltfall
