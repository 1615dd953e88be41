/*
 * Plays particle bursts in an engine stepped by hand at a fixed 1/60 second, so that elapsed time
 * is known from the number of frames. Each test sets up an effect, calls Play, runs frames, and
 * then judges the burst by isPlaying and by the vertices BuildDrawList produces for it.
 */
#include "runtime/render/particle_effect.h"

#include <gtest/gtest.h>

#include "runtime/core/engine.h"
#include "runtime/ui/draw_list_builder.h"

namespace {

constexpr float kDt = 1.f / 60;

// The engine must be declared before the effect, whose initialiser creates an object in it. Equal
// shortest and longest lifetimes make the particles end together, at 0.5 seconds.
struct Burst {
  rt::Engine engine;
  rt::ParticleEffect* effect = engine.CreateObject("sparks")->AddComponent<rt::ParticleEffect>();
  Burst() {
    effect->count = 12;
    effect->minLifetime = effect->maxLifetime = 0.5f;
    effect->transform().SetLocalPosition({1, 2, 0});
    engine.Frame(kDt);
  }
  rt::DrawList Draw() {
    rt::DrawList list;
    rt::BuildDrawList(engine, list);
    return list;
  }
};

TEST(ParticleBurst, PlaysForItsLifetimeThenStops) {
  Burst b;
  EXPECT_FALSE(b.effect->isPlaying());
  EXPECT_TRUE(b.Draw().vertices.empty());
  b.effect->Play();
  EXPECT_TRUE(b.effect->isPlaying());
  b.engine.Frame(kDt);
  EXPECT_EQ(b.Draw().vertices.size(), 12u * 4);
  // With the frame above this makes 31 frames, about 0.517 seconds. Stopping at 30 would land
  // right on the lifetime of 0.5, where rounding could decide the result.
  for (int i = 0; i < 30; ++i) b.engine.Frame(kDt);
  EXPECT_FALSE(b.effect->isPlaying());
  EXPECT_TRUE(b.Draw().vertices.empty());
}

TEST(ParticleBurst, StopEndsAtOnce) {
  Burst b;
  b.effect->Play();
  b.engine.Frame(kDt);
  b.effect->Stop();
  EXPECT_FALSE(b.effect->isPlaying());
  EXPECT_TRUE(b.Draw().vertices.empty());
}

TEST(ParticleBurst, StartsAtTheObjectAndFallsWithGravity) {
  Burst b;
  b.effect->minSpeed = b.effect->maxSpeed = 0;  // gravity alone
  b.effect->Play();
  b.effect->transform().SetLocalPosition({5, 5, 0});  // moving the object later does not move the burst
  for (int i = 0; i < 15; ++i) b.engine.Frame(kDt);
  rt::DrawList list = b.Draw();
  ASSERT_FALSE(list.vertices.empty());
  // Corners 0 and 2 are opposite, so their mean is the quad's centre. Without any starting speed
  // the first particle stands for the rest.
  rt::Vec2 c = (list.vertices[0].position + list.vertices[2].position) / 2;
  // 15 frames are 0.25 seconds, and the fall is half of gravity times that time squared, measured
  // from the position at Play, {1, 2}.
  rt::Vec2 expected = b.engine.camera().WorldToScreenPoint({1, 2 - 0.5f * b.effect->gravity * 0.25f * 0.25f, 0});
  EXPECT_NEAR(c.x, expected.x, 0.5);
  EXPECT_NEAR(c.y, expected.y, 0.5);
}

// Neither effect is given a seed, so both run on the default one. The positions are compared
// exactly, which needs the same settings and the same frames on both sides.
TEST(ParticleBurst, SameSeedSameBurst) {
  Burst a, b;
  a.effect->Play();
  b.effect->Play();
  a.engine.Frame(kDt);
  b.engine.Frame(kDt);
  rt::DrawList la = a.Draw(), lb = b.Draw();
  ASSERT_EQ(la.vertices.size(), lb.vertices.size());
  for (size_t i = 0; i < la.vertices.size(); ++i) EXPECT_EQ(la.vertices[i].position, lb.vertices[i].position);
}

}  // namespace
