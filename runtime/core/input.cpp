/*
 * Turns queued pointer and key events into the state one frame sees. The Queue methods only
 * append; Snapshot clears the one-frame flags, then applies events in arrival order, while held
 * state and positions carry over.
 */
#include "runtime/core/input.h"

namespace rt {

void Input::QueuePointerDown(Vec2 screen) { queue_.push_back({Kind::Down, screen, {}}); }
void Input::QueuePointerMove(Vec2 screen) { queue_.push_back({Kind::Move, screen, {}}); }
void Input::QueuePointerUp(Vec2 screen) { queue_.push_back({Kind::Up, screen, {}}); }
void Input::QueueKeyDown(Key key) { queue_.push_back({Kind::KeyDown, {}, key}); }
void Input::QueueKeyUp(Key key) { queue_.push_back({Kind::KeyUp, {}, key}); }

void Input::Snapshot() {
  down_ = up_ = false;
  keysDown_.clear();
  // A second press in one frame waits for the next frame, so no tap is lost.
  while (!queue_.empty()) {
    const Event e = queue_.front();
    // For Down, Up, Down, Up the first pair shows now; the second Down stays queued with
    // everything behind it, so order is kept.
    if (e.kind == Kind::Down && (down_ || up_)) break;
    queue_.pop_front();
    switch (e.kind) {
      case Kind::Down:
        down_ = held_ = true;
        position_ = pressPosition_ = e.pos;
        break;
      case Kind::Move: position_ = e.pos; break;
      case Kind::Up:
        if (held_) up_ = true;
        held_ = false;
        position_ = e.pos;
        break;
      case Kind::KeyDown:
        // A repeated KeyDown for a held key is not a new press.
        if (!keysHeld_.count(e.key)) keysDown_.insert(e.key);
        keysHeld_.insert(e.key);
        break;
      case Kind::KeyUp: keysHeld_.erase(e.key); break;
    }
  }
}

}  // namespace rt
