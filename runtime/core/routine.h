// Timed routines: C++20 coroutines stepped once per frame by the Engine. A routine is owned by a
// component and stops when that component's object is deactivated or destroyed.
//
//   rt::Routine Blink() { co_await rt::WaitSeconds(0.5f); ...; co_await rt::NextFrame(); }
//   StartRoutine(Blink());
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rt {

struct Time;
class Component;

struct RoutineWait {
  enum class Kind { None, Frame, Seconds, RealSeconds, Until } kind = Kind::None;
  double amount = 0;  // seconds to wait (Seconds / RealSeconds), converted to a deadline once suspended
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resume on the next frame.
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::Frame, 0, {}}}; }
// Resume after this many seconds of game time (stops while timeScale is 0).
inline detail::WaitAwaiter WaitSeconds(float seconds) { return {{RoutineWait::Kind::Seconds, seconds, {}}}; }
// Resume after this many real seconds, whatever the time scale.
inline detail::WaitAwaiter WaitSecondsRealtime(float seconds) {
  return {{RoutineWait::Kind::RealSeconds, seconds, {}}};
}
// Resume on the first frame on which the condition holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {{RoutineWait::Kind::Until, 0, std::move(condition)}};
}

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait; keeps it when it has not finished.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  // Resumes every routine whose wait is over, in start order. Called once per frame.
  void Tick();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    uint64_t id;
    const Component* owner;
    std::weak_ptr<const void> ownerLife;
    Routine::Handle handle;
    double deadline = 0;
    int suspendedFrame = 0;
  };
  // Resumes once; returns false when the routine finished (and has been freed).
  bool Resume(Entry& e);
  const Time& time_;
  uint64_t nextId_ = 1;
  std::vector<Entry> entries_;
};

}  // namespace rt
