// The program's entry into the scene data: every scene the game can open, registered by name.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "runtime/core/engine.h"

namespace boltfall {

// What the command line and environment chose for this run.
struct GameOptions {
  std::filesystem::path dataDir;  // player data folder; exists
  bool headless = false;
  uint32_t seed = 0;
  std::filesystem::path gameDataDir = "data";  // the game's shipped data (catalogue, levels)
  std::string level{};             // "normal/003": open this level directly, not the record's
  bool developmentBuild = false;   // testing shortcuts (the V key wins a level)
};

// Registers every scene with engine.scenes(); returns the name of the scene to open first.
std::string RegisterScenes(rt::Engine& engine, const GameOptions& options);

}  // namespace boltfall
