// The catalogue: the skin card series, special cards and targets, super-hard cards and the skin
// looks the board applies. It brings the player record in line with the catalogue at start-up and
// works out where the player stands on the special targets. Read-only at run time, except for
// the computed and runtime fields.
#pragma once
#include <cstdint>
#include <tuple>
#include <vector>

#include "catalogue/card_data.h"
#include "runtime/render/sprite.h"
#include "services/scene_singleton.h"

namespace boltfall {

class GameConfig : public SceneSingleton<GameConfig> {
 public:
  // Preference key of the one-time challenge reset.
  static constexpr const char* RESET_CHALLENGE = "ResetChallenge";

  bool isMkt = false;  // tester build: cheat panel, hard-level switch, hide-interface switch
  int32_t totalTarget = 0;  // special targets are paid up to this normal level count
  std::vector<int32_t> specialTargets;  // length in levels of each consecutive target segment
  std::vector<CardSpecialUnit> specialCardUnits;  // card paid at the end of segment i
  // Computed: the segment holding the player's level, its length, and the level's 1-based
  // position in it.
  int32_t currentTargetIndex = 0;
  int32_t currentTarget = 0;
  int32_t currentTargetProgress = 0;

  CardScriptable screwCardData, bracketCardData, backCardData;
  CardScriptable screwSpecialCardData, bracketSpecialCardData, backSpecialCardData;

  // Skin looks by card id, same order as their series.
  std::vector<SkinLook> backNormalSkins, backSpecialSkins;  // board
  std::vector<SkinLook> backHoleNormalSkins, backHoleSpecialSkins;  // holes on that board
  std::vector<SkinLook> bracketNormalSkins, bracketSpecialSkins;  // plates

  bool isLoseOnce = false;  // runtime: already defeated once in the current level
  SuperHardCardScriptable superHardScript;
  // Preview picture of each challenge level, by challenge index (rendered from the level files).
  std::vector<rt::SpritePtr> allSpecialLevelImgs;

  // The series of a kind, normal or special.
  const CardScriptable& CardSeries(CardType type, bool special) const;

  // Pads the player's per-card lists to the series sizes; never shortens them.
  void SetupShopConfig();
  // Pads the super-hard status and best-time lists to the number of super-hard cards.
  void SetupSuperHardConfig();
  // (segment index, segment length, 1-based progress) of level `level` + 1; past the last
  // segment, the last segment stays complete. Throws std::logic_error with no targets.
  std::tuple<int32_t, int32_t, int32_t> GetCurrentSpecialProgress() const;
  // Stores GetCurrentSpecialProgress() in the computed fields.
  void UpdateSpecialTargetData();
  // Once per install: clears the challenge progress and marks it done in the preference store.
  void ResetChallengeLevel();

  // After the record has been loaded (the launch sequence starts first).
  void Start() override;
};

}  // namespace boltfall
