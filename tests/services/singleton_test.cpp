/*
 * Exercises two ways to reach a lone component: Singleton, which searches the scene and creates a
 * named object when it finds none, and SceneSingleton, whose static reference is set by components
 * that are added to a scene. The first group asks through Ins() and compares what comes back with
 * what the scene holds. The second adds competing instances, destroys them or loads scenes, then
 * reads the static reference. Every case builds its own rt::Engine before it touches either class.
 */
#include "services/scene_singleton.h"
#include "services/singleton.h"

#include <gtest/gtest.h>

#include "runtime/core/engine.h"

namespace boltfall_probe {
// Sits in a named namespace because the expected object name contains the qualified type name.
struct Vibrator : rt::Component {};
}  // namespace boltfall_probe

namespace boltfall {
namespace {

struct Manager : SceneSingleton<Manager> {};
struct FirstKept : SceneSingleton<FirstKept, OnSecond::KeepFirst> {};

// Looks at root objects only, so an object parented under another is not counted.
int CountNamed(rt::Engine& engine, const std::string& name) {
  int n = 0;
  for (rt::GameObject* go : engine.RootObjects()) n += go->name == name;
  return n;
}

TEST(Singleton, CreatesOneNamedObjectAndReturnsItAfterwards) {
  rt::Engine engine;
  using boltfall_probe::Vibrator;
  Vibrator* first = Singleton<Vibrator>::Ins();
  Vibrator* second = Singleton<Vibrator>::Ins();
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->gameObject().name, "boltfall_probe::Vibrator (Singleton)");
  EXPECT_EQ(CountNamed(engine, "boltfall_probe::Vibrator (Singleton)"), 1);
}

TEST(Singleton, FindsOneInTheSceneAndLooksAgainAfterItIsDestroyed) {
  rt::Engine engine;
  using boltfall_probe::Vibrator;
  Vibrator* placed = engine.CreateObject("Vibration")->AddComponent<Vibrator>();
  EXPECT_EQ(Singleton<Vibrator>::Ins(), placed);
  // Zero shows that Ins() returned the placed component without creating an object beside it.
  EXPECT_EQ(CountNamed(engine, "boltfall_probe::Vibrator (Singleton)"), 0);

  // From here placed dangles, so the checks below look at the new component and never compare it
  // with the old pointer.
  engine.DestroyImmediate(&placed->gameObject());
  Vibrator* made = Singleton<Vibrator>::Ins();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsAlive());
  EXPECT_EQ(made->gameObject().name, "boltfall_probe::Vibrator (Singleton)");
}

TEST(SceneSingleton, SecondInstanceReplacesTheReferenceAndLeavesTheFirstAlive) {
  rt::Engine engine;
  Manager* first = engine.CreateObject("A")->AddComponent<Manager>();
  EXPECT_EQ(Manager::instance.get(), first);
  Manager* second = engine.CreateObject("B")->AddComponent<Manager>();
  EXPECT_EQ(Manager::instance.get(), second);
  EXPECT_TRUE(first->IsAlive());
  EXPECT_TRUE(Manager::Exists());
  // The first Manager is still alive, yet the reference does not fall back to it: Exists() turns
  // false and Ins() throws instead of creating one.
  engine.DestroyImmediate(&second->gameObject());
  EXPECT_FALSE(Manager::Exists());
  EXPECT_THROW(Manager::Ins(), std::logic_error);
}

TEST(SceneSingleton, KeepFirstDestroysTheSecondObjectAndTheFirstLivesThroughLoads) {
  rt::Engine engine;
  engine.scenes().Register("Game", [](rt::Engine&) {});
  FirstKept* first = engine.CreateObject("A")->AddComponent<FirstKept>();
  // A Ref compares equal to null once its object is destroyed, where a raw pointer would dangle.
  rt::Ref<rt::GameObject> second = engine.CreateObject("B");
  second->AddComponent<FirstKept>();
  engine.Frame(1.f / 60);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(FirstKept::instance.get(), first);
  engine.scenes().LoadSceneAsync("Game");
  engine.Frame(1.f / 60);
  EXPECT_EQ(FirstKept::instance.get(), first);
  EXPECT_TRUE(first->IsAlive());
}

struct KeepCase {
  bool isDontDestroy;
  bool survivesLoad;
};

TEST(SceneSingleton, DontDestroySurvivesSceneLoadsOthersAreReplaced) {
  for (KeepCase c : {KeepCase{true, true}, KeepCase{false, false}}) {
    rt::Engine engine;
    int loads = 0;
    engine.scenes().Register("Game", [&](rt::Engine& e) {
      ++loads;
      // The second load adds nothing, so whatever Exists() reports afterwards can only be the
      // manager made by the first load.
      if (loads > 1) return;  // only the first load creates the manager
      rt::GameObject* go = e.CreateObject("Manager");
      go->AddComponent<Manager>()->isDontDestroy = c.isDontDestroy;  // set before Awake: loads build
    });
    engine.scenes().LoadScene("Game");
    rt::Ref<Manager> made = Manager::instance;
    ASSERT_NE(made, nullptr);
    engine.scenes().LoadSceneAsync("Game");
    engine.Frame(1.f / 60);
    EXPECT_EQ(made != nullptr, c.survivesLoad) << "isDontDestroy " << c.isDontDestroy;
    EXPECT_EQ(Manager::Exists(), c.survivesLoad);
  }
}

}  // namespace
}  // namespace boltfall
