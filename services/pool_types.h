// Keys of the global pools: which pool a game unit goes to, and which particle effect a short-cut
// plays.
#pragma once
#include <cstdint>
#include <string>

namespace boltfall {

enum class PoolType : int32_t {
  None = 0,
  Screw = 5,
  Hole = 6,
  Lock = 10,
  Key = 15,
  AdsHole = 20,
};

enum class ParticleType : int32_t {
  Hit = 0,
};

// "Screw", "Hit"; an unnamed value as its number, for error messages.
std::string ToString(PoolType type);
std::string ToString(ParticleType type);

}  // namespace boltfall
