/*
 * Tests SimplePool, a set of static pools keyed by PoolType that hand out units and reuse returned
 * ones in the order they came back. A typical test makes a template, calls Preload with a parent
 * for the idle units, then spawns and despawns while watching the idle count. Pools preloaded with
 * the tracking flag also remember their active units, which is what collecting and listing rely
 * on. Other tests cover templates found in the "Pool" resource folder, units lost with their
 * scene, and PoolControler, which preloads from a list.
 */
#include "services/simple_pool.h"

#include <gtest/gtest.h>

#include "runtime/core/engine.h"
#include "runtime/core/log.h"
#include "services/pool_controler.h"

namespace boltfall {
namespace {

// Two separate kinds of unit, so that a typed spawn can be asked for the wrong one.
struct Screw : GameUnit {};
struct Lock : GameUnit {};

// Every test runs on a fresh engine: the pools' process-wide tables then only hold handles of
// the previous engine, which must read as gone.
class SimplePoolTest : public ::testing::Test {
 protected:
  // T chooses the component that is added, and the lookup by GameUnit finds it through its base.
  // The type is stamped on the template itself, because the pools read it from the unit to decide
  // which pool it belongs to.
  template <class T = GameUnit>
  GameUnit* MakeTemplate(const std::string& name, PoolType type, const std::string& folder = "") {
    rt::GameObject* go = engine.CreateTemplate(
        name, [type](rt::GameObject& g) { g.AddComponent<T>()->poolType = type; }, folder);
    return go->GetComponent<GameUnit>();
  }
  rt::Transform* NewNode(const std::string& name) { return &engine.CreateObject(name)->transform(); }

  rt::Engine engine;
};

TEST_F(SimplePoolTest, SpawnByTypeNeverPreloadedMakesATrackingPoolUnderARoot) {
  MakeTemplate<Screw>("Screw", PoolType::Screw, "Pool");
  // Nothing was preloaded, so the template has to be found by its type in the "Pool" folder.
  Screw* screw = SimplePool::Spawn<Screw>(PoolType::Screw);
  ASSERT_NE(screw, nullptr);
  EXPECT_TRUE(screw->gameObject().activeSelf());

  // The pool makes a holder named after the type and puts it under the common root, so units of
  // one type stay together in the scene.
  rt::Transform* holder = screw->transform().parent();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->name(), "Screw");
  ASSERT_NE(holder->parent(), nullptr);
  EXPECT_EQ(holder->parent(), SimplePool::Root());
  EXPECT_EQ(SimplePool::Root()->name(), "Pool");

