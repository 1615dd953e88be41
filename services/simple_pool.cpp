/*
 * Hands out and takes back game units through one pool per PoolType. The static calls find the
 * pool by the unit's type; the nested Pool then moves the unit between its idle queue and, when
 * tracking, its active set. The active flag of the unit's object is what marks it as out, so
 * Despawn decides by that flag. memberInParent is shared by the pools and remembers units placed
 * under an explicit parent, so that their return moves them back under the pool's root.
 */
#include "services/simple_pool.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

#include "runtime/core/engine.h"
#include "services/pool_controler.h"

namespace boltfall {
namespace {

int32_t IdentityOf(const GameUnit& unit) { return unit.gameObject().GetInstanceID(); }

rt::Engine& ActiveEngine() {
  rt::Engine* engine = rt::Engine::Active();
  if (!engine) throw std::logic_error("SimplePool: no running engine");
  return *engine;
}

}  // namespace

// ---- SimplePool::Pool

SimplePool::Pool::Pool(GameUnit* prefab, int32_t initialQuantity, rt::Transform* root, bool collect)
    : m_sRoot(root), m_collect(collect), m_prefab(prefab) {}

GameUnit* SimplePool::Pool::Spawn() {
  GameUnit* unit = nullptr;
  // Handles of destroyed units come out null and are dropped until a live one turns up or the
  // queue runs dry.
  while (!unit && !m_inactive.empty()) {
    unit = m_inactive.front().get();
    m_inactive.pop_front();
  }
  if (!unit) {
    GameUnit* prefab = m_prefab.get();
    if (!prefab) throw std::logic_error("SimplePool: the template of the pool has been destroyed");
    unit = prefab->engine().Instantiate(*prefab, m_sRoot.get());
  }
  // Keyed by object ID, so Despawn and Reclaim can remove the unit without a search.
  if (m_collect) m_active[IdentityOf(*unit)] = unit;
  unit->gameObject().SetActive(true);
  return unit;
}

GameUnit* SimplePool::Pool::Spawn(rt::Vec3 worldPosition, float worldRotation) {
  GameUnit* unit = Spawn();
  unit->TF().SetPosition(worldPosition);
  unit->TF().SetRotation(worldRotation);
  return unit;
}

void SimplePool::Pool::Despawn(GameUnit* unit) {
  // An inactive unit counts as already handed back; without this test a second despawn would queue
  // it twice and two callers could receive the same unit.
  if (!unit || !unit->IsAlive() || !unit->gameObject().activeSelf()) return;
  unit->gameObject().SetActive(false);
  m_inactive.push_back(unit);
  const int32_t id = IdentityOf(*unit);
  // Only units spawned under an explicit parent are moved; erasing the mark makes this happen once
  // per such spawn.
  if (memberInParent.erase(id) > 0) unit->TF().SetParent(m_sRoot.get());
  if (m_collect) m_active.erase(id);
}

void SimplePool::Pool::Reclaim(GameUnit* unit) {
  if (!unit || !unit->IsAlive()) return;
  if (unit->gameObject().activeSelf()) {
    Despawn(unit);
    return;
  }
  const int32_t id = IdentityOf(*unit);
  // The active set proves that a hidden unit is still out. The erase returns 0 for one already
  // idle, which keeps it from being queued twice; a pool that does not track cannot tell, so it
  // leaves hidden units alone.
  if (!m_collect || m_active.erase(id) == 0) return;
  m_inactive.push_back(unit);
  if (memberInParent.erase(id) > 0) unit->TF().SetParent(m_sRoot.get());
}

void SimplePool::Pool::Collect() {
  // Works on a copy, since Despawn erases from m_active and would invalidate the iterator of a
  // loop over it. A unit its owner has hidden is skipped by Despawn and stays tracked until
  // Reclaim.
  const ActiveSet snapshot = m_active;
  for (const auto& [id, unit] : snapshot) {
    if (unit == nullptr) {
      m_active.erase(id);  // destroyed with its scene
      continue;
    }
    Despawn(unit.get());
  }
}

void SimplePool::Pool::Release() {
  // The queue is emptied before anything is destroyed, so the loop runs over a list that no pool
  // call can change.
  auto idle = std::move(m_inactive);
  m_inactive.clear();
  for (const rt::Ref<GameUnit>& unit : idle)
    if (GameUnit* u = unit.get()) u->engine().DestroyImmediate(&u->gameObject());
}

// ---- SimplePool

rt::Transform* SimplePool::Root() {
  if (root == nullptr) {
    rt::Engine& engine = ActiveEngine();
    if (PoolControler* controler = engine.FindObjectOfType<PoolControler>()) {
      root = &controler->transform();
    } else {
      root = &engine.CreateObject("Pool")->transform();
    }
  }
  return root.get();
}

SimplePool::Pool* SimplePool::FindPool(PoolType type) {
  auto it = poolInstance.find(type);
  if (it == poolInstance.end()) return nullptr;
  // This lookup can erase, so callers must not run it while iterating over poolInstance.
  // Forgetting the pool lets InitPool build a new one from a live template.
  if (it->second.Prefab() == nullptr) {
    poolInstance.erase(it);  // its template went with the engine that made it
    return nullptr;
  }
  return &it->second;
}

void SimplePool::Preload(GameUnit* prefab, int32_t quantity, rt::Transform* parent, bool collect) {
  if (!prefab) {
    spdlog::error("{} : IS EMPTY!!!", parent ? parent->name() : std::string("null"));
    return;
  }
  // The first live template of a type stays registered; a later one takes its place only after
  // that one is destroyed.
  if (poolTypes[prefab->poolType] == nullptr) poolTypes[prefab->poolType] = prefab;
  InitPool(prefab, quantity, parent, collect);

  // InitPool has just ensured a pool with a live template, so the lookup cannot return null here.
  Pool& pool = *FindPool(prefab->poolType);
  std::vector<rt::Ref<GameUnit>> held;
  held.reserve(static_cast<size_t>(std::max(quantity, 0)));
  // All units are taken before any is returned; returning each at once would hand out the same
  // unit again. With 1 idle and a quantity of 3, one is reused and two are made, leaving 3 idle;
  // with 5 idle, none is made.
  for (int32_t i = 0; i < quantity; ++i) held.emplace_back(pool.Spawn());
  for (const rt::Ref<GameUnit>& unit : held) pool.Despawn(unit.get());
}

void SimplePool::InitPool(GameUnit* prefab, int32_t quantity, rt::Transform* parent, bool collect) {
  if (!prefab || FindPool(prefab->poolType)) return;
  poolInstance.emplace(prefab->poolType, Pool(prefab, quantity, parent, collect));
}

GameUnit* SimplePool::Spawn(GameUnit* prefab) {
  if (!prefab) throw std::invalid_argument("SimplePool::Spawn: no template");
  if (!FindPool(prefab->poolType)) {
    rt::Transform* holder = &prefab->engine().CreateObject(prefab->name(), Root())->transform();
    // Makes one idle unit, which the spawn below then takes. The pool tracks, so Collect and
    // GetAllUnitIsActive work on it.
    Preload(prefab, 1, holder, true);
  }
  return FindPool(prefab->poolType)->Spawn();
}

GameUnit* SimplePool::Spawn(GameUnit* prefab, rt::Vec3 worldPosition, float worldRotation) {
  GameUnit* unit = Spawn(prefab);
  unit->TF().SetPosition(worldPosition);
  unit->TF().SetRotation(worldRotation);
  return unit;
}

GameUnit* SimplePool::Spawn(GameUnit* prefab, rt::Vec3 localPosition, float localRotation,
                            rt::Transform* parent) {
  GameUnit* unit = Spawn(prefab);
  rt::Transform& tf = unit->TF();
  // The parent is set first because the local pose and scale that follow are relative to it.
  tf.SetParent(parent);
  tf.SetLocalPosition(localPosition);
  tf.SetLocalRotation(localRotation);
  tf.SetLocalScale(rt::Vec3::One());
  // Marks the unit for Pool::Despawn or Pool::Reclaim, which move it back under the pool's root.
  memberInParent.insert(IdentityOf(*unit));
  return unit;
}

GameUnit* SimplePool::Spawn(GameUnit* prefab, rt::Transform* parent) {
  if (!prefab) throw std::invalid_argument("SimplePool::Spawn: no template");
  const rt::Transform& own = prefab->transform();
  return Spawn(prefab, own.localPosition(), own.localRotation(), parent);
}

void SimplePool::Despawn(GameUnit* unit) {
  // Tested here as well as in the pool, so that an inactive unit whose type has no pool is left
  // alone instead of destroyed.
  if (!unit || !unit->IsAlive() || !unit->gameObject().activeSelf()) return;
  if (Pool* pool = FindPool(unit->poolType)) {
    pool->Despawn(unit);
  } else {
    unit->engine().Destroy(&unit->gameObject());
  }
}

void SimplePool::Reclaim(GameUnit* unit) {
  if (!unit || !unit->IsAlive()) return;
  if (Pool* pool = FindPool(unit->poolType)) {
    pool->Reclaim(unit);
  } else if (unit->gameObject().activeSelf()) {
    unit->engine().Destroy(&unit->gameObject());
  }
}

void SimplePool::Collect(GameUnit* prefab) {
  if (prefab) Collect(prefab->poolType);
}

void SimplePool::Collect(PoolType type) {
  if (Pool* pool = FindPool(type); pool && pool->IsCollect()) pool->Collect();
}

void SimplePool::CollectAll() {
  std::vector<PoolType> types;
  // The types are copied first because Collect goes through FindPool, which may erase an entry and
  // break a loop over the map itself.
  for (const auto& [type, pool] : poolInstance) types.push_back(type);
  for (PoolType type : types) Collect(type);
}

void SimplePool::Release(GameUnit* prefab) {
  if (prefab) Release(prefab->poolType);
}

void SimplePool::Release(PoolType type) {
  // The pool itself stays registered with its settings and active units, so a later spawn makes
  // new copies from its template.
  if (Pool* pool = FindPool(type)) pool->Release();
}

void SimplePool::ReleaseAll() {
  std::vector<PoolType> types;
  for (const auto& [type, pool] : poolInstance) types.push_back(type);
  for (PoolType type : types) Release(type);
}

bool SimplePool::IsHasPool(const GameUnit* unitOrPrefab) {
  return unitOrPrefab && FindPool(unitOrPrefab->poolType) != nullptr;
}

SimplePool::Pool& SimplePool::GetPool(const GameUnit* unitOrPrefab) {
  if (!unitOrPrefab) throw std::invalid_argument("SimplePool::GetPool: no unit");
  Pool* pool = FindPool(unitOrPrefab->poolType);
  if (!pool) throw std::out_of_range("SimplePool: no pool for pool type " + ToString(unitOrPrefab->poolType));
  return *pool;
}

GameUnit* SimplePool::GetPrefabByType(PoolType type) {
  auto it = poolTypes.find(type);
  if (it == poolTypes.end() || it->second == nullptr) {
    // Registers every template found, replacing earlier entries of the same types; if two share a
    // type, the one loaded last wins.
    for (GameUnit* prefab : ActiveEngine().LoadAll<GameUnit>("Pool")) poolTypes[prefab->poolType] = prefab;
    it = poolTypes.find(type);
  }
  if (it == poolTypes.end() || it->second == nullptr)
    throw std::out_of_range("SimplePool: no template for pool type " + ToString(type));
  return it->second.get();
}

std::vector<GameUnit*> SimplePool::GetAllUnitIsActive(GameUnit* prefab) {
  return prefab ? GetAllUnitIsActive(prefab->poolType) : std::vector<GameUnit*>{};
}

std::vector<GameUnit*> SimplePool::GetAllUnitIsActive(PoolType type) {
  std::vector<GameUnit*> units;
  if (Pool* pool = FindPool(type)) {
    for (const auto& [id, unit] : pool->Active())
      if (GameUnit* u = unit.get()) units.push_back(u);
  }
  // The map has no defined order, so sorting by object ID gives the same units in the same order
  // on every call.
  std::sort(units.begin(), units.end(),
            [](GameUnit* a, GameUnit* b) { return IdentityOf(*a) < IdentityOf(*b); });
  return units;
}

}  // namespace boltfall
