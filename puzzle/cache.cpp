/*
 * Finds the piece behind a collider or object by its instance ID, running the component search
 * when the ID is new. The four getters share Lookup and differ in their table and their search.
 */
#include "puzzle/cache.h"

#include "puzzle/flinker.h"
#include "puzzle/hole.h"
#include "puzzle/iron.h"
#include "puzzle/screw.h"

namespace boltfall {

namespace {

template <class T, class Find>
T* Lookup(std::unordered_map<int32_t, rt::Ref<T>>& table, int32_t key, Find find) {
  auto it = table.find(key);
  // A null result is stored as well, so a piece added to the object later would not be found.
  if (it == table.end()) it = table.emplace(key, rt::Ref<T>(find())).first;
  return it->second.get();
}

}  // namespace

Iron* Cache::GetIron(const rt::Collider2D& collider) {
  return Lookup(irons, collider.GetInstanceID(), [&] { return collider.gameObject().GetComponent<Iron>(); });
}

Screw* Cache::GetScrew(const rt::Collider2D& collider) {
  return Lookup(screws, collider.GetInstanceID(), [&] { return collider.gameObject().GetComponent<Screw>(); });
}

Hole* Cache::GetHole(const rt::Collider2D& collider) {
  return Lookup(holes, collider.GetInstanceID(), [&]() -> Hole* {
    // A hole's collider leads to it through the CollideRange on the collider's object.
    auto* range = collider.gameObject().GetComponent<CollideRange>();
    return range ? range->thisHole.get() : nullptr;
  });
}

Flinker* Cache::GetFlinker(const rt::GameObject& object) {
  return Lookup(flinkers, object.GetInstanceID(), [&] { return object.GetComponent<Flinker>(); });
}

}  // namespace boltfall