  SimplePool::Pool& pool = SimplePool::GetPool(screw);
  EXPECT_TRUE(pool.IsCollect());
  EXPECT_EQ(pool.IdleCount(), 0u);  // the one preloaded instance is the unit returned
  EXPECT_EQ(SimplePool::GetAllUnitIsActive(PoolType::Screw), std::vector<GameUnit*>{screw});
}

// Two preloads in a row on the same pool, with the idle count expected afterwards: the larger of
// the two numbers.
struct PreloadCase {
  int idleBefore;
  int quantity;
  size_t idleAfter;
};

TEST_F(SimplePoolTest, PreloadLeavesTheLargerOfIdleAndQuantity) {
  // Preload tops up and does not add: {2, 5, 5} creates three more units, {5, 2, 5} creates none,
  // and {3, 0, 3} shows that a smaller number takes none away.
  const PreloadCase cases[] = {{0, 3, 3}, {2, 5, 5}, {5, 2, 5}, {4, 4, 4}, {3, 0, 3}};
  for (const PreloadCase& c : cases) {
    // It is destroyed at the end of each pass, so the static pool of the previous case holds only
    // dead handles and the next case starts from zero.
    rt::Engine fresh;  // a pool per case
    GameUnit* prefab = fresh.CreateTemplate("Lock", [](rt::GameObject& g) {
      g.AddComponent<GameUnit>()->poolType = PoolType::Lock;
    })->GetComponent<GameUnit>();
    rt::Transform* root = &fresh.CreateObject("Locks")->transform();
    SimplePool::Preload(prefab, c.idleBefore, root);
    SimplePool::Preload(prefab, c.quantity, root);
    EXPECT_EQ(SimplePool::GetPool(prefab).IdleCount(), c.idleAfter)
        << c.idleBefore << " idle, preload " << c.quantity;
    // The child count matches the idle count, so no surplus unit was created under the root.
    EXPECT_EQ(root->childCount(), c.idleAfter);
  }
}

TEST_F(SimplePoolTest, IdleUnitsAreReusedFirstInFirstOut) {
  GameUnit* prefab = MakeTemplate("Screw", PoolType::Screw);
  SimplePool::Preload(prefab, 3, NewNode("Screws"), true);
  GameUnit* a = SimplePool::Spawn(prefab);
  GameUnit* b = SimplePool::Spawn(prefab);
  GameUnit* c = SimplePool::Spawn(prefab);
  // Returned in an order that differs from the spawn order. Reuse by last in, first out or by
  // creation order would fail the checks below.
  SimplePool::Despawn(b);
  SimplePool::Despawn(a);
  SimplePool::Despawn(c);
  EXPECT_EQ(SimplePool::Spawn(prefab), b);
  EXPECT_EQ(SimplePool::Spawn(prefab), a);
  EXPECT_EQ(SimplePool::Spawn(prefab), c);
  // Still the three preloaded units, so none of the later spawns created another.
  EXPECT_EQ(SimplePool::GetPool(prefab).Count(), 3u);
}

TEST_F(SimplePoolTest, DespawningTwiceQueuesTheUnitOnce) {
  GameUnit* prefab = MakeTemplate("Screw", PoolType::Screw);
  SimplePool::Preload(prefab, 1, NewNode("Screws"), true);
  GameUnit* unit = SimplePool::Spawn(prefab);
  SimplePool::Despawn(unit);
  // The unit is already inactive and idle. Queuing it again would let two callers receive the same
  // object.
  SimplePool::Despawn(unit);
  EXPECT_EQ(SimplePool::GetPool(prefab).IdleCount(), 1u);
  GameUnit* first = SimplePool::Spawn(prefab);
  GameUnit* second = SimplePool::Spawn(prefab);
  EXPECT_EQ(first, unit);
  EXPECT_NE(second, unit);  // not handed out twice
}

TEST_F(SimplePoolTest, DespawnOfATypeWithoutPoolDestroysTheObject) {
  // The type has a template but no Preload call, so there is no pool to return the unit to.
  GameUnit* prefab = MakeTemplate("Key", PoolType::Key);
  rt::Ref<GameUnit> unit = engine.Instantiate(*prefab);
  ASSERT_FALSE(SimplePool::IsHasPool(unit));
  SimplePool::Despawn(unit);
  // A frame is stepped before the check, since the destruction need not take effect at once.
  engine.Frame(1.f / 60);
  EXPECT_EQ(unit, nullptr);
}

TEST_F(SimplePoolTest, ExplicitParentGetsUnitScaleAndReturnsUnderThePoolRoot) {
  // The template gets its own position, rotation and scale, so the checks can tell values taken
  // from it from values set by the spawn.
  GameUnit* prefab = engine.CreateTemplate("Screw", [](rt::GameObject& g) {
    g.AddComponent<GameUnit>()->poolType = PoolType::Screw;
    g.transform().SetLocalPosition({0.5f, 0.25f});
    g.transform().SetLocalRotation(30);
    g.transform().SetLocalScale({2, 2, 1});
  })->GetComponent<GameUnit>();
  rt::Transform* poolRoot = NewNode("Screws");
  rt::Transform* hole = NewNode("Hole");
  // A scaled parent shows that the unit's local scale is set to exactly one: neither the
  // template's 2 nor a corrected 1/3.
  hole->SetLocalScale({3, 3, 1});
  SimplePool::Preload(prefab, 2, poolRoot);

  // With an explicit parent the position and angle are local to that parent, so (1, 2) must read
  // back unchanged despite the scale of 3.
  GameUnit* placed = SimplePool::Spawn(prefab, rt::Vec3{1, 2}, 45.f, hole);
  EXPECT_EQ(placed->transform().parent(), hole);
  EXPECT_EQ(placed->transform().localPosition(), (rt::Vec3{1, 2}));
  EXPECT_FLOAT_EQ(placed->transform().localRotation(), 45.f);
  EXPECT_EQ(placed->transform().localScale(), rt::Vec3::One());

  // With a parent but no pose, the unit takes the local position and rotation of the template.
  GameUnit* ownPose = SimplePool::Spawn(prefab, hole);
  EXPECT_EQ(ownPose->transform().localPosition(), (rt::Vec3{0.5f, 0.25f}));
  EXPECT_FLOAT_EQ(ownPose->transform().localRotation(), 30.f);

  // The unit was lent to the hole, so it must go back under the pool's root; otherwise it would be
  // destroyed together with the hole.
  SimplePool::Despawn(placed);
  EXPECT_EQ(placed->transform().parent(), poolRoot);

  // Without an explicit parent a unit stays where it was moved.
  GameUnit* loose = SimplePool::Spawn(prefab);
  rt::Transform* elsewhere = NewNode("Elsewhere");
  loose->transform().SetParent(elsewhere);
  SimplePool::Despawn(loose);
  EXPECT_EQ(loose->transform().parent(), elsewhere);
}

TEST_F(SimplePoolTest, SecondTemplateOfATypeSpawnsCopiesOfTheFirst) {
  GameUnit* first = MakeTemplate("ScrewRed", PoolType::Screw);
  GameUnit* second = MakeTemplate("ScrewBlue", PoolType::Screw);
  SimplePool::Preload(first, 1, NewNode("Screws"));
  // Pools go by type, so this call tops up the pool that the first template opened. The second
  // template is not registered, and spawning with it gives a copy of ScrewRed.
  SimplePool::Preload(second, 3, NewNode("Other"));
  EXPECT_EQ(SimplePool::GetPool(second).Prefab(), first);
  EXPECT_EQ(SimplePool::Spawn(second)->name(), "ScrewRed");
  EXPECT_EQ(SimplePool::GetPrefabByType(PoolType::Screw), first);  // an existing entry stays
}

TEST_F(SimplePoolTest, ReleaseDestroysIdleUnitsOnlyAndLaterSpawnsAreFresh) {
  GameUnit* prefab = MakeTemplate("Lock", PoolType::Lock);
  SimplePool::Preload(prefab, 3, NewNode("Locks"), true);
  rt::Ref<GameUnit> active = SimplePool::Spawn(prefab);
  // Three preloaded minus one active leaves two. Idle units cannot be listed directly here, so the
  // test spawns both to get handles and then puts them back.
  std::vector<rt::Ref<GameUnit>> idle(SimplePool::GetPool(prefab).IdleCount());
  for (auto& unit : idle) unit = SimplePool::Spawn(prefab);
  for (auto& unit : idle) SimplePool::Despawn(unit);

  // Idle units are destroyed at once, while the active one and the pool itself remain.
  SimplePool::Release(PoolType::Lock);
  for (auto& unit : idle) EXPECT_EQ(unit, nullptr);
  ASSERT_NE(active, nullptr);
  EXPECT_TRUE(SimplePool::IsHasPool(prefab));
  GameUnit* next = SimplePool::Spawn(prefab);
  // The idle queue is empty now, so this spawn must create a unit; with the one still active, the
  // pool tracks two.
  EXPECT_NE(next, active.get());
  EXPECT_EQ(SimplePool::GetAllUnitIsActive(prefab).size(), 2u);
}

TEST_F(SimplePoolTest, SceneChangeDestroyingUnitsMakesFreshInstances) {
  GameUnit* prefab = MakeTemplate<Screw>("Screw", PoolType::Screw, "Pool");
  std::vector<rt::Ref<GameUnit>> spawned;  // one per load of the scene
  // The spawn sits inside the scene callback, so each load adds one entry: index 0 for the first
  // load and 1 for the reload.
  engine.scenes().Register("Game", [&](rt::Engine&) { spawned.emplace_back(SimplePool::Spawn(prefab)); });
  engine.scenes().LoadScene("Game");
  ASSERT_NE(spawned.at(0), nullptr);
  SimplePool::Despawn(spawned[0]);  // idle in the pool when its scene goes
  rt::Ref<rt::Transform> rootBefore = SimplePool::Root();

  engine.scenes().LoadSceneAsync("Game");
  // The asynchronous load takes effect in this frame, not in the call above.
  engine.Frame(1.f / 60);
  EXPECT_EQ(spawned[0], nullptr);
  EXPECT_EQ(rootBefore, nullptr);
  // The reload spawned a live instance instead of the destroyed idle one; it has no parent since
  // its pool's holder went with the old scene.
  ASSERT_NE(spawned.at(1), nullptr);
  EXPECT_EQ(spawned[1]->transform().parent(), nullptr);
  EXPECT_TRUE(spawned[1]->gameObject().activeSelf());
  // The old root went with its scene, so asking again must give a live one and not the dead
  // handle.
  EXPECT_EQ(SimplePool::Root()->name(), "Pool");
}

TEST_F(SimplePoolTest, CollectDespawnsTrackedUnitsAndSkipsUntrackedPools) {
  GameUnit* screw = MakeTemplate("Screw", PoolType::Screw);
  GameUnit* lock = MakeTemplate("Lock", PoolType::Lock);
  // A quantity of 0 creates no units but still opens the pool and fixes its tracking flag; the
  // spawns below create units as needed.
  SimplePool::Preload(screw, 0, NewNode("Screws"), true);
  SimplePool::Preload(lock, 0, NewNode("Locks"), false);
  std::vector<GameUnit*> screws = {SimplePool::Spawn(screw), SimplePool::Spawn(screw)};
  GameUnit* aLock = SimplePool::Spawn(lock);

  // Tracked units are listed in spawn order.
  EXPECT_EQ(SimplePool::GetAllUnitIsActive(screw), screws);
  // The lock is active but its pool does not track, so the list is empty. A type without a pool
  // gives an empty list as well and does not throw.
  EXPECT_TRUE(SimplePool::GetAllUnitIsActive(lock).empty());
  EXPECT_TRUE(SimplePool::GetAllUnitIsActive(PoolType::AdsHole).empty());

  // An untracked pool does not know its active units, so the lock stays in play.
  SimplePool::CollectAll();
  for (GameUnit* s : screws) EXPECT_FALSE(s->gameObject().activeSelf());
  EXPECT_TRUE(aLock->gameObject().activeSelf());
  EXPECT_EQ(SimplePool::GetPool(screw).IdleCount(), 2u);
  SimplePool::Collect(PoolType::Key);  // no pool: nothing
}

TEST_F(SimplePoolTest, UnitDeactivatedByOtherCodeIsNeitherTakenBackNorReused) {
  GameUnit* prefab = MakeTemplate("Screw", PoolType::Screw);
  SimplePool::Preload(prefab, 0, NewNode("Screws"), true);
  GameUnit* unit = SimplePool::Spawn(prefab);
  unit->gameObject().SetActive(false);
  // Despawn takes an inactive unit as already returned and ignores it, even in a tracking pool.
  // The next spawn therefore creates another one.
  SimplePool::Despawn(unit);
  EXPECT_EQ(SimplePool::GetPool(prefab).IdleCount(), 0u);
  EXPECT_NE(SimplePool::Spawn(prefab), unit);
}

// A level hides the screws of its empty holes; when it goes, they come back to a tracking pool
// with the others, once, while an untracked pool still leaves a hidden unit alone.
TEST_F(SimplePoolTest, ReclaimTakesBackTrackedUnitsTheirOwnerHid) {
  GameUnit* screw = MakeTemplate("Screw", PoolType::Screw);
  GameUnit* lock = MakeTemplate("Lock", PoolType::Lock);
  SimplePool::Preload(screw, 0, NewNode("Screws"), true);
  SimplePool::Preload(lock, 0, NewNode("Locks"), false);
  GameUnit* shown = SimplePool::Spawn(screw);
  GameUnit* hidden = SimplePool::Spawn(screw);
  GameUnit* hiddenLock = SimplePool::Spawn(lock);
  hidden->gameObject().SetActive(false);
  hiddenLock->gameObject().SetActive(false);
  // The hidden screw is passed twice on purpose. Tracking tells that it is still out the first
  // time and already back the second, so two units are queued and not three.
  for (GameUnit* unit : {shown, hidden, hidden, hiddenLock}) SimplePool::Reclaim(unit);
  EXPECT_FALSE(shown->gameObject().activeSelf());
  EXPECT_EQ(SimplePool::GetPool(screw).IdleCount(), 2u);
  EXPECT_TRUE(SimplePool::GetAllUnitIsActive(screw).empty());
  EXPECT_EQ(SimplePool::GetPool(lock).IdleCount(), 0u);
  // Reclaimed units join the same queue in call order, shown before hidden, and a spawn makes them
  // active again.
  EXPECT_EQ(SimplePool::Spawn(screw), shown);
  EXPECT_EQ(SimplePool::Spawn(screw), hidden);
  EXPECT_TRUE(hidden->gameObject().activeSelf());
  EXPECT_NE(SimplePool::Spawn(screw), hidden) << "handed out twice";
}

TEST_F(SimplePoolTest, TypedSpawnOfTheWrongKindHandsTheUnitBack) {
  GameUnit* prefab = MakeTemplate<Screw>("Screw", PoolType::Screw);
  SimplePool::Preload(prefab, 1, NewNode("Screws"));
  // The one idle Screw is taken but is not a Lock, so the caller gets null. The unit must be put
  // back, or it would stay active with nobody holding it.
  EXPECT_EQ(SimplePool::Spawn<Lock>(prefab), nullptr);
  EXPECT_EQ(SimplePool::GetPool(prefab).IdleCount(), 1u);
  EXPECT_NE(SimplePool::Spawn<Screw>(prefab, rt::Vec3{3, 4}, 90.f), nullptr);
}

TEST_F(SimplePoolTest, WorldPoseFormsPlaceTheUnit) {
  GameUnit* prefab = MakeTemplate("Screw", PoolType::Screw);
  rt::Transform* root = NewNode("Screws");
  // The offset separates world from local placement: if (1, 2) were applied as a local position,
  // the unit would end up at x = 11.
  root->SetLocalPosition({10, 0});
  SimplePool::Preload(prefab, 1, root);
  GameUnit* unit = SimplePool::Spawn(prefab, rt::Vec3{1, 2}, 90.f);
  EXPECT_NEAR(unit->transform().position().x, 1, 1e-5);
  EXPECT_NEAR(unit->transform().position().y, 2, 1e-5);
  EXPECT_NEAR(unit->transform().rotation(), 90, 1e-4);
}

TEST_F(SimplePoolTest, LookupFailuresNameTheType) {
  try {
    SimplePool::GetPrefabByType(PoolType::AdsHole);
    // Reached only if the lookup does not throw, so a silent result fails the test too.
    FAIL() << "no template for AdsHole";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("AdsHole"), std::string::npos) << e.what();
  }
  GameUnit* prefab = MakeTemplate("Key", PoolType::Key);
  // Asking for a pool does not open one; without a Preload or spawn before it, the lookup throws.
  EXPECT_THROW(SimplePool::GetPool(prefab), std::out_of_range);
  EXPECT_THROW(SimplePool::Spawn<GameUnit>(PoolType::AdsHole), std::out_of_range);
}

