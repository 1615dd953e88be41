/*
 * The first "Iron" object to enter sends the key to its chain; when the tween completes,
 * LevelManager is told first, then chain and key are destroyed.
 */
#include "puzzle/rescue_key.h"

#include "puzzle/level_manager.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "runtime/physics/physics_collider.h"

namespace boltfall {

void RescueKey::OnTriggerEnter2D(rt::Collider2D& other) {
  if (other.gameObject().tag != "Iron" || moving_ || !chain) return;
  moving_ = true;
  rt::Ref<RescueKey> self = this;
  engine()
      .system<rt::TweenManager>()
      .Move(transform(), chain->transform().position(), kFlySeconds)
      .OnComplete([self] {
        // The key may be gone before the tween ends, hence the Ref.
        if (!self) return;
        if (LevelManager::Exists()) LevelManager::Ins().UpdateKey();
        rt::Engine& engine = self->engine();
        if (self->chain) engine.Destroy(self->chain.get());
        engine.Destroy(&self->gameObject());
      });
}

}  // namespace boltfall
