// A small seeded random source whose sequence is the same on every compiler and library (the
// standard distributions are not), so generated levels and playouts repeat exactly from a seed.
#pragma once
#include <cstdint>

namespace puzzle {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {  // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Int(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }  // lo..hi inclusive
  float Float(float lo, float hi) { return lo + (hi - lo) * float(Next() >> 40) / float(1ull << 24); }
  bool Chance(float p) { return Float(0, 1) < p; }

 private:
  uint64_t state_;
};

}  // namespace puzzle