TEST_F(SimplePoolTest, ResourceFolderLoadsAndTheLastTemplateOfATypeWins) {
  // Two templates of one type in the same folder: the one made later is expected. This applies to
  // loading from the folder; an entry registered by Preload is not replaced by a later Preload.
  MakeTemplate("LockOld", PoolType::Lock, "Pool");
  GameUnit* newer = MakeTemplate("LockNew", PoolType::Lock, "Pool");
  GameUnit* screw = MakeTemplate("Screw", PoolType::Screw, "Pool");
  MakeTemplate("NotInPool", PoolType::Key, "Other");
  EXPECT_EQ(SimplePool::GetPrefabByType(PoolType::Lock), newer);
  EXPECT_EQ(SimplePool::GetPrefabByType(PoolType::Screw), screw);
  // The Key template lies in another folder, so the lookup by type must not find it.
  EXPECT_THROW(SimplePool::GetPrefabByType(PoolType::Key), std::out_of_range);
}

TEST_F(SimplePoolTest, PreloadWithoutTemplateLogsAndCreatesNothing) {
  rt::LogCapture log;
  // The message names the root passed in, since with no template that is what identifies the
  // faulty entry.
  SimplePool::Preload(nullptr, 4, NewNode("ScrewRoot"));
  EXPECT_EQ(log.Count("ScrewRoot : IS EMPTY!!!", rt::LogLevel::Error), 1);
  // Not even an empty holder may be left under the root.
  EXPECT_EQ(SimplePool::Root()->childCount(), 0u);
}

