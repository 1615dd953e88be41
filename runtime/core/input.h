// Pointer and keyboard state of the current frame. The front end queues events; the Engine takes
// a snapshot at the start of each frame. Screen positions are pixels, origin top-left, y down.
#pragma once
#include <deque>
#include <set>

#include "runtime/core/math.h"

namespace rt {

// Key codes: printable keys are their lower-case ASCII value.
enum class Key : int { Escape = 27, Space = ' ', Return = 13, Backspace = 8 };
constexpr Key KeyFromChar(char c) { return static_cast<Key>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

class Input {
 public:
  // ---- Front end side
  void QueuePointerDown(Vec2 screen);
  void QueuePointerMove(Vec2 screen);
  void QueuePointerUp(Vec2 screen);
  void QueueKeyDown(Key key);
  void QueueKeyUp(Key key);
  // Applies queued events; a press and release queued for the same frame both show.
  void Snapshot();

  // ---- Game side (primary pointer is button 0; mouse and touch alike)
  bool GetMouseButtonDown(int button = 0) const { return button == 0 && down_; }
  bool GetMouseButton(int button = 0) const { return button == 0 && held_; }
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && up_; }
  Vec2 mousePosition() const { return position_; }
  bool GetKeyDown(Key key) const { return keysDown_.count(key) > 0; }
  bool GetKey(Key key) const { return keysHeld_.count(key) > 0; }
  // Screen position where the current or last press began.
  Vec2 pressPosition() const { return pressPosition_; }

 private:
  enum class Kind { Down, Move, Up, KeyDown, KeyUp };
  struct Event {
    Kind kind;
    Vec2 pos;
    Key key;
  };
  std::deque<Event> queue_;
  bool down_ = false, held_ = false, up_ = false;
  Vec2 position_, pressPosition_;
  std::set<Key> keysDown_, keysHeld_;
};

}  // namespace rt
