/*
 * Switches between a retry button and a connecting look. After a tap a timer reads the network
 * status, then closes the popup or restores the button for another try.
 */
#include "meta/popup_no_internet.h"

#include "game/game_context.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "runtime/host/platform_services.h"

namespace boltfall {

void PopupNoInternet::Setup() {
  if (tryBtn) tryBtn->SetActive(true);
  if (connectBtn) connectBtn->SetActive(false);
}

void PopupNoInternet::Reconnect() {
  game::Click();
  // Hiding the button keeps a second tap from starting another timer.
  if (tryBtn) tryBtn->SetActive(false);
  if (connectBtn) connectBtn->SetActive(true);
  rt::Ref<PopupNoInternet> self = this;
  engine()
      .system<rt::TweenManager>()
      .DelayedCall(kRetrySeconds,
                   [self] {
                     if (!self) return;
                     const rt::NetworkStatus* network = self->engine().services().network.get();
                     // Without a network service the game counts as offline and the popup stays.
                     if (network && network->IsReachable()) self->Close();
                     else self->Setup();
                   })
      .SetTarget(gameObject());
}

}  // namespace boltfall
