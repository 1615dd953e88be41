// A screw: a pooled unit spawned for every hole, shown only while its hole holds a screw. Its root
// node is `button` (the moving head and shaft), so `positionButton`, a world position, is also its
// local position under the pool root at the origin.
#pragma once
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/core/transform.h"
#include "runtime/render/sprite_renderer.h"
#include "services/pool_game_unit.h"

namespace boltfall {

class Hole;
class Flinker;

class Screw : public GameUnit {
 public:
  static constexpr float kLiftHeight = 0.5f;     // metres the head rises when lifted
  static constexpr float kPinsDrop = -0.25f;     // metres the shaft hangs below the lifted head
  static constexpr float kMoveSeconds = 0.3f;    // lift and lowering
  static constexpr float kLowerDelay = 0.08f;    // seconds before a lowering starts
  static constexpr int kLiftingOrder = 26;       // head sorting order while lifting
  static constexpr int kLoweringOrder = 25;      // head sorting order while lowering

  // Template data.
  rt::Ref<rt::Transform> button;
  rt::Ref<rt::Transform> imageScrewPins;
  rt::Ref<rt::Transform> imageScrew;
  rt::Ref<Flinker> flinker;
  rt::Ref<rt::SpriteRenderer> spriteScrew, spriteScrewPins, spriteStroke1, spriteStroke2;
  rt::Ref<rt::Transform> stroke1, stroke2;  // nodes of the two thread strokes

  rt::Vec3 positionButton;  // resting place: the hole's world position
  rt::Ref<Hole> hole;

  // Stores the hole; dresses the screw in the chosen skin outside challenge and super-hard mode.
  void OnInit(Hole& owner);
  // Lifted / resting pose at once.
  void PullUp();
  void PullDown();
  // Animated lift (counts a move, sound and vibration unless paused) / lowering (no sound).
  void PullUpSlowly();
  void PullDownSlowly();
  void FlashingScrew();
  void StopFlashingScrew();
  // Applies the chosen screw skin from GamePlay's tables.
  void ChangeScrewType();
};

}  // namespace boltfall
