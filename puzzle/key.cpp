/*
 * Turns a plate's entry into the key's trigger into a one-second flight to the locked hole's
 * screw, at whose end CompleteMove clears the lock and destroys the key object.
 */
#include "puzzle/key.h"

#include "puzzle/hole.h"
#include "puzzle/lock.h"
#include "puzzle/screw.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "runtime/physics/physics_collider.h"
#include "services/simple_pool.h"

namespace boltfall {

void Key::OnTriggerEnter2D(rt::Collider2D& other) {
  if (other.gameObject().tag != "Iron" || isUnlock || !hole || !hole->screw) return;
  // Set before the flight starts, so further plates crossing the area cannot start a second tween.
  isUnlock = true;
  rt::Ref<Key> self = this;
  engine()
      .system<rt::TweenManager>()
      .LocalMove(transform(), hole->screw->button->localPosition(), kFlySeconds)
      .OnComplete([self] {
        if (self) self->CompleteMove();
      });
}

void Key::CompleteMove() {
  if (!hole || !hole->loc) return;
  if (hole->hasScrew && hole->screw) hole->screw->gameObject().SetActive(true);
  hole->hasLock = false;
  SimplePool::Despawn(hole->loc.get());
  hole->loc = nullptr;
  engine().Destroy(&gameObject());
}

}  // namespace boltfall
