// Settings of analytics, remote configuration and attribution, read from data/config/analytics.json:
//   {"developmentBuild": false, "analyticsEnabled": true,
//    "analyticsEventLog": "analytics_events.jsonl", "attributionEventLog": "attribution_events.jsonl",
//    "remoteConfigSource": "remote_config_values.json", "adPlatform": "..."}
// Event logs are file names inside the player's data folder; the remote source is a file or folder,
// relative to the settings file's folder unless absolute.
#pragma once
#include <filesystem>
#include <string>

namespace rt {
class Engine;
}

namespace boltfall {

struct AnalyticsSettings {
  bool developmentBuild = false;  // silences the event catalogue (ad impressions still go out)
  bool analyticsEnabled = true;
  std::filesystem::path analyticsEventLog;
  std::filesystem::path attributionEventLog;
  std::filesystem::path remoteConfigSource;  // resolved
  std::string adPlatform;                    // the mediation provider, reported in lower case
};

// Throws rt::DataError naming the file and the field.
AnalyticsSettings LoadAnalyticsSettings(const std::filesystem::path& file);

// Creates the analytics, remote-configuration and attribution SDKs in `services`, with event logs
// in dataDir. Needs services.prefs and services.clock.
void InstallAnalyticsServices(rt::Engine& engine, const AnalyticsSettings& settings,
                              const std::filesystem::path& dataDir);

}  // namespace boltfall
