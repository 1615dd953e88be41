/*
 * Checks a pool that hands out instances of one template, keeps returned ones inactive in a queue
 * and lists those in use. Before each fixture test the engine, template and parent are made, then
 * OnInit prepares three idle coins. The tests move coins between queue and active list, also when
 * other code deactivates or destroys them.
 */
#include "services/mini_pool.h"

#include <gtest/gtest.h>

#include "runtime/core/engine.h"

namespace boltfall {
namespace {

struct Coin : rt::Component {};

class MiniPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefab = engine.CreateTemplate("Coin", [](rt::GameObject& g) { g.AddComponent<Coin>(); })->GetComponent<Coin>();
    parent = &engine.CreateObject("Coins")->transform();
    pool.OnInit(prefab, 3, parent);
  }
  // Declared before the pool, so members are destroyed in an order that lets the engine outlive
  // it.
  rt::Engine engine;
  Coin* prefab = nullptr;
  rt::Transform* parent = nullptr;
  MiniPool<Coin> pool;
};

TEST_F(MiniPoolTest, OnInitMakesIdleInstancesUnderTheParent) {
  EXPECT_EQ(pool.IdleCount(), 3u);
  ASSERT_EQ(parent->childCount(), 3u);
  for (rt::Transform* child : parent->children()) EXPECT_FALSE(child->gameObject().activeSelf());
  EXPECT_TRUE(pool.Actives().empty());
}

TEST_F(MiniPoolTest, SpawnReusesFirstInFirstOutThenCreates) {
  Coin* a = pool.Spawn();
  Coin* b = pool.Spawn(rt::Vec3{4, 5}, 0.f);
  Coin* c = pool.Spawn();
  Coin* d = pool.Spawn();  // queue empty: a new one
  EXPECT_EQ(parent->childCount(), 4u);
  EXPECT_NEAR(b->transform().position().y, 5, 1e-5);
  // Returned as c then a, the reverse of their spawn order, so the next spawns show that the queue
  // follows return order.
  pool.Despawn(c);
  pool.Despawn(a);
  EXPECT_EQ(pool.Spawn(), c);
  EXPECT_EQ(pool.Spawn(), a);
  EXPECT_EQ(pool.Actives().size(), 4u);
  EXPECT_TRUE(d->gameObject().activeSelf());
}

TEST_F(MiniPoolTest, DespawnOnlyTakesActiveInstances) {
  Coin* a = pool.Spawn();
  pool.Despawn(a);
  // The coin is already idle; queuing it again would give a count of 4 and hand it out twice.
  pool.Despawn(a);
  EXPECT_EQ(pool.IdleCount(), 3u);
}

TEST_F(MiniPoolTest, CollectEndsWithInstancesDeactivatedOrDestroyedElsewhere) {
  Coin* a = pool.Spawn();
  Coin* b = pool.Spawn();
  Coin* c = pool.Spawn();
  b->gameObject().SetActive(false);  // deactivated by other code, no despawn
  engine.DestroyImmediate(&c->gameObject());
  pool.Collect();
  EXPECT_TRUE(pool.Actives().empty());
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_EQ(pool.IdleCount(), 2u);  // a and b; c is gone
  EXPECT_NE(pool.Spawn(), nullptr);
}

TEST_F(MiniPoolTest, ReleaseDestroysEveryInstance) {
  // Four spawns against three prepared coins force one extra. With the first one returned below,
  // Release meets both idle and active coins, and the Ref handles then compare equal to null.
  std::vector<rt::Ref<Coin>> all = {pool.Spawn(), pool.Spawn(), pool.Spawn(), pool.Spawn()};
  pool.Despawn(all[0]);
  pool.Release();
  for (const auto& coin : all) EXPECT_EQ(coin, nullptr);
  EXPECT_EQ(parent->childCount(), 0u);
  EXPECT_NE(pool.Spawn(), nullptr);  // the template is still there
}

TEST(MiniPoolNoInit, SpawnWithoutTemplateIsAClearError) {
  rt::Engine engine;
  MiniPool<Coin> pool;
  EXPECT_THROW(pool.Spawn(), std::logic_error);
}

}  // namespace
}  // namespace boltfall
