// Lookups from the colliders that queries return to the pieces they belong to. Each collider's
// component search runs once per process; entries are keyed by the collider's identity, which
// the runtime never reuses.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/physics/physics_collider.h"

namespace boltfall {

class Iron;
class Screw;
class Hole;
class Flinker;

class Cache {
 public:
  static Iron* GetIron(const rt::Collider2D& collider);
  static Screw* GetScrew(const rt::Collider2D& collider);
  static Hole* GetHole(const rt::Collider2D& collider);
  static Flinker* GetFlinker(const rt::GameObject& object);

 private:
  static inline std::unordered_map<int32_t, rt::Ref<Iron>> irons;
  static inline std::unordered_map<int32_t, rt::Ref<Screw>> screws;
  static inline std::unordered_map<int32_t, rt::Ref<Hole>> holes;
  static inline std::unordered_map<int32_t, rt::Ref<Flinker>> flinkers;
};

}  // namespace boltfall
