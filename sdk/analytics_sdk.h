// Our analytics SDK: named events with ordered text, integer and decimal parameters, and user
// properties, appended as JSON lines to a file by a background writer. Calls return at once; the
// writer keeps the order of the calls. Nothing queued is lost when the SDK is destroyed.
//
// One line per call:
//   {"time":1718020800,"event":"level_start","parameters":[{"name":"level","kind":"text","value":"3"}]}
//   {"time":1718020800,"user_property":"days_played","value":"4"}
// "time" is Unix seconds when the call was made; kinds are "text", "integer" and "decimal".
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "runtime/core/log.h"

namespace rt {

class Clock;
class JsonLinesFile;
class SdkWorker;

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;

  static AnalyticsParameter Text(std::string name, std::string value) { return {std::move(name), std::move(value)}; }
  static AnalyticsParameter Integer(std::string name, int64_t value) { return {std::move(name), value}; }
  static AnalyticsParameter Decimal(std::string name, double value) { return {std::move(name), value}; }
  // "text", "integer" or "decimal".
  const char* kind() const;
};

// Outcome of the start-up dependency check.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,  // switched off in the settings
  UnavailableStorage,   // the event file cannot be written
};
const char* DependencyStatusName(DependencyStatus status);

struct AnalyticsSdkSettings {
  bool enabled = true;               // false: the dependency check reports UnavailableDisabled
  std::filesystem::path eventLog;    // the JSON-lines file
};

class AnalyticsSdk {
 public:
  // clock stamps each call (Unix seconds); it is read on the calling thread.
  AnalyticsSdk(AnalyticsSdkSettings settings, std::shared_ptr<const Clock> clock);
  ~AnalyticsSdk();
  AnalyticsSdk(const AnalyticsSdk&) = delete;
  AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

  // Checks on the background thread that events can be stored; `done` runs on that thread, not
  // the caller's: hand its work to the main thread.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  // How much the SDK itself logs: Debug logs every event it receives. Usually Info.
  void SetLogLevel(LogLevel level) { logLevel_ = level; }
  LogLevel logLevel() const { return logLevel_; }

  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {});
  void SetUserProperty(const std::string& name, const std::string& value);
  // Blocks until every call made so far is written and synced (pause, quit).
  void Flush();

 private:
  void Write(std::string line);

  AnalyticsSdkSettings settings_;
  std::shared_ptr<const Clock> clock_;
  std::atomic<LogLevel> logLevel_{LogLevel::Info};
  std::unique_ptr<JsonLinesFile> file_;  // used on the worker only
  std::unique_ptr<SdkWorker> worker_;    // last: joined first, while the file still exists
};

}  // namespace rt
