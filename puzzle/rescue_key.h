// Rescue levels: keys hanging on the trapped character's chains. A falling plate frees a key; it
// flies to its chain, both vanish and the character reacts.
#pragma once
#include "runtime/core/component.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"

namespace boltfall {

class RescueKey : public rt::Component {
 public:
  static constexpr float kFlySeconds = 1.f;

  rt::Ref<rt::GameObject> chain;  // template

  void OnTriggerEnter2D(rt::Collider2D& other) override;
  bool isMoving() const { return moving_; }

 private:
  // A key flies once: plates entering during its flight change nothing.
  bool moving_ = false;
};

// Marks the cage of a rescue level.
class RescueLock : public rt::Component {};

}  // namespace boltfall
