/*
 * Reads the analytics settings from JSON and builds the three SDK objects from them. Loading
 * checks and resolves the values without touching the engine; installing then joins the log names
 * to the data folder and stores the SDKs in the engine's services, where the rest of the code
 * looks them up.
 */
#include "analytics/analytics_settings.h"

#include <nlohmann/json.hpp>

#include "runtime/core/engine.h"
#include "runtime/host/services.h"
#include "runtime/io/json_read.h"
#include "sdk/analytics_sdk.h"
#include "sdk/attribution_sdk.h"
#include "sdk/remote_config.h"
#include "sdk/sdk_services.h"

namespace boltfall {

namespace fs = std::filesystem;

namespace {

// An event log must stay inside the data folder: a plain relative path with no "..".
fs::path EventLogName(const rt::JsonReader& field) {
  fs::path name = field.String();
  bool inside = !name.empty() && name.is_relative();
  // Compares whole path components: "logs/../x.jsonl" is refused, while "a..b.jsonl" passes.
  for (const fs::path& part : name)
    if (part == "..") inside = false;
  if (!inside) field.Fail("must be a file name inside the data folder, got \"" + name.string() + "\"");
  return name;
}

}  // namespace

AnalyticsSettings LoadAnalyticsSettings(const fs::path& file) {
  rt::Json doc = rt::ReadJsonFile(file.string());
  rt::JsonReader root(doc, file.string());
  if (!root.IsObject()) root.Fail("must be a JSON object");
  AnalyticsSettings s;
  s.developmentBuild = root["developmentBuild"].Bool();
  s.analyticsEnabled = root.Bool("analyticsEnabled", true);
  s.analyticsEventLog = EventLogName(root["analyticsEventLog"]);
  s.attributionEventLog = EventLogName(root["attributionEventLog"]);
  fs::path source = root["remoteConfigSource"].String();
  // Checked before joining, since an empty name would resolve to the settings folder itself.
  if (source.empty()) root["remoteConfigSource"].Fail("must name a file or folder");
  // For data/config/analytics.json, "values.json" becomes data/config/values.json.
  s.remoteConfigSource = source.is_absolute() ? source : file.parent_path() / source;
  s.adPlatform = root["adPlatform"].String();
  if (s.adPlatform.empty()) root["adPlatform"].Fail("must not be empty");
  return s;
}

void InstallAnalyticsServices(rt::Engine& engine, const AnalyticsSettings& settings, const fs::path& dataDir) {
  rt::Services& services = engine.services();
  rt::SdkServices& sdks = engine.system<rt::SdkServices>();
  // Joining an absolute path would discard dataDir, which is why EventLogName accepts relative
  // names only.
  sdks.analytics = std::make_shared<rt::AnalyticsSdk>(
      rt::AnalyticsSdkSettings{settings.analyticsEnabled, dataDir / settings.analyticsEventLog}, services.clock);
  sdks.remoteConfig = std::make_shared<rt::RemoteConfig>(rt::RemoteConfigSettings{settings.remoteConfigSource});
  // Dereferences services.prefs, so preferences must be in place before this call.
  sdks.attribution = std::make_shared<rt::AttributionSdk>(
      rt::AttributionSdkSettings{dataDir / settings.attributionEventLog}, *services.prefs, services.clock);
}

}  // namespace boltfall