TEST_F(SimplePoolTest, ControlerPreloadsOnEveryEnableAndIsTheRoot) {
  GameUnit* screw = MakeTemplate("Screw", PoolType::Screw);
  rt::GameObject* go = engine.CreateObject("PoolControler");
  rt::Transform* screwRoot = NewNode("Screws");
  rt::LogCapture log;
  // The list is filled after the component is added, so the preload must not run before EndBuild.
  engine.BeginBuild();
  auto* controler = go->AddComponent<PoolControler>();
  controler->Pool.emplace_back(screwRoot, screw, 4, true);
  // An entry without a template logs an error under the name of its own root, and the valid entry
  // before it still gets its four units.
  controler->Pool.emplace_back(&go->transform(), nullptr, 2, false);
  engine.EndBuild();

  EXPECT_EQ(SimplePool::GetPool(screw).IdleCount(), 4u);
  EXPECT_TRUE(SimplePool::GetPool(screw).IsCollect());
  EXPECT_EQ(screwRoot->childCount(), 4u);
  EXPECT_EQ(log.Count("PoolControler : IS EMPTY!!!", rt::LogLevel::Error), 1);
  // With a controller in the scene, its own object serves as the root.
  EXPECT_EQ(SimplePool::Root(), &go->transform());

  // Enabling again repeats the preload with quantity 4; four units are idle already, so none are
  // added.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(SimplePool::GetPool(screw).IdleCount(), 4u);  // made ready, not doubled
}

}  // namespace
}  // namespace boltfall
