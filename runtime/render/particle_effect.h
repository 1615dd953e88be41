// A particle effect on a scene object: Play emits a burst of procedural particles at the
// object's current world position, Stop ends it. Particles fly out in a cone, fall with gravity
// and change size and colour over their life; the motion is closed-form in game time, so a burst
// looks the same however frames fall.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/render/renderer.h"
#include "runtime/render/sprite.h"

namespace rt {

class ParticleEffect : public Renderer {
 public:
  int count = 16;                        // particles per burst
  float minSpeed = 1.5f, maxSpeed = 4;   // world units per second
  float minLifetime = 0.4f, maxLifetime = 0.8f;  // seconds
  float gravity = 6;                     // world units per second squared, downward
  float direction = 90;                  // degrees counter-clockwise from +x, centre of the cone
  float spread = 360;                    // degrees, full width of the cone
  float startSize = 0.25f, endSize = 0.05f;  // world units
  Color startColor = Color::White();
  Color endColor = Color::White().WithAlpha(0);
  SpritePtr sprite;   // null: a soft round dot
  uint32_t seed = 1;  // each Play draws the next burst of this seed's sequence

  void Play();
  void Stop();
  // True while particles of the last Play are still alive.
  bool isPlaying() const;

  void Draw(RenderContext& context) override;

 private:
  struct Particle {
    Vec2 velocity;
    float lifetime;
    float spin;
  };
  std::vector<Particle> particles_;
  Vec2 origin_;
  double playedAt_ = -1;
  bool stopped_ = true;
  uint32_t plays_ = 0;
};

}  // namespace rt
