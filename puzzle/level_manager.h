// The game scene's level keeper: copies the level template of the mode, keeps the level's
// counters, runs the defeat countdown's tween, and records wins and defeats.
#pragma once
#include <optional>
#include <vector>

#include "puzzle/level_data.h"
#include "puzzle/level_shelf.h"
#include "runtime/anim/tween.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_text.h"
#include "services/scene_singleton.h"

namespace boltfall {

class Level;

enum class LevelOutcome { None, Won, Lost };

// A level picked by its list and index instead of by the player record (level runs and tests).
struct LevelChoice {
  puzzle::LevelList list = puzzle::LevelList::Normal;
  int index = 0;
};

class LevelManager : public SceneSingleton<LevelManager> {
 public:
  // Scene data: the level lists of each mode, by index (a level is read when it is loaded).
  LevelShelf levels, levelsHard, challengeLevels, superHardLevels;
  rt::Ref<rt::Text> countText;
  std::optional<LevelChoice> forcedLevel;
  // The V key wins the level at once (development builds only).
  bool victoryShortcut = false;

  rt::Ref<Level> currentLevel;
  // The level on the board, or null outside a game scene.
  static Level* Played() { return Exists() ? Ins().currentLevel.get() : nullptr; }
  int indexLevel = 0;
  float duration = 0;  // seconds since the scene started
  int timeHit = 0;     // lifts and moves of the level
  int ironLeft = 0;    // plates not yet counted
  rt::Tween countTween;
  bool isRescue = false;
  // How the level ended so far (last call wins); read by level runs.
  LevelOutcome outcome = LevelOutcome::None;

  void LoadLevel();
  void LoadLevelHard();
  void LoadLevelChallenge();
  void LoadLevelSuperHard();
  // Loads the forced level in place of the record's.
  void LoadForcedLevel();
  // A forced super-hard level plays in its mode: the record says so before the screens set up
  // (after the launch's reset of the mode, before the screen's and the move rules' starts).
  void Start() override;

  void Victory();
  void Defeat();
  void CheckNextChallenge();
  void UpdateKey();

  void StartAdsEffect();
  void StopAdsEffect();
  void PauseCountTween();
  void ResumeCountTween();
  void ResetCountTween();

  void Update() override;

 private:
  // Shared steps of the four loaders; sendStart sends checkpoint_start (when it grows) and level_start.
  void Load(const LevelShelf& list, int index, bool sendStart);
};

}  // namespace boltfall
