#include "runtime/core/routine.h"

#include <algorithm>

#include "runtime/core/component.h"
#include "runtime/core/time.h"

namespace rt {

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

bool RoutineScheduler::Resume(Entry& e) {
  e.handle.resume();
  auto& p = e.handle.promise();
  if (p.error) {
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
    if (!entries_[i].handle) continue;
    if (entries_[i].ownerLife.expired() || !entries_[i].owner->gameObject().activeInHierarchy()) {
      entries_[i].handle.destroy();
      entries_[i].handle = {};
      continue;
    }
    const RoutineWait& w = entries_[i].handle.promise().wait;
    bool due = false;
    switch (w.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::Frame: due = time_.frameCount > entries_[i].suspendedFrame; break;
      case RoutineWait::Kind::Seconds: due = time_.time >= entries_[i].deadline; break;
      case RoutineWait::Kind::RealSeconds: due = time_.unscaledTime >= entries_[i].deadline; break;
      case RoutineWait::Kind::Until: {
        // The condition is game code: it may stop this routine (freeing the frame that holds the
        // condition) or start others (moving the entries), so call a copy and look again after.
        std::function<bool()> condition = w.until;
        due = !condition || condition();
        if (!entries_[i].handle) continue;
        break;
      }
    }
    // Resume may start new routines and grow the vector: work on a copy of the entry.
    if (due) {
      Entry copy = entries_[i];
      entries_[i].handle = {};
      if (Resume(copy)) entries_[i] = std::move(copy);
    }
  }
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

}  // namespace rt
