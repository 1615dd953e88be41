// A particle effect on a scene object: Play emits a burst at the object's position, Stop ends it.
#pragma once
#include "runtime/component.h"

namespace rt {

class ParticleEffect : public Component {
 public:
  void Play();
  void Stop();
  // True while particles of the last Play are still alive.
  bool isPlaying() const;

 private:
  double playedAt_ = -1;
  bool stopped_ = true;
};

}  // namespace rt
