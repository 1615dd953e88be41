/*
 * Keeps a burst's life as a start time and a flag, so nothing has to run when its 0.6 seconds
 * elapse.
 */
#include "runtime/particle_effect.h"

#include "runtime/engine.h"

namespace rt {

namespace {
constexpr double kLifetime = 0.6;  // seconds a burst stays visible
}

void ParticleEffect::Play() {
  stopped_ = false;
  playedAt_ = engine().time().time;
}

void ParticleEffect::Stop() { stopped_ = true; }

bool ParticleEffect::isPlaying() const { return !stopped_ && engine().time().time - playedAt_ < kLifetime; }

}  // namespace rt
