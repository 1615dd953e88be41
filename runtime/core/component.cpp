/*
 * Turns the state of a component and its object into hook calls. Refresh compares the wanted state
 * with flags for the hooks already run, so repeating it is harmless. Destroyed runs the closing
 * hooks and then expires the component.
 */
#include "runtime/core/component.h"

#include <spdlog/spdlog.h>

#include "runtime/core/engine.h"

namespace rt {

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (owner_->isAsset()) return;
  if (engine().building())
    engine().QueueRefresh(owner_);
  else
    Refresh();
}

void Component::Update() {
  updates_ = false;
  engine().updatersDirty_ = true;
}

void Component::Refresh() {
  if (!IsAlive() || !owner_->IsAlive()) return;
  bool active = owner_->activeInHierarchy();
  if (active && !awoken_) {
    awoken_ = true;
    Awake();
    // Awake may have destroyed this component or switched its object off, so both are checked
    // again.
    if (!IsAlive()) return;
    active = owner_->activeInHierarchy();
  }
  bool want = active && enabled_ && awoken_;
  if (want && !enabledNotified_) {
    // Set before the hook, so a Refresh caused by OnEnable does not call it twice.
    enabledNotified_ = true;
    if (!startQueued_ && !started_) {
      startQueued_ = true;
      engine().QueueStart(this);
    }
    OnEnable();
  } else if (!want && enabledNotified_) {
    enabledNotified_ = false;
    OnDisable();
  }
  // Disabling just the component leaves its routines running.
  if (!active) engine().routines().StopAll(this);
}

void Component::Destroyed() {
  if (!IsAlive()) return;
  if (enabledNotified_) {
    enabledNotified_ = false;
    OnDisable();
  }
  if (awoken_) OnDestroy();
  engine().routines().StopAll(this);
  // Comes last, so the hooks above still see a live component.
  Expire();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!owner_->activeInHierarchy()) {
    spdlog::warn("Routine not started: object '{}' is inactive", owner_->name);
    return {};
  }
  return engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { engine().routines().Stop(handle); }
void Component::StopAllRoutines() { engine().routines().StopAll(this); }

}  // namespace rt
