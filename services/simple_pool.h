// The global pool of game units, keyed by the unit's PoolType. Board pieces are spawned from it
// and handed back instead of being created and destroyed one by one. The tables live for the whole
// process; units belong to the scene that made them, so every stored unit is a weak handle and
// destroyed ones are skipped.
#pragma once
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"
#include "services/pool_game_unit.h"
#include "services/pool_types.h"

namespace boltfall {

class SimplePool {
 public:
  static constexpr int32_t DEFAULT_POOL_SIZE = 3;

  // The units of one PoolType: a first-in first-out queue of idle units and, when tracking, the
  // set of active ones.
  class Pool {
   public:
    using ActiveSet = std::unordered_map<int32_t, rt::Ref<GameUnit>>;  // by object identity

    Pool(GameUnit* prefab, int32_t initialQuantity, rt::Transform* root, bool collect);

    // An idle unit (the oldest live one) or a new copy of the template under Root, activated.
    GameUnit* Spawn();
    GameUnit* Spawn(rt::Vec3 worldPosition, float worldRotation);
    // Deactivates the unit and queues it as idle; an inactive unit is left alone.
    void Despawn(GameUnit* unit);
    // As Despawn, and a tracked unit that is still out is taken back even when its owner
    // deactivated it (a screw of an empty hole).
    void Reclaim(GameUnit* unit);
    // Despawns every tracked active unit.
    void Collect();
    // Destroys every idle unit at once; active units stay alive.
    void Release();

    bool IsCollect() const { return m_collect; }
    const ActiveSet& Active() const { return m_active; }
    // Idle units plus tracked active units.
    size_t Count() const { return m_inactive.size() + m_active.size(); }
    rt::Transform* Root() const { return m_sRoot.get(); }
    size_t IdleCount() const { return m_inactive.size(); }
    GameUnit* Prefab() const { return m_prefab.get(); }

   private:
    rt::Ref<rt::Transform> m_sRoot;
    bool m_collect;
    std::deque<rt::Ref<GameUnit>> m_inactive;
    ActiveSet m_active;
    rt::Ref<GameUnit> m_prefab;
  };

  // Node under which pools made on demand put their holders: the PoolControler's node, else a new
  // object named "Pool".
  static rt::Transform* Root();

  // Registers the template, creates its pool if needed and makes at least `quantity` idle units.
  static void Preload(GameUnit* prefab, int32_t quantity = 1, rt::Transform* parent = nullptr,
                      bool collect = false);
  // Creates the pool for the template's type unless one exists (which keeps its settings).
  static void InitPool(GameUnit* prefab = nullptr, int32_t quantity = DEFAULT_POOL_SIZE,
                       rt::Transform* parent = nullptr, bool collect = false);

  // A unit of the template's type; a type with no pool gets one (tracking, holder under Root).
  static GameUnit* Spawn(GameUnit* prefab);
  static GameUnit* Spawn(GameUnit* prefab, rt::Vec3 worldPosition, float worldRotation);
  // A unit under an explicit parent with the given local pose and unit scale; it goes back under
  // its pool's root when despawned.
  static GameUnit* Spawn(GameUnit* prefab, rt::Vec3 localPosition, float localRotation,
                         rt::Transform* parent);
  // As above, with the template's own local pose.
  static GameUnit* Spawn(GameUnit* prefab, rt::Transform* parent);

  // Typed forms: the unit as T, or nullptr (and the unit handed back) when it is not a T.
  // A PoolType takes its template from GetPrefabByType.
  template <class T>
  static T* Spawn(GameUnit* prefab) { return As<T>(Spawn(prefab)); }
  template <class T>
  static T* Spawn(PoolType type) { return Spawn<T>(GetPrefabByType(type)); }
  template <class T>
  static T* Spawn(GameUnit* prefab, rt::Vec3 worldPosition, float worldRotation) {
    return As<T>(Spawn(prefab, worldPosition, worldRotation));
  }
  template <class T>
  static T* Spawn(PoolType type, rt::Vec3 worldPosition, float worldRotation) {
    return Spawn<T>(GetPrefabByType(type), worldPosition, worldRotation);
  }
  template <class T>
  static T* Spawn(GameUnit* prefab, rt::Vec3 localPosition, float localRotation, rt::Transform* parent) {
    return As<T>(Spawn(prefab, localPosition, localRotation, parent));
  }
  template <class T>
  static T* Spawn(PoolType type, rt::Vec3 localPosition, float localRotation, rt::Transform* parent) {
    return Spawn<T>(GetPrefabByType(type), localPosition, localRotation, parent);
  }
  template <class T>
  static T* Spawn(GameUnit* prefab, rt::Transform* parent) { return As<T>(Spawn(prefab, parent)); }
  template <class T>
  static T* Spawn(PoolType type, rt::Transform* parent) { return Spawn<T>(GetPrefabByType(type), parent); }

  // Hands a unit back; a second despawn is harmless; a unit whose type has no pool is destroyed.
  static void Despawn(GameUnit* unit);
  // Hands a unit back as Despawn, hidden ones of tracking pools included (Pool::Reclaim).
  static void Reclaim(GameUnit* unit);
  // Despawns every tracked active unit of the type's pool (nothing when there is none).
  static void Collect(GameUnit* prefab);
  static void Collect(PoolType type);
  static void CollectAll();
  // Destroys the idle units of the type's pool (nothing when there is none).
  static void Release(GameUnit* prefab);
  static void Release(PoolType type);
  static void ReleaseAll();

  static bool IsHasPool(const GameUnit* unitOrPrefab);
  // The pool of the unit's type; throws std::out_of_range naming the type when there is none.
  static Pool& GetPool(const GameUnit* unitOrPrefab);
  // The template registered for the type, loading the resource folder "Pool" when it has none;
  // throws std::out_of_range naming the type when even that has none.
  static GameUnit* GetPrefabByType(PoolType type);
  // Live tracked active units of the type's pool, in creation order; empty when there is no pool
  // or it does not track.
  static std::vector<GameUnit*> GetAllUnitIsActive(GameUnit* prefab);
  static std::vector<GameUnit*> GetAllUnitIsActive(PoolType type);

 private:
  friend class Pool;
  template <class T>
  static T* As(GameUnit* unit) {
    if (T* t = dynamic_cast<T*>(unit)) return t;
    Despawn(unit);
    return nullptr;
  }
  // The live pool of the type; a pool whose template has been destroyed is forgotten.
  static Pool* FindPool(PoolType type);

  static inline std::unordered_map<PoolType, rt::Ref<GameUnit>> poolTypes;
  static inline std::unordered_map<PoolType, Pool> poolInstance;
  static inline std::unordered_set<int32_t> memberInParent;
  static inline rt::Ref<rt::Transform> root;
};

}  // namespace boltfall
