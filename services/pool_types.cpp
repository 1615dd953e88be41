/*
 * Turns pool keys into text for messages.
 */
#include "services/pool_types.h"

namespace boltfall {

std::string ToString(PoolType type) {
  switch (type) {
    case PoolType::None: return "None";
    case PoolType::Screw: return "Screw";
    case PoolType::Hole: return "Hole";
    case PoolType::Lock: return "Lock";
    case PoolType::Key: return "Key";
    case PoolType::AdsHole: return "AdsHole";
  }
  // Reached by values without an enumerator: 7 gives "7". With no default case above, compilers
  // can warn about an enumerator that lacks a name.
  return std::to_string(static_cast<int32_t>(type));
}

std::string ToString(ParticleType type) {
  switch (type) {
    case ParticleType::Hit: return "Hit";
  }
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace boltfall
