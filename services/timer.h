// Runs a callback once after a delay, on a timed routine of the given component: when that
// component's object is deactivated or destroyed first, the callback never runs.
#pragma once
#include <functional>

#include "runtime/core/component.h"
#include "runtime/core/ref.h"

namespace boltfall {

class Timer {
 public:
  using Task = std::function<void()>;
  // The component on which the last task was scheduled.
  static inline rt::Ref<rt::Component> behaviour;
  // delay in game seconds.
  static void Schedule(rt::Component& component, float delay, Task task);
};

}  // namespace boltfall
