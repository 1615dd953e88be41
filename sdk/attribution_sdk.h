// Our attribution SDK: named events with a text map, and ad-revenue reports, appended as JSON lines
// by a background writer; plus a device attribution id made once per installation and kept in the
// preference store. Nothing queued is lost when the SDK is destroyed.
//
//   {"time":1718020800,"event":"af_level_achieved","values":{"af_level":"3","af_score":"120"}}
//   {"time":1718020800,"ad_revenue":{"network":"...","mediation_network":2,"currency":"USD",
//    "revenue":0.012,"parameters":{"custom":"foo"}}}
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {

class Clock;
class JsonLinesFile;
class PreferenceStore;
class SdkWorker;

// Keys and values in the order they were added.
using AttributionValues = std::vector<std::pair<std::string, std::string>>;

struct AttributionSdkSettings {
  std::filesystem::path eventLog;  // the JSON-lines file
};

class AttributionSdk {
 public:
  // Preference key of the device attribution id.
  static constexpr const char* kDeviceIdKey = "AttributionDeviceId";

  // Reads the device id from prefs, or makes a new one and commits it at once (main thread).
  AttributionSdk(AttributionSdkSettings settings, PreferenceStore& prefs, std::shared_ptr<const Clock> clock);
  ~AttributionSdk();
  AttributionSdk(const AttributionSdk&) = delete;
  AttributionSdk& operator=(const AttributionSdk&) = delete;

  // A random version-4 UUID in lower-case hex, the same for every run of one installation.
  const std::string& DeviceId() const { return deviceId_; }

  void LogEvent(const std::string& name, const AttributionValues& values = {});
  // One paid ad impression: revenue in `currency` (usually "USD") from a monetisation network,
  // with the SDK's code of the mediation network that served it.
  void LogAdRevenue(const std::string& monetizationNetwork, int mediationNetwork, const std::string& currency,
                    double revenue, const AttributionValues& parameters = {});
  // Blocks until every call made so far is written and synced (pause, quit).
  void Flush();

 private:
  void Write(std::string line);

  AttributionSdkSettings settings_;
  std::shared_ptr<const Clock> clock_;
  std::string deviceId_;
  std::unique_ptr<JsonLinesFile> file_;  // used on the worker only
  std::unique_ptr<SdkWorker> worker_;    // last: joined first, while the file still exists
};

}  // namespace rt
