// A fixed-width set of small indices, several 64-bit words wide, for the rules model's states
// (links of plates to screws, plate poses). Plain value type: compared and hashed word by word.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace puzzle {

template <size_t Words>
struct WideMask {
  static constexpr int kBits = int(64 * Words);
  std::array<uint64_t, Words> words{};

  static WideMask All() {
    WideMask m;
    m.words.fill(~uint64_t(0));
    return m;
  }
  bool Test(int i) const { return (words[size_t(i) >> 6] >> (i & 63)) & 1; }
  void Set(int i) { words[size_t(i) >> 6] |= uint64_t(1) << (i & 63); }
  void Reset(int i) { words[size_t(i) >> 6] &= ~(uint64_t(1) << (i & 63)); }
  bool Any() const {
    for (uint64_t w : words)
      if (w) return true;
    return false;
  }
  int Count() const {
    int n = 0;
    for (uint64_t w : words) n += std::popcount(w);
    return n;
  }
  // The lowest index in the set; kBits when empty.
  int First() const {
    for (size_t k = 0; k < Words; ++k)
      if (words[k]) return int(64 * k) + std::countr_zero(words[k]);
    return kBits;
  }
  // Removes and returns the lowest index (the set must not be empty).
  int PopFirst() {
    int i = First();
    Reset(i);
    return i;
  }
  WideMask& operator&=(const WideMask& o) {
    for (size_t k = 0; k < Words; ++k) words[k] &= o.words[k];
    return *this;
  }
  WideMask& operator|=(const WideMask& o) {
    for (size_t k = 0; k < Words; ++k) words[k] |= o.words[k];
    return *this;
  }
  friend WideMask operator&(WideMask a, const WideMask& b) { return a &= b; }
  friend WideMask operator|(WideMask a, const WideMask& b) { return a |= b; }
  WideMask operator~() const {
    WideMask m;
    for (size_t k = 0; k < Words; ++k) m.words[k] = ~words[k];
    return m;
  }
  bool operator==(const WideMask&) const = default;
};

}  // namespace puzzle
