/*
 * Draws bursts without simulating them from frame to frame. Play picks each particle's velocity,
 * lifetime and spin once, and Draw works out its pose from the time since playedAt_, changing no
 * state. A burst stays where Play captured it, even if the object moves on.
 */
#include "runtime/render/particle_effect.h"

#include <algorithm>
#include <random>

#include "runtime/core/engine.h"
#include "runtime/render/art_image.h"

namespace rt {

namespace {

// Pixels across the default particle dot.
constexpr int kDotPixels = 32;

const SpritePtr& DefaultDot() {
  static const SpritePtr dot = [] {
    ArtImage img(kDotPixels, kDotPixels);
    Vec2 c{kDotPixels / 2.f, kDotPixels / 2.f};
    img.Fill(Shape::Circle(c, kDotPixels / 2.f - 1),
             Paint::Radial(c, kDotPixels / 2.f, Color::White(), Color::White().WithAlpha(0.f)));
    img.Fill(Shape::Circle(c, kDotPixels / 5.f), Color::White());
    return img.ToSprite("particle_dot", kDotPixels);
  }();
  return dot;
}

}  // namespace

void ParticleEffect::Play() {
  stopped_ = false;
  playedAt_ = engine().time().time;
  origin_ = transform().position().xy();
  // The first two plays of seed 1 use 7919 and 7920. The order of the draws below matters too:
  // swapping them changes the burst a seed gives.
  std::mt19937 rng(seed * 7919u + plays_++);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  particles_.clear();
  for (int i = 0; i < std::max(count, 0); ++i) {
    float angle = direction + (unit(rng) - 0.5f) * spread;
    float speed = minSpeed + (maxSpeed - minSpeed) * unit(rng);
    float life = minLifetime + (maxLifetime - minLifetime) * unit(rng);
    // The lower limit on lifetime keeps Draw from dividing by zero.
    particles_.push_back({Vec2(speed, 0).Rotated(angle), std::max(life, 1e-3f), (unit(rng) - 0.5f) * 720.f});
  }
}

void ParticleEffect::Stop() {
  stopped_ = true;
  particles_.clear();
}

bool ParticleEffect::isPlaying() const {
  return !stopped_ && engine().time().time - playedAt_ < std::max(minLifetime, maxLifetime);
}

void ParticleEffect::Draw(RenderContext& context) {
  if (!isPlaying()) return;
  const SpritePtr& shown = sprite ? sprite : DefaultDot();
  float t = float(engine().time().time - playedAt_);
  // Texture y runs downward, so the bottom edge is at rect.h and the top at 0.
  Vec2 bl = shown->Uv(0, shown->rect.h), tr = shown->Uv(shown->rect.w, 0);
  for (const Particle& p : particles_) {
    if (t >= p.lifetime) continue;
    float k = t / p.lifetime;
    // With gravity 6, a particle has fallen 0.75 units below its straight path after half a
    // second.
    Vec2 pos = origin_ + p.velocity * t + Vec2(0, -0.5f * gravity * t * t);
    float size = startSize + (endSize - startSize) * k;
    Color c = Color::Lerp(startColor, endColor, k);
    if (material) c = {c.r * material->tint.r, c.g * material->tint.g, c.b * material->tint.b, c.a * material->tint.a};
    Affine2 m = context.worldToScreen * Affine2::Trs(pos, p.spin * t, {size, size});
    context.out.WrappedQuad(shown->texture, m, {-0.5f, -0.5f, 1, 1}, bl, tr, c);
  }
}

}  // namespace rt
