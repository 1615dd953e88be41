// The game wired as `boltfall --headless` wires it, for programs that drive it themselves (the
// end-to-end tests, the benchmarks): preference store and event logs in a data folder, a seeded
// random source, the shipped data of this source tree, every scene registered.
#pragma once
#include <filesystem>
#include <string>

#include "analytics/analytics_settings.h"
#include "platform/sdl/desktop_services.h"
#include "runtime/core/engine.h"
#include "runtime/host/platform_services.h"
#include "runtime/io/sqlite_prefs.h"
#include "scenes/register_scenes.h"

namespace boltfall {

// The game's shipped data (catalogue, levels, config) beside the sources it was built from.
inline std::filesystem::path ShippedGameData() { return std::filesystem::path(BOLTFALL_SOURCE_DIR) / "data"; }

// Wires the engine's services and registers the scenes; returns the scene to open first. level
// ("normal/003") makes the Game scene open that level instead of the record's.
inline std::string WireHeadlessGame(rt::Engine& engine, const std::filesystem::path& dataDir, uint32_t seed = 0,
                                    const std::string& level = "") {
  rt::Services& services = engine.services();
  services.prefs = rt::OpenPreferenceStore(dataDir.string());
  services.random->Seed(seed);
  services.network =
      std::make_shared<platform::SettingNetworkStatus>(platform::SettingNetworkStatus::OfflineFromEnvironment());
  InstallAnalyticsServices(engine, LoadAnalyticsSettings(ShippedGameData() / "config" / "analytics.json"), dataDir);
  GameOptions options{dataDir, true, seed};
  options.gameDataDir = ShippedGameData();
  options.level = level;
  return RegisterScenes(engine, options);
}

}  // namespace boltfall
