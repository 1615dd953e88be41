/*
 * Exercises particle rings, where each template has its own list of instances and a play takes the
 * next one in turn. If that instance is still playing, a new one is inserted at its place, so the
 * ring grows under load. ParticlePool is reached through static calls, not through an object the
 * fixture owns; a test looks up the ring with GetPool and compares its instances before and after
 * plays. Shortcuts map a ParticleType to a template, so plays and releases can also go by type.
 */
#include "services/particle_pool.h"

#include <gtest/gtest.h>

#include "runtime/core/engine.h"
#include "runtime/core/log.h"
#include "services/pool_controler.h"

namespace boltfall {
namespace {

// Frames that let a burst end (an effect plays for well under a second).
constexpr int kFramesPastABurst = 90;

class ParticlePoolTest : public ::testing::Test {
 protected:
  rt::ParticleEffect* MakeEffect(const std::string& name) {
    return engine.CreateTemplate(name, [](rt::GameObject& g) { g.AddComponent<rt::ParticleEffect>(); })
        ->GetComponent<rt::ParticleEffect>();
  }
  // 90 frames of 1/60 second are 1.5 seconds of engine time.
  void LetBurstsEnd() {
    for (int i = 0; i < kFramesPastABurst; ++i) engine.Frame(1.f / 60);
  }
  // Searches by identity and gives -1 for an effect that is not in the ring, so a missing instance
  // cannot be mistaken for position 0.
  int IndexOf(const ParticlePool::Pool& pool, const rt::ParticleEffect* effect) {
    const auto& list = pool.Instances();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == effect) return static_cast<int>(i);
    return -1;
  }

  rt::Engine engine;
};

TEST_F(ParticlePoolTest, RingOfThreePlaysSecondThirdFirstSecond) {
  rt::ParticleEffect* hit = MakeEffect("Hit");
  ParticlePool::Init(hit, 3, &engine.CreateObject("Effects")->transform());
  ParticlePool::Pool& pool = *ParticlePool::GetPool(hit);
  // A copy of the handles, so the checks still know the first order even if the ring changes.
  const std::vector<rt::Ref<rt::ParticleEffect>> original = pool.Instances();
  for (const auto& e : original) EXPECT_FALSE(e->isPlaying());

  // The position moves on before an instance is picked, so a fresh ring of three starts at index
  // 1, then gives 2, wraps to 0 and goes round again.
  const int expected[] = {1, 2, 0, 1, 2};
  for (int want : expected) {
    rt::ParticleEffect* played = ParticlePool::Play(hit, rt::Vec3{1, 1}, 0.f);
    EXPECT_EQ(played, original[static_cast<size_t>(want)].get());
    EXPECT_TRUE(played->isPlaying());
    // Without this wait the fourth play would find index 1 still busy and insert a new instance,
    // and the count would not stay at 3.
    LetBurstsEnd();
  }
  EXPECT_EQ(pool.Count(), 3u);
}

TEST_F(ParticlePoolTest, BusyInstanceDueNextGetsANewOneInsertedInItsPlace) {
  rt::ParticleEffect* hit = MakeEffect("Hit");
  ParticlePool::Init(hit, 3, &engine.CreateObject("Effects")->transform());
  ParticlePool::Pool& pool = *ParticlePool::GetPool(hit);
  const std::vector<rt::Ref<rt::ParticleEffect>> original = pool.Instances();

  // Three plays in one frame keep all three busy; the fourth is due at the second one again.
  for (int i = 0; i < 3; ++i) ParticlePool::Play(hit, rt::Vec3{}, 0.f);
  rt::ParticleEffect* fourth = ParticlePool::Play(hit, rt::Vec3{2, 3}, 0.f);
  // The three plays used indices 1, 2 and 0, so index 1 is due again while still busy. The new
  // instance takes index 1 and pushes the old one to 2, which makes four.
  EXPECT_EQ(pool.Count(), 4u);
  for (const auto& e : original) EXPECT_NE(fourth, e.get());
  EXPECT_EQ(IndexOf(pool, fourth), 1);
  EXPECT_EQ(IndexOf(pool, original[1]), 2);  // the busy one moved one place on
  EXPECT_TRUE(fourth->isPlaying());
  EXPECT_NEAR(fourth->transform().position().x, 2, 1e-5);
  EXPECT_EQ(fourth->transform().parent()->name(), "Effects");
}

TEST_F(ParticlePoolTest, PlayOfAnUnknownTemplateMakesARingOfTenUnderTheRoot) {
  rt::ParticleEffect* spark = MakeEffect("Spark");
  ParticlePool::Play(spark, rt::Vec3{}, 0.f);
  ParticlePool::Pool* pool = ParticlePool::GetPool(spark);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Count(), static_cast<size_t>(ParticlePool::ON_DEMAND_POOL_SIZE));
  // A ring made on demand has no parent given by the caller, so its instances hang under a holder
  // named after the template, which itself hangs under the pool's root.
  rt::Transform* holder = pool->Instances()[0]->transform().parent();
  EXPECT_EQ(holder->name(), "VFX_Spark");
  EXPECT_EQ(holder->parent(), ParticlePool::Root());
  EXPECT_EQ(ParticlePool::Root()->name(), "ParticlePool");
}

