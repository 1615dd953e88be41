// The move rules: reads at most one tap a frame and turns it into a move. Tap a screw to lift it,
// an empty hole to move the lifted screw there (when every plate over the hole shows a hole of its
// own there), another screw to switch, anything else to put the screw back. Ads holes offer a
// rewarded ad. The booster modes take the taps over while active. Starts level loading.
#pragma once
#include <cstdint>

#include "puzzle/screw_skin.h"
#include "runtime/core/game_object.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/render/particle_effect.h"
#include "services/scene_singleton.h"

namespace boltfall {

class Screw;
class Hole;

class GamePlay : public SceneSingleton<GamePlay> {
 public:
  // What a booster mode does once the player has picked its spot (the drill's hole, the screw to
  // remove): the boosters register these; without one the pick is confirmed at once.
  // Plain pointers, constant-initialised to null: other files' static initialisers set them.
  struct BoosterModes {
    void (*drillPicked)();
    void (*screwPicked)();
  };
  static inline BoosterModes boosterModes{};

  // Radius of the circle around a hole centre that a plate must overlap to cover it, metres.
  static constexpr float kCoverRadius = 0.05f;

  bool isClick = false;
  bool isDeleteScrew = false;
  bool isDrillHole = false;
  bool isComfirm = false;
  rt::Ref<Screw> currentScrew;
  rt::Ref<Screw> screwDelete;
  rt::Ref<rt::GameObject> holeDrill, holeSquareDrill;
  // Scene data: layer sets of the queries.
  uint32_t ironLayerMask = 0;
  uint32_t ironHoleLayerMask = 0;
  uint32_t screwLayerMask = 0;
  uint32_t holeLayerMask = 0;
  uint32_t lockLayerMask = 0;
  uint32_t squareLayer = 0;
  rt::Ref<rt::GameObject> holePrefab, holeInSquarePrefab;
  ScrewTypes screwTypes;
  ScrewSpecicalTypes screwSpecicalTypes;
  rt::Ref<rt::ParticleEffect> vfx;  // tap effect
  float radiusHole = 0.2f;          // drill clearance, metres
  bool blockPlay = false;
  bool isFirstChange = false;

  // Chooses the level loader from the player record and loads the level.
  void Start() override;
  void Update() override;

  void ChangeScrew(Hole& hole);
  void ResetScrew();
  void RemoveScrewFromIron();
  void RemoveScrewFromIron(Screw& screw);
  void BlockPlay() { blockPlay = true; }

  // Booster modes (game_play_boosters.cpp). The drill: a free hole cut where the player taps.
  void DrillHole(rt::Vec2 at);
  void RemoveDrillHole(rt::Vec2 at);
  void ComfirmDrillHole();
  void ResetHoleDrill();
  // True when a drilled hole of radiusHole at `at` would touch no plate and no hole and lie on
  // the board all round.
  bool CanDrillAt(rt::Vec2 at) const;
  // The screw remover: the screw leaves the board for good; its hole stays empty.
  void DeleteScrew(Screw& screw);
  void ResetScrewDelete();

  void UnblockPlay() { blockPlay = false; }

  // The world point of this frame's tap, when a tap arrived and no UI element took it.
  bool TapThisFrame(rt::Vec2& world) const;

 private:
  void DrillHoleHandling();
  void DeleteScrewHandling();
  void HandleIdle(rt::Vec2 tap);
  void HandleLifted(rt::Vec2 tap);
  void PlayTapEffect(rt::Vec2 tap);
  // The ads-hole offer; `lifted` when a screw was lifted as the hole was tapped.
  void OfferAdsHole(Hole& hole, bool lifted);
};

}  // namespace boltfall
