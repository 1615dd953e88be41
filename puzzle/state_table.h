// A lean hash index for the searches: indices into the caller's own list of states, found by the
// state's 64-bit hash. A slot is 8 bytes (a tag from the hash and the index), at most half full,
// where a node-based map spends a hundred bytes or more a state.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace puzzle {

class StateTable {
 public:
  static constexpr uint32_t kNone = ~uint32_t(0);

  explicit StateTable(size_t expected = 1 << 12) {
    size_t n = 16;
    while (n < 2 * expected) n *= 2;
    slots_.assign(n, Slot{});
  }
  size_t size() const { return count_; }

  // The index stored for a state equal to the one hashed (`same(index)` says whether the state at
  // an index is it), or kNone.
  template <class Same>
  uint32_t Find(uint64_t hash, Same same) const {
    const uint32_t tag = TagOf(hash);
    for (size_t i = Start(tag);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[i];
      if (slot.index == kNone) return kNone;
      if (slot.tag == tag && same(slot.index)) return slot.index;
    }
  }
  // As Find; when absent, stores `index` for the state and returns it with true.
  template <class Same>
  std::pair<uint32_t, bool> FindOrAdd(uint64_t hash, uint32_t index, Same same) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    const uint32_t tag = TagOf(hash);
    for (size_t i = Start(tag);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& slot = slots_[i];
      if (slot.index == kNone) {
        slot = {tag, index};
        ++count_;
        return {index, true};
      }
      if (slot.tag == tag && same(slot.index)) return {slot.index, false};
    }
  }

 private:
  struct Slot {
    uint32_t tag = 0;
    uint32_t index = kNone;
  };
  static uint32_t TagOf(uint64_t hash) { return uint32_t(hash ^ (hash >> 32)); }
  size_t Start(uint32_t tag) const { return size_t(uint64_t(tag) * 0x9E3779B97F4A7C15ull >> 20) & (slots_.size() - 1); }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size() * 2, Slot{});
    for (const Slot& slot : old) {
      if (slot.index == kNone) continue;
      size_t i = Start(slot.tag);
      while (slots_[i].index != kNone) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
};

}  // namespace puzzle