TEST_F(ParticlePoolTest, ShortcutsPlayByTypeAndALaterOneReplaces) {
  // EXPECT_THROW checks just the exception type, so the inner handler tests that the message names
  // the missing type and then rethrows for the outer check.
  EXPECT_THROW(
      {
        try {
          ParticlePool::Play(ParticleType::Hit, rt::Vec3{}, 0.f);
        } catch (const std::out_of_range& e) {
          EXPECT_NE(std::string(e.what()).find("Hit"), std::string::npos);
          throw;
        }
      },
      std::out_of_range);
  rt::ParticleEffect* first = MakeEffect("HitA");
  rt::ParticleEffect* second = MakeEffect("HitB");
  ParticlePool::Shortcut(ParticleType::Hit, first);
  ParticlePool::Shortcut(ParticleType::Hit, second);
  rt::ParticleEffect* played = ParticlePool::Play(ParticleType::Hit, rt::Vec3{}, 0.f);
  EXPECT_EQ(played->name(), "HitB");
  // The replaced template is left without a ring.
  EXPECT_EQ(ParticlePool::GetPool(first), nullptr);
}

TEST_F(ParticlePoolTest, ReleaseDestroysTheRingAndForgetsIt) {
  rt::ParticleEffect* hit = MakeEffect("Hit");
  ParticlePool::Preload(hit, 2, &engine.CreateObject("Effects")->transform());
  ParticlePool::Shortcut(ParticleType::Hit, hit);
  const std::vector<rt::Ref<rt::ParticleEffect>> instances = ParticlePool::GetPool(hit)->Instances();
  // Releasing by type goes through the shortcut registered above to find the ring of this
  // template.
  ParticlePool::Release(ParticleType::Hit);
  for (const auto& e : instances) EXPECT_EQ(e, nullptr);
  EXPECT_EQ(ParticlePool::GetPool(hit), nullptr);

  // With no ring left, the template itself is kept; a scene instance is destroyed.
  rt::LogCapture log;
  ParticlePool::Release(hit);
  EXPECT_TRUE(hit->IsAlive());
  EXPECT_EQ(log.Count("Hit", rt::LogLevel::Warning), 1);
  // Unlike the template, this copy is a scene object outside any ring, so releasing it destroys it
  // at once, with no frame stepped in between.
  rt::Ref<rt::ParticleEffect> loose = engine.Instantiate(*hit);
  ParticlePool::Release(loose.get());
  EXPECT_EQ(loose, nullptr);
  // The next play builds a fresh ring.
  EXPECT_TRUE(ParticlePool::Play(hit, rt::Vec3{}, 0.f)->isPlaying());
}

TEST_F(ParticlePoolTest, InstanceDestroyedWithItsSceneIsReplaced) {
  rt::ParticleEffect* hit = MakeEffect("Hit");
  // The callback runs on each load, so Init is called twice for the same template while the ring
  // from the first load is still registered.
  engine.scenes().Register("Game", [&](rt::Engine& e) { ParticlePool::Init(hit, 2, &e.CreateObject("FX")->transform()); });
  engine.scenes().LoadScene("Game");
  engine.scenes().LoadScene("Game");  // the ring exists already: its instances are gone
  // The instance due here may be a handle to a destroyed object; the play has to put a live one in
  // its place instead of returning null.
  rt::ParticleEffect* played = ParticlePool::Play(hit, rt::Vec3{}, 0.f);
  ASSERT_NE(played, nullptr);
  EXPECT_TRUE(played->isPlaying());
}

TEST_F(ParticlePoolTest, RingNeedsAtLeastOneInstance) {
  rt::ParticleEffect* hit = MakeEffect("Hit");
  // The size is rejected before anything is registered, so the lookup below still finds no ring.
  EXPECT_THROW(ParticlePool::Init(hit, 0), std::invalid_argument);
  EXPECT_EQ(ParticlePool::GetPool(hit), nullptr);
}

TEST_F(ParticlePoolTest, ControlerPreloadsRingsAndShortcuts) {
  rt::ParticleEffect* hit = MakeEffect("Hit");
  rt::GameObject* go = engine.CreateObject("PoolControler");
  // The entry is pushed after AddComponent, so preloading has to wait until EndBuild to see it.
  engine.BeginBuild();
  auto* controler = go->AddComponent<PoolControler>();
  controler->Particle.push_back({&go->transform(), ParticleType::Hit, hit, 4});
  engine.EndBuild();
  ASSERT_NE(ParticlePool::GetPool(hit), nullptr);
  EXPECT_EQ(ParticlePool::GetPool(hit)->Count(), 4u);
  EXPECT_EQ(ParticlePool::Play(ParticleType::Hit, rt::Vec3{}, 0.f)->transform().parent(), &go->transform());
}

}  // namespace
}  // namespace boltfall
