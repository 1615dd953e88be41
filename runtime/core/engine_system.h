// A facility of the engine that lives in a concept above core (tweens, physics, drawing lists, UI
// events). Engine::system<T>() makes each on first use; the engine calls its hooks at their place
// in the frame.
#pragma once

namespace rt {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After the Start of new components, before Update.
  virtual void OnPointer() {}
  // After routines, with scaled and real frame seconds.
  virtual void OnTick(float dt, float unscaledDt) {}
  // Once per fixed physics step.
  virtual void OnFixedStep(float step) {}
};

}  // namespace rt
