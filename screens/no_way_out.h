// Tells the player a board can no longer be won: while the board outlook says so and no booster
// waits for its tap, the restart button pulses and a caption says to restart. Shows nothing while
// the outlook searches or has no answer for the board as it stands. The level's defeat test reads
// the same answer and counts the board down to a loss.
#pragma once
#include <optional>

#include "runtime/core/component.h"
#include "runtime/core/math.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/anim/tween.h"

namespace boltfall {

class NoWayOut : public rt::Component {
 public:
  static constexpr float kPulseScale = 1.15f;   // of the restart button at the pulse's top
  static constexpr float kPulseSeconds = 0.45f; // one way

  // Scene data.
  rt::Ref<rt::GameObject> restartBtn;
  rt::Ref<rt::GameObject> caption;  // "No way out: tap restart"

  bool Showing() const { return showing_; }
  void Update() override;
  void OnDisable() override { Show(false); }

 private:
  void Show(bool show);
  // Moves the caption off the board's plates, screws, holes and keys, nearest its place.
  void PlaceCaption();
  bool showing_ = false;
  std::optional<rt::Vec2> captionHome_;  // the caption's place in the scene
  rt::Tween pulse_;
};

}  // namespace boltfall
