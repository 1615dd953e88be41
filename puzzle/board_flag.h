// A flag of the board's discrete state (a screw in a hole, a lock, an ads hole, a plate held, a
// key freed) that counts every write, so a view kept over the board (the outlook's signature, the
// defeat test's stamp) is built again only after some flag was written. Main thread only, like
// the scene that holds the flags.
#pragma once
#include <cstdint>

namespace boltfall {

class BoardFlag {
 public:
  BoardFlag(bool value = false) : value_(value) { ++writes_; }
  BoardFlag(const BoardFlag& other) : BoardFlag(other.value_) {}
  BoardFlag& operator=(bool value) {
    value_ = value;
    ++writes_;
    return *this;
  }
  BoardFlag& operator=(const BoardFlag& other) { return *this = other.value_; }
  operator bool() const { return value_; }

  // Flags made or written so far, by every board of the process.
  static uint64_t Writes() { return writes_; }

 private:
  bool value_;
  inline static uint64_t writes_ = 0;
};

}  // namespace boltfall
