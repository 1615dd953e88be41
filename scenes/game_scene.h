// The Game scene: the board of one level with the move rules, level keeper, camera framing, the
// game screen's first form (play gates, countdown, tutorial captions) and the scene's UIManager.
#pragma once
#include <optional>
#include <string>

#include "puzzle/level_manager.h"
#include "runtime/core/engine.h"

namespace boltfall {

struct GameSceneSettings {
  std::string levelsRoot;                  // data/levels
  std::string catalogueFile;               // data/catalogue.json (managers of a direct start)
  std::optional<LevelChoice> forcedLevel;  // play this level instead of the record's
  bool developmentBuild = false;           // the V key wins at once
  std::string storeFile{};                 // data/config/store.json; empty: the rating opens no store page
  bool checkShippedLists = false;          // a launch: the lists checked when this scene makes the managers
};

// "normal/003" -> the normal list's index 2. Throws std::invalid_argument for anything else.
LevelChoice ParseLevelChoice(const std::string& text);

// Registers "Game"; the first build of the scene counts the level lists. A level's file is read
// when the level is first played (a damaged one throws rt::DataError naming the file and field
// then); a bad store file throws here.
void RegisterGameScene(rt::Engine& engine, const GameSceneSettings& settings);

}  // namespace boltfall
