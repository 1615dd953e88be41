// Scene data of the SDK managers: the three ad managers over both simulated ad SDKs and
// AnalyticsManager, configured from data/config/ads.json and analytics.json. The analytics SDKs
// themselves are installed into the engine's services by the program before any scene opens.
#pragma once
#include <filesystem>

#include "runtime/core/engine.h"

namespace boltfall {

// Adds the managers to `managers` (a kept object). The ad network takes the BOLTFALL_ADS
// overrides. Throws rt::DataError naming a bad settings file.
void AddSdkManagers(rt::Engine& engine, rt::GameObject& managers, const std::filesystem::path& configDir);

}  // namespace boltfall
