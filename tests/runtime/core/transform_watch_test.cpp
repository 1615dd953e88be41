/*
 * Checks which transform changes reach a watcher registered on one node of a small tree: root
 * holds plate and sibling, and plate holds mark. The tests watch mark, change some node, and
 * compare the counts the watcher gathered. Changes to mark or its current ancestors must be heard,
 * while changes to siblings, children or former ancestors must not. The cases of the first test
 * share one tree and run in order, so a later case builds on the parents an earlier one set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/engine.h"
#include "runtime/core/transform.h"

namespace {

// Counts what it is told.
struct Counter final : rt::TransformWatcher {
  int moves = 0, reparents = 0;
  void OnTransformChanged(bool reparented) override { ++(reparented ? reparents : moves); }
};

class TransformWatchTest : public ::testing::Test {
 protected:
  // Declared first because the initializers below create their objects through it; each parent
  // must likewise come before its children.
  rt::Engine engine;
  rt::GameObject* root = engine.CreateObject("root");
  rt::GameObject* plate = engine.CreateObject("plate", &root->transform());
  rt::GameObject* mark = engine.CreateObject("mark", &plate->transform());
  rt::GameObject* sibling = engine.CreateObject("sibling", &root->transform());
  Counter watcher;
};

TEST_F(TransformWatchTest, AWatcherHearsEveryPoseChangeAtOrAboveItsNodeAndNothingElse) {
  mark->transform().Watch(watcher);
  struct Case {
    const char* what;
    std::function<void()> change;
    int moves, reparents;
  } cases[] = {
      {"its own position", [&] { mark->transform().SetLocalPosition({1, 0, 0}); }, 1, 0},
      {"its own rotation", [&] { mark->transform().SetLocalRotation(30); }, 1, 0},
      {"its own scale", [&] { mark->transform().SetLocalScale({2, 2, 1}); }, 1, 0},
      {"its parent's world position", [&] { plate->transform().SetPosition({0, 3, 0}); }, 1, 0},
      {"its parent's world rotation", [&] { plate->transform().SetRotation(45); }, 1, 0},
      {"the root's scale", [&] { root->transform().SetLocalScale({0.5f, 0.5f, 1}); }, 1, 0},
      {"a sibling of its parent", [&] { sibling->transform().SetLocalPosition({4, 0, 0}); }, 0, 0},
      {"a new child of its node", [&] { engine.CreateObject("child", &mark->transform())->transform().SetLocalPosition({1, 1, 0}); }, 0, 0},
      {"its parent moved under the sibling, world pose kept", [&] { plate->transform().SetParent(&sibling->transform()); }, 3, 1},
      {"the sibling, now above it", [&] { sibling->transform().SetLocalPosition({5, 0, 0}); }, 1, 0},
      {"its old parent chain only", [&] { engine.CreateObject("other", &root->transform())->transform().SetLocalPosition({1, 0, 0}); }, 0, 0},
  };
  for (const Case& c : cases) {
    // Assigning over the watcher zeroes its counts but keeps the same object, so the registration
    // made before the loop still reports to it.
    watcher = Counter{};
    c.change();
    EXPECT_EQ(watcher.moves, c.moves) << c.what;
    EXPECT_EQ(watcher.reparents, c.reparents) << c.what;
  }
}

TEST_F(TransformWatchTest, AnUnwatchedOrDetachedNodeTellsNobody) {
  mark->transform().Watch(watcher);
  // Mark becomes a root here, which counts as one reparent; plate and root are then no longer its
  // ancestors.
  mark->transform().SetParent(nullptr);
  EXPECT_EQ(watcher.reparents, 1);
  watcher = Counter{};
  plate->transform().SetLocalPosition({1, 0, 0});
  root->transform().SetLocalRotation(10);
  EXPECT_EQ(watcher.moves, 0) << "its old parents are no longer above it";

  mark->transform().SetParent(&plate->transform());
  mark->transform().Unwatch(watcher);
  watcher = Counter{};
  plate->transform().SetLocalPosition({2, 0, 0});
  mark->transform().SetLocalPosition({2, 0, 0});
  EXPECT_EQ(watcher.moves + watcher.reparents, 0);

  // Two watchers on one node each hear once; unwatching one leaves the other.
  Counter other;
  mark->transform().Watch(watcher);
  mark->transform().Watch(other);
  root->transform().SetLocalPosition({3, 0, 0});
  EXPECT_EQ(watcher.moves, 1);
  EXPECT_EQ(other.moves, 1);
  mark->transform().Unwatch(other);
  root->transform().SetLocalPosition({4, 0, 0});
  // The counts were not reset since the first move, so the watcher stands at 1 + 1 = 2 while the
  // unwatched one stays at 1.
  EXPECT_EQ(watcher.moves, 2);
  EXPECT_EQ(other.moves, 1);
  mark->transform().Unwatch(watcher);
}

}  // namespace
