// Shown when a normal level starts offline: a retry button that checks the network again after a
// second, with a "connecting" look meanwhile. The game is not paused.
#pragma once
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "screens/screen_popup.h"

namespace boltfall {

class PopupNoInternet : public ScreenPopup {
 public:
  static constexpr float kRetrySeconds = 1.0f;

  // Scene data.
  rt::Ref<rt::GameObject> tryBtn, connectBtn;

  void OnEnable() override { Setup(); }
  void Setup();
  // Retry button.
  void Reconnect();
  void Close() { Hide(); }
};

}  // namespace boltfall
