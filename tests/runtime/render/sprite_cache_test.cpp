#include "runtime/render/sprite_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

rt::SpritePtr MakeSprite(const std::string& name) {
  return rt::Sprite::Create(std::make_shared<rt::Texture>(4, 4), name);
}

// A sprite that fails the test when it has to be made: the key must be found stored.
rt::SpritePtr Stored(const std::string& key) {
  return rt::CachedSprite(key, []() -> rt::SpritePtr {
    ADD_FAILURE() << "not stored";
    return MakeSprite("late");
  });
}

// Orders for keys that are missing, stored already or asked twice are made once each, kept, and
// handed out by the ordinary cache afterwards.
TEST(SpriteCache, OrdersAtOnceMakeEachMissingKeyOnceAndKeepIt) {
  const rt::SpritePtr earlier = rt::CachedSprite("test/at-once/earlier", [] { return MakeSprite("earlier"); });
  std::map<std::string, std::atomic<int>> made;
  for (const char* key : {"test/at-once/earlier", "test/at-once/a", "test/at-once/b", "test/at-once/c"}) made[key] = 0;
  std::vector<rt::SpriteOrder> orders;
  for (const char* key : {"test/at-once/earlier", "test/at-once/a", "test/at-once/b", "test/at-once/a", "test/at-once/c"})
    orders.push_back({key, [&made, key] {
                        ++made.at(key);
                        return MakeSprite(key);
                      }});
  rt::CacheSpritesAtOnce(orders);
  EXPECT_EQ(made["test/at-once/earlier"], 0) << "already stored";
  for (const char* key : {"test/at-once/a", "test/at-once/b", "test/at-once/c"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(made[key], 1);
    const rt::SpritePtr sprite = Stored(key);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, key);
  }
  EXPECT_EQ(Stored("test/at-once/earlier"), earlier);
  rt::CacheSpritesAtOnce(orders);  // all stored now: nothing is made again
  EXPECT_EQ(made["test/at-once/a"], 1);
  rt::ReleaseUnusedSprites();
}

// An order that throws fails the call, after the others ran.
TEST(SpriteCache, AnOrderThatThrowsFailsTheCall) {
  std::atomic<int> ran{0};
  std::vector<rt::SpriteOrder> orders;
  for (int i = 0; i < 6; ++i)
    orders.push_back({"test/at-once/failing" + std::to_string(i), [&ran, i]() -> rt::SpritePtr {
                        ++ran;
                        if (i == 2) throw std::runtime_error("plate 2 cannot be drawn");
                        return MakeSprite("ok");
                      }});
  EXPECT_THROW(
      try { rt::CacheSpritesAtOnce(orders); } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "plate 2 cannot be drawn");
        throw;
      },
      std::runtime_error);
  EXPECT_EQ(ran, 6);
  rt::ReleaseUnusedSprites();
}

}  // namespace

// A picture being drawn on one thread holds up no other thread's look-up or drawing, and two
// threads asking for one key at once are both handed the one sprite stored.
TEST(SpriteCache, APictureDrawnOnOneThreadHoldsUpNoOtherThread) {
  const rt::SpritePtr stored = rt::CachedSprite("test/outside-lock/stored", [] { return MakeSprite("stored"); });
  std::promise<void> drawing, finish;
  std::shared_future<void> finished = finish.get_future().share();
  std::atomic<bool> heldUp{false};  // the drawing gave up waiting for the other thread
  std::future<rt::SpritePtr> slow = std::async(std::launch::async, [&] {
    return rt::CachedSprite("test/outside-lock/slow", [&] {
      drawing.set_value();
      // Still drawing while the other thread asks.
      heldUp = finished.wait_for(std::chrono::seconds(10)) == std::future_status::timeout;
      return MakeSprite("slow, first");
    });
  });
  drawing.get_future().wait();
  EXPECT_EQ(Stored("test/outside-lock/stored"), stored) << "a stored sprite is handed out meanwhile";
  const rt::SpritePtr other = rt::CachedSprite("test/outside-lock/other", [] { return MakeSprite("other"); });
  EXPECT_EQ(Stored("test/outside-lock/other"), other) << "another one is drawn and stored meanwhile";
  const rt::SpritePtr raced = rt::CachedSprite("test/outside-lock/slow", [] { return MakeSprite("slow, second"); });
  finish.set_value();
  const rt::SpritePtr fromSlow = slow.get();
  EXPECT_FALSE(heldUp) << "the other thread waited for the drawing";
  EXPECT_EQ(fromSlow, raced) << "both threads have the sprite stored first";
  EXPECT_EQ(Stored("test/outside-lock/slow"), raced);
  EXPECT_EQ(raced->name, "slow, second");
}
