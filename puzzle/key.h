// A key waiting in its trigger area: the first plate to fall through it sends it flying to its
// locked hole, where it opens the lock and shows the hole's screw.
#pragma once
#include "puzzle/board_flag.h"
#include "runtime/core/component.h"
#include "runtime/core/ref.h"

namespace boltfall {

class Hole;
class Level;

class Key : public rt::Component {
 public:
  static constexpr float kFlySeconds = 1.f;

  rt::Ref<Hole> hole;  // template: the locked hole
  BoardFlag isUnlock = false;

  void OnInit(Level&) { isUnlock = false; }
  void OnTriggerEnter2D(rt::Collider2D& other) override;
  // Arrived: opens the lock (if it is still there) and removes the key.
  void CompleteMove();
};

}  // namespace boltfall
