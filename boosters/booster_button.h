// What the three booster buttons share: the button, its stock badge with the number, and the
// green "add" badge shown instead when the stock is empty (the button then opens the offer).
// The drill and the remover also carry a first-use tutorial overlay: the screen darkened around
// the button, a frame that pops in, a caption and an arrow bobbing over the button.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "runtime/anim/tween.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"
#include "runtime/ui/ui_button.h"
#include "runtime/ui/ui_rect_transform.h"
#include "runtime/ui/ui_text.h"
#include "screens/booster_slot.h"

namespace boltfall {

class BoosterButton : public BoosterSlot {
 public:
  // Scene data.
  rt::Ref<rt::GameObject> quantityGO;
  rt::Ref<rt::Text> quantityText;
  rt::Ref<rt::GameObject> quantityAdd;

  // Stock badge with the number, or the "add" badge when the stock is 0 or less.
  void SetupBooster() override;
  void EnableButton() override;
  void DisableButton() override;
  void OnEnable() override { SetupBooster(); }

 protected:
  // The player record's stock of this booster.
  virtual int32_t& Stock() = 0;
  virtual rt::Button* MainButton() = 0;
};

// The tutorial overlay of the drill and the remover buttons.
class TutorialBoosterButton : public BoosterButton {
 public:
  static constexpr float kTutDelay = 0.5f;        // seconds before the overlay shows
  static constexpr float kFrameScaleIn = 0.5f;    // seconds of the frame's pop-in
  static constexpr float kArrowBob = 40;          // reference pixels the arrow moves down
  static constexpr float kArrowBobSeconds = 0.4f; // one way

  // Scene data.
  rt::Ref<rt::GameObject> cutOutTut;
  // The node of the spotlight, frame, arrow, caption and overlay button, moved over the booster
  // button when the tutorial starts (the overlay has a canvas of its own above the input blocker).
  rt::Ref<rt::RectTransform> cutOutHolder;
  rt::Ref<rt::Transform> cutOutFrame, cutOutArrow;
  rt::Ref<rt::GameObject> cutOutNote;
  // Builds the overlay into the fields above; run by the first tutorial (two levels show one).
  std::function<void()> buildTutorial;

  // The button waits disabled and without badges; 0.5 s later the overlay shows and its frame
  // pops in, then the overlay's button answers and the arrow bobs.
  void StartTut() override;

 protected:
  virtual rt::Button* TutButton() = 0;
  // Puts cutOutHolder over the booster button, wherever the two canvases place them.
  void PlaceOverButton();
  // Moves the caption bubble off the board's holes and screws and off the spotlight and arrow,
  // as near to its place above the arrow as the screen allows.
  void PlaceNote();
  // Leaves the overlay for the booster's free use: overlay hidden, button back, input and board
  // unblocked. The booster then enters its mode.
  void EndTut();

 private:
  rt::Tween arrowTween_;
  std::optional<rt::Vec2> noteHome_;  // the note's place in the scene, above the arrow
};

}  // namespace boltfall
