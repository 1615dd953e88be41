// One loaded level: the root of the level object copied from its template. Wires its pieces once
// (OnInit), watches for a stuck board (the defeat check: 3 s grace, then a 5 s countdown),
// applies the chosen skins, flashes pieces for boosters and the tutorial, and plays the rescue
// character's reactions.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "puzzle/hole_cover.h"
#include "runtime/anim/animation_player.h"
#include "runtime/anim/tween.h"
#include "runtime/core/component.h"
#include "runtime/core/ref.h"
#include "runtime/core/routine.h"
#include "runtime/core/transform.h"
#include "runtime/render/material.h"
#include "runtime/render/sprite_renderer.h"

namespace puzzle {
struct LevelData;
}

namespace boltfall {

class Screw;
class Iron;
class Hole;
class Key;
class AdsHole;
class HoleInIron;
class RescueKey;

class Level : public rt::Component {
 public:
  static constexpr float kDefeatGraceSeconds = 3.f;
  static constexpr int kDefeatCountdownSeconds = 5;
  // Seconds the character stays happy after a freed key before it turns sad again.
  static constexpr float kRescueHappySeconds = 1.f;

  std::vector<rt::Ref<Screw>> screws;
  std::vector<rt::Ref<Iron>> irons;   // template
  std::vector<rt::Ref<Hole>> holes;   // template; drilled holes are appended
  std::vector<rt::Ref<Key>> keys;     // template
  std::vector<rt::Ref<AdsHole>> adsHoles;
  rt::Ref<rt::Transform> square;
  rt::Ref<rt::SpriteRenderer> squareRend;
  rt::Ref<HoleInIron> holeInIron;  // template copied once per plate hole of the set-up
  int numberIron = 0;              // template
  bool isDefeatChecked = false;
  rt::MaterialPtr currentBackMaterial;
  rt::MaterialPtr currentBracketMaterial;
  bool isRescue = false;   // template
  int targetRescue = 0;    // template
  rt::Ref<rt::AnimationPlayer> rescueAnim;
  std::vector<rt::Ref<RescueKey>> rescueKeys;  // built with the rescue character
  int superHardTime = 0;   // template, seconds
  std::shared_ptr<const puzzle::LevelData> data;  // template: what the level was built from

  // Wires a freshly copied level: screws, locks, ads holes, plate holes and links, skins.
  void OnInit();

  void FlashingScrew(Screw& screw);
  void FlashingAllScrew();
  void StopFlashingAllScrew();
  void FlashingSquare();
  void StopFlashingSquare();

  // Moves whenever the board's discrete state may have changed: a board flag made or written, a
  // scene object destroyed, a piece added. Two equal marks saw the same screws, locks, ads holes,
  // links and keys.
  struct BoardMark {
    uint64_t flagWrites = 0, expired = 0;
    size_t holes = 0, irons = 0, keys = 0;
    bool operator==(const BoardMark&) const = default;
  };
  BoardMark CurrentBoardMark() const;

  // True when no hole could take a screw, or when the board outlook has proven the board as it
  // stands lost (never in super-hard mode).
  bool CheckDefeatCondition();
  // Starts the defeat check when the board is stuck during play.
  void Update() override;
  // Hands the level's screws back to their pool, which outlives the scene.
  void OnDestroy() override;
  // The same, at once: a level replaced in the frame hands its screws over before the next is built.
  void ReturnScrews();
  rt::Routine CheckDefeatContinuously();

  void ChangeScrewType();
  void ChangeBoardType();
  void ChangeBracketType();

  // One freed rescue key: "happy" then "sad_loop", or "happy_loop" for good after the last.
  void RescueAnim();

 private:
  // The pending turn back to "sad_loop"; a later key cancels it, so the last one's joy stays.
  rt::Tween rescueSadTurn_;

  // Everything the defeat test reads: the physics world's revision, the mode, the outlook's proof,
  // the layer masks and the holes' flags (by the board's mark). Equal stamps give the same answer.
  struct BoardStamp {
    uint64_t physicsRevision = 0;
    bool superHard = false;
    bool provenLost = false;
    uint32_t ironMask = 0, ironHoleMask = 0;
    BoardMark board;
    bool operator==(const BoardStamp&) const = default;
  };
  BoardStamp CurrentBoardStamp();
  // The holes empty of screws, locks and ads holes, by index: built again when the board's mark moved.
  const std::vector<size_t>& FreeHoles();
  std::vector<size_t> freeHoles_;
  std::optional<BoardMark> freeHolesMark_;   // the board's mark freeHoles_ was built at
  std::optional<BoardStamp> lastFreeBoard_;  // the board as last found with a free hole
  HoleCovers holeCovers_;                    // the defeat test's answer per hole, kept between frames
};

}  // namespace boltfall
