// The Loading scene: creates the managers that live for the whole run, shows the loading screen
// with its filling bar, and fades into the Game scene.
#pragma once
#include <string>

#include "runtime/core/engine.h"
#include "save/record_bounds.h"

namespace boltfall {

struct LoadingSceneSettings {
  std::string catalogueFile;  // data/catalogue.json
  float loadDuration = 2.5f;  // seconds for the loading bar to fill
  // data/config: ads.json and analytics.json. Empty: no ad or analytics managers (tests).
  std::string configDir{};
  // Level counts of the shipped lists, for bringing the record into range at launch.
  RecordBounds levelBounds{};
  // Set at a launch: the level lists checked against the catalogue once it is read
  // (shipped_lists_check.h).
  std::string checkedLevelsRoot{};
};

// The managers that live for the whole run (once: a second call finds them and does nothing).
// The Loading scene makes them; a scene opened directly (a level run) makes them itself.
void AddManagers(rt::Engine& engine, const LoadingSceneSettings& settings);

// The scene's UIManager with its fade panel and input blocker.
class UIManager;
UIManager* AddUIManager(rt::Engine& engine);

// Starts drawing the loading screen's pictures on a worker, so that they are ready when the
// Loading scene is first built (the program calls it before it opens its window and reads the
// player's store). Without it the scene draws them itself.
void DrawLoadingArtAhead();

// Registers "Loading". Building the scene throws rt::DataError for a bad catalogue file.
void RegisterLoadingScene(rt::Engine& engine, const LoadingSceneSettings& settings);

}  // namespace boltfall
