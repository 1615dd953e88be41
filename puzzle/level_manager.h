// The game scene's level keeper: copies the level template of the mode, keeps the level's
// counters, runs the defeat countdown's tween, and records wins and defeats.
#pragma once
#include <optional>
#include <vector>

#include "puzzle/level_data.h"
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
  // Scene data: the level templates of each mode, by index.
  std::vector<rt::Ref<Level>> levels, levelsHard, challengeLevels, superHardLevels;
  rt::Ref<rt::Text> countText;
  std::optional<LevelChoice> forcedLevel;
  // The V key wins the level at once (development builds only).
  bool victoryShortcut = false;

  rt::Ref<Level> currentLevel;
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
  // Shared steps of the four loaders.
  void Load(const std::vector<rt::Ref<Level>>& list, const char* listName, int index, bool sendCheckpoint);
};

}  // namespace boltfall
