/*
 * Runs coroutines that pause on a wait until Tick finds it over. Start runs a routine at once up
 * to its first wait and stores it only if unfinished. The scheduler owns the coroutine frames; an
 * empty handle marks an entry as finished or stopped, and Tick erases such entries after its loop,
 * so indices hold meanwhile.
 */
#include "runtime/routine.h"

#include <algorithm>

#include "runtime/component.h"
#include "runtime/time.h"

namespace rt {

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

bool RoutineScheduler::Resume(Entry& e) {
  e.handle.resume();
  auto& p = e.handle.promise();
  if (p.error) {
    // The error lives in the coroutine frame, so it is copied out before the frame is destroyed.
    auto error = p.error;
    e.handle.destroy();
    e.handle = {};
    std::rethrow_exception(error);
  }
  if (e.handle.done()) {
    e.handle.destroy();
    e.handle = {};
    return false;
  }
  switch (p.wait.kind) {
    // Counted from the current time, not the previous deadline: waiting 2 seconds at time 10 ends
    // at 12.
    case RoutineWait::Kind::Seconds: e.deadline = time_.time + p.wait.amount; break;
    case RoutineWait::Kind::RealSeconds: e.deadline = time_.unscaledTime + p.wait.amount; break;
    default: break;
  }
  e.suspendedFrame = time_.frameCount;
  return true;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Entry e{nextId_++, &owner, owner.lifeToken(), routine.Release()};
  if (!e.handle) return {};
  if (!Resume(e)) return {e.id};
  entries_.push_back(std::move(e));
  return {entries_.back().id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& e : entries_)
    if (e.id == handle.id && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& e : entries_)
    if (e.owner == owner && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
}

void RoutineScheduler::Tick() {
  // Routines started during this tick wait for the next one.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (!e.handle) continue;
    // The life token is tested first because the owner pointer may dangle once it expires. An
    // inactive owner ends the routine for good instead of pausing it.
    if (e.ownerLife.expired() || !e.owner->gameObject().activeInHierarchy()) {
      e.handle.destroy();
      e.handle = {};
      continue;
    }
    const RoutineWait& w = e.handle.promise().wait;
    bool due = false;
    switch (w.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::Frame: due = time_.frameCount > e.suspendedFrame; break;
      case RoutineWait::Kind::Seconds: due = time_.time >= e.deadline; break;
      case RoutineWait::Kind::RealSeconds: due = time_.unscaledTime >= e.deadline; break;
      case RoutineWait::Kind::Until: due = !w.until || w.until(); break;
    }
    // Resume may start new routines and grow the vector: work on a copy of the entry.
    if (due) {
      Entry copy = e;
      // Leaves the copy as sole owner of the frame, so if Resume destroys it and throws, no second
      // destroy follows.
      e.handle = {};
      if (Resume(copy)) entries_[i] = std::move(copy);
    }
  }
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

}  // namespace rt
